#include "tests/support/run_program.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// Backslashes are held back until the next character shows what they mean, since Windows takes
// them literally unless a double quote follows. So a\b stays as it is, a"b becomes a\"b, and
// trailing backslashes are doubled to keep them from escaping the closing quote.
std::string quote(const std::string& argument) {
  std::string out = "\"";
  int backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') backslashes = backslashes * 2 + 1;
    out.append(backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

// Tests write their text in UTF-8, as the gauge host reads it.
std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  // The first call only measures; it also rejects malformed UTF-8 by returning 0, so the second
  // can convert without checking.
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
  if (length <= 0) throw std::runtime_error("not UTF-8: " + text);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
  return out;
}

double seconds_now() {
  LARGE_INTEGER t, frequency;
  QueryPerformanceCounter(&t);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Everything the pipe gives; `first_line_at` gets the time the first line
// end came (stays as it was when none did).
void drain(HANDLE pipe, std::string& into, double* first_line_at = nullptr) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    if (first_line_at != nullptr && *first_line_at < 0 && std::memchr(buffer, '\n', got) != nullptr)
      *first_line_at = seconds_now();
    into.append(buffer, got);
  }
}

}  // namespace

ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const RunOptions& options) {
  std::string command = quote(program);
  for (const std::string& a : arguments) {
    command += ' ';
    command += quote(a);
  }

  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE out_read, out_write, err_read, err_write;
  if (!CreatePipe(&out_read, &out_write, &inherit, 0) || !CreatePipe(&err_read, &err_write, &inherit, 0)) {
    throw std::runtime_error("cannot make pipes");
  }
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  PROCESS_INFORMATION process = {};
  const double started = seconds_now();
  std::wstring wide_command = wide(command);
  const std::wstring directory = wide(options.working_directory);
  if (!CreateProcessW(nullptr, wide_command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      directory.empty() ? nullptr : directory.c_str(), &startup, &process)) {
    throw std::runtime_error("cannot start " + program);
  }
  CloseHandle(out_write);
  CloseHandle(err_write);
  ProgramResult result;
  // A program that hangs is stopped, which also ends both pipes.
  std::thread watchdog([&] {
    if (WaitForSingleObject(process.hProcess, options.timeout_ms) == WAIT_TIMEOUT) {
      result.timed_out = true;
      TerminateProcess(process.hProcess, 0xDEAD);
    }
  });
  std::thread err_reader([&] { drain(err_read, result.err); });
  double first_line_at = -1;
  drain(out_read, result.out, &first_line_at);
  err_reader.join();
  watchdog.join();
  result.seconds = seconds_now() - started;
  if (first_line_at >= 0) result.first_line_seconds = first_line_at - started;
  GetExitCodeProcess(process.hProcess, &result.exit_code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(out_read);
  CloseHandle(err_read);
  return result;
}
