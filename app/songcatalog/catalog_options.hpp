// What a catalogue run is asked for on its command line.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "textconv/convert_title.hpp"

namespace songcatalog {

enum class OutputFormat { csv, tsv, jsonl };

// Inclusive bounds on the song numbers listed; a bound left open is the extreme of its type.
struct SongBounds {
  std::int32_t first = std::numeric_limits<std::int32_t>::min();
  std::int32_t last = std::numeric_limits<std::int32_t>::max();
};

struct CatalogOptions {
  OutputFormat format = OutputFormat::csv;
  // Only the songs of this language mode; all when empty.
  std::optional<textconv::LanguageMode> mode;
  SongBounds songs;
  // A last field with the unmasked title bytes in hexadecimal.
  bool bytes = false;
  // Standard output when empty.
  std::optional<std::string> output_path;
  std::string song_path;
};

enum class CommandAction { run, help, version, usage_error };

struct CommandLine {
  CommandAction action = CommandAction::run;
  CatalogOptions options;
  // For usage_error: what is wrong, in one line, without the program's name.
  std::string error;
};

// Reads the arguments after the program's name: long options as "--name value" or
// "--name=value" (a unique prefix of a name will do), short options as "-f value", "-fvalue"
// or grouped ("-bf csv"), "--" before operands that start with "-". Options and the operand may
// come in any order; the first of an error, --help and --version, in command-line order,
// decides the action.
CommandLine parse_command_line(std::span<const std::string> arguments);

}  // namespace songcatalog
