#include "app/songtitles/run.hpp"

#include <memory>
#include <new>
#include <string_view>

#include "app/songtitles/file_outputs.hpp"
#include "titlerun/titlerun.hpp"

namespace songtitles {

namespace {

using shell::failure;
using shell::success;
using titlerun::program_name;

constexpr std::size_t argument_count = 4;
constexpr std::size_t usage_buffer_size = 256;
constexpr std::string_view out_of_memory = "out of memory";

int print_usage(platform::Sink& standard_output, std::string_view own_name) {
  platform::OutputFile out("standard output", usage_buffer_size);
  out.attach(standard_output);
  out.append("Usage: ");
  out.append(own_name);
  out.append(" <song number> <in file> <out file>\n");
  return out.close() ? success : failure;
}

// The whole state of one run, from the opened files to the dump. Everything it needs is
// allocated with it, before any output file is emptied.
class Run {
 public:
  Run(const std::string& song_path, const std::string& title_list_path,
      const shell::RunEnvironment& environment)
      : song_path_(song_path),
        environment_(environment),
        err_("standard error"),
        reporter_(err_, program_name),
        outputs_(title_list_path, environment.dump_directory, reporter_) {
    err_.attach(environment.standard_error);
  }

  int execute(std::int32_t song_number) {
    try {
      return finish(execute_steps(song_number));
    } catch (const std::bad_alloc&) {
      platform::write_message(err_, program_name, out_of_memory);
      return finish(failure);
    }
  }

 private:
  int execute_steps(std::int32_t song_number) {
    if (const platform::Error error = shell::open_song_source(
            environment_, song_path_, platform::SongDataFile::Reads::mapped_in_passing, song_data_);
        error != 0)
      return reporter_.fail(song_path_, platform::error_text(error));
    const platform::FileIdentity& song = song_data_->identity();
    if (const int status = shell::check_standard_streams(environment_, song, true, reporter_);
        status != success)
      return status;
    outputs_.forbid(song);
    return titlerun::run_titles(*song_data_, song_path_, song_number, err_, outputs_);
  }

  // Whatever ends the run, what was written so far reaches its file; a title list that cannot
  // be completed is a failure of its own, and so is a listing that cannot be written.
  int finish(int status) {
    if (!outputs_.close_title_list()) status = failure;
    if (!err_.flush()) return failure;
    return status;
  }

  const std::string& song_path_;
  const shell::RunEnvironment& environment_;
  platform::OutputFile err_;
  shell::Reporter reporter_;
  std::unique_ptr<platform::SongSource> song_data_;
  FileOutputs outputs_;
};

}  // namespace

int run(std::span<const std::string> args, const shell::RunEnvironment& environment) {
  if (args.size() != argument_count)
    return print_usage(environment.standard_output,
                       args.empty() ? program_name : std::string_view(args[0]));
  const std::int32_t song_number = titlerun::parse_song_number(args[1].c_str());
  if (song_number <= titlerun::last_ignored_song_number) return success;
  std::unique_ptr<Run> run;
  try {
    run = std::make_unique<Run>(args[2], args[3], environment);
  } catch (const std::bad_alloc&) {
    platform::report_out_of_memory(environment.standard_error, program_name);
    return failure;
  }
  return run->execute(song_number);
}

}  // namespace songtitles
