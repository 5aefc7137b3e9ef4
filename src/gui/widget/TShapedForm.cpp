#include "gui/widget/TShapedForm.h"

#include "rtl/Assert.h"
#include "rtl/MessageBox.h"

namespace gs {

namespace {

constexpr const char* kSource = "src\\gui\\widget\\TShapedForm";

// A design mistake in a form, told to the developer: a plain box titled with the form's
// component name.
void WarnAboutDesign(vcl::TForm* form, const char* text) {
    rtl::ShowMessageBox(text, rtl::MessageBoxKind::Plain, form->GetName());
}

} // namespace

TDragDelegate::~TDragDelegate() = default;

void TDragDelegate::Attach(vcl::TForm* form, vcl::TControl* control) {
    KV_ASSERT(!IsAttached(), "!IsAttached()", kSource);
    m_control = control;
    m_form = form;
    Hook(control);
}

void TDragDelegate::Detach() {
    if (!IsAttached())
        return;
    Unhook(m_control);
    m_control = nullptr;
}

void TNormalDrag::Hook(vcl::TControl* control) {
    m_savedMouseDown = control->GetOnMouseDown();
    control->SetOnMouseDown(vcl::TMouseEvent(this, &TNormalDrag::ControlMouseDown));
}

void TNormalDrag::Unhook(vcl::TControl* control) {
    control->SetOnMouseDown(m_savedMouseDown);
}

void TNormalDrag::ControlMouseDown(vcl::TObject* sender, vcl::TMouseButton button,
                                   vcl::TShiftState shift, int x, int y) {
    if (button == vcl::mbLeft) {
        // As a press on a title bar: the system moves the window with the mouse and the
        // message returns once the button is released.
        ReleaseCapture();
        SendMessageA(GetForm()->GetHandle(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
    }
    vcl::Fire(m_savedMouseDown, sender, button, shift, x, y);
}

TShapedFormMaker::~TShapedFormMaker() {
    if (!IsAttached())
        return;
    DetachDrag();
    if (m_form->GetWindowProc() == vcl::TWndMethod(this, &TShapedFormMaker::FormWindowProc))
        m_form->SetWindowProc(m_savedWindowProc);
}

bool TShapedFormMaker::Attach(vcl::TImage* image) {
    KV_ASSERT(!IsAttached(), "!IsAttached()", kSource);
    if (image == nullptr)
        return false;
    m_form = FindParentForm(image);
    if (m_form == nullptr)
        return false;
    m_image = image;
    PrepareForm();
    // The key is the colour of the picture's bottom-left pixel, whatever was set before.
    vcl::TBitmap* picture = m_image->GetPicture()->GetBitmap();
    picture->SetTransparentMode(vcl::tmAuto);
    SetColorKey(picture->GetTransparentColor());
    if (m_draggable)
        AttachDrag();
    if (!m_keepEraseBackground)
        HookWindowProc();
    ApplyToForm(m_form, m_image);
    return true;
}

vcl::TForm* TShapedFormMaker::FindParentForm(vcl::TControl* control) {
    for (vcl::TWinControl* parent = control->GetParent(); parent != nullptr;
         parent = parent->GetParent()) {
        if (auto* form = dynamic_cast<vcl::TForm*>(parent))
            return form;
    }
    return nullptr;
}

void TShapedFormMaker::PrepareForm() {
    m_form->SetControlStyle(m_form->GetControlStyle().With(vcl::csOpaque));
    if (m_form->GetBorderStyle() != vcl::bsNone)
        WarnAboutDesign(m_form, "BorderStyle is not set to bsNone");
    if (m_form->GetScaled()) {
        WarnAboutDesign(m_form, "Scaled is not set to false");
        KV_ASSERT(!m_form->GetScaled(), "m_form->Scaled == false", kSource);
    }
    m_image->SetAutoSize(true);
    m_form->SetClientSize(m_image->GetWidth(), m_image->GetHeight());
}

void TShapedFormMaker::SetDraggable(bool on) {
    if (on == m_draggable)
        return;
    m_draggable = on;
    if (!IsAttached())
        return;
    if (on)
        AttachDrag();
    else
        DetachDrag();
}

std::unique_ptr<TDragDelegate> TShapedFormMaker::CreateDragDelegate() {
    return nullptr;
}

void TShapedFormMaker::AttachDrag() {
    if (!m_drag) {
        m_drag = CreateDragDelegate();
        if (!m_drag)
            m_drag = std::make_unique<TNormalDrag>();
    }
    m_drag->Attach(m_form, m_image);
}

void TShapedFormMaker::DetachDrag() {
    if (m_drag)
        m_drag->Detach();
}

void TShapedFormMaker::HookWindowProc() {
    m_savedWindowProc = m_form->GetWindowProc();
    m_form->SetWindowProc(vcl::TWndMethod(this, &TShapedFormMaker::FormWindowProc));
}

void TShapedFormMaker::FormWindowProc(vcl::TMessage& message) {
    if (message.Msg == WM_ERASEBKGND) {
        // The picture covers the whole form: erasing first would only make it flicker.
        message.Result = 1;
        return;
    }
    m_savedWindowProc(message);
}

} // namespace gs
