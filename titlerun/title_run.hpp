#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/output.hpp"
#include "songdata/song_data.hpp"
#include "textconv/convert_title.hpp"
#include "textconv/number_text.hpp"
#include "titlerun/title_list.hpp"

namespace titlerun {

inline constexpr std::string_view program_name = "songtitles";

enum ExitStatus : int { success = 0, failure = 1 };

// How a step that reads the song data ended. A quiet failure ends the run with status 1 and no
// message: a record out of reach of a 32-bit position, or a dump that would start before the
// file does.
struct StepResult {
  enum class Kind { done, quiet_failure, read_error };
  Kind kind = Kind::done;
  // For read_error: the errno of the failed read.
  int error = 0;

  bool done() const { return kind == Kind::done; }
};

// The steps of a run that read the song data and write the listing and the title list rows:
// from loading the index table to the shortest line, and the bytes of the dump. It works on any
// ByteSource and any outputs, and says nothing of its failures: its caller does. Holds the state
// that lives for the whole run.
class TitleRun {
 public:
  // `listing` is standard error.
  explicit TitleRun(platform::OutputFile& listing) : listing_(listing) {}

  // Loads the index and prints its summary, then writes the byte-order mark and the 1000 rows
  // into `title_list`, printing each row's location line.
  StepResult write_titles(songdata::ByteSource& source, std::int32_t song_number,
                          songdata::SongClass song, platform::OutputFile& title_list);
  void print_shortest_line();
  // The bytes of the shortest record's dump.
  StepResult make_dump(songdata::ByteSource& source, songdata::ShortestDump& dump);

  const songdata::ShortestRecord& shortest() const { return reader_.shortest(); }

 private:
  // The row of the song whose number and record index `song` and `record` count.
  StepResult write_row(songdata::ByteSource& source, textconv::LanguageMode mode,
                       const textconv::DecimalCounter& song, std::int32_t record_index,
                       const textconv::DecimalCounter& record, platform::OutputFile& title_list);

  platform::OutputFile& listing_;
  songdata::SongIndex index_;
  songdata::TitleReader reader_;
  RowText row_text_;
  std::array<std::uint8_t,
             textconv::code_units_capacity(RowText::capacity, textconv::LanguageMode::C)>
      code_units_;
};

}  // namespace titlerun
