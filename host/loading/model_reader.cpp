#include "host/loading/model_reader.h"

#include <algorithm>
#include <set>
#include <type_traits>
#include <vector>

#include "host/base/module_text.h"
#include "runtime/records.h"

namespace gauge_host {
namespace {

// An address field's value: a pointer where the records hold pointers (the
// host on Windows), the plain number elsewhere.
template <typename Field>
std::uint32_t address_of(Field field) {
  // Must be if constexpr: with a pointer field the plain return would not compile.
  if constexpr (std::is_pointer_v<Field>) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(field));
  } else {
    return field;
  }
}

class Reader {
 public:
  explicit Reader(const ModuleImage& image) : image_(image) {}

  // Reads the common header, then the record of its kind, then the children depth first. path
  // holds the ancestors of this element. The root has depth 1, so 64 levels pass and the 65th is
  // refused.
  ElementModel element(std::uint32_t address, int depth, std::vector<std::uint32_t>& path) {
    if (depth > max_element_depth) {
      image_.fail("element tree is deeper than " + std::to_string(max_element_depth));
    }
    // Comes before the seen_ test, which would also catch a loop but call it a shared child: with
    // A over B over A, path is {A, B} when A turns up again.
    if (std::find(path.begin(), path.end(), address) != path.end()) {
      image_.fail("element tree loops: element at " + hex(address) + " is its own descendant");
    }
    // Shared children would make the tree as large as the number of paths
    // through it: each element is read once, and only from one list.
    if (!seen_.insert(address).second) {
      image_.fail("element at " + hex(address) + " is listed twice: elements may not share a child");
    }
    // The set already counts this element, so the 256th passes and the 257th fails.
    if (seen_.size() > max_elements) {
      image_.fail("element tree has more than " + std::to_string(max_elements) + " elements");
    }
    const auto head = image_.read<ElementHeader>(address, "element");
    ElementModel model;
    model.rva = image_.rva(address);
    model.kind = static_cast<ElementKind>(head.kind);
    model.bitmap_id = head.bitmap_id;
    model.position = {head.x, head.y};
    model.reference = {head.reference_x, head.reference_y};
    model.image_flags = head.image_flags;
    if (head.bitmap_id > max_bitmap_id) {
      image_.fail("element at " + hex(address) + " names bitmap " + hex(head.bitmap_id) +
                  "; resource ids end at " + hex(max_bitmap_id));
    }
    // Read only to prove that the whole list record lies in the image; the model keeps just its
    // RVA.
    if (address_of(head.failures) != 0) {
      image_.read<FailureList>(address_of(head.failures), "failure list");
      model.failure_list_rva = image_.rva(address_of(head.failures));
    }

    switch (head.kind) {
      case kind::static_image:
        image_.read<StaticImageElement>(address, "static image element");
        break;
      case kind::icon: {
        const auto icon = image_.read<IconElement>(address, "icon element");
        model.variable = variable(address, offsetof(IconElement, variable), icon.variable);
        model.value_callback_rva = callback(address_of(icon.value_callback), "icon value callback");
        model.selection_mode = icon.selection_mode;
        model.picture_count = icon.picture_count;
        if (icon.picture_count > max_icon_pictures) {
          image_.fail("icon element at " + hex(address) + " claims " + std::to_string(icon.picture_count) +
                      " pictures; the host shows at most " + std::to_string(max_icon_pictures));
        }
        // Pictures take consecutive ids: bitmap 0x10 with 4 pictures ends at 0x13. A count of 0 is
        // left out, as the minus 1 would name an id below the first.
        if (icon.picture_count > 0 && head.bitmap_id + icon.picture_count - 1 > max_bitmap_id) {
          image_.fail("icon element at " + hex(address) + " names pictures up to " +
                      hex(head.bitmap_id + icon.picture_count - 1) + "; resource ids end at " +
                      hex(max_bitmap_id));
        }
        break;
      }
      case kind::needle: {
        const auto needle = image_.read<NeedleElement>(address, "needle element");
        model.variable = variable(address, offsetof(NeedleElement, variable), needle.variable);
        model.value_callback_rva = callback(address_of(needle.value_callback), "needle value callback");
        // Bounds the count before it is multiplied into a byte size and drives the loop.
        if (needle.map_count > max_needle_points) {
          image_.fail("needle map of element at " + hex(address) + " claims " +
                      std::to_string(needle.map_count) + " points");
        }
        if (needle.map_count > 0) {
          const std::uint32_t map = address_of(needle.map);
          image_.require(map, needle.map_count * sizeof(NeedleMapPoint), "needle map");
          for (std::uint32_t i = 0; i < needle.map_count; ++i) {
            const auto p = image_.read<NeedleMapPoint>(map + i * sizeof(NeedleMapPoint), "needle map point");
            model.needle_map.push_back({p.x, p.y, p.value, p.angle});
          }
        }
        break;
      }
      case kind::slider: {
        const auto slider = image_.read<SliderElement>(address, "slider element");
        // The horizontal axis uses the fields that other kinds use for their single variable, so
        // LoadedGauge::value serves it and vertical_value the other axis.
        model.variable = variable(address, offsetof(SliderElement, horizontal), slider.horizontal);
        model.horizontal_scale = slider.horizontal_scale;
        model.value_callback_rva =
            callback(address_of(slider.horizontal_callback), "slider horizontal value callback");
        model.vertical_variable = variable(address, offsetof(SliderElement, vertical), slider.vertical);
        model.vertical_scale = slider.vertical_scale;
        model.vertical_callback_rva =
            callback(address_of(slider.vertical_callback), "slider vertical value callback");
        break;
      }
      default:
        image_.fail("element at " + hex(address) + " has unknown kind " + std::to_string(head.kind));
    }

    if (address_of(head.next) != 0) {
      // On the path only while its children are read; its siblings must not find it there as an
      // ancestor.
      path.push_back(address);
      const std::uint32_t list = address_of(head.next);
      for (int i = 0;; ++i) {
        // Index 256 may still be read, so 256 children can be followed by their 0; index 257 is
        // refused.
        if (i > max_children) image_.fail("next-element list at " + hex(list) + " has no end");
        const auto child = image_.read<std::uint32_t>(list + 4 * i, "next-element list");
        if (child == 0) break;
        model.children.push_back(element(child, depth + 1, path));
      }
      path.pop_back();
    }
    return model;
  }

