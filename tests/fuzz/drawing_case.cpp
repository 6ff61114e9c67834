/*
 * Converts between raw bytes and a drawing case, in both directions. A reader moves a cursor
 * through the input while a writer appends to a buffer, and both handle the fields in the same
 * order: the element tree, click areas, callback values, then pictures. A field added, removed or
 * moved on one side must therefore change on the other, or everything after it shifts. The tree is
 * handled by recursion, with one element counter shared by all branches and a depth that starts at
 * 1 for the root.
 */
#include "drawing_case.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace fuzz {

namespace {

using gauge_host::ElementKind;
using gauge_host::ElementModel;
using gauge_host::MouseAreaModel;
using gauge_host::MouseKind;

// Borrows the input without copying it, so the bytes must outlive the reader. The cursor never
// passes the size, which keeps the subtraction in bytes() from wrapping.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Assembles the value in a zeroed buffer, so input that ends midway leaves the remaining bytes
  // zero: with only 34 12 (hex) left, a 32-bit field reads as 0x1234. The copy into the value
  // avoids unaligned access and takes the bytes in the machine's own order.
  template <typename T>
  T take() {
    T value{};
    std::uint8_t bytes[sizeof(T)] = {};
    for (std::size_t i = 0; i < sizeof(T) && at_ < size_; ++i) bytes[i] = data_[at_++];
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }
  // Caps the byte rather than wrapping it: 200 with a limit of 16 gives 16.
  std::size_t count(std::size_t limit) { return std::min<std::size_t>(take<std::uint8_t>(), limit); }
  // A coordinate or a scale: a tag byte picks one of the values at the ends
  // of the range, where arithmetic goes wrong, or says the value follows.
  std::int32_t coordinate() {
    // Zero has to stay first: exhausted input yields tag 0, which must read as 0. Tag 3 gives
    // INT32_MIN from a single byte, while a tag of 8 or more takes four further bytes.
    static constexpr std::int32_t ends[] = {0, 1, -1, INT32_MIN, INT32_MAX, INT32_MIN + 1, INT32_MAX - 1, 1 << 30};
    const auto tag = take<std::uint8_t>();
    return tag < std::size(ends) ? ends[tag] : take<std::int32_t>();
  }
  double number() {
    // Here too the first entry is what exhausted input reads as. Tags from 10 up take eight
    // further bytes.
    static constexpr double ends[] = {0.0, 1.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::denorm_min(), 0.5};
    const auto tag = take<std::uint8_t>();
    return tag < std::size(ends) ? ends[tag] : take<double>();
  }
  std::vector<std::uint8_t> bytes(std::size_t length) {
    // Cut to what is left before anything is allocated, so a huge length field costs no more than
    // the input itself.
    length = std::min(length, size_ - at_);
    std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + length);
    at_ += length;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

class Writer {
 public:
  // The type of the argument decides how many bytes are written, so callers cast kinds and counts
  // to the width that the reader takes.
  template <typename T>
  void put(T value) {
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
  }
  // The tag for "the value follows", then the value.
  void coordinate(std::int32_t value) {
    // 0xFF lies beyond both tables of end values, so even 0 or INT32_MIN is written in full, as
    // five bytes.
    put(std::uint8_t{0xFF});
    put(value);
  }
  void number(double value) {
    put(std::uint8_t{0xFF});
    put(value);
  }
  std::vector<std::uint8_t> out;
};

ElementModel read_element(Reader& in, int depth, std::size_t& elements) {
  ElementModel e;
  ++elements;
  e.kind = static_cast<ElementKind>(in.take<std::uint8_t>());
  e.bitmap_id = in.take<std::uint32_t>();
  // Braces evaluate their items from left to right, so x is read before y. Arguments in a plain
  // call would have no such order.
  e.position = {in.coordinate(), in.coordinate()};
  e.reference = {in.coordinate(), in.coordinate()};
  e.picture_count = in.take<std::uint32_t>();
  e.variable.id = in.take<std::uint32_t>();
  e.vertical_variable.id = in.take<std::uint32_t>();
  e.horizontal_scale = in.number();
  e.vertical_scale = in.number();
  for (std::size_t i = 0, n = in.count(max_case_list); i < n; ++i) {
    gauge_host::NeedlePoint p;
    p.x = in.coordinate();
    p.y = in.coordinate();
    p.value = in.number();
    e.needle_map.push_back(p);
  }
  // The count is read even where the depth or element limit then allows no children, so the next
  // field still starts in the right place. The loop checks the limits before each child because an
  // earlier child's subtree may have used up the allowance.
  const std::size_t children = in.count(max_case_list);
  for (std::size_t i = 0; i < children && depth < max_case_depth && elements < max_case_elements; ++i)
    e.children.push_back(read_element(in, depth + 1, elements));
  return e;
}

void write_element(Writer& out, const ElementModel& e, int depth, std::size_t& elements) {
  ++elements;
  out.put(static_cast<std::uint8_t>(e.kind));
  out.put(e.bitmap_id);
  out.coordinate(e.position.x);
  out.coordinate(e.position.y);
  out.coordinate(e.reference.x);
  out.coordinate(e.reference.y);
  out.put(e.picture_count);
  out.put(e.variable.id);
  out.put(e.vertical_variable.id);
  out.number(e.horizontal_scale);
  out.number(e.vertical_scale);
  const std::size_t points = std::min(e.needle_map.size(), max_case_list);
  out.put(static_cast<std::uint8_t>(points));
  for (std::size_t i = 0; i < points; ++i) {
    out.coordinate(e.needle_map[i].x);
    out.coordinate(e.needle_map[i].y);
    out.number(e.needle_map[i].value);
  }
  // Limited by what the element counter still allows: at 30 elements, five children are cut to 2.
  // The count can still exceed what gets written, when the first child's own subtree uses up the
  // rest; the reader keeps the same counter and stops at the same child.
  std::size_t children = 0;
  if (depth < max_case_depth)
    children = std::min({e.children.size(), max_case_list, max_case_elements - std::min(elements, max_case_elements)});
  out.put(static_cast<std::uint8_t>(children));
  for (std::size_t i = 0; i < children && elements < max_case_elements; ++i)
    write_element(out, e.children[i], depth + 1, elements);
}

}  // namespace

