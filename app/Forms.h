#pragma once
// The program's four forms, each held by a global that bears its name. They exist from
// start to end, made in this order by the program entry; closing MainForm ends the program.

#include "app/MainForm.h"
#include "app/WarnForm.h"
#include "gui/widget/ShadowForm.h"

extern TMainForm* MainForm;
extern gs::TShadowForm* ShadowForm; // the main window's drop shadow
extern TWarnForm* WarnForm;
extern gs::TWarnShadow* WarnShadow; // the warning dialog's drop shadow
