#include "vcl/core/Component.h"

#include <algorithm>

namespace vcl {

TComponent::TComponent(TComponent* owner) {
    if (owner != nullptr)
        owner->InsertComponent(this);
}

TComponent::~TComponent() {
    m_state.Include(TComponentStateFlag::csDestroying);
    DestroyComponents();
    if (m_owner != nullptr)
        m_owner->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    for (TComponent* component : m_components) {
        if (!name.empty() && component->m_name == name)
            return component;
    }
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (component->m_owner == this)
        return;
    if (component->m_owner != nullptr)
        component->m_owner->RemoveComponent(component);
    m_components.push_back(component);
    component->m_owner = this;
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    auto it = std::find(m_components.begin(), m_components.end(), component);
    if (it == m_components.end())
        return;
    m_components.erase(it);
    component->m_owner = nullptr;
    Notification(component, TOperation::opRemove);
}

void TComponent::DestroyComponents() {
    while (!m_components.empty()) {
        TComponent* last = m_components.back();
        RemoveComponent(last);
        delete last;
    }
}

void TComponent::Notification(TComponent*, TOperation) {}

} // namespace vcl
