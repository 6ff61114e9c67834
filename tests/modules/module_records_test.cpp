// What every shipped module's records hold alike, loaded by the real loader
// and read both through the host's model and as raw records in the mapped
// image, against the one table of modules: the header's version, width and
// tooltip, the element chain's shape with each element's image flags and its
// own record tail, the mouse-area list's opening and close, and the service
// handler's form. The shipped set is the table's, or the suite fails.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/loading/host_services.h"
#include "host/loading/loaded_gauge.h"
#include "runtime/records.h"
#include "tests/modules/module_table.h"
#include "tests/modules/resource_table.h"
#include "tests/support/mapped_records.h"
#include "tests/support/pe_file.h"
#include "tests/support/row_name.h"
#include "tests/support/shipped_modules.h"

namespace {

using gauge_host::ElementModel;
using gauge_host::HostCall;
using gauge_host::HostServices;
using gauge_host::LoadedGauge;
using gauge_host::MouseKind;

TEST(ModuleTable, HoldsEveryShippedModuleAsTheResourceTableDoes) {
  std::set<std::string> shipped, tabled, resourced;
  for (const ShippedModule& m : shipped_modules()) shipped.insert(m.name);
  for (const ModuleRow& row : module_table()) tabled.insert(row.module);
  for (const ModuleResources& row : resource_table()) resourced.insert(row.module);
  EXPECT_EQ(shipped, tabled);
  EXPECT_EQ(resourced, tabled);
}

class EveryModuleRecords : public EveryShippedModule<ModuleRow> {
 protected:
  void SetUp() override {
    EveryShippedModule::SetUp();
    if (!HasFatalFailure()) gauge.emplace(path);
  }
  std::optional<LoadedGauge> gauge;
};

TEST_P(EveryModuleRecords, HeaderNamesTheGaugeWithTheOneVersionWidthAndItsTooltip) {
  const gauge_host::GaugeModel& model = gauge->model();
  EXPECT_EQ(model.name, GetParam().module);
  EXPECT_EQ(model.header_version, gauge_header_version);
  EXPECT_EQ(model.width_mm, gauge_width_mm);
  EXPECT_EQ(model.tooltip(), GetParam().tooltip);
}

TEST_P(EveryModuleRecords, ChainHasItsShapeAndEveryElementItsOwnTail) {
  const std::vector<ElementShape>& shape = GetParam().chain;
  std::set<std::uint32_t> failure_lists;
  const ElementModel* e = &gauge->model().root;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i + 1));
    ASSERT_NE(e, nullptr) << "the chain ends early";
    EXPECT_EQ(e->kind, shape[i].kind);
    EXPECT_EQ(e->image_flags, shape[i].image_flags);
    EXPECT_TRUE(failure_lists.insert(e->failure_list_rva).second) << "failure list shared";
    EXPECT_NE(e->failure_list_rva, 0u);
    const auto& failures = record_at<FailureList>(*gauge, e->failure_list_rva);
    EXPECT_EQ(failures.zero[0] | failures.zero[1] | failures.zero[2], 0u);

    const auto& header = record_at<ElementHeader>(*gauge, e->rva);
    EXPECT_EQ(rva_of(*gauge, header.gauge), gauge->model().header_rva);
    const bool last = i + 1 == shape.size();
    ASSERT_EQ(e->children.size(), last ? 0u : 1u);
    if (last) {
      EXPECT_EQ(header.next, nullptr);
      e = nullptr;
    } else {
      // A next-element list of one child: the child, then a null address.
      ASSERT_NE(header.next, nullptr);
      EXPECT_EQ(rva_of(*gauge, header.next[0]), e->children[0].rva);
      EXPECT_EQ(header.next[1], nullptr);
      e = &e->children[0];
    }
  }
  // The root is a static picture in the 96-byte form: header, then nine zero dwords.
  const auto& root = record_at<StaticImageElement>(*gauge, gauge->model().root.rva);
  for (std::uint32_t word : root.zero) EXPECT_EQ(word, 0u);
}

// The list opens with its start and the tooltip and closes with its end and
// the terminator; none of those has a box, a cursor, a flag or an event.
TEST_P(EveryModuleRecords, MouseAreaListOpensWithTheTooltipAndCloses) {
  const std::vector<gauge_host::MouseAreaModel>& areas = gauge->model().mouse_areas;
  ASSERT_GE(areas.size(), 4u);
  EXPECT_EQ(areas[0].kind, MouseKind::list_start);
  EXPECT_EQ(areas[1].kind, MouseKind::tooltip);
  EXPECT_EQ(areas[areas.size() - 2].kind, MouseKind::list_end);
  EXPECT_EQ(areas.back().kind, MouseKind::terminator);
  const auto* raw = &record_at<MouseAreaRecord>(*gauge, gauge->model().mouse_areas_rva);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (areas[i].kind == MouseKind::click_area) continue;
    SCOPED_TRACE("mouse area " + std::to_string(i + 1));
    EXPECT_EQ(areas[i].box, gauge_host::Box{});
    EXPECT_EQ(areas[i].cursor, cursor_none);
    EXPECT_EQ(areas[i].help_id, 0u);
    EXPECT_EQ(areas[i].flags, 0u);
    EXPECT_EQ(areas[i].event_id, 0u);
    EXPECT_EQ(areas[i].callback_rva, 0u);
    if (areas[i].kind == MouseKind::tooltip) {
      EXPECT_EQ(areas[i].tooltip, GetParam().tooltip);
      ASSERT_NE(raw[i].extra, nullptr);
      for (std::uint32_t word : raw[i].extra->zero) EXPECT_EQ(word, 0u);
    } else {
      EXPECT_EQ(raw[i].none, nullptr);
      EXPECT_EQ(raw[i].extra, nullptr);
    }
  }
}

// The plain handler never calls the host; the variant hands its own record,
// inside the module's image, to the host on every update (code 6) and on
// nothing else.
TEST_P(EveryModuleRecords, ServiceHandlerHasItsForm) {
  const std::optional<std::uint32_t> record_variable = GetParam().record_variable;
  HostServices& services = HostServices::instance();
  for (std::uint32_t code : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 10u, 12u, 13u}) {
    SCOPED_TRACE("service code " + std::to_string(code));
    services.clear();
    gauge->service(code);
    const std::vector<HostCall> calls = services.take_calls();
    if (code != service_update || !record_variable) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].kind, HostCall::Kind::look_up_variable);
    const std::uint32_t address = calls[0].record_address;
    ASSERT_GE(address, gauge->base());
    ASSERT_LT(address, gauge->base() + PeFile::read(gauge->path()).size_of_image);
    const auto* record = reinterpret_cast<const VariableRecord*>(static_cast<std::uintptr_t>(address));
    EXPECT_EQ(record->id, *record_variable);
    EXPECT_EQ(record->pointer, nullptr);
    EXPECT_EQ(record->type, 0u);
  }
  gauge->service(service_release);
  services.clear();
}

INSTANTIATE_TEST_SUITE_P(Table, EveryModuleRecords, ::testing::ValuesIn(module_table()),
                         RowName<&ModuleRow::module>());

}  // namespace
