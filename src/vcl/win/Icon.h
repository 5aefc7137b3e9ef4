#pragma once
// TIcon: an icon the program owns (its own copy of whatever it was loaded or copied from).
// Assign copies the other icon's picture into a new handle; OnChange fires after every
// change of the handle.

#include "vcl/core/Method.h"
#include "vcl/core/Persistent.h"
#include "vcl/win/Handles.h"

#include <string>

namespace vcl {

class TIcon : public TPersistent {
public:
    TIcon() = default;
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;

    const char* ClassName() const override { return "TIcon"; }

    HICON GetHandle() const { return m_handle.Get(); }
    // Takes ownership of the icon (null empties the icon).
    void SetHandle(HICON icon);
    // Gives the handle to the caller, who then owns it; the icon is empty afterwards.
    HICON ReleaseHandle();
    bool Empty() const { return !m_handle; }

    int GetWidth() const;
    int GetHeight() const;

    // Loads an icon resource of the module at the system's large-icon size, or, with a
    // size, the resource's picture of that size (the nearest one, scaled, when it holds
    // none). Returns false (and leaves the icon as it was) when there is no such resource.
    bool LoadFromResourceName(HINSTANCE instance, const std::string& name, int size = 0);
    bool LoadFromResourceID(HINSTANCE instance, int id);

    void Assign(const TPersistent* source) override;

    const TNotifyEvent& GetOnChange() const { return m_onChange; }
    void SetOnChange(const TNotifyEvent& handler) { m_onChange = handler; }

private:
    bool LoadFrom(HINSTANCE instance, LPCSTR name, int size);
    void Changed() { Fire(m_onChange, this); }

    OwnedIcon m_handle;
    TNotifyEvent m_onChange;
};

} // namespace vcl
