// Bad input from whoever runs the host: a command line the verbs refuse,
// or a request that does not fit the module it is for (a point off the
// gauge). Printed as one line with the verb's name; the exit code is 2.
#pragma once

#include <stdexcept>

namespace gauge_host {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace gauge_host
