// ZEBRUN.BXT expansion over fuzzed values and template bytes. The input holds up to
// nine values separated by 0xFF bytes, then the template.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "params/batch_template.h"
#include "params/command_tail.h"

namespace {

constexpr std::string_view kKeys[] = {
    params::key::kZebPath, params::key::kHistoryFile, params::key::kInfile,
    params::key::kOutfile, params::key::kNewfile,     params::key::kRetries,
    params::key::kLogon,   params::key::kNickname,    params::key::kProgramCall,
};

void check(bool ok) {
  if (!ok) std::abort();
}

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
  check(!status.history_armed());
  // Every output piece is template text with values in it, each value at most a slot
  // long and its "%" signs doubled, so the output is bounded by the template.
  check(bat.size() <= 2 * rest.size() + (rest.size() / 2 + 1) * 2 * params::kLineCapacity);

  // Streamed, stopped by nobody, the expansion gives the same bytes, and the command
  // tails measured piece by piece agree with those measured whole.
  params::StatusWord streamed_status;
  auto again = platform::dos::text_reader_over(std::string(rest));
  std::string streamed;
  params::CommandTailMeter pieces;
  check(params::expand_template(
      *again, table, streamed_status,
      [&](std::string_view out) {
        streamed += out;
        pieces.feed(out);
      },
      [] { return false; }));
  check(streamed == bat);
  pieces.finish();
  params::CommandTailMeter whole;
  whole.feed(bat);
  whole.finish();
  const auto& a = pieces.first_long_line();
  const auto& b = whole.first_long_line();
  check(a.has_value() == b.has_value());
  check(!a || (a->tail_chars == b->tail_chars && a->command == b->command));
  check(!a || a->tail_chars > params::kMostTailChars);
  return 0;
}
