// The one function the WebAssembly core imports: a slice of the chosen file, read by the
// worker's readFileSlice (worker.js) straight into the core's memory.
mergeInto(LibraryManager.library, {
  songbook_read_file: function (offset, length, out) {
    return Module['readFileSlice'](offset, length, out);
  },
});
