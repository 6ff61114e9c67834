// SHA-256 and HMAC-SHA-256 of bytes, in lower-case hex, by the system's own
// cryptography (bcrypt). Throws HostError when the system has none.
#pragma once

#include <string>
#include <string_view>

namespace gauge_host {

std::string sha256_hex(std::string_view bytes);
std::string hmac_sha256_hex(std::string_view key, std::string_view message);

}  // namespace gauge_host
