#include "app/songtitles/run.hpp"
#include "titlerun/title_run.hpp"

int main(int argc, char** argv) {
  return shell::run_main(argc, argv, titlerun::program_name, songtitles::run);
}
