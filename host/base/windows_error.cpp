#include "host/base/windows_error.h"

#include <windows.h>

#include "host/base/path_text.h"

namespace gauge_host {

std::string windows_error_text(unsigned long code) {
  wchar_t text[512] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                 sizeof text / sizeof text[0], nullptr);
  std::wstring message = text;
  // An insert the message expects would name the file, which our line names already.
  for (std::size_t at; (at = message.find(L" %1")) != std::wstring::npos;) message.erase(at, 3);
  for (std::size_t at; (at = message.find(L"%1")) != std::wstring::npos;) message.erase(at, 2);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' ||
                              message.back() == L'.')) {
    message.pop_back();
  }
  if (message.empty()) return "Windows error " + std::to_string(code);
  std::string words = utf8_from_wide(message);
  // Our lines go on after the cause: it starts in lower case like the rest.
  if (words.size() > 1 && words[0] >= 'A' && words[0] <= 'Z' && !(words[1] >= 'A' && words[1] <= 'Z'))
    words[0] = static_cast<char>(words[0] - 'A' + 'a');
  return words;
}

std::string file_error_cause(unsigned long code) {
  switch (code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return "permission denied";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "the disk is full";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "another program has it open";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "does not exist";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return "not a valid file name";
    case ERROR_FILENAME_EXCED_RANGE:
      return "the name is too long";
    default:
      return windows_error_text(code);
  }
}

}  // namespace gauge_host
