#pragma once
// TWarnForm: the program's only dialog, a skinned borderless modal box with a red title,
// a warning picture, a word-wrapped message, an Ok button and a close button. Either
// button closes it with result 1. Its drop shadow is a form of its own that the dialog
// shows when it is shown and keeps at its top-left corner while it moves.
//
//   auto* warnForm = new TWarnForm(Application, pictures);
//   auto* warnShadow = new gs::TWarnShadow(Application, warnForm, pictures);
//   warnForm->SetShadow(warnShadow);
//   ...
//   warnForm->ShowWarning("The utility can not run because ...");

#include "gui/controls/GsButton.h"
#include "gui/controls/GsImage.h"
#include "gui/widget/LayeredFormMaker.h"
#include "gui/widget/PictureSource.h"
#include "gui/widget/ShadowForm.h"
#include "vcl/win/Form.h"
#include "vcl/win/Image.h"
#include "vcl/win/Label.h"

#include <string>

class TWarnForm : public vcl::TForm {
public:
    // Builds the dialog as designed, with its background from the executable's bitmap
    // resource BG_WARNING, shapes it from that picture and makes its controls. At another
    // display scale than 100 % the dialog is drawn from that scale's picture set (its
    // background background_warning.png) and placed and sized for it. Raises the loader's
    // file-open error for a missing picture file.
    TWarnForm(vcl::TComponent* owner, const gs::PictureSource& pictures);
    ~TWarnForm() override;

    const char* ClassName() const override { return "TWarnForm"; }

    // The shadow that follows the dialog and is drawn for its scale (not owned; null: none).
    // The program sets it once both forms exist.
    void SetShadow(gs::TDropShadowForm* shadow) { m_shadow = shadow; }
    gs::TDropShadowForm* GetShadow() const { return m_shadow; }

    // Shows the text and the dialog modally; returns when the dialog closes, with its
    // modal result (1 from either button).
    vcl::TModalResult ShowWarning(const std::string& text);

    vcl::TImage* GetBackground() const { return m_background; }
    const gs::TLayeredFormMaker& GetFormMaker() const { return m_formMaker; }
    gs::GsButton* GetOkButton() const { return m_okButton; }
    gs::GsButton* GetCloseButton() const { return m_closeButton; }
    gs::GsImage* GetPicture() const { return m_picture; }
    vcl::TLabel* GetTitleLabel() const { return m_titleLabel; }
    vcl::TLabel* GetMessageLabel() const { return m_messageLabel; }

    // Enter is the Ok button, Escape the close button.
    bool DialogKey(WORD key) override;

    // A dialog named after the program, read as its title, its message and its two
    // buttons, in that order.
    vcl::AccessibleInfo DescribeAccessible() const override;
    int GetAccessibleChildCount() const override { return 4; }
    std::shared_ptr<vcl::AccessibleNode> GetAccessibleChild(int index) const override;

protected:
    void Dispatch(vcl::TMessage& message) override;
    // Moved to a monitor of another DPI: drawn again from the nearest picture set, with the
    // same message, its shadow too, in the rectangle Windows suggests (the set's size).
    void DpiChanged(int dpi, const vcl::TRect& suggested) override;
    bool GetSizeForDpi(int dpi, vcl::TPoint& windowSize) override;

private:
    // The dialog's controls, drawn from its picture set.
    void CreateControls();
    // The scale's background: the executable's bitmap at 100 %, the set's PNG otherwise.
    void LoadBackground();
    vcl::TLabel* CreateLabel(vcl::TColor color, int left, int top);
    // The show event: centres the dialog on the screen and shows the shadow.
    void FormShow(vcl::TObject* sender);

    vcl::TImage* m_background = nullptr;
    gs::TDropShadowForm* m_shadow = nullptr;
    gs::PictureSource m_pictures; // the set the dialog is drawn from
    gs::TLayeredFormMaker m_formMaker;
    gs::GsButton* m_okButton = nullptr;
    gs::GsButton* m_closeButton = nullptr;
    gs::GsImage* m_picture = nullptr;
    vcl::TLabel* m_titleLabel = nullptr;
    vcl::TLabel* m_messageLabel = nullptr;
};
