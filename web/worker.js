// The worker: holds the WebAssembly core (createSongbookCore, defined just above in the same
// script) and the chosen file. The core reads synchronously, so the file is read here, where
// FileReaderSync can read one slice of it at a time: the core never holds more of the file
// than its window.
'use strict';

const Result = { catalogue: 0, message: 1, titleList: 2, listing: 3, rawDump: 4,
                 maskedDump: 5, rawName: 6, maskedName: 7 };
// What readFileSlice answers when a slice cannot be read (songbook_core.cpp's FileFailure).
const unreadable = -1;
const isDirectory = -2;
const formats = { csv: 0, tsv: 1, jsonl: 2 };
const fullSongs = { first: -2147483648, last: 2147483647 };

const reader = new FileReaderSync();
const textDecoder = new TextDecoder();
let core = null;
// The chosen file and its session in the core.
let chosen = null;
const reads = { calls: 0, bytes: 0 };

function readFileSlice(offset, length, out) {
  if (chosen.directory) return isDirectory;
  const file = chosen.file;
  if (offset >= file.size) return 0;
  try {
    const buffer = reader.readAsArrayBuffer(file.slice(offset, Math.min(file.size, offset + length)));
    core.HEAPU8.set(new Uint8Array(buffer), out);
    reads.calls += 1;
    reads.bytes += buffer.byteLength;
    return buffer.byteLength;
  } catch (error) {
    chosen.readError = error.name;
    return unreadable;
  }
}

function withText(text, use) {
  const bytes = new TextEncoder().encode(text);
  const at = core._malloc(bytes.length + 1);
  core.HEAPU8.set(bytes, at);
  core.HEAPU8[at + bytes.length] = 0;
  try {
    return use(at);
  } finally {
    core._free(at);
  }
}

function resultBytes(which) {
  const at = core._songbook_result_data(chosen.session, which);
  const size = core._songbook_result_size(chosen.session, which);
  return core.HEAPU8.slice(at, at + size);
}

function resultText(which) {
  return textDecoder.decode(resultBytes(which));
}

function closeChosen() {
  if (chosen) core._songbook_close(chosen.session);
  chosen = null;
}

// The whole catalogue in JSON Lines with the bytes, taken apart into columns for the table.
function catalogueRows(bytes) {
  const lines = textDecoder.decode(bytes).split('\n');
  const count = lines.length - 1;
  const rows = {
    song: new Int32Array(count), record: new Int32Array(count),
    location: new Float64Array(count), flag: new Uint8Array(count), mode: new Uint8Array(count),
    title: new Array(count), bytes: new Array(count),
  };
  for (let k = 0; k < count; k += 1) {
    const row = JSON.parse(lines[k]);
    rows.song[k] = row.song;
    rows.record[k] = row.record;
    rows.location[k] = row.location;
    rows.flag[k] = row.flag ? 1 : 0;
    rows.mode[k] = row.mode.charCodeAt(0);
    rows.title[k] = row.title;
    rows.bytes[k] = row.bytes;
  }
  return rows;
}

function writeCatalogue(settings) {
  const mode = settings.mode === 'all' ? 0 : settings.mode.charCodeAt(0);
  const songs = settings.songs || fullSongs;
  const status = core._songbook_catalog(chosen.session, formats[settings.format],
                                        settings.withBytes ? 1 : 0, mode, songs.first, songs.last);
  return { status, message: resultText(Result.message), bytes: resultBytes(Result.catalogue) };
}

// The record and gap of the listing's last line, "Shortest at: <index> ( 0x<offset>, 0x<gap>)".
function shortestOf(listing) {
  const found = /Shortest at: -?\d+ \( 0x([0-9a-f]+), 0x(-?[0-9a-f]+)\)$/.exec(listing);
  return found ? { offset: parseInt(found[1], 16), gap: parseInt(found[2], 16) } : null;
}

const operations = {
  open({ file, directory }) {
    closeChosen();
    const session = withText(file.name, (name) => core._songbook_open(name));
    if (!session) return { status: 1, message: 'out of memory' };
    chosen = { file, directory, session, readError: null };
    reads.calls = 0;
    reads.bytes = 0;
    const written = writeCatalogue({ format: 'jsonl', withBytes: true, mode: 'all' });
    const answer = {
      status: written.status, message: written.message, readError: chosen.readError,
      entryCount: core._songbook_entry_count(session), flagCount: core._songbook_flag_count(session),
    };
    if (written.status === 0) answer.rows = catalogueRows(written.bytes);
    answer.reads = { ...reads };
    return answer;
  },

  catalogue(settings) {
    const written = writeCatalogue(settings);
    return { ...written, transfer: [written.bytes.buffer] };
  },

  songs({ text }) {
    if (!chosen) return { ok: true, first: fullSongs.first, last: fullSongs.last };
    const ok = withText(text, (at) => core._songbook_parse_songs(chosen.session, at)) === 1;
    if (!ok) return { ok, message: resultText(Result.message).trim() };
    return { ok, first: core._songbook_songs_first(chosen.session),
             last: core._songbook_songs_last(chosen.session) };
  },

  titles({ number }) {
    const session = chosen.session;
    const status = withText(number, (at) => core._songbook_titles(session, at));
    const files = [];
    if (core._songbook_made_title_list(session))
      files.push({ name: 'titles.txt', bytes: resultBytes(Result.titleList) });
    if (core._songbook_made_dumps(session)) {
      files.push({ name: resultText(Result.rawName), bytes: resultBytes(Result.rawDump) });
      files.push({ name: resultText(Result.maskedName), bytes: resultBytes(Result.maskedDump) });
    }
    const listing = resultBytes(Result.listing);
    const made = files.length > 0;
    if (made) files.push({ name: 'listing.txt', bytes: listing });
    const text = textDecoder.decode(listing);
    return {
      status, made, files, listing: text, shortest: shortestOf(text),
      transfer: files.map((file) => file.bytes.buffer),
    };
  },
};

// Requests wait for the core; each answers with the request's id.
const ready = createSongbookCore({ readFileSlice }).then((instance) => {
  core = instance;
});

self.onmessage = (event) => {
  const { id, operation, details } = event.data;
  ready.then(() => {
    let answer;
    try {
      answer = operations[operation](details);
    } catch (error) {
      // The core stopped (it ran out of memory, say): this worker is done; the page starts a
      // new one for the next file.
      self.postMessage({ id, fatal: String(error && error.message || error) });
      return;
    }
    const { transfer = [], ...rest } = answer;
    self.postMessage({ id, ...rest }, transfer);
  });
};
