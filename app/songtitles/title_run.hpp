#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "app/songtitles/title_list.hpp"
#include "platform/output.hpp"
#include "songdata/song_data.hpp"
#include "textconv/convert_title.hpp"

namespace songtitles {

inline constexpr std::string_view program_name = "songtitles";

enum ExitStatus : int { success = 0, failure = 1 };

// The steps of a run that read the song data and write the listing and the title list: from
// loading the index table to the shortest line. It works on any ByteSource and any outputs, so
// tests and fuzzers run it in memory. Holds the state that lives for the whole run.
class TitleRun {
 public:
  // `song_name` names the song data file in messages; `listing` is standard error.
  TitleRun(std::string_view song_name, platform::OutputFile& listing,
           platform::OutputFile& title_list);

  // Loads the index, writes the byte-order mark and the 1000 rows, closes the title list and
  // prints the shortest line; returns the exit status, after printing a message where one is
  // due.
  int write_titles(songdata::ByteSource& source, std::int32_t song_number,
                   songdata::SongClass song);
  // The dump of the shortest record into `dump`; failure (with a message for a read error)
  // when there are no bytes to dump.
  int make_dump(songdata::ByteSource& source, songdata::ShortestDump& dump);

  const songdata::ShortestRecord& shortest() const { return reader_.shortest(); }

  // "songtitles: <what>: <reason>" on standard error; returns failure.
  int fail(std::string_view what, std::string_view reason);

 private:
  int write_row(songdata::ByteSource& source, textconv::LanguageMode mode, std::int32_t song_number,
                std::int32_t record_index);

  std::string_view song_name_;
  platform::OutputFile& listing_;
  platform::OutputFile& title_list_;
  songdata::SongIndex index_;
  songdata::TitleReader reader_;
  RowText row_text_;
  std::array<std::uint8_t,
             textconv::code_units_capacity(RowText::capacity, textconv::LanguageMode::C)>
      code_units_;
};

}  // namespace songtitles
