// The checks of the USERID and RETRIES fields. Each gets the field's edit copy and
// answers 0 to accept it or 1 to refuse it (the cursor then goes to the first
// position of the field).
#pragma once

#include <string_view>

#include "boxes/boxes.h"
#include "kit/kit.h"

namespace forms {

inline constexpr std::string_view kUserIdWarning =
    "Enter 6 character UserID.\nSee Help Text <F1>\n";

// Exactly six characters before the first blank (none: the whole field counts).
// A refusal beeps and shows the warning box.
int validate_user_id(boxes::Boxes& boxes, std::string_view edit_copy);

// A number from 0 to 9 at the start (blanks skipped, an optional sign, digits; no
// digits reads as 0), and no letter as the first character. A refusal beeps.
int validate_retry_count(kit::Kit& kit, std::string_view edit_copy);

}  // namespace forms
