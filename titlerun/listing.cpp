/*
 * Formats the lines of the listing into an output file. The summary and the shortest line are
 * gathered in a TextLine and appended whole. The location line is instead written field by field
 * into room reserved in the file, then committed at its real length.
 */
#include "titlerun/listing.hpp"

#include "titlerun/text_line.hpp"

namespace titlerun {

void print_summary_line(platform::OutputFile& out, const songdata::SongIndex& index) {
  out.append(TextLine{}
                 .decimal(index.flag_count)
                 .text("/ ")
                 .decimal(index.entry_count)
                 .text(" records\n")
                 .view());
}

void print_location_line(platform::OutputFile& out, const songdata::TitleRead& read,
                         const textconv::DecimalCounter& record_index) {
  // 8 + 2 + 2 + 1 + 2 + 2 + 4 + 2 characters, the index (or the store that puts it) and the line
  // feed at most.
  constexpr std::size_t longest_line =
      23 + textconv::longest_decimal + textconv::DecimalCounter::short_text + 1;
  std::uint8_t* const start = out.reserve(longest_line);
  std::uint8_t* p = textconv::put_hex32(start, static_cast<std::uint32_t>(read.location));
  *p++ = ' ';
  *p++ = ' ';
  p = textconv::put_hex_byte(p, read.entry.block);
  *p++ = ' ';
  p = textconv::put_hex_byte(p, read.entry.page);
  *p++ = ' ';
  *p++ = ' ';
  p = textconv::put_hex16(p, read.entry.unit);
  *p++ = ' ';
  *p++ = ' ';
  // The index may be stored in a block wider than its text; p moves past the text alone, so the
  // line feed overwrites the surplus.
  p = record_index.put(p);
  *p++ = '\n';
  out.commit(static_cast<std::size_t>(p - start));
}

void print_shortest_line(platform::OutputFile& out, const songdata::ShortestRecord& shortest) {
  constexpr std::size_t offset_digits = 8;
  constexpr std::size_t gap_digits = 4;
  // At most 50 characters, well within a TextLine, so no piece is dropped. The digit counts are
  // minimums: a gap of 0x2A prints as 002a, one of 0x12345 in full as 12345.
  out.append(TextLine{}
                 .text("Shortest at: ")
                 .decimal(shortest.index)
                 .text(" ( 0x")
                 .hex(static_cast<std::uint32_t>(shortest.offset), offset_digits)
                 .text(", 0x")
                 .hex(static_cast<std::uint32_t>(shortest.gap), gap_digits)
                 .text(")")
                 .view());
}

}  // namespace titlerun
