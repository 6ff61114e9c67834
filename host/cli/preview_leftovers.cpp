#include "host/cli/preview_leftovers.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <system_error>

#include "host/base/path_text.h"
#include "host/output/output_records.h"

namespace gauge_host::cli {

namespace {

// Larger than any page preview writes; a bigger one is not read.
constexpr std::uintmax_t most_page_bytes = 64u << 20;

}  // namespace

// The stem may hold no slash, backslash or colon, so an accepted name stays inside the folder it
// is joined to. The whole name must match: `fuel-needle-0-between-1-2-areas.png` passes,
// `fuel.png` does not.
bool is_preview_picture(const std::string& name) {
  static const std::regex picture(
      "[^/\\\\:]+-(still|off|on|rest|mid|full|icon-[0-9]+-[0-9]+|"
      "needle-[0-9]+-(below|above|point-[0-9]+|between-[0-9]+-[0-9]+))(-areas)?\\.png");
  return std::regex_match(name, picture);
}

std::vector<std::string> earlier_pictures(const OutputFolder& out) {
  std::vector<std::string> pictures;
  std::error_code ec;
  const std::filesystem::path page = out.file("index.html").path();
  const std::uintmax_t size = std::filesystem::file_size(page, ec);
  if (ec || size > most_page_bytes) return pictures;
  std::ifstream in(page, std::ios::binary);
  const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The page writes src="NAME" with NAME escaped; a name with an escape in
  // it is left alone.
  static const std::regex source("src=\"([^\"&]*)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), source); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    if (is_preview_picture(name)) pictures.push_back(name);
  }
  return pictures;
}

int remove_leftovers(const OutputFolder& out, const std::vector<std::string>& earlier,
                     const std::set<std::string>& written) {
  std::set<std::string> kept;
  for (const std::string& name : written) kept.insert(lower_case(name));
  int removed = 0;
  for (const std::string& name : earlier) {
    if (kept.contains(lower_case(name))) continue;
    std::error_code ec;
    const OutputFile file = out.file(name);
    if (std::filesystem::remove(file.path(), ec)) {
      record_removed(file);
      ++removed;
    }
    kept.insert(lower_case(name));
  }
  return removed;
}

}  // namespace gauge_host::cli
