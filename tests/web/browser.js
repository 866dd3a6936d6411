// Headless Chromium for the page's tests, driven by puppeteer-core with the system's browser:
// the page opened served on 127.0.0.1 or as a file, the files given to its file input, its
// downloads caught, and every console error and every request beyond the page's own file
// collected, so that a test can require that there were none.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const puppeteer = require('puppeteer-core');
const { serveFolder } = require('./static_server');

const browserFlags = [
  '--headless=new', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
  '--disable-default-apps', '--disable-extensions',
];
const viewport = { width: 1280, height: 900 };
const loadTimeout = 60000;

function chromiumPath() {
  if (process.env.SONGBOOK_CHROMIUM) return process.env.SONGBOOK_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (set SONGBOOK_CHROMIUM)');
}

// Opens the page: `transport` is "served" (over a static server of the page's folder) or
// "file" (file://). Returns the session; close() ends everything it started.
async function openPage(pagePath, transport) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'songbook-profile-'));
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'songbook-downloads-'));
  const args = [...browserFlags, `--user-data-dir=${profile}`];
  // Chromium's sandbox cannot start as root; users are not root, so only then.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, defaultViewport: viewport,
    userDataDir: profile,
  });
  let server = null;
  let url = pathToFileURL(pagePath).href;
  if (transport === 'served') {
    server = await serveFolder(path.dirname(pagePath));
    url = server.url + path.basename(pagePath);
  }
  const page = await browser.newPage();
  const problems = [];
  const watchConsole = (where) => (message) => {
    if (message.type() === 'error') problems.push(`${where} console error: ${message.text()}`);
  };
  page.on('console', watchConsole('page'));
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('workercreated', (worker) => worker.on('console', watchConsole('worker')));
  page.on('request', (request) => {
    const requested = request.url();
    if (requested !== url && !requested.startsWith('blob:') && !requested.startsWith('data:'))
      problems.push(`request beyond the page: ${requested}`);
  });

  const cdp = await browser.target().createCDPSession();
  const started = new Map();
  const finished = new Map();
  cdp.on('Browser.downloadWillBegin', (event) => started.set(event.guid, event.suggestedFilename));
  cdp.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed' || event.state === 'canceled') finished.set(event.guid, event.state);
  });
  await cdp.send('Browser.setDownloadBehavior', {
    behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true,
  });

  await page.goto(url, { waitUntil: 'load' });

  const session = {
    page, url, problems,
    serverRequests: () => (server ? [...server.requests] : []),

    state: () => page.$eval('#status', (status) => status.dataset.state),
    statusText: () => page.$eval('#status', (status) => status.textContent),

    // Gives `file` to the file input and waits for the page to finish with it; resolves to the
    // status's state and text.
    async load(file) {
      const input = await page.$('#song-data-file');
      await input.uploadFile(file);
      await page.waitForFunction(
        () => document.getElementById('status').dataset.state !== 'loading',
        { timeout: loadTimeout });
      return { state: await session.state(), text: await session.statusText() };
    },

    // Clicks `selector` and resolves to { name, bytes } of the download it starts.
    async download(selector) {
      const before = new Set(started.keys());
      await page.click(selector);
      const guid = await waitFor(() => [...started.keys()].find((key) => !before.has(key)));
      const state = await waitFor(() => finished.get(guid));
      if (state !== 'completed') throw new Error(`download of ${started.get(guid)}: ${state}`);
      return { name: started.get(guid), bytes: fs.readFileSync(path.join(downloads, guid)) };
    },

    // The bytes behind a link of the page (a blob: URL), read in the page.
    async linkBytes(link) {
      const base64 = await link.evaluate(async (a) => {
        const bytes = new Uint8Array(await (await fetch(a.href)).arrayBuffer());
        let text = '';
        for (const byte of bytes) text += String.fromCharCode(byte);
        return btoa(text);
      });
      return Buffer.from(base64, 'base64');
    },

    async setValue(selector, value) {
      await page.$eval(selector, (control, text) => {
        if (control.type === 'checkbox') control.checked = text;
        else control.value = text;
        control.dispatchEvent(new Event('input', { bubbles: true }));
        control.dispatchEvent(new Event('change', { bubbles: true }));
      }, value);
    },

    async close() {
      await browser.close();
      if (server) await server.close();
      fs.rmSync(profile, { recursive: true, force: true });
      fs.rmSync(downloads, { recursive: true, force: true });
    },
  };
  return session;
}

async function waitFor(probe, timeout = loadTimeout) {
  const until = Date.now() + timeout;
  for (;;) {
    const value = probe();
    if (value !== undefined) return value;
    if (Date.now() > until) throw new Error('timed out');
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

module.exports = { openPage, waitFor };
