// What a catalogue run is asked for on its command line.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "catalog/catalog_options.hpp"

namespace songcatalog {

using catalog::OutputFormat;
using catalog::SongBounds;

// What the catalogue lists and how, and where it reads and writes.
struct CatalogOptions : catalog::CatalogOptions {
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
