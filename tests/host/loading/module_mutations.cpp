#include "tests/host/loading/module_mutations.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <set>
#include <stdexcept>

#include "host/base/hex_text.h"
#include "host/loading/host_services.h"
#include "host/loading/loaded_gauge.h"
#include "runtime/records.h"
#include "tests/support/pe_file.h"

using gauge_host::ElementKind;
using gauge_host::hex;
using gauge_host::ElementModel;
using gauge_host::LoadedGauge;

namespace {

// A static image leaves the switch and takes the size at the end, as would a kind without a case
// of its own.
std::uint32_t element_size(ElementKind kind) {
  switch (kind) {
    case ElementKind::icon:
      return sizeof(IconElement);
    case ElementKind::needle:
      return sizeof(NeedleElement);
    case ElementKind::slider:
      return sizeof(SliderElement);
    case ElementKind::static_image:
      break;
  }
  return sizeof(StaticImageElement);
}

// Tells function addresses from data addresses by the section they fall in. The end of a section
// is exclusive.
bool in_code(const PeFile& pe, std::uint32_t rva) {
  for (const PeSection& s : pe.sections) {
    if ((s.characteristics & IMAGE_SCN_MEM_EXECUTE) && rva >= s.rva && rva < s.rva + s.virtual_size)
      return true;
  }
  return false;
}

// Lists the RVAs of the dwords that the loader adjusts when the module moves, which is how address
// fields are recognised without knowing each record's layout. A block is a page RVA and a size,
// then 16-bit entries with the type in the top 4 bits and the offset in the low 12: page 0x5000
// with entry 0x3014 is type 3 (HIGHLOW) at RVA 0x5014.
std::vector<std::uint32_t> relocated_rvas(const PeFile& pe) {
  std::vector<std::uint32_t> rvas;
  const auto [dir_rva, dir_size] = pe.directories.at(IMAGE_DIRECTORY_ENTRY_BASERELOC);
  for (std::uint32_t at = 0; at + 8 <= dir_size;) {
    const std::uint32_t block = pe.file_offset(dir_rva + at);
    const std::uint32_t page = get32(pe.bytes, block);
    const std::uint32_t size = get32(pe.bytes, block + 4);
    // A size below the 8-byte block header cannot be right, and a size of zero would keep the loop
    // on the same block for ever.
    if (size < 8) break;
    for (std::uint32_t i = 8; i + 2 <= size; i += 2) {
      std::uint16_t entry;
      std::memcpy(&entry, &pe.bytes[block + i], 2);
      // Other types are passed over, among them the padding entry that may round off a block.
      if ((entry >> 12) == IMAGE_REL_BASED_HIGHLOW) rvas.push_back(page + (entry & 0xFFF));
    }
    at += size;
  }
  return rvas;
}

}  // namespace

