#pragma once

// The program's own font (platform/program_font.h) on Qt.

class QFont;

namespace qt_backend {

// Loads the embedded font and puts it where the layout names its font and in place of the
// application's default font (message boxes). Characters it lacks, such as ones a user
// types, fall back to the system's fonts. Call once the QApplication exists.
void LoadProgramFont();

// The font of the message boxes: the program's own at a fixed size. Set on each box, since
// a desktop's theme may change the application's font after start-up.
QFont ProgramFont();

} // namespace qt_backend
