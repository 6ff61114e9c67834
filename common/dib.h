// The bitmap format of gauge module resources: a device-independent bitmap
// without a file header, exactly as the host loads it from a module.
//
//   40-byte BITMAPINFOHEADER: width, height > 0 (rows stored bottom row first),
//   1 plane, 8 or 24 bits per pixel, no compression, image size = stride x
//   height, colours-used = palette entries (0 for 24 bits), colours-important 0;
//   then, for 8 bits, the palette: colours-used entries of (blue, green, red, 0);
//   then the rows, each padded to a multiple of 4 bytes. Nothing follows.
//
// Portable code only (no Windows, no rendering library): the art tool that
// writes module bitmaps and the gauge host that reads them both use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dib {

inline constexpr std::size_t info_header_size = 40;
inline constexpr int max_palette_entries = 256;

// A decoded picture. `pixels` holds the rows top row first, unpadded: one
// palette index per pixel at 8 bits, three bytes R, G, B per pixel at 24 bits.
struct Dib {
  int width = 0;
  int height = 0;
  int bits = 0;                     // 8 or 24
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB; empty at 24 bits
  std::vector<std::uint8_t> pixels;
};

// Bytes of one stored row, padded to a multiple of 4.
std::size_t row_stride(int width, int bits);
// Bytes of the whole resource: header, palette and padded rows.
std::size_t resource_size(int width, int height, int bits, int palette_entries);

// Whether `picture` can be stored: sizes positive, 8 bits with 1..256 palette
// entries and every index inside the palette, or 24 bits with no palette,
// and as many pixel bytes as width x height x bytes per pixel.
// On false, `error` says what is wrong.
bool validate(const Dib& picture, std::string& error);

// The resource bytes of `picture`. Throws std::invalid_argument with the
// reason from validate() when it cannot be stored.
std::vector<std::uint8_t> encode_dib(const Dib& picture);

// Reads resource bytes, accepting only the format above, exactly sized.
// On false, `out` is unspecified and `error` names the first fault found
// (for example "palette holds 300 entries; at most 256").
bool decode_dib(const std::uint8_t* data, std::size_t size, Dib& out, std::string& error);

// Colour of the pixel at column x, row y (row 0 at the top) as 0x00RRGGBB.
// x and y must lie inside the picture.
std::uint32_t pixel_rgb(const Dib& picture, int x, int y);

// What a picture may do with pure black, the colour the host leaves
// see-through when it draws a picture over another.
enum class Black {
  see_through,  // allowed; an 8-bit picture that holds black has it at entry 0
  forbidden,    // the picture lies under everything: no pixel may be black
};

struct Box {  // inclusive pixel columns and rows
  int left, top, right, bottom;
};

// What the panel expects of one bitmap resource.
struct PictureRules {
  int width = 0;
  int height = 0;
  int bits = 0;
  int palette_entries = 0;  // exact count at 8 bits; 0 at 24 bits
  Black black = Black::see_through;
  // When set, the non-black pixels must reach exactly this box: none outside
  // it, and at least one in each of its outer columns and rows.
  std::optional<Box> content;
};

// Every way `picture` breaks `rules`, one sentence each; empty when it keeps
// them all. Checks size, depth, palette count, resulting resource size, the
// black rules and the content box.
std::vector<std::string> check_picture(const Dib& picture, const PictureRules& rules);

}  // namespace dib
