#include "platform/qt/qt_window.h"

#include <QAccessibleWidget>

namespace qt_backend {

namespace {

// The system colours the layout names (clBtnFace, clWindowText …: the low byte is the
// index of Windows' GetSysColor), with the values a classic light Windows gives them. The
// layout's own colours (maroon and green captions, blue results, a lime caption) were
// chosen against these, so they stay, whatever the desktop's theme: on a dark theme its
// dark window and field colours would leave those captions unreadable.
QColor systemColor(unsigned index) {
    switch (index) {
    case 5:  // COLOR_WINDOW
    case 14: // COLOR_HIGHLIGHTTEXT
    case 20: // COLOR_BTNHIGHLIGHT
        return QColor(255, 255, 255);
    case 13: // COLOR_HIGHLIGHT
        return QColor(0, 120, 215);
    case 15: // COLOR_BTNFACE
        return QColor(240, 240, 240);
    case 16: // COLOR_BTNSHADOW
        return QColor(160, 160, 160);
    case 17: // COLOR_GRAYTEXT
        return QColor(109, 109, 109);
    case 21: // COLOR_3DDKSHADOW
        return QColor(105, 105, 105);
    case 22: // COLOR_3DLIGHT
        return QColor(227, 227, 227);
    case 24: // COLOR_INFOBK
        return QColor(255, 255, 225);
    case 26: // COLOR_HOTLIGHT
        return QColor(0, 102, 204);
    default: // the texts: COLOR_WINDOWTEXT, COLOR_BTNTEXT, COLOR_INFOTEXT …
        return QColor(0, 0, 0);
    }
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

QColor ColorToQColor(TColor color) {
    if (color & 0x80000000u)
        return systemColor(color & 0xFFu);
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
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
