#pragma once
// The one way the program shows a message box: assertion reports, the exception box,
// design warnings and the program's own notices all come here.
//
// Tests and unattended runs must never block on a box. A process can route every box
// elsewhere, either in code (SetMessageBoxHandler) or from outside by setting the
// environment variable KVELTA_MESSAGE_BOXES=stderr, which writes each box as one line
// "[caption] text" to standard error instead of showing it.

#include <functional>
#include <string>

namespace rtl {

enum class MessageBoxKind { Plain, Information, Warning, Error };

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MessageBoxKind kind;
};

// Receives every box instead of the screen; returns the button pressed (IDOK = 1).
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows a box and returns the button pressed. An empty caption means the program's title.
int ShowMessageBox(const std::string& text, MessageBoxKind kind, const std::string& caption = {});

// Installs a handler for every following box; an empty handler restores the default.
// Returns the handler it replaced.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The caption used when a box names none ("K.Velta" until the application sets its title).
void SetDefaultMessageBoxCaption(const std::string& caption);

namespace detail {
// The platform's own box: MessageBoxA on Windows, standard error elsewhere.
int ShowOnScreen(const MessageBoxRequest& request);
} // namespace detail

} // namespace rtl
