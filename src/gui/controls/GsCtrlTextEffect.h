#pragma once
// GsCtrlTextEffect: the glow-text styles of a skinned control, one per visual state; the
// base of the button's and the radio button's text-effect sets. A change in any style the
// set holds is a change of the set: it calls the set's change handler (fixed at
// construction, possibly empty) with the set as sender.

#include "gui/controls/GsOuterGlowTextEffectPainter.h"
#include "vcl/core/Method.h"
#include "vcl/core/Persistent.h"

namespace gs {

class GsCtrlTextEffect : public vcl::TPersistent {
public:
    explicit GsCtrlTextEffect(const vcl::TNotifyEvent& onChange = {}) : m_onChange(onChange) {}

    const char* ClassName() const override { return "GsCtrlTextEffect"; }

    // The painter of the state's style (checked: the radio button's checked styles). Styles
    // that were not needed so far are made here.
    virtual GsOuterGlowTextEffectPainter* GetStatePainter(bool checked, int state) = 0;

protected:
    // The change handler the set gives to what it holds.
    vcl::TNotifyEvent Forwarder() { return vcl::TNotifyEvent(this, &GsCtrlTextEffect::Forward); }

private:
    void Forward(vcl::TObject*) { vcl::Fire(m_onChange, this); }

    vcl::TNotifyEvent m_onChange;
};

} // namespace gs
