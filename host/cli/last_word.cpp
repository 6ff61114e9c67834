#include "host/cli/last_word.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "host/base/host_error.h"
#include "host/output/digest.h"
#include "host/output/output_records.h"

namespace gauge_host::cli {

namespace {

constexpr const wchar_t* variable = L"GAUGE_HOST_LAST_WORD";
// Longer than any token the launcher makes; a longer file is no token.
constexpr DWORD longest_token = 64;

std::wstring word_file;
std::string token;

std::wstring variable_value() {
  std::wstring value(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetEnvironmentVariableW(variable, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return L"";
    // On success the length excludes the closing null and is below the size; if the buffer is too
    // small, it is the size needed, null included.
    if (length < value.size()) return value.substr(0, length);
    value.resize(length);
  }
}

bool write_whole(const std::string& bytes) {
  // Opens only a file that is already there: one removed meanwhile is not made anew.
  const HANDLE file = CreateFileW(word_file.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool whole = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                       written == bytes.size());
  CloseHandle(file);
  return whole;
}

}  // namespace

void take_last_word_token() {
  word_file = variable_value();
  SetEnvironmentVariableW(variable, nullptr);
  if (word_file.empty()) return;
  const HANDLE file = CreateFileW(word_file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  char bytes[longest_token + 1];
  DWORD read = 0;
  const bool got = ReadFile(file, bytes, sizeof bytes, &read, nullptr) && read > 0 && read <= longest_token;
  CloseHandle(file);
  if (!got) return;
  token.assign(bytes, read);
  while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();
  if (!write_whole("")) token.clear();
  if (!token.empty()) gauge_host::keep_output_records();
}

int say_last_word(int exit_code) {
  std::fflush(stdout);
  std::fflush(stderr);
  if (token.empty()) return exit_code;
  try {
    const std::string signed_part = gauge_host::output_records() + std::to_string(exit_code);
    write_whole(signed_part + " " + gauge_host::hmac_sha256_hex(token, signed_part) + "\n");
  } catch (const gauge_host::HostError&) {
    // No word: the launcher says the run was cut short, which is safe.
  }
  return exit_code;
}

}  // namespace gauge_host::cli
