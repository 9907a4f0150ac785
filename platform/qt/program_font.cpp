#include "platform/qt/program_font.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QFontDatabase>

#include "platform/resources.h"

void LoadProgramFont() {
    const QString family = QStringLiteral(LRC_FONT_FAMILY);
    bool loaded = false;
    for (const char *face : {"LRCFONT_REGULAR", "LRCFONT_BOLD"})
        if (const auto bytes = FindProgramResource(face))
            loaded |= QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                          bytes->data(), static_cast<qsizetype>(bytes->size()))) >= 0;

    // The layout names a Windows font; without the embedded font (which the build always
    // provides) the system's sans-serif would stand in for it.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                              loaded ? family : QStringLiteral("Sans Serif"));
    if (!loaded)
        return;
    QApplication::setFont(ProgramFont());
}

QFont ProgramFont() {
    // At Qt's own default size (9 points at 96 dpi), not the desktop's: a theme's font
    // would change the message boxes' layout from one desktop to the next.
    QFont font(QFont::substitute(QStringLiteral("MS Sans Serif")));
    font.setPixelSize(12);
    return font;
}
