/*
 * Produces the rows of a run and the dump of its shortest record. write_titles loads the index,
 * then has write_row read, list and convert one title at a time. The reader keeps the shortest
 * record as it goes, so print_shortest_line and make_dump depend on write_titles having run before
 * them. Failures come back as a StepResult for the caller to report.
 */
#include "titlerun/title_run.hpp"

#include "titlerun/listing.hpp"

namespace titlerun {

namespace {

constexpr std::int32_t rows_per_run = 1000;

StepResult read_failure(int error) {
  return {StepResult::Kind::read_error, error};
}

}  // namespace

StepResult TitleRun::write_titles(songdata::ByteSource& source, std::int32_t song_number,
                                  songdata::SongClass song, platform::OutputFile& title_list) {
  // Loaded before anything is written: if this fails, the listing has no summary and the title
  // list not even its byte order mark.
  if (const int error = songdata::load_song_index(source, index_); error != 0)
    return read_failure(error);
  print_summary_line(listing_, index_);
  write_byte_order_mark(title_list, song.mode);
  textconv::DecimalCounter song_text(song_number);
  textconv::DecimalCounter record_text(song.record_index);
  // Both texts advance once per row, in step with r: in the row where r is 3, they show the
  // starting song number plus 3 and the starting record index plus 3. The first row that fails
  // ends the run, and the rows before it stay written.
  for (std::int32_t r = 0; r < rows_per_run; ++r) {
    if (const StepResult row =
            write_row(source, song.mode, song_text, song.record_index + r, record_text, title_list);
        !row.done())
      return row;
    song_text.increment();
    record_text.increment();
  }
  return {};
}

StepResult TitleRun::write_row(songdata::ByteSource& source, textconv::LanguageMode mode,
                               const textconv::DecimalCounter& song, std::int32_t record_index,
                               const textconv::DecimalCounter& record,
                               platform::OutputFile& title_list) {
  const songdata::TitleRead read = reader_.read_title(source, index_, record_index);
  // Printed before the status is checked, so the row that fails is listed too, as the last
  // location line.
  print_location_line(listing_, read, record);
  if (read.status == songdata::ReadStatus::out_of_reach)
    return {StepResult::Kind::quiet_failure, 0};
  if (read.status == songdata::ReadStatus::read_error) return read_failure(read.error);
  if (mode != textconv::LanguageMode::E) {
    write_converted_row(title_list, song, reader_.title(), mode);
    return {};
  }
  // Mode E converts number and title together, because its bytes are paired across the whole row.
  // Both buffers are members reused by each row, so start must come before append to discard the
  // previous row's text.
  row_text_.start(song);
  row_text_.append(reader_.title());
  const std::size_t size = textconv::convert_title_into(row_text_.bytes(), mode, code_units_);
  write_title_row(title_list, std::span(code_units_).first(size));
  return {};
}

void TitleRun::print_shortest_line() {
  // The qualification is needed: the plain name would find this member function and not the one
  // that prints.
  titlerun::print_shortest_line(listing_, reader_.shortest());
}

StepResult TitleRun::make_dump(songdata::ByteSource& source, songdata::ShortestDump& dump) {
  songdata::make_shortest_dump(reader_.shortest(), source, dump);
  switch (dump.status) {
    case songdata::ShortestDump::Status::done:
      return {};
    // Ends without a message, unlike a read error, whose code is passed on for the caller to
    // print.
    case songdata::ShortestDump::Status::before_start:
      return {StepResult::Kind::quiet_failure, 0};
    case songdata::ShortestDump::Status::read_error:
      return read_failure(dump.error);
  }
  return {StepResult::Kind::quiet_failure, 0};
}

}  // namespace titlerun
