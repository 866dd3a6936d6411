// A song data file whose titles hold what the formats must escape or the conversion must stop
// at (commas, double quotes, CR, LF, tabs, backslashes, control bytes, bytes that are no GBK
// character), in each mode: every download equals songcatalog's output, and the table shows
// the titles songcatalog lists.
'use strict';

const path = require('node:path');
const {
  assert, makeSongFile, runProgram, withPage, setCatalogueControls, catalogueArgs, main,
} = require('./setup');

const hostileTitles = [
  'a,b', 'say \\"hi\\", twice', 'cr\\x0dlf\\x0aend', '\\x0d\\x0a', 'tab\\x09here\\x09',
  'back\\\\slash\\\\',
  'ctl\\x01\\x1f\\x7f\\x1b[0m', 'gbk\\x81\\x20bad', '\\xff\\xfe\\x80', 'lead\\xc4',
  '\\xc4\\xe3\\xba\\xc3,\\"', '', ' \\x22 ', 'u\\xa1\\xa1v\\xd7\\xfa',
];
// Slots where the ranges' first songs sit: 30001 is record 27940, 50001 record 34583.
const firstSlotE = 27940 - 20001;
const firstSlotV = 34583 - 20001;
const recordSpacing = 0x40;
const firstRecord = 0x10036;
// One record that the filler entries between the ranges all name: block 0, page 1, unit 0.
const fillerRecord = 0x35826;

function description() {
  const lines = [`record 0x${fillerRecord.toString(16)} key 00 "filler"`];
  let record = firstRecord;
  let slot = 0;
  const songs = (key) => {
    for (const title of hostileTitles) {
      lines.push(`song 0x${record.toString(16)} key ${key} "${title}"`);
      record += recordSpacing;
      slot += 1;
    }
  };
  const fillTo = (target) => {
    lines.push(`repeat ${target - slot} entry 0 1 0`);
    slot = target;
  };
  songs('5a');
  lines.push(`entry 0 0 ${(record - 0x10026) / 8} flag`);
  lines.push(`record 0x${record.toString(16)} key 00 "flagged,\\"x\\"\\x09"`);
  record += recordSpacing;
  slot += 1;
  fillTo(firstSlotE);
  songs('00');
  fillTo(firstSlotV);
  songs('a5');
  lines.push('end');
  return `${lines.join('\n')}\n`;
}

main(async () => {
  const file = makeSongFile('hostile.bin', description());
  const folder = path.dirname(file);
  await withPage(async (session) => {
    const loaded = await session.load(file);
    assert.equal(loaded.state, 'ready', loaded.text);

    for (const format of ['csv', 'tsv', 'jsonl']) {
      for (const bytes of [false, true]) {
        const options = { format, mode: 'all', songs: '', bytes };
        await setCatalogueControls(session, options);
        const download = await session.download('#download');
        const program = runProgram('songcatalog', catalogueArgs(options, 'hostile.bin'), folder);
        assert.equal(program.status, 0);
        assert.ok(download.bytes.equals(program.stdout),
                  `${format}${bytes ? ' with bytes' : ''}: the download is songcatalog's output`);
      }
    }

    const listed = runProgram('songcatalog', ['--format', 'jsonl', 'hostile.bin'], folder);
    const titles = listed.stdout.toString().trim().split('\n').map((line) => JSON.parse(line).title);
    await setCatalogueControls(session, { format: 'csv' });
    const shown = await session.page.$$eval('#catalogue tbody tr.row',
      (rows) => rows.map((row) => row.cells[5].textContent));
    assert.deepEqual(shown, titles.slice(0, shown.length), 'the table shows the titles');
  });
});
