#include "rtl/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rtl {

namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

std::string& DefaultCaption() {
    static std::string caption = "K.Velta";
    return caption;
}

bool BoxesGoToStandardError() {
    const char* route = std::getenv("KVELTA_MESSAGE_BOXES");
    return route != nullptr && std::strcmp(route, "stderr") == 0;
}

int WriteToStandardError(const MessageBoxRequest& request) {
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
    std::fflush(stderr);
    return 1;
}

} // namespace

int ShowMessageBox(const std::string& text, MessageBoxKind kind, const std::string& caption) {
    const MessageBoxRequest request{text, caption.empty() ? DefaultCaption() : caption, kind};
    if (Handler())
        return Handler()(request);
    if (BoxesGoToStandardError())
        return WriteToStandardError(request);
    return detail::ShowOnScreen(request);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void SetDefaultMessageBoxCaption(const std::string& caption) {
    DefaultCaption() = caption;
}

} // namespace rtl
