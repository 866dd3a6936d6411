/*
 * Writes 1000 consecutive song records as rows of the title list and reports progress and errors
 * on the listing. write_titles loads the index first, because each write_row call looks its record
 * up there. The rows share one text buffer and one code unit buffer, refilled each time. The
 * reader carries the shortest record from row to row, so make_dump belongs after write_titles.
 */
#include "app/songtitles/title_run.hpp"

#include "app/songtitles/listing.hpp"
#include "platform/message.hpp"

namespace songtitles {

namespace {

constexpr std::int32_t rows_per_run = 1000;

}  // namespace

TitleRun::TitleRun(std::string_view song_name, platform::OutputFile& listing,
                   platform::OutputFile& title_list)
    : song_name_(song_name), listing_(listing), title_list_(title_list) {}

int TitleRun::write_titles(songdata::ByteSource& source, std::int32_t song_number,
                           songdata::SongClass song) {
  if (const int error = songdata::load_song_index(source, index_); error != 0)
    return fail(song_name_, platform::error_text(error));
  print_summary_line(listing_, index_);
  write_byte_order_mark(title_list_, song.mode);
  for (std::int32_t r = 0; r < rows_per_run; ++r) {
    // Song number and record index advance together, so the last row has r = 999 added to both.
    // The first failing row ends the run before the close and the shortest line below.
    if (const int status = write_row(source, song.mode, song_number + r, song.record_index + r);
        status != success)
      return status;
  }
  // A write error that shows up only at closing still turns the run into a failure, and the
  // shortest line is then not printed.
  if (!title_list_.close())
    return fail(title_list_.name(), platform::error_text(title_list_.error()));
  print_shortest_line(listing_, reader_.shortest());
  return success;
}

int TitleRun::write_row(songdata::ByteSource& source, textconv::LanguageMode mode,
                        std::int32_t song_number, std::int32_t record_index) {
  row_text_.start(song_number);
  const songdata::TitleRead read = reader_.read_title(source, index_, record_index);
  // Printed before the status is checked, so a record that cannot be read still gets its location
  // line.
  print_location_line(listing_, read);
  if (read.status == songdata::ReadStatus::out_of_reach) return failure;
  if (read.status == songdata::ReadStatus::read_error)
    return fail(song_name_, platform::error_text(read.error));
  row_text_.append(reader_.title());
  const std::size_t size = textconv::convert_title_into(row_text_.bytes(), mode, code_units_);
  // Only the first `size` bytes belong to this row; those after them may be left from a longer
  // one.
  write_title_row(title_list_, std::span(code_units_).first(size));
  return success;
}

int TitleRun::make_dump(songdata::ByteSource& source, songdata::ShortestDump& dump) {
  songdata::make_shortest_dump(reader_.shortest(), source, dump);
  switch (dump.status) {
    case songdata::ShortestDump::Status::done:
      return success;
    case songdata::ShortestDump::Status::before_start:
      return failure;
    case songdata::ShortestDump::Status::read_error:
      return fail(song_name_, platform::error_text(dump.error));
  }
  return failure;
}

int TitleRun::fail(std::string_view what, std::string_view reason) {
  platform::write_message(listing_, program_name, what, reason);
  return failure;
}

}  // namespace songtitles
