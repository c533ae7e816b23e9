// Name helpers shared by the DOS layer's files: DOS names are compared without case,
// and host folders are compared component by component.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::dos {

class DriveTable;

std::string to_upper(std::string_view text);
bool equals_ignoring_case(std::string_view a, std::string_view b);

// `p` without "." and ".." and without a trailing separator.
std::filesystem::path normal_folder(const std::filesystem::path& p);

// The DOS path ("C:\USR\BIN", "C:\" at a drive's root) of a host folder, or nullopt
// when it lies on no drive.
std::optional<std::string> dos_path_of(const DriveTable& drives, const std::filesystem::path& host);

}  // namespace platform::dos
