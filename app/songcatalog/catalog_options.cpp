/*
 * Turns command-line arguments into a CommandLine holding an action and its options. Parser walks
 * the arguments once: each option is looked up in one table and applied to the result at once,
 * while operands are collected and judged after the last argument. The helpers pass a bool back
 * up, where false means the action is settled and the walk stops. Values are checked as they are
 * applied, so the first bad argument is the one reported.
 */
#include "app/songcatalog/catalog_options.hpp"

#include <array>
#include <string_view>
#include <vector>

#include "catalog/song_bounds.hpp"

namespace songcatalog {

namespace {

using textconv::LanguageMode;

constexpr std::string_view long_prefix = "--";

enum class OptionId { format, mode, songs, bytes, output, help, version };

// `takes_value` decides whether the parser consumes text after the name or treats such text as an
// error or as further short options.
struct OptionDefinition {
  OptionId id;
  char short_name;
  std::string_view long_name;
  bool takes_value;
};

// The long names all start with different letters, so one letter is enough as a prefix: "--f" is
// "--format". A new name that shares a first letter makes the shorter prefixes ambiguous.
constexpr std::array<OptionDefinition, 7> known_options{{
    {OptionId::format, 'f', "format", true},
    {OptionId::mode, 'm', "mode", true},
    {OptionId::songs, 's', "songs", true},
    {OptionId::bytes, 'b', "bytes", false},
    {OptionId::output, 'o', "output", true},
    {OptionId::help, 'h', "help", false},
    {OptionId::version, 'V', "version", false},
}};

constexpr char option_marker = '-';
constexpr char value_separator = '=';

std::string quoted(std::string_view text) {
  std::string shown;
  shown.reserve(text.size() + 2);
  shown.append("'").append(text).append("'");
  return shown;
}

std::string long_option(std::string_view name) {
  std::string shown(long_prefix);
  shown.append(name);
  return shown;
}

const OptionDefinition* option_with_short_name(char name) {
  for (const OptionDefinition& option : known_options)
    if (option.short_name == name) return &option;
  return nullptr;
}

// The option named `name` or by a prefix that no other option's name shares.
const OptionDefinition* option_with_long_name(std::string_view name) {
  // Exact names are tried first, so a name that is also the start of a longer one would stay
  // reachable.
  for (const OptionDefinition& option : known_options)
    if (option.long_name == name) return &option;
  const OptionDefinition* found = nullptr;
  for (const OptionDefinition& option : known_options) {
    // An empty name, as in "--=x", would otherwise be a prefix of every option.
    if (!name.empty() && option.long_name.starts_with(name)) {
      // A second match makes the prefix ambiguous, which the caller reports like an unknown
      // option.
      if (found != nullptr) return nullptr;
      found = &option;
    }
  }
  return found;
}

// The bytes of the character that starts `text`, so that a message never cuts a UTF-8
// sequence apart.
std::string_view first_character(std::string_view text) {
  // `text` must not be empty. The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three. A
  // stray continuation byte counts as one, and substr shortens a sequence that is cut off at the
  // end.
  const auto lead = static_cast<unsigned char>(text.front());
  std::size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  return text.substr(0, length);
}

std::optional<OutputFormat> format_named(std::string_view name) {
  if (name == "csv") return OutputFormat::csv;
  if (name == "tsv") return OutputFormat::tsv;
  if (name == "jsonl") return OutputFormat::jsonl;
  return std::nullopt;
}

std::optional<LanguageMode> mode_named(std::string_view name) {
  if (name == "C") return LanguageMode::C;
  if (name == "E") return LanguageMode::E;
  if (name == "V") return LanguageMode::V;
  return std::nullopt;
}

// Holds the state of a single parse. The operands are views into the caller's arguments, which
// must outlive it; what reaches the result is copied into strings.
class Parser {
 public:
  explicit Parser(std::span<const std::string> arguments) : arguments_(arguments) {}

  CommandLine parse() {
    bool options_ended = false;
    while (next_ < arguments_.size()) {
      const std::string_view argument = arguments_[next_++];
      // An empty argument or a lone "-" is an operand, being too short to name an option.
      if (options_ended || argument.size() < 2 || argument.front() != option_marker) {
        operands_.push_back(argument);
      } else if (argument == long_prefix) {
        options_ended = true;
      } else if (argument.starts_with(long_prefix)) {
        // Returning here skips the operand check, so "--help" works without a song data file.
        if (!parse_long(argument.substr(long_prefix.size()))) return result_;
      } else if (!parse_short_group(argument.substr(1))) {
        return result_;
      }
    }
    take_operands();
    return result_;
  }

