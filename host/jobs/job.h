// One verb's work on one module, as the supervisor hands it to a worker:
// the verb, the module, and the verb's own request record, encoded by the
// verb (see codec.h), and encoded itself the same way.
#pragma once

#include <string>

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

}  // namespace gauge_host
