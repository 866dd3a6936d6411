#include "tools/sample/sample_file.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "songdata/layout.hpp"
#include "tools/sample/title_encoding.hpp"

namespace sample {

namespace {

// A record is its key, three bytes the tool does not read, the masked title and the key again.
constexpr std::int64_t record_header_bytes = 4;
constexpr std::int64_t title_end_bytes = 1;
// Free bytes after a record before the next may start.
constexpr std::int64_t record_room = 8;

// Keys walk through all 256 byte values, as the multiplier is odd.
constexpr std::size_t key_multiplier = 0x9D;
constexpr std::size_t key_offset = 0x5A;
constexpr std::size_t key_mask = 0xFF;
constexpr std::uint8_t zero_entry_key = 0xA5;

std::string mode_name(textconv::LanguageMode mode) {
  return std::string(1, static_cast<char>(mode));
}

// The index slot that the first row of the section's run reads; row r reads the r-th after it.
std::size_t first_slot_of(const TitleSection& section) {
  const std::optional<songdata::SongClass> song =
      songdata::classify_song_number(section.song_number);
  if (!song) {
    throw LineError(section.line, "song number " + std::to_string(section.song_number) +
                                      " lies in no song number range");
  }
  if (song->mode != section.mode) {
    throw LineError(section.line, "song number " + std::to_string(section.song_number) +
                                      " is read in mode " + mode_name(song->mode) + ", not " +
                                      mode_name(section.mode));
  }
  return static_cast<std::size_t>(song->record_index - songdata::first_indexed_record);
}

Bytes stored_title(const SampleTitle& title, textconv::LanguageMode mode) {
  try {
    return encode_title(title.text, mode);
  } catch (const std::invalid_argument& error) {
    throw LineError(title.line, error.what());
  }
}

// Titles by slot, with the line of the title that holds each slot (0 for none).
class SlotTable {
 public:
  void place(std::size_t slot, const SampleTitle& title, Bytes stored) {
    if (slot >= songdata::index_slot_count) {
      throw LineError(title.line, "title falls beyond the index's " +
                                      std::to_string(songdata::index_slot_count) + " slots");
    }
    if (slot >= titles_.size()) {
      titles_.resize(slot + 1);
      lines_.resize(slot + 1, 0);
    }
    if (lines_[slot] != 0) {
      throw LineError(title.line, "slot " + std::to_string(slot) +
                                      " already holds the title of line " +
                                      std::to_string(lines_[slot]));
    }
    titles_[slot] = std::move(stored);
    lines_[slot] = title.line;
  }

  std::vector<Bytes> release() { return std::move(titles_); }

 private:
  std::vector<Bytes> titles_;
  std::vector<int> lines_;
};

std::vector<Bytes> stored_titles_by_slot(const std::vector<TitleSection>& sections) {
  SlotTable table;
  for (const TitleSection& section : sections) {
    const std::size_t first_slot = first_slot_of(section);
    for (std::size_t row = 0; row < section.titles.size(); ++row) {
      const SampleTitle& title = section.titles[row];
      table.place(first_slot + row, title, stored_title(title, section.mode));
    }
  }
  return table.release();
}

std::int64_t location_after(std::int64_t location, std::size_t title_bytes) {
  const auto record_bytes =
      record_header_bytes + static_cast<std::int64_t>(title_bytes) + title_end_bytes;
  return songfile::first_location_from(location + record_bytes + record_room);
}

std::uint8_t key_for_slot(std::size_t slot) {
  return static_cast<std::uint8_t>((slot * key_multiplier + key_offset) & key_mask);
}

std::string_view as_text(const Bytes& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

songfile::EntryFields entry_for(std::int64_t location) {
  const std::optional<songfile::EntryFields> fields = songfile::entry_for_location(location);
  if (!fields) {
    throw std::runtime_error("no index entry reaches record location " + std::to_string(location));
  }
  return *fields;
}

}  // namespace

songfile::SongFileBuilder sample_song_file(const std::vector<TitleSection>& sections) {
  const std::vector<Bytes> titles_by_slot = stored_titles_by_slot(sections);
  songfile::SongFileBuilder file;
  const auto table_entries = static_cast<std::int64_t>(titles_by_slot.size()) + 1;
  const std::int64_t table_end =
      songfile::index_table_offset + table_entries * songfile::index_entry_size;
  std::int64_t location = songfile::first_location_from(table_end);
  // A zero entry, as the slots past the table read, gives the first record location; an empty
  // record there shows those rows as empty titles.
  if (location == songfile::first_record_location) {
    file.record(location, zero_entry_key, "");
    location = location_after(location, 0);
  }
  for (std::size_t slot = 0; slot < titles_by_slot.size(); ++slot) {
    const Bytes& title = titles_by_slot[slot];
    const songfile::EntryFields fields = entry_for(location);
    file.entry(fields.block, fields.page, fields.unit);
    file.record(location, key_for_slot(slot), as_text(title));
    location = location_after(location, title.size());
  }
  file.terminator();
  return file;
}

}  // namespace sample
