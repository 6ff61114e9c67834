// The one kind of failure the gauge host reports: a single line naming the
// file and what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

namespace gauge_host {

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  HostError(const std::string& file, const std::string& fault)
      : std::runtime_error(file + ": " + fault) {}
};

}  // namespace gauge_host
