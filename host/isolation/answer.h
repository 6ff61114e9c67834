// What a job on one module hands back: findings, text for standard output,
// one-line messages for standard error, files for the supervisor to write,
// and the exit code it ended with. A worker sends each part as it is made,
// so that what came before a module's crash is not lost; the supervisor
// writes no file of an answer that did not come to its end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/reports/finding.h"

namespace gauge_host {

struct OutputFile {
  std::string name;
  std::string bytes;
};

struct Answer {
  std::vector<Finding> findings;
  std::string out;
  std::vector<std::string> errors;  // whole lines for standard error, without their end
  std::vector<OutputFile> files;
  int exit_code = 0;
  bool complete = false;  // the job came to its end
};

class AnswerSink {
 public:
  virtual ~AnswerSink() = default;
  virtual void finding(const Finding& finding) = 0;
  virtual void text(std::string_view text) = 0;
  virtual void error(const std::string& line) = 0;
  virtual void file(const std::string& name, std::string bytes) = 0;
  // The last part: the job's exit code.
  virtual void done(int exit_code) = 0;
};

// Collects the parts in memory: a job run in the supervisor's own process.
class AnswerCollector : public AnswerSink {
 public:
  void finding(const Finding& finding) override { answer.findings.push_back(finding); }
  void text(std::string_view text) override { answer.out += text; }
  void error(const std::string& line) override { answer.errors.push_back(line); }
  void file(const std::string& name, std::string bytes) override {
    answer.files.push_back({name, std::move(bytes)});
  }
  void done(int exit_code) override {
    answer.exit_code = exit_code;
    answer.complete = true;
  }

  Answer answer;
};

// The parts as a worker sends them: one record each, its kind and length
// first. The first record of every worker says it has started.
enum class RecordKind : std::uint32_t { started = 1, finding, text, error, file, done };

std::string encode_record(RecordKind kind, std::string_view payload);
std::string encode_finding(const Finding& finding);
std::string encode_file(const std::string& name, std::string_view bytes);

// Adds every whole record in `bytes` to `answer` and returns how many bytes
// they took; stops early at a record cut short. Throws WireError on
// anything that is no record at all.
std::size_t decode_records(std::string_view bytes, Answer& answer, bool& started);

}  // namespace gauge_host
