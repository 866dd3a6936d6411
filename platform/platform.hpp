// The plumbing that the programs share: the song data file, outputs with honest close-out, the
// guard that keeps outputs off the song data file, and messages. All operating system calls of
// the product are behind platform/os.hpp.
#pragma once

#include "platform/message.hpp"
#include "platform/os.hpp"
#include "platform/output.hpp"
#include "platform/output_guard.hpp"
#include "platform/song_data_file.hpp"
#include "platform/standard_streams.hpp"
