#include "app/monitor/ViewChoices.h"

ViewChoices GetViewChoices(gs::LayoutSize size) {
    switch (size) {
    case gs::LayoutSize::Large:
        return {748, "big_figure01.png", 722, "line03.png", "line04.png"};
    case gs::LayoutSize::Medium:
        return {628, "big_figure.png", 607, "line01.png", "line02.png"};
    case gs::LayoutSize::Small:
        break;
    }
    return {365, "big_figure02.png", 342, "line01_s.png", "line02_s.png"};
}
