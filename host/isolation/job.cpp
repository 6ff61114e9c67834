/*
 * Passes a job through the codec, to bytes and back again.
 */
#include "host/isolation/job.h"

#include "host/isolation/codec.h"

namespace gauge_host {

std::string encode_job(const Job& job) { return encode(job); }

Job decode_job(std::string_view bytes) { return decode<Job>(bytes); }

}  // namespace gauge_host
