#pragma once
// Drop shadows. A shadow is not drawn into its owner: it is a window of its own whose whole
// face is a 32-bit picture with an alpha channel (a per-pixel layered window). It lies at its
// owner's top-left corner, in front of it (an owned pop-up), lets every mouse action through
// to whatever lies beneath, and never takes the activation or a place in the task bar or
// the window switcher.
//   TDropShadowForm   what every shadow has in common
//   TShadowForm       the main window's, in the main window's layout size
//   TWarnShadow       the warning dialog's
//
// A shadow is made hidden, its picture already on its window; the window keeps the picture,
// so the form keeps no copy of its own (its Background is empty once it is made). The
// owner's code moves, shows and hides it through the ordinary form properties:
//
//   auto* shadow = new gs::TShadowForm(Application, mainForm, layout, pictures);
//   ... on every WM_MOVE of the main form:
//   shadow->SetBounds(Left, Top, shadow->GetWidth(), shadow->GetHeight());
//
// Where the system has no per-pixel layered windows a shadow never becomes visible.

#include "gui/widget/LayeredFormMaker.h"
#include "gui/widget/LayoutSize.h"
#include "gui/widget/PictureSource.h"

#include <string>

namespace gs {

class TDropShadowForm : public vcl::TForm {
public:
    ~TDropShadowForm() override;

    const char* ClassName() const override { return "TDropShadowForm"; }

    // The image that held the shadow's picture until the window took it: empty once the
    // shadow is made.
    vcl::TImage* GetBackground() const { return m_background; }
    const TPerPixelLayeredFormMaker& GetFormMaker() const { return m_formMaker; }

    // Stays hidden where the system cannot show the picture as it is meant to be seen.
    void SetVisible(bool visible) override;

    // Puts the picture drawn for another display scale on the window (the shadow's offsets
    // and blur are drawn into it), and takes its size; the place stays. Raises the loader's
    // file-open error for a missing file.
    void SetScale(const vcl::TDisplayScale& scale);
    const vcl::TDisplayScale& GetScale() const { return m_pictures.scale; }

protected:
    // The form as designed: its name (also its caption) and client size, and the size of
    // its picture control before a picture is loaded.
    struct Design {
        const char* name;
        int clientWidth;
        int clientHeight;
        int backgroundWidth;
        int backgroundHeight;
    };

    TDropShadowForm(vcl::TComponent* owner, vcl::TForm* ownerForm);

    // Builds the form as designed, loads the picture, premultiplies it, puts it on the
    // window, lets go of it and places the window at the owner's top-left corner. Raises
    // the loader's file-open error for a missing file. Called from the constructor of the
    // final class, so that the window is made (and its class named) as that class.
    void Build(const Design& design, const std::string& pictureFile, const PictureSource& pictures);

    // An owned pop-up of the owner form that never takes the activation.
    void CreateParams(vcl::TCreateParams& params) override;

private:
    // The picture of the current scale, premultiplied, in the background image.
    vcl::TBitmap* LoadPicture();

    vcl::TForm* m_ownerForm;
    std::string m_pictureFile;
    PictureSource m_pictures;
    vcl::TImage* m_background = nullptr;
    TPerPixelLayeredFormMaker m_formMaker;
};

class TShadowForm : public TDropShadowForm {
public:
    // The shadow of the main window (ownerForm) in its layout size.
    TShadowForm(vcl::TComponent* owner, vcl::TForm* ownerForm, LayoutSize layout,
                const PictureSource& pictures);

    const char* ClassName() const override { return "TShadowForm"; }
};

class TWarnShadow : public TDropShadowForm {
public:
    // The shadow of the warning dialog (ownerForm).
    TWarnShadow(vcl::TComponent* owner, vcl::TForm* ownerForm, const PictureSource& pictures);

    const char* ClassName() const override { return "TWarnShadow"; }
};

} // namespace gs
