// Every record a worker and its supervisor exchange, decoded as the host
// decodes it: the job and every verb's request (in the worker), and the
// findings, errors and every verb's result (in the supervisor), each result
// then checked as the verb checks it. What decodes must encode back to the
// same bytes; what does not is a WireError (or, failing a result's check,
// a HostError), nothing else.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "host/jobs/verb_records.h"
#include "host/jobs/answer.h"
#include "host/jobs/codec.h"
#include "host/jobs/job.h"

namespace fuzz {

template <class Record>
void decode_as(std::string_view bytes) {
  try {
    Record record = gauge_host::decode<Record>(bytes);
    if (gauge_host::encode(record) != bytes) std::abort();  // read back otherwise than it was written
    if constexpr (requires { record.check(); }) record.check();
  } catch (const gauge_host::WireError&) {
  } catch (const gauge_host::HostError&) {
  }
}

// The results, each as its verb decodes a worker's answer.
inline void decode_as_every_result(std::string_view bytes) {
  namespace jobs = gauge_host::jobs;
  decode_as<gauge_host::Description>(bytes);
  decode_as<gauge_host::PreviewResult>(bytes);
  decode_as<jobs::RenderResult>(bytes);
  decode_as<jobs::ClickResult>(bytes);
  decode_as<jobs::ValuesResult>(bytes);
  decode_as<jobs::BitmapsResult>(bytes);
  decode_as<gauge_host::StressResult>(bytes);
}

inline constexpr int record_kinds = 14;

// The record of kind `kind` (any number: taken modulo record_kinds; from
// 11 on, every result).
inline void decode_as_kind(unsigned kind, std::string_view bytes) {
  namespace jobs = gauge_host::jobs;
  switch (kind % record_kinds) {
    case 0: return decode_as<gauge_host::Job>(bytes);
    case 1: return decode_as<gauge_host::Finding>(bytes);
    case 2: return decode_as<gauge_host::JobError>(bytes);
    case 3: return decode_as<jobs::DescribeRequest>(bytes);
    case 4: return decode_as<jobs::RenderRequest>(bytes);
    case 5: return decode_as<jobs::ClickRequest>(bytes);
    case 6: return decode_as<jobs::ValuesRequest>(bytes);
    case 7: return decode_as<jobs::BitmapsRequest>(bytes);
    case 8: return decode_as<jobs::PreviewRequest>(bytes);
    case 9: return decode_as<jobs::CheckRequest>(bytes);
    case 10: return decode_as<gauge_host::StressMark>(bytes);
    default: return decode_as_every_result(bytes);
  }
}

}  // namespace fuzz
