#include "app/shell/Director.h"

#include "app/shell/DirectorImp.h"

Director::Director(TMainForm* form, const ControllerSetup& setup)
    : m_impl(std::make_unique<DirectorImp>(form, setup)) {}

Director::~Director() = default;

void Director::Initialize() {
    m_impl->Initialize();
}

bool Director::IsReady() const {
    return m_impl->IsReady();
}

void Director::Poll() {
    m_impl->Poll();
}

void Director::ShowMainWindow() {
    m_impl->ShowMainWindow();
}

void Director::HideMainWindow() {
    m_impl->HideMainWindow();
}

void Director::OnResume() {
    m_impl->OnResume();
}
