// ZEB.CNF bytes loaded into the table, every key looked up and written, and the file
// the update would write loaded again: it must come back slot for slot.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "params/logon_warnings.h"
#include "params/param_file.h"

namespace {

constexpr std::string_view kKeys[] = {
    params::key::kUserId,  params::key::kPasswd,      params::key::kCommPort,
    params::key::kLogon,   params::key::kNickname,    params::key::kPDelay,
    params::key::kDDelay,  params::key::kRetries,     params::key::kProdigyPath,
    params::key::kZebPath, params::key::kInfile,      params::key::kOutfile,
    params::key::kNewfile, params::key::kHistoryFile, params::key::kProgramCall,
};

void check(bool ok) {
  if (!ok) std::abort();
}

// What the update writes, loaded again as the next start loads it, gives the same
// slots; and nothing needs cutting a second time.
void check_reads_back(params::ParamTable& table) {
  params::cut_lines_to_read_back(table);
  params::ParamTable again;
  auto formatted = platform::dos::text_reader_over(params::format_param_file(table));
  params::read_param_lines(*formatted, again);
  for (std::size_t i = 0; i < params::kParamCount; ++i) check(again.line(i) == table.line(i));
  check(params::cut_lines_to_read_back(again).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  params::ParamTable table;
  auto reader = platform::dos::text_reader_over(std::string(bytes));
  params::read_param_lines(*reader, table);
  for (std::size_t i = 0; i < params::kParamCount; ++i)
    check(table.line(i).size() <= params::kPieceChars);

  params::ParamTable loaded = table;
  check_reads_back(loaded);

  // Values as the forms write them (filled with blanks to a field width) and as the
  // discovery writes them (bare, outside text: any bytes), taken from the input.
  const std::size_t width = size == 0 ? 20 : data[0] % 70;
  const bool padded = size > 1 && data[1] % 2 == 0;
  const std::string_view outside = bytes.substr(std::min<std::size_t>(size, 2), width);
  for (std::string_view k : kKeys) {
    if (auto value = params::find_param_value(table, k)) {
      check(value->text() == params::read_param_value(table, k));
      std::string text(outside);
      if (padded) text.resize(width, ' ');
      value->assign(text);
      check(table.line(value->slot()).size() <= params::kLineCapacity);
    }
  }
  check_reads_back(table);
  (void)params::logon_warnings(table);
  return 0;
}
