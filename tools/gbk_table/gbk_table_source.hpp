#pragma once

#include <string>

#include "tools/gbk_table/gbk_table_builder.hpp"

namespace gbk_table {

// The C++ source of textconv/tables/gbk_to_unicode.cpp holding the table.
std::string gbk_table_source(const GbkTable& slots);

}  // namespace gbk_table
