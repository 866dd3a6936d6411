/*
 * Hands the command line to songtitles::run and returns its exit status.
 */
#include <span>

#include "app/run.hpp"

int main(int argc, char** argv) {
  return songtitles::run(std::span<char* const>(argv, static_cast<std::size_t>(argc)));
}
