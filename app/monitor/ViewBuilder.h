#pragma once
// The skinned parts of the main window, made at run time. Each Create operation makes one
// component owned by the form (a control also parented to it), sets it up completely and
// returns it; the caller keeps it and connects its events.
//
//   ViewBuilder                    the main window's decorations for one layout size
//   CreateImage, CreateButton,
//   CreateRadioButton              the factories they share; the warning dialog makes its
//                                  buttons with CreateButton too
//
// Pictures are files of the picture folder the program hands down (its resource folder and
// PNG loader). A missing file raises the loader's file-open error out of the operation
// that needs it; nothing here catches it, except for a focused picture: without one the
// control shows its hovered picture with the focus, as it would with no focused file named.
//
// Places, font heights and glow radii are given at 96 DPI; every control is placed and
// drawn for the display scale of the pictures it is made from (PictureSource::scale).

#include "app/monitor/LayoutGeometry.h"
#include "gui/controls/GsButton.h"
#include "gui/controls/GsImage.h"
#include "gui/controls/GsLabel.h"
#include "gui/controls/GsRadioButton.h"
#include "gui/widget/LayoutSize.h"
#include "gui/widget/PictureSource.h"
#include "gui/widget/TsTrayIcon.h"
#include "vcl/win/Form.h"

#include <string>

// The picture files of a push button's states; an empty name leaves that state without one.
// The focused picture is shown with the keyboard's focus, under the mouse or not (Focused and
// Active); a missing focused file is no error.
struct ButtonFiles {
    std::string raised;
    std::string sunken;
    std::string hovered;
    std::string disabled;
    std::string focused;
};

// The picture files of a radio button's states, as for a push button.
struct RadioButtonFiles {
    std::string uncheckedRaised;
    std::string uncheckedHovered;
    std::string uncheckedFocused;
    std::string checkedRaised;
    std::string checkedHovered;
    std::string checkedFocused;
};

// An image of the picture file at (left, top), sized to the picture, blended through its
// alpha channel.
gs::GsImage* CreateImage(vcl::TWinControl* owner, const gs::PictureSource& pictures,
                         const std::string& file, int left, int top);

// A skinned push button at (left, top). A null caption or hint leaves it unset; a hint,
// even an empty one, turns ShowHint on. A null input background leaves it unset.
gs::GsButton* CreateButton(vcl::TWinControl* owner, const gs::PictureSource& pictures, int left,
                           int top, const ButtonFiles& files, const char* caption, const char* hint,
                           vcl::TBitmap* inputBackground);

// A skinned radio button at (left, top) in the group; caption and hint as for buttons.
gs::GsRadioButton* CreateRadioButton(vcl::TWinControl* owner, const gs::PictureSource& pictures,
                                     int left, int top, const RadioButtonFiles& files,
                                     const char* caption, const char* hint, int groupIndex,
                                     vcl::TBitmap* inputBackground);

// The two phase modes' controls: a radio button and a caption each.
struct ModeControls {
    gs::GsRadioButton* performanceRadio = nullptr;
    gs::GsRadioButton* powerSavingRadio = nullptr;
    gs::GsLabel* performanceLabel = nullptr; // "Surgent Phase Performance Mode"
    gs::GsLabel* powerSavingLabel = nullptr; // "Power Saving Mode"
};

class ViewBuilder {
public:
    // The main form, the bitmap of its Background picture (already the layout's) and the
    // layout size the board chose; none of them is owned.
    ViewBuilder(vcl::TForm* owner, vcl::TBitmap* background, gs::LayoutSize layout,
                gs::PictureSource pictures);

    // The notification-area icon: id 1, callback message WM_USER + 90, the tip, shown, an
    // information balloon icon. The program passes "K.Velta" (or the simulated board's tip).
    gs::TsTrayIcon* CreateTrayIcon(const std::string& tip);
    gs::GsButton* CreateCloseButton();
    gs::GsRadioButton* CreateModeRadioButton(int left, int top);
    // The caption of a phase mode in the colours of a mode not selected; the caller sets
    // the text.
    gs::GsLabel* CreateModeLabel(int left, int top);
    // Both radio buttons, then both captions with their texts, at the places given.
    ModeControls CreateModeControls(const ModeControlPlaces& places);
    gs::GsImage* CreateBigFigure();
    gs::GsImage* CreateTempPicture();
    gs::GsImage* CreatePhasePicture();
    // Blends the layout's scale-line pictures into the bitmap for good (made 24-bit).
    void DrawScaleLines(vcl::TBitmap* background);

private:
    vcl::TForm* m_owner;
    vcl::TBitmap* m_background;
    gs::LayoutSize m_layout;
    gs::PictureSource m_pictures;
};
