// dump.js <parser folder> song_data|title_list <file>: reads the file with the parser that the
// compiler generated from doc/<description>.ksy and writes what it reads as one JSON document
// on standard output, in the form that dump.py writes and check_*.py compare with the programs.
'use strict';
const fs = require('fs');
const path = require('path');
const KaitaiStream = require('kaitai-struct/KaitaiStream');

const program = 'dump.js';
const usageStatus = 2;

const hex = (bytes) => Buffer.from(bytes).toString('hex');

function songDataDump(SongData, bytes) {
  const data = new SongData(new KaitaiStream(bytes));
  const entries = data.entries == null ? null : data.entries.map((entry) => ({
    block: entry.block,
    page: entry.page,
    unit: entry.unit,
    flag: entry.flag,
    is_terminator: entry.isTerminator,
    location: entry.location,
    title: entry.title == null ? null :
        {key: entry.title.key, unmasked: hex(entry.title.unmasked)},
  }));
  return {entries};
}

function titleListDump(TitleList, bytes) {
  const list = new TitleList(new KaitaiStream(bytes));
  const withText = list.hasByteOrderMark;
  return {
    has_byte_order_mark: withText,
    rows: list.rows.map((row) => ({
      content: hex(row.content),
      text: withText ? row.text : null,
    })),
  };
}

const descriptions = {
  song_data: {type: 'SongData', dump: songDataDump},
  title_list: {type: 'TitleList', dump: titleListDump},
};

// Parsers of compiler 0.11 on export an object holding the type, earlier ones the type itself.
function parserOf(folder, type) {
  const exported = require(path.resolve(folder, type + '.js'));
  return exported[type] || exported;
}

function main(args) {
  const description = descriptions[args[1]];
  if (args.length !== 3 || description === undefined) {
    console.error(`usage: ${program} <parser folder> song_data|title_list <file>`);
    return usageStatus;
  }
  const parser = parserOf(args[0], description.type);
  const dump = description.dump(parser, fs.readFileSync(args[2]));
  process.stdout.write(JSON.stringify(dump) + '\n');
  return 0;
}

process.exitCode = main(process.argv.slice(2));
