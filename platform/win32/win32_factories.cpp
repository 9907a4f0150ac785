// Every peer the Win32 backend makes for the layer, each in its parent's window.

#include "platform/backend.h"
#include "platform/win32/win32_controls.h"

namespace backend {

std::unique_ptr<FormPeer> NewFormPeer() {
    return std::make_unique<win32::FormPeer>();
}
std::unique_ptr<PageControlPeer> NewPageControlPeer(ControlPeer &parent) {
    return std::make_unique<win32::PageControlPeer>(parent);
}
std::unique_ptr<ControlPeer> NewTabSheetPeer(PageControlPeer &pages) {
    return std::make_unique<win32::TabSheetPeer>(static_cast<win32::PageControlPeer &>(pages));
}
std::unique_ptr<GroupBoxPeer> NewGroupBoxPeer(ControlPeer &parent) {
    return std::make_unique<win32::GroupBoxPeer>(parent);
}
std::unique_ptr<LabelPeer> NewLabelPeer(ControlPeer &parent) {
    return std::make_unique<win32::LabelPeer>(parent);
}
std::unique_ptr<EditPeer> NewEditPeer(ControlPeer &parent) {
    return std::make_unique<win32::EditPeer>(parent);
}
std::unique_ptr<MemoPeer> NewMemoPeer(ControlPeer &parent) {
    return std::make_unique<win32::MemoPeer>(parent);
}
std::unique_ptr<ButtonPeer> NewButtonPeer(ControlPeer &parent) {
    return std::make_unique<win32::ButtonPeer>(parent);
}
std::unique_ptr<ComboBoxPeer> NewComboBoxPeer(ControlPeer &parent) {
    return std::make_unique<win32::ComboBoxPeer>(parent);
}
std::unique_ptr<ImagePeer> NewImagePeer(ControlPeer &parent) {
    return std::make_unique<win32::ImagePeer>(parent);
}

} // namespace backend
