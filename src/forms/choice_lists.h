// The choice lists of the LOGON and COMM_PORT fields, run as their before-field
// hooks: the value picked goes into the parameter table and the field at once, so
// cancelling the form afterwards does not undo it. ESC changes nothing.
#pragma once

#include "kit/entry/form.h"
#include "kit/kit.h"
#include "params/param_table.h"

namespace forms {

void choose_logon_type(kit::Kit& kit, params::ParamTable& table, kit::entry::Form& form);
void choose_comm_port(kit::Kit& kit, params::ParamTable& table, kit::entry::Form& form);

}  // namespace forms
