// The sample's catalogue downloaded from the page: each committed songcatalog expectation under
// its own options, and every format with and without the bytes, equal to songcatalog's output.
'use strict';

const fs = require('node:fs');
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

    // A file dropped on the page opens as a chosen one does.
    await session.setValue('#search', 'zzz');
    const dropped = await session.page.evaluate(async (base64) => {
      const text = atob(base64);
      const bytes = new Uint8Array(text.length);
      for (let k = 0; k < text.length; k += 1) bytes[k] = text.charCodeAt(k);
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], 'dropped.bin'));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
      const status = document.getElementById('status');
      while (status.dataset.state === 'loading') await new Promise((resolve) => setTimeout(resolve, 20));
      return status.textContent;
    }, fs.readFileSync(songs).toString('base64'));
    assert.match(dropped, /^dropped\.bin: 0 of 12541 songs/);
  });
});
