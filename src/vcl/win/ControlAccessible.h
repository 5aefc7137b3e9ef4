#pragma once
// The node that answers screen readers for a control (TControl::GetAccessibleNode): it
// asks the control while the control lives, and once the control is gone (Detach) it
// describes a part without name or parts that says it is unavailable.

#include "vcl/core/Accessible.h"

namespace vcl {

class TControl;

class ControlAccessibleNode : public AccessibleNode {
public:
    explicit ControlAccessibleNode(TControl* control) : m_control(control) {}

    AccessibleInfo Describe() const override;
    int GetChildCount() const override;
    std::shared_ptr<AccessibleNode> GetChild(int index) const override;
    bool DoDefaultAction() override;

    void Detach() { m_control = nullptr; }

private:
    TControl* m_control;
};

} // namespace vcl
