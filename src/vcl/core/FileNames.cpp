#include "vcl/core/FileNames.h"

namespace vcl {

std::string ExtractFilePath(const std::string& path) {
    const std::string::size_type last = path.find_last_of("\\/:");
    if (last == std::string::npos)
        return {};
    return path.substr(0, last + 1);
}

} // namespace vcl
