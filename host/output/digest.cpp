#include "host/output/digest.h"

#include <windows.h>

#include <bcrypt.h>

#include <cstdio>

#include "host/base/host_error.h"

namespace gauge_host {

namespace {

std::string hashed(std::string_view key, bool keyed, std::string_view bytes) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  unsigned char digest[32];
  bool done = BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr,
                                          keyed ? BCRYPT_ALG_HANDLE_HMAC_FLAG : 0) == 0;
  done = done && BCryptCreateHash(algorithm, &hash, nullptr, 0,
                                  keyed ? reinterpret_cast<PUCHAR>(const_cast<char*>(key.data())) : nullptr,
                                  keyed ? static_cast<ULONG>(key.size()) : 0, 0) == 0;
  // In steps, as the call takes a 32-bit length.
  for (std::size_t at = 0; done && at < bytes.size();) {
    const ULONG step = static_cast<ULONG>(std::min<std::size_t>(bytes.size() - at, 1u << 30));
    done = BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + at)), step, 0) == 0;
    at += step;
  }
  done = done && BCryptFinishHash(hash, digest, sizeof digest, 0) == 0;
  if (hash != nullptr) BCryptDestroyHash(hash);
  if (algorithm != nullptr) BCryptCloseAlgorithmProvider(algorithm, 0);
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
