#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "tools/songfile/song_file_builder.hpp"

namespace songfile {

namespace {

// Large enough that the fill takes few writes, small enough to cost nothing beside the pieces.
constexpr std::size_t fill_chunk_bytes = 64 * 1024;

[[noreturn]] void throw_system_error(const std::string& path) {
  throw std::runtime_error(path + ": " + std::strerror(errno));
}

// The path as UTF-8, whatever the system's narrow code page (Windows names files in UTF-16).
std::filesystem::path path_of(const std::string& path) {
  return std::u8string(path.begin(), path.end());
}

void write_all_at(std::ofstream& file, std::span<const std::uint8_t> data, std::int64_t offset,
                  const std::string& path) {
  if (data.empty()) return;
  errno = 0;
  file.seekp(offset);
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!file) throw_system_error(path);
}

}  // namespace

void SongFileBuilder::write_file(const std::string& path) const {
  // Allocated before the file is opened and emptied.
  const Bytes fill_chunk(fill_ == 0 ? 0 : fill_chunk_bytes, fill_);
  errno = 0;
  std::ofstream file(path_of(path), std::ios::binary | std::ios::trunc);
  if (!file) throw_system_error(path);
  if (fill_ == 0) {
    write_pieces(file, path);
  } else {
    write_whole(file, path, fill_chunk);
  }
  errno = 0;
  file.close();
  if (!file) throw_system_error(path);
  if (fill_ != 0) return;
  // A file extended past its last piece reads as zeros there, which is the fill; a file cut
  // short drops what lies past its size.
  std::error_code error;
  std::filesystem::resize_file(path_of(path), static_cast<std::uintmax_t>(file_size()), error);
  if (error) throw std::runtime_error(path + ": " + error.message());
}

void SongFileBuilder::write_pieces(std::ofstream& file, const std::string& path) const {
  for (const Piece& piece : pieces_) {
    write_all_at(file, visible_part(piece), piece.offset, path);
  }
}

void SongFileBuilder::write_whole(std::ofstream& file, const std::string& path,
                                  std::span<const std::uint8_t> fill_chunk) const {
  // Even a file of gigabytes needs no copy of itself in memory.
  const std::int64_t total = file_size();
  const auto chunk = static_cast<std::int64_t>(fill_chunk.size());
  for (std::int64_t done = 0; done < total; done += chunk) {
    const auto length = static_cast<std::size_t>(std::min(chunk, total - done));
    write_all_at(file, fill_chunk.first(length), done, path);
  }
  write_pieces(file, path);
}

}  // namespace songfile
