// The supervisor's last word to a launcher that runs it in a sandbox
// (scripts/gauge-host.sh): proof that the run finished, and with which exit
// code. A module that ends the supervisor from inside (even with exit code
// 0) leaves no word, and the launcher says the run was cut short.
//
// The launcher names a file in GAUGE_HOST_LAST_WORD that holds a token of its
// own making. take_last_word_token() reads the token, empties the file and
// removes the variable, before any worker starts, so that no worker inherits
// the name or finds the token; say_last_word() writes the word into the file
// at the very end: the records of the files the run wrote and removed
// (host/output/output_records.h), then "CODE MAC\n", MAC the HMAC-SHA-256
// in hex, keyed with the token, of everything before the space. The token
// itself is never written: whoever reads the word cannot make another.
// Without the variable both do nothing.
#pragma once

namespace gauge_host::cli {

void take_last_word_token();
// Returns `exit_code`, after flushing stdout and stderr and writing the word.
int say_last_word(int exit_code);

}  // namespace gauge_host::cli
