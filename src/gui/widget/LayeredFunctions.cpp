#include "gui/widget/LayeredFunctions.h"

#include "rtl/Library.h"

namespace gs {

namespace {

const LayeredFunctions* g_standIns = nullptr;

} // namespace

LayeredFunctions FindLayeredFunctions() {
    if (g_standIns != nullptr)
        return *g_standIns;
    LayeredFunctions found;
    found.setLayeredWindowAttributes =
        rtl::LookupSystemFunction<SetLayeredWindowAttributesFunction>("user32.dll",
                                                                      "SetLayeredWindowAttributes");
    found.updateLayeredWindow =
        rtl::LookupSystemFunction<UpdateLayeredWindowFunction>("user32.dll", "UpdateLayeredWindow");
    return found;
}

ScopedLayeredFunctions::ScopedLayeredFunctions(const LayeredFunctions& standIns)
    : m_previous(g_standIns), m_standIns(standIns) {
    g_standIns = &m_standIns;
}

ScopedLayeredFunctions::~ScopedLayeredFunctions() {
    g_standIns = m_previous;
}

} // namespace gs
