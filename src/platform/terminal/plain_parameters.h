// Most parameterised terminfo strings are literal text with each parameter printed in
// decimal ("\E[%i%p1%d;%p2%dH"), sometimes with a constant taken away or added, or as
// a character ("%p1%c"). Those are filled in here directly: tiparm parses the string
// anew on every call, which costs a frame more than all else at start. Anything else
// of the parameter language is left to tiparm.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::terminal {

// `capability` with the parameters filled in, or nothing when it uses more of the
// language than this plain form (conditions, arithmetic beyond one constant, more than
// two parameters, padding, a NUL printed as a character).
std::optional<std::string> fill_plain_parameters(std::string_view capability, int p1, int p2);

}  // namespace platform::terminal
