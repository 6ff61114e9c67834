// The supervisor's reader of a worker's answer with its real limit, fed the
// same bytes whole, byte by byte and in pieces (the first input byte sets
// their size): it must come to the same answer every way, and a complete
// one's result is decoded as every verb decodes it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/isolation/answer_reader.h"
#include "worker_records.h"

namespace {

using gauge_host::AnswerReader;

void same(AnswerReader& a, AnswerReader& b) {
  if (a.started() != b.started() || a.complete() != b.complete() || a.too_large() != b.too_large() ||
      a.malformed() != b.malformed() || a.findings_left_out() != b.findings_left_out())
    std::abort();
  const gauge_host::Answer x = a.take_answer(), y = b.take_answer();
  if (x.findings.size() != y.findings.size() || x.result != y.result || x.error.has_value() != y.error.has_value())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  AnswerReader whole(gauge_host::largest_answer), bytewise(gauge_host::largest_answer),
      pieces(gauge_host::largest_answer);
  whole.take(bytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytewise.take(bytes.substr(i, 1));
  for (std::size_t i = 0; i < bytes.size(); i += piece) pieces.take(bytes.substr(i, piece));

  if (whole.complete() && !whole.malformed() && !whole.too_large()) {
    AnswerReader again(gauge_host::largest_answer);
    again.take(bytes);
    const gauge_host::Answer answer = again.take_answer();
    if (answer.result) fuzz::decode_as_every_result(*answer.result);
  }
  AnswerReader copy(gauge_host::largest_answer);
  copy.take(bytes);
  same(whole, bytewise);
  same(copy, pieces);
  return 0;
}
