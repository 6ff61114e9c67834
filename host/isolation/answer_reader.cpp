/*
 * Rebuilds records from chunks that may be cut anywhere: bytes gather in pending_, whole records
 * at its front are decoded into the collector, and a partial one waits for the next call. Parts
 * collected before a limit or a malformed record stay available.
 */
#include "host/isolation/answer_reader.h"

#include "host/isolation/wire.h"

namespace gauge_host {
namespace {

constexpr std::size_t head_size = 8;  // kind and length

}  // namespace

void AnswerReader::take(std::string_view bytes) {
  if (collector_.answer.complete || too_large_ || malformed_) return;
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
      // Checked before waiting for the payload, since a record this long could never arrive within
      // the limit.
      if (size > byte_limit_) {
        too_large_ = true;
        break;
      }
      // Subtracting is safe from wrapping, as the loop condition guarantees a whole head.
      if (pending_.size() - used - head_size < size) break;
      // Findings past the ones kept are counted, not held.
      if (kind == static_cast<std::uint32_t>(RecordKind::finding) &&
          collector_.answer.findings.size() >= most_findings) {
        // Skipped undecoded, so its payload is not checked.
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
  if (too_large_ || malformed_) pending_.clear();
}

}  // namespace gauge_host
