#pragma once
// The two concrete form makers: a shaped form (TShapedForm.h) made into a layered window.
//   TLayeredFormMaker          the form paints itself and its colour key is cut out (the
//                              main window, the warning dialog)
//   TPerPixelLayeredFormMaker  the form's face is its background picture, blended through
//                              the picture's alpha channel (the shadows)
//
// Every setter changes nothing when given the value it already has; a new value is stored
// and, once the maker is attached, put on the window at once.
//
// Where the system has no layered windows the form stays an ordinary, opaque rectangle:
// TLayeredFormMaker then holds no window maker, and the per-pixel maker's window maker
// leaves the window alone (IsEnabled tells).

#include "gui/widget/LayeredWindow.h"
#include "gui/widget/TShapedForm.h"

#include <memory>

namespace gs {

class TLayeredFormMaker : public TShapedFormMaker {
public:
    // Colour key on.
    TLayeredFormMaker();
    ~TLayeredFormMaker() override;

    // The system has layered windows.
    bool IsEnabled() const { return m_layered != nullptr; }

    // Gives the form the key as its colour, so that whatever the picture leaves uncovered is
    // cut out too, and the layered attributes to its window.
    void ApplyToForm(vcl::TForm* form, vcl::TImage* image) override;
    void RemoveFromForm(vcl::TForm* form) override;
    void SetColorKey(vcl::TColor key) override;
    vcl::TColor GetColorKey() const override;

    void SetUseColorKey(bool on);
    bool GetUseColorKey() const;

private:
    std::unique_ptr<LayeredWindowMaker> m_layered;
};

class TPerPixelLayeredFormMaker : public TShapedFormMaker {
public:
    // Colour key on.
    TPerPixelLayeredFormMaker();
    ~TPerPixelLayeredFormMaker() override;

    // The system has per-pixel layered windows.
    bool IsEnabled() const { return m_window.IsEnabled(); }

    // Gives the form the key as its colour and the image's picture to its window.
    void ApplyToForm(vcl::TForm* form, vcl::TImage* image) override;
    void RemoveFromForm(vcl::TForm* form) override;
    void SetColorKey(vcl::TColor key) override;
    vcl::TColor GetColorKey() const override;

    void SetUseColorKey(bool on);
    bool GetUseColorKey() const;
    // Mouse input passes through the window to whatever lies beneath.
    void SetClickThrough(bool on);
    bool GetClickThrough() const;
    // Blend a 32-bit picture through its own alpha channel.
    void SetPerPixelAlpha(bool on);
    bool GetPerPixelAlpha() const;

private:
    TPerPixelLayeredWindowMaker m_window;
};

} // namespace gs
