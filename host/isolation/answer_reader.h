// Reads a worker's answer as its bytes come, within limits: the bytes of the
// whole answer (one record is never held longer than it takes to decode it),
// and the findings kept (past a few hundred they are only counted); of a
// result or an error only the first counts. What a worker sends may have been written by its
// module's code, so a limit passed ends the answer, not the supervisor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/jobs/answer.h"

namespace gauge_host {

inline constexpr std::size_t most_findings = 300;
// The most one worker's answer may be, in bytes (less with more than eight
// workers at once: see run_jobs).
inline constexpr std::size_t largest_answer = std::size_t{64} << 20;

class AnswerReader {
 public:
  explicit AnswerReader(std::size_t byte_limit) : byte_limit_(byte_limit) {}

  // Takes the next bytes; ignored once the answer is spoilt. An answer is
  // whole only with its start record first and nothing after its end
  // record: anything else makes it malformed. A failure to allocate makes
  // it too large.
  void take(std::string_view bytes);

  bool started() const { return started_; }
  bool complete() const { return collector_.answer.complete; }
  bool too_large() const { return too_large_; }
  bool malformed() const { return malformed_; }
  std::size_t findings_left_out() const { return findings_left_out_; }
  std::uint32_t marks() const { return collector_.answer.marks; }

  Answer take_answer() { return std::move(collector_.answer); }

 private:
  void read(std::string_view bytes);

  std::size_t byte_limit_;
  std::size_t received_ = 0;
  std::string pending_;  // a record not yet whole
  AnswerCollector collector_;
  bool started_ = false, too_large_ = false, malformed_ = false;
  std::size_t findings_left_out_ = 0;
};

}  // namespace gauge_host
