// Every peer of the web backend, as the layer asks for them, each in its parent's element,
// from the control's whole state.

#include "platform/web/web_controls.h"

namespace backend {

std::unique_ptr<FormPeer> NewFormPeer() {
    return std::make_unique<web_backend::FormPeer>();
}
std::unique_ptr<PageControlPeer> NewPageControlPeer(ControlPeer &parent,
                                                    const PageControlState &state) {
    return std::make_unique<web_backend::PageControlPeer>(parent, state);
}
std::unique_ptr<ControlPeer> NewTabSheetPeer(PageControlPeer &pages, const CaptionedState &state) {
    return std::make_unique<web_backend::TabSheetPeer>(
        static_cast<web_backend::PageControlPeer &>(pages), state);
}
std::unique_ptr<GroupBoxPeer> NewGroupBoxPeer(ControlPeer &parent, const CaptionedState &state) {
    return std::make_unique<web_backend::GroupBoxPeer>(parent, state);
}
std::unique_ptr<LabelPeer> NewLabelPeer(ControlPeer &parent, const LabelState &state) {
    return std::make_unique<web_backend::LabelPeer>(parent, state);
}
std::unique_ptr<EditPeer> NewEditPeer(ControlPeer &parent, const TextBoxState &state) {
    return std::make_unique<web_backend::EditPeer>(parent, state);
}
std::unique_ptr<MemoPeer> NewMemoPeer(ControlPeer &parent, const TextBoxState &state) {
    return std::make_unique<web_backend::MemoPeer>(parent, state);
}
std::unique_ptr<ButtonPeer> NewButtonPeer(ControlPeer &parent, const ButtonState &state) {
    return std::make_unique<web_backend::ButtonPeer>(parent, state);
}
std::unique_ptr<ComboBoxPeer> NewComboBoxPeer(ControlPeer &parent, const ComboBoxState &state) {
    return std::make_unique<web_backend::ComboBoxPeer>(parent, state);
}
std::unique_ptr<ImagePeer> NewImagePeer(ControlPeer &parent, const ImageState &state) {
    return std::make_unique<web_backend::ImagePeer>(parent, state);
}

} // namespace backend
