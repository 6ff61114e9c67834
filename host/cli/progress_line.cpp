#include "host/cli/progress_line.h"

#include <windows.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "host/base/printable_text.h"

namespace gauge_host::cli {

namespace {

constexpr std::size_t narrowest = 20, widest = 1000;

std::size_t terminal_columns() {
  if (const char* given = std::getenv("GAUGE_HOST_TERMINAL_COLUMNS")) {
    const std::string_view text(given);
    std::size_t columns = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), columns);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return columns < narrowest ? 0 : std::min(columns, widest);
  }
  // A console; not a pipe, a file or NUL (which the C library calls a
  // terminal too).
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (err == nullptr || err == INVALID_HANDLE_VALUE || !GetConsoleMode(err, &mode)) return 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(err, &info)) return 80;
  const auto width = static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
  return width < narrowest ? 0 : std::min(width, widest);
}

// The first `columns` characters of UTF-8 `text`, a character a column.
std::string cut(const std::string& text, std::size_t columns, std::size_t& taken) {
  std::size_t i = 0;
  taken = 0;
  while (i < text.size() && taken < columns) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    ++taken;
  }
  return text.substr(0, i);
}

}  // namespace

ProgressLine::ProgressLine() : columns_(terminal_columns()) {}

void ProgressLine::show(const std::string& text) {
  if (!shown()) return;
  std::size_t width = 0;
  // One column short of the edge, where a terminal would wrap.
  const std::string shown = cut(printable(text), columns_ - 1, width);
  std::string line(1, '\r');
  line += shown;
  if (width < drawn_) {
    line.append(drawn_ - width, ' ');
    line += '\r';
    line += shown;
  }
  drawn_ = width;
  std::fflush(stdout);
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

void ProgressLine::clear() {
  if (!shown() || drawn_ == 0) return;
  std::string blank(drawn_ + 2, ' ');
  blank.front() = blank.back() = '\r';
  std::fputs(blank.c_str(), stderr);
  std::fflush(stderr);
  drawn_ = 0;
}

}  // namespace gauge_host::cli
