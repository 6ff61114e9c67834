// The module bitmap decoder on any bytes: it refuses with a reason or gives
// a picture that the encoder stores and the decoder reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/dib.h"
#include "host/base/host_error.h"
#include "host/draw/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dib::Dib picture;
  std::string error;
  if (!dib::decode_dib(data, size, picture, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (!dib::validate(picture, error)) std::abort();
  const std::vector<std::uint8_t> stored = dib::encode_dib(picture);
  dib::Dib again;
  if (!dib::decode_dib(stored.data(), stored.size(), again, error)) std::abort();
  if (again.width != picture.width || again.height != picture.height || again.bits != picture.bits ||
      again.palette != picture.palette || again.pixels != picture.pixels)
    std::abort();

  const gauge_host::Image image = gauge_host::to_image(picture);
  if (image.width() != picture.width || image.height() != picture.height) std::abort();
  dib::PictureRules rules{picture.width, picture.height, picture.bits, static_cast<int>(picture.palette.size()),
                          dib::Black::forbidden, dib::Box{0, 0, picture.width - 1, picture.height - 1}};
  (void)dib::check_picture(picture, rules);
  return 0;
}
