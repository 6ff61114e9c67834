// Under Wine, a module's code can make Linux system calls itself, past every
// Windows-level defence: the supervisor, its workers and Wine's server are
// one Linux user. These confine the gauge host's processes at the Linux
// level, with what the running kernel offers; on Windows they do nothing.
#pragma once

#include <cstdint>
#include <string>

namespace gauge_host {

// The supervisor, at its start: not dumpable, so that no process of the same
// user (a worker) opens its memory or its descriptors, and none of the
// launcher's descriptors handed on to the workers it starts.
void keep_supervisor_out_of_reach();

// A worker, before its module's code runs: its standard descriptors are
// /dev/null rather than the supervisor's; no new native process, no signal,
// ptrace or memory access to any process beyond itself, no socket of its own;
// no file opened for writing but /dev/null; its private memory bounded by
// `memory_bytes`; not dumpable. Returns what could not be had, in words
// ("" once all of it holds; always "" off Wine).
std::string confine_worker(std::uint64_t memory_bytes);

}  // namespace gauge_host