  // Returns the terminator as the last area, so the result is never empty. It must be among the
  // first 256 records, which leaves room for 255 others.
  std::vector<MouseAreaModel> mouse_areas(std::uint32_t address) {
    std::vector<MouseAreaModel> areas;
    for (int i = 0;; ++i) {
      if (i >= max_mouse_areas) {
        image_.fail("mouse-area list at " + hex(address) + " has no terminator within " +
                    std::to_string(max_mouse_areas) + " records");
      }
      const auto record = image_.read<MouseAreaRecord>(address + i * sizeof(MouseAreaRecord), "mouse-area record");
      MouseAreaModel area;
      area.kind = static_cast<MouseKind>(record.kind);
      area.box = {record.x, record.y, record.width, record.height};
      area.cursor = record.cursor;
      area.help_id = record.help_id;
      area.flags = record.flags;
      area.event_id = record.event_id;
      if (record.kind == mouse_kind::tooltip) {
        area.tooltip =
            utf8_from_module_text(image_.read_text(address_of(record.tooltip), max_tooltip_length, "tooltip text"));
        if (address_of(record.extra) != 0) {
          image_.read<TooltipArguments>(address_of(record.extra), "tooltip argument block");
        }
      } else if (address_of(record.none) != 0) {
        // For every kind but a tooltip, the terminator included, a nonzero none is taken as a code
        // address.
        area.callback_rva = callback(address_of(record.none), "mouse callback");
      }
      if (address_of(record.extra) != 0) area.extra_rva = image_.rva(address_of(record.extra));
      areas.push_back(area);
      if (record.kind == mouse_kind::terminator) return areas;
    }
  }

