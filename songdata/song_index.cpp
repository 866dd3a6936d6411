#include "songdata/song_index.hpp"

#include "songdata/text_format.hpp"

namespace songdata {

namespace {

constexpr std::uint8_t flag_bit = 0x01;

}  // namespace

int load_song_index(ByteSource& source, SongIndex& index) {
  index = SongIndex{};
  const ByteView table = source.read(index_table_offset, index_slot_count * index_entry_size);
  if (table.error != 0) return table.error;
  const std::size_t whole_entries = table.bytes.size() / index_entry_size;
  const std::uint8_t* entry = table.bytes.data();
  for (std::size_t k = 0; k < whole_entries; ++k, entry += index_entry_size) {
    const auto unit = static_cast<std::uint16_t>(entry[2] << 8 | (entry[3] & ~flag_bit & 0xFF));
    index.block[k] = entry[0];
    index.page[k] = entry[1];
    index.unit[k] = unit;
    if ((entry[3] & flag_bit) != 0) ++index.flag_count;
    if (entry[0] == 0 && entry[1] == 0 && unit == 0) break;
    ++index.entry_count;
  }
  return 0;
}

void print_summary_line(OutputFile& out, const SongIndex& index) {
  out.append(TextLine{}
                 .decimal(index.flag_count)
                 .text("/ ")
                 .decimal(index.entry_count)
                 .text(" records\n")
                 .view());
}

}  // namespace songdata
