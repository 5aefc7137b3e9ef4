#pragma once
// One phase's bar apart from any window: the state and value a poll gives it, and the
// picture that shows them, composed anew only when either changes. Whoever shows the bar
// takes each new picture from OnPicture.

#include "app/monitor/BarPicture.h"

#include "vcl/core/Bitmap.h"
#include "vcl/core/Method.h"

#include <cstdint>
#include <memory>

// The picture is lent for the duration of the call.
using TBarPictureEvent = vcl::TMethod<void(const vcl::TBitmap& picture)>;

class PhaseBar {
public:
    // Starts on, at value 0 (the average), with nothing drawn yet: the owner calls Redraw
    // once it can show the picture.
    PhaseBar(std::unique_ptr<vcl::TBitmap> bar, std::unique_ptr<vcl::TBitmap> cap);
    // The same over pictures that other bars share: every bar of a board looks alike.
    explicit PhaseBar(std::shared_ptr<const BarPicture> picture);
    PhaseBar(const PhaseBar&) = delete;
    PhaseBar& operator=(const PhaseBar&) = delete;

    std::int32_t GetValue() const { return m_value; }
    bool GetActive() const { return m_active; }
    // Whether the value is a reading at all (false while the phase's group is on and every
    // request for it has failed: the bar is then drawn off); the bar's words tell it.
    bool GetHasReading() const { return m_hasReading; }
    void SetHasReading(bool hasReading) { m_hasReading = hasReading; }
    // Each redraws when it changes something, and only then.
    void SetValue(std::int32_t value);
    void SetActive(bool active);

    // Composes the picture of the current state and value and hands it to OnPicture.
    void Redraw();

    int LevelFor(std::int32_t value) const;
    const BarPicture& GetPicture() const { return *m_picture; }

    const TBarPictureEvent& GetOnPicture() const { return m_onPicture; }
    void SetOnPicture(const TBarPictureEvent& handler) { m_onPicture = handler; }

private:
    std::shared_ptr<const BarPicture> m_picture;
    std::int32_t m_value = 0;
    bool m_active = true;
    bool m_hasReading = true;
    TBarPictureEvent m_onPicture;
};
