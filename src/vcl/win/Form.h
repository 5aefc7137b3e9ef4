#pragma once
// TForm: a top-level window of the program. A form builds its design-time state (its
// controls, pictures and settings) in its constructor; its window is made on demand and
// named after ClassName(), so a form class that overrides ClassName gets a window class
// of that name.
//
// Forms are owned by the application's hidden window, which stands for the program in
// the task bar. Showing and hiding go through Visible (Show, Hide), which fire OnShow
// and OnHide once per change. Close hides the form, ends the program when the form is
// the application's main form, or ends a modal loop. ShowModal runs a message loop until
// ModalResult is set.

#include "vcl/win/WinControl.h"

namespace vcl {

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = IDABORT;
constexpr TModalResult mrRetry = IDRETRY;
constexpr TModalResult mrIgnore = IDIGNORE;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;

using TCloseEvent = TMethod<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TMethod<void(TObject* Sender, bool& CanClose)>;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    const char* ClassName() const override { return "TForm"; }

    TFormBorderStyle GetBorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    // Kept as designed: forms are laid out in pixels and never rescaled.
    bool GetScaled() const { return m_scaled; }
    void SetScaled(bool scaled) { m_scaled = scaled; }

    TCanvas* GetCanvas() { return &m_canvas; }

    void SetVisible(bool visible) override;
    void Close();
    // Frees the form once the messages already queued have been handled.
    void Release();

    TModalResult ShowModal();
    TModalResult GetModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult result) { m_modalResult = result; }
    bool IsModal() const { return m_modal; }

    // Moves the focus to the next (or previous) windowed control with a tab stop.
    void SelectNext(TWinControl* current, bool forward);
    // Enter or Escape pressed on the form or any control of it, and not taken by that
    // control: true when the form acted on it (a dialog's default or cancel button).
    virtual bool DialogKey(WORD /*key*/) { return false; }

    // The DPI of the monitor the form's window is on (the system DPI before the window is
    // made, or where the system cannot tell a monitor's).
    int GetDpi() const;

    TRect GetClientRect() const override;
    TPoint GetClientOrigin() const override;

    const TNotifyEvent& GetOnShow() const { return m_onShow; }
    void SetOnShow(const TNotifyEvent& handler) { m_onShow = handler; }
    const TNotifyEvent& GetOnHide() const { return m_onHide; }
    void SetOnHide(const TNotifyEvent& handler) { m_onHide = handler; }
    const TNotifyEvent& GetOnPaint() const { return m_onPaint; }
    void SetOnPaint(const TNotifyEvent& handler) { m_onPaint = handler; }
    const TCloseEvent& GetOnClose() const { return m_onClose; }
    void SetOnClose(const TCloseEvent& handler) { m_onClose = handler; }
    const TCloseQueryEvent& GetOnCloseQuery() const { return m_onCloseQuery; }
    void SetOnCloseQuery(const TCloseQueryEvent& handler) { m_onCloseQuery = handler; }

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void PaintWindow(HDC dc) override;
    virtual void Paint();
    virtual void DoShow();
    virtual void DoHide();
    virtual bool CloseQuery();
    virtual void DoClose(TCloseAction& action);

    // WM_DPICHANGED: the window went to a monitor of another DPI, or the DPI was changed.
    // The system has computed the rectangle the window should take there (from the size
    // GetSizeForDpi gave). A form that draws itself for its DPI redraws for the new one,
    // then takes that rectangle exactly, as this does.
    virtual void DpiChanged(int dpi, const TRect& suggested);
    // WM_GETDPISCALEDSIZE, asked before a change of DPI: the window size the form will take
    // at that DPI. False leaves it to the system, which scales the present size in
    // proportion.
    virtual bool GetSizeForDpi(int /*dpi*/, TPoint& /*windowSize*/) { return false; }

private:
    void CloseModal();
    void WMDpiChanged(TMessage& message);
    void WMGetDpiScaledSize(TMessage& message);

    TFormBorderStyle m_borderStyle = bsSizeable;
    bool m_scaled = true;
    TControlCanvas m_canvas;
    TModalResult m_modalResult = mrNone;
    bool m_modal = false;

    TNotifyEvent m_onShow;
    TNotifyEvent m_onHide;
    TNotifyEvent m_onPaint;
    TCloseEvent m_onClose;
    TCloseQueryEvent m_onCloseQuery;
};

using TCustomForm = TForm;

} // namespace vcl
