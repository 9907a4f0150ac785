#pragma once

// The base of the Qt backend's peers, each of which wraps one widget, made in its parent's
// widget (which then deletes it with itself), and the conversions of the layer's texts,
// colours and fonts.

#include <string>

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "platform/backend.h"

namespace qt_backend {

inline QString toQ(const std::string &text) {
    return QString::fromStdString(text);
}

// The layout's colours; its system colours (clBtnFace …) as a classic light Windows has them.
QColor ColorToQColor(TColor color);
// Every role of every widget from those system colours, so that the window and its boxes
// look the same on a light or a dark desktop.
QPalette LayoutPalette();
QFont FontToQFont(const TFont &font);

// The role screen readers see for a plain QWidget of ours; without one, it would be a mere
// filler. Qt's accessibility finds the roles set between InstallAccessibleRoles and
// RemoveAccessibleRoles. A combo box given the role ComboBox is named by its label, as a
// box is.
void InstallAccessibleRoles();
void RemoveAccessibleRoles();
void SetAccessibleRole(QWidget *widget, QAccessible::Role role);

// Gives access to the widget behind any of this backend's peers.
class WidgetPeer {
  public:
    virtual ~WidgetPeer() = default;
    virtual QWidget *widget() const = 0;
    // The widget that children are placed in.
    virtual QWidget *clientWidget() const { return widget(); }
};

QWidget *widgetOf(const backend::ControlPeer &peer);
// The widget that the peer's children are made in.
QWidget *clientWidgetOf(const backend::ControlPeer &peer);

// What every peer does with its widget. Interface is the peer class of backend.h that
// the control's kind needs; Widget the Qt class behind it.
template <typename Interface, typename Widget> class Peer : public Interface, public WidgetPeer {
  public:
    // Null for a window of its own.
    explicit Peer(QWidget *parent) : widget_(new Widget(parent)) {}
    ~Peer() override { delete widget_.data(); } // gone already if its parent went first
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    QWidget *widget() const override { return widget_; }
    Widget *typed() const { return widget_; }

    // Gives the widget the state every control is made with, then shows it; inside a
    // window not yet shown, that only marks it to be shown with the window.
    void Made(const backend::ControlState &state) {
        SetBounds(state.left, state.top, state.width, state.height);
        this->SetFont(state.font);
        if (!state.enabled)
            SetEnabled(false);
        if (!state.accessibleName.empty())
            SetAccessibleName(state.accessibleName);
        widget_->show();
    }

    void SetBounds(int left, int top, int width, int height) override {
        widget_->setGeometry(left, top, width, height);
    }

    void SetFont(const TFont &font) override {
        widget_->setFont(FontToQFont(font));
        QPalette palette = widget_->palette();
        const QColor color = ColorToQColor(font.Color);
        // A disabled control keeps the palette's grey text.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            for (QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(group, role, color);
        widget_->setPalette(palette);
    }

    bool TakesTabFocus() const override { return widget_->focusPolicy() & Qt::TabFocus; }

    void SetEnabled(bool enabled) override { widget_->setEnabled(enabled); }

    void SetAccessibleName(const std::string &name) override {
        widget_->setAccessibleName(toQ(name));
    }

  private:
    QPointer<Widget> widget_;
};

} // namespace qt_backend
