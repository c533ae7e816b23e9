#include "platform/terminal/cp437.h"

#include <string_view>

namespace platform::terminal {
namespace {

// One character per CP437 byte, in byte order, 32 to a line.
constexpr std::string_view kAscii =
    " OO*****#o#mfdd*><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--24!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#####"
    "aBGpSsutFTOd8fen=+><()/~o..vn2# ";
static_assert(kAscii.size() == 256);

// Letters for 0xB0..0xDF, in byte order; a blank means none.
constexpr std::string_view kBoxLetters = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl0    ";
static_assert(kBoxLetters.size() == 0xE0 - 0xB0);

}  // namespace

char line_drawing_letter(std::uint8_t cp437) {
  if (cp437 >= 0xB0 && cp437 < 0xE0) {
    const char c = kBoxLetters[cp437 - 0xB0];
    return c == ' ' ? 0 : c;
  }
  switch (cp437) {
    case 0xF8:
      return 'f';  // degree
    case 0xF1:
      return 'g';  // plus/minus
    case 0xF3:
      return 'y';  // less or equal
    case 0xF2:
      return 'z';  // greater or equal
    case 0xE3:
      return '{';  // pi
    case 0xF9:
    case 0xFA:
      return '~';  // bullet
    case 0xFE:
      return '0';  // block
    default:
      return 0;
  }
}

char nearest_ascii(std::uint8_t cp437) { return kAscii[cp437]; }

}  // namespace platform::terminal
