#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/shell/program_shell.hpp"
#include "titlerun/titlerun.hpp"

namespace songtitles {

// The files of a run on disk: the title list and the two dump files, each checked before it
// is emptied so that none is the song data file or another output of the run.
class FileOutputs final : public titlerun::RunOutputs {
 public:
  FileOutputs(const std::string& title_list_path, const std::string& dump_directory,
              shell::Reporter& reporter);

  // The song data file, which no output may be; set once it is open.
  void forbid(const platform::FileIdentity& song) { song_ = song; }

  platform::OutputFile* open_title_list() override;
  bool close_title_list() override;
  bool open_dumps(std::int32_t index) override;
  bool finish_dumps(std::span<const std::uint8_t> raw,
                    std::span<const std::uint8_t> masked) override;

 private:
  bool write_dump(platform::File& file, const std::string& path,
                  std::span<const std::uint8_t> bytes);
  bool close_dump(platform::File& file, const std::string& path);

  const std::string& title_list_path_;
  const std::string& dump_directory_;
  shell::Reporter& reporter_;
  platform::FileIdentity song_;
  platform::File title_file_;
  platform::FileIdentity title_identity_;
  platform::OutputFile title_list_;
  platform::FileSink title_sink_;
  titlerun::DumpPaths dump_paths_;
  platform::File raw_;
  platform::File masked_;
};

}  // namespace songtitles
