meta:
  id: title_list
  title: Title list file written by songtitles
  file-extension: txt
  ks-version: '0.10'
  endian: le
doc: |
  The titles of one songtitles run, one row per song, each row the song number in five
  characters, a blank and the title. In modes C and V the file is UTF-16 little-endian text
  led by the byte-order mark FF FE; in mode E it has no byte-order mark and each row is 8-bit
  text, one zero byte after it when its length is odd. Every row ends with the bytes 0D 00
  alone (no line feed).

  A title that holds the character CR (in mode E, a CR at an odd length) reads here as the
  end of its row, and the rest of the title as a row of its own.
doc-ref: format.md
seq:
  - id: byte_order_mark
    contents: [0xff, 0xfe]
    if: has_byte_order_mark
  - id: rows
    type: row(_io.pos)
    repeat: eos
instances:
  has_byte_order_mark:
    doc: True for modes C and V; a mode E file starts with the digits of a song number.
    value: _io.size >= 2 and first_unit == 0xfeff
  first_unit:
    pos: 0
    type: u2
    if: _io.size >= 2
types:
  row:
    params:
      - id: start
        type: u8
    seq:
      - id: code_units
        doc: The row's two-byte units, the row end 0x000D included.
        type: u2
        repeat: until
        repeat-until: _ == 0x000d
    instances:
      content:
        doc: The row's bytes before its row end; in mode E with the zero byte of an odd length.
        pos: start
        size: (code_units.size - 1) * 2
      text:
        doc: The row as text, for modes C and V.
        pos: start
        size: (code_units.size - 1) * 2
        type: str
        encoding: UTF-16LE
