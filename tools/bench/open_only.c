/* The floor of a songtitles run: starts, opens the song data file for reading and the title list
 * file for writing (created or emptied) as a run's first steps do, and ends. The benchmark
 * states songtitles' wall time as a multiple of this program's. */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>

enum { expected_arguments = 3, status_failure = 1, status_usage = 2 };

static const mode_t new_file_mode = 0666;

int main(int argc, char** argv) {
  if (argc != expected_arguments) {
    fprintf(stderr, "Usage: %s <in file> <out file>\n", argv[0]);
    return status_usage;
  }
  const int song_data = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (song_data < 0) {
    fprintf(stderr, "open_only: %s: %s\n", argv[1], strerror(errno));
    return status_failure;
  }
  const int title_list = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, new_file_mode);
  if (title_list < 0) {
    fprintf(stderr, "open_only: %s: %s\n", argv[2], strerror(errno));
    return status_failure;
  }
  return 0;
}
