#include "platform/qt/qt_window.h"

#include <QAccessibleWidget>

namespace qt_backend {

namespace {

// One of the system's palette, by its GetSysColor index.
QColor systemColor(unsigned index) {
    return ColorToQColor(0x80000000u | index);
}

constexpr char kAccessibleRole[] = "lrcAccessibleRole";

QAccessibleInterface *accessibleWithRole(const QString &, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    const QVariant role = widget ? widget->property(kAccessibleRole) : QVariant();
    return role.isValid() ? new QAccessibleWidget(widget, QAccessible::Role(role.toInt()))
                          : nullptr;
}

} // namespace

void InstallAccessibleRoles() {
    QAccessible::installFactory(accessibleWithRole);
}

void RemoveAccessibleRoles() {
    QAccessible::removeFactory(accessibleWithRole);
}

void SetAccessibleRole(QWidget *widget, QAccessible::Role role) {
    widget->setProperty(kAccessibleRole, int(role));
}

QWidget *widgetOf(const backend::ControlPeer &peer) {
    return dynamic_cast<const WidgetPeer &>(peer).widget();
}

QWidget *clientWidgetOf(const backend::ControlPeer &peer) {
    return dynamic_cast<const WidgetPeer &>(peer).clientWidget();
}

QColor ColorToQColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

QPalette LayoutPalette() {
    const QColor face = ColorToQColor(clBtnFace), text = ColorToQColor(clWindowText);
    QPalette palette(text, face, systemColor(20), systemColor(16), systemColor(16), text,
                     systemColor(20), systemColor(5), face);
    palette.setColor(QPalette::Midlight, systemColor(22));
    palette.setColor(QPalette::Shadow, systemColor(21));
    palette.setColor(QPalette::Highlight, systemColor(13));
    palette.setColor(QPalette::HighlightedText, systemColor(14));
    palette.setColor(QPalette::ToolTipBase, systemColor(24));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Link, systemColor(26));
    palette.setColor(QPalette::PlaceholderText, systemColor(17));
    palette.setColor(QPalette::AlternateBase, systemColor(22));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, systemColor(17));
    return palette;
}

QFont FontToQFont(const TFont &font) {
    QFont result(QString::fromStdString(font.Name));
    // A negative height is the em height in pixels, which is what Qt's pixel size is.
    result.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    result.setStrikeOut(font.Style & fsStrikeOut);
    return result;
}

} // namespace qt_backend
