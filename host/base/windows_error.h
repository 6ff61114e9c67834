// Windows error codes in words, for one-line messages: the causes a panel
// builder meets with files in plain words of our own, anything else in the
// system's words (with no "%1" left in them).
#pragma once

#include <string>

namespace gauge_host {

std::string windows_error_text(unsigned long code);

// The cause part of "PATH: cannot be read: CAUSE" and "PATH: cannot be
// written: CAUSE" for the file functions' common failures, else the
// system's words.
std::string file_error_cause(unsigned long code);

}  // namespace gauge_host
