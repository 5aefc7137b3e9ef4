#pragma once
// Precondition checks. A failed check reports
//   "Assertion failed: <expression>, file <path>, line <line>"
// and then "Abnormal program termination" through the error message box, and ends the
// process with exit code 3. The report quotes the expression as the program's reports
// always have (in property notation, e.g. "src->PixelFormat == pf32bit") and the logical
// source path without its extension (e.g. "src\\gui\\widget\\TShapedForm"), so reports
// read the same on every build; the line is the real one.

namespace rtl {

[[noreturn]] void AssertionFailed(const char* expression, const char* path, int line);

} // namespace rtl

#define KV_ASSERT(condition, expressionText, path)                                                 \
    ((condition) ? static_cast<void>(0) : ::rtl::AssertionFailed(expressionText, path, __LINE__))
