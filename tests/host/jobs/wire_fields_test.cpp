// The records of the layers below the wire cross it by field lists kept
// apart from the records themselves (host/jobs/model_fields.h and
// record_fields.h): a field added to a record and not to its list would be
// lost between a worker and the supervisor without a word, and one listed
// twice in place of another too.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

#include "host/jobs/codec.h"
#include "host/loading/file_gauge.h"
#include "tests/support/shipped_modules.h"

namespace {

using namespace gauge_host;

// Converts to a reference to anything: how many of these a record's braces
// take is how many fields it has.
struct AnyField {
  template <class T>
  operator T&() const&&;
};

template <class T, class... Fields>
constexpr std::size_t field_count() {
  if constexpr (requires { T{std::declval<Fields>()..., AnyField{}}; })
    return field_count<T, Fields..., AnyField>();
  else
    return sizeof...(Fields);
}

struct ListedFields {
  std::size_t count = 0;
  template <class... T>
  void operator()(T&...) {
    count += sizeof...(T);
  }
};

template <class T>
std::size_t listed_fields() {
  T record{};
  ListedFields listed;
  wire_fields(listed, record);
  return listed.count;
}

template <class T>
void expect_every_field_listed(const char* name) {
  EXPECT_EQ(listed_fields<T>(), field_count<T>()) << name << ": its wire list and its fields differ in number";
}

TEST(WireFields, EveryFieldOfEveryRecordIsListed) {
  expect_every_field_listed<::Box>("Box");
  expect_every_field_listed<::Point>("Point");
  expect_every_field_listed<VariableModel>("VariableModel");
  expect_every_field_listed<NeedlePoint>("NeedlePoint");
  expect_every_field_listed<ElementModel>("ElementModel");
  expect_every_field_listed<MouseAreaModel>("MouseAreaModel");
  expect_every_field_listed<GaugeModel>("GaugeModel");
  expect_every_field_listed<FiredEvent>("FiredEvent");
  expect_every_field_listed<Finding>("Finding");
  expect_every_field_listed<LifeCall>("LifeCall");
  expect_every_field_listed<EventOutcome>("EventOutcome");
  expect_every_field_listed<PictureRecord>("PictureRecord");
  expect_every_field_listed<PreviewState>("PreviewState");
  expect_every_field_listed<PreviewVariable>("PreviewVariable");
  expect_every_field_listed<PreviewArea>("PreviewArea");
  expect_every_field_listed<PreviewPicture>("PreviewPicture");
  expect_every_field_listed<PreviewResult>("PreviewResult");
  expect_every_field_listed<Description>("Description");
}

// The models of the shipped modules between them fill every kind of
// element and mouse area: each comes back as it went.
TEST(WireFields, EveryShippedModulesModelComesBackAsItWent) {
  REQUIRE_SHIPPED_MODULES();
  for (const ShippedModule& module : shipped_modules()) {
    const GaugeModel model = FileGauge(module.path).model();
    EXPECT_TRUE(decode<GaugeModel>(encode(model)) == model) << module.name;
  }
}

}  // namespace
