// The system's security calls the supervisor makes to contain its workers
// (tokens, SIDs, security descriptors), ADVAPI32's, found when first made
// (host/base/late_bound.h says why): each as the system's own by name, in
// this namespace. A call the system lacks ends the worker's start.
#pragma once

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include "host/base/late_bound.h"
#include "host/isolation/contained_identity.h"

namespace gauge_host::security {

#define GAUGE_HOST_SECURITY_CALL(name)                                                           \
  template <typename... Arguments>                                                               \
  auto name(Arguments... arguments) {                                                            \
    static decltype(::name)* const found = late_bound<decltype(::name)>(L"advapi32.dll", #name); \
    if (found == nullptr) cannot_start_worker(#name " (ADVAPI32 lacks it)");                     \
    return found(arguments...);                                                                  \
  }

GAUGE_HOST_SECURITY_CALL(ConvertSidToStringSidW)
GAUGE_HOST_SECURITY_CALL(ConvertStringSecurityDescriptorToSecurityDescriptorW)
GAUGE_HOST_SECURITY_CALL(ConvertStringSidToSidW)
// Newer MinGW-w64 import libraries take this one from ADVAPI32 too.
GAUGE_HOST_SECURITY_CALL(CreateProcessAsUserW)
GAUGE_HOST_SECURITY_CALL(CreateRestrictedToken)
GAUGE_HOST_SECURITY_CALL(CreateWellKnownSid)
GAUGE_HOST_SECURITY_CALL(GetLengthSid)
GAUGE_HOST_SECURITY_CALL(GetSecurityDescriptorDacl)
GAUGE_HOST_SECURITY_CALL(GetTokenInformation)
GAUGE_HOST_SECURITY_CALL(OpenProcessToken)
GAUGE_HOST_SECURITY_CALL(SetSecurityInfo)
GAUGE_HOST_SECURITY_CALL(SetTokenInformation)

#undef GAUGE_HOST_SECURITY_CALL

}  // namespace gauge_host::security
