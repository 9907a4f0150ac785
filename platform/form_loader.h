#pragma once

// Builds a form from its layout resource: a JSON document compiled into the program,
//   { "class": "TForm1", "name": "Form1", "properties": {...}, "children": [ ... ] }
// where each child has the same shape and is created by its class name, owned by the
// form and placed in the component it is nested in. Anything the loader does not know or
// cannot apply stops it with an EFormError naming the component and the property.

#include <string>
#include <string_view>

#include "platform/controls.h"
#include "sysutils/sysutils.h"

class EFormError : public Exception {
  public:
    using Exception::Exception;
};

// resourceName is the name the layout is stored under, such as "TFORM1".
void ReadFormResource(TForm &form, const std::string &resourceName);

// Reads a layout given as JSON text; the resource reader's work, open for tests.
void ReadFormLayout(TForm &form, const std::string &json);

// The component the layout created under this name, which must be of class T.
template <typename T> T *FindComponentAs(const TComponent &owner, std::string_view name) {
    TComponent *component = owner.FindComponent(name);
    auto *typed = dynamic_cast<T *>(component);
    if (!typed) {
        const std::string what =
            component ? "is a " + component->ClassName() + ", not the" : "has no";
        throw EFormError("Error reading " + owner.Name + "." + std::string(name) + ": the layout " +
                         what + " component the form declares");
    }
    return typed;
}
