#include "host/isolation/closed_to_workers.h"

#include <aclapi.h>
#include <sddl.h>

#include <mutex>
#include <set>
#include <vector>

#include "host/isolation/contained_identity.h"
#include "host/isolation/handle.h"
#include "host/isolation/process_threads.h"
#include "host/isolation/security_calls.h"

namespace gauge_host {
namespace {

PSECURITY_DESCRIPTOR closed_descriptor() {
  static const PSECURITY_DESCRIPTOR descriptor = [] {
    PSECURITY_DESCRIPTOR made = nullptr;
    if (!security::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;RC;;;OW)", SDDL_REVISION_1, &made,
                                                                         nullptr))
      cannot_start_worker("ConvertStringSecurityDescriptorToSecurityDescriptor");
    return made;  // kept for the process's life
  }();
  return descriptor;
}

PACL closed_dacl() {
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  if (!security::GetSecurityDescriptorDacl(closed_descriptor(), &present, &dacl, &defaulted) || !present)
    cannot_start_worker("GetSecurityDescriptorDacl");
  return dacl;
}

// Wine gives an object's owner the standard rights whatever its DACL says
// (it knows no owner-rights entry), changing the rights among them, and a
// worker runs as the same user: so the owner becomes the administrators'
// group, which a worker holds for denying only. Windows, where a user that
// is not elevated cannot name that group, keeps the owner-rights entry.
void close_object(HANDLE object, const char* what) {
  static const std::vector<unsigned char> administrators = [] {
    std::vector<unsigned char> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    if (!security::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid.data(), &size))
      cannot_start_worker("CreateWellKnownSid");
    sid.resize(size);
    return sid;
  }();
  constexpr SECURITY_INFORMATION dacl = DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION;
  auto* owner = const_cast<unsigned char*>(administrators.data());
  if (security::SetSecurityInfo(object, SE_KERNEL_OBJECT, dacl | OWNER_SECURITY_INFORMATION, owner, nullptr,
                                closed_dacl(), nullptr) == ERROR_SUCCESS)
    return;
  if (security::SetSecurityInfo(object, SE_KERNEL_OBJECT, dacl, nullptr, nullptr, closed_dacl(), nullptr) !=
      ERROR_SUCCESS)
    cannot_start_worker(what);
}

// Objects the system makes for the process later without a descriptor of
// their own take the token's default (Windows; Wine gives them none).
void close_token_default() {
  HANDLE own = nullptr;
  if (!security::OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_DEFAULT, &own))
    cannot_start_worker("OpenProcessToken");
  const Handle token(own);
  TOKEN_DEFAULT_DACL closed = {closed_dacl()};
  if (!security::SetTokenInformation(token.get(), TokenDefaultDacl, &closed, sizeof closed))
    cannot_start_worker("SetTokenInformation (default DACL)");
}

// A thread once closed stays so: nothing but the supervisor may change its
// rights, and it does not. So each start closes only the threads made since
// the last, each known by its id and when it began.
void close_every_thread() {
  static std::mutex lock;
  static std::set<ListedThread> closed;
  const std::lock_guard<std::mutex> held(lock);
  std::vector<ListedThread> threads;
  if (!list_threads(GetCurrentProcessId(), threads)) cannot_start_worker("listing the supervisor's threads");
  std::set<ListedThread> now;
  const DWORD self = GetCurrentThreadId();
  for (const ListedThread& thread : threads) {
    now.insert(thread);
    if (closed.count(thread) != 0) continue;
    if (thread.id == self) {
      // By its own handle, whatever its rights say.
      close_object(GetCurrentThread(), "SetSecurityInfo (this thread)");
      continue;
    }
    // One the supervisor cannot open to change its rights is closed already.
    const Handle open(OpenThread(WRITE_DAC | WRITE_OWNER, FALSE, thread.id));
    if (open) close_object(open.get(), "SetSecurityInfo (a thread)");
  }
  // Those ended are forgotten: their ids may come again.
  closed = std::move(now);
}

}  // namespace

SECURITY_ATTRIBUTES* closed_to_workers() {
  static SECURITY_ATTRIBUTES attributes = {sizeof attributes, closed_descriptor(), FALSE};
  return &attributes;
}

void keep_to_itself() {
  static const bool once = [] {
    for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
      SetHandleInformation(GetStdHandle(which), HANDLE_FLAG_INHERIT, 0);
    close_object(GetCurrentProcess(), "SetSecurityInfo (the process)");
    close_token_default();
    return true;
  }();
  (void)once;
  close_every_thread();
}

}  // namespace gauge_host
