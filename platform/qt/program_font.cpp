#include "platform/qt/program_font.h"

#include <QApplication>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>

void LoadProgramFont() {
    const QString family = QStringLiteral(LRC_FONT_FAMILY);
    QDirIterator files(QStringLiteral(":/lrc-fonts"), QDir::Files);
    bool loaded = false;
    while (files.hasNext())
        loaded |= QFontDatabase::addApplicationFont(files.next()) >= 0;

    // The layout names a Windows font; without the embedded font (which the build always
    // provides) the system's sans-serif would stand in for it.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                              loaded ? family : QStringLiteral("Sans Serif"));
    if (!loaded)
        return;
    QFont font = QApplication::font();
    font.setFamilies({family});
    QApplication::setFont(font);
}
