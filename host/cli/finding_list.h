// The finding table as check prints it: one line of meaning a row for its
// --help, every row with what to do for its --list.
#pragma once

#include <string>

namespace gauge_host::cli {

// "  ID   LEVEL meaning", the meaning wrapped under itself.
std::string finding_help_rows();

// "ID: LEVEL[; stage: ...][; never allowed]", then the meaning and the
// explanation indented beneath, wrapped; a blank line between rows.
std::string finding_list();

}  // namespace gauge_host::cli
