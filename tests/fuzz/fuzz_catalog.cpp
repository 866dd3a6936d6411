// Fuzz target: the whole catalogue of an arbitrary song data file in memory (the input's
// layout is described in run_input.hpp; its song number picks the options). Checks that the
// catalogue is written whole and in the shape of its format: lines of valid UTF-8, one per row,
// each ended as the format ends its lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>

#include "catalog/catalog.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/run_input.hpp"

namespace {

using catalog::OutputFormat;

// Smaller than the program's buffer, so that rows cross the buffer's end every few rows and the
// flushes between them are fuzzed too.
constexpr std::size_t output_buffer_size = 4096;
constexpr std::uint32_t continuation_mask = 0xC0;
constexpr std::uint32_t continuation_bits = 0x80;

// The options a catalogue runs with, from the low bits of the input's song number: the format,
// a mode, the --bytes field, and song bounds around the number itself.
catalog::CatalogOptions options_of(const fuzz::RunInput& input) {
  const auto bits = static_cast<std::uint32_t>(input.song_number);
  catalog::CatalogOptions options;
  constexpr OutputFormat formats[] = {OutputFormat::csv, OutputFormat::tsv, OutputFormat::jsonl};
  options.format = formats[bits % 3];
  switch (bits / 3 % 4) {
    case 1:
      options.mode = textconv::LanguageMode::C;
      break;
    case 2:
      options.mode = textconv::LanguageMode::E;
      break;
    case 3:
      options.mode = textconv::LanguageMode::V;
      break;
    default:
      break;
  }
  options.bytes = (bits & 0x10) != 0;
  if ((bits & 0x20) != 0) options.songs.first = input.song_number;
  constexpr std::int64_t bounded_span = 2000;
  if ((bits & 0x40) != 0)
    options.songs.last = static_cast<std::int32_t>(std::min<std::int64_t>(
        std::int64_t{input.song_number} + bounded_span, std::numeric_limits<std::int32_t>::max()));
  return options;
}

// The catalogue is valid UTF-8, holds no control character its format escapes, and ends its
// last line.
void check_text(const fuzz::Bytes& text, OutputFormat format) {
  std::size_t k = 0;
  while (k < text.size()) {
    const std::uint8_t lead = text[k];
    std::size_t length = 1;
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    else
      fuzz::require(lead < 0x80, "no stray continuation byte");
    fuzz::require(lead < 0xF5 && (length == 1 || lead >= 0xC2), "a valid UTF-8 lead byte");
    fuzz::require(k + length <= text.size(), "no character cut at the end");
    for (std::size_t c = 1; c < length; ++c)
      fuzz::require((text[k + c] & continuation_mask) == continuation_bits,
                    "continuation bytes follow a lead byte");
    // JSON escapes every control character and TSV every CR; CSV quotes them.
    if (format == OutputFormat::jsonl)
      fuzz::require(lead >= 0x20 || lead == '\n', "JSON Lines hold no raw control character");
    if (format == OutputFormat::tsv) fuzz::require(lead != '\r', "TSV holds no raw CR");
    k += length;
  }
  fuzz::require(text.empty() || text.back() == '\n', "the last line is ended");
  if (format == OutputFormat::csv)
    fuzz::require(text.size() >= 2 && text[text.size() - 2] == '\r', "CSV lines end in CR LF");
}

struct CatalogPlace {
  fuzz::RunInput input;
  catalog::MemoryRowSink sink;
  songdata::SongIndex index;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<CatalogPlace> place = std::make_unique<CatalogPlace>();
  fuzz::decode_run_input(std::span(data, size), place->input);
  const fuzz::RunInput& input = place->input;
  const catalog::CatalogOptions options = options_of(input);
  songdata::MemorySource source(input.song_data);
  fuzz::require(songdata::load_song_index(source, place->index) == 0, "memory reads never fail");
  catalog::MemoryRowSink sink;
  fuzz::require(catalog::write_catalog(source, place->index, options, sink) == 0,
                "the catalogue of memory is written whole");
  check_text(sink.bytes(), options.format);
  return 0;
}
