// The supervisor's own process and threads, closed to its workers. A worker
// runs as a restricted copy of the supervisor's user, so anything that
// grants that user a right grants it to every worker too: the supervisor's
// objects grant nothing to anyone by name (its own handles are not
// checked), the owner only reading the rights.
#pragma once

#include <windows.h>

namespace gauge_host {

// For a thread the supervisor starts: closed from its first instruction.
SECURITY_ATTRIBUTES* closed_to_workers();

// Before each worker starts: the supervisor's standard handles made
// uninheritable, its process closed, the default its token gives objects
// made later (by the system or the C runtime, on Windows) closed, and every
// thread it has now closed, those made since the last worker started too
// (Wine gives a thread made without a descriptor none, open to all).
void keep_to_itself();

}  // namespace gauge_host
