#include "vcl/win/Handles.h"

#include <array>
#include <cstddef>

namespace vcl {

namespace {
// GUI-thread counters; plain integers are enough, nothing else touches them.
std::array<int, static_cast<std::size_t>(HandleKind::Count)> g_liveHandles = {};
} // namespace

int LiveHandleCount(HandleKind kind) {
    return g_liveHandles[static_cast<std::size_t>(kind)];
}

void detail::CountHandle(HandleKind kind, int delta) {
    g_liveHandles[static_cast<std::size_t>(kind)] += delta;
}

} // namespace vcl
