#pragma once

// The layouts of the tests (test_layouts.json), written as streams by the build's own step
// at build time, for the layer's tests and for each backend's tests of the same layout.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/form_loader.h"

struct TestLayout {
    std::string_view name;
    std::string_view stream;
    std::string_view refused; // the step's message, where it refused the layout
    std::string_view message; // the message the test expects
};

inline constexpr TestLayout kTestLayouts[] = {
#include "test_layouts.inc"
};

inline const TestLayout &TestLayoutNamed(std::string_view name) {
    for (const TestLayout &known : kTestLayouts)
        if (known.name == name)
            return known;
    throw std::logic_error("no test layout " + std::string(name));
}

// Reads the layout as the program would; a layout the build's step refused stops there,
// with its message, as the build would.
inline void ReadTestLayout(TForm &form, const TestLayout &given) {
    if (!given.refused.empty())
        throw EFormError(std::string(given.refused));
    ReadFormLayout(form, given.stream);
}

inline void ReadTestLayout(TForm &form, std::string_view name) {
    ReadTestLayout(form, TestLayoutNamed(name));
}
