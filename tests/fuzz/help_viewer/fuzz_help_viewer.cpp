// The input is a script and a help file: its first byte says how many of the following
// bytes are the script (each picks one of the keys the viewer knows or a mouse step; a
// click takes its cell from the two bytes after it), the rest is VIROZAZ.HLP. The viewer
// is opened on category 1 over a real folder and driven by the script until it runs
// out; the screen must stay composable and the viewer must put back what it changed.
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
    key::kEsc,   key::kPgDn, key::kPgUp, key::kUp,    key::kDown, key::kLeft,
    key::kRight, key::kHome, key::kEnd,  key::kEnter, key::kF1,   'x'};

using Button = platform::MouseEvent::Button;
using Kind = platform::MouseEvent::Kind;

// Script steps past the keys: a wheel step, or a click of a button on a cell.
enum MouseStep : std::uint8_t {
  kWheelUp = kKeys.size(),
  kWheelDown,
  kLeftClick,
  kRightClick,
  kMiddleClick,
  kSteps
};

void script(platform::ScriptedKeyboard& keyboard, const std::uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned step = bytes[i] % kSteps;
    if (step < kKeys.size()) {
      keyboard.key(kKeys[step]);
      continue;
    }
    if (step == kWheelUp || step == kWheelDown) {
      // The wheel turns pages wherever it points.
      keyboard.wheel(step == kWheelUp ? Kind::wheel_up : Kind::wheel_down, 12, 40);
      continue;
    }
    const int row = i + 1 < n ? bytes[i + 1] % 25 : 12;
    const int col = i + 2 < n ? bytes[i + 2] % 80 : 40;
    keyboard.click(row, col,
                   step == kLeftClick    ? Button::left
                   : step == kRightClick ? Button::right
                                         : Button::middle);
    i += 2;
  }
}

// In memory where the machine offers it: rewriting the help file on every input costs a
// disk file system a flush of the old blocks each time.
std::filesystem::path scratch_root() {
  const std::filesystem::path shm = "/dev/shm";
  std::error_code ec;
  return std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
}

// A folder of its own for the help file, removed when the fuzzer exits.
struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = (scratch_root() / "virozaz-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

const std::filesystem::path& folder() {
  static const ScratchFolder scratch;
  return scratch.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t key_count = std::min<std::size_t>(data[0] % 48, size - 1);
  platform::ScriptedKeyboard keyboard;
  script(keyboard, data + 1, key_count);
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
  help::HelpViewer viewer(
      kit, dos, help::make_definition("VIROZAZ.HLP", key::kF1, 0x4F, 0x4F, 0x4F, 0x4F, {}));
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
