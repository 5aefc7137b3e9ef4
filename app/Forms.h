#pragma once
// The program's four forms, each held by a global that bears its name (null until it is
// made). The program entry makes MainForm and then ShadowForm at start; WarnForm and then
// WarnShadow are made only when the warning is shown, which a normal start never does. The
// application frees them all when MainForm closes, which ends the program.

#include "app/MainForm.h"
#include "app/WarnForm.h"
#include "gui/widget/PictureSource.h"
#include "gui/widget/ShadowForm.h"

extern TMainForm* MainForm;
extern gs::TShadowForm* ShadowForm; // the main window's drop shadow
extern TWarnForm* WarnForm;
extern gs::TWarnShadow* WarnShadow; // the warning dialog's drop shadow

// Makes WarnForm and then WarnShadow, owned by the application, unless they exist. Raises
// the picture loader's file-open error for a missing picture; a form it could not make stays
// null.
void CreateWarningForms(const gs::PictureSource& pictures);
