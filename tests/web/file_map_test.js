// The picture of the file, read back pixel by pixel: the index table, each record in the lane
// of its mode, flagged entries, the selected row's record and the last title run's shortest
// gap, each where its offset lies along the file's length.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { assert, makeSample, makeSongFile, runProgram, withPage, main } = require('./setup');

// The map's lanes, from the top: flags, the records of modes C, E and V, the shortest gap.
const lanes = { flag: 0, C: 1, E: 2, V: 3, shortest: 4 };
const laneCount = 5;
const nothing = '0,0,0,0';

// Two songs: the first flagged, 4096 bytes before the second.
const flagged = [
  'entry 0 0 2 flag',
  'record 0x10036 key 5a "Flagged"',
  'entry 0 0 0x200',
  'record 0x11026 key 5a "Plain"',
  'end',
  'size 0x20000',
  '',
].join('\n');

// The colour of the map at byte `offset` of a file of `size` bytes, in `lane`, as "r,g,b,a";
// with `variable`, the colour that CSS variable names, painted the same way.
function mapColour(session, offset, lane, size, variable) {
  return session.page.evaluate((at, laneIndex, fileSize, name, count) => {
    const canvas = document.getElementById('file-map');
    const pixel = (context, x, y) => [...context.getImageData(x, y, 1, 1).data].join(',');
    if (name) {
      const probe = document.createElement('canvas').getContext('2d');
      probe.fillStyle = getComputedStyle(document.documentElement).getPropertyValue(name).trim();
      probe.fillRect(0, 0, 1, 1);
      return pixel(probe, 0, 0);
    }
    const x = Math.min(canvas.width - 1, Math.floor((at / fileSize) * canvas.width));
    const y = Math.floor((laneIndex + 0.5) * (canvas.height / count));
    return pixel(canvas.getContext('2d'), x, y);
  }, offset, lane, size, variable || '', laneCount);
}

async function expectColour(session, offset, lane, size, variable, what) {
  const wanted = variable ? await mapColour(session, 0, 0, size, variable) : nothing;
  assert.equal(await mapColour(session, offset, lane, size), wanted, what);
}

// "Shortest at: <index> ( 0x<offset>, 0x<gap>)", the listing's last line.
function shortestOffset(listing) {
  const match = /Shortest at: -?\d+ \( 0x([0-9a-f]{8}),/.exec(listing);
  assert.ok(match, listing.slice(-80));
  return Number.parseInt(match[1], 16);
}

main(async () => {
  const sample = makeSample();
  const sampleSize = fs.statSync(sample).size;
  const listed = runProgram('songcatalog', ['--format', 'jsonl', 'songs.bin'], path.dirname(sample));
  const catalogue = listed.stdout.toString().trim().split('\n').map((line) => JSON.parse(line));
  const twoSongs = makeSongFile('flagged.bin', flagged);
  const twoSize = fs.statSync(twoSongs).size;
  const ran = runProgram('songtitles', ['20001', 'flagged.bin', 'titles.txt'], path.dirname(twoSongs));

  await withPage(async (session) => {
    // Each mode's records in its own lane, and nothing in the other modes' lanes there.
    assert.equal((await session.load(sample)).state, 'ready');
    for (const mode of ['C', 'E', 'V']) {
      const row = catalogue.find((song) => song.mode === mode && song.location < sampleSize);
      assert.ok(row, `the sample has a record of mode ${mode}`);
      await expectColour(session, row.location, lanes[mode], sampleSize, `--mode-${mode}`,
                         `mode ${mode} at ${row.location}`);
    }

    assert.equal((await session.load(twoSongs)).state, 'ready');
    await expectColour(session, 3364, lanes.E, twoSize, '--table-area', 'the index table');
    await expectColour(session, 0x10036, lanes.flag, twoSize, '--flag', 'the flagged entry');
    await expectColour(session, 0x11026, lanes.flag, twoSize, null, 'the entry without its flag');
    await expectColour(session, 0x10036, lanes.C, twoSize, '--mode-C', 'the first record');
    await expectColour(session, 0x11026, lanes.C, twoSize, '--mode-C', 'the second record');
    await expectColour(session, 0x11026, lanes.E, twoSize, null, 'no record of mode E');
    await expectColour(session, 0x11026, lanes.shortest, twoSize, null, 'no run yet');

    // Selecting the first row marks its record across every lane.
    await session.page.click('#catalogue tbody tr.row');
    await expectColour(session, 0x10036, lanes.V, twoSize, '--selected', 'the selected record');

    // The run's shortest gap starts where the program's shortest line says: at the second
    // record, which the zero slots after the table lie before.
    await session.setValue('#song-number', '20001');
    await session.page.click('#run-titles');
    await session.page.waitForSelector('#title-files a');
    const offset = shortestOffset(ran.stderr.toString());
    await expectColour(session, offset, lanes.shortest, twoSize, '--shortest', 'the shortest gap');
  });
});
