#pragma once

// Builds a form from its layout resource: a stream (form_stream.h) that the build writes
// from the layout's JSON source, such as ui/TFORM1.json,
//   { "class": "TForm1", "name": "Form1", "properties": {...}, "children": [ ... ] }
// where each child has the same shape and is created by its class name (form_classes.h),
// owned by the form and placed in the component it is nested in. Anything the reader does
// not know or cannot apply stops it with an EFormError naming the component and the
// property.

#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/form_stream.h"

// resourceName is the name the layout is stored under, such as "TFORM1".
void ReadFormResource(TForm &form, const std::string &resourceName);

// Reads a layout given as its stream; the resource reader's work, open for tests.
void ReadFormLayout(TForm &form, std::string_view stream);

// The control of this name within parent, at any depth, or null.
TControl *FindChildControl(const TWinControl &parent, std::string_view name);

// A component the code asks for, as T, or the layout's fault: EFormError naming where it
// was looked for, the name, and what the layout has instead.
template <typename T> T *LayoutComponentAs(TComponent *component, const std::string &where,
                                          std::string_view name) {
    auto *typed = dynamic_cast<T *>(component);
    if (!typed) {
        const std::string what =
            component ? "is a " + component->ClassName() + ", not the" : "has no";
        throw EFormError("Error reading " + where + "." + std::string(name) + ": the layout " +
                         what + " component the form declares");
    }
    return typed;
}

// The component the layout created under this name, which must be of class T.
template <typename T> T *FindComponentAs(const TComponent &owner, std::string_view name) {
    return LayoutComponentAs<T>(owner.FindComponent(name), owner.Name, name);
}

// The control of this name within parent (a page, say), which must be of class T: a part
// of a form that binds its controls this way can reach nothing outside itself.
template <typename T> T *FindChildAs(const TWinControl &parent, std::string_view name) {
    return LayoutComponentAs<T>(FindChildControl(parent, name), parent.Name, name);
}
