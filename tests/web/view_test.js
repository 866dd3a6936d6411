// Search, sort, the mode and song filters and the drawing of only the rows in view, on the
// sample, against the catalogue songcatalog lists; and the screenshot of the loaded sample.
'use strict';

const path = require('node:path');
const { assert, makeSample, runProgram, withPage, main } = require('./setup');

// The rows of the table as they are drawn: song numbers and titles.
function drawnRows(session) {
  return session.page.$$eval('#catalogue tbody tr.row',
    (rows) => rows.map((row) => ({ song: Number(row.cells[0].textContent), title: row.cells[5].textContent })));
}

function rowCount(session) {
  return session.page.$eval('#catalogue', (table) => Number(table.dataset.rows));
}

function codeUnitOrder(a, b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

// The sample with its titles in every language in view (by title, last first), a title run's
// files and listing, and a row selected.
async function screenshot(session, file) {
  await session.page.setViewport({ width: 1280, height: 1500 });
  await session.page.click('#catalogue th[data-key="title"]');
  await session.page.click('#catalogue th[data-key="title"]');
  await session.setValue('#song-number', '50001');
  await session.page.click('#run-titles');
  await session.page.waitForSelector('#title-files a');
  await session.page.click('#catalogue tbody tr.row:nth-child(25)');
  await session.page.screenshot({ path: file });
}

main(async () => {
  const songs = makeSample();
  const listed = runProgram('songcatalog', ['--format', 'jsonl', 'songs.bin'], path.dirname(songs));
  const catalogue = listed.stdout.toString().trim().split('\n').map((line) => JSON.parse(line));
  await withPage(async (session) => {
    const loaded = await session.load(songs);
    assert.equal(loaded.state, 'ready', loaded.text);
    assert.match(loaded.text, new RegExp(`${catalogue.length} songs`));
    assert.equal(await rowCount(session), catalogue.length);

    // Only the rows in view are drawn; the last row is reached by scrolling.
    const drawn = await drawnRows(session);
    assert.ok(drawn.length > 10 && drawn.length < 100, `${drawn.length} rows drawn`);
    assert.deepEqual(drawn.map((row) => row.song), catalogue.slice(0, drawn.length).map((row) => row.song));
    await session.page.$eval('#table-view', (view) => { view.scrollTop = view.scrollHeight; });
    await session.page.waitForFunction((last) => {
      const rows = document.querySelectorAll('#catalogue tbody tr.row');
      return rows.length > 0 && Number(rows[rows.length - 1].cells[0].textContent) === last;
    }, {}, catalogue[catalogue.length - 1].song);
    await session.page.$eval('#table-view', (view) => { view.scrollTop = 0; });

    // Search: titles that hold the text, or song numbers that start with it.
    const searches = [
      ['的', (row) => row.title.includes('的')],
      ['river', (row) => row.title.toLowerCase().includes('river')],
      ['5000', (row) => String(row.song).startsWith('5000') || row.title.includes('5000')],
      ['sông', (row) => row.title.includes('sông')],
    ];
    for (const [text, keeps] of searches) {
      await session.setValue('#search', text);
      const wanted = catalogue.filter(keeps);
      assert.ok(wanted.length > 0, `the sample has rows for '${text}'`);
      assert.equal(await rowCount(session), wanted.length, `search '${text}'`);
      const rows = await drawnRows(session);
      assert.deepEqual(rows.map((row) => row.song),
                       wanted.slice(0, rows.length).map((row) => row.song), `search '${text}'`);
    }
    await session.setValue('#search', '');

    // Sort by title, then the other way round; then back to song number order.
    const byTitle = [...catalogue].sort((a, b) => codeUnitOrder(a.title, b.title) || a.song - b.song);
    await session.page.click('#catalogue th[data-key="title"]');
    let shown = await drawnRows(session);
    assert.deepEqual(shown.map((row) => row.song), byTitle.slice(0, shown.length).map((row) => row.song));
    await session.page.click('#catalogue th[data-key="title"]');
    shown = await drawnRows(session);
    const reversed = [...byTitle].reverse();
    assert.deepEqual(shown.map((row) => row.song), reversed.slice(0, shown.length).map((row) => row.song));
    await session.page.click('#catalogue th[data-key="song"]');
    shown = await drawnRows(session);
    assert.equal(shown[0].song, catalogue[0].song);

    // The filters of --mode and --songs.
    for (const mode of ['C', 'E', 'V']) {
      await session.setValue('#mode', mode);
      assert.equal(await rowCount(session), catalogue.filter((row) => row.mode === mode).length, mode);
    }
    await session.setValue('#mode', 'all');
    const ranges = [['20001-20012', 20001, 20012], ['-30012', -Infinity, 30012], ['50005-', 50005, Infinity]];
    for (const [text, first, last] of ranges) {
      await session.setValue('#songs', text);
      await session.page.waitForFunction((count) => Number(document.getElementById('catalogue').dataset.rows) === count,
        {}, catalogue.filter((row) => row.song >= first && row.song <= last).length);
    }
    // A range songcatalog refuses gives its message.
    await session.setValue('#songs', '12-x');
    await session.page.waitForFunction(() => document.getElementById('status').dataset.state === 'error');
    const refused = runProgram('songcatalog', ['--songs', '12-x', 'songs.bin'], path.dirname(songs));
    assert.equal(await session.statusText(), refused.stderr.toString().split('\n')[0]);
    await session.setValue('#songs', '');
    await session.page.waitForFunction(() => document.getElementById('status').dataset.state === 'ready');

    if (process.env.SONGBOOK_SCREENSHOT) await screenshot(session, process.env.SONGBOOK_SCREENSHOT);
  });
});
