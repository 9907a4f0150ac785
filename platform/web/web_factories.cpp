// Every peer of the web backend, as the layer asks for them, each in its parent's element.

#include "platform/web/web_controls.h"

namespace backend {

std::unique_ptr<FormPeer> NewFormPeer() {
    return std::make_unique<web_backend::FormPeer>();
}
std::unique_ptr<PageControlPeer> NewPageControlPeer(ControlPeer &parent) {
    return std::make_unique<web_backend::PageControlPeer>(parent);
}
std::unique_ptr<ControlPeer> NewTabSheetPeer(PageControlPeer &pages) {
    return std::make_unique<web_backend::TabSheetPeer>(
        static_cast<web_backend::PageControlPeer &>(pages));
}
std::unique_ptr<GroupBoxPeer> NewGroupBoxPeer(ControlPeer &parent) {
    return std::make_unique<web_backend::GroupBoxPeer>(parent);
}
std::unique_ptr<LabelPeer> NewLabelPeer(ControlPeer &parent) {
    return std::make_unique<web_backend::LabelPeer>(parent);
}
std::unique_ptr<EditPeer> NewEditPeer(ControlPeer &parent) {
    return std::make_unique<web_backend::EditPeer>(parent);
}
std::unique_ptr<MemoPeer> NewMemoPeer(ControlPeer &parent) {
    return std::make_unique<web_backend::MemoPeer>(parent);
}
std::unique_ptr<ButtonPeer> NewButtonPeer(ControlPeer &parent) {
    return std::make_unique<web_backend::ButtonPeer>(parent);
}
std::unique_ptr<ComboBoxPeer> NewComboBoxPeer(ControlPeer &parent) {
    return std::make_unique<web_backend::ComboBoxPeer>(parent);
}
std::unique_ptr<ImagePeer> NewImagePeer(ControlPeer &parent) {
    return std::make_unique<web_backend::ImagePeer>(parent);
}

} // namespace backend
