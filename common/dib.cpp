/*
 * Converts pictures between the unpadded, top-row-first form held in memory and the padded,
 * bottom-row-first bytes of a bitmap resource, and compares a picture with what is expected of it.
 * encode_dib and check_picture run validate first, so their later code can index palette and
 * pixels without bounds tests. decode_dib works from raw bytes and settles the header fields and
 * the total size before it reads palette or rows. The size arithmetic is shared through row_stride
 * and resource_size, and nothing is kept between calls.
 */
#include "common/dib.h"

#include <stdexcept>

namespace dib {
namespace {

std::size_t bytes_per_pixel(int bits) { return static_cast<std::size_t>(bits / 8); }

std::uint32_t read_u32(const std::uint8_t* p) {
  // Each byte is widened to unsigned before its shift; left as a promoted signed int, a top byte
  // of 0x80 or more would not fit after moving up 24 bits. Assembling byte by byte also frees the
  // caller from alignment.
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
std::int32_t read_i32(const std::uint8_t* p) { return static_cast<std::int32_t>(read_u32(p)); }
std::uint16_t read_u16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Taking long long makes a pixel byte print as a number rather than as a character.
std::string str(long long v) { return std::to_string(v); }

}  // namespace

std::size_t row_stride(int width, int bits) {
  // Adding 3 before the division rounds up: 150 pixels at 8 bits give 153 / 4 * 4 = 152, and 33
  // pixels at 24 bits give 102 / 4 * 4 = 100.
  return (static_cast<std::size_t>(width) * bytes_per_pixel(bits) + 3) / 4 * 4;
}

std::size_t resource_size(int width, int height, int bits, int palette_entries) {
  // A 150 x 150 picture at 8 bits with 256 entries makes 40 + 1024 + 152 * 150 = 23864 bytes.
  return info_header_size + 4 * static_cast<std::size_t>(palette_entries) +
         row_stride(width, bits) * static_cast<std::size_t>(height);
}

bool validate(const Dib& picture, std::string& error) {
  // The upper limit also bounds the size arithmetic: 32768 x 32768 x 3 is 3221225472, which still
  // fits an unsigned 32-bit size.
  if (picture.width <= 0 || picture.height <= 0 || picture.width > 0x8000 ||
      picture.height > 0x8000) {
    error = "size " + str(picture.width) + " x " + str(picture.height) + " is not a picture size";
    return false;
  }
  if (picture.bits != 8 && picture.bits != 24) {
    error = str(picture.bits) + " bits per pixel; only 8 and 24 are stored";
    return false;
  }
  // A pixel is one byte, so entries past 256 could not be reached by any index.
  if (picture.bits == 8 &&
      (picture.palette.empty() || picture.palette.size() > max_palette_entries)) {
    error = "an 8-bit picture needs 1 to 256 palette entries, not " + str(picture.palette.size());
    return false;
  }
  if (picture.bits == 24 && !picture.palette.empty()) {
    error = "a 24-bit picture has no palette, not " + str(picture.palette.size()) + " entries";
    return false;
  }
  const std::size_t expected = static_cast<std::size_t>(picture.width) * picture.height *
                               bytes_per_pixel(picture.bits);
  // The match must be exact, because encode_dib and pixel_rgb compute offsets into pixels from
  // width and height alone.
  if (picture.pixels.size() != expected) {
    error = "pixel data holds " + str(picture.pixels.size()) + " bytes; " + str(picture.width) +
            " x " + str(picture.height) + " at " + str(picture.bits) + " bits needs " +
            str(expected);
    return false;
  }
  if (picture.bits == 8) {
    // The position is recovered from the running index: at width 68, index 140 is column 4 of row
    // 2, counted from the top.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      if (picture.pixels[i] >= picture.palette.size()) {
        error = "pixel " + str(i % picture.width) + ", " + str(i / picture.width) +
                " uses palette entry " + str(picture.pixels[i]) + " of " +
                str(picture.palette.size());
        return false;
      }
    }
  }
  return true;
}

