#pragma once
// Where the main window and the warning dialog open: centred on the screen, then moved
// into the work area (the screen less the task bar), so that a small screen still shows
// the window's top edge and its close button.

#include "vcl/core/Types.h"

// The top-left corner for a window of that size: left = (screen width - width) / 2 and
// top = (screen height - height) / 2 (truncated toward zero), then shifted into the work
// area. A window larger than the area keeps its top and right edges in it: its close
// button sits in the top right corner.
vcl::TPoint PlaceInWorkArea(int width, int height, int screenWidth, int screenHeight,
                            const vcl::TRect& workArea);
