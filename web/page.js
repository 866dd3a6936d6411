// The page: hands the chosen file to the worker, which runs the WebAssembly core over it, and
// shows what comes back: the catalogue as a table that draws only the rows in view, the picture
// of the file, the downloads and the title run.
'use strict';

(() => {
  const element = (id) => document.getElementById(id);
  const controls = {
    file: element('song-data-file'), status: element('status'), table: element('catalogue'),
    view: element('table-view'), search: element('search'), mode: element('mode'),
    songs: element('songs'), format: element('format'), withBytes: element('with-bytes'),
    download: element('download'), songNumber: element('song-number'),
    runTitles: element('run-titles'), titleFiles: element('title-files'),
    listing: element('listing'), map: element('file-map'), mapScale: element('map-scale'),
  };
  const body = controls.table.tBodies[0];
  const headers = Array.from(controls.table.tHead.rows[0].cells);
  const bytesHeader = headers.find((header) => header.dataset.key === 'bytes');

  // Where the file's layout puts the index table: 4-byte entries from byte 3364 on.
  const indexTableOffset = 3364;
  const indexEntrySize = 4;
  const rowHeight = 24;
  // Rows drawn beyond the visible ones on each side, so that a quick scroll shows no gap.
  const overscanRows = 10;
  const extensions = { csv: 'csv', tsv: 'tsv', jsonl: 'jsonl' };
  const allSongs = { first: -2147483648, last: 2147483647 };

  // ---- the worker ----

  const workerSource = element('worker-source').textContent;
  const workerUrl = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
  let worker = null;
  let nextId = 1;
  const pending = new Map();

  function startWorker() {
    worker = new Worker(workerUrl);
    worker.onmessage = (event) => {
      const waiting = pending.get(event.data.id);
      pending.delete(event.data.id);
      if (waiting) waiting(event.data);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      failWorker(String(event.message || 'the page\'s worker stopped'));
    };
  }

  // A worker that stopped answers nothing more: every request still waiting fails, and the
  // next request goes to a new worker.
  function failWorker(reason) {
    worker.terminate();
    const waiting = Array.from(pending.values());
    pending.clear();
    startWorker();
    for (const answer of waiting) answer({ fatal: reason });
  }

  function ask(operation, details, transfer = []) {
    return new Promise((resolve) => {
      const id = nextId;
      nextId += 1;
      pending.set(id, (answer) => {
        if (answer.fatal && pending.size === 0 && worker) failWorker(answer.fatal);
        resolve(answer);
      });
      worker.postMessage({ id, operation, details }, transfer);
    });
  }

  startWorker();

  // ---- the state of the page ----

  const state = {
    file: null, rows: null, count: 0, view: new Int32Array(0), sortKey: 'song',
    descending: false, songs: allSongs, selected: -1, shortest: null, titleUrls: [],
    downloadUrl: null, lowerTitles: null, entryCount: 0, loading: 0,
  };

  function setStatus(stateName, text) {
    controls.status.dataset.state = stateName;
    controls.status.textContent = text;
  }

  function formatSize(bytes) {
    const units = ['bytes', 'KiB', 'MiB', 'GiB', 'TiB'];
    let value = bytes;
    let unit = 0;
    while (value >= 1024 && unit < units.length - 1) {
      value /= 1024;
      unit += 1;
    }
    return unit === 0 ? `${bytes} bytes` : `${value.toFixed(1)} ${units[unit]}`;
  }

  // ---- opening a file ----

  // What is wrong with a file the catalogue could be read from, if anything: the programs list
  // such files without a word, but a person who picked one wants to know.
  function fileProblem(file, answer) {
    const rows = answer.rows;
    if (file.size === 0) return 'the file is empty';
    if (file.size < indexTableOffset + indexEntrySize)
      return `not a song data file: it ends at byte ${file.size}, before its index table`;
    if (answer.entryCount === 0 || rows.song.length === 0)
      return 'not a song data file: its index table lists no song';
    let beyond = 0;
    for (let k = 0; k < rows.location.length; k += 1) if (rows.location[k] >= file.size) beyond += 1;
    if (beyond === rows.location.length)
      return `not a song data file: none of the ${beyond} records its index table lists lies ` +
        `inside its ${file.size} bytes`;
    if (beyond > 0)
      return `cut short: ${beyond} of its ${rows.location.length} records lie past its end at ` +
        `byte ${file.size}`;
    return null;
  }

  async function openFile(file, directory) {
    state.loading += 1;
    const ticket = state.loading;
    setStatus('loading', `Reading ${file.name} (${formatSize(file.size)})…`);
    controls.download.disabled = true;
    controls.runTitles.disabled = true;
    const answer = await ask('open', { file, directory });
    if (ticket !== state.loading) return;
    clearTitleRun();
    state.file = file;
    state.shortest = null;
    state.selected = -1;
    if (answer.fatal || answer.status !== 0) {
      showRows(null);
      state.file = null;
      let reason = answer.fatal ? `${file.name}: the page could not read it (${answer.fatal})`
        : answer.message.trim();
      if (answer.readError && !directory)
        reason += ' (the browser could not read the file: is it a folder, or has it changed?)';
      setStatus('error', reason);
      return;
    }
    state.entryCount = answer.entryCount;
    showRows(answer.rows);
    controls.download.disabled = false;
    controls.runTitles.disabled = false;
    await readSongs();
    const problem = fileProblem(file, answer);
    if (problem) {
      setStatus('error', `${file.name}: ${problem}`);
      return;
    }
    showCount();
  }

  function showCount() {
    if (!state.rows) return;
    const shown = state.view.length;
    const total = state.count;
    const which = shown === total ? `${total} songs` : `${shown} of ${total} songs`;
    setStatus('ready', `${state.file.name}: ${which} (${formatSize(state.file.size)}, ` +
      `${state.entryCount} index entries)`);
  }

  controls.file.addEventListener('change', () => {
    const file = controls.file.files[0];
    if (file) openFile(file, false);
  });

  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    const item = event.dataTransfer.items && event.dataTransfer.items[0];
    const entry = item && item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
    const file = event.dataTransfer.files[0];
    if (file) openFile(file, Boolean(entry && entry.isDirectory));
  });

  // ---- the table ----

  function showRows(rows) {
    state.rows = rows;
    state.count = rows ? rows.song.length : 0;
    state.lowerTitles = rows ? rows.title.map((title) => title.toLowerCase()) : null;
    state.view = new Int32Array(0);
    applyView();
    drawMap();
  }

  function keeps(k, query) {
    const rows = state.rows;
    const mode = controls.mode.value;
    if (mode !== 'all' && rows.mode[k] !== mode.charCodeAt(0)) return false;
    if (rows.song[k] < state.songs.first || rows.song[k] > state.songs.last) return false;
    if (query === '') return true;
    return state.lowerTitles[k].includes(query) || String(rows.song[k]).startsWith(query);
  }

  function compareBy(key) {
    const column = state.rows[key];
    if (key === 'title' || key === 'bytes')
      return (a, b) => (column[a] < column[b] ? -1 : column[a] > column[b] ? 1 : a - b);
    return (a, b) => column[a] - column[b] || a - b;
  }

  // Filters the rows by mode, song range and search, sorts them and draws what is in view.
  function applyView() {
    if (!state.rows) {
      state.view = new Int32Array(0);
    } else {
      const query = controls.search.value.toLowerCase();
      const kept = new Int32Array(state.count);
      let size = 0;
      for (let k = 0; k < state.count; k += 1) if (keeps(k, query)) kept[size++] = k;
      const view = kept.subarray(0, size);
      if (state.sortKey !== 'song') view.sort(compareBy(state.sortKey));
      if (state.descending) view.reverse();
      state.view = view;
    }
    for (const header of headers) {
      if (header.dataset.key === state.sortKey)
        header.dataset.sort = state.descending ? 'descending' : 'ascending';
      else delete header.dataset.sort;
    }
    bytesHeader.hidden = !controls.withBytes.checked;
    controls.table.dataset.rows = String(state.view.length);
    drawRows();
  }

  function cell(row, text, className) {
    const td = row.insertCell();
    td.textContent = text;
    if (className) td.className = className;
    return td;
  }

  function spacer(height, columns) {
    const row = document.createElement('tr');
    row.className = 'spacer';
    const td = row.insertCell();
    td.colSpan = columns;
    td.style.height = `${height}px`;
    return row;
  }

  // Only the rows in view, with two spacers standing for the rest.
  function drawRows() {
    const total = state.view.length;
    const visible = Math.ceil(controls.view.clientHeight / rowHeight) + 1;
    const first = Math.max(0, Math.floor(controls.view.scrollTop / rowHeight) - overscanRows);
    const last = Math.min(total, first + visible + 2 * overscanRows);
    const rows = state.rows;
    const withBytes = controls.withBytes.checked;
    const columns = withBytes ? headers.length : headers.length - 1;
    const fragment = document.createDocumentFragment();
    fragment.appendChild(spacer(first * rowHeight, columns));
    for (let at = first; at < last; at += 1) {
      const k = state.view[at];
      const row = document.createElement('tr');
      row.className = k === state.selected ? 'row selected' : 'row';
      row.dataset.index = String(k);
      cell(row, String(rows.song[k]));
      cell(row, String.fromCharCode(rows.mode[k]));
      cell(row, String(rows.record[k]));
      cell(row, String(rows.location[k]));
      cell(row, String(rows.flag[k]));
      cell(row, rows.title[k]).title = rows.title[k];
      if (withBytes) cell(row, rows.bytes[k], 'bytes');
      fragment.appendChild(row);
    }
    fragment.appendChild(spacer((total - last) * rowHeight, columns));
    body.replaceChildren(fragment);
  }

  let drawPending = false;
  controls.view.addEventListener('scroll', () => {
    if (drawPending) return;
    drawPending = true;
    requestAnimationFrame(() => {
      drawPending = false;
      drawRows();
    });
  });
  window.addEventListener('resize', () => {
    drawRows();
    drawMap();
  });

  for (const header of headers) {
    header.addEventListener('click', () => {
      const key = header.dataset.key;
      state.descending = key === state.sortKey ? !state.descending : false;
      state.sortKey = key;
      if (state.rows) applyView();
    });
  }

  body.addEventListener('click', (event) => {
    const row = event.target.closest('tr.row');
    if (!row) return;
    state.selected = Number(row.dataset.index);
    controls.songNumber.value = String(state.rows.song[state.selected]);
    drawRows();
    drawMap();
  });

  for (const control of [controls.search, controls.mode]) {
    control.addEventListener('input', () => {
      applyView();
      showCount();
    });
  }
  controls.withBytes.addEventListener('change', () => applyView());

  // --songs as songcatalog reads it; a text it refuses shows its message and keeps no rows out.
  async function readSongs() {
    const text = controls.songs.value.trim();
    let songs = allSongs;
    let refusal = null;
    if (text !== '' && state.file) {
      const answer = await ask('songs', { text });
      if (answer.ok) songs = { first: answer.first, last: answer.last };
      else refusal = answer.message;
    }
    state.songs = songs;
    controls.songs.setCustomValidity(refusal || '');
    controls.download.disabled = !state.rows || refusal !== null;
    applyView();
    if (refusal) setStatus('error', refusal);
    return refusal === null;
  }
  controls.songs.addEventListener('input', async () => {
    if (await readSongs()) showCount();
  });

  // ---- downloads ----

  function offer(link, name, bytes) {
    link.download = name;
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.textContent = name;
    return link.href;
  }

  controls.download.addEventListener('click', async () => {
    if (!state.rows || !(await readSongs())) return;
    const format = controls.format.value;
    const answer = await ask('catalogue', {
      format, withBytes: controls.withBytes.checked, mode: controls.mode.value, songs: state.songs,
    });
    if (answer.fatal || answer.status !== 0) {
      setStatus('error', answer.fatal || answer.message.trim());
      return;
    }
    if (state.downloadUrl) URL.revokeObjectURL(state.downloadUrl);
    const link = document.createElement('a');
    state.downloadUrl = offer(link, `catalogue.${extensions[format]}`, answer.bytes);
    link.click();
  });

  // ---- the title run ----

  function clearTitleRun() {
    for (const url of state.titleUrls) URL.revokeObjectURL(url);
    state.titleUrls = [];
    controls.titleFiles.replaceChildren();
    controls.listing.textContent = '';
  }

  controls.runTitles.addEventListener('click', async () => {
    if (!state.file) return;
    const number = controls.songNumber.value;
    const answer = await ask('titles', { number });
    clearTitleRun();
    if (answer.fatal) {
      setStatus('error', `${state.file.name}: the title run stopped (${answer.fatal})`);
      return;
    }
    for (const file of answer.files) {
      const link = document.createElement('a');
      state.titleUrls.push(offer(link, file.name, file.bytes));
      controls.titleFiles.appendChild(link);
    }
    controls.listing.textContent = answer.listing;
    controls.titleFiles.dataset.status = String(answer.status);
    controls.titleFiles.dataset.run = String(Number(controls.titleFiles.dataset.run || 0) + 1);
    state.shortest = answer.shortest;
    drawMap();
    const said = answer.made ? `exit status ${answer.status}` :
      'nothing to do: song numbers up to 20000 end the run at once';
    const message = answer.listing.split('\n').filter((line) => line.startsWith('songtitles:'));
    if (answer.status !== 0 && message.length > 0) setStatus('error', message.join(' '));
    else showCount();
    controls.titleFiles.dataset.said = said;
    controls.titleFiles.title = `songtitles ${number}: ${said}`;
  });

  // ---- the picture of the file ----

  const modeColours = { C: '--mode-C', E: '--mode-E', V: '--mode-V' };

  function colour(name) {
    return getComputedStyle(document.documentElement).getPropertyValue(name).trim();
  }

  function drawMap() {
    const canvas = controls.map;
    const width = Math.max(1, Math.round(canvas.clientWidth * devicePixelRatio));
    const height = Math.max(1, Math.round(canvas.clientHeight * devicePixelRatio));
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    context.clearRect(0, 0, width, height);
    if (!state.file || state.file.size === 0) {
      controls.mapScale.textContent = '';
      return;
    }
    const size = state.file.size;
    const x = (offset) => Math.min(width - 1, Math.floor((offset / size) * width));
    // Five lanes: flags, the records of modes C, E and V, and the shortest gap.
    const lane = height / 5;
    const modeLanes = { C: 1, E: 2, V: 3 };
    context.fillStyle = colour('--table-area');
    const tableEnd = indexTableOffset + state.entryCount * indexEntrySize;
    context.fillRect(x(indexTableOffset), lane, Math.max(1, x(tableEnd) - x(indexTableOffset)),
                     3 * lane);
    const rows = state.rows;
    if (rows) {
      const styles = {};
      for (const [mode, name] of Object.entries(modeColours))
        styles[mode.charCodeAt(0)] = { colour: colour(name), top: modeLanes[mode] * lane };
      const flagColour = colour('--flag');
      for (let k = 0; k < rows.location.length; k += 1) {
        if (rows.location[k] >= size) continue;
        const at = x(rows.location[k]);
        const style = styles[rows.mode[k]];
        context.fillStyle = style.colour;
        context.fillRect(at, style.top, 1, lane);
        if (rows.flag[k]) {
          context.fillStyle = flagColour;
          context.fillRect(at, 0, 1, lane);
        }
      }
    }
    if (state.shortest) {
      context.fillStyle = colour('--shortest');
      const from = x(state.shortest.offset);
      const to = x(state.shortest.offset + Math.max(0, state.shortest.gap));
      context.fillRect(Math.max(0, from - 1), 4 * lane, Math.max(3, to - from), lane);
    }
    if (rows && state.selected >= 0) {
      context.fillStyle = colour('--selected');
      context.fillRect(Math.max(0, x(rows.location[state.selected]) - 1), 0, 3, height);
    }
    controls.mapScale.textContent = `0 to ${formatSize(size)} across`;
  }
})();