std::vector<std::uint8_t> encode_dib(const Dib& picture) {
  std::string error;
  if (!validate(picture, error)) throw std::invalid_argument(error);

  const std::size_t stride = row_stride(picture.width, picture.bits);
  const int entries = static_cast<int>(picture.palette.size());
  std::vector<std::uint8_t> out;
  out.reserve(resource_size(picture.width, picture.height, picture.bits, entries));

  // The order and widths of these writes are the header layout: they add up to 40 bytes and must
  // match the offsets decode_dib reads from.
  put_u32(out, info_header_size);
  put_u32(out, static_cast<std::uint32_t>(picture.width));
  put_u32(out, static_cast<std::uint32_t>(picture.height));  // positive: bottom row first
  put_u16(out, 1);                                           // planes
  put_u16(out, static_cast<std::uint16_t>(picture.bits));
  put_u32(out, 0);  // no compression
  // Counts the padded rows only, without header or palette; decode_dib refuses any other value
  // here.
  put_u32(out, static_cast<std::uint32_t>(stride * picture.height));
  put_u32(out, 0);  // horizontal resolution: not used by the host
  put_u32(out, 0);  // vertical resolution
  put_u32(out, static_cast<std::uint32_t>(entries));
  put_u32(out, 0);  // colours important: all

  for (std::uint32_t rgb : picture.palette) {
    out.push_back(static_cast<std::uint8_t>(rgb));        // blue
    out.push_back(static_cast<std::uint8_t>(rgb >> 8));   // green
    out.push_back(static_cast<std::uint8_t>(rgb >> 16));  // red
    out.push_back(0);
  }

  const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * bytes_per_pixel(picture.bits);
  // Rows go out from the last to the first, since a positive height means bottom row first. y has
  // to be signed for the loop to end after row 0.
  for (int y = picture.height - 1; y >= 0; --y) {
    const std::uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(y) * row_bytes;
    if (picture.bits == 8) {
      out.insert(out.end(), row, row + row_bytes);
    } else {
      for (int x = 0; x < picture.width; ++x) {  // stored as blue, green, red
        out.push_back(row[3 * x + 2]);
        out.push_back(row[3 * x + 1]);
        out.push_back(row[3 * x]);
      }
    }
    // Fills the row up to its stride: two zero bytes for 150 pixels at 8 bits, none when the row
    // is already a multiple of 4.
    out.insert(out.end(), stride - row_bytes, 0);
  }
  return out;
}

