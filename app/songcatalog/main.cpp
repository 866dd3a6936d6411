/*
 * Hands the catalogue's run function to the shared shell and exits with its status.
 */
#include "app/songcatalog/help_text.hpp"
#include "app/songcatalog/run.hpp"

int main(int argc, char** argv) {
  return shell::run_main(argc, argv, songcatalog::program_name, songcatalog::run);
}
