// Records a worker and its supervisor exchange, each written as a list of
// its fields once: a record type declares
//
//   template <class Io> void fields(Io& io) { io(x, y, sets); }
//
// and encode() and decode() walk that one list, so the two sides cannot
// disagree on the order. Fields may be numbers, bool, enums (checked by an
// ADL function `bool wire_valid(E)`), strings, vectors, optionals, pairs and
// records of their own (a type of a layer below, which should not know the
// wire, gets a free `wire_fields(io, value)` instead: model_fields.h and
// record_fields.h). decode() reads only what it was given and throws
// WireError on anything malformed or left over.
//
// What a record becomes when decoded is bounded too, as it is counted and
// before anything is allocated for it: a list of 16 million empty lists is
// 64 MiB of bytes but ten times that in memory. Every list item counts
// towards most_decoded_items, and its place in its list, a text's letters
// and each block the heap hands out towards most_decoded_bytes; past either
// decode() throws DecodedTooLarge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/jobs/model_fields.h"
#include "host/jobs/record_fields.h"
#include "host/jobs/wire.h"

namespace gauge_host {

// Far beyond any answer a module's records make (a few thousand items, and
// pictures of at most 4096 x 4096 pixels, three bytes each), and small
// enough that the supervisor, holding the answers of all its workers,
// decodes one with room to spare in a 32-bit address space.
inline constexpr std::size_t most_decoded_items = std::size_t{1} << 20;
inline constexpr std::size_t most_decoded_bytes = std::size_t{160} << 20;

class DecodedTooLarge : public WireError {
 public:
  DecodedTooLarge() : WireError("more than the host decodes of one answer") {}
};

class FieldWriter {
 public:
  template <class... T>
  void operator()(const T&... values) {
    (put(values), ...);
  }
  WireWriter& wire() { return out_; }

 private:
  template <class T>
  void put(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      out_.u32(value ? 1 : 0);
    } else if constexpr (std::is_enum_v<T>) {
      out_.u32(static_cast<std::uint32_t>(value));
    } else if constexpr (std::is_same_v<T, double>) {
      out_.f64(value);
    } else if constexpr (std::is_integral_v<T>) {
      static_assert(sizeof(T) <= 4, "wider numbers have no wire form");
      out_.u32(static_cast<std::uint32_t>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
      out_.text(value);
    } else if constexpr (requires { value.first; value.second; }) {
      put(value.first);
      put(value.second);
    } else if constexpr (requires { value.has_value(); *value; }) {
      put(value.has_value());
      if (value) put(*value);
    } else if constexpr (requires { value.size(); value.begin(); }) {
      if (value.size() > 0xFFFFFFFFu) throw WireError("a list too long to send");
      out_.u32(static_cast<std::uint32_t>(value.size()));
      for (const auto& item : value) put(item);
    } else {
      // The writer only reads the fields it is shown.
      if constexpr (requires { const_cast<T&>(value).fields(*this); })
        const_cast<T&>(value).fields(*this);
      else
        wire_fields(*this, const_cast<T&>(value));
    }
  }

  WireWriter out_;
};

class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : in_(bytes) {}
  template <class... T>
  void operator()(T&... values) {
    (get(values), ...);
  }
  WireReader& wire() { return in_; }

 private:
  template <class T>
  void get(T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      const std::uint32_t raw = in_.u32();
      if (raw > 1) throw WireError("a yes-or-no that is neither");
      value = raw == 1;
    } else if constexpr (std::is_enum_v<T>) {
      value = static_cast<T>(in_.u32());
      if (!wire_valid(value)) throw WireError("a value of no known kind");
    } else if constexpr (std::is_same_v<T, double>) {
      value = in_.f64();
    } else if constexpr (std::is_integral_v<T>) {
      static_assert(sizeof(T) <= 4, "wider numbers have no wire form");
      value = static_cast<T>(in_.u32());
    } else if constexpr (std::is_same_v<T, std::string>) {
      // No larger than its bytes, which are there: counted once read.
      value = in_.text();
      if (!value.empty()) charge(0, value.size() + heap_block);
    } else if constexpr (requires { value.first; value.second; }) {
      get(value.first);
      get(value.second);
    } else if constexpr (requires { value.emplace(); value.reset(); }) {
      bool present = false;
      get(present);
      value.reset();
      if (present) get(value.emplace());
    } else if constexpr (requires { value.emplace_back(); value.clear(); }) {
      const std::uint32_t count = in_.u32();
      // Every item takes at least one byte: a count beyond the bytes given
      // is a lie, whatever memory it would ask for.
      if (count > in_.left()) throw WireError("a list longer than its bytes");
      value.clear();
      if (count == 0) return;
      charge(count, std::size_t{count} * sizeof(typename T::value_type) + heap_block);
      value.reserve(count);
      for (std::uint32_t i = 0; i < count; ++i) get(value.emplace_back());
    } else {
      // Records hold records (an element its children): no answer may
      // nest deeper than the host's own models do.
      if (++depth_ > deepest_record) throw WireError("records nested too deep");
      if constexpr (requires { value.fields(*this); })
        value.fields(*this);
      else
        wire_fields(*this, value);
      --depth_;
    }
  }

  void charge(std::size_t items, std::size_t bytes) {
    if (items > most_decoded_items - items_ || bytes > most_decoded_bytes - bytes_) throw DecodedTooLarge();
    items_ += items;
    bytes_ += bytes;
  }

  static constexpr int deepest_record = 80;
  // What the heap takes beside each block it hands out, at most.
  static constexpr std::size_t heap_block = 16;
  WireReader in_;
  int depth_ = 0;
  std::size_t items_ = 0, bytes_ = 0;
};

template <class T>
std::string encode(const T& record) {
  FieldWriter out;
  out(record);
  return out.wire().bytes();
}

template <class T>
T decode(std::string_view bytes) {
  FieldReader in(bytes);
  T record{};
  in(record);
  if (!in.wire().at_end()) throw WireError("a record longer than its fields");
  return record;
}

}  // namespace gauge_host
