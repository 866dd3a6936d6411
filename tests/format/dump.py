"""dump.py <parser folder> song_data|title_list <file>: reads the file with the parser that the
compiler generated from doc/<description>.ksy and writes what it reads as one JSON document on
standard output, in the form that dump.js writes and check_*.py compare with the programs."""
import importlib
import json
import sys

USAGE_STATUS = 2


def song_data_dump(module, path):
    data = module.SongData.from_file(path)
    if data.entries is None:
        return {"entries": None}
    return {"entries": [{
        "block": entry.block,
        "page": entry.page,
        "unit": entry.unit,
        "flag": entry.flag,
        "is_terminator": entry.is_terminator,
        "location": entry.location,
        "title": None if entry.title is None else {
            "key": entry.title.key, "unmasked": entry.title.unmasked.hex()},
    } for entry in data.entries]}


def title_list_dump(module, path):
    titles = module.TitleList.from_file(path)
    with_text = titles.has_byte_order_mark
    return {
        "has_byte_order_mark": with_text,
        "rows": [{"content": row.content.hex(), "text": row.text if with_text else None}
                 for row in titles.rows],
    }


DESCRIPTIONS = {"song_data": song_data_dump, "title_list": title_list_dump}


def main(args):
    if len(args) != 3 or args[1] not in DESCRIPTIONS:
        print("usage: dump.py <parser folder> song_data|title_list <file>", file=sys.stderr)
        return USAGE_STATUS
    sys.path.insert(0, args[0])
    module = importlib.import_module(args[1])
    json.dump(DESCRIPTIONS[args[1]](module, args[2]), sys.stdout)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
