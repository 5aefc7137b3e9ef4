#pragma once
// Shaped forms: a borderless form whose whole look is one background picture in a TImage.
//   TShapedFormMaker   fits the form to its picture, takes the colour key from the picture,
//                      lets the user drag the window by it, stops the form erasing its
//                      background and hands the form to a concrete maker, which puts the
//                      window attributes on (LayeredFormMaker.h)
//   TDragDelegate      takes over the mouse-down event of the picture
//   TNormalDrag        a left press on the picture moves the window, as its title bar would
//
// The owner makes a concrete maker, sets its switches, then attaches it once to the form's
// background image after loading the picture:
//
//   m_maker.SetDraggable(false);
//   m_maker.Attach(Background);
//
// A maker must not outlive its form: the form's window procedure and the picture's
// mouse-down handler call into it until it is destroyed, when it puts them back.

#include "vcl/win/Form.h"
#include "vcl/win/Image.h"

#include <memory>

namespace gs {

class TDragDelegate {
public:
    TDragDelegate() = default;
    // Does not unhook: whoever owns the delegate detaches it first.
    virtual ~TDragDelegate();
    TDragDelegate(const TDragDelegate&) = delete;
    TDragDelegate& operator=(const TDragDelegate&) = delete;

    // Hooks the control's mouse-down so that it moves the form. Only for a detached delegate.
    void Attach(vcl::TForm* form, vcl::TControl* control);
    // Unhooks; a detached delegate stays as it is.
    void Detach();
    bool IsAttached() const { return m_control != nullptr; }
    vcl::TForm* GetForm() const { return m_form; }

protected:
    virtual void Hook(vcl::TControl* control) = 0;
    virtual void Unhook(vcl::TControl* control) = 0;

private:
    vcl::TControl* m_control = nullptr;
    vcl::TForm* m_form = nullptr;
};

class TNormalDrag : public TDragDelegate {
protected:
    // Keeps the control's own mouse-down handler, installs ControlMouseDown in its place.
    void Hook(vcl::TControl* control) override;
    // Gives the control its own handler back.
    void Unhook(vcl::TControl* control) override;

private:
    // A left press starts the system's move of the form and returns when the button is
    // released; then, for any button, the control's own handler runs.
    void ControlMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift,
                          int x, int y);

    vcl::TMouseEvent m_savedMouseDown;
};

class TShapedFormMaker {
public:
    TShapedFormMaker() = default;
    // Puts back the form's window procedure and the picture's mouse-down handler where
    // they are still the maker's own.
    virtual ~TShapedFormMaker();
    TShapedFormMaker(const TShapedFormMaker&) = delete;
    TShapedFormMaker& operator=(const TShapedFormMaker&) = delete;

    // Attaches to the background image of a form and shapes the form from its picture.
    // False, with nothing changed, when there is no image or it sits on no form. Only once.
    bool Attach(vcl::TImage* image);
    bool IsAttached() const { return m_form != nullptr && m_image != nullptr; }
    vcl::TForm* GetForm() const { return m_form; }
    vcl::TImage* GetImage() const { return m_image; }

    // On by default: the window can be dragged by its picture.
    void SetDraggable(bool on);
    bool IsDraggable() const { return m_draggable; }
    // Off by default: when on, Attach leaves the form's window procedure (and so its
    // background erasing) alone.
    void SetKeepEraseBackground(bool keep) { m_keepEraseBackground = keep; }
    bool GetKeepEraseBackground() const { return m_keepEraseBackground; }

    // The first form among the control's parents (the control itself does not count).
    static vcl::TForm* FindParentForm(vcl::TControl* control);

    // Puts the window attributes on the form, or takes them off.
    virtual void ApplyToForm(vcl::TForm* form, vcl::TImage* image) = 0;
    virtual void RemoveFromForm(vcl::TForm* form) = 0;

    virtual void SetColorKey(vcl::TColor key) = 0;
    virtual vcl::TColor GetColorKey() const = 0;

protected:
    // Checks the form's design and fits it to its picture.
    virtual void PrepareForm();
    // A derived maker's own drag delegate; none gives a TNormalDrag.
    virtual std::unique_ptr<TDragDelegate> CreateDragDelegate();

    // The setters' last step: a new value reaches the window at once once attached.
    void ApplyIfAttached() {
        if (IsAttached())
            ApplyToForm(m_form, m_image);
    }

    void AttachDrag();
    void DetachDrag();
    void HookWindowProc();
    // The form's window procedure while attached: the form never erases its background.
    void FormWindowProc(vcl::TMessage& message);

private:
    vcl::TForm* m_form = nullptr;
    vcl::TImage* m_image = nullptr;
    std::unique_ptr<TDragDelegate> m_drag;
    vcl::TWndMethod m_savedWindowProc;
    bool m_draggable = true;
    bool m_keepEraseBackground = false;
};

} // namespace gs
