#pragma once
// The bars as screen readers know them: one chart, "Phase temperatures", with one part
// per bar in the window's order, named "Phase 01" ... as the window numbers them and
// valued by its words (PhaseReadout.h).
//
//   auto chart = std::make_shared<PhaseChartNode>([this] { return Readouts(); });
//   ...after each poll:
//   for (int part : chart->TakeChangedParts())     // 1-based, the parts whose words changed
//       NotifyAccessible(EVENT_OBJECT_VALUECHANGE, window, kChartObjectId, part);
//
// Detach when the bars go: the chart then has no parts, and the screen readers' objects of
// its old parts say they are gone.

#include "app/monitor/PhaseReadout.h"

#include "vcl/core/Accessible.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PhaseChartNode : public vcl::AccessibleNode {
public:
    using ReadoutSource = std::function<std::vector<PhaseReadout>()>;

    explicit PhaseChartNode(ReadoutSource source);

    vcl::AccessibleInfo Describe() const override;
    int GetChildCount() const override;
    std::shared_ptr<vcl::AccessibleNode> GetChild(int index) const override;

    // The parts (numbered from 1) whose value differs from what the last call saw; the
    // first call reports none, it only takes note.
    std::vector<int> TakeChangedParts();

    void Detach();

private:
    class Part;

    ReadoutSource m_source;
    mutable std::vector<std::shared_ptr<Part>> m_parts;
    std::vector<std::string> m_told;
    bool m_noted = false;
};
