#include "platform/qt/qt_program_font.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QFontDatabase>

#include "platform/program_font.h"
#include "sysutils/resources.h"

namespace qt_backend {

namespace {

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void LoadProgramFont() {
    bool loaded = false;
    for (const char *face : kProgramFontFaces)
        if (const auto bytes = FindProgramResource(face))
            loaded |= QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                          bytes->data(), static_cast<qsizetype>(bytes->size()))) >= 0;

    // Without the embedded font (which the build always provides) the system's sans-serif
    // would stand in for the layout's.
    QFont::insertSubstitution(latin1(kLayoutFontName),
                              loaded ? latin1(kProgramFontFamily) : QStringLiteral("Sans Serif"));
    if (!loaded)
        return;
    QApplication::setFont(ProgramFont());
}

QFont ProgramFont() {
    // At Qt's own default size (9 points at 96 dpi), not the desktop's: a theme's font
    // would change the message boxes' layout from one desktop to the next.
    QFont font(QFont::substitute(latin1(kLayoutFontName)));
    font.setPixelSize(12);
    return font;
}

} // namespace qt_backend
