#include "platform/combo_box.h"

#include <utility>

#include "platform/backend.h"
#include "platform/events.h"
#include "platform/form_classes.h"

TComboBox::TComboBox(TComponent *owner, TWinControl &parent) : TWinControl(owner, &parent) {}

std::unique_ptr<backend::ControlPeer> TComboBox::MakePeer(backend::ControlPeer &parent) {
    auto state = StateOf<backend::ComboBoxState>();
    state.items = items_;
    state.itemIndex = itemIndex_;
    state.onChosen = [this](int index) {
        // The peer offers only the entries it was given; a stale report changes nothing.
        if (index < 0 || static_cast<std::size_t>(index) >= items_.size() || index == itemIndex_)
            return;
        itemIndex_ = index;
        Change();
    };
    return backend::NewComboBoxPeer(parent, state);
}

void TComboBox::SetItems(std::vector<TComboItem> items) {
    items_ = std::move(items);
    itemIndex_ = -1;
    if (auto *peer = PeerIf<backend::ComboBoxPeer>())
        peer->SetItems(items_);
}

void TComboBox::SetItemIndex(int index) {
    const bool within = index >= 0 && static_cast<std::size_t>(index) < items_.size();
    itemIndex_ = within ? index : -1;
    if (auto *peer = PeerIf<backend::ComboBoxPeer>())
        peer->SetItemIndex(itemIndex_);
}

std::string TComboBox::Text() const {
    return itemIndex_ >= 0 ? items_[static_cast<std::size_t>(itemIndex_)].Short : std::string();
}

void TComboBox::Change() {
    if (OnChange)
        DispatchEvent([this] { OnChange(this); });
}

namespace {

TComboItem layoutItem(const FormValue &value) {
    if (value.kind == FormValue::Kind::Text)
        return {value.text, value.text};
    TComboItem item;
    bool hasShort = false, hasWhole = false;
    if (value.kind == FormValue::Kind::Record && value.members.size() == 2) {
        for (const FormMember &member : value.members) {
            if (member.value.kind != FormValue::Kind::Text)
                break;
            if (member.name == "Short") {
                item.Short = member.value.text;
                hasShort = true;
            } else if (member.name == "Whole") {
                item.Whole = member.value.text;
                hasWhole = true;
            }
        }
    }
    if (!hasShort || !hasWhole)
        throw LayoutValueError{"an entry is a text or an object with the texts Short and Whole"};
    return item;
}

std::vector<TComboItem> layoutItems(const FormValue &value) {
    if (value.kind != FormValue::Kind::List)
        throw LayoutValueError{"expected a list of entries"};
    std::vector<TComboItem> items;
    items.reserve(value.items.size());
    for (const FormValue &entry : value.items)
        items.push_back(layoutItem(entry));
    return items;
}

constexpr LayoutProperty kComboBoxProperties[] = {
    {"Items", SetProperty<&TComboBox::SetItems, layoutItems>},
    {"ItemIndex",
     [](TComponent &c, const FormValue &v, LayoutReading &r) {
         auto &box = static_cast<TComboBox &>(c);
         // The layout's properties come in the order of their names, ItemIndex before
         // Items: the index waits for the entries.
         r.afterProperties.push_back([&box, index = LayoutInteger(v)] {
             const auto count = static_cast<int>(box.Items().size());
             if (index < -1 || index >= count)
                 throw EFormError("Error reading " + box.Name + ".ItemIndex: no entry " +
                                  std::to_string(index) + " in a list of " + std::to_string(count));
             box.SetItemIndex(index);
         });
     }},
};

} // namespace

const ControlClass kComboBoxClass("TComboBox", &kWinControlClass, kComboBoxProperties,
                                  MakeControl<TComboBox>);
