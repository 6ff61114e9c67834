// The threads of one process, by their ids, as the system lists them now.
#pragma once

#include <windows.h>

#include <vector>

namespace gauge_host {

struct ListedThread {
  DWORD id;
  // When it began, in the system's 100 ns units: with the id, one thread
  // for good, as an ended thread's id may be given to a new one.
  LONGLONG created;
  bool operator<(const ListedThread& other) const {
    return id != other.id ? id < other.id : created < other.created;
  }
};

// False (with the last error set) when the system gives no list, or does
// not list the process.
bool list_threads(DWORD process_id, std::vector<ListedThread>& threads);

}  // namespace gauge_host
