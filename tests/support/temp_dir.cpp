/*
 * Makes scratch directories for tests and reads and writes whole files as raw bytes. Paths are
 * kept as UTF-8 strings and go through path_of before the file system sees them. A TempDir claims
 * its directory when constructed and removes the tree when destroyed, so its files must be read
 * before it goes.
 */
#include "tests/support/temp_dir.hpp"

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace test_support {

namespace {

constexpr int creation_attempts = 100;
constexpr std::size_t name_letters = 12;

std::string random_name() {
  static std::mt19937_64 generator{std::random_device{}()};
  constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Both bounds are inclusive and sizeof counts the closing NUL: 36 characters give 37, so the
  // highest index is 35, the '9'.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  std::string name = "songtitles-test-";
  for (std::size_t k = 0; k < name_letters; ++k) name += letters[pick(generator)];
  return name;
}

}  // namespace

std::filesystem::path path_of(const std::string& path) {
  // From char8_t the path is decoded as UTF-8; from plain char Windows would use its own code
  // page.
  return std::u8string(path.begin(), path.end());
}

TempDir::TempDir() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < creation_attempts; ++attempt) {
    const std::filesystem::path candidate = base / random_name();
    // Fails, without an error, when the name is taken: then another is tried.
    std::error_code error;
    // Testing for the name and taking it are one step, so two test processes never share a
    // directory.
    if (std::filesystem::create_directory(candidate, error)) {
      const std::u8string name = candidate.u8string();
      path_.assign(name.begin(), name.end());
      return;
    }
    if (error) throw std::runtime_error("cannot create a directory in the temporary directory");
  }
  throw std::runtime_error("no free name for a temporary directory");
}

TempDir::~TempDir() {
  // With an error code a failed removal is ignored; a throw from a destructor would end the test
  // program.
  std::error_code ignored;
  std::filesystem::remove_all(path_of(path_), ignored);
}

Bytes read_file(const std::string& path) {
  std::ifstream in(path_of(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // In blocks rather than byte by byte: the fuzzers read back every song data file they wrote.
  constexpr std::size_t block = 64 * 1024;
  Bytes bytes;
  std::size_t size = 0;
  do {
    bytes.resize(size + block);
    in.read(reinterpret_cast<char*>(bytes.data() + size), static_cast<std::streamsize>(block));
    // The last read falls short and ends the loop, so gcount tells what arrived: 70000 bytes come
    // as 65536 and then 4464, and the final resize cuts 131072 back to 70000.
    size += static_cast<std::size_t>(in.gcount());
  } while (in);
  if (!in.eof()) throw std::runtime_error("cannot read " + path);
  bytes.resize(size);
  return bytes;
}

bool file_exists(const std::string& path) {
  std::error_code ignored;
  // The link itself is looked at, not its target, so a dangling symbolic link counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path_of(path), ignored));
}

void write_file(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path_of(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes bytes_of(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

}  // namespace test_support
