// The listing that a run prints on standard error: the index summary, one location line per
// row and the shortest line.
#pragma once

#include "platform/output.hpp"
#include "songdata/song_data.hpp"
#include "textconv/number_text.hpp"

namespace titlerun {

// "%d/ %d records\n" with the flag count and the entry count.
void print_summary_line(platform::OutputFile& out, const songdata::SongIndex& index);

// "%08x  %02x %02x  %04x  %d\n": location, block, page, unit, record index.
// The record index comes as its text, which a run counts up row by row.
void print_location_line(platform::OutputFile& out, const songdata::TitleRead& read,
                         const textconv::DecimalCounter& record_index);

// "Shortest at: %d ( 0x%08x, 0x%04x)" with index, offset and gap, without a line feed.
void print_shortest_line(platform::OutputFile& out, const songdata::ShortestRecord& shortest);

}  // namespace titlerun
