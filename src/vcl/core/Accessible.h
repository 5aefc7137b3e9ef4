#pragma once
// What a screen reader is told about a part of the program, apart from any window system:
//   AccessibleRole   what a part is (the role numbers of Microsoft Active Accessibility)
//   AccessibleState  its states as flags (the same system's numbers)
//   AccessibleInfo   one part's role, name, value, states, default action and place
//   AccessibleNode   a part that describes itself and has parts of its own, in reading
//                    order; the window side answers for it (vcl/win/AccessibleObject.h)
//
// A node is shared: whoever shows the part owns it, and the objects a screen reader holds
// keep only a weak reference, so a part that is gone answers as disconnected.

#include "vcl/core/Types.h"

#include <memory>
#include <string>

namespace vcl {

enum class AccessibleRole : long {
    Window = 0x09,
    Client = 0x0A,
    Chart = 0x11,
    Dialog = 0x12,
    Graphic = 0x28,
    StaticText = 0x29,
    PushButton = 0x2B,
    RadioButton = 0x2D,
};

namespace AccessibleState {
constexpr unsigned kUnavailable = 0x1;
constexpr unsigned kFocused = 0x4;
constexpr unsigned kChecked = 0x10;
constexpr unsigned kInvisible = 0x8000;
constexpr unsigned kFocusable = 0x100000;
} // namespace AccessibleState

struct AccessibleInfo {
    AccessibleRole role = AccessibleRole::Client;
    std::string name;
    // Empty: the part has no value.
    std::string value;
    unsigned states = 0;
    // Empty: the part has no default action.
    std::string defaultAction;
    // On the screen; empty when the part cannot say where it is.
    TRect bounds;
};

class AccessibleNode {
public:
    virtual ~AccessibleNode() = default;

    virtual AccessibleInfo Describe() const = 0;
    virtual int GetChildCount() const { return 0; }
    // Index 0 .. GetChildCount() - 1; null for any other.
    virtual std::shared_ptr<AccessibleNode> GetChild(int) const { return nullptr; }
    // Whether the part carried its default action out.
    virtual bool DoDefaultAction() { return false; }
};

} // namespace vcl
