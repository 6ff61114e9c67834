// The module bitmap format: what encode_dib writes, that decode_dib reads it
// back, and that decode_dib refuses every malformed resource with a reason.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/dib.h"
#include "tests/support/pe_file.h"

namespace {

// The three palette entries are each used twice, and the two rows mirror each other, so a swapped
// row order shows in the bytes. The middle colour has three different channel bytes, so a swapped
// channel shows too. Encoded, it takes 40 header bytes, 3 x 4 of palette and 2 x 4 of rows: 60 in
// all, the figure that the size messages further down build on.
dib::Dib small_palette_picture() {
  dib::Dib p;
  p.width = 3;  // 3 bytes a row: one byte of padding
  p.height = 2;
  p.bits = 8;
  p.palette = {0x000000, 0x112233, 0xFFFFFF};
  p.pixels = {0, 1, 2,
              2, 1, 0};
  return p;
}

// In memory a true-colour pixel is three bytes, red first, and the top row leads. All twelve bytes
// differ, so a swap of channels, columns or rows can't go unnoticed in the encoded result.
dib::Dib small_true_colour_picture() {
  dib::Dib p;
  p.width = 2;  // 6 bytes a row: two of padding
  p.height = 2;
  p.bits = 24;
  p.pixels = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60,
              0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0};
  return p;
}

TEST(EncodeDib, WritesTheHeaderlessLayout) {
  const std::vector<std::uint8_t> bytes = dib::encode_dib(small_palette_picture());
  // An assertion that stops the test, because the reads below index the bytes by fixed offsets and
  // would run past the end of a shorter result.
  ASSERT_EQ(bytes.size(), 40u + 3 * 4 + 2 * 4);
  EXPECT_EQ(get32(bytes, 0), 40u);   // header size
  EXPECT_EQ(get32(bytes, 4), 3u);    // width
  EXPECT_EQ(get32(bytes, 8), 2u);    // height, positive: bottom row first
  EXPECT_EQ(bytes[12] | bytes[13] << 8, 1);   // planes
  EXPECT_EQ(bytes[14] | bytes[15] << 8, 8);   // bits
  EXPECT_EQ(get32(bytes, 16), 0u);   // no compression
  EXPECT_EQ(get32(bytes, 20), 8u);   // image size: stride 4 x 2 rows
  EXPECT_EQ(get32(bytes, 32), 3u);   // colours used
  EXPECT_EQ(get32(bytes, 36), 0u);   // colours important
  // Palette as blue, green, red, 0.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 44, bytes.begin() + 48),
            (std::vector<std::uint8_t>{0x33, 0x22, 0x11, 0}));
  // The bottom row first, then the top one, each padded.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 52, bytes.end()),
            (std::vector<std::uint8_t>{2, 1, 0, 0, 0, 1, 2, 0}));
}

// With no palette, the rows start right after the header at offset 40. Each row of 2 x 3 = 6 bytes
// is padded to 8, which makes the image size 16, and the colours-used field is 0.
TEST(EncodeDib, StoresTrueColourAsBlueGreenRed) {
  const std::vector<std::uint8_t> bytes = dib::encode_dib(small_true_colour_picture());
  ASSERT_EQ(bytes.size(), 40u + 2 * 8);
  EXPECT_EQ(get32(bytes, 20), 16u);
  EXPECT_EQ(get32(bytes, 32), 0u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 40, bytes.end()),
            (std::vector<std::uint8_t>{0x90, 0x80, 0x70, 0xC0, 0xB0, 0xA0, 0, 0,
                                       0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0, 0}));
}

// Each case starts from a picture that encodes and breaks one thing, so the exception can only
// come from that change.
TEST(EncodeDib, RefusesWhatCannotBeStored) {
  dib::Dib bad_index = small_palette_picture();
  // Three palette entries allow indices 0 to 2, so 3 is the first one out of range.
  bad_index.pixels[4] = 3;
  EXPECT_THROW(dib::encode_dib(bad_index), std::invalid_argument);
  dib::Dib short_pixels = small_true_colour_picture();
  // Leaves 11 bytes where 2 x 2 pixels of 3 bytes need 12.
  short_pixels.pixels.pop_back();
  EXPECT_THROW(dib::encode_dib(short_pixels), std::invalid_argument);
  dib::Dib palette_at_24 = small_true_colour_picture();
  palette_at_24.palette = {0};
  EXPECT_THROW(dib::encode_dib(palette_at_24), std::invalid_argument);
}

TEST(DecodeDib, ReadsBackWhatWasWritten) {
  for (const dib::Dib& original : {small_palette_picture(), small_true_colour_picture()}) {
    const std::vector<std::uint8_t> bytes = dib::encode_dib(original);
    dib::Dib decoded;
    std::string error;
    ASSERT_TRUE(dib::decode_dib(bytes.data(), bytes.size(), decoded, error)) << error;
    EXPECT_EQ(decoded.width, original.width);
    EXPECT_EQ(decoded.height, original.height);
    EXPECT_EQ(decoded.bits, original.bits);
    EXPECT_EQ(decoded.palette, original.palette);
    EXPECT_EQ(decoded.pixels, original.pixels);
  }
  dib::Dib decoded;
  std::string error;
  const std::vector<std::uint8_t> bytes = dib::encode_dib(small_true_colour_picture());
  ASSERT_TRUE(dib::decode_dib(bytes.data(), bytes.size(), decoded, error));
  // Column 1 of the top row, although that row is stored last. Mixing up the two coordinates would
  // give 0x708090 instead.
  EXPECT_EQ(dib::pixel_rgb(decoded, 1, 0), 0x405060u);
}

