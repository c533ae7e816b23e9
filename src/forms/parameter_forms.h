// The two parameter forms of the main menu. Each edits its values in the parameter
// table (written back only when accepted; the choice lists write at once) and names
// the main-menu item the bar moves to afterwards, accepted or not.
#pragma once

#include "boxes/boxes.h"
#include "params/param_table.h"

namespace forms {

// USERID, PASSWD, COMM_PORT, P_DELAY, D_DELAY and LOGON.
void configuration_form(boxes::Boxes& boxes, params::ParamTable& table);
// The paths and files, the next program, the retry count and the nickname.
void startup_form(boxes::Boxes& boxes, params::ParamTable& table);

}  // namespace forms
