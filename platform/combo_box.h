#pragma once

// A drop-down list, the class library's TComboBox in its csDropDownList style: the user
// picks one of its entries and never types. Each entry (TComboItem) has a short form, which
// the closed box shows and a screen reader gives as its value, and a whole text, which the
// open list shows, wrapped within it: closed "1.5（河边、湖边等）", open
// "1.5：位于河边、湖边、山坡下或山地中土壤电阻率较小处、地下水露头处、土山顶部、山谷风口等处的
// 建筑物，以及特别潮湿的建筑物".
//
// A layout lists the entries under "Items", each a text (both forms the same) or
// {"Short": "…", "Whole": "…"}, and may select one with "ItemIndex" (-1 for none, as when it
// is left out), in whichever order: the entries are there before the index is applied.

#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"

class TComboBox : public TWinControl {
  public:
    TComboBox(TComponent *owner, TWinControl &parent);
    std::string ClassName() const override { return "TComboBox"; }

    const std::vector<TComboItem> &Items() const { return items_; }
    // Replaces the entries; none is selected afterwards.
    void SetItems(std::vector<TComboItem> items);

    // The selected entry's position in Items, -1 for none.
    int ItemIndex() const { return itemIndex_; }
    // Selects the entry at index; -1, or a position outside Items, selects none. This is
    // the program's choice: OnChange is not run.
    void SetItemIndex(int index);

    // The selected entry's short form, as the closed box shows it; empty for none.
    std::string Text() const;
    std::string Caption() const override { return Text(); }

    // Runs each time the user selects another entry, once the choice is made, through the
    // event dispatch as a button's OnClick does.
    TNotifyEvent OnChange;
    // What the user's change does: runs OnChange, if set, through the event dispatch.
    void Change();

  protected:
    std::unique_ptr<backend::ControlPeer> MakePeer(backend::ControlPeer &parent) override;

  private:
    std::vector<TComboItem> items_;
    int itemIndex_ = -1;
};