  // Returns 0 for a null address, which LoadedGauge takes as no callback; anything else must be
  // code, since it is called later at base plus RVA.
  std::uint32_t callback(std::uint32_t address, const char* what) {
    if (address == 0) return 0;
    image_.require_code(address, what);
    return image_.rva(address);
  }

 private:
  // Takes the address in the image, not of the copy in record, because LoadedGauge::ask writes
  // there: an element at 0x10003000 with its variable at offset 0x20 gives 0x10003020, RVA 0x3020
  // for base 0x10000000. That is also why the record must be writable.
  VariableModel variable(std::uint32_t element, std::size_t offset, const VariableRecord& record) {
    const std::uint32_t at = element + static_cast<std::uint32_t>(offset);
    if (!image_.is_writable(at, sizeof(VariableRecord))) {
      image_.fail("variable record at " + hex(at) + " is not in writable data");
    }
    return {record.id, image_.rva(at)};
  }

  const ModuleImage& image_;
  // Unlike path, never shrinks: an element stays here after its subtree is done.
  std::set<std::uint32_t> seen_;
};

}  // namespace

GaugeModel read_gauge_model(const ModuleImage& image, std::uint32_t linkage_address) {
  Reader reader(image);
  const auto linkage = image.read<ModuleLinkage>(linkage_address, "Linkage");
  // Id and version are settled before any pointer in the record is followed.
  if (linkage.module_id != module_id) {
    image.fail("Linkage module id is " + hex(linkage.module_id) + ", expected " + hex(module_id));
  }
  if (linkage.interface_version != interface_version) {
    image.fail("Linkage interface version is " + hex(linkage.interface_version) + ", expected " +
               hex(interface_version));
  }
  if (address_of(linkage.gauges[0]) == 0) image.fail("Linkage lists no gauge");

  GaugeModel model;
  model.module_id = linkage.module_id;
  model.interface_version = linkage.interface_version;
  model.linkage_flags = linkage.flags;
  model.priority = linkage.priority;
  model.init_rva = reader.callback(address_of(linkage.init), "init entry");
  model.deinit_rva = reader.callback(address_of(linkage.deinit), "deinit entry");

  const std::uint32_t header_address = address_of(linkage.gauges[0]);
  const auto header = image.read<GaugeHeader>(header_address, "gauge header");
  model.header_rva = image.rva(header_address);
  model.header_version = header.version;
  model.width_mm = header.width_mm;
  model.name = utf8_from_module_text(image.read_text(address_of(header.name), max_tooltip_length, "gauge name"));
  model.service_handler_rva = reader.callback(address_of(header.service_handler), "service handler");

  // element_list leads to a slot that holds the root's address, one step more than a direct
  // pointer.
  const auto root = image.read<std::uint32_t>(address_of(header.element_list), "element-list slot");
  std::vector<std::uint32_t> path;
  model.root = reader.element(root, 1, path);

  model.mouse_areas_rva = image.rva(address_of(header.mouse_areas));
  model.mouse_areas = reader.mouse_areas(address_of(header.mouse_areas));
  return model;
}

GaugeModel read_module_model(const ModuleImage& image) {
  const std::uint32_t linkage = image.export_address(linkage_export);
  // An address of 0 stands for a name that is not exported. ImportTable is only required to exist
  // here; LoadedGauge fills it.
  if (linkage == 0) image.fail("exports no Linkage");
  if (image.export_address(import_table_export) == 0) image.fail("exports no ImportTable");
  GaugeModel model = read_gauge_model(image, linkage);
  model.library_name = utf8_from_module_text(image.export_library_name());
  return model;
}

}  // namespace gauge_host
