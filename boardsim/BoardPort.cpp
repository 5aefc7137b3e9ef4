#include "boardsim/BoardPort.h"

#include <cstdio>
#include <utility>

namespace boardsim {

BoardPort::BoardPort(BoardFile file)
    : m_file(std::move(file)), m_library(m_file), m_device(m_file) {}

std::unique_ptr<BoardPort> OpenBoardPort(const std::string& path) {
    BoardFile file;
    std::string error;
    if (!file.Load(path, error)) {
        std::fprintf(stderr, "kvelta: %s (no firmware library, no device)\n", error.c_str());
        std::fflush(stderr);
        BoardFile nothing;
        nothing.Parse("library = absent\ndevice = absent\n", {}, error);
        return std::make_unique<BoardPort>(std::move(nothing));
    }
    return std::make_unique<BoardPort>(std::move(file));
}

} // namespace boardsim
