// The input is a key script and a help file: its first byte says how many of the
// following bytes are keys (each picks one from the keys the viewer knows), the rest is
// VIROZAZ.HLP. The viewer is opened on category 1 over a real folder and driven by the
// keys until they run out; the screen must stay composable and the viewer must put
// back what it changed.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "help/category.h"
#include "help/viewer/viewer.h"
#include "kit/kit.h"
#include "platform/dos/dos.h"
#include "platform/scripted_console.h"

namespace {

namespace key = platform::key;

constexpr std::array<platform::KeyCode, 12> kKeys = {
    key::kEsc,  key::kPgDn,  key::kPgUp, key::kUp,  key::kDown, key::kLeft,
    key::kRight, key::kHome, key::kEnd,  key::kEnter, key::kF1, 'x'};

const std::filesystem::path& folder() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "virozaz-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t key_count = std::min<std::size_t>(data[0] % 48, size - 1);
  platform::ScriptedKeyboard keyboard;
  for (std::size_t i = 1; i <= key_count; ++i) keyboard.key(kKeys[data[i] % kKeys.size()]);
  keyboard.key(key::kEsc);
  {
    std::ofstream out(folder() / "VIROZAZ.HLP", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1 + key_count),
              static_cast<std::streamsize>(size - 1 - key_count));
  }
  platform::dos::DriveTable drives;
  drives.add('C', folder());
  const platform::dos::Dos dos(drives, 'C', "", std::nullopt);
  platform::RecordingDisplay display;
  help::HelpCategories categories;
  kit::Kit kit(keyboard, display, categories);
  help::HelpViewer viewer(kit, dos,
                          help::make_definition("VIROZAZ.HLP", key::kF1, 0x4F, 0x4F, 0x4F, 0x4F, {}));
  categories.set_current(1);
  try {
    viewer.show();
  } catch (const platform::ScriptExhausted&) {
    return 0;  // the keys ran out inside the viewer: nothing left to check
  }
  if (kit.windows.active() != 0 || categories.current() != 1 || kit.keys.pushed_waiting())
    std::abort();
  return 0;
}
