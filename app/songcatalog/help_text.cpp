/*
 * Supplies the fixed texts of the command line: the full help, the version line and the hint that
 * follows a usage error. Each ends with its own newline, so callers write it out unchanged.
 */
#include "app/songcatalog/help_text.hpp"

namespace songcatalog {

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view help_text() {
  return "Usage: songcatalog [OPTION]... <song data file>\n"
         "Lists every song of a song data file: its number, language mode, record index,\n"
         "record location, index flag and title, in UTF-8, in ascending song number order.\n"
         "\n"
         "  -f, --format=FORMAT  csv (the default), tsv or jsonl\n"
         "  -m, --mode=MODE      only the songs of language mode C, E or V\n"
         "  -s, --songs=A-B      only the song numbers A to B; A- and -B leave a bound open\n"
         "  -b, --bytes          add the field bytes: the unmasked title in hexadecimal\n"
         "  -o, --output=FILE    write to FILE instead of standard output\n"
         "  -h, --help           show this help and exit\n"
         "  -V, --version        show the version and exit\n"
         "\n"
         "Exit status: 0 when the catalogue is complete, 1 when a file cannot be read or\n"
         "written, 2 for a wrong command line.\n";
}

std::string version_text() {
  // The macro has to expand to a string literal, since it is joined to its neighbours by literal
  // concatenation.
  return std::string(program_name) + " " SONGCATALOG_VERSION "\n";
}

std::string_view help_hint() {
  return "Try 'songcatalog --help' for more information.\n";
}

}  // namespace songcatalog
