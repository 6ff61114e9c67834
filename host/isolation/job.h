// One verb's work on one module, as the supervisor hands it to a worker:
// the verb, the module, and the verb's own request record, encoded by the
// verb (see codec.h).
#pragma once

#include <string>
#include <string_view>

namespace gauge_host {

struct Job {
  std::string verb;
  std::string module;
  std::string request;

  template <class Io>
  void fields(Io& io) {
    io(verb, module, request);
  }
};

std::string encode_job(const Job& job);
Job decode_job(std::string_view bytes);  // throws WireError

}  // namespace gauge_host
