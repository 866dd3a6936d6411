// Replays saved inputs through the fuzz targets' own checks, with any compiler: the minimized
// inputs of faults found so far (regressions/<target>/), hand-picked inputs (seeds/<target>/)
// and, when FUZZ_REPLAY_CORPUS names a folder, its <target>/ subfolders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

extern "C" int fuzz_convert_title_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_run_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_run_files_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_catalog_entry(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

using Entry = int (*)(const std::uint8_t*, std::size_t);

// The whole-run targets and the catalogue take the same inputs and replay the same folders.
struct Target {
  const char* name;
  const char* folder;
  Entry entry;
};

constexpr Target targets[] = {
    {"fuzz_convert_title", "fuzz_convert_title", fuzz_convert_title_entry},
    {"fuzz_run", "fuzz_run", fuzz_run_entry},
    {"fuzz_run_files", "fuzz_run", fuzz_run_files_entry},
    {"fuzz_catalog", "fuzz_run", fuzz_catalog_entry},
};

struct SavedInput {
  Entry entry;
  fs::path file;
  std::string test_name;
};

// <folder>/<target>/<file>: the path below the folder's parent.
void PrintTo(const SavedInput& input, std::ostream* os) {
  const fs::path target_folder = input.file.parent_path();
  *os << (target_folder.parent_path().filename() / target_folder.filename() / input.file.filename())
             .string();
}

std::string identifier_of(const std::string& text) {
  std::string name = text;
  std::replace_if(
      name.begin(), name.end(),
      [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
  return name;
}

std::vector<fs::path> input_folders() {
  const fs::path root = FUZZ_INPUT_ROOT;
  std::vector<fs::path> folders{root / "regressions", root / "seeds"};
  if (const char* corpus = std::getenv("FUZZ_REPLAY_CORPUS"); corpus != nullptr)
    folders.emplace_back(corpus);
  return folders;
}

// Every regular file of every folder's <target>/ subfolder, in a fixed order.
std::vector<SavedInput> saved_inputs() {
  std::vector<SavedInput> inputs;
  std::set<std::string> names;
  for (const fs::path& folder : input_folders()) {
    for (const Target& target : targets) {
      const fs::path inputs_folder = folder / target.folder;
      if (!fs::is_directory(inputs_folder)) continue;
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(inputs_folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) {
        std::string name =
            identifier_of(std::string(target.name) + "_" + folder.filename().string() + "_" +
                          file.filename().string());
        while (!names.insert(name).second) name += "_";
        inputs.push_back({target.entry, file, name});
      }
    }
  }
  return inputs;
}

class FuzzReplay : public testing::TestWithParam<SavedInput> {};

// A failed check aborts the test, as it stops the fuzzer.
TEST_P(FuzzReplay, PassesTheTargetsChecks) {
  const test_support::Bytes bytes = test_support::read_file(GetParam().file.string());
  EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Saved, FuzzReplay, testing::ValuesIn(saved_inputs()),
                         [](const testing::TestParamInfo<SavedInput>& param_info) {
                           return param_info.param.test_name;
                         });
// Without a fault found yet and without seeds there may be nothing to replay.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzReplay);

}  // namespace