ModuleLayout ModuleLayout::of(const std::string& path) {
  const PeFile pe = PeFile::read(path);
  ModuleLayout layout;
  layout.bytes = pe.bytes;
  layout.image_base = pe.image_base;
  layout.image_size = pe.size_of_image;

  // The module must load, or the constructor's exception leaves this function.
  const LoadedGauge gauge(path);
  gauge_host::HostServices::instance().clear();
  const auto& model = gauge.model();
  std::vector<std::pair<std::uint32_t, std::uint32_t>> record_rvas;  // rva, size
  // Each record is kept in three forms: a file offset to damage, a full address to point other
  // fields at, and an RVA range for the searches below.
  auto add_record = [&](std::uint32_t rva, std::uint32_t size, const std::string& what) {
    layout.records.push_back({pe.file_offset(rva), size, what});
    layout.record_addresses.push_back(pe.image_base + rva);
    record_rvas.push_back({rva, size});
  };
  add_record(pe.find_export("Linkage")->rva, sizeof(ModuleLinkage), "Linkage");
  add_record(pe.find_export("ImportTable")->rva, sizeof(HostImportRecord), "ImportTable");
  add_record(model.header_rva, sizeof(GaugeHeader), "gauge header");
  for (const ElementModel* e : gauge_host::drawing_order(model)) {
    add_record(e->rva, element_size(e->kind), std::string("element ") + gauge_host::kind_name(e->kind));
  }
  add_record(model.mouse_areas_rva,
             static_cast<std::uint32_t>(model.mouse_areas.size() * sizeof(MouseAreaRecord)),
             "mouse-area list");
  // The model's list includes its terminator as the last entry, hence the minus one. With seven
  // records of 44 bytes, the terminator starts 264 bytes in.
  layout.mouse_terminators.push_back(
      pe.file_offset(model.mouse_areas_rva +
                     static_cast<std::uint32_t>((model.mouse_areas.size() - 1) * sizeof(MouseAreaRecord))));

  // The address fields of those records, and what they lead to: next-element
  // lists, needle maps, texts, failure lists, each a record of its own.
  auto relocated = relocated_rvas(pe);
  // The binary search further down needs this order.
  std::sort(relocated.begin(), relocated.end());
  const std::set<std::uint32_t> record_fields = [&] {
    std::set<std::uint32_t> fields;
    for (std::uint32_t rva : relocated) {
      for (const auto& [start, size] : record_rvas) {
        // The whole dword must lie in the record. Null fields have no relocation and so never
        // appear here.
        if (rva >= start && rva + 4 <= start + size) fields.insert(rva);
      }
    }
    return fields;
  }();
  for (std::uint32_t rva : record_fields) {
    // Stored addresses assume the preferred base. One below that base wraps to a huge number,
    // which the size test below then drops.
    const std::uint32_t target = get32(pe.bytes, pe.file_offset(rva)) - pe.image_base;
    const bool to_code = in_code(pe, target);
    layout.addresses.push_back({pe.file_offset(rva), to_code});
    if (to_code || target >= pe.size_of_image) continue;
    // Fields that lead to a record already listed, or into the middle of one, add nothing new.
    const bool covered = std::any_of(record_rvas.begin(), record_rvas.end(), [&](const auto& r) {
      return target >= r.first && target < r.first + r.second;
    });
    if (covered) continue;
    // A list of addresses ends with a null; a text with its NUL.
    std::uint32_t size = 4;
    const std::uint32_t at = pe.file_offset(target);
    // If the first dword is itself relocated, the data is a list of addresses. For two addresses
    // and a null, the size grows 4, 8, 12 and the end is noted at +8. The 1024-byte limit stops
    // the search when no null turns up.
    if (std::binary_search(relocated.begin(), relocated.end(), target)) {
      while (get32(pe.bytes, at + size - 4) != 0 && size < 1024) size += 4;
      layout.list_ends.push_back(at + size - 4);
    } else if (std::isprint(pe.bytes[at])) {
      // The size counts the NUL: a 13-letter text takes 14 bytes and its end is at +13.
      size = static_cast<std::uint32_t>(strnlen(reinterpret_cast<const char*>(&pe.bytes[at]), 512)) + 1;
      layout.list_ends.push_back(at + size - 1);
    } else {
      // Neither a list nor readable text, so a fixed stretch is taken and no list end is noted.
      size = 24;
    }
    layout.records.push_back({at, size, "data at RVA " + std::to_string(target)});
    layout.record_addresses.push_back(pe.image_base + target);
  }

  // Resources: each bitmap the elements name, and the version block, with
  // the resource-directory entry giving its size.
  std::set<std::uint32_t> ids;
  for (const ElementModel* e : gauge_host::drawing_order(model)) {
    // An element with a picture count of 0 still names one bitmap. A count of 2 from id 100 gives
    // 100 and 101, and the set keeps shared bitmaps from being listed twice.
    for (std::uint32_t i = 0; i < std::max<std::uint32_t>(1, e->picture_count); ++i)
      ids.insert(e->bitmap_id + i);
  }
  auto add_resource = [&](LPCSTR type, std::uint32_t id, const std::string& what) {
    HRSRC found = FindResourceExA(gauge.handle(), type, MAKEINTRESOURCEA(id),
                                  resource_language);
    if (found == nullptr) return;
    // The pointer leads into the mapped module, so its distance from the module handle is the RVA.
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(gauge.handle(), found)));
    const DWORD size = SizeofResource(gauge.handle(), found);
    const std::uint32_t rva =
        static_cast<std::uint32_t>(data - reinterpret_cast<const std::uint8_t*>(gauge.handle()));
    layout.resources.push_back({pe.file_offset(rva), size, what});
    // Comparing the pointers is enough, as the predefined types are small integers cast to
    // pointers.
    if (type == RT_BITMAP) layout.bitmap_headers.push_back(pe.file_offset(rva));
    const auto [res_rva, res_size] = pe.directories.at(IMAGE_DIRECTORY_ENTRY_RESOURCE);
    const std::uint32_t first = pe.file_offset(res_rva);
    // A resource data entry holds the RVA and then the size. Scanning for that pair of dwords
    // finds it without walking the directory tree, and +4 is the size field to cut later.
    for (std::uint32_t at = first; at + 8 <= first + res_size; at += 4) {
      if (get32(pe.bytes, at) == rva && get32(pe.bytes, at + 4) == size) layout.resource_sizes.push_back(at + 4);
    }
  };
  for (std::uint32_t id : ids) add_resource(RT_BITMAP, id, "bitmap " + std::to_string(id));
  add_resource(RT_VERSION, 1, "version block");
  // `make_mutants` picks from these three lists without checking them, and a pick from an empty
  // list has no valid range.
  if (layout.records.empty() || layout.resources.empty() || layout.addresses.empty()) {
    throw std::runtime_error(path + ": found no records, resources or addresses to damage");
  }
  return layout;
}