 private:
  // Each of these returns false once the action is decided: an error, --help or --version.
  bool parse_long(std::string_view body) {
    // Without "=", find gives npos and the name is the whole body. "format=csv" splits at 6 into
    // "format" and "csv"; "format=" gives an empty value, which still counts as given.
    const std::size_t separator = body.find(value_separator);
    const std::string_view name = body.substr(0, separator);
    const OptionDefinition* option = option_with_long_name(name);
    if (option == nullptr) return fail("unrecognized option " + quoted(long_option(body)));
    // Messages show the full name even when a prefix was typed: "--form" is reported as
    // "--format".
    const std::string shown = long_option(option->long_name);
    if (separator != std::string_view::npos) {
      if (!option->takes_value)
        return fail("option " + quoted(shown) + " doesn't allow an argument");
      return apply(*option, body.substr(separator + 1));
    }
    if (!option->takes_value) return apply(*option, {});
    if (next_ == arguments_.size())
      return fail("option " + quoted(shown) + " requires an argument");
    // The next argument is the value whatever it looks like, even when it begins with "-".
    return apply(*option, arguments_[next_++]);
  }

  bool parse_short_group(std::string_view group) {
    for (std::size_t at = 0; at < group.size(); ++at) {
      const OptionDefinition* option = option_with_short_name(group[at]);
      if (option == nullptr)
        return fail("invalid option -- " + quoted(first_character(group.substr(at))));
      if (!option->takes_value) {
        if (!apply(*option, {})) return false;
        continue;
      }
      // The rest of the group is the value, so "-fcsv" gives "csv" and "-f=csv" gives "=csv",
      // which is no format. In "-bf csv", b is applied, f ends the group and "csv" comes from the
      // next argument.
      if (at + 1 < group.size()) return apply(*option, group.substr(at + 1));
      if (next_ == arguments_.size())
        return fail("option requires an argument -- " + quoted(group.substr(at, 1)));
      return apply(*option, arguments_[next_++]);
    }
    return true;
  }

  // A repeated option overwrites the earlier value, so the last one given wins.
  bool apply(const OptionDefinition& option, std::string_view value) {
    CatalogOptions& options = result_.options;
    switch (option.id) {
      case OptionId::format:
        if (const auto format = format_named(value)) {
          options.format = *format;
          return true;
        }
        return fail("invalid format " + quoted(value) + ": expected csv, tsv or jsonl");
      case OptionId::mode:
        if (const auto mode = mode_named(value)) {
          options.mode = *mode;
          return true;
        }
        return fail("invalid mode " + quoted(value) + ": expected C, E or V");
      case OptionId::songs: {
        const catalog::SongBoundsText range = catalog::parse_song_bounds(value);
        if (!range.problem.empty()) return fail(catalog::song_bounds_message(value, range.problem));
        options.songs = range.bounds;
        return true;
      }
      case OptionId::bytes:
        options.bytes = true;
        return true;
      case OptionId::output:
        // An empty value still sets the path, which keeps it distinct from an option that was not
        // given.
        options.output_path = std::string(value);
        return true;
      case OptionId::help:
        return decide(CommandAction::help);
      case OptionId::version:
        return decide(CommandAction::version);
    }
    return true;
  }

  void take_operands() {
    // Parsing is over here, so the false that fail returns is not needed; the error and action it
    // stores are the result.
    if (operands_.empty()) {
      fail("missing song data file");
    } else if (operands_.size() > 1) {
      fail("extra operand " + quoted(operands_[1]));
    } else {
      result_.options.song_path = std::string(operands_.front());
    }
  }

  // Returns false so that option handlers can return it directly and end the walk.
  bool decide(CommandAction action) {
    result_.action = action;
    return false;
  }

  bool fail(std::string error) {
    result_.error = std::move(error);
    return decide(CommandAction::usage_error);
  }

  std::span<const std::string> arguments_;
  std::size_t next_ = 0;
  std::vector<std::string_view> operands_;
  CommandLine result_;
};

}  // namespace

CommandLine parse_command_line(std::span<const std::string> arguments) {
  return Parser(arguments).parse();
}

}  // namespace songcatalog