bool decode_dib(const std::uint8_t* data, std::size_t size, Dib& out, std::string& error) {
  // Has to come before the reads below, the last of which ends at byte 40.
  if (data == nullptr || size < info_header_size) {
    error = "bitmap of " + str(static_cast<long long>(size)) +
            " bytes is shorter than its 40-byte header";
    return false;
  }
  // Fields are picked by fixed offset. Bytes 24 to 31, the two resolutions, are not read, so their
  // values cannot cause a refusal.
  const std::uint32_t header_size = read_u32(data);
  const std::int32_t width = read_i32(data + 4);
  const std::int32_t height = read_i32(data + 8);
  const std::uint16_t planes = read_u16(data + 12);
  const std::uint16_t bits = read_u16(data + 14);
  const std::uint32_t compression = read_u32(data + 16);
  const std::uint32_t image_size = read_u32(data + 20);
  const std::uint32_t colours_used = read_u32(data + 32);
  const std::uint32_t colours_important = read_u32(data + 36);

  if (header_size != info_header_size) {
    // The first two bytes are looked at again only to explain the commonest mix-up, a whole .bmp
    // file given in place of a resource.
    error = "header size is " + str(header_size) + "; a bitmap resource has a 40-byte header" +
            (data[0] == 'B' && data[1] == 'M' ? " (this one starts with a file header)" : "");
    return false;
  }
  if (width <= 0 || width > 0x8000) {
    error = "width " + str(width) + " is not a picture width";
    return false;
  }
  // Height is read as signed so that a top-row-first bitmap shows up as negative and is refused
  // instead of being loaded upside down.
  if (height <= 0 || height > 0x8000) {
    error = "height " + str(height) + (height < 0 ? " is negative (top row first); rows must be stored bottom row first"
                                                  : " is not a picture height");
    return false;
  }
  if (planes != 1) {
    error = str(planes) + " planes; a bitmap has 1";
    return false;
  }
  if (bits != 8 && bits != 24) {
    error = str(bits) + " bits per pixel; only 8 and 24 are read";
    return false;
  }
  if (compression != 0) {
    error = "compression " + str(compression) + "; only uncompressed rows are read";
    return false;
  }
  const std::size_t stride = row_stride(width, bits);
  // An image size of 0, which the general format permits for uncompressed rows, is refused here as
  // well.
  if (image_size != stride * height) {
    error = "image size field is " + str(image_size) + "; " + str(height) + " rows of " +
            str(stride) + " bytes make " + str(stride * height);
    return false;
  }
  // Zero is refused too, although the general format takes it to mean a full palette; the count
  // must be stated because the expected size is built from it.
  if (bits == 8 && (colours_used == 0 || colours_used > max_palette_entries)) {
    error = "colours-used is " + str(colours_used) + "; an 8-bit picture holds 1 to 256 entries";
    return false;
  }
  if (bits == 24 && colours_used != 0) {
    error = "colours-used is " + str(colours_used) + "; a 24-bit picture has no palette";
    return false;
  }
  if (colours_important != 0) {
    error = "colours-important is " + str(colours_important) + ", not 0";
    return false;
  }
  // Once this equality holds, the palette and row reads below stay inside the data, and no
  // trailing bytes can go unnoticed.
  const std::size_t expected = resource_size(width, height, bits, static_cast<int>(colours_used));
  if (size != expected) {
    error = "bitmap holds " + str(static_cast<long long>(size)) + " bytes; header, palette and rows make " +
            str(static_cast<long long>(expected));
    return false;
  }

  // Filled separately and moved into `out` at the end, so a bad pixel index found halfway leaves
  // the caller's picture as it was.
  Dib picture;
  picture.width = width;
  picture.height = height;
  picture.bits = bits;
  const std::uint8_t* p = data + info_header_size;
  // p is left at the first stored row. At 24 bits the loop does not run and the rows start right
  // behind the header.
  for (std::uint32_t i = 0; i < colours_used; ++i, p += 4) {
    picture.palette.push_back(std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
  }
  const std::size_t row_bytes = static_cast<std::size_t>(width) * bytes_per_pixel(bits);
  picture.pixels.resize(row_bytes * height);
  for (int y = 0; y < height; ++y) {
    // Turns the rows over: with height 150, row 0 of the picture comes from stored row 149. The
    // source advances by stride and the destination by row_bytes, which drops the padding.
    const std::uint8_t* row = p + static_cast<std::size_t>(height - 1 - y) * stride;
    std::uint8_t* dest = picture.pixels.data() + static_cast<std::size_t>(y) * row_bytes;
    if (bits == 8) {
      for (int x = 0; x < width; ++x) {
        // Checked while copying, so a decoded 8-bit picture also meets validate's palette rule; x
        // and y in the message count from the top left.
        if (row[x] >= colours_used) {
          error = "pixel " + str(x) + ", " + str(y) + " uses palette entry " + str(row[x]) +
                  " of " + str(colours_used);
          return false;
        }
        dest[x] = row[x];
      }
    } else {
      for (int x = 0; x < width; ++x) {
        dest[3 * x] = row[3 * x + 2];
        dest[3 * x + 1] = row[3 * x + 1];
        dest[3 * x + 2] = row[3 * x];
      }
    }
  }
  out = std::move(picture);
  return true;
}

std::uint32_t pixel_rgb(const Dib& picture, int x, int y) {
  // At width 68, column 4 of row 2 is pixel 140: that index at 8 bits, bytes 420 to 422 at 24
  // bits. Nothing is bounds-checked, so the picture must satisfy validate.
  const std::size_t i = static_cast<std::size_t>(y) * picture.width + x;
  if (picture.bits == 8) return picture.palette[picture.pixels[i]];
  const std::uint8_t* p = picture.pixels.data() + 3 * i;
  return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

std::vector<std::string> check_picture(const Dib& picture, const PictureRules& rules) {
  std::vector<std::string> problems;
  std::string error;
  // A picture that fails here is reported with that one reason, since the scan below could index
  // outside its palette or pixels. Later problems are collected side by side.
  if (!validate(picture, error)) {
    problems.push_back(error);
    return problems;
  }
  if (picture.width != rules.width || picture.height != rules.height) {
    problems.push_back("size is " + str(picture.width) + " x " + str(picture.height) +
                       "; expected " + str(rules.width) + " x " + str(rules.height));
  }
  if (picture.bits != rules.bits) {
    problems.push_back(str(picture.bits) + " bits per pixel; expected " + str(rules.bits));
  }
  const int entries = static_cast<int>(picture.palette.size());
  if (entries != rules.palette_entries) {
    problems.push_back(str(entries) + " palette entries; expected " + str(rules.palette_entries));
  }
  // Can agree while the dimensions differ: widths 150 and 151 at 8 bits both have a stride of 152.
  const std::size_t bytes = resource_size(picture.width, picture.height, picture.bits, entries);
  const std::size_t expected_bytes =
      resource_size(rules.width, rules.height, rules.bits, rules.palette_entries);
  if (bytes != expected_bytes) {
    problems.push_back("resource would hold " + str(static_cast<long long>(bytes)) +
                       " bytes; expected " + str(static_cast<long long>(expected_bytes)));
  }

  // Black pixels and the box the others reach.
  long long black_pixels = 0;
  // Starts inside out, so the first non-black pixel sets all four sides. right stays -1 if there
  // is none, which the content test below relies on.
  Box reach{picture.width, picture.height, -1, -1};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (pixel_rgb(picture, x, y) == 0) {
        ++black_pixels;
        continue;
      }
      if (x < reach.left) reach.left = x;
      if (x > reach.right) reach.right = x;
      if (y < reach.top) reach.top = y;
      if (y > reach.bottom) reach.bottom = y;
    }
  }
  if (rules.black == Black::forbidden && black_pixels > 0) {
    problems.push_back(str(black_pixels) +
                       " pixels are pure black, which the host leaves see-through; this picture "
                       "lies under everything and may hold none");
  }
  // Looks only at black that pixels really use; a black palette entry no pixel refers to does not
  // count.
  if (picture.bits == 8 && black_pixels > 0 && picture.palette[0] != 0) {
    problems.push_back("picture holds pure black but palette entry 0 is not pure black");
  }
  if (rules.content) {
    const Box& want = *rules.content;
    auto box_text = [](const Box& b) {
      return "columns " + str(b.left) + " to " + str(b.right) + ", rows " + str(b.top) + " to " +
             str(b.bottom);
    };
    if (reach.right < 0) {
      // Kept apart from the comparison below because the box is still inside out here and its
      // numbers would mean nothing to the reader.
      problems.push_back("picture is all pure black; its content should fill " + box_text(want));
    } else if (reach.left != want.left || reach.top != want.top || reach.right != want.right ||
               reach.bottom != want.bottom) {
      problems.push_back("non-black pixels fill " + box_text(reach) + "; expected " +
                         box_text(want));
    }
  }
  return problems;
}

}  // namespace dib
