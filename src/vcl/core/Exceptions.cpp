#include "vcl/core/Exceptions.h"

namespace vcl {

std::string AssignErrorMessage(const char* sourceClass, const char* targetClass) {
    return std::string("Cannot assign a ") + sourceClass + " to a " + targetClass;
}

std::string FileOpenErrorMessage(const std::string& path) {
    return "Cannot open file " + path;
}

} // namespace vcl
