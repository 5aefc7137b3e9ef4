#pragma once
// The system's last error as an exception:
//   throw LastOSError("Cannot register window class TForm");
// gives EOSError "Cannot register window class TForm (system error 1410: Class already
// exists)" with GetErrorCode() 1410. Call it right after the failed call, before anything
// else can change the thread's last error.

#include "vcl/core/Exceptions.h"

#include <windows.h>

#include <string>

namespace vcl {

// The system's text for an error code, without the closing full stop and line break; empty
// when the system has none.
std::string SystemErrorText(DWORD code);

// EOSError naming GetLastError() after what failed.
EOSError LastOSError(const std::string& what);

} // namespace vcl
