#pragma once
// Command-line helpers of the class library.
//
//   ParamStrings        the program's parameters, ParamStr(1) to ParamStr(ParamCount)
//   FindCmdLineSwitch   whether one parameter is a given switch behind a switch character
//
//   if (FindCmdLineSwitch(ParamStrings(__argc, __argv), "b", "-", true)) ...

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// The parameters after the program's own name; null entries are skipped.
std::vector<std::string> ParamStrings(int argc, const char* const* argv);

// True when some parameter starts with one of switchChars and the rest of it equals name
// (in ASCII letters of either case when ignoreCase is set). Nothing else in a parameter is
// looked at: "-bb" is not the switch "b", and a parameter without a switch character never
// is one.
bool FindCmdLineSwitch(const std::vector<std::string>& params, std::string_view name,
                       std::string_view switchChars, bool ignoreCase);

} // namespace vcl
