/* Times whole processes: runs each of the given commands the given number of times, taking turns
 * (first, second, ..., first, second, ...) so that every command sees the same machine state, and
 * prints for each command, in the order given, one line
 * "<median ns> <min ns> <max rss KiB> <max minor page faults>".
 *
 *   bench_runner <runs> -- <command> [argument...] [-- <command> [argument...]]...
 *
 * The wall time of a run reaches from the spawn to the reaped exit; the resident memory peak is
 * the child's own, from the resource usage that wait4 returns for it, and so is the count of its
 * minor page faults. The commands read standard input from /dev/null and write their standard
 * output and error there. A run that does not end with status 0 stops the benchmark. */
#define _POSIX_C_SOURCE 200809L
#define _DEFAULT_SOURCE

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum {
  status_failure = 1,
  status_usage = 2,
  fewest_arguments = 4, /* own name, runs, separator, command */
  most_commands = 16,
  reason_size = 64
};

static const char* const program_name = "bench_runner";
static const char* const separator = "--";
static const char* const null_device = "/dev/null";
static const long nanoseconds_per_second = 1000000000L;
static const long most_runs = 1000000L;
static const int decimal_base = 10;

struct command {
  char** argv;
  int64_t* wall_ns;
  long max_rss_kib;
  long max_minor_faults;
};

static void usage(void) {
  fprintf(stderr, "Usage: %s <runs> -- <command> [argument...] [-- <command> [argument...]]...\n",
          program_name);
  exit(status_usage);
}

static void fail(const char* what, const char* reason) {
  fprintf(stderr, "%s: %s: %s\n", program_name, what, reason);
  exit(status_failure);
}

static int64_t now_ns(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (int64_t)now.tv_sec * nanoseconds_per_second + now.tv_nsec;
}

static long parse_runs(const char* text) {
  char* end = NULL;
  errno = 0;
  const long runs = strtol(text, &end, decimal_base);
  if (errno != 0 || end == text || *end != '\0' || runs < 1 || runs > most_runs) usage();
  return runs;
}

/* Splits argv at each "--" in place: every command's argument vector ends where the next
 * separator stood. */
static int split_commands(int argc, char** argv, struct command* commands) {
  int count = 0;
  for (int i = 0; i < argc; ++i) {
    if (strcmp(argv[i], separator) != 0) continue;
    argv[i] = NULL;
    if (i + 1 >= argc || strcmp(argv[i + 1], separator) == 0) usage();
    if (count == most_commands) usage();
    commands[count].argv = &argv[i + 1];
    commands[count].max_rss_kib = 0;
    commands[count].max_minor_faults = 0;
    ++count;
  }
  if (count == 0) usage();
  return count;
}

static void redirect_to_null_device(posix_spawn_file_actions_t* actions) {
  posix_spawn_file_actions_init(actions);
  posix_spawn_file_actions_addopen(actions, STDIN_FILENO, null_device, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions, STDOUT_FILENO, null_device, O_WRONLY, 0);
  posix_spawn_file_actions_addopen(actions, STDERR_FILENO, null_device, O_WRONLY, 0);
}

static void report_bad_end(const struct command* command, int status) {
  char reason[reason_size];
  if (WIFEXITED(status)) {
    snprintf(reason, sizeof reason, "exit status %d", WEXITSTATUS(status));
  } else {
    snprintf(reason, sizeof reason, "signal %d", WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
  fail(command->argv[0], reason);
}

static void run_once(struct command* command, const posix_spawn_file_actions_t* actions, long run) {
  pid_t child = 0;
  int status = 0;
  struct rusage usage_of_child;
  const int64_t start = now_ns();
  const int error = posix_spawn(&child, command->argv[0], actions, NULL, command->argv, environ);
  if (error != 0) fail(command->argv[0], strerror(error));
  if (wait4(child, &status, 0, &usage_of_child) < 0) fail(command->argv[0], strerror(errno));
  command->wall_ns[run] = now_ns() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report_bad_end(command, status);
  if (usage_of_child.ru_maxrss > command->max_rss_kib) {
    command->max_rss_kib = usage_of_child.ru_maxrss;
  }
  if (usage_of_child.ru_minflt > command->max_minor_faults) {
    command->max_minor_faults = usage_of_child.ru_minflt;
  }
}

static int compare_times(const void* left, const void* right) {
  const int64_t a = *(const int64_t*)left;
  const int64_t b = *(const int64_t*)right;
  return (a > b) - (a < b);
}

/* The middle value, or the mean of the two middle values for an even count. */
static int64_t median_of_sorted(const int64_t* times, long count) {
  const long middle = count / 2;
  if (count % 2 != 0) return times[middle];
  return (times[middle - 1] + times[middle]) / 2;
}

int main(int argc, char** argv) {
  if (argc < fewest_arguments) usage();
  const long runs = parse_runs(argv[1]);
  struct command commands[most_commands];
  const int count = split_commands(argc - 2, argv + 2, commands);
  for (int c = 0; c < count; ++c) {
    commands[c].wall_ns = calloc((size_t)runs, sizeof(int64_t));
    if (commands[c].wall_ns == NULL) fail("memory", strerror(errno));
  }

  posix_spawn_file_actions_t actions;
  redirect_to_null_device(&actions);
  for (long run = 0; run < runs; ++run) {
    for (int c = 0; c < count; ++c) run_once(&commands[c], &actions, run);
  }
  posix_spawn_file_actions_destroy(&actions);

  for (int c = 0; c < count; ++c) {
    qsort(commands[c].wall_ns, (size_t)runs, sizeof(int64_t), compare_times);
    printf("%lld %lld %ld %ld\n", (long long)median_of_sorted(commands[c].wall_ns, runs),
           (long long)commands[c].wall_ns[0], commands[c].max_rss_kib,
           commands[c].max_minor_faults);
    free(commands[c].wall_ns);
  }
  return 0;
}
