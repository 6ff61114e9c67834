// The records of a worker's job and answer: the first byte picks the record
// (see worker_records.h), the rest are its bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "worker_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::decode_as_kind(data[0], std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  return 0;
}
