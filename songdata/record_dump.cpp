#include "songdata/record_dump.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "songdata/output_file.hpp"

namespace songdata {

namespace {

constexpr std::uint8_t past_end_byte = 0xFF;
constexpr mode_t new_file_mode = 0666;

std::string dump_name(std::int32_t record_index, const char* suffix) {
  return std::to_string(record_index) + suffix;
}

DumpResult file_error(const std::string& path, std::string reason) {
  return {DumpResult::Status::file_error, path, std::move(reason), 0};
}

DumpResult errno_error(const std::string& path, int error) {
  return file_error(path, std::strerror(error));
}

// Creates or empties a dump file. The whole dump is written at once, so it needs no buffer.
OutputFile open_dump(const DumpPlace& place, const std::string& name, int& error) {
  const int fd = openat(place.directory_fd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                        new_file_mode);
  error = fd < 0 ? errno : 0;
  return fd < 0 ? OutputFile{} : OutputFile(fd, name, true, 0);
}

}  // namespace

DumpResult dump_shortest_record(const ShortestRecord& shortest, ByteSource& source,
                                const DumpPlace& place) {
  const std::string raw_name = dump_name(shortest.index, "_raw.dat");
  const std::string masked_name = dump_name(shortest.index, "_masked.dat");
  for (const std::string* name : {&raw_name, &masked_name}) {
    if (names_file(place.directory_fd, name->c_str(), place.song_data))
      return file_error(*name, "is the song data file");
  }
  int error = 0;
  OutputFile raw = open_dump(place, raw_name, error);
  if (!raw.is_open()) return errno_error(raw_name, error);
  OutputFile masked = open_dump(place, masked_name, error);
  if (!masked.is_open()) return errno_error(masked_name, error);

  const std::int64_t start = std::int64_t{shortest.offset} - dump_lead_bytes;
  if (start < 0) {
    if (!raw.close()) return errno_error(raw_name, raw.error());
    if (!masked.close()) return errno_error(masked_name, masked.error());
    return {DumpResult::Status::seek_failed, {}, {}, 0};
  }
  const std::int64_t length = dump_head_bytes + (shortest.gap > 0 ? shortest.gap : 0);
  const ByteView stored =
      source.read(static_cast<std::uint64_t>(start), static_cast<std::size_t>(length));
  if (stored.error != 0) return {DumpResult::Status::read_error, {}, {}, stored.error};

  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length), past_end_byte);
  if (!stored.bytes.empty()) std::memcpy(bytes.data(), stored.bytes.data(), stored.bytes.size());
  raw.append(bytes);
  const std::uint8_t key = bytes[dump_lead_bytes];
  for (std::size_t p = dump_head_bytes; p < bytes.size(); ++p) bytes[p] ^= key;
  masked.append(bytes);
  if (!raw.close()) return errno_error(raw_name, raw.error());
  if (!masked.close()) return errno_error(masked_name, masked.error());
  return {};
}

}  // namespace songdata
