// The key filter both parameter forms read their keys through.
#pragma once

#include "kit/kit.h"

namespace forms {

// The next key from the kit's key read (which serves F1 itself), with F10 turned
// into Ctrl-Enter so that it accepts the form.
platform::KeyCode form_key_filter(kit::Kit& kit);

}  // namespace forms
