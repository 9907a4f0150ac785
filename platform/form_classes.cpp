#include "platform/form_classes.h"

#include <algorithm>

namespace {

std::vector<const ControlClass *> &registry() {
    // Never destroyed: a layout may still be read while statics are torn down.
    static auto *classes = new std::vector<const ControlClass *>;
    return *classes;
}

} // namespace

void RegisterControlClass(const ControlClass &controlClass) {
    auto &classes = registry();
    std::erase_if(classes, [&](const ControlClass *known) { return known->Name == controlClass.Name; });
    classes.push_back(&controlClass);
}

void RegisterStandardControls() {
    static const bool registered = [] {
        for (const ControlClass *controlClass :
             {&kControlClass, &kWinControlClass, &kFormClass, &kPageControlClass, &kTabSheetClass,
              &kGroupBoxClass, &kLabelClass, &kEditClass, &kMemoClass, &kButtonClass, &kComboBoxClass,
              &kImageClass})
            RegisterControlClass(*controlClass);
        return true;
    }();
    (void)registered;
}

const ControlClass *ControlClass::Find(std::string_view name) {
    for (const ControlClass *known : registry())
        if (known->Name == name)
            return known;
    return nullptr;
}

const LayoutProperty *ControlClass::FindProperty(std::string_view name) const {
    for (const ControlClass *level = this; level; level = level->base_)
        for (const LayoutProperty &property : level->properties_)
            if (property.name == name)
                return &property;
    return nullptr;
}

int LayoutInteger(const FormValue &value) {
    if (value.kind != FormValue::Kind::Integer)
        throw LayoutValueError{"expected a whole number"};
    return value.integer;
}

bool LayoutBoolean(const FormValue &value) {
    if (value.kind != FormValue::Kind::Boolean)
        throw LayoutValueError{"expected true or false"};
    return value.boolean;
}

std::string LayoutText(const FormValue &value) {
    if (value.kind != FormValue::Kind::Text)
        throw LayoutValueError{"expected a text"};
    return value.text;
}

TColor LayoutColor(const FormValue &value) {
    return LayoutName<TColor>(value, {
                                         {"clBlack", clBlack},
                                         {"clMaroon", clMaroon},
                                         {"clGreen", clGreen},
                                         {"clLime", clLime},
                                         {"clBlue", clBlue},
                                         {"clWhite", clWhite},
                                         {"clBtnFace", clBtnFace},
                                         {"clWindowText", clWindowText},
                                     });
}

TFont LayoutFont(const FormValue &value) {
    if (value.kind != FormValue::Kind::Record)
        throw LayoutValueError{"expected an object with Name, Height, Style and Color"};
    const auto member = [&](std::string_view name) -> const FormValue & {
        for (const FormMember &m : value.members)
            if (m.name == name)
                return m.value;
        throw LayoutValueError{"font without " + std::string(name)};
    };
    for (const char *name : {"Name", "Height", "Style", "Color"})
        member(name);
    if (value.members.size() != 4)
        throw LayoutValueError{"font with a member other than Name, Height, Style and Color"};
    TFont font;
    font.Name = LayoutText(member("Name"));
    font.Height = LayoutInteger(member("Height"));
    if (font.Height >= 0)
        throw LayoutValueError{"font height must be negative: the characters' height in pixels"};
    font.Style = LayoutNameSet<TFontStyles>(member("Style"), {{"fsBold", fsBold},
                                                              {"fsItalic", fsItalic},
                                                              {"fsUnderline", fsUnderline},
                                                              {"fsStrikeOut", fsStrikeOut}});
    font.Color = LayoutColor(member("Color"));
    return font;
}
