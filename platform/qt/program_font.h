#pragma once

// The program's own font (made in fonts/ from Noto Sans CJK SC and embedded in the
// resources): every fixed text of the program is drawn with it, so the window looks the same
// on every machine, with or without a CJK font installed.

// Loads the embedded font and puts it where the layout names "MS Sans Serif" and in place of
// the application's default font (message boxes). Characters it lacks, such as ones a user
// types, fall back to the system's fonts. Call once the QApplication exists.
void LoadProgramFont();

// The font of the message boxes: the program's own at a fixed size. Set on each box, since
// a desktop's theme may change the application's font after start-up.
class QFont;
QFont ProgramFont();
