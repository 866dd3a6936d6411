// compile_ksy.js [--compiler PACKAGE] <language> <output folder> <description.ksy>...: compiles
// Kaitai Struct descriptions with a compiler of package-lock.json (kaitai-struct-compiler, the
// current one, unless PACKAGE names another, such as kaitai-struct-compiler-0.10), writing the
// generated sources into the output folder. Any description that the compiler rejects fails
// the run, with its file and the compiler's reason on standard error.
'use strict';
const fs = require('fs');
const path = require('path');
const YAML = require('yaml');

const program = 'compile_ksy';
const failureStatus = 1;
const usageStatus = 2;
const usage =
    `usage: ${program} [--compiler PACKAGE] <language> <output folder> <description.ksy>...`;
const defaultCompiler = 'kaitai-struct-compiler';

// Compilers up to 0.10 export a constructor, later ones the compiler itself.
function loadCompiler(name) {
  const exported = require(name);
  return typeof exported === 'function' ? new exported() : exported;
}

// The compiler's errors are Scala exceptions; their text is in getMessage() or toString().
function reasonOf(error) {
  if (error && typeof error.getMessage === 'function') return String(error.getMessage());
  if (error instanceof Error) return error.message;
  return String(error);
}

async function compileOne(compiler, language, outputFolder, ksyPath) {
  const description = YAML.parse(fs.readFileSync(ksyPath, 'utf8'));
  const files = await compiler.compile(language, description, null, false);
  for (const [name, text] of Object.entries(files)) {
    const target = path.join(outputFolder, path.basename(name));
    fs.writeFileSync(target, text);
  }
}

async function main(args) {
  let compilerName = defaultCompiler;
  if (args[0] === '--compiler') {
    compilerName = args[1];
    args = args.slice(2);
  }
  if (compilerName === undefined || args.length < 3) {
    console.error(usage);
    return usageStatus;
  }
  const [language, outputFolder, ...ksyPaths] = args;
  fs.mkdirSync(outputFolder, {recursive: true});
  let compiler;
  try {
    compiler = loadCompiler(compilerName);
  } catch (error) {
    console.error(`${program}: ${compilerName}: ${reasonOf(error).split('\n')[0]}`);
    return failureStatus;
  }
  let status = 0;
  for (const ksyPath of ksyPaths) {
    try {
      await compileOne(compiler, language, outputFolder, ksyPath);
    } catch (error) {
      console.error(`${program}: ${ksyPath}: ${reasonOf(error)}`);
      status = failureStatus;
    }
  }
  return status;
}

main(process.argv.slice(2)).then((status) => { process.exitCode = status; });
