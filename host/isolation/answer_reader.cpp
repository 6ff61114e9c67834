#include "host/isolation/answer_reader.h"

#include <new>

#include "host/jobs/wire.h"

namespace gauge_host {
namespace {

constexpr std::size_t head_size = 8;  // kind and length

}  // namespace

void AnswerReader::take(std::string_view bytes) {
  if (too_large_ || malformed_) return;
  // Nothing may follow the end record.
  if (collector_.answer.complete) {
    if (!bytes.empty()) malformed_ = true;
    return;
  }
  try {
    read(bytes);
  } catch (const std::bad_alloc&) {
    // What the module's answer asked for, not the run's end.
    too_large_ = true;
  }
  if (too_large_ || malformed_) pending_ = std::string();
}

void AnswerReader::read(std::string_view bytes) {
  received_ += bytes.size();
  if (received_ > byte_limit_) {
    too_large_ = true;
    pending_.clear();
    return;
  }
  pending_.append(bytes);
  std::size_t used = 0;
  try {
    while (pending_.size() - used >= head_size && !collector_.answer.complete) {
      WireReader head(std::string_view(pending_).substr(used, head_size));
      const std::uint32_t kind = head.u32();
      const std::size_t size = head.u32();
      // The start record first, and only there.
      if ((kind == static_cast<std::uint32_t>(RecordKind::started)) == started_)
        throw WireError(started_ ? "a second start record" : "no start record first");
      if (size > byte_limit_) {
        too_large_ = true;
        break;
      }
      if (pending_.size() - used - head_size < size) {
        // Room for the whole record at once, not twice it as a string grows.
        pending_.reserve(used + head_size + size);
        break;
      }
      // A result, the one record that may be as large as the answer, is
      // kept in the bytes that brought it rather than copied.
      if (kind == static_cast<std::uint32_t>(RecordKind::result)) {
        std::string rest = pending_.substr(used + head_size + size);
        pending_.resize(used + head_size + size);
        pending_.erase(0, used + head_size);
        collector_.result(std::move(pending_));
        pending_ = std::move(rest);
        used = 0;
        continue;
      }
      // Findings past the ones kept are counted, not held.
      if (kind == static_cast<std::uint32_t>(RecordKind::finding) &&
          collector_.answer.findings.size() >= most_findings) {
        ++findings_left_out_;
      } else {
        decode_record(kind, std::string_view(pending_).substr(used + head_size, size), collector_, started_);
      }
      used += head_size + size;
    }
  } catch (const WireError&) {
    malformed_ = true;
  }
  pending_.erase(0, used);
  if (collector_.answer.complete && !pending_.empty()) malformed_ = true;
  // A large record's room goes with it: a worker holds only what it sent.
  if (pending_.empty()) pending_ = std::string();
}

}  // namespace gauge_host
