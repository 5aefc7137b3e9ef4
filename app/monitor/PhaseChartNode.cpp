#include "app/monitor/PhaseChartNode.h"

#include <algorithm>
#include <utility>

class PhaseChartNode::Part : public vcl::AccessibleNode {
public:
    Part(const PhaseChartNode* chart, int index) : m_chart(chart), m_index(index) {}

    vcl::AccessibleInfo Describe() const override {
        vcl::AccessibleInfo info;
        info.role = vcl::AccessibleRole::Graphic;
        const std::vector<PhaseReadout> readouts =
            m_chart->m_source ? m_chart->m_source() : std::vector<PhaseReadout>();
        if (m_index >= static_cast<int>(readouts.size())) {
            info.states = vcl::AccessibleState::kUnavailable | vcl::AccessibleState::kInvisible;
            return info;
        }
        const PhaseReadout& phase = readouts[static_cast<std::size_t>(m_index)];
        info.name = PhaseName(phase.number);
        info.value = PhaseValueText(phase);
        info.bounds = phase.bounds;
        return info;
    }

private:
    const PhaseChartNode* m_chart;
    int m_index;
};

PhaseChartNode::PhaseChartNode(ReadoutSource source) : m_source(std::move(source)) {}

vcl::AccessibleInfo PhaseChartNode::Describe() const {
    vcl::AccessibleInfo info;
    info.role = vcl::AccessibleRole::Chart;
    info.name = "Phase temperatures";
    if (!m_source)
        return info;
    // The chart lies where its bars do.
    bool first = true;
    for (const PhaseReadout& phase : m_source()) {
        if (phase.bounds.IsEmpty())
            continue;
        if (first) {
            info.bounds = phase.bounds;
            first = false;
            continue;
        }
        info.bounds.Left = std::min(info.bounds.Left, phase.bounds.Left);
        info.bounds.Top = std::min(info.bounds.Top, phase.bounds.Top);
        info.bounds.Right = std::max(info.bounds.Right, phase.bounds.Right);
        info.bounds.Bottom = std::max(info.bounds.Bottom, phase.bounds.Bottom);
    }
    return info;
}

int PhaseChartNode::GetChildCount() const {
    return m_source ? static_cast<int>(m_source().size()) : 0;
}

std::shared_ptr<vcl::AccessibleNode> PhaseChartNode::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    // A part keeps its object for as long as the chart lives, so that a screen reader's
    // object of it stays connected across polls.
    while (static_cast<int>(m_parts.size()) <= index)
        m_parts.push_back(std::make_shared<Part>(this, static_cast<int>(m_parts.size())));
    return m_parts[static_cast<std::size_t>(index)];
}

std::vector<int> PhaseChartNode::TakeChangedParts() {
    std::vector<std::string> now;
    if (m_source) {
        for (const PhaseReadout& phase : m_source())
            now.push_back(PhaseValueText(phase));
    }
    std::vector<int> changed;
    if (m_noted) {
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (i >= m_told.size() || m_told[i] != now[i])
                changed.push_back(static_cast<int>(i) + 1);
        }
    }
    m_told = std::move(now);
    m_noted = true;
    return changed;
}

void PhaseChartNode::Detach() {
    m_source = nullptr;
    m_parts.clear();
    m_told.clear();
}
