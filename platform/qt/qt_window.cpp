#include "platform/qt/qt_window.h"

#include <QAccessibleWidget>

namespace qt_backend {

namespace {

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
    const QColor light = ColorToQColor(clBtnHighlight), dark = ColorToQColor(clBtnShadow);
    QPalette palette(text, face, light, dark, dark, text, light, ColorToQColor(clWindow), face);
    palette.setColor(QPalette::Midlight, ColorToQColor(cl3DLight));
    palette.setColor(QPalette::Shadow, ColorToQColor(cl3DDkShadow));
    palette.setColor(QPalette::Highlight, ColorToQColor(clHighlight));
    palette.setColor(QPalette::HighlightedText, ColorToQColor(clHighlightText));
    palette.setColor(QPalette::ToolTipBase, ColorToQColor(clInfoBk));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Link, ColorToQColor(clHotLight));
    palette.setColor(QPalette::PlaceholderText, ColorToQColor(clGrayText));
    palette.setColor(QPalette::AlternateBase, ColorToQColor(cl3DLight));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, ColorToQColor(clGrayText));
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
