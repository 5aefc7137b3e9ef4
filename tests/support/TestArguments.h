#pragma once
// The command-line arguments of a test program that GoogleTest did not take, for the
// few programs that take their own (the soak's "--polls N").

#include <string>
#include <vector>

namespace testsupport {

const std::vector<std::string>& ExtraArguments();

// The value after "name" among the extra arguments, or fallback when it is absent.
inline std::string ArgumentValue(const std::string& name, const std::string& fallback) {
    const std::vector<std::string>& args = ExtraArguments();
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == name)
            return args[i + 1];
    }
    return fallback;
}

} // namespace testsupport
