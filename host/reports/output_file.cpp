#include "host/reports/output_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/model/host_error.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace gauge_host {

namespace fs = std::filesystem;

void require_writable_path(const std::string& path) {
  if (path.empty()) throw HostError("output path is empty");
  const fs::path target(path);
  std::error_code ec;
  if (fs::is_directory(target, ec)) throw HostError(path, "is a folder, not a file");
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (!fs::is_directory(folder, ec)) throw HostError(path, "cannot be written: no folder " + folder.string());
}

void write_file_whole(const std::string& path, std::string_view bytes) {
  require_writable_path(path);
  const std::string temporary = path + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) throw HostError(path, "cannot be written");
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  std::error_code ec;
  if (!written || !closed) {
    fs::remove(temporary, ec);
    throw HostError(path, "cannot be written (disk full?)");
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    throw HostError(path, "cannot be written: " + ec.message());
  }
}

std::string encode_png(const Image& image) {
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
  };
  const int ok = stbi_write_png_to_func(append, &png, image.width(), image.height(), 3,
                                        image.pixels().data(), image.width() * 3);
  if (!ok) throw HostError("could not encode a PNG picture");
  return png;
}

// The picture is encoded before any file is opened, so a failed encoding leaves the disk
// untouched.
void write_png(const std::string& path, const Image& image) { write_file_whole(path, encode_png(image)); }

}  // namespace gauge_host
