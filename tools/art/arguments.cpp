/*
 * Turns the command line into a picture job in one pass over pairs of option and value, then
 * checks what only the whole line can show: the required options, and whether a palette size suits
 * the bit depth. The job is filled along the way, so after a failure it still holds what was
 * accepted. A repeated option replaces the earlier value, except --set and --font, which
 * accumulate.
 */
#include "tools/art/arguments.h"

#include <charconv>
#include <cstring>

const char* const usage_text =
    "usage: gauge-art --label TEXT --svg FILE [--set KEY=VALUE]... [--font FILE]...\n"
    "                 --size WxH --bits 8|24 [--colours N] [--black see-through|forbidden]\n"
    "                 [--content LEFT,TOP,RIGHT,BOTTOM] --output FILE [--preview FILE.png]\n";

namespace {

// Whole decimal numbers separated by `separator`, exactly `count` of them.
bool parse_numbers(const std::string& text, char separator, std::size_t count,
                   std::vector<int>& out) {
  out.clear();
  const char* p = text.data();
  const char* end = p + text.size();
  // Each turn reads one number, then either ends or steps over one separator, so empty text and a
  // trailing separator both fail. A minus sign is accepted, a leading space or plus is not, and a
  // number too large for int is an error.
  while (true) {
    int value = 0;
    auto [next, ec] = std::from_chars(p, end, value);
    if (ec != std::errc() || next == p) return false;
    out.push_back(value);
    p = next;
    if (p == end) break;
    if (*p != separator) return false;
    ++p;
  }
  return out.size() == count;
}

}  // namespace

bool parse_arguments(int argc, char** argv, PictureJob& job, std::string& error) {
  bool have_size = false;
  bool have_bits = false;
  bool have_colours = false;
  // Every option is read even after a fault, so that the output path is
  // known and a stale bitmap can be removed; the first fault is reported.
  std::string first_fault;
  auto fault = [&](const std::string& text) {
    if (first_fault.empty()) first_fault = text;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // Every option takes a value, so a lone last word is a fault whatever it says.
    if (i + 1 >= argc) {
      fault(option + " needs a value");
      continue;
    }
    // The value is consumed before the option is recognised, so an unknown option takes its value
    // with it and the later pairs stay aligned.
    const std::string value = argv[++i];
    std::vector<int> numbers;
    if (option == "--label") {
      job.label = value;
    } else if (option == "--svg") {
      job.svg_path = value;
    } else if (option == "--set") {
      const auto equals = value.find('=');
      // The first equals sign splits the pair: "a=b=c" gives key "a" and value "b=c", and "a="
      // gives an empty value, but "=b" has no key and is refused.
      if (equals == std::string::npos || equals == 0) {
        fault("--set " + value + ": expected KEY=VALUE");
        continue;
      }
      job.substitutions.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else if (option == "--font") {
      job.fonts.push_back(value);
    } else if (option == "--size") {
      // Parsing comes first in the condition, so both entries exist by the time they are compared.
      if (!parse_numbers(value, 'x', 2, numbers) || numbers[0] <= 0 || numbers[1] <= 0) {
        fault("--size " + value + ": expected WIDTHxHEIGHT");
        continue;
      }
      job.rules.width = numbers[0];
      job.rules.height = numbers[1];
      have_size = true;
    } else if (option == "--bits") {
      if (value != "8" && value != "24") {
        fault("--bits " + value + ": expected 8 or 24");
        continue;
      }
      job.rules.bits = value == "8" ? 8 : 24;
      have_bits = true;
    } else if (option == "--colours") {
      if (!parse_numbers(value, ',', 1, numbers) || numbers[0] < 2 ||
          numbers[0] > dib::max_palette_entries) {
        fault("--colours " + value + ": expected a palette size from 2 to 256");
        continue;
      }
      job.rules.palette_entries = numbers[0];
      have_colours = true;
    } else if (option == "--black") {
      if (value == "see-through") {
        job.rules.black = dib::Black::see_through;
      } else if (value == "forbidden") {
        job.rules.black = dib::Black::forbidden;
      } else {
        fault("--black " + value + ": expected see-through or forbidden");
        continue;
      }
    } else if (option == "--content") {
      // The edges are inclusive, so equal ones are allowed: "5,5,5,5" is a box of one pixel, while
      // "6,5,5,5" is refused.
      if (!parse_numbers(value, ',', 4, numbers) || numbers[0] > numbers[2] ||
          numbers[1] > numbers[3]) {
        fault("--content " + value + ": expected LEFT,TOP,RIGHT,BOTTOM (inclusive)");
        continue;
      }
      job.rules.content = dib::Box{numbers[0], numbers[1], numbers[2], numbers[3]};
    } else if (option == "--output") {
      job.output_path = value;
    } else if (option == "--preview") {
      job.preview_path = value;
    } else {
      fault("unknown option " + option);
      continue;
    }
  }

  // This comes before the check for required options, so a malformed --size is reported as such
  // and not as missing.
  if (!first_fault.empty()) {
    error = first_fault;
    return false;
  }
  if (job.svg_path.empty() || job.output_path.empty() || !have_size || !have_bits) {
    error = "--svg, --output, --size and --bits are required";
    return false;
  }
  // The bit depth and palette size may come in either order, so they can only be compared after
  // the loop.
  if (job.rules.bits == 8 && !have_colours) {
    error = "an 8-bit picture needs --colours";
    return false;
  }
  if (job.rules.bits == 24 && have_colours) {
    error = "a 24-bit picture has no palette: drop --colours";
    return false;
  }
  if (job.label.empty()) job.label = job.svg_path;
  return true;
}
