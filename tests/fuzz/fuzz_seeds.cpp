// Writes the fuzz targets' seeds from built modules and the panel's event
// table:  fuzz_seeds OUT_DIR EVENTS.json MODULE.gau...
// Every module file seeds the reader; every bitmap it names seeds the
// decoder; every module the reader accepts seeds the drawing with its model,
// its pictures and the values that matter to it, and a worker's records and
// whole answer made from that model.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "drawing_case.h"
#include "host/base/host_error.h"
#include "host/jobs/answer.h"
#include "host/jobs/codec.h"
#include "host/jobs/job.h"
#include "host/jobs/verb_records.h"
#include "host/loading/module_bytes.h"
#include "host/loading/module_resources.h"
#include "host/simulation/life_model.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps Windows from translating line ends, which would alter a module. An empty file
// gives an empty vector; one that can't be opened throws, which ends the run in main.
std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces an existing file but creates no folders, so main has to make them first.
void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Joins the arguments with a zero byte between them and none at the end, so their boundaries
// survive: "-h" and "--set" become 2 + 1 + 5 = 8 bytes.
std::vector<std::uint8_t> text(const std::vector<std::string>& arguments) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) out.push_back(0);
    out.insert(out.end(), arguments[i].begin(), arguments[i].end());
  }
  return out;
}

// Values a gauge's callbacks may hand back: the ends and middles of its
// needle maps, its icons' pictures, and the ones no gauge expects.
std::vector<double> telling_values(const gauge_host::GaugeModel& model) {
  // These six come first so that the cut to 16 below can't drop them. That leaves room for ten
  // needle map values, taken in drawing order.
  std::vector<double> values = {0.0, 1.0, 0.5, -1.0, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity()};
  for (const gauge_host::ElementModel* e : gauge_host::drawing_order(model))
    for (const gauge_host::NeedlePoint& p : e->needle_map) values.push_back(p.value);
  if (values.size() > fuzz::max_case_list) values.resize(fuzz::max_case_list);
  return values;
}

void worker_seeds(const fs::path& out, const std::string& name, const gauge_host::GaugeModel& model);

void module_seeds(const fs::path& out, const fs::path& module) {
  const std::vector<std::uint8_t> file = read_file(module);
  const std::string name = module.stem().string();
  write_file(out / "module_reader" / (name + ".gau"), file);
  try {
    const gauge_host::ModuleBytes bytes(file.data(), file.size(), module.string());
    fuzz::DrawingCase c;
    c.gauge = bytes.model();
    for (const gauge_host::ElementModel* e : gauge_host::drawing_order(c.gauge))
      for (const std::uint32_t id : gauge_host::bitmap_ids(*e)) {
        const auto picture = gauge_host::find_resource(bytes.image(), bitmap_resource_type, id);
        if (!picture) continue;
        write_file(out / "bitmap_decoder" / (name + "-" + std::to_string(id)), *picture);
        c.pictures[id] = *picture;
      }
    c.values = telling_values(c.gauge);
    worker_seeds(out, name, c.gauge);
    write_file(out / "gauge_drawing" / name, fuzz::write_drawing_case(c));
    const gauge_host::LifeModel lives(c.gauge);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::string life = gauge_host::life_text(lives.random_life(1, i));
      write_file(out / "life_text" / (name + "-" + std::to_string(i)), {life.begin(), life.end()});
    }
  } catch (const gauge_host::HostError& error) {
    std::printf("fuzz_seeds: %s: reader seed only (%s)\n", name.c_str(), error.fault().c_str());
  }
}

void write_text(const fs::path& path, const std::string& bytes) { write_file(path, {bytes.begin(), bytes.end()}); }

