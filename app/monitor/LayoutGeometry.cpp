#include "app/monitor/LayoutGeometry.h"

LayoutGeometry GetLayoutGeometry(gs::LayoutSize size) {
    switch (size) {
    case gs::LayoutSize::Large:
        return {800, 720, 685};
    case gs::LayoutSize::Medium:
        return {680, 604, 565};
    case gs::LayoutSize::Small:
        break;
    }
    return {415, 339, 299};
}

int GetBarLeft(int slot, int barCount, int barRowRight) {
    if (barCount < 2)
        return kFirstBarLeft;
    return kFirstBarLeft + ((barRowRight - kFirstBarLeft) * slot) / (barCount - 1);
}

ModeControlPlaces GetModeControlPlaces(int backgroundWidth) {
    return {{backgroundWidth - 423, 46},
            {backgroundWidth - 180, 46},
            {backgroundWidth - 399, 47},
            {backgroundWidth - 154, 47}};
}
