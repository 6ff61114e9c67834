#include "host/loading/module_bytes.h"

#include <utility>

#include "host/loading/model_reader.h"

namespace gauge_host {

ModuleBytes::ModuleBytes(const std::uint8_t* file, std::size_t size, const std::string& path)
    : layout_(read_image_layout(file, size, path)),
      mapped_(map_image(file, size, layout_)),
      image_(path, layout_, layout_.image_base, mapped_.data()) {}

const GaugeModel& ModuleBytes::model() const {
  if (!model_) {
    GaugeModel model = read_module_model(image_);
    model.module_path = image_.path();
    model_ = std::move(model);
  }
  return *model_;
}

}  // namespace gauge_host
