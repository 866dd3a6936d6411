#include "app/songcatalog/run.hpp"

#include <array>
#include <memory>
#include <new>
#include <string_view>

#include "app/songcatalog/catalog_options.hpp"
#include "app/songcatalog/help_text.hpp"
#include "catalog/catalog.hpp"
#include "platform/platform.hpp"
#include "songdata/song_index.hpp"

namespace songcatalog {

namespace {

// The catalogue of the benchmark's file is some megabytes. A buffer of this size writes it in
// a few dozen calls; each page of a larger one would be a fresh page to fault in, which costs
// more than the calls it saves.
constexpr std::size_t catalog_buffer_size = 256 * 1024;
constexpr std::size_t message_buffer_size = 4096;
constexpr std::string_view out_of_memory = "out of memory";
constexpr std::string_view standard_output_name = "standard output";
constexpr std::string_view standard_error_name = "standard error";
constexpr std::array<std::string_view, 1> forbidden_reasons{"is the song data file"};

// The catalogue's rows formatted straight into the output's buffer; a final class, so that the
// row loop calls it directly.
class OutputRowSink final : public catalog::RowSink {
 public:
  explicit OutputRowSink(platform::OutputFile& output) : output_(output) {}
  std::uint8_t* reserve(std::size_t size) override { return output_.reserve(size); }
  void commit(std::size_t size) override { output_.commit(size); }
  bool failed() const override { return output_.error() != 0; }

 private:
  platform::OutputFile& output_;
};

// Writes `text` to standard output: the answer to --help and --version.
int print_text(platform::Sink& standard_output, platform::OutputFile& err, std::string_view text) {
  platform::OutputFile out(std::string(standard_output_name), text.size());
  out.attach(standard_output);
  out.append(text);
  if (out.close()) return success;
  platform::write_message(err, program_name, standard_output_name,
                          platform::error_text(out.error()));
  return failure;
}

int print_usage_error(platform::OutputFile& err, std::string_view error) {
  platform::write_message(err, program_name, error);
  err.append(help_hint());
  return usage_failure;
}

// The whole state of one catalogue run. Everything it needs is allocated with it, before the
// output is emptied.
class Run {
 public:
  Run(const CatalogOptions& options, const shell::RunEnvironment& environment,
      platform::OutputFile& err)
      : options_(options),
        environment_(environment),
        reporter_(err, program_name),
        index_(std::make_unique<songdata::SongIndex>()),
        output_(options.output_path.value_or(std::string(standard_output_name)),
                catalog_buffer_size),
        output_sink_(output_file_) {}

  int execute() {
    if (const platform::Error error =
            shell::open_song_source(environment_, options_.song_path,
                                    platform::SongDataFile::Reads::mapped_in_passing, song_data_);
        error != 0)
      return fail(options_.song_path, platform::error_text(error));
    if (const int status = shell::check_standard_streams(environment_, song_data_->identity(),
                                                         !options_.output_path, reporter_);
        status != success)
      return status;
    if (const int error = songdata::load_song_index(*song_data_, *index_); error != 0)
      return fail(options_.song_path, platform::error_text(error));
    if (const int status = open_output(); status != success) return status;
    OutputRowSink rows(output_);
    const int error = catalog::write_catalog_to(*song_data_, *index_, options_, rows);
    // Whatever ended the catalogue, the rows written so far reach the output.
    const bool closed = output_.close();
    if (error != 0) return fail(options_.song_path, platform::error_text(error));
    if (!closed) return fail(output_.name(), platform::error_text(output_.error()));
    return success;
  }

 private:
  int open_output() {
    if (!options_.output_path) {
      output_.attach(environment_.standard_output);
      return success;
    }
    const std::array forbidden{song_data_->identity()};
    platform::FileIdentity identity;
    if (const int status = shell::open_output(*options_.output_path, forbidden, forbidden_reasons,
                                              output_file_, identity, reporter_);
        status != success)
      return status;
    output_.attach(output_sink_);
    return success;
  }

  int fail(std::string_view what, std::string_view reason) { return reporter_.fail(what, reason); }

  const CatalogOptions& options_;
  const shell::RunEnvironment& environment_;
  shell::Reporter reporter_;
  std::unique_ptr<platform::SongSource> song_data_;
  std::unique_ptr<songdata::SongIndex> index_;
  platform::File output_file_;
  platform::OutputFile output_;
  platform::FileSink output_sink_;
};

int execute_action(const CommandLine& line, const shell::RunEnvironment& environment,
                   platform::OutputFile& err) {
  switch (line.action) {
    case CommandAction::help:
      return print_text(environment.standard_output, err, help_text());
    case CommandAction::version:
      return print_text(environment.standard_output, err, version_text());
    case CommandAction::usage_error:
      return print_usage_error(err, line.error);
    case CommandAction::run:
      break;
  }
  return Run(line.options, environment, err).execute();
}

// Running out of memory is said through `err`, whose buffer is already there: once `err` is
// gone, so is standard error, which closing it closes.
int execute(const CommandLine& line, const shell::RunEnvironment& environment,
            platform::OutputFile& err) {
  try {
    return execute_action(line, environment, err);
  } catch (const std::bad_alloc&) {
    platform::write_message(err, program_name, out_of_memory);
    return failure;
  }
}

}  // namespace

int run(std::span<const std::string> args, const shell::RunEnvironment& environment) {
  try {
    const CommandLine line = parse_command_line(args.empty() ? args : args.subspan(1));
    platform::OutputFile err(std::string(standard_error_name), message_buffer_size);
    err.attach(environment.standard_error);
    int status = execute(line, environment, err);
    // A message that cannot be written leaves the run failed all the same.
    if (!err.close() && status == success) status = failure;
    return status;
  } catch (const std::bad_alloc&) {
    platform::report_out_of_memory(environment.standard_error, program_name);
    return failure;
  }
}

}  // namespace songcatalog
