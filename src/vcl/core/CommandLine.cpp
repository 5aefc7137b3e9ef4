#include "vcl/core/CommandLine.h"

namespace vcl {

namespace {

// ASCII only: a switch name must not change its meaning with the user's locale.
char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameText(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size())
        return false;
    for (std::string_view::size_type i = 0; i < a.size(); ++i) {
        const char x = ignoreCase ? FoldCase(a[i]) : a[i];
        const char y = ignoreCase ? FoldCase(b[i]) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> ParamStrings(int argc, const char* const* argv) {
    std::vector<std::string> params;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        if (argv[i] != nullptr)
            params.emplace_back(argv[i]);
    }
    return params;
}

bool FindCmdLineSwitch(const std::vector<std::string>& params, std::string_view name,
                       std::string_view switchChars, bool ignoreCase) {
    for (const std::string& param : params) {
        if (param.empty() || switchChars.find(param.front()) == std::string_view::npos)
            continue;
        if (SameText(std::string_view(param).substr(1), name, ignoreCase))
            return true;
    }
    return false;
}

} // namespace vcl
