/*
 * Lays the titles of all sections out in one vector indexed by slot. For each section the song
 * number gives a first slot, and each title is encoded, read back and placed at that slot plus its
 * row. Sections may come in any order, as the slot table grows on demand and refuses a slot that
 * is already taken. Faults surface as LineError with the line of the section or title that caused
 * them.
 */
#include "tools/sample/slot_titles.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "tools/sample/line_error.hpp"
#include "tools/sample/song_ranges.hpp"
#include "tools/sample/title_readback.hpp"

namespace sample {

namespace {

std::string mode_name(textconv::LanguageMode mode) {
  return std::string(1, static_cast<char>(mode));
}

// Song number 30005 in mode E, for example, has record index 30005 - 2061 = 27944 and so slot
// 27944 - 20001 = 7943.
std::int32_t first_slot_of(const TitleSection& section) {
  const std::optional<RunStart> start = run_start_of(section.song_number);
  if (!start) {
    throw LineError(section.line, "song number " + std::to_string(section.song_number) +
                                      " lies in no song number range");
  }
  if (start->mode != section.mode) {
    throw LineError(section.line, "song number " + std::to_string(section.song_number) +
                                      " is read in mode " + mode_name(start->mode) + ", not " +
                                      mode_name(section.mode));
  }
  return start->first_slot;
}

// Encoding errors carry no line, so they are rethrown with the title's own; the read-back then
// catches bytes that encode without error but decode to different text.
Bytes stored_title(const SampleTitle& title, textconv::LanguageMode mode) {
  Bytes stored;
  try {
    stored = encode_title(title.text, mode);
  } catch (const std::invalid_argument& error) {
    throw LineError(title.line, error.what());
  }
  if (!reads_back_as(stored, title.text, mode)) {
    throw LineError(title.line, "title does not read back as written");
  }
  return stored;
}

// Titles by slot, with the line of the title that holds each slot (0 for none).
class SlotTable {
 public:
  void place(std::size_t slot, const SampleTitle& title, Bytes stored) {
    // Checked before the resize below, so the vectors never grow past index_slot_count.
    if (slot >= static_cast<std::size_t>(index_slot_count)) {
      throw LineError(title.line, "title falls beyond the index's " +
                                      std::to_string(index_slot_count) + " slots");
    }
    if (slot >= titles_.size()) {
      titles_.resize(slot + 1);
      lines_.resize(slot + 1, 0);
    }
    // The line decides whether a slot is taken, not the bytes, so an empty title also holds its
    // slot.
    if (lines_[slot] != 0) {
      throw LineError(title.line, "slot " + std::to_string(slot) +
                                      " already holds the title of line " +
                                      std::to_string(lines_[slot]));
    }
    titles_[slot] = std::move(stored);
    lines_[slot] = title.line;
  }

  // Moves the titles out, so the table is not to be used afterwards.
  std::vector<Bytes> release() { return std::move(titles_); }

 private:
  std::vector<Bytes> titles_;
  std::vector<int> lines_;
};

}  // namespace

std::vector<Bytes> stored_titles_by_slot(const std::vector<TitleSection>& sections) {
  SlotTable table;
  for (const TitleSection& section : sections) {
    const auto first_slot = static_cast<std::size_t>(first_slot_of(section));
    for (std::size_t row = 0; row < section.titles.size(); ++row) {
      const SampleTitle& title = section.titles[row];
      // Sections can collide: three titles from song number 20001 fill slots 0 to 2, and a section
      // for 20003 starts at slot 2.
      table.place(first_slot + row, title, stored_title(title, section.mode));
    }
  }
  return table.release();
}

}  // namespace sample
