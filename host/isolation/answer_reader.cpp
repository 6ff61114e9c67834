#include "host/isolation/answer_reader.h"

#include "host/isolation/wire.h"

namespace gauge_host {
namespace {

constexpr std::size_t head_size = 8;  // kind and length

std::uint32_t u32_at(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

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
      const std::size_t size = u32_at(pending_, used + 4);
      if (size > byte_limit_) {
        too_large_ = true;
        break;
      }
      if (pending_.size() - used - head_size < size) break;
      const std::string_view record(pending_.data() + used, head_size + size);
      // Findings past the ones kept are counted, not held.
      if (u32_at(record, 0) == static_cast<std::uint32_t>(RecordKind::finding) &&
          collector_.answer.findings.size() >= most_findings) {
        ++findings_left_out_;
      } else {
        decode_records(record, collector_, started_);
      }
      used += record.size();
    }
  } catch (const WireError&) {
    malformed_ = true;
  }
  pending_.erase(0, used);
  if (too_large_ || malformed_) pending_.clear();
}

}  // namespace gauge_host
