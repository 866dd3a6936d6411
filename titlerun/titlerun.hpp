// songtitles' run, apart from its command line and its files: the steps in their order over any
// ByteSource (run_titles) with the files it writes behind RunOutputs, and the whole run in
// memory (run_in_memory). Every front end that makes songtitles' outputs includes this header.
#pragma once

#include "titlerun/dump_paths.hpp"
#include "titlerun/memory_run.hpp"
#include "titlerun/run_sequence.hpp"
#include "titlerun/song_number.hpp"
#include "titlerun/title_run.hpp"
