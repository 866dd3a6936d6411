// songtitles' run from the page: for a number of each mode the files behind its links equal the
// committed expectations of the sample runs, and for the numbers that end a run early (past a
// range, or 20000 and below) they equal what the program does.
'use strict';

const path = require('node:path');
const { assert, makeSample, runProgram, expectation, withPage, main } = require('./setup');

// The page's files of a run by name, and the listing it shows.
async function runTitles(session, number) {
  await session.setValue('#song-number', number);
  const before = await session.page.$eval('#title-files', (files) => files.dataset.run || '0');
  await session.page.click('#run-titles');
  await session.page.waitForFunction(
    (was) => (document.getElementById('title-files').dataset.run || '0') !== was, {}, before);
  const files = {};
  for (const link of await session.page.$$('#title-files a')) {
    const name = await link.evaluate((a) => a.download);
    files[name] = await session.linkBytes(link);
  }
  const listing = await session.page.$eval('#listing', (pre) => pre.textContent);
  return { files, listing };
}

function assertSameRun(page, program, what) {
  const expected = { ...program.files };
  if (Object.keys(expected).length > 0) expected['listing.txt'] = program.stderr;
  assert.deepEqual(Object.keys(page.files).sort(), Object.keys(expected).sort(), `${what}: files`);
  for (const [name, bytes] of Object.entries(expected))
    assert.ok(page.files[name].equals(bytes), `${what}: ${name}`);
  assert.equal(page.listing, program.stderr.toString(), `${what}: the listing shown`);
}

main(async () => {
  const songs = makeSample();
  await withPage(async (session) => {
    const loaded = await session.load(songs);
    assert.equal(loaded.state, 'ready', loaded.text);
    for (const number of ['20001', '30001', '50001', '70001']) {
      const expected = expectation(`songtitles-${number}`);
      const page = await runTitles(session, number);
      assertSameRun(page, expected, `songtitles ${number}`);
    }
    for (const number of ['28000', '20000', ' +30005x']) {
      const program = runProgram('songtitles', [number, 'songs.bin', 'titles.txt'],
                                 path.dirname(songs));
      const page = await runTitles(session, number);
      assertSameRun(page, program, `songtitles '${number}'`);
    }
  });
});
