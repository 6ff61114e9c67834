// A module file's bytes, read before the loader maps it: what the host
// trusts about the image (its extent, sections and directories) comes from
// these, which the module's code cannot change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gauge_host {

// The whole file. Throws HostError saying plainly why not: it does not
// exist, is a folder, cannot be read, or is larger than any module.
std::vector<std::uint8_t> read_module_file(const std::string& path);

// How many files read_module_file has read whole in this process: the
// supervisor's check of a module reads it once, which a test holds it to.
std::size_t module_files_read();

}  // namespace gauge_host
