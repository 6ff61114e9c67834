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

#include <cstddef>
#include <string>
#include <string_view>

namespace gauge_host {

std::string printable(std::string_view text);

// Whether a terminal acts on character `c` rather than showing it: the C0
// controls, DEL, the C1 controls, the line and paragraph separators, and
// the direction marks, embeddings, overrides and isolates. Every text the
// host writes escapes these, each in its own form.
bool acts_on_terminal(char32_t c);

// The length of the UTF-8 sequence at the start of `text` (1 to 4) with
// its code point in `code`; 0 when it is no well-formed sequence (cut
// short, overlong, a surrogate, beyond U+10FFFF) or `text` is empty.
std::size_t utf8_at(std::string_view text, char32_t& code);

}  // namespace gauge_host
