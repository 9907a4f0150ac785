#pragma once

// The classes a layout may name and the properties each of them reads. Each class is
// described beside its own code (controls.cpp), with the function that makes it and a
// table of its properties; the layout reader (form_loader.h) knows no class by name but
// the form it reads into, and finds the others in the registry below.
//
// A class is registered by a call, never by a static object's constructor: in a static
// library the linker leaves out an object file that nothing refers to, and a class
// registered only by its own file's initialisation would then be "unknown" to every layout.
// RegisterStandardControls names every class of the layer, so each one's file is linked.

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/form_stream.h"

// Where a control that a layout describes belongs: its owner, which frees it, and the
// container the factory makes it in.
struct ControlPlace {
    TComponent *owner;
    TWinControl &parent;
};

// What a property may leave to the reader: the bounds, gathered while a component's
// properties are read and applied once after them (each change moves a window); what
// needs another property of the same component, which the layout may give after it (a
// combo box's ItemIndex, its Items), done once they are all read, before the component is
// shown; and names of components that may come later in the layout, resolved once it is
// all read.
struct LayoutReading {
    TForm &form;
    std::optional<int> left, top, width, height;
    std::vector<std::function<void()>> afterProperties;
    std::vector<std::function<void()>> deferred;
};

// A value the property does not take; the reader adds the component and the property.
struct LayoutValueError {
    std::string what;
};

// The conversions property readers share; each throws LayoutValueError.
int LayoutInteger(const FormValue &value);
bool LayoutBoolean(const FormValue &value);
std::string LayoutText(const FormValue &value);
TColor LayoutColor(const FormValue &value);
TFont LayoutFont(const FormValue &value);

struct LayoutProperty {
    std::string_view name;
    // The component is of the class that lists the property, or of one derived from it.
    void (*read)(TComponent &component, const FormValue &value, LayoutReading &reading);
};

class ControlClass {
  public:
    using Factory = TControl *(*)(const ControlPlace &place);
    // Why a control of the class cannot go into this parent, or null when it can.
    using ParentRule = const char *(*)(const TWinControl &parent);

    // base is the class whose properties it reads as well; a class without a factory is
    // one a layout may not make, only read into (the form) or inherit from.
    constexpr ControlClass(std::string_view name, const ControlClass *base,
                           std::span<const LayoutProperty> properties, Factory factory = nullptr,
                           ParentRule parentRule = nullptr)
        : Name(name), Make(factory), RefuseParent(parentRule), base_(base),
          properties_(properties) {}
    ControlClass(const ControlClass &) = delete;
    ControlClass &operator=(const ControlClass &) = delete;

    // The registered class of this name, or null.
    static const ControlClass *Find(std::string_view name);

    // The property of this name that the class or its bases read, or null.
    const LayoutProperty *FindProperty(std::string_view name) const;

    const std::string_view Name;
    const Factory Make;
    const ParentRule RefuseParent;

  private:
    const ControlClass *base_;
    std::span<const LayoutProperty> properties_;
};

// Makes the class known to layouts under its name for the rest of the program's life; a
// class of that name registered before is replaced. The class must outlive every reading.
void RegisterControlClass(const ControlClass &controlClass);

// Registers every class of the layer: the form, TControl and TWinControl (read into or
// inherited from), and the controls a layout may make. The layout reader calls it before
// it reads; calling it again changes nothing.
void RegisterStandardControls();

// The layer's classes, each described in the file of its code.
extern const ControlClass kControlClass, kWinControlClass, kFormClass, kPageControlClass,
    kTabSheetClass, kGroupBoxClass, kLabelClass, kEditClass, kMemoClass, kButtonClass,
    kComboBoxClass, kImageClass;

template <typename T> TControl *MakeControl(const ControlPlace &place) {
    return new T(place.owner, place.parent);
}

template <typename> struct SetterClass;
template <typename C, typename A> struct SetterClass<void (C::*)(A)> { using type = C; };

// A property read by converting its value with Convert and handing it to Setter, as in
// {"Text", SetProperty<&TEdit::SetText, LayoutText>}.
template <auto Setter, auto Convert>
void SetProperty(TComponent &component, const FormValue &value, LayoutReading &) {
    using C = typename SetterClass<decltype(Setter)>::type;
    (static_cast<C &>(component).*Setter)(Convert(value));
}

// One of the bounds, kept until the component's properties are all read.
template <std::optional<int> LayoutReading::*Bound>
void GatherBound(TComponent &, const FormValue &value, LayoutReading &reading) {
    reading.*Bound = LayoutInteger(value);
}

template <typename T>
T LayoutName(const FormValue &value, std::initializer_list<std::pair<std::string_view, T>> names) {
    const std::string name = LayoutText(value);
    for (const auto &[known, meaning] : names)
        if (known == name)
            return meaning;
    throw LayoutValueError{"unknown value '" + name + "'"};
}

// A set given as a list of its members' names.
template <typename T>
T LayoutNameSet(const FormValue &value,
                std::initializer_list<std::pair<std::string_view, T>> names) {
    if (value.kind != FormValue::Kind::List)
        throw LayoutValueError{"expected a list of names"};
    T set = 0;
    for (const FormValue &item : value.items)
        set |= LayoutName(item, names);
    return set;
}
