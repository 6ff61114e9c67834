// Files the host writes, written whole or not at all: the bytes go to a
// temporary file beside the target, which is then renamed over it, so a
// failed run never leaves half a picture or half a page behind.
//
// Every problem with an output reads "PATH: cannot be written: CAUSE", CAUSE
// one of "the folder F does not exist", "it is a folder", "it is a file,
// not a folder", "permission denied", "the disk is full", "the name is too
// long (...)", "the file system is read-only", "the folder F is on the
// system's proc file system, which holds no files", or the system's words
// for anything rarer.
#pragma once

#include <string>
#include <string_view>

namespace gauge_host {

// Checked before a verb does any work or prints anything: `path` names a
// file that can be made or replaced. Throws HostError otherwise.
void require_writable_file(const std::string& path);

// The same for a folder of outputs: an existing folder that can be written
// into, or a missing one whose parent folder can.
void require_writable_folder(const std::string& path);

// Makes the folder that require_writable_folder accepted, if it is missing.
void make_output_folder(const std::string& path);

// Throws HostError naming the path when it cannot be written.
void write_file_whole(const std::string& path, std::string_view bytes);

}  // namespace gauge_host
