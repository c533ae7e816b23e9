// The input is what a terminal sends: key sequences, mouse reports, pastes, noise. The
// first byte chooses where the bytes are cut into reads. Whatever the cut, the keys and
// mouse reports that come out are the same, and every report is a cell of the terminal.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

using platform::terminal::Clock;
using platform::terminal::DecoderSettings;
using platform::terminal::KeyDecoder;

struct Output {
  platform::KeyCode key;
  platform::MouseEvent mouse;
  bool operator==(const Output&) const = default;
};

void drain(KeyDecoder& d, Clock::time_point now, std::vector<Output>& out) {
  while (const auto key = d.next_key(now)) {
    const platform::MouseEvent m =
        *key == platform::key::kMouse ? d.mouse() : platform::MouseEvent{};
    if (m.row < 0 || m.col < 0) std::abort();
    out.push_back({*key, m});
  }
}

std::vector<Output> decode(std::string_view bytes, std::size_t piece, char backspace) {
  const Clock::time_point start{};
  KeyDecoder d(DecoderSettings{std::chrono::milliseconds(25), backspace});
  std::vector<Output> out;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    d.feed(bytes.substr(at, piece), start);
    drain(d, start, out);
  }
  drain(d, start + std::chrono::hours(1), out);  // every unfinished sequence settled
  if (d.deadline()) std::abort();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 8;
  const char backspace = (data[0] & 0x80) != 0 ? 0x08 : 0x7F;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (decode(bytes, piece, backspace) != decode(bytes, bytes.size() + 1, backspace)) std::abort();
  return 0;
}
