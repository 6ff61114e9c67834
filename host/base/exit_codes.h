// The gauge-host program's exit codes, the same for every verb. With several
// modules the run ends with the highest code that applies.
#pragma once

namespace gauge_host {

inline constexpr int exit_sound = 0;      // every module sound, every output written
inline constexpr int exit_fault = 1;      // a fault found, a module refused, an output not written
inline constexpr int exit_usage = 2;      // bad command line; nothing was done
inline constexpr int exit_crashed = 3;    // a module's code crashed, overflowed its stack or ended the process
inline constexpr int exit_timed_out = 4;  // a module did not answer within the time limit
inline constexpr int exit_interrupted = 130;  // Ctrl-C, Ctrl-Break or SIGINT: the run stopped
inline constexpr int exit_terminated = 143;   // the console closed, a logoff or shutdown

}  // namespace gauge_host
