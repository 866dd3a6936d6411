/*
 * Runs a program inside a prepared process and gives its steps shared handling of the song source,
 * outputs and failure messages. run_main builds the environment from the standard streams and
 * hands it to the program's run function. A run opens its source first, since the source's
 * identity is what the stream and output checks compare against. Helpers that take a Reporter have
 * already written the message when they return failure, so callers just pass the status on;
 * open_song_source returns its error unreported.
 */
#include "app/shell/program_shell.hpp"

#include <new>
#include <vector>

namespace shell {

namespace {

constexpr std::string_view standard_output_name = "standard output";
constexpr std::string_view standard_error_name = "standard error";
constexpr std::string_view is_the_song_data_file = "is the song data file";

}  // namespace

int run_main(int argc, char** argv, std::string_view program, ProgramRun run) {
  platform::prepare_process();
  // Lives outside the try block so that the out-of-memory handler can still write to the error
  // stream.
  platform::StandardStreams streams;
  try {
    const std::vector<std::string> args = platform::command_line(argc, argv);
    const RunEnvironment environment{streams.output(),
                                     streams.error(),
                                     streams.output_identity(),
                                     streams.error_identity(),
                                     {},
                                     {}};
    return run(args, environment);
  } catch (const std::bad_alloc&) {
    platform::report_out_of_memory(streams.error(), program);
    return failure;
  }
}

int Reporter::fail(std::string_view what, std::string_view reason) {
  platform::write_message(err_, program_, what, reason);
  return failure;
}

platform::Error open_song_source(const RunEnvironment& environment, const std::string& path,
                                 platform::SongDataFile::Reads reads,
                                 std::unique_ptr<platform::SongSource>& source) {
  if (environment.open_source) return environment.open_source(path, reads, source);
  auto file = std::make_unique<platform::SongDataFile>();
  // The source is handed over after a successful open, so a failed open here leaves the caller's
  // pointer as it was.
  if (const platform::Error error = file->open(path, reads); error != 0) return error;
  source = std::move(file);
  return 0;
}

int check_standard_streams(const RunEnvironment& environment, const platform::FileIdentity& song,
                           bool writes_standard_output, Reporter& reporter) {
  // Messages normally go to standard error, so the reporter is moved to standard output before it
  // reports. An identity that is absent equals no file.
  if (environment.error_identity == song) {
    reporter.err().attach(environment.standard_output);
    return reporter.fail(standard_error_name, is_the_song_data_file);
  }
  if (writes_standard_output && environment.output_identity == song)
    return reporter.fail(standard_output_name, is_the_song_data_file);
  return success;
}

int report_refusal(const platform::OutputRefusal& refusal, const std::string& path,
                   std::span<const std::string_view> reasons, Reporter& reporter) {
  // `which` indexes `reasons`, so callers must pass a reason for each forbidden identity, in the
  // same order.
  if (refusal.forbidden) return reporter.fail(path, reasons[refusal.which]);
  if (refusal.error != 0) return reporter.fail(path, platform::error_text(refusal.error));
  return success;
}

int open_output(const std::string& path, std::span<const platform::FileIdentity> forbidden,
                std::span<const std::string_view> reasons, platform::File& file,
                platform::FileIdentity& identity, Reporter& reporter) {
  // Emptying waits until the guard has accepted the file, so a forbidden one keeps its contents.
  if (const int status = report_refusal(platform::open_guarded(path, forbidden, file, identity),
                                        path, reasons, reporter);
      status != success)
    return status;
  return truncate_output(file, path, reporter);
}

int truncate_output(platform::File& file, const std::string& path, Reporter& reporter) {
  if (const platform::Error error = file.truncate(); error != 0)
    return reporter.fail(path, platform::error_text(error));
  return success;
}

}  // namespace shell
