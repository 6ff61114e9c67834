#include "host/loading/file_gauge.h"

#include "host/loading/module_file.h"

namespace gauge_host {

FileGauge::FileGauge(const std::string& path)
    : path_(path), file_(read_module_file(path)), bytes_(file_.data(), file_.size(), path) {}

const GaugeModel& FileGauge::model() const {
  if (!model_) model_ = bytes_.model();
  return *model_;
}

}  // namespace gauge_host
