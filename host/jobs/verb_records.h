// What the verbs hand a module's worker and what the worker answers, as
// records for the codec (codec.h): the requests a worker decodes and the
// results the supervisor decodes, checks (`check()`, throwing HostError)
// and uses. Each request names its verb (the job's, which picks the work)
// and, where the work answers one, its result. Data only, running no
// module code: the supervisor's verbs use them, and the native fuzz build
// decodes them too.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/base/host_error.h"
#include "host/jobs/codec.h"
#include "host/jobs/job.h"
#include "host/jobs/stress_records.h"
#include "host/model/gauge_model.h"
#include "host/reports/description.h"
#include "host/reports/picture_record.h"
#include "host/reports/preview_writer.h"
#include "host/simulation/host_model.h"

namespace gauge_host::jobs {

// Host variables given values before a verb's work: id and value, in order.
using VariableSets = std::vector<std::pair<std::uint32_t, double>>;

struct ClickResult;
struct RenderResult;
struct ValuesResult;
struct BitmapsResult;

struct ClickRequest {
  static constexpr const char* verb = "click";
  using Result = ClickResult;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t action = 0;
  bool picture = false;
  VariableSets sets;
  template <class Io>
  void fields(Io& io) {
    io(x, y, action, picture, sets);
  }
};

struct ClickedArea {
  std::uint32_t number = 0;  // see click_area_number()
  Box box;
  template <class Io>
  void fields(Io& io) {
    io(number, box);
  }
};

struct ClickResult {
  std::vector<std::uint32_t> variables_read;
  std::string tooltip;
  std::int32_t cursor = 0;
  std::optional<ClickedArea> area;
  std::vector<EventOutcome> events;
  std::vector<std::pair<std::uint32_t, double>> variables;  // every variable afterwards
  std::optional<PictureRecord> picture;
  template <class Io>
  void fields(Io& io) {
    io(variables_read, tooltip, cursor, area, events, variables, picture);
  }
  void check() const {
    if (picture) picture->check();
  }
  void check(const ClickRequest& request) const {
    if (request.picture && !picture) throw HostError("no picture");
  }
};

struct RenderRequest {
  static constexpr const char* verb = "render";
  using Result = RenderResult;
  VariableSets sets;
  template <class Io>
  void fields(Io& io) {
    io(sets);
  }
};

struct RenderResult {
  std::vector<std::uint32_t> variables_read;
  PictureRecord picture;
  template <class Io>
  void fields(Io& io) {
    io(variables_read, picture);
  }
  void check() const { picture.check(); }
};

struct DescribeRequest {
  static constexpr const char* verb = "describe";
  using Result = Description;
  template <class Io>
  void fields(Io&) {}
};

struct ValuesRequest {
  static constexpr const char* verb = "values";
  using Result = ValuesResult;
  std::vector<double> inputs;
  template <class Io>
  void fields(Io& io) {
    io(inputs);
  }
};

enum class Axis : std::uint32_t { value, horizontal, vertical };
constexpr bool wire_valid(Axis axis) { return axis <= Axis::vertical; }

struct CallbackReturns {
  std::uint32_t element = 0;  // in drawing order
  ElementKind kind = ElementKind::static_image;
  Axis axis = Axis::value;
  std::uint32_t variable = 0;
  std::vector<double> returns;  // one for each input, in order
  template <class Io>
  void fields(Io& io) {
    io(element, kind, axis, variable, returns);
  }
};

struct ValuesResult {
  std::vector<CallbackReturns> callbacks;
  template <class Io>
  void fields(Io& io) {
    io(callbacks);
  }
  void check(const ValuesRequest& request) const {
    for (const CallbackReturns& c : callbacks)
      if (c.returns.size() != request.inputs.size()) throw HostError("a callback with other returns than values asked");
  }
};

struct BitmapsRequest {
  static constexpr const char* verb = "bitmaps";
  using Result = BitmapsResult;
  template <class Io>
  void fields(Io&) {}
};

struct Bitmap {
  std::uint32_t id = 0;
  bool see_through = false;  // drawn as any element but the root: black is transparent
  PictureRecord picture;
  template <class Io>
  void fields(Io& io) {
    io(id, see_through, picture);
  }
};

struct BitmapsResult {
  std::vector<Bitmap> bitmaps;
  template <class Io>
  void fields(Io& io) {
    io(bitmaps);
  }
  void check() const {
    std::set<std::pair<std::uint32_t, bool>> seen;
    for (const Bitmap& b : bitmaps) {
      if (b.id > max_bitmap_id || !seen.insert({b.id, b.see_through}).second)
        throw HostError("bitmap " + std::to_string(b.id) + " twice or out of range");
      b.picture.check();
    }
  }
};

struct PreviewRequest {
  static constexpr const char* verb = "preview";
  using Result = PreviewResult;
  template <class Io>
  void fields(Io&) {}
};

// What check asks of a module's worker: the drive, drawing or not as the
// file check found the pictures, or stress lives instead.
struct CheckRequest {
  static constexpr const char* verb = "check";
  bool drawable = false;
  std::optional<StressRequest> stress;
  template <class Io>
  void fields(Io& io) {
    io(drawable, stress);
  }
};

// The job of `Request`'s verb on `module`.
template <class Request>
Job job_for(const std::string& module, const Request& request) {
  return {Request::verb, module, encode(request)};
}

}  // namespace gauge_host::jobs
