#pragma once

// The test layout "Notes" (test_layouts.json) read into a form, as the layer's and each
// backend's tests of the multi-line box take it. On the first page: the box "Radius", the
// memo "Conductors" with four lines that its label "ConductorsLabel" ("接闪器") names, the
// button "Calculate", and the read-only memo "Book"; Tab runs in that order. On the second
// page, not shown at first: the memo "Later" with two lines.

#include <memory>
#include <string>
#include <vector>

#include "platform/form_loader.h"
#include "platform/memo.h"
#include "tests/layer/test_layouts.h"

class NotesForm {
  public:
    NotesForm() {
        ReadTestLayout(*form, "Notes");
        conductors = FindComponentAs<TMemo>(*form, "Conductors");
        book = FindComponentAs<TMemo>(*form, "Book");
        later = FindComponentAs<TMemo>(*form, "Later");
    }

    template <typename T = TControl> T *Control(const char *name) const {
        return FindComponentAs<T>(*form, name);
    }

    static inline const std::vector<std::string> kRods{"针 0 0 15", "针 30 0 15", "针 30 20 15",
                                                       "针 0 20 15"};
    static inline const std::vector<std::string> kLater{"线 0 0 30 0 20", "针 15 10 25"};

    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TMemo *conductors = nullptr;
    TMemo *book = nullptr;
    TMemo *later = nullptr;
};
