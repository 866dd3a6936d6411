// What both programs do around their own work: the process's streams and command line, the
// song data file (or whatever a test puts in its place), the refusal to write any output that
// is the song data file, and messages.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace shell {

enum ExitStatus : int { success = 0, failure = 1 };

// Opens the song data of a run: the file that `path` names, unless a test or a fuzzer gives
// the run a source of its own.
using SourceOpener =
    std::function<platform::Error(const std::string& path, platform::SongDataFile::Reads reads,
                                  std::unique_ptr<platform::SongSource>& source)>;

// Where a run writes besides its files, and what it reads: tests and fuzzers point these
// elsewhere.
struct RunEnvironment {
  platform::Sink& standard_output;
  platform::Sink& standard_error;
  // The identities of the two streams where they are files: neither may be the song data file.
  std::optional<platform::FileIdentity> output_identity;
  std::optional<platform::FileIdentity> error_identity;
  // Files that a run names itself (songtitles' dumps) go to this directory; empty for the
  // current one.
  std::string dump_directory = {};
  // Empty for the file system.
  SourceOpener open_source = {};
};

// One whole run of a program over `args` (its name first); returns the exit status.
using ProgramRun = int (*)(std::span<const std::string> args, const RunEnvironment& environment);

// The program: `run` over the process's command line and standard streams.
int run_main(int argc, char** argv, std::string_view program, ProgramRun run);

// "<program>: <what>: <reason>" on standard error, for every failure a run reports.
class Reporter {
 public:
  Reporter(platform::OutputFile& err, std::string_view program) : err_(err), program_(program) {}

  // Returns failure.
  int fail(std::string_view what, std::string_view reason);
  platform::OutputFile& err() { return err_; }

 private:
  platform::OutputFile& err_;
  std::string_view program_;
};

// Opens the run's song data through the environment's opener, or the file at `path`.
platform::Error open_song_source(const RunEnvironment& environment, const std::string& path,
                                 platform::SongDataFile::Reads reads,
                                 std::unique_ptr<platform::SongSource>& source);

// A standard stream that is the song data file would write into it: the run ends before
// anything is written, saying why on the other stream. Standard output is checked when the
// run may write to it.
int check_standard_streams(const RunEnvironment& environment, const platform::FileIdentity& song,
                           bool writes_standard_output, Reporter& reporter);

// Says why an output was refused, `reasons[k]` when it is forbidden[k]; success when it was not.
int report_refusal(const platform::OutputRefusal& refusal, const std::string& path,
                   std::span<const std::string_view> reasons, Reporter& reporter);

// Opens `path` for writing unless it is one of `forbidden` (see open_guarded), and empties it.
int open_output(const std::string& path, std::span<const platform::FileIdentity> forbidden,
                std::span<const std::string_view> reasons, platform::File& file,
                platform::FileIdentity& identity, Reporter& reporter);

// Empties an output once every output of its step is open.
int truncate_output(platform::File& file, const std::string& path, Reporter& reporter);

}  // namespace shell
