// Every peer of the web backend, as the layer asks for them.

#include "platform/web/web_controls.h"

namespace backend {

std::unique_ptr<FormPeer> NewFormPeer() {
    return std::make_unique<web_backend::FormPeer>();
}
std::unique_ptr<PageControlPeer> NewPageControlPeer() {
    return std::make_unique<web_backend::PageControlPeer>();
}
std::unique_ptr<ControlPeer> NewTabSheetPeer() {
    return std::make_unique<web_backend::TabSheetPeer>();
}
std::unique_ptr<GroupBoxPeer> NewGroupBoxPeer() {
    return std::make_unique<web_backend::GroupBoxPeer>();
}
std::unique_ptr<LabelPeer> NewLabelPeer() {
    return std::make_unique<web_backend::LabelPeer>();
}
std::unique_ptr<EditPeer> NewEditPeer() {
    return std::make_unique<web_backend::EditPeer>();
}
std::unique_ptr<ButtonPeer> NewButtonPeer() {
    return std::make_unique<web_backend::ButtonPeer>();
}
std::unique_ptr<ImagePeer> NewImagePeer() {
    return std::make_unique<web_backend::ImagePeer>();
}

} // namespace backend
