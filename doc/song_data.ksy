meta:
  id: song_data
  title: Song data file read by songtitles and songcatalog
  file-extension: bin
  ks-version: '0.10'
  endian: be
  bit-endian: be
doc: |
  A song data file holds an index table of four-byte entries from byte 3364 on and, from byte
  65574 on, title records at the locations those entries give. Each record stores its title
  masked under the record's own one-byte key. There is no header, count or version field.

  This description reads the file as the programs do: `entries` stops at the terminator entry,
  after 20300 entries or at the last whole entry before the end of the file; a title stops at
  its first byte that unmasks to zero or after 255 bytes. Where the programs read past the end
  of the file (bytes there read as FF), this description stops at the end instead: a record
  that lies at or past the end has no `title`, and a title that runs into the end is cut there.
  Which song number uses which entry, and how titles are encoded, is told in format.md.
doc-ref: format.md
instances:
  table_start:
    doc: Byte at which the index table starts.
    value: 3364
  entry_size:
    value: 4
  slot_count:
    doc: The most entries the programs read, terminator included.
    value: 20300
  title_offset:
    doc: Bytes from a record's location to its first title byte.
    value: 4
  max_title_length:
    doc: A title that does not end within this many bytes is cut there.
    value: 255
  whole_entries:
    doc: Whole entries between the table's start and the end of the file, at most slot_count.
    value: >-
      _io.size < table_start + entry_size ? 0 :
      ((_io.size - table_start) / entry_size < slot_count ?
      (_io.size - table_start) / entry_size : slot_count)
  entries:
    doc: |
      The index table as the programs load it: entry after entry up to and including the
      terminator, or slot_count entries, or the last whole entry in the file, whichever comes
      first. Entry k (from 0) belongs to record index 20001 + k. Absent (null) when the file
      ends before its first whole entry.
    pos: table_start
    type: entry
    repeat: until
    # _io.pos rather than _index, which the JavaScript of compilers 0.10 and 0.11 counts one on.
    repeat-until: _.is_terminator or _io.pos == table_start + whole_entries * entry_size
    if: whole_entries > 0
types:
  entry:
    seq:
      - id: block
        type: u1
      - id: page
        type: u1
      - id: unit_halves
        doc: Bits 15-1 of the unit; its bit 0 is not stored, the flag takes its place.
        type: b15
      - id: flag
        type: b1
    instances:
      unit:
        value: unit_halves << 1
      is_terminator:
        doc: The entry that ends the table; its flag plays no part (00 00 00 00 and 00 00 00 01).
        value: block == 0 and page == 0 and unit == 0
      location:
        doc: |
          The byte at which the entry's title record starts. Values above 2147483647 (from a
          block of 229 on) are beyond a 32-bit file position; in target languages whose value
          instances are 32-bit integers, compute it from block, page and unit in 64 bits.
        value: (block * 1152000 + page * 19200 + unit) * 8 + 65574
      bytes_from_location:
        value: _root._io.size - location
      title:
        doc: The title record at location; absent (null) when location is at or past the end.
        io: _root._io
        pos: location
        size: >-
          bytes_from_location < _root.title_offset + _root.max_title_length ?
          bytes_from_location : _root.title_offset + _root.max_title_length
        type: title_record
        if: location < _root._io.size
  title_record:
    seq:
      - id: key
        doc: Every title byte is stored XOR this byte.
        type: u1
      - id: middle
        doc: Three bytes the titles do not use (cut short where the file ends).
        size: '_io.size < _root.title_offset ? _io.size - 1 : _root.title_offset - 1'
      - id: title_area
        doc: The bytes after the middle, at most max_title_length, with the key removed.
        size-eos: true
        process: xor(key)
        type: unmasked_text
    instances:
      unmasked:
        doc: |
          The title's bytes with the mask removed, up to the first byte that unmasks to zero
          (the stored byte equal to the key), at most max_title_length bytes.
        value: title_area.text
  unmasked_text:
    seq:
      - id: text
        terminator: 0
        eos-error: false
