// Every peer the Qt backend makes for the layer, each in its parent's widget, from the
// control's whole state.

#include "platform/backend.h"
#include "platform/qt/qt_controls.h"

namespace backend {

std::unique_ptr<FormPeer> NewFormPeer() {
    return std::make_unique<qt_backend::FormPeer>();
}
std::unique_ptr<PageControlPeer> NewPageControlPeer(ControlPeer &parent,
                                                    const PageControlState &state) {
    return std::make_unique<qt_backend::PageControlPeer>(qt_backend::clientWidgetOf(parent),
                                                         state);
}
std::unique_ptr<ControlPeer> NewTabSheetPeer(PageControlPeer &pages, const CaptionedState &state) {
    return std::make_unique<qt_backend::TabSheetPeer>(
        static_cast<qt_backend::PageControlPeer &>(pages), state);
}
std::unique_ptr<GroupBoxPeer> NewGroupBoxPeer(ControlPeer &parent, const CaptionedState &state) {
    return std::make_unique<qt_backend::GroupBoxPeer>(qt_backend::clientWidgetOf(parent), state);
}
std::unique_ptr<LabelPeer> NewLabelPeer(ControlPeer &parent, const LabelState &state) {
    return std::make_unique<qt_backend::LabelPeer>(qt_backend::clientWidgetOf(parent), state);
}
std::unique_ptr<EditPeer> NewEditPeer(ControlPeer &parent, const TextBoxState &state) {
    return std::make_unique<qt_backend::EditPeer>(qt_backend::clientWidgetOf(parent), state);
}
std::unique_ptr<ButtonPeer> NewButtonPeer(ControlPeer &parent, const ButtonState &state) {
    return std::make_unique<qt_backend::ButtonPeer>(qt_backend::clientWidgetOf(parent), state);
}
std::unique_ptr<MemoPeer> NewMemoPeer(ControlPeer &parent, const TextBoxState &state) {
    return std::make_unique<qt_backend::MemoPeer>(qt_backend::clientWidgetOf(parent), state);
}
std::unique_ptr<ComboBoxPeer> NewComboBoxPeer(ControlPeer &parent, const ComboBoxState &state) {
    return std::make_unique<qt_backend::ComboBoxPeer>(qt_backend::clientWidgetOf(parent), state);
}
std::unique_ptr<ImagePeer> NewImagePeer(ControlPeer &parent, const ImageState &state) {
    return std::make_unique<qt_backend::ImagePeer>(qt_backend::clientWidgetOf(parent), state);
}

} // namespace backend