// A worker's records made from a module's model, and its whole answer: the
// start record, a finding, the description as a result, the end; the
// answer's first byte is the reader target's piece size.
void worker_seeds(const fs::path& out, const std::string& name, const gauge_host::GaugeModel& model) {
  namespace jobs = gauge_host::jobs;
  gauge_host::Description description{model, {}};
  for (std::size_t i = 0; i < model.mouse_areas.size(); ++i) description.fires.push_back({{65751, 1}});
  jobs::ValuesResult values;
  for (const gauge_host::ElementModel* e : gauge_host::drawing_order(model))
    values.callbacks.push_back({e->rva, e->kind, jobs::Axis::value, e->variable.id, {0.0, 0.5, -1.0}});
  const gauge_host::PictureRecord picture{2, 1, std::string(6, '\x7f')};
  const gauge_host::Finding finding{gauge_host::FindingId::image_flags, "image flags 0x8 differ"};
  const std::vector<std::pair<unsigned, std::string>> records = {
      {0, gauge_host::encode(jobs::job_for(model.module_path, jobs::DescribeRequest{}))},
      {1, gauge_host::encode(finding)},
      {2, gauge_host::encode(gauge_host::JobError{gauge_host::JobError::Kind::usage, "the point is off the gauge"})},
      {4, gauge_host::encode(jobs::RenderRequest{{{390, 2000.0}, {14, -0.5}}})},
      {5, gauge_host::encode(jobs::ClickRequest{50, 70, 1, true, {{14, 1.0}}})},
      {6, gauge_host::encode(jobs::ValuesRequest{{-5.0, 50.0, 150.0}})},
      {9, gauge_host::encode(jobs::CheckRequest{true, gauge_host::StressRequest{7, 100, {"s4 v1=-0 c2:repeat"}, 2.5}})},
      {10, gauge_host::encode(gauge_host::StressMark{3, "s4 v1=-0 y3=nan c2:repeat s12"})},
      {11, gauge_host::encode(description)},
      {11, gauge_host::encode(values)},
      {11, gauge_host::encode(jobs::RenderResult{{390}, picture})},
      {11, gauge_host::encode(jobs::BitmapsResult{{{0x100, false, picture}, {0x1100, true, picture}}})},
      {11, gauge_host::encode(gauge_host::StressResult{100, std::nullopt, std::string("no such life")})},
  };
  for (std::size_t i = 0; i < records.size(); ++i)
    write_text(out / "worker_records" / (name + "-" + std::to_string(i)),
               std::string(1, static_cast<char>(records[i].first)) + records[i].second);
  using gauge_host::RecordKind;
  const std::string answer = gauge_host::encode_record(RecordKind::started, "") +
                             gauge_host::encode_record(RecordKind::finding, gauge_host::encode(finding)) +
                             gauge_host::encode_record(RecordKind::result, gauge_host::encode(description)) +
                             gauge_host::encode_record(RecordKind::done, "");
  write_text(out / "answer_reader" / name, std::string(1, '\x07') + answer);
}

void verb_option_seeds(const fs::path& out) {
  const std::vector<std::vector<std::string>> lines = {
      {"kel_jets.gau"},
      {"kel_tach_port.gau", "--set", "390=2000", "-o", "tach.png"},
      {"kel_tach_port.gau", "--set=0x186=-2.5e3", "--output", "x.png"},
      {"kel_search.gau", "50", "70", "--action", "repeat", "-o", "after.png"},
      {"kel_levers.gau", "-5", "12", "--action", "0x20000000"},
      {"kel_fuel.gau", "50", "-1e300", "0.5", "-.5"},
      {"--help"},
      {"-h", "--set"},
      {"a.gau", "-o", "one", "-o", "two"},
      {"a.gau", "--", "-o"},
      {"a.gau", "--set", "4294967295=inf", "--set", "1=nan"},
      {"a.gau", "--stress", "1000", "--seed", "4294967295", "--stress-time=0.5"},
      {"a.gau", "--stress-replay", "s4 v1=-0 y3=nan c2:repeat s12"},
      {"uploads", "-r", "-q", "--strict", "--jobs=2", "--junit", "c.xml", "--junit-suite", "nightly"},
      {"a.gau", "--allow", "click-area-past-edge=kel_jets.gau", "--allow=no-tooltip", "--allow-file", "allow.txt"},
      {"# expected\n  click-area-past-edge=*/KEL_J?TS.gau  \r\n\nbitmap-missing\n"},
  };
  for (std::size_t i = 0; i < lines.size(); ++i)
    write_file(out / "verb_options" / ("line-" + std::to_string(i)), text(lines[i]));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: fuzz_seeds OUT_DIR EVENTS.json MODULE.gau...\n", stderr);
    return 2;
  }
  try {
    const fs::path out = argv[1];
    for (const char* target :
         {"module_reader", "bitmap_decoder", "gauge_drawing", "verb_options", "event_table", "life_text",
          "answer_reader", "worker_records"}) {
      fs::remove_all(out / target);
      fs::create_directories(out / target);
    }
    write_file(out / "event_table" / "panel_events.json", read_file(argv[2]));
    verb_option_seeds(out);
    for (int i = 3; i < argc; ++i) module_seeds(out, argv[i]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
