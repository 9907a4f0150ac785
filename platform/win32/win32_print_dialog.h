#pragma once

// For the Win32 backend's tests: printing without the dialog, on the printer of that name
// with the settings the dialog starts from (A4 portrait), as if the user had chosen it and
// pressed "打印". An empty name brings the dialog back.

#include <string>

namespace win32 {

void PrintWithoutDialogOn(const std::wstring &printer);

} // namespace win32
