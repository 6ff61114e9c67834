#include "host/cli/picture_output.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/base/exit_codes.h"
#include "host/cli/verb_options.h"
#include "host/draw/png_encoding.h"
#include "host/output/output_file.h"

namespace gauge_host::cli {
namespace {

// The bytes as the whole of standard output, unchanged by line-end
// translation.
int write_standard_output(std::string_view bytes) {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
  if (written) return exit_sound;
  std::fprintf(stderr, "gauge-host: standard output: cannot be written: %s\n", std::strerror(errno));
  return exit_fault;
}

}  // namespace

PictureOutput::PictureOutput(const std::string& given, const std::string& module) {
  if (given == standard_output) return;
  file_ = OutputFile::checked(given);
  refuse_outputs_over_modules({*file_}, {module});
}

int PictureOutput::write(const PictureRecord& picture) const {
  const std::string png = encode_png(picture_of(picture));
  if (!file_) return write_standard_output(png);
  write_file_whole(*file_, png);
  return exit_sound;
}

}  // namespace gauge_host::cli
