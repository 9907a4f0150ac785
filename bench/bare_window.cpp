// The yardstick for start-up: the least a Qt Widgets program of the same window size does.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(704, 529);
    window.move(200, 139);
    window.show();
    return QApplication::exec();
}
