// A module's own text (its gauge name, tooltip, library name, anything a
// finding quotes, an error its worker sends) as the host prints it on a
// line: every character that could end the line, move the cursor or drive
// the terminal comes out visibly escaped, so that the text stays inside
// the one line that names its module. C0 controls and DEL become \n, \r,
// \t or \xHH; C1 controls, the Unicode line and paragraph separators and
// the direction marks and overrides become \uHHHH; a byte that is not
// UTF-8 becomes \xHH. Every other letter stays as it is, the backslash too
// (Windows paths are quoted in errors): an escape a module spells out
// itself is still only text on its own line.
#pragma once

#include <string>
#include <string_view>

namespace gauge_host {

std::string printable(std::string_view text);

}  // namespace gauge_host
