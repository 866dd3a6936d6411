// The sample's catalogue downloaded from the page: each committed songcatalog expectation under
// its own options, and every format with and without the bytes, equal to songcatalog's output.
'use strict';

const path = require('node:path');
const {
  assert, makeSample, runProgram, expectation, withPage, setCatalogueControls, catalogueOptions,
  catalogueArgs, main,
} = require('./setup');

const formats = ['csv', 'tsv', 'jsonl'];
const extensions = { csv: 'catalogue.csv', tsv: 'catalogue.tsv', jsonl: 'catalogue.jsonl' };

main(async () => {
  const songs = makeSample();
  const folder = path.dirname(songs);
  await withPage(async (session) => {
    const loaded = await session.load(songs);
    assert.equal(loaded.state, 'ready', loaded.text);

    for (const runName of ['songcatalog-csv', 'songcatalog-tsv', 'songcatalog-jsonl']) {
      const expected = expectation(runName);
      const options = catalogueOptions(expected.args);
      await setCatalogueControls(session, options);
      const download = await session.download('#download');
      assert.equal(download.name, extensions[options.format], runName);
      assert.ok(download.bytes.equals(expected.stdout), `${runName}: the download is the expectation`);
    }

    for (const format of formats) {
      for (const bytes of [false, true]) {
        const options = { format, mode: 'all', songs: '', bytes };
        await setCatalogueControls(session, options);
        const download = await session.download('#download');
        const program = runProgram('songcatalog', catalogueArgs(options, 'songs.bin'), folder);
        assert.equal(program.status, 0);
        assert.ok(download.bytes.equals(program.stdout),
                  `${format}${bytes ? ' with bytes' : ''}: the download is songcatalog's output`);
      }
    }
  });
});
