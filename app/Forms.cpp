#include "app/Forms.h"

TMainForm* MainForm = nullptr;
gs::TShadowForm* ShadowForm = nullptr;
TWarnForm* WarnForm = nullptr;
gs::TWarnShadow* WarnShadow = nullptr;
