// What the calculator's first page costs at its least on Linux: the same window written
// straight in Qt Widgets, with no layout read at run time and no layer between. The same
// 704×529 window with the program's icon at every size it stores, the program's two
// embedded font faces, the Fusion style, a tab widget
// with the five pages' captions, and on the first page the two group boxes with their six
// labels and six edit boxes, the button and the sketch's place, each at its place
// and in its colour. The start-up benchmark compares the program with it.

#include "platform/program_font.h"
#include "sysutils/resources.h"

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <array>
#include <string>

namespace {

QFont pageFont() {
    QFont font(QString::fromLatin1(kProgramFontFamily.data(),
                                   static_cast<qsizetype>(kProgramFontFamily.size())));
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

template <typename Widget>
Widget *place(Widget *widget, int x, int y, int width, int height, QColor text) {
    widget->setGeometry(x, y, width, height);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    widget->setPalette(palette);
    return widget;
}

// A group box's labels and the edit boxes beside or beneath them.
struct Row {
    const char *caption;
    int labelX, labelY, editX, editY;
    const char *text;
};

void fill(QGroupBox *group, const Row *rows, int count, QColor text) {
    for (int i = 0; i < count; ++i) {
        const Row &row = rows[i];
        place(new QLabel(QString::fromUtf8(row.caption), group), row.labelX, row.labelY, 153,
              20, text);
        place(new QLineEdit(QString::fromUtf8(row.text), group), row.editX, row.editY, 121, 28,
              text);
    }
}

// The icon as the program gives it to the window manager: the 32-pixel one and its
// renderings at the other sizes desktops ask for, all embedded with the program.
QIcon windowIcon() {
    QIcon icon;
    const auto add = [&icon](const std::string &name) {
        if (const auto bytes = FindProgramResource(name)) {
            QPixmap pixmap;
            pixmap.loadFromData(reinterpret_cast<const uchar *>(bytes->data()),
                                static_cast<uint>(bytes->size()));
            icon.addPixmap(pixmap);
        }
    };
    add("MAINICON");
    for (const int size : {LRC_ICON_SIZES})
        if (size != 32)
            add("MAINICON_" + std::to_string(size));
    return icon;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const char *face : kProgramFontFaces)
        if (const auto bytes = FindProgramResource(face))
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                bytes->data(), static_cast<qsizetype>(bytes->size())));

    QWidget window;
    window.setWindowTitle(QStringLiteral("避雷针计算"));
    window.setWindowIcon(windowIcon());
    window.setFixedSize(704, 529);
    window.move(200, 139);

    auto *pages = new QTabWidget(&window);
    pages->setGeometry(16, 24, 665, 481);
    pages->setFont(pageFont());
    pages->setUsesScrollButtons(true);
    pages->setElideMode(Qt::ElideNone);
    pages->tabBar()->setExpanding(false);
    auto *first = new QWidget;
    pages->addTab(first, QStringLiteral("单避雷针的计算"));
    for (const char *caption : {"双支避雷针的计算", "TabSheet3", "年雷击次数", "屋面保护范围"})
        pages->addTab(new QWidget, QString::fromUtf8(caption));

    // Where the sketch goes, empty until the first calculation, as the program's is.
    (new QWidget(first))->setGeometry(296, 16, 353, 417);
    place(new QPushButton(QStringLiteral("开始计算"), first), 72, 216, 153, 33, QColor(0, 255, 0));

    const QColor maroon(128, 0, 0), green(0, 128, 0), blue(0, 0, 255);
    auto *inputs = place(new QGroupBox(QStringLiteral("请输入数值"), first), 8, 8, 273, 193, maroon);
    const std::array<Row, 4> inputRows{{{"保护半径", 8, 36, 136, 32, "0"},
                                        {"保护面高度", 8, 76, 136, 72, "0"},
                                        {"滚球半径", 8, 116, 136, 112, "60"},
                                        {"建筑物高度", 8, 156, 136, 152, "0"}}};
    fill(inputs, inputRows.data(), int(inputRows.size()), Qt::black);

    auto *results = place(new QGroupBox(QStringLiteral("计算结果"), first), 8, 264, 265, 161, green);
    const std::array<Row, 2> resultRows{{{"能够保护的半径", 8, 29, 16, 53, "0"},
                                         {"能够保护的面积", 8, 93, 16, 117, "0"}}};
    fill(results, resultRows.data(), int(resultRows.size()), blue);

    window.show();
    return QApplication::exec();
}
