// Every peer the Win32 backend makes for the layer.

#include "platform/backend.h"
#include "platform/win32/win32_controls.h"

namespace backend {

std::unique_ptr<FormPeer> NewFormPeer() {
    return std::make_unique<win32::FormPeer>();
}
std::unique_ptr<PageControlPeer> NewPageControlPeer() {
    return std::make_unique<win32::PageControlPeer>();
}
std::unique_ptr<ControlPeer> NewTabSheetPeer() {
    return std::make_unique<win32::TabSheetPeer>();
}
std::unique_ptr<GroupBoxPeer> NewGroupBoxPeer() {
    return std::make_unique<win32::GroupBoxPeer>();
}
std::unique_ptr<LabelPeer> NewLabelPeer() {
    return std::make_unique<win32::LabelPeer>();
}
std::unique_ptr<EditPeer> NewEditPeer() {
    return std::make_unique<win32::EditPeer>();
}
std::unique_ptr<ButtonPeer> NewButtonPeer() {
    return std::make_unique<win32::ButtonPeer>();
}
std::unique_ptr<ImagePeer> NewImagePeer() {
    return std::make_unique<win32::ImagePeer>();
}

} // namespace backend
