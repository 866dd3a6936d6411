// What every page test needs: where things are (from the environment tests/web/CMakeLists.txt
// sets), a fresh work folder, the native programs to compare with, and the page opened over
// this test's transport.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { openPage } = require('./browser');

function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the test through ctest`);
  return value;
}

const sourceDir = setting('SONGBOOK_SOURCE_DIR');
const hostDir = setting('SONGBOOK_HOST_DIR');
const transport = setting('SONGBOOK_TRANSPORT');
const work = setting('SONGBOOK_WORK');
const expectedDir = path.join(sourceDir, 'sample', 'expected');
const tools = {
  songcatalog: path.join(hostDir, 'bin', 'songcatalog'),
  songtitles: path.join(hostDir, 'bin', 'songtitles'),
  make_song_data: path.join(hostDir, 'tools', 'songfile', 'songtitles-make-song-data'),
  make_sample: path.join(hostDir, 'tools', 'sample', 'songtitles-make-sample'),
};

fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });

function workFile(name) {
  return path.join(work, name);
}

// The sample song data file, as songs.bin in the work folder.
function makeSample() {
  const file = workFile('songs.bin');
  execFileSync(tools.make_sample, [path.join(sourceDir, 'sample', 'titles.txt'), file]);
  return file;
}

// A song data file from a make_song_data description.
function makeSongFile(name, description) {
  const descriptionFile = workFile(`${name}.txt`);
  fs.writeFileSync(descriptionFile, description);
  const file = workFile(name);
  execFileSync(tools.make_song_data, [descriptionFile, file]);
  return file;
}

// One run of a native program in `folder` (which holds the song data file): its status,
// standard output and error, and every file it created there.
function runProgram(program, args, folder) {
  const before = new Set(fs.readdirSync(folder));
  const run = spawnSync(tools[program], args, { cwd: folder, maxBuffer: 1 << 30 });
  const files = {};
  for (const name of fs.readdirSync(folder)) {
    if (!before.has(name)) files[name] = fs.readFileSync(path.join(folder, name));
  }
  for (const name of Object.keys(files)) fs.rmSync(path.join(folder, name));
  return { status: run.status, stdout: run.stdout, stderr: run.stderr, files };
}

// The committed expectation of a sample run: its arguments and outputs.
function expectation(runName) {
  const folder = path.join(expectedDir, runName);
  const read = (name) => fs.readFileSync(path.join(folder, name));
  const args = read('args').toString().split('\n').filter((line) => line !== '');
  const descriptionFiles = new Set(['program', 'args', 'status', 'stdout', 'stderr']);
  const files = {};
  for (const name of fs.readdirSync(folder)) {
    if (!descriptionFiles.has(name)) files[name] = read(name);
  }
  return {
    args, status: Number(read('status').toString().trim()), stdout: read('stdout'),
    stderr: read('stderr'), files,
  };
}

// The page over this test's transport; closed, with a check that nothing went wrong on it, when
// `body` ends.
async function withPage(body) {
  const session = await openPage(setting('SONGBOOK_PAGE'), transport);
  try {
    await body(session);
    assert.deepEqual(session.problems, [], 'no console error and no request beyond the page');
    if (transport === 'served')
      assert.deepEqual(session.serverRequests(), ['/index.html'], 'the page loads nothing more');
  } finally {
    await session.close();
  }
}

// Sets the page's catalogue controls as songcatalog's options would be.
async function setCatalogueControls(session, { format = 'csv', mode = 'all', songs = '', bytes = false }) {
  await session.setValue('#format', format);
  await session.setValue('#mode', mode);
  await session.setValue('#songs', songs);
  await session.setValue('#with-bytes', bytes);
}

// songcatalog's options as the page's controls take them.
function catalogueOptions(args) {
  const options = { format: 'csv', mode: 'all', songs: '', bytes: false };
  const names = { '-f': 'format', '--format': 'format', '-m': 'mode', '--mode': 'mode',
                  '-s': 'songs', '--songs': 'songs' };
  for (let k = 0; k < args.length - 1; k += 1) {
    if (args[k] === '--bytes' || args[k] === '-b') options.bytes = true;
    else if (names[args[k]]) {
      options[names[args[k]]] = args[k + 1];
      k += 1;
    }
  }
  return options;
}

function catalogueArgs({ format, mode, songs, bytes }, file) {
  const args = ['--format', format];
  if (mode !== 'all') args.push('--mode', mode);
  if (songs !== '') args.push(`--songs=${songs}`);
  if (bytes) args.push('--bytes');
  return [...args, file];
}

// Runs `body` and reports its failure as the process's exit status.
function main(body) {
  body().then(() => {
    console.log('1 passed, 0 failed');
  }, (error) => {
    console.error(error);
    console.log('0 passed, 1 failed');
    process.exitCode = 1;
  });
}

module.exports = {
  assert, transport, work, workFile, makeSample, makeSongFile, runProgram, expectation, withPage,
  setCatalogueControls, catalogueOptions, catalogueArgs, main, tools,
};
