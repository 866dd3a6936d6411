// Reading a song data file: its index table, its masked title records and the dump of the
// record that lies closest to its successor.
#pragma once

#include "songdata/byte_source.hpp"
#include "songdata/file_identity.hpp"
#include "songdata/output_file.hpp"
#include "songdata/record_dump.hpp"
#include "songdata/song_index.hpp"
#include "songdata/text_format.hpp"
#include "songdata/title_reader.hpp"
