// The threads of one process, by their ids, as the system lists them now.
#pragma once

#include <windows.h>

#include <vector>

namespace gauge_host {

// False (with the last error set) when the system gives no list, or does
// not list the process.
bool list_threads(DWORD process_id, std::vector<DWORD>& thread_ids);

}  // namespace gauge_host
