#pragma once

#include <cstdint>
#include <string>

namespace titlerun {

// The paths of the two dump files of record index `index` in `directory`: "<index>_raw.dat"
// and "<index>_masked.dat". Assigned into strings the run holds, so that naming them allocates
// nothing once the run has begun.
struct DumpPaths {
  std::string raw;
  std::string masked;

  // Room for the longest names in `directory`.
  explicit DumpPaths(const std::string& directory);
  void name_for(const std::string& directory, std::int32_t index);
};

}  // namespace titlerun
