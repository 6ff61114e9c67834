#include "host/jobs/answer.h"

#include "host/jobs/codec.h"

namespace gauge_host {

std::string encode_record(RecordKind kind, std::string_view payload) {
  WireWriter head;
  head.u32(static_cast<std::uint32_t>(kind)).u32(static_cast<std::uint32_t>(payload.size()));
  return head.bytes() + std::string(payload);
}

void decode_record(std::uint32_t kind, std::string_view payload, AnswerSink& into, bool& started) {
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
    case RecordKind::mark:
      into.mark(std::string(payload));
      break;
    case RecordKind::done:
      if (!payload.empty()) throw WireError("an end record with parts");
      into.done();
      break;
    default:
      throw WireError("a record of no known kind");
  }
}

}  // namespace gauge_host
