#pragma once
// The three sizes of the main window. The board's phase count N and phases per group P
// choose one wherever a picture or a position depends on the board (backgrounds, shadows,
// the builder's decorations): large when N > 8 and P > 2, medium when N > 8 and P <= 2,
// small when N <= 8.

namespace gs {

enum class LayoutSize { Large, Medium, Small };

constexpr LayoutSize ChooseLayout(int phaseCount, int phasesPerGroup) {
    if (phaseCount > 8)
        return phasesPerGroup > 2 ? LayoutSize::Large : LayoutSize::Medium;
    return LayoutSize::Small;
}

static_assert(ChooseLayout(10, 4) == LayoutSize::Large);
static_assert(ChooseLayout(10, 2) == LayoutSize::Medium);
static_assert(ChooseLayout(8, 4) == LayoutSize::Small);

} // namespace gs
