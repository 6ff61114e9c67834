// A gauge module loaded the way the host loads one: the library mapped by the
// real loader, its exports checked, ImportTable filled with the host's service
// table, its records read into a GaugeModel, and its callbacks callable
// through those records.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/loading/gauge_source.h"
#include "host/loading/module_image.h"
#include "host/loading/module_stage.h"
#include "host/model/fired_event.h"
#include "host/model/gauge_model.h"

namespace gauge_host {

// Every call into the module's code is marked with its stage (see
// module_stage.h): elements are numbered in drawing order from 0, click
// areas in list order from 1.
class LoadedGauge : public GaugeSource {
 public:
  // Throws HostError with a one-line message naming the file and the fault;
  // EntryRoutineException when the entry routine raised an exception the
  // loader caught.
  explicit LoadedGauge(const std::string& path);
  ~LoadedGauge();
  LoadedGauge(const LoadedGauge&) = delete;
  LoadedGauge& operator=(const LoadedGauge&) = delete;

  const GaugeModel& model() const override { return model_; }
  const std::string& path() const override { return path_; }
  const ModuleImage& image() const override { return *image_; }
  HMODULE handle() const { return module_; }
  std::uintptr_t base() const { return reinterpret_cast<std::uintptr_t>(module_); }

  // The two life-cycle entries named in Linkage.
  void startup() const;
  void shutdown() const;

  // Calls the gauge's service handler. The header argument is the gauge's own
  // header unless `header_address` is given.
  void service(std::uint32_t code, std::uint32_t extra = 0,
               std::optional<std::uint32_t> header_address = std::nullopt) const;

  // Writes `value` into the element's (first, or a slider's vertical)
  // VariableRecord, then asks the element's value callback.
  double value(const ElementModel& element, double value) const;
  double vertical_value(const ElementModel& element, double value) const;

  // Calls a click area's callback with the two arguments the host passes;
  // `action`, the mouse bits the click stands for, names the stage.
  std::uint32_t click(const MouseAreaModel& area, std::uint32_t first = 0, std::uint32_t second = 0,
                      std::uint32_t action = 0) const;

  // The one way the host clicks: calls the area's callback for `action` (as
  // click() does, with arguments 0; action 0 when the host only asks what
  // the callback fires) and returns the events it fired through
  // fire_event, in order. What the service table recorded before stays
  // recorded, and nothing of the click is left in it.
  using FiredEvent = gauge_host::FiredEvent;
  std::vector<FiredEvent> events_fired(const MouseAreaModel& area, std::uint32_t action) const;

  // An element's number in drawing order; unknown_number when it is not one
  // of this gauge's.
  static constexpr std::uint32_t unknown_number = 0xFFFFFFFF;
  std::uint32_t element_number(const ElementModel& element) const;

 private:
  double ask(const ElementModel& element, const VariableModel& variable, std::uint32_t callback_rva, double value,
             Stage stage) const;

  std::string path_;
  HMODULE module_ = nullptr;
  std::unique_ptr<ModuleImage> image_;
  GaugeModel model_;
  std::map<const ElementModel*, std::uint32_t> element_numbers_;
};

}  // namespace gauge_host