// One way to spoil a valid encoding: `damage` edits the bytes in place, and `reason` is looked for
// anywhere in the decoder's message.
struct Malformed {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> damage;
  const char* reason;  // part of the message
};

// The offsets in the table count into the 60-byte encoding of the palette picture. One byte added
// gives 61, and a lost row of 4 gives 56. The pixels begin at 40 + 12 = 52, so byte 53 is the
// second pixel of the bottom row. A change to that picture means working these numbers out again.
TEST(DecodeDib, RefusesMalformedBitmapsSayingWhy) {
  const Malformed cases[] = {
      {"truncated header", [](auto& b) { b.resize(20); }, "shorter than its 40-byte header"},
      {"file header", [](auto& b) { b.insert(b.begin(), {'B', 'M', 0, 0}); }, "file header"},
      {"top-down rows", [](auto& b) { put32(b, 8, static_cast<std::uint32_t>(-2)); }, "negative"},
      {"zero width", [](auto& b) { put32(b, 4, 0); }, "width 0"},
      {"two planes", [](auto& b) { b[12] = 2; }, "2 planes"},
      {"16 bits", [](auto& b) { b[14] = 16; }, "16 bits"},
      {"compressed", [](auto& b) { put32(b, 16, 1); }, "compression 1"},
      {"wrong image size", [](auto& b) { put32(b, 20, 0); }, "image size field is 0"},
      {"no palette count", [](auto& b) { put32(b, 32, 0); }, "colours-used is 0"},
      {"palette too big", [](auto& b) { put32(b, 32, 300); }, "colours-used is 300"},
      {"colours important", [](auto& b) { put32(b, 36, 3); }, "colours-important is 3"},
      {"extra bytes", [](auto& b) { b.push_back(0); }, "holds 61 bytes"},
      {"missing row", [](auto& b) { b.resize(b.size() - 4); }, "holds 56 bytes"},
      {"index past palette", [](auto& b) { b[53] = 7; }, "palette entry 7 of 3"},
  };
  for (const Malformed& c : cases) {
    // Encoded afresh for each case, so that one case's damage doesn't reach the next.
    std::vector<std::uint8_t> bytes = dib::encode_dib(small_palette_picture());
    c.damage(bytes);
    dib::Dib decoded;
    std::string error;
    EXPECT_FALSE(dib::decode_dib(bytes.data(), bytes.size(), decoded, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

// The unchanged picture must pass first; otherwise a problem found later might not come from the
// change under test.
TEST(CheckPicture, NamesEveryBrokenRule) {
  dib::PictureRules rules;
  rules.width = 3;
  rules.height = 2;
  rules.bits = 8;
  rules.palette_entries = 3;
  EXPECT_TRUE(dib::check_picture(small_palette_picture(), rules).empty());

  // A change may touch the picture or the rules, and both are handed over as copies made for that
  // case.
  struct Case {
    const char* name;
    std::function<void(dib::Dib&, dib::PictureRules&)> change;
    const char* problem;
  };
  // A fourth palette entry adds 4 bytes, hence 64 expected against 60, and one such change yields
  // two separate problems. Index 0 occurs twice in the pixels, hence 2 black ones. The others lie
  // in columns 1 to 2 of the top row and 0 to 1 of the bottom one, so together they span columns 0
  // to 2. The box is given by its first and last column and row, both inclusive.
  const Case cases[] = {
      {"size", [](auto&, auto& r) { r.width = 4; }, "size is 3 x 2; expected 4 x 2"},
      {"depth", [](auto&, auto& r) { r.bits = 24; }, "8 bits per pixel; expected 24"},
      {"palette", [](auto&, auto& r) { r.palette_entries = 4; }, "3 palette entries; expected 4"},
      {"byte count", [](auto&, auto& r) { r.palette_entries = 4; }, "would hold 60 bytes; expected 64"},
      {"black not first", [](auto& p, auto&) { std::swap(p.palette[0], p.palette[1]); },
       "palette entry 0 is not pure black"},
      {"black forbidden", [](auto&, auto& r) { r.black = dib::Black::forbidden; },
       "2 pixels are pure black"},
      {"content box", [](auto&, auto& r) { r.content = dib::Box{0, 0, 1, 1}; },
       "non-black pixels fill columns 0 to 2, rows 0 to 1; expected columns 0 to 1, rows 0 to 1"},
  };
  for (const Case& c : cases) {
    dib::Dib picture = small_palette_picture();
    dib::PictureRules changed = rules;
    c.change(picture, changed);
    const std::vector<std::string> problems = dib::check_picture(picture, changed);
    bool found = false;
    // Searches the whole list, because a change may break several rules and the expected text need
    // not come first.
    for (const std::string& p : problems) found |= p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": " << ::testing::PrintToString(problems);
  }
}

}  // namespace
