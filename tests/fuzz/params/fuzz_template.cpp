// ZEBRUN.BXT expansion over fuzzed values and template bytes. The input holds up to
// nine values separated by 0xFF bytes, then the template.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "params/batch_template.h"

namespace {

constexpr std::string_view kKeys[] = {
    params::key::kZebPath, params::key::kHistoryFile, params::key::kInfile, params::key::kOutfile,
    params::key::kNewfile, params::key::kRetries,     params::key::kLogon,  params::key::kNickname,
    params::key::kProgramCall,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  params::ParamTable table;
  for (std::string_view k : kKeys) {
    const std::size_t cut = rest.find('\xFF');
    if (cut == std::string_view::npos) break;
    params::find_param_value(table, k)->assign(rest.substr(0, cut));
    rest.remove_prefix(cut + 1);
  }
  params::StatusWord status;
  auto bxt = platform::dos::text_reader_over(std::string(rest));
  const std::string bat = params::expand_template(*bxt, table, status);
  if (status.history_armed()) std::abort();
  // Every output line is the template text with values, so it is never longer than
  // the template plus one value per two template characters.
  if (bat.size() > 2 * rest.size() + rest.size() / 2 * params::kLineCapacity) std::abort();
  return 0;
}
