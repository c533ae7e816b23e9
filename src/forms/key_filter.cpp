/*
 * Reads one key from the kit, passing all but F10 through unchanged.
 */
#include "forms/key_filter.h"

#include "platform/keys.h"

namespace forms {

platform::KeyCode form_key_filter(kit::Kit& kit) {
  const platform::KeyCode k = kit.keys.read();
  return k == platform::key::kF10 ? platform::key::kCtrlEnter : k;
}

}  // namespace forms
