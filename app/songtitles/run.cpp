#include "app/songtitles/run.hpp"

#include <array>
#include <memory>
#include <new>
#include <string_view>

#include "app/songtitles/dump_files.hpp"
#include "app/songtitles/song_number.hpp"
#include "app/songtitles/title_run.hpp"
#include "platform/platform.hpp"

namespace songtitles {

namespace {

constexpr std::size_t argument_count = 4;
// A title list is up to half a megabyte; a small buffer that is written out a few times costs
// fewer fresh pages than one that holds it all.
constexpr std::size_t title_list_buffer_size = 64 * 1024;
constexpr std::size_t usage_buffer_size = 256;
constexpr std::string_view out_of_memory = "out of memory";

// The outputs a file of the run must not be.
enum Forbidden : std::size_t { song_data_file, title_list_file, raw_dump_file };
constexpr std::array<std::string_view, 3> forbidden_reasons{
    "is the song data file", "is the title list file", "is the raw dump file"};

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
      const RunEnvironment& environment)
      : song_path_(song_path),
        title_list_path_(title_list_path),
        environment_(environment),
        err_("standard error"),
        title_list_(title_list_path, title_list_buffer_size),
        title_sink_(title_file_),
        titles_(song_path_, err_, title_list_),
        dump_paths_(environment.dump_directory) {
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
    if (const platform::Error error = song_data_.open(song_path_); error != 0)
      return titles_.fail(song_path_, platform::error_text(error));
    if (const int status = check_standard_streams(); status != success) return status;
    if (const int status = open_title_list(); status != success) return status;
    const std::optional<songdata::SongClass> song = songdata::classify_song_number(song_number);
    if (!song) return failure;
    if (const int status = titles_.write_titles(song_data_, song_number, *song); status != success)
      return status;
    return write_dumps();
  }

  // A standard stream that is the song data file would write into it: the run ends before
  // anything is written, saying why on the other stream.
  int check_standard_streams() {
    const platform::FileIdentity& song = song_data_.identity();
    if (environment_.error_identity == song) {
      err_.attach(environment_.standard_output);
      return titles_.fail("standard error", forbidden_reasons[song_data_file]);
    }
    if (environment_.output_identity == song)
      return titles_.fail("standard output", forbidden_reasons[song_data_file]);
    return success;
  }

  int open_title_list() {
    const std::array forbidden{song_data_.identity()};
    if (const int status = open_output(title_list_path_, forbidden, title_file_, title_identity_);
        status != success)
      return status;
    if (const platform::Error error = title_file_.empty(); error != 0)
      return titles_.fail(title_list_path_, platform::error_text(error));
    title_list_.attach(title_sink_);
    return success;
  }

  int open_output(const std::string& path, std::span<const platform::FileIdentity> forbidden,
                  platform::File& file, platform::FileIdentity& identity) {
    return report(platform::open_guarded(path, forbidden, file, identity), path);
  }

  int report(const platform::OutputRefusal& refusal, const std::string& path) {
    if (refusal.forbidden) return titles_.fail(path, forbidden_reasons[refusal.which]);
    if (refusal.error != 0) return titles_.fail(path, platform::error_text(refusal.error));
    return success;
  }

  // Both dump files are checked by name before either is created, and again once open; neither
  // is emptied before both are open.
  int write_dumps() {
    dump_paths_.name_for(environment_.dump_directory, titles_.shortest().index);
    const std::array forbidden{song_data_.identity(), title_identity_};
    for (const std::string* path : {&dump_paths_.raw, &dump_paths_.masked}) {
      if (const int status = report(platform::check_by_path(*path, forbidden), *path);
          status != success)
        return status;
    }
    platform::File raw;
    platform::File masked;
    platform::FileIdentity raw_identity;
    platform::FileIdentity masked_identity;
    // Both names are checked by path above; what counts now is the file actually opened.
    if (const int status = report(
            platform::open_checked(dump_paths_.raw, forbidden, raw, raw_identity), dump_paths_.raw);
        status != success)
      return status;
    const std::array masked_forbidden{forbidden[0], forbidden[1], raw_identity};
    if (const int status = report(
            platform::open_checked(dump_paths_.masked, masked_forbidden, masked, masked_identity),
            dump_paths_.masked);
        status != success)
      return status;
    for (auto [file, path] : {std::pair{&raw, &dump_paths_.raw}, {&masked, &dump_paths_.masked}}) {
      if (const platform::Error error = file->empty(); error != 0)
        return titles_.fail(*path, platform::error_text(error));
    }
    const int status = titles_.make_dump(song_data_, dump_);
    if (status == success) {
      if (const int written = write_dump(raw, dump_paths_.raw, dump_.raw_bytes());
          written != success)
        return written;
      if (const int written = write_dump(masked, dump_paths_.masked, dump_.masked_bytes());
          written != success)
        return written;
    }
    if (const int closed = close_dump(raw, dump_paths_.raw); closed != success) return closed;
    if (const int closed = close_dump(masked, dump_paths_.masked); closed != success) return closed;
    return status;
  }

  int write_dump(platform::File& file, const std::string& path,
                 std::span<const std::uint8_t> bytes) {
    if (const platform::Error error = file.write_all(bytes); error != 0)
      return titles_.fail(path, platform::error_text(error));
    return success;
  }

  int close_dump(platform::File& file, const std::string& path) {
    if (const platform::Error error = file.close(); error != 0)
      return titles_.fail(path, platform::error_text(error));
    return success;
  }

  // Whatever ends the run, what was written so far reaches its file; a title list that cannot
  // be completed is a failure of its own, and so is a listing that cannot be written.
  int finish(int status) {
    if (title_list_.is_open() && !title_list_.close())
      status = titles_.fail(title_list_path_, platform::error_text(title_list_.error()));
    if (!err_.flush()) return failure;
    return status;
  }

  const std::string& song_path_;
  const std::string& title_list_path_;
  const RunEnvironment& environment_;
  platform::OutputFile err_;
  platform::SongDataFile song_data_;
  platform::File title_file_;
  platform::FileIdentity title_identity_;
  platform::OutputFile title_list_;
  platform::FileSink title_sink_;
  TitleRun titles_;
  DumpPaths dump_paths_;
  songdata::ShortestDump dump_;
};

}  // namespace

int run(std::span<const std::string> args, const RunEnvironment& environment) {
  if (args.size() != argument_count)
    return print_usage(environment.standard_output,
                       args.empty() ? program_name : std::string_view(args[0]));
  const std::int32_t song_number = parse_song_number(args[1].c_str());
  if (song_number <= last_ignored_song_number) return success;
  std::unique_ptr<Run> run;
  try {
    run = std::make_unique<Run>(args[2], args[3], environment);
  } catch (const std::bad_alloc&) {
    platform::report_out_of_memory(environment.standard_error, program_name);
    return failure;
  }
  return run->execute(song_number);
}

int run_main(int argc, char** argv) {
  platform::prepare_process();
  platform::StandardStreams streams;
  try {
    const std::vector<std::string> args = platform::command_line(argc, argv);
    const RunEnvironment environment{
        streams.output(), streams.error(), streams.output_identity(), streams.error_identity(), {}};
    return run(args, environment);
  } catch (const std::bad_alloc&) {
    platform::report_out_of_memory(streams.error(), program_name);
    return failure;
  }
}

}  // namespace songtitles
