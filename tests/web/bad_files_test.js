// Files that are no good song data file each give a clear message, and the page then opens a
// good file; a 5 GiB sparse file is read in slices like any other, with records past 2 GiB.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {
  assert, makeSample, makeSongFile, runProgram, withPage, workFile, main,
} = require('./setup');

const fiveGiB = 5 * 1024 * 1024 * 1024;

// Bytes that look like nothing in particular: a small linear congruential sequence.
function noise(size) {
  const bytes = Buffer.alloc(size);
  let value = 12345;
  for (let k = 0; k < size; k += 1) {
    value = (value * 1103515245 + 12345) >>> 0;
    bytes[k] = value >>> 24;
  }
  return bytes;
}

function badFiles(sample) {
  const files = [];
  const add = (name, bytes, message) => {
    fs.writeFileSync(workFile(name), bytes);
    files.push({ file: workFile(name), message });
  };
  add('empty.bin', Buffer.alloc(0), /^empty\.bin: the file is empty$/);
  add('short.bin', Buffer.from('not a song data file\n'),
      /^short\.bin: not a song data file: it ends at byte 21, before its index table$/);
  add('noise.bin', noise(200000), /^noise\.bin: not a song data file: none of the \d+ records/);
  add('cut.bin', fs.readFileSync(sample).subarray(0, 200000),
      /^cut\.bin: cut short: \d+ of its 12541 records lie past its end at byte 200000$/);
  const folder = workFile('a folder.bin');
  fs.mkdirSync(folder);
  files.push({ file: folder, message: /^songcatalog: a folder\.bin: .*folder/ });
  return files;
}

async function assertLoadsGood(session, sample) {
  const loaded = await session.load(sample);
  assert.equal(loaded.state, 'ready', loaded.text);
  assert.match(loaded.text, /12541 songs/);
}

main(async () => {
  const sample = makeSample();
  const huge = makeSongFile('huge.bin', [
    'song 0x10036 key 5a "First"',
    'song 0x10056 key 00 "Second"',
    // Block 250: 2304065574 bytes in, past 2 GiB.
    'entry 250 0 0', 'record 0x89550026 key 33 "Far, \\"far\\" away"',
    'end', `size ${fiveGiB}`, '',
  ].join('\n'));

  await withPage(async (session) => {
    for (const { file, message } of badFiles(sample)) {
      const loaded = await session.load(file);
      assert.equal(loaded.state, 'error', `${path.basename(file)}: ${loaded.text}`);
      assert.match(loaded.text, message);
      await assertLoadsGood(session, sample);
    }

    const loaded = await session.load(huge);
    assert.equal(loaded.state, 'ready', loaded.text);
    assert.match(loaded.text, /huge\.bin: 3 songs \(5\.0 GiB/);
    const download = await session.download('#download');
    const program = runProgram('songcatalog', ['huge.bin'], path.dirname(huge));
    assert.ok(download.bytes.equals(program.stdout), 'the 5 GiB file\'s catalogue');
    await assertLoadsGood(session, sample);
  });
});
