#include "tests/support/scratch.h"

#include <windows.h>

#include <fstream>
#include <iterator>

#include "host/base/path_text.h"

namespace fs = std::filesystem;

namespace {

// SCRATCH_ROOT/<test program>: test programs that CTest runs at once never
// share a folder.
fs::path program_root() {
  static const fs::path root = [] {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    // A length equal to the buffer size means the path was cut off, so that case and failure both
    // fall back to "tests".
    const fs::path program = length == 0 || length == MAX_PATH ? fs::path(L"tests") : fs::path(buffer).stem();
    return fs::path(SCRATCH_ROOT) / program;
  }();
  return root;
}

}  // namespace

fs::path scratch(const std::string& name) {
  const fs::path dir = program_root() / gauge_host::path_from_utf8(name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string write_module(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const fs::path dir = program_root() / "modules";
  fs::create_directories(dir);
  const fs::path path = dir / gauge_host::path_from_utf8(name + ".gau");
  // The temporary stream closes at the end of this statement, before the path is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return gauge_host::utf8_from_path(path);
}
