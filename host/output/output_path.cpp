#include "host/output/output_path.h"

#include <windows.h>

#include <optional>
#include <system_error>
#include <utility>

#include "host/base/host_error.h"
#include "host/base/path_text.h"
#include "host/output/file_system_cause.h"
#include "host/output/same_file.h"
#include "host/output/write_error.h"

namespace gauge_host {

namespace fs = std::filesystem;

namespace {

// Whether a file can be made in `folder` (which exists): made and gone again
// at once, so that nothing is left whatever the answer.
void probe_folder(const std::string& path, const std::string& folder) {
  const std::string probe = join_as_given(folder_name(folder), ".gauge-host-" + std::to_string(GetCurrentProcessId()));
  const HANDLE file = CreateFileW(wide_from_utf8(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw cannot_write(path, write_cause(GetLastError(), folder));
  CloseHandle(file);
}

void require_folder(const std::string& path, const std::string& folder) {
  std::error_code ec;
  const fs::file_status status = fs::status(path_from_utf8(folder_name(folder)), ec);
  if (status.type() == fs::file_type::not_found) throw cannot_write(path, "the folder " + folder + " does not exist");
  if (status.type() != fs::file_type::directory) throw cannot_write(path, folder + " is not a folder");
  probe_folder(path, folder);
}

void refuse_too_long(const std::string& path) {
  if (const std::string too_long = name_length_cause(path); !too_long.empty()) throw cannot_write(path, too_long);
}

}  // namespace

OutputFile::OutputFile(std::string text)
    : text_(std::move(text)), path_(path_from_utf8(text_)), folder_(folder_as_given(text_)) {}

OutputFile OutputFile::checked(const std::string& given) {
  if (given.empty()) throw HostError("the output path is empty");
  refuse_too_long(given);
  OutputFile file(given);
  std::error_code ec;
  const fs::file_status status = fs::status(file.path_, ec);
  if (status.type() == fs::file_type::directory) throw cannot_write(given, "it is a folder");
  require_folder(given, file.folder_);
  if (fs::exists(status)) {
    const DWORD attributes = GetFileAttributesW(file.path_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      throw cannot_write(given, "permission denied");
  }
  return file;
}

OutputFolder::OutputFolder(std::string text, fs::path path) : text_(std::move(text)), path_(std::move(path)) {}

OutputFolder OutputFolder::checked(const std::string& given) {
  if (given.empty()) throw HostError("the output folder is empty");
  refuse_too_long(given);
  OutputFolder folder(given, path_from_utf8(given));
  std::error_code ec;
  const fs::file_status status = fs::status(folder.path_, ec);
  if (status.type() == fs::file_type::directory) {
    probe_folder(given, given);
  } else {
    if (fs::exists(status)) throw cannot_write(given, "it is a file, not a folder");
    require_folder(given, folder_as_given(given));
  }
  return folder;
}

void OutputFolder::make() const {
  if (CreateDirectoryW(path_.c_str(), nullptr)) return;
  const DWORD error = GetLastError();
  std::error_code ec;
  if (error == ERROR_ALREADY_EXISTS && fs::is_directory(path_, ec)) return;
  throw cannot_write(text_, write_cause(error, folder_as_given(text_)));
}

OutputFile OutputFolder::file(std::string_view name) const { return OutputFile(join_as_given(text_, name)); }

void refuse_outputs_over_modules(const std::vector<OutputFile>& outputs, const std::vector<std::string>& modules) {
  // A module path that is no valid text names no file an output can be.
  std::vector<std::optional<fs::path>> module_paths;
  for (const std::string& module : modules) {
    try {
      module_paths.emplace_back(path_from_utf8(module));
    } catch (const HostError&) {
      module_paths.emplace_back();
    }
  }
  for (const OutputFile& output : outputs)
    for (std::size_t i = 0; i < modules.size(); ++i)
      if (module_paths[i] && same_file(output.path(), *module_paths[i]))
        throw cannot_write(output.text(), "it is the module " + modules[i] + ", an input of this run");
}

}  // namespace gauge_host
