#pragma once

// For the Qt backend's tests: printing without the dialog, straight to a PDF file, as the
// dialog's "print to file" does. An empty path brings the dialog back.

#include <QString>

namespace qt_backend {

void PrintToPdfWithoutDialog(const QString &path);

} // namespace qt_backend
