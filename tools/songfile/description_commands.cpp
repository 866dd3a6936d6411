/*
 * Turns one tokenized description line into an action to run later on the file builder. The
 * command word selects a parser from a table; that parser reads its operands in order, checks
 * them, and returns a closure holding the values. Operand errors thus appear while parsing, before
 * the builder is touched. The closures capture by value because they outlive the token reader they
 * were filled from.
 */
#include "tools/songfile/description_commands.hpp"

#include <array>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "tools/songfile/token_reader.hpp"

namespace songfile {

namespace {

constexpr std::int64_t largest_byte_field = std::numeric_limits<std::uint8_t>::max();
constexpr std::int64_t largest_unit = std::numeric_limits<std::uint16_t>::max();
// Far beyond any song data file, and far enough from the top of std::int64_t that a piece's end
// cannot overflow.
constexpr std::int64_t largest_offset = std::int64_t{1} << 40;

std::string describe_location(std::int64_t location) {
  std::ostringstream text;
  // The decimal form has to come first, since std::hex stays in force for the stream: 256 gives
  // "256 (0x100)".
  text << location << " (0x" << std::hex << location << ")";
  return text.str();
}

DescriptionAction parse_fill(TokenReader& line) {
  const std::uint8_t byte = line.hex_byte("byte");
  line.finish();
  return [=](SongFileBuilder& file) { file.fill(byte); };
}

DescriptionAction parse_entry(TokenReader& line) {
  // The limit given to number() is what makes the narrowing cast lossless.
  const auto block = static_cast<std::uint8_t>(line.number("block", largest_byte_field));
  const auto page = static_cast<std::uint8_t>(line.number("page", largest_byte_field));
  const std::int64_t unit = line.number("unit", largest_unit);
  // The flag shares the unit's field, so a unit may not bring that bit itself; it is asked for
  // with the word "flag". 65535 is within the limit above and is stopped here.
  if ((unit & unit_flag_bit) != 0) line.fail("unit " + std::to_string(unit) + " is odd");
  const bool flag = line.optional_word("flag");
  line.finish();
  return [=](SongFileBuilder& file) {
    file.entry(block, page, static_cast<std::uint16_t>(unit), flag);
  };
}

// Takes the entry as raw bytes in file order, without the checks on units that parse_entry makes.
DescriptionAction parse_entry_bytes(TokenReader& line) {
  std::array<std::uint8_t, index_entry_size> entry{};
  for (std::uint8_t& byte : entry) byte = line.hex_byte("byte");
  line.finish();
  return [=](SongFileBuilder& file) { file.entry_bytes(entry[0], entry[1], entry[2], entry[3]); };
}

DescriptionAction parse_end(TokenReader& line) {
  const bool flag = line.optional_word("flag");
  line.finish();
  return [=](SongFileBuilder& file) { file.terminator(flag); };
}

// Used for songs, whose location must be expressible as an index entry. Checking here lets the
// message name the location while the line is still being parsed.
std::int64_t location_with_entry(TokenReader& line) {
  const std::int64_t location = line.number("location", largest_offset);
  if (!entry_for_location(location)) {
    line.fail("no index entry gives location " + describe_location(location));
  }
  return location;
}

std::uint8_t record_key(TokenReader& line) {
  line.expect_word("key");
  return line.hex_byte("key");
}

DescriptionAction parse_song(TokenReader& line) {
  const std::int64_t location = location_with_entry(line);
  const std::uint8_t key = record_key(line);
  const std::string title = line.quoted("title");
  line.finish();
  return [=](SongFileBuilder& file) { file.song(location, key, title); };
}

// Unlike parse_song, accepts a location that no index entry can give. The options after the title
// may come in either order; without them the record is terminated and its middle bytes are zero.
DescriptionAction parse_record(TokenReader& line) {
  const std::int64_t location = line.number("location", largest_offset);
  const std::uint8_t key = record_key(line);
  const std::string title = line.quoted("title");
  bool terminated = true;
  std::array<std::uint8_t, 3> middle{};
  while (!line.at_end()) {
    if (line.optional_word("unterminated")) {
      terminated = false;
    } else if (line.optional_word("middle")) {
      for (std::uint8_t& byte : middle) byte = line.hex_byte("middle byte");
    } else {
      // Reached with a word that is neither option. Nothing here consumes that word, so the loop
      // depends on finish() throwing for it.
      line.finish();
    }
  }
  return [=](SongFileBuilder& file) { file.record(location, key, title, terminated, middle); };
}

DescriptionAction parse_bytes(TokenReader& line) {
  const std::int64_t offset = line.number("offset", largest_offset);
  // Reading the first byte outside the loop makes at least one byte mandatory.
  Bytes data{line.hex_byte("byte")};
  while (!line.at_end()) data.push_back(line.hex_byte("byte"));
  return [=](SongFileBuilder& file) { file.bytes_at(offset, data); };
}

DescriptionAction parse_size(TokenReader& line) {
  const std::int64_t total = line.number("size", largest_offset);
  line.finish();
  return [=](SongFileBuilder& file) { file.size(total); };
}

DescriptionAction parse_repeat(TokenReader& line) {
  const std::int64_t count = line.number("count");
  // parse_command looks at the first token without testing for one, so an empty remainder has to
  // be stopped here.
  if (line.at_end()) line.fail("missing command");
  // The inner command is parsed once, so its errors show even for a count of 0. It may be another
  // repeat: "repeat 2 repeat 3 fill 00" fills six times.
  const DescriptionAction repeated = parse_command(line.rest());
  return [=](SongFileBuilder& file) {
    for (std::int64_t i = 0; i < count; ++i) repeated(file);
  };
}

struct Command {
  std::string_view name;
  DescriptionAction (*parse)(TokenReader&);
};

// A new command needs a parser and a row here; parse_command and nested repeats then find it.
constexpr std::array commands{
    Command{"fill", parse_fill},
    Command{"entry", parse_entry},
    Command{"entry-bytes", parse_entry_bytes},
    Command{"end", parse_end},
    Command{"song", parse_song},
    Command{"record", parse_record},
    Command{"bytes", parse_bytes},
    Command{"size", parse_size},
    Command{"repeat", parse_repeat},
};

}  // namespace

DescriptionAction parse_command(std::span<const Token> tokens) {
  TokenReader line(tokens);
  for (const Command& command : commands) {
    // A quoted string is never taken as a command name, even if its text matches one.
    if (!tokens.front().quoted && command.name == line.command()) return command.parse(line);
  }
  throw std::invalid_argument("unknown command '" + line.command() + "'");
}

}  // namespace songfile
