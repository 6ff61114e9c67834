#include "host/isolation/answer.h"

#include "host/isolation/codec.h"

namespace gauge_host {

std::string encode_record(RecordKind kind, std::string_view payload) {
  WireWriter head;
  head.u32(static_cast<std::uint32_t>(kind)).u32(static_cast<std::uint32_t>(payload.size()));
  return head.bytes() + std::string(payload);
}

std::size_t decode_records(std::string_view bytes, AnswerSink& into, bool& started) {
  std::size_t used = 0;
  bool done = false;
  while (!done && bytes.size() - used >= 8) {
    WireReader head(bytes.substr(used, 8));
    const std::uint32_t kind = head.u32();
    const std::uint32_t size = head.u32();
    if (bytes.size() - used - 8 < size) break;
    const std::string_view payload = bytes.substr(used + 8, size);
    switch (static_cast<RecordKind>(kind)) {
      case RecordKind::started:
        if (!payload.empty()) throw WireError("a start record with parts");
        started = true;
        break;
      case RecordKind::finding:
        into.finding(decode<Finding>(payload));
        break;
      case RecordKind::result:
        into.result(std::string(payload));
        break;
      case RecordKind::error:
        into.error(decode<JobError>(payload));
        break;
      case RecordKind::done:
        if (!payload.empty()) throw WireError("an end record with parts");
        into.done();
        done = true;
        break;
      default:
        throw WireError("a record of no known kind");
    }
    used += 8 + size;
  }
  return used;
}

}  // namespace gauge_host
