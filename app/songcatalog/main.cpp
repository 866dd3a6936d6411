/*
 * Hands the process's arguments to run_main and returns its exit status.
 */
#include "app/songcatalog/run.hpp"

int main(int argc, char** argv) {
  return songcatalog::run_main(argc, argv);
}
