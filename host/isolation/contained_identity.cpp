#define _CRT_RAND_S  // rand_s, for each worker's own SID
#include "host/isolation/contained_identity.h"

#include <sddl.h>

#include <cstdlib>
#include <string>

#include "host/base/host_error.h"
#include "host/isolation/security_calls.h"

namespace gauge_host {
namespace {

std::vector<unsigned char> sid_from(const wchar_t* text) {
  PSID sid = nullptr;
  if (!security::ConvertStringSidToSidW(text, &sid)) cannot_start_worker("ConvertStringSidToSid");
  const auto* bytes = static_cast<const unsigned char*>(sid);
  std::vector<unsigned char> copy(bytes, bytes + security::GetLengthSid(sid));
  LocalFree(sid);
  return copy;
}

std::vector<unsigned char> token_part(HANDLE token, TOKEN_INFORMATION_CLASS which) {
  DWORD size = 0;
  security::GetTokenInformation(token, which, nullptr, 0, &size);
  std::vector<unsigned char> bytes(size);
  if (size == 0 || !security::GetTokenInformation(token, which, bytes.data(), size, &size))
    cannot_start_worker("GetTokenInformation");
  return bytes;
}

std::wstring sid_text(PSID sid) {
  wchar_t* text = nullptr;
  if (!security::ConvertSidToStringSidW(sid, &text)) cannot_start_worker("ConvertSidToStringSid");
  std::wstring copy = text;
  LocalFree(text);
  return copy;
}

}  // namespace

void cannot_start_worker(const char* what) {
  throw HostError(std::string("cannot start a worker process: ") + what + " failed (error " +
                  std::to_string(GetLastError()) + ")");
}

ContainedIdentity::ContainedIdentity() {
  unsigned a = 0, b = 0;
  if (rand_s(&a) != 0 || rand_s(&b) != 0) cannot_start_worker("rand_s");
  own_sid_ = sid_from((L"S-1-5-5-" + std::to_wstring(a) + L"-" + std::to_wstring(b)).c_str());

  HANDLE own = nullptr;
  if (!security::OpenProcessToken(GetCurrentProcess(),
                        TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT, &own))
    cannot_start_worker("OpenProcessToken");
  const Handle own_token(own);

  // Restricting SIDs: those the user already has, so that reading what the
  // user may read still works, and the worker's own, which nothing but its
  // own process and thread grant anything to.
  const std::vector<unsigned char> user = token_part(own, TokenUser);
  const std::vector<unsigned char> groups = token_part(own, TokenGroups);
  const auto* group_list = reinterpret_cast<const TOKEN_GROUPS*>(groups.data());
  std::vector<SID_AND_ATTRIBUTES> restricting;
  restricting.push_back({reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid, 0});
  for (DWORD i = 0; i < group_list->GroupCount; ++i) {
    const SID_AND_ATTRIBUTES& group = group_list->Groups[i];
    if ((group.Attributes & SE_GROUP_ENABLED) != 0 && (group.Attributes & SE_GROUP_INTEGRITY) == 0)
      restricting.push_back({group.Sid, 0});
  }
  restricting.push_back({own_sid_.data(), 0});
  std::vector<unsigned char> administrators = sid_from(L"S-1-5-32-544");
  SID_AND_ATTRIBUTES disabled = {administrators.data(), 0};
  HANDLE restricted = nullptr;
  if (!security::CreateRestrictedToken(own, DISABLE_MAX_PRIVILEGE, 1, &disabled, 0, nullptr,
                             static_cast<DWORD>(restricting.size()), restricting.data(), &restricted))
    cannot_start_worker("CreateRestrictedToken");
  token_ = Handle(restricted);

  std::vector<unsigned char> low = sid_from(L"S-1-16-4096");
  TOKEN_MANDATORY_LABEL label = {{low.data(), SE_GROUP_INTEGRITY}};
  if (!security::SetTokenInformation(restricted, TokenIntegrityLevel, &label,
                                     sizeof label + security::GetLengthSid(low.data())))
    cannot_start_worker("SetTokenInformation (integrity level)");

  // Its process and thread: everything to its own identity, nothing to the
  // owner beyond reading the rights, and labelled low so that nothing lower
  // reads or writes them.
  const std::wstring sddl =
      L"D:(A;;GA;;;" + sid_text(own_sid_.data()) + L")(A;;RC;;;OW)S:(ML;;NWNRNX;;;LW)";
  if (!security::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor_,
                                                                      nullptr))
    cannot_start_worker("ConvertStringSecurityDescriptorToSecurityDescriptor");
  objects_ = {sizeof objects_, descriptor_, FALSE};
  // What the worker makes itself without a descriptor (threads, on Windows)
  // opens the same way, not as the supervisor's closed default would.
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  TOKEN_DEFAULT_DACL own_default = {};
  if (!security::GetSecurityDescriptorDacl(descriptor_, &present, &dacl, &defaulted) || !present)
    cannot_start_worker("GetSecurityDescriptorDacl");
  own_default.DefaultDacl = dacl;
  if (!security::SetTokenInformation(restricted, TokenDefaultDacl, &own_default, sizeof own_default))
    cannot_start_worker("SetTokenInformation (default DACL)");
}

ContainedIdentity::~ContainedIdentity() {
  if (descriptor_ != nullptr) LocalFree(descriptor_);
}

}  // namespace gauge_host
