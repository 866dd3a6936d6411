// Reading a song data file: its layout, its index table, its masked title records and the
// contents of the dump of the record that lies closest to its successor. Pure: bytes come in
// through a ByteSource, values go out; nothing here prints or touches a file.
#pragma once

#include "songdata/byte_source.hpp"
#include "songdata/layout.hpp"
#include "songdata/record_dump.hpp"
#include "songdata/song_index.hpp"
#include "songdata/title_reader.hpp"
