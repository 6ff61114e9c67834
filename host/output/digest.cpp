#include "host/output/digest.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <cstdio>

#include "host/base/host_error.h"
#include "host/base/late_bound.h"

namespace gauge_host {

namespace {

// Found when first used (host/base/late_bound.h says why).
template <typename Function>
Function* bcrypt_call(const char* name) {
  Function* const found = late_bound<Function>(L"bcrypt.dll", name);
  if (found == nullptr) throw HostError("the system's SHA-256 could not be used");
  return found;
}

std::string hashed(std::string_view key, bool keyed, std::string_view bytes) {
  static auto* const open_algorithm =
      bcrypt_call<decltype(BCryptOpenAlgorithmProvider)>("BCryptOpenAlgorithmProvider");
  static auto* const create_hash = bcrypt_call<decltype(BCryptCreateHash)>("BCryptCreateHash");
  static auto* const hash_data = bcrypt_call<decltype(BCryptHashData)>("BCryptHashData");
  static auto* const finish_hash = bcrypt_call<decltype(BCryptFinishHash)>("BCryptFinishHash");
  static auto* const destroy_hash = bcrypt_call<decltype(BCryptDestroyHash)>("BCryptDestroyHash");
  static auto* const close_algorithm =
      bcrypt_call<decltype(BCryptCloseAlgorithmProvider)>("BCryptCloseAlgorithmProvider");
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  unsigned char digest[32];
  bool done =
      open_algorithm(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, keyed ? BCRYPT_ALG_HANDLE_HMAC_FLAG : 0) == 0;
  done = done && create_hash(algorithm, &hash, nullptr, 0,
                             keyed ? reinterpret_cast<PUCHAR>(const_cast<char*>(key.data())) : nullptr,
                             keyed ? static_cast<ULONG>(key.size()) : 0, 0) == 0;
  // In steps, as the call takes a 32-bit length.
  for (std::size_t at = 0; done && at < bytes.size();) {
    const ULONG step = static_cast<ULONG>(std::min<std::size_t>(bytes.size() - at, 1u << 30));
    done = hash_data(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + at)), step, 0) == 0;
    at += step;
  }
  done = done && finish_hash(hash, digest, sizeof digest, 0) == 0;
  if (hash != nullptr) destroy_hash(hash);
  if (algorithm != nullptr) close_algorithm(algorithm, 0);
  if (!done) throw HostError("the system's SHA-256 could not be used");
  std::string hex;
  for (const unsigned char byte : digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

}  // namespace

std::string sha256_hex(std::string_view bytes) { return hashed({}, false, bytes); }

std::string hmac_sha256_hex(std::string_view key, std::string_view message) { return hashed(key, true, message); }

}  // namespace gauge_host
