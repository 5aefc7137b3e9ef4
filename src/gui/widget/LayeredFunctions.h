#pragma once
// The two layered-window functions of the system, found by name at run time because a
// system may lack them:
//   LayeredFunctions           SetLayeredWindowAttributes and UpdateLayeredWindow, or null
//   FindLayeredFunctions       what a window maker made now should call
//   ScopedLayeredFunctions     stand-ins for a scope (a recorder, or none at all), so that a
//                              test can see every call or play a system without them

#include <windows.h>

namespace gs {

using SetLayeredWindowAttributesFunction = decltype(&::SetLayeredWindowAttributes);
using UpdateLayeredWindowFunction = decltype(&::UpdateLayeredWindow);

struct LayeredFunctions {
    SetLayeredWindowAttributesFunction setLayeredWindowAttributes = nullptr;
    UpdateLayeredWindowFunction updateLayeredWindow = nullptr;
};

// The system's functions, looked up in user32 by name (null where the system has none),
// unless stand-ins are in place.
LayeredFunctions FindLayeredFunctions();

// While it lives, FindLayeredFunctions gives these instead of the system's. Window makers
// keep what they found at their construction.
class ScopedLayeredFunctions {
public:
    explicit ScopedLayeredFunctions(const LayeredFunctions& standIns);
    ~ScopedLayeredFunctions();
    ScopedLayeredFunctions(const ScopedLayeredFunctions&) = delete;
    ScopedLayeredFunctions& operator=(const ScopedLayeredFunctions&) = delete;

private:
    const LayeredFunctions* m_previous;
    LayeredFunctions m_standIns;
};

} // namespace gs
