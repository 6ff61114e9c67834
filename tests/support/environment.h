// Numbers the long runs take from the environment (`make soak` sets them).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// The unsigned whole number in environment variable `name`, decimal or
// 0x-hex, or `fallback` when it is unset or empty. Anything else ends the
// test program with one line naming the variable: a mistyped seed must not
// quietly run another schedule than the one asked for.
inline unsigned long number_from_environment(const char* name, unsigned long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 0);
  if (*end != '\0' || *text == '-' || value > 0xFFFFFFFFull) {
    std::fprintf(stderr, "%s='%s' is not a whole number from 0 to 4294967295\n", name, text);
    std::exit(2);
  }
  return static_cast<unsigned long>(value);
}
