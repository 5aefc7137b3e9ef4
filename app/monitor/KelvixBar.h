#pragma once
// KelvixBar: one phase's bar on the main window: the bar picture in an alpha image, and
// the bar's number in a label layout::kBarNumberAt (4 pixels right of and 194 pixels below) the
// image's top-left corner. What the bar shows, and when it redraws, is PhaseBar's.
//
//   auto picture = LoadBarPicture(pictures, phasesPerGroup);   // once per board
//   KelvixBar bar(form, 1, picture);

#include "app/monitor/PhaseBar.h"
#include "app/monitor/PhaseReadout.h"

#include "gui/controls/GsImage.h"
#include "gui/widget/PictureSource.h"
#include "vcl/win/Label.h"
#include "vcl/win/WinControl.h"

#include <cstdint>
#include <memory>

// The bar and cap pictures for the phases per group, bar first: every bar of a board shows
// the same pair, so it is loaded once and shared. A missing file raises the loader's
// vcl::EFOpenError naming it.
std::shared_ptr<const BarPicture> LoadBarPicture(const gs::PictureSource& pictures,
                                                 int phasesPerGroup);

class KelvixBar {
public:
    // Puts the image and the label, both owned by the owner, on it and draws the bar at
    // the average. The number is shown with two digits at least. The bar must not outlive
    // its owner.
    KelvixBar(vcl::TWinControl* owner, int number, std::shared_ptr<const BarPicture> picture);
    // Lets go of the shared pictures; the image and the label stay with their owner.
    ~KelvixBar() = default;
    KelvixBar(const KelvixBar&) = delete;
    KelvixBar& operator=(const KelvixBar&) = delete;

    // Move the image and the label together.
    void SetLeft(int x);
    void SetTop(int y);

    // Redraw only when the value or the state changes; the hint follows ("Phase 03: +2 °
    // from the average").
    void SetValue(std::int32_t value);
    void SetActive(bool active);
    void SetHasReading(bool hasReading);
    void Redraw() { m_bar.Redraw(); }

    std::int32_t GetValue() const { return m_bar.GetValue(); }
    bool GetActive() const { return m_bar.GetActive(); }
    bool GetHasReading() const { return m_bar.GetHasReading(); }
    // The pictures it is drawn from, shared with every bar of the same phases per group.
    const BarPicture& GetBarPicture() const { return m_bar.GetPicture(); }
    gs::GsImage* GetImage() const { return m_image; }
    // What the bar shows, with its number and its place on the screen.
    PhaseReadout GetReadout() const;
    vcl::TLabel* GetLabel() const { return m_label; }

private:
    void ShowPicture(const vcl::TBitmap& picture);
    void UpdateHint();

    int m_number;
    PhaseBar m_bar;
    gs::GsImage* m_image = nullptr;
    vcl::TLabel* m_label = nullptr;
};
