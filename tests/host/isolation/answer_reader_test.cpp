// The supervisor's reader of a worker's answer, fed as a worker's pipe may
// bring it: an answer is whole only with its start record first and
// nothing after its end record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/isolation/answer_reader.h"
#include "host/jobs/codec.h"

namespace {

using gauge_host::AnswerReader;
using gauge_host::RecordKind;
using gauge_host::encode_record;

const std::string start = encode_record(RecordKind::started, "");
const std::string result = encode_record(RecordKind::result, "abc");
const std::string done = encode_record(RecordKind::done, "");

struct Case {
  const char* what;
  std::string bytes;
  bool complete, malformed;
};

TEST(AnswerReader, IsWholeOnlyWithItsStartFirstAndNothingAfterItsEnd) {
  const std::vector<Case> cases = {
      {"whole", start + result + done, true, false},
      {"no start record", result + done, false, true},
      {"the end first", done, false, true},
      {"a second start record", start + start + done, false, true},
      {"a byte after the end", start + result + done + "x", true, true},
      {"a record after the end", start + done + result, true, true},
  };
  for (const Case& c : cases) {
    // All at once, and byte by byte as a pipe may bring them.
    for (const bool bytewise : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (bytewise ? ", byte by byte" : ""));
      AnswerReader reader(std::size_t{64} << 20);
      if (bytewise) {
        for (const char b : c.bytes) reader.take(std::string(1, b));
      } else {
        reader.take(c.bytes);
      }
      EXPECT_EQ(reader.complete(), c.complete);
      EXPECT_EQ(reader.malformed(), c.malformed);
      if (!c.malformed) {
        EXPECT_EQ(reader.take_answer().result.value_or(""), "abc");
      }
    }
  }
}

// Items and memory are counted before they are allocated: a list of many
// empty lists, small as bytes, is refused whole.
TEST(AnswerReader, AResultThatWouldTakeTooMuchMemoryDecodedIsRefusedBeforeAllocating) {
  const std::vector<std::vector<std::uint32_t>> lists(gauge_host::most_decoded_items + 1);
  const std::string bytes = gauge_host::encode(lists);
  EXPECT_THROW(gauge_host::decode<std::vector<std::vector<std::uint32_t>>>(bytes), gauge_host::DecodedTooLarge);
  const std::vector<std::vector<std::uint32_t>> fewer(1000);
  EXPECT_EQ(gauge_host::decode<std::vector<std::vector<std::uint32_t>>>(gauge_host::encode(fewer)).size(), 1000u);
}

}  // namespace
