// The page over the benchmark's song data file in headless Chromium: the time from choosing the
// file to the table ready, from a search keystroke to the table redrawn, and of the catalogue's
// download, and the page's peak memory. Run by page_benchmark.sh, which builds what it needs.
//
//   node page_benchmark.js <page index.html> <song data file> <rounds>
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { openPage } = require('../../tests/web/browser');

const loadTarget = 1500;
const searchTarget = 100;
const mebibyte = 1024 * 1024;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function figures(values) {
  return `median ${median(values).toFixed(0)} ms, min ${Math.min(...values).toFixed(0)} ms`;
}

// The peak resident memory of Chromium's renderer processes, the page's among them, in KiB.
function rendererPeakKiB(browserPid) {
  let peak = 0;
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const commandLine = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!commandLine.includes('--type=renderer')) continue;
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      const ppid = Number(/PPid:\s+(\d+)/.exec(status)[1]);
      if (ppid !== browserPid && !isDescendant(ppid, browserPid)) continue;
      peak = Math.max(peak, Number(/VmHWM:\s+(\d+)/.exec(status)[1]));
    } catch {
      // The process ended while it was read.
    }
  }
  return peak;
}

function isDescendant(pid, ancestor) {
  for (let at = pid; at > 1;) {
    if (at === ancestor) return true;
    at = Number(/PPid:\s+(\d+)/.exec(fs.readFileSync(`/proc/${at}/status`, 'utf8'))[1]);
  }
  return false;
}

// One keystroke in the search box: from the input event to the frame after the table's redraw.
function searchKeystroke(page, text) {
  return page.evaluate((value) => new Promise((resolve) => {
    const search = document.getElementById('search');
    const start = performance.now();
    search.value = value;
    search.dispatchEvent(new Event('input', { bubbles: true }));
    requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0));
  }), text);
}

async function main() {
  const [pagePath, songFile, roundsText] = process.argv.slice(2);
  const rounds = Number(roundsText || 5);
  const size = fs.statSync(songFile).size;
  const small = path.join(path.dirname(songFile), 'small.bin');
  fs.writeFileSync(small, Buffer.alloc(0));
  const session = await openPage(pagePath, 'served');
  try {
    const loads = [];
    let text = '';
    for (let round = 0; round < rounds; round += 1) {
      await session.load(small);
      const start = performance.now();
      const loaded = await session.load(songFile);
      loads.push(performance.now() - start);
      if (loaded.state !== 'ready') throw new Error(`the page said: ${loaded.text}`);
      text = loaded.text;
    }
    console.log(`page: ${text}`);
    console.log(`file chosen to table ready: ${figures(loads)} (target at most ${loadTarget} ms)`);

    const keystrokes = [];
    for (let round = 0; round < rounds; round += 1) {
      for (const value of ['M', 'Mo', 'Mor', 'Mo', 'M', '', '2', '20', '']) {
        keystrokes.push(await searchKeystroke(session.page, value));
      }
    }
    console.log(`search keystroke to table redrawn: ${figures(keystrokes)}, max ` +
      `${Math.max(...keystrokes).toFixed(0)} ms (target at most ${searchTarget} ms)`);

    for (const [format, bytes] of [['csv', false], ['jsonl', true]]) {
      await session.setValue('#format', format);
      await session.setValue('#with-bytes', bytes);
      const times = [];
      let length = 0;
      for (let round = 0; round < rounds; round += 1) {
        const start = performance.now();
        const download = await session.download('#download');
        times.push(performance.now() - start);
        length = download.bytes.length;
      }
      console.log(`download, ${format}${bytes ? ' with bytes' : ''} (${(length / mebibyte).toFixed(1)} MiB): ` +
        figures(times));
    }

    const worker = session.page.workers()[0];
    const wasmBytes = await worker.evaluate(() => core.HEAPU8.length);
    const metrics = await session.page.metrics();
    const peakKiB = rendererPeakKiB(session.page.browser().process().pid);
    console.log(`peak memory: renderer ${(peakKiB / 1024).toFixed(0)} MiB resident at most, ` +
      `WebAssembly memory ${(wasmBytes / mebibyte).toFixed(0)} MiB, page JavaScript heap ` +
      `${(metrics.JSHeapUsedSize / mebibyte).toFixed(0)} MiB, for a ${(size / mebibyte).toFixed(0)} MiB file`);

    const failures = [];
    if (median(loads) > loadTarget) failures.push('the load is slower than its target');
    if (median(keystrokes) > searchTarget) failures.push('a keystroke is slower than its target');
    if (wasmBytes >= size) failures.push('the WebAssembly memory holds as much as the whole file');
    if (session.problems.length > 0) failures.push(...session.problems);
    for (const failure of failures) console.log(`page_benchmark: ${failure}`);
    process.exitCode = failures.length > 0 ? 1 : 0;
  } finally {
    await session.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
