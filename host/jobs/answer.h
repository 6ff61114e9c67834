// What a job on one module hands back, as data only: the findings it made,
// the verb's result (its own record, encoded by the verb), or the error
// that kept it from one, and the mark that it came to its end. A worker
// sends each part as it is made, so that what came before a module's crash
// is not lost. Nothing in an answer is printed or written as it is: the
// supervisor checks it, words every line, names every file and escapes the
// module's own text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/check/finding.h"

namespace gauge_host {

// Why a job gave no result. The text never names the module: whoever
// prints it does.
struct JobError {
  enum class Kind : std::uint32_t {
    usage = 1,  // the request does not fit this module (a point off the gauge): exit 2
    refused,    // the host cannot load, read or draw the module: exit 1
  };
  Kind kind = Kind::refused;
  std::string text;

  template <class Io>
  void fields(Io& io) {
    io(kind, text);
  }
};
constexpr bool wire_valid(JobError::Kind kind) {
  return kind == JobError::Kind::usage || kind == JobError::Kind::refused;
}

struct Answer {
  std::vector<Finding> findings;
  std::optional<std::string> result;  // the verb's result record, still encoded
  std::optional<JobError> error;
  bool complete = false;  // the job came to its end
  // How far a job of many steps came: the last mark it set (its own
  // record, encoded by the job) and how many it set. A worker that ends
  // mid-way leaves its mark at the step it was in.
  std::optional<std::string> mark;
  std::uint32_t marks = 0;
};

class AnswerSink {
 public:
  virtual ~AnswerSink() = default;
  virtual void finding(const Finding& finding) = 0;
  virtual void result(std::string bytes) = 0;
  virtual void error(const JobError& error) = 0;
  // A step begins; see Answer::mark.
  virtual void mark(std::string bytes) = 0;
  // The last part.
  virtual void done() = 0;
};

// Collects the parts in memory. Of a second result or error only the first
// counts: a job sends one or the other, once.
class AnswerCollector : public AnswerSink {
 public:
  void finding(const Finding& finding) override { answer.findings.push_back(finding); }
  void result(std::string bytes) override {
    if (!answer.result && !answer.error) answer.result = std::move(bytes);
  }
  void error(const JobError& error) override {
    if (!answer.result && !answer.error) answer.error = error;
  }
  void mark(std::string bytes) override {
    answer.mark = std::move(bytes);
    ++answer.marks;
  }
  void done() override { answer.complete = true; }

  Answer answer;
};

// The parts as a worker sends them: one record each, its kind and length
// first. The first record of every worker says it has started.
enum class RecordKind : std::uint32_t { started = 1, finding, result, error, done, mark };

std::string encode_record(RecordKind kind, std::string_view payload);

// Hands one whole record, its kind and its payload, to `into` (`started`
// for the start record). Throws WireError on anything that is no record.
void decode_record(std::uint32_t kind, std::string_view payload, AnswerSink& into, bool& started);

}  // namespace gauge_host
