#pragma once

// The test layout "Choices" (test_layouts.json) read into a form, as the layer's and each
// backend's tests of the drop-down list, the disabled button and the row of tabs take it: a
// page with the list "Correction" (four entries, the first selected) that its label
// "CorrectionLabel" names, the buttons "Calculate" and "CopyBook" (disabled), the
// read-only box "Outcome", and six long tabs in the page control "Pages".

#include <memory>
#include <string>
#include <vector>

#include "platform/combo_box.h"
#include "platform/form_loader.h"
#include "tests/layer/test_layouts.h"

class ChoicesForm {
  public:
    ChoicesForm() {
        ReadTestLayout(*form, "Choices");
        list = FindComponentAs<TComboBox>(*form, "Correction");
        list->OnChange = [this](TObject *sender) {
            changes.push_back(sender == list ? list->Text() : "(from another sender)");
        };
    }

    template <typename T = TControl> T *Control(const char *name) const {
        return FindComponentAs<T>(*form, name);
    }

    // The entries' short forms, in the list's order.
    static inline const std::vector<std::string> kShortForms{"1：一般情况", "1.5（河边、湖边等）",
                                                             "1.7（金属屋面砖木结构）",
                                                             "2（山顶或旷野孤立建筑物）"};

    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TComboBox *list = nullptr;
    // The list's text each time its OnChange ran.
    std::vector<std::string> changes;
};
