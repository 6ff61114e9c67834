// The drawing-rule and host-model cases of rule_cases.json, which the
// browser page's node test runs as well.
#pragma once

#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

inline const nlohmann::json& rule_cases() {
  static const nlohmann::json cases = [] {
    std::ifstream in(RULE_CASES_FILE);
    if (!in) throw std::runtime_error("cannot read " RULE_CASES_FILE);
    return nlohmann::json::parse(in);
  }();
  return cases;
}

// A number of the table: JSON's own, or "nan", "inf", "-inf".
inline double case_number(const nlohmann::json& v) {
  if (v.is_number()) return v.get<double>();
  const std::string text = v.get<std::string>();
  if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (text == "inf") return std::numeric_limits<double>::infinity();
  if (text == "-inf") return -std::numeric_limits<double>::infinity();
  throw std::runtime_error("not a number of the table: " + text);
}
