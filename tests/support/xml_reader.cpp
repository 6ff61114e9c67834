#include "tests/support/xml_reader.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/verb_runner.h"

namespace {

namespace fs = std::filesystem;

// A native program takes the Linux form of a path.
std::string linux_path(const fs::path& file) {
  std::string path = text_of(fs::absolute(file));
  if (path.size() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') path.erase(0, 2);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

struct Reading {
  std::string out, err, code;
};

// Wine hands a native program neither the pipes of a Windows parent nor
// its exit code: a shell keeps xmllint's outputs and code in files beside
// the one read (FILE.xmllint.out, .err, .code; the code written last).
Reading xmllint(const fs::path& file, std::vector<std::string> arguments) {
  const fs::path base = file.string() + ".xmllint";
  for (const char* part : {".out", ".err", ".code"}) fs::remove(base.string() + part);
  arguments.push_back(linux_path(file));
  arguments.insert(arguments.begin(),
                   {"-c", std::string("\"") + XMLLINT + "\" \"$@\" >\"$0.out\" 2>\"$0.err\"; echo $? >\"$0.code.part\"; "
                          "mv \"$0.code.part\" \"$0.code\"",
                    linux_path(base)});
  run_program("Z:/bin/sh", arguments);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const fs::path code = base.string() + ".code";
  while (!fs::exists(code) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Reading reading{read(base.string() + ".out"), read(base.string() + ".err"), read(code)};
  if (reading.code.empty()) reading.err += "xmllint did not finish";
  return reading;
}

}  // namespace

std::string xml_errors(const fs::path& file) {
  const Reading reading = xmllint(file, {"--noout"});
  return reading.code == "0\n" ? reading.err : "xmllint exit " + reading.code + reading.err;
}

std::string xpath_value(const fs::path& file, const std::string& expression) {
  // An end mark of its own: xmllint versions differ in the line end they add.
  const std::string mark = "#end-of-value";
  const Reading reading = xmllint(file, {"--xpath", "concat(" + expression + ", '" + mark + "')"});
  const std::size_t end = reading.out.rfind(mark);
  if (reading.code != "0\n" || end == std::string::npos)
    return "(xmllint exit " + reading.code + reading.err + ")";
  return reading.out.substr(0, end);
}
