// The installed manual page as a reader meets it: rendered by man, checked by the two
// formatters a Debian system has.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace install_test {

// The page as `man -l` shows it, as plain text; throws when man fails.
std::string render_manual_page(const std::filesystem::path& page);

// What `mandoc -T lint` and `man --warnings` say of the page; empty when clean.
std::string manual_page_complaints(const std::filesystem::path& page);

// Every path in the text that begins with `folder` and the "/" after it, up to the
// next blank, without a sentence's closing punctuation.
std::vector<std::string> paths_below(const std::string& text, const std::string& folder);

// The roff source of a manual page, compressed or not.
std::string manual_page_source(const std::filesystem::path& page);

}  // namespace install_test