DrawingCase read_drawing_case(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  DrawingCase c;
  std::size_t elements = 0;
  c.gauge.root = read_element(in, 1, elements);
  for (std::size_t i = 0, n = in.count(max_case_list); i < n; ++i) {
    MouseAreaModel a;
    a.kind = static_cast<MouseKind>(in.take<std::uint8_t>());
    a.box = {in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()};
    a.flags = in.take<std::uint32_t>();
    c.gauge.mouse_areas.push_back(a);
  }
  for (std::size_t i = 0, n = in.count(max_case_list); i < n; ++i) c.values.push_back(in.number());
  for (std::size_t i = 0, n = in.count(max_case_list); i < n; ++i) {
    // Id and length are read in separate statements to fix their order. A repeated id keeps the
    // later bytes.
    const auto id = in.take<std::uint32_t>();
    const auto length = in.take<std::uint32_t>();
    c.pictures[id] = in.bytes(length);
  }
  return c;
}

std::vector<std::uint8_t> write_drawing_case(const DrawingCase& c) {
  Writer out;
  std::size_t elements = 0;
  write_element(out, c.gauge.root, 1, elements);
  const std::size_t areas = std::min(c.gauge.mouse_areas.size(), max_case_list);
  out.put(static_cast<std::uint8_t>(areas));
  for (std::size_t i = 0; i < areas; ++i) {
    const MouseAreaModel& a = c.gauge.mouse_areas[i];
    out.put(static_cast<std::uint8_t>(a.kind));
    out.coordinate(a.box.x);
    out.coordinate(a.box.y);
    out.coordinate(a.box.width);
    out.coordinate(a.box.height);
    out.put(a.flags);
  }
  const std::size_t values = std::min(c.values.size(), max_case_list);
  out.put(static_cast<std::uint8_t>(values));
  for (std::size_t i = 0; i < values; ++i) out.number(c.values[i]);
  const std::size_t pictures = std::min(c.pictures.size(), max_case_list);
  out.put(static_cast<std::uint8_t>(pictures));
  std::size_t written = 0;
  for (const auto& [id, bytes] : c.pictures) {
    // The map runs in ascending id order, so when there are too many pictures, those with the
    // lowest ids are kept.
    if (written++ == pictures) break;
    out.put(id);
    out.put(static_cast<std::uint32_t>(bytes.size()));
    out.out.insert(out.out.end(), bytes.begin(), bytes.end());
  }
  return out.out;
}

}  // namespace fuzz
