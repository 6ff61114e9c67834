/*
 * First fontconfig is narrowed to a given list of font files, for the whole process; then librsvg
 * draws SVG text held in memory onto a cairo surface painted black, and the pixels are copied out
 * into a Canvas. A stored picture takes the opposite route, pixel by pixel onto a cairo surface
 * and out as a PNG. The steps share nothing but fontconfig's current configuration. Failures come
 * back as false with the reason in the error string.
 */
#include "tools/art/rasterise.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>

#include <sstream>

#include "tools/art/owned.h"

namespace {

// Copies the message out before freeing the error, so the caller's pointer must not be used
// afterwards. A null error is accepted.
std::string take_message(GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

}  // namespace

bool use_only_fonts(const std::vector<std::string>& files, std::string& error) {
  // An empty configuration: no system font directories, no configuration
  // files of the machine or the user, only the fonts added here.
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) {
    error = "cannot make a font configuration";
    return false;
  }
  for (const std::string& file : files) {
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()))) {
      error = "font file " + file + " cannot be read";
      FcConfigDestroy(config);
      return false;
    }
  }
  if (!FcConfigSetCurrent(config)) {
    error = "cannot use the font configuration";
    FcConfigDestroy(config);
    return false;
  }
  FcConfigDestroy(config);  // the current configuration holds its own reference
  return true;
}

bool rasterise_svg(const std::string& svg, const std::string& base_path, int width, int height,
                   Canvas& out, std::string& error) {
  GError* gerror = nullptr;
  // The stream reads the string's own buffer without copying it; the null destroy function leaves
  // that buffer to the string, which must outlive the stream.
  OwnedObject stream(g_memory_input_stream_new_from_data(svg.data(), static_cast<gssize>(svg.size()),
                                                    nullptr));
  OwnedObject base(g_file_new_for_path(base_path.c_str()));
  OwnedObject handle(rsvg_handle_new_from_stream_sync(static_cast<GInputStream*>(stream.get()),
                                                 static_cast<GFile*>(base.get()),
                                                 RSVG_HANDLE_FLAGS_NONE, nullptr, &gerror));
  if (!handle) {
    error = "SVG cannot be read: " + take_message(gerror);
    return false;
  }
  RsvgHandle* rsvg = static_cast<RsvgHandle*>(handle.get());
  // Set before the size is asked for, because it decides what physical units come to: at 96 dpi, a
  // width of 1in counts as 96 pixels.
  rsvg_handle_set_dpi(rsvg, 96.0);

  double svg_width = 0, svg_height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(rsvg, &svg_width, &svg_height)) {
    error = "SVG declares no width and height in pixels";
    return false;
  }
  // Whole numbers are exact in a double, so plain comparison is enough; a declared width of 100.5
  // fails against 100.
  if (svg_width != width || svg_height != height) {
    std::ostringstream text;
    text << "SVG is " << svg_width << " x " << svg_height << " pixels; the picture is " << width
         << " x " << height;
    error = text.str();
    return false;
  }

  OwnedSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  OwnedContext cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  // With opaque black underneath, each pixel ends fully opaque, so cairo's premultiplied channels
  // are the plain colours and the alpha byte can be masked off below.
  cairo_paint(cr.get());
  const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  if (!rsvg_handle_render_document(rsvg, cr.get(), &viewport, &gerror)) {
    error = "SVG cannot be drawn: " + take_message(gerror);
    return false;
  }
  cairo_surface_flush(surface.get());

  out.width = width;
  out.height = height;
  out.rgb.resize(static_cast<std::size_t>(width) * height);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    // Rows are found by the stride, which may be more than four bytes times the width. Each pixel
    // is a native-endian word, so reading it whole avoids depending on byte order.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x) out.rgb[static_cast<std::size_t>(y) * width + x] = row[x] & 0xFFFFFF;
  }
  return true;
}

bool write_png(const dib::Dib& picture, const std::string& path, std::string& error) {
  OwnedSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height));
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < picture.width; ++x) row[x] = dib::pixel_rgb(picture, x, y);
  }
  // Cairo has to be told that the pixels were changed directly, not through its own drawing calls.
  cairo_surface_mark_dirty(surface.get());
  if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}
