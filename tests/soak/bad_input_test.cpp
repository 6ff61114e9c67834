// Every bad input the host could hand a module, for every shipped module, as
// one table: service codes of every class, any header address and third
// value, numbers that are no plain numbers into every value callback, and any
// arguments into every click callback, with the host answering anything.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "host/loading/host_services.h"
#include "tests/soak/panel_driver.h"
#include "tests/support/shipped_modules.h"

namespace {

using gauge_host::HostServices;

// Takes the exact bit pattern, since a NaN payload cannot be written as a plain literal; memcpy
// copies it without breaking the aliasing rules.
double with_bits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

constexpr double inf = std::numeric_limits<double>::infinity();
// Several entries sit at the edges of the 0..100 limit: nextafter(100.0, inf) must come back from
// a limited needle as 100 and -1e-300 as 0, while NaN and -0.0 pass through with their bits
// unchanged.
const double odd_values[] = {
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    with_bits(0x7FF8DEADBEEF0001ull),  // a quiet NaN with a payload
    inf,
    -inf,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::denorm_min(),
    -0.0,
    0.0,
    100.0,
    std::nextafter(100.0, inf),
    -1e-300,
};

// 4, 6 and 12 must stay out, since service_codes_ignored expects every entry to have no effect.
const std::uint32_t ignored_codes[] = {0,  1,  2,  3,   5,          7,          8,          9,         10,
                                       11, 13, 14, 255, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
const std::uint32_t odd_words[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xDEADBEEF};

struct BadInput {
  const char* what;
  // Runs the input against module `m` of a loaded panel; the first fault.
  std::function<std::string(PanelDriver&, std::size_t m)> run;
};

// Sends each code twice, once straight to the gauge and once through the panel, then checks that
// clicks and values still work. With bound set, a bind and a release enclose this, so a run
// without a fault leaves the module unbound.
std::string service_codes_ignored(PanelDriver& panel, std::size_t m, bool bound) {
  std::string fault;
  if (bound) fault = panel.service(m, 4);
  for (std::uint32_t code : ignored_codes) {
    if (!fault.empty()) break;
    // The straight call comes first because panel.service clears the recorded host calls, and a
    // call made there would go unseen.
    panel.modules()[m].gauge->service(code, code);
    if (!HostServices::instance().calls().empty())
      fault = "code " + std::to_string(code) + " called the host";
    if (fault.empty()) fault = panel.service(m, code);  // the model too ignores it
  }
  if (fault.empty()) fault = panel.module_works(m);
  if (fault.empty() && bound) fault = panel.service(m, 12);
  return fault;
}

const BadInput table[] = {
    {"service codes other than 4, 6, 12 with nothing bound",
     [](PanelDriver& p, std::size_t m) { return service_codes_ignored(p, m, false); }},
    {"service codes other than 4, 6, 12 while bound",
     [](PanelDriver& p, std::size_t m) { return service_codes_ignored(p, m, true); }},
    {"any header address and third value with codes 4, 6, 12",
     [](PanelDriver& p, std::size_t m) {
       // The next module in the list, the last wrapping round to the first, lends a header address
       // that really exists in the panel.
       const auto& other = *p.modules()[(m + 1) % p.modules().size()].gauge;
       const std::uint32_t other_header = static_cast<std::uint32_t>(other.base() + other.model().header_rva);
       for (std::uint32_t header : {0u, 1u, 0xFFFFFFFFu, 0x80000000u, other_header}) {
         for (std::uint32_t extra : odd_words) {
           // The last update and release come with nothing bound. Per module this makes 5 headers
           // x 6 extras x 6 codes = 180 service calls.
           for (std::uint32_t code : {service_bind, service_update, service_update, service_release, service_update, service_release}) {
             if (std::string fault = p.service(m, code, extra, header); !fault.empty()) return fault;
           }
         }
       }
       return std::string();
     }},
    {"values that are no plain numbers into every value callback",
     [](PanelDriver& p, std::size_t m) {
       for (std::size_t e = 0; e < p.modules()[m].value_elements.size(); ++e) {
         for (bool vertical : {false, true}) {
           for (double v : odd_values) {
             if (std::string fault = p.value(m, {e, vertical}, v); !fault.empty()) return fault;
           }
         }
       }
       return std::string();
     }},
    {"any arguments into every click callback, whatever the host answers",
     [](PanelDriver& p, std::size_t m) {
       for (std::uint32_t answer : {0u, 1u, 0xFFFFFFFFu}) {
         HostServices::instance().answer = answer;
         for (std::size_t a = 0; a < p.modules()[m].click_areas.size(); ++a) {
           for (std::uint32_t first : odd_words) {
             for (std::uint32_t second : odd_words) {
               if (std::string fault = p.click(m, a, first, second); !fault.empty()) return fault;
             }
           }
         }
       }
       // The answer is shared by the whole process, so it goes back to the constructor's 0 before
       // the next module or row.
       HostServices::instance().answer = 0;
       return std::string();
     }},
};

TEST(PanelBadInput, EveryModuleShrugsOffEveryBadInput) {
  REQUIRE_SHIPPED_MODULES();
  // One panel serves all rows, so library state and counters carry over from row to row, and a row
  // has to leave its modules unbound for the next.
  PanelDriver panel(SoundLibrary::full);
  for (const BadInput& input : table) {
    for (std::size_t m = 0; m < panel.modules().size(); ++m) {
      EXPECT_EQ(input.run(panel, m), "") << input.what << ", " << panel.modules()[m].name;
    }
  }
  EXPECT_EQ(panel.release_all(), "");
}

}  // namespace
