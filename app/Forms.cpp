#include "app/Forms.h"

#include "vcl/win/Application.h"

TMainForm* MainForm = nullptr;
gs::TShadowForm* ShadowForm = nullptr;
TWarnForm* WarnForm = nullptr;
gs::TWarnShadow* WarnShadow = nullptr;

void CreateWarningForms(const gs::PictureSource& pictures) {
    if (WarnForm == nullptr)
        WarnForm = new TWarnForm(vcl::Application, pictures);
    if (WarnShadow == nullptr) {
        WarnShadow = new gs::TWarnShadow(vcl::Application, WarnForm, pictures);
        WarnForm->SetShadow(WarnShadow);
    }
}
