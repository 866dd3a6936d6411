#pragma once

#include <cstdint>
#include <string>

#include "songdata/byte_source.hpp"
#include "songdata/file_identity.hpp"
#include "songdata/title_reader.hpp"

namespace songdata {

// The dump starts this many bytes before the short record and covers the key and the three
// bytes after it as stored.
inline constexpr std::int64_t dump_lead_bytes = 48;
inline constexpr std::int64_t dump_head_bytes = dump_lead_bytes + 4;

// Where the dump files go, and the song data file they must never replace.
struct DumpPlace {
  int directory_fd;
  FileIdentity song_data;
};

struct DumpResult {
  enum class Status {
    done,
    // The dump would start before byte 0; both files were created empty.
    seek_failed,
    // A dump file could not be opened, written or closed, or names the song data file.
    file_error,
    // Reading the song data failed.
    read_error,
  };
  Status status = Status::done;
  // For file_error: the dump file's name and why it failed.
  std::string path;
  std::string reason;
  int error = 0;
};

// The raw dump holds the 48 bytes before the short record, the record and the first 4 bytes
// of its successor as stored; the masked dump holds the same with every byte from the
// record's fifth on XOR its key. Named "<index>_raw.dat" and "<index>_masked.dat".
DumpResult dump_shortest_record(const ShortestRecord& shortest, ByteSource& source,
                                const DumpPlace& place);

}  // namespace songdata
