// Every peer the Win32 backend makes for the layer, each in its parent's window, from the
// control's whole state.

#include "platform/backend.h"
#include "platform/win32/win32_controls.h"

namespace backend {

std::unique_ptr<FormPeer> NewFormPeer() {
    return std::make_unique<win32::FormPeer>();
}
std::unique_ptr<PageControlPeer> NewPageControlPeer(ControlPeer &parent,
                                                    const PageControlState &state) {
    return std::make_unique<win32::PageControlPeer>(parent, state);
}
std::unique_ptr<ControlPeer> NewTabSheetPeer(PageControlPeer &pages, const CaptionedState &state) {
    return std::make_unique<win32::TabSheetPeer>(static_cast<win32::PageControlPeer &>(pages),
                                                 state);
}
std::unique_ptr<GroupBoxPeer> NewGroupBoxPeer(ControlPeer &parent, const CaptionedState &state) {
    return std::make_unique<win32::GroupBoxPeer>(parent, state);
}
std::unique_ptr<LabelPeer> NewLabelPeer(ControlPeer &parent, const LabelState &state) {
    return std::make_unique<win32::LabelPeer>(parent, state);
}
std::unique_ptr<EditPeer> NewEditPeer(ControlPeer &parent, const TextBoxState &state) {
    return std::make_unique<win32::EditPeer>(parent, state);
}
std::unique_ptr<MemoPeer> NewMemoPeer(ControlPeer &parent, const TextBoxState &state) {
    return std::make_unique<win32::MemoPeer>(parent, state);
}
std::unique_ptr<ButtonPeer> NewButtonPeer(ControlPeer &parent, const ButtonState &state) {
    return std::make_unique<win32::ButtonPeer>(parent, state);
}
std::unique_ptr<ComboBoxPeer> NewComboBoxPeer(ControlPeer &parent, const ComboBoxState &state) {
    return std::make_unique<win32::ComboBoxPeer>(parent, state);
}
std::unique_ptr<ImagePeer> NewImagePeer(ControlPeer &parent, const ImageState &state) {
    return std::make_unique<win32::ImagePeer>(parent, state);
}

} // namespace backend
