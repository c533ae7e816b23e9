// ZEB.CNF bytes loaded into the table, every key looked up and written, the file
// formatted and loaded again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "params/param_file.h"

namespace {

constexpr std::string_view kKeys[] = {
    params::key::kUserId,   params::key::kPasswd,      params::key::kCommPort,    params::key::kLogon,
    params::key::kNickname, params::key::kPDelay,      params::key::kDDelay,      params::key::kRetries,
    params::key::kProdigyPath, params::key::kZebPath,  params::key::kInfile,      params::key::kOutfile,
    params::key::kNewfile,  params::key::kHistoryFile, params::key::kProgramCall,
};

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  params::ParamTable table;
  auto reader = platform::dos::text_reader_over(std::string(reinterpret_cast<const char*>(data), size));
  params::read_param_lines(*reader, table);

  bool all_read_back = true;
  for (std::size_t i = 0; i < params::kParamCount; ++i) {
    check(table.line(i).size() <= params::kPieceChars);
    all_read_back = all_read_back && table.line(i).size() <= params::kMaxLineChars;
  }
  // Lines that fit come back unchanged from the file the update writes.
  params::ParamTable again;
  auto formatted = platform::dos::text_reader_over(params::format_param_file(table));
  params::read_param_lines(*formatted, again);
  for (std::size_t i = 0; all_read_back && i < params::kParamCount; ++i) check(again.line(i) == table.line(i));

  for (std::string_view k : kKeys) {
    if (auto value = params::find_param_value(table, k)) {
      check(value->text() == params::read_param_value(table, k));
      value->assign(std::string(100, 'v'));
      check(table.line(value->slot()).size() <= params::kLineCapacity);
    }
  }
  (void)params::logon_warnings(table);
  return 0;
}
