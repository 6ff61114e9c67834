// Names each case of a table-driven suite after its row's module (the row's
// member `Field`) in test output: INSTANTIATE_TEST_SUITE_P(..., RowName<&Row::name>()).
#pragma once

#include <string>

template <auto Field>
struct RowName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return info.param.*Field;
  }
};