// One seed drives all the choices in order, so a run can be repeated, but adding or removing a
// draw changes the mutants that come after it.
std::vector<Mutant> make_mutants(const ModuleLayout& layout, std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  // Gives 0 to n - 1, so n must be at least 1.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  auto word = [&] { return static_cast<std::uint32_t>(random()); };
  const std::uint32_t end_of_image = layout.image_base + layout.image_size;
  std::set<std::uint32_t> code_fields;
  for (const auto& a : layout.addresses) {
    if (a.to_code) code_fields.insert(a.offset);
  }
  auto in_code_field = [&](std::uint32_t at) {
    // A field covers four bytes, so a byte belongs to it if the field starts at most three bytes
    // earlier. For a field at 0x200, byte 0x203 is inside and 0x204 is not. The `min` keeps the
    // start from wrapping below zero.
    for (std::uint32_t f = at - std::min<std::uint32_t>(at, 3); f <= at; ++f) {
      if (code_fields.count(f)) return true;
    }
    return false;
  };

  std::vector<Mutant> mutants;
  // A `continue` inside the switch comes back here for a new draw, so skipped attempts do not
  // count towards `count`.
  while (static_cast<int>(mutants.size()) < count) {
    Mutant m{"", layout.bytes};
    auto& b = m.bytes;
    switch (pick(8)) {
      case 0: {  // bytes of a record flipped, function addresses aside
        const auto& r = layout.records[pick(layout.records.size())];
        const int flips = 1 + static_cast<int>(pick(4));
        m.description = "record " + r.what + ":";
        for (int i = 0; i < flips; ++i) {
          const std::uint32_t at = r.offset + static_cast<std::uint32_t>(pick(r.size));
          // A flipped function address could still land in code and be called at a wrong place, so
          // those bytes are left alone.
          if (in_code_field(at)) continue;
          // The mask is 1 to 255, never 0, so each flip changes its byte.
          const auto mask = static_cast<std::uint8_t>(1 + pick(255));
          b[at] ^= mask;
          m.description += " byte " + hex(at) + " ^= " + hex(mask);
        }
        break;
      }
      case 1: {  // an address pointed outside the image
        const auto& a = layout.addresses[pick(layout.addresses.size())];
        // Besides plainly wild values, these try the edges: just below the base, the first address
        // past the end, and two bytes before the end, where a dword would straddle it. Both random
        // words are drawn whichever entry is picked.
        const std::uint32_t outside[] = {1,
                                         0xFFFFFFFF,
                                         0x80000000,
                                         layout.image_base - 4,
                                         end_of_image,
                                         end_of_image - 2,
                                         end_of_image + word() % 0x100000,
                                         word()};
        const std::uint32_t v = outside[pick(std::size(outside))];
        put32(b, a.offset, v);
        m.description = "address at " + hex(a.offset) + " = " + hex(v);
        break;
      }
      case 2: {  // an address pointed at another record, or into one
        const auto& a = layout.addresses[pick(layout.addresses.size())];
        std::uint32_t v = layout.record_addresses[pick(layout.record_addresses.size())];
        // One time in three the address is moved 1 to 40 bytes on, so that it no longer meets the
        // start of a record.
        if (pick(3) == 0) v += static_cast<std::uint32_t>(1 + pick(40));
        put32(b, a.offset, v);
        m.description = "address at " + hex(a.offset) + " = record address " + hex(v);
        break;
      }
      case 3: {  // a list or text without its end
        if (layout.list_ends.empty()) continue;
        const std::uint32_t at = layout.list_ends[pick(layout.list_ends.size())];
        // Either four letters, which let a text run on, or a record's address, which gives a list
        // a further entry that looks real.
        const std::uint32_t filler =
            pick(2) ? 0x41414141u : layout.record_addresses[pick(layout.record_addresses.size())];
        // Written low byte first as the module stores dwords, and stopped at the end of the file.
        // For a text, the three bytes after its NUL are overwritten too.
        for (std::uint32_t i = 0; i < 4 && at + i < b.size(); ++i)
          b[at + i] = static_cast<std::uint8_t>(filler >> (8 * i));
        m.description = "list end at " + hex(at) + " overwritten with " + hex(filler);
        break;
      }
      case 4: {  // the mouse-area list without its terminator
        const std::uint32_t at = layout.mouse_terminators[pick(layout.mouse_terminators.size())];
        const std::uint32_t kind = 1 + static_cast<std::uint32_t>(pick(4));
        put32(b, at, kind);
        m.description = "mouse-area terminator at " + hex(at) + " made kind " + std::to_string(kind);
        break;
      }
      case 5: {  // a bitmap or version block cut short
        if (layout.resource_sizes.empty()) continue;
        const std::uint32_t at = layout.resource_sizes[pick(layout.resource_sizes.size())];
        const std::uint32_t size = get32(b, at);
        // From 0 to size - 1, so always shorter. Only the size in the directory changes and the
        // resource's own bytes stay.
        const std::uint32_t shorter = static_cast<std::uint32_t>(pick(size));
        put32(b, at, shorter);
        m.description = "resource size at " + hex(at) + " cut from " + std::to_string(size) + " to " +
                        std::to_string(shorter);
        break;
      }
      case 6: {  // a bitmap header claiming more than there is
        const std::uint32_t at = layout.bitmap_headers[pick(layout.bitmap_headers.size())];
        const std::uint32_t fields[] = {0, 4, 8, 14, 16, 20, 32};  // size, width, height, bits, ...
        const std::uint32_t field = fields[pick(std::size(fields))];
        const std::uint32_t values[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 1 + word() % 4096};
        const std::uint32_t v = values[pick(std::size(values))];
        // The bit count is a 16-bit field, and a dword written at +14 would spill into the
        // compression field at +16.
        if (field == 14) {
          b[at + 14] = static_cast<std::uint8_t>(v);
          b[at + 15] = static_cast<std::uint8_t>(v >> 8);
        } else {
          put32(b, at + field, v);
        }
        m.description = "bitmap header at " + hex(at) + " field +" + std::to_string(field) + " = " + hex(v);
        break;
      }
      default: {  // bytes of a resource flipped
        const auto& r = layout.resources[pick(layout.resources.size())];
        m.description = "resource " + r.what + ":";
        const int flips = 1 + static_cast<int>(pick(8));
        for (int i = 0; i < flips; ++i) {
          // Mostly the headers, where a flip changes what the host believes.
          const std::uint32_t span = pick(2) ? std::min<std::uint32_t>(r.size, 64) : r.size;
          const std::uint32_t at = r.offset + static_cast<std::uint32_t>(pick(span));
          const auto mask = static_cast<std::uint8_t>(1 + pick(255));
          b[at] ^= mask;
          m.description += " byte " + hex(at) + " ^= " + hex(mask);
        }
        break;
      }
    }
    // Flips can all be skipped or cancel each other, and a new value can equal the old one. Such a
    // copy is dropped, so each mutant returned really differs from the module.
    if (m.bytes != layout.bytes) mutants.push_back(std::move(m));
  }
  return mutants;
}
