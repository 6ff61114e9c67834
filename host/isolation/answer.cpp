#include "host/isolation/answer.h"

#include "host/isolation/wire.h"

namespace gauge_host {

std::string encode_record(RecordKind kind, std::string_view payload) {
  WireWriter head;
  head.u32(static_cast<std::uint32_t>(kind)).u32(static_cast<std::uint32_t>(payload.size()));
  return head.bytes() + std::string(payload);
}

std::string encode_finding(const Finding& finding) {
  WireWriter w;
  w.u32(finding.severity == Finding::Severity::fault ? 0 : 1).text(finding.id).text(finding.text);
  return w.bytes();
}

std::string encode_file(const std::string& name, std::string_view bytes) {
  WireWriter w;
  w.text(name).text(bytes);
  return w.bytes();
}

std::size_t decode_records(std::string_view bytes, Answer& answer, bool& started) {
  std::size_t used = 0;
  while (bytes.size() - used >= 8 && !answer.complete) {
    WireReader head(bytes.substr(used, 8));
    const std::uint32_t kind = head.u32();
    const std::uint32_t size = head.u32();
    if (bytes.size() - used - 8 < size) break;
    WireReader r(bytes.substr(used + 8, size));
    switch (static_cast<RecordKind>(kind)) {
      case RecordKind::started:
        started = true;
        break;
      case RecordKind::finding: {
        Finding f;
        const std::uint32_t severity = r.u32();
        if (severity > 1) throw WireError("a finding of no known level");
        f.severity = severity == 0 ? Finding::Severity::fault : Finding::Severity::note;
        f.id = r.text();
        f.text = r.text();
        answer.findings.push_back(std::move(f));
        break;
      }
      case RecordKind::text:
        answer.out += r.text();
        break;
      case RecordKind::error:
        answer.errors.push_back(r.text());
        break;
      case RecordKind::file: {
        OutputFile file;
        file.name = r.text();
        file.bytes = r.text();
        answer.files.push_back(std::move(file));
        break;
      }
      case RecordKind::done:
        answer.exit_code = static_cast<int>(r.u32());
        answer.complete = true;
        break;
      default:
        throw WireError("a record of no known kind");
    }
    if (!r.at_end()) throw WireError("a record longer than its parts");
    used += 8 + size;
  }
  return used;
}

}  // namespace gauge_host
