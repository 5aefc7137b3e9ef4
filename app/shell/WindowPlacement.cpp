#include "app/shell/WindowPlacement.h"

#include <algorithm>

vcl::TPoint PlaceInWorkArea(int width, int height, int screenWidth, int screenHeight,
                            const vcl::TRect& workArea) {
    int left = (screenWidth - width) / 2;
    int top = (screenHeight - height) / 2;
    // Left edge first, then the right edge, which wins when both cannot be in.
    left = std::min(std::max(left, workArea.Left), workArea.Right - width);
    // Bottom edge first, then the top edge, which wins.
    top = std::max(std::min(top, workArea.Bottom - height), workArea.Top);
    return vcl::Point(left, top);
}
