#include "host/check/gauge_names.h"

#include "host/base/path_text.h"

namespace gauge_host {

namespace {

constexpr const char module_extension[] = ".gau";

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::vector<std::string> gauge_name_mismatches(const GaugeModel& gauge) {
  std::vector<std::string> found;
  const std::string expected_file = gauge.name + module_extension;
  if (gauge.library_name != expected_file) {
    found.push_back("gauge name " + quoted(gauge.name) + " differs from the library name " +
                    quoted(gauge.library_name) + " (expected " + quoted(expected_file) + ")");
  }
  const std::string file = file_as_given(gauge.module_path);
  if (lower_case(file) != lower_case(expected_file)) {
    found.push_back("gauge name " + quoted(gauge.name) + " differs from the file name " + quoted(file) +
                    " (expected " + quoted(expected_file) + ")");
  }
  return found;
}

}  // namespace gauge_host
