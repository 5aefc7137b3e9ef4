#pragma once
// GsButtonAppearance: a push button's six state bitmaps (Raised, Sunken, Hovered,
// Disabled, Focused, Active), made empty with the set and owned by it, with the fall-back
// for states that have none (ShownButtonState).
//
// Each bitmap reports its own changes (a file loaded into it, a new size, pixels changed
// through the class library) to the set, which calls its change handler with the bitmap's
// index. A setter copies the given bitmap into the held one and then reports once more
// itself, so a change handler hears of it twice.

#include "gui/controls/GsButtonState.h"
#include "gui/controls/GsCtrlAppearance.h"

#include <array>
#include <memory>

namespace gs {

class GsButtonAppearance : public GsCtrlAppearance {
public:
    explicit GsButtonAppearance(const TAppearanceChangeEvent& onChange = {});
    ~GsButtonAppearance() override;

    const char* ClassName() const override { return "GsButtonAppearance"; }

    vcl::TBitmap* GetRaised() const { return Bitmap(GsButtonState::Raised); }
    vcl::TBitmap* GetSunken() const { return Bitmap(GsButtonState::Sunken); }
    vcl::TBitmap* GetHovered() const { return Bitmap(GsButtonState::Hovered); }
    vcl::TBitmap* GetDisabled() const { return Bitmap(GsButtonState::Disabled); }
    vcl::TBitmap* GetFocused() const { return Bitmap(GsButtonState::Focused); }
    vcl::TBitmap* GetActive() const { return Bitmap(GsButtonState::Active); }
    void SetRaised(const vcl::TBitmap* bitmap) { SetBitmap(GsButtonState::Raised, bitmap); }
    void SetSunken(const vcl::TBitmap* bitmap) { SetBitmap(GsButtonState::Sunken, bitmap); }
    void SetHovered(const vcl::TBitmap* bitmap) { SetBitmap(GsButtonState::Hovered, bitmap); }
    void SetDisabled(const vcl::TBitmap* bitmap) { SetBitmap(GsButtonState::Disabled, bitmap); }
    void SetFocused(const vcl::TBitmap* bitmap) { SetBitmap(GsButtonState::Focused, bitmap); }
    void SetActive(const vcl::TBitmap* bitmap) { SetBitmap(GsButtonState::Active, bitmap); }

    vcl::TBitmap* Bitmap(GsButtonState state) const;
    // Copies the bitmap into the state's own and reports the change.
    void SetBitmap(GsButtonState state, const vcl::TBitmap* bitmap);
    // The states whose bitmaps are not empty.
    GsStateSet GetPresent() const;

    // The checked flag means nothing to a push button.
    vcl::TBitmap* GetStateBitmap(bool checked, int state, int& shown) override;

protected:
    // Copies the six bitmaps into another GsButtonAppearance; EInvalidCast for an object of
    // another class.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    void BitmapChanged(vcl::TObject* sender);
    void Report(int index);

    std::array<std::unique_ptr<vcl::TBitmap>, kButtonStateCount> m_bitmaps;
    TAppearanceChangeEvent m_onChange;
};

} // namespace gs
