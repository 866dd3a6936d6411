/*
 * Hands the process's arguments to run_main and returns its exit status.
 */
#include "app/songtitles/run.hpp"

int main(int argc, char** argv) {
  return songtitles::run_main(argc, argv);
}
