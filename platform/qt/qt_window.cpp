#include "platform/qt/qt_window.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

namespace qt_backend {

namespace {

constexpr char kAccessibleRole[] = "lrcAccessibleRole";

// A drop-down list of ours, named as a box is, by its label: Qt names a combo box on Linux
// by its value, leaving its label to a relation. Its value is the text the closed list
// shows; its open list is its child, which it opens as Qt's own does.
class AccessibleComboBox : public QAccessibleWidget {
  public:
    explicit AccessibleComboBox(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? box()->currentText() : QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child && child->object() == box()->view() ? 0 : -1;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList(showMenuAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override {
        if (action == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

  private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *accessibleWithRole(const QString &, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    const QVariant role = widget ? widget->property(kAccessibleRole) : QVariant();
    if (!role.isValid())
        return nullptr;
    if (auto *box = qobject_cast<QComboBox *>(widget); box && role.toInt() == QAccessible::ComboBox)
        return new AccessibleComboBox(box);
    return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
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
