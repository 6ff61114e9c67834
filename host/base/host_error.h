// The one kind of failure the gauge host reports: a single line naming the
// file and what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

namespace gauge_host {

class HostError : public std::runtime_error {
 public:
  explicit HostError(const std::string& message) : std::runtime_error(message), fault_(message) {}
  HostError(const std::string& file, const std::string& fault)
      : std::runtime_error(file + ": " + fault), file_(file), fault_(fault) {}

  // The file it is about; empty when the message names none.
  const std::string& file() const { return file_; }
  // What is wrong, without the file's name.
  const std::string& fault() const { return fault_; }
  // The message, without `file`'s name in front where it starts with it: a
  // finding about that file names it already.
  std::string text_without(const std::string& file) const {
    const std::string text = what();
    return text.starts_with(file + ": ") ? text.substr(file.size() + 2) : text;
  }

 private:
  std::string file_;
  std::string fault_;
};

}  // namespace gauge_host
