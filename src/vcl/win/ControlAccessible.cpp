#include "vcl/win/ControlAccessible.h"

#include "vcl/win/AccessibleObject.h"
#include "vcl/win/Control.h"
#include "vcl/win/WinControl.h"

namespace vcl {

AccessibleInfo ControlAccessibleNode::Describe() const {
    if (m_control == nullptr) {
        AccessibleInfo gone;
        gone.states = AccessibleState::kUnavailable | AccessibleState::kInvisible;
        return gone;
    }
    return m_control->DescribeAccessible();
}

int ControlAccessibleNode::GetChildCount() const {
    return m_control != nullptr ? m_control->GetAccessibleChildCount() : 0;
}

std::shared_ptr<AccessibleNode> ControlAccessibleNode::GetChild(int index) const {
    if (m_control == nullptr || index < 0 || index >= m_control->GetAccessibleChildCount())
        return nullptr;
    return m_control->GetAccessibleChild(index);
}

bool ControlAccessibleNode::DoDefaultAction() {
    return m_control != nullptr && m_control->DoAccessibleAction();
}

std::shared_ptr<AccessibleNode> TControl::GetAccessibleNode() {
    if (!m_accessibleNode)
        m_accessibleNode = std::make_shared<ControlAccessibleNode>(this);
    return m_accessibleNode;
}

AccessibleInfo TControl::DescribeAccessible() const {
    AccessibleInfo info;
    info.name = !m_accessibleName.empty() ? m_accessibleName
                : !m_caption.empty()      ? m_caption
                                          : m_hint;
    if (!m_visible)
        info.states |= AccessibleState::kInvisible;
    if (!m_enabled)
        info.states |= AccessibleState::kUnavailable;
    const TPoint origin = GetClientOrigin();
    info.bounds = Bounds(origin.x, origin.y, m_width, m_height);
    return info;
}

AccessibleInfo TWinControl::DescribeAccessible() const {
    AccessibleInfo info = TControl::DescribeAccessible();
    if (GetTabStop() && CanFocus())
        info.states |= AccessibleState::kFocusable;
    if (Focused())
        info.states |= AccessibleState::kFocused;
    return info;
}

std::shared_ptr<AccessibleNode> TWinControl::AccessibleNodeForObject(LONG objectId) {
    return objectId == OBJID_CLIENT ? GetAccessibleNode() : nullptr;
}

void TWinControl::WMGetObject(TMessage& message) {
    // The object id travels in the low 32 bits, as a signed number.
    const auto objectId = static_cast<LONG>(static_cast<DWORD>(message.LParam));
    if (const std::shared_ptr<AccessibleNode> node = AccessibleNodeForObject(objectId)) {
        message.Result = AnswerGetObject(node, m_window.Get(), message.WParam);
        if (message.Result != 0)
            return;
    }
    DefaultHandler(message);
}

} // namespace vcl
