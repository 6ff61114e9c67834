// Where a verb's outputs go, made once from the path the user gave and
// checked there, before the verb does any work or prints anything. Each
// holds the path as given (for messages and the launcher's records) and as
// the system's path, converted once; the writers take these, never a plain
// string, so nothing is written to a path that was not checked.
//
// Every problem with an output reads "PATH: cannot be written: CAUSE", CAUSE
// one of "the folder F does not exist", "it is a folder", "it is a file,
// not a folder", "permission denied", "the disk is full", "the name is too
// long (...)", "the file system is read-only", "the folder F is on the
// system's proc file system, which holds no files", or the system's words
// for anything rarer.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gauge_host {

class OutputFolder;

class OutputFile {
 public:
  // A file that can be made or replaced. Throws HostError otherwise.
  static OutputFile checked(const std::string& given);

  const std::string& text() const { return text_; }
  const std::filesystem::path& path() const { return path_; }
  // Its folder as given ("" for the working folder), for the causes.
  const std::string& folder() const { return folder_; }

 private:
  friend class OutputFolder;
  explicit OutputFile(std::string text);

  std::string text_;
  std::filesystem::path path_;
  std::string folder_;
};

class OutputFolder {
 public:
  // An existing folder that can be written into, or a missing one whose
  // parent folder can. Throws HostError otherwise.
  static OutputFolder checked(const std::string& given);

  // Makes the folder if it is missing; throws HostError when it cannot.
  void make() const;
  // The file `name` in it, joined with the separator the user wrote: the
  // folder's check stands for it.
  OutputFile file(std::string_view name) const;

  const std::string& text() const { return text_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  OutputFolder(std::string text, std::filesystem::path path);

  std::string text_;
  std::filesystem::path path_;
};

// Refused before anything runs when one of `outputs` is one of the run's
// modules (the same file however its path is written).
void refuse_outputs_over_modules(const std::vector<OutputFile>& outputs, const std::vector<std::string>& modules);

}  // namespace gauge_host
