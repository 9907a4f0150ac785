#include "platform/form_loader.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sysutils/resources.h"

namespace {

// A fault in one property's value; the reader adds the component and property names.
struct Problem {
    std::string what;
};

using Json = nlohmann::json;

int asInt(const Json &value) {
    if (!value.is_number())
        throw Problem{"expected a whole number"};
    const double number = value.get<double>();
    if (!(number >= INT32_MIN && number <= INT32_MAX) || number != static_cast<int>(number))
        throw Problem{"expected a whole number"};
    return static_cast<int>(number);
}

bool asBool(const Json &value) {
    if (!value.is_boolean())
        throw Problem{"expected true or false"};
    return value.get<bool>();
}

std::string asString(const Json &value) {
    if (!value.is_string())
        throw Problem{"expected a text"};
    return value.get<std::string>();
}

template <typename T> T fromName(const Json &value, const std::map<std::string, T> &names) {
    const std::string name = asString(value);
    const auto found = names.find(name);
    if (found == names.end())
        throw Problem{"unknown value '" + name + "'"};
    return found->second;
}

template <typename T> T setFromNames(const Json &value, const std::map<std::string, T> &names) {
    if (!value.is_array())
        throw Problem{"expected a list of names"};
    T set = 0;
    for (const Json &item : value)
        set |= fromName(item, names);
    return set;
}

const std::map<std::string, TColor> kColors{
    {"clBlack", clBlack},     {"clMaroon", clMaroon},
    {"clGreen", clGreen},     {"clLime", clLime},
    {"clBlue", clBlue},       {"clWhite", clWhite},
    {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText},
};

TColor asColor(const Json &value) {
    return fromName(value, kColors);
}

TFont asFont(const Json &value) {
    if (!value.is_object())
        throw Problem{"expected an object with Name, Height, Style and Color"};
    const Json &object = value;
    for (const char *key : {"Name", "Height", "Style", "Color"})
        if (!object.contains(key))
            throw Problem{std::string("font without ") + key};
    if (object.size() != 4)
        throw Problem{"font with a member other than Name, Height, Style and Color"};
    TFont font;
    font.Name = asString(object["Name"]);
    font.Height = asInt(object["Height"]);
    if (font.Height >= 0)
        throw Problem{"font height must be negative: the characters' height in pixels"};
    font.Style = setFromNames<TFontStyles>(object["Style"], {{"fsBold", fsBold},
                                                             {"fsItalic", fsItalic},
                                                             {"fsUnderline", fsUnderline},
                                                             {"fsStrikeOut", fsStrikeOut}});
    font.Color = asColor(object["Color"]);
    return font;
}

template <typename T> T &as(TComponent &component) {
    auto *typed = dynamic_cast<T *>(&component);
    if (!typed)
        throw Problem{"property does not exist for " + component.ClassName()};
    return *typed;
}

class Reader {
  public:
    explicit Reader(TForm &form) : form_(form) {}

    void read(const Json &root) {
        const auto name = root.find("name");
        const std::string rootName =
            name != root.end() && name->is_string() ? name->get<std::string>() : "";
        checkKeys(root, rootName.empty() ? "(form)" : rootName);
        if (asStringAt(root, "class", rootName) != form_.ClassName())
            fail(rootName, "class",
                 "the layout is for " + root["class"].get<std::string>() + ", not " +
                     form_.ClassName());
        form_.Name = asStringAt(root, "name", rootName);
        readProperties(form_, root);
        readChildren(form_, root);
        for (const auto &resolve : deferred_)
            resolve();
        form_.UpdateTabOrder();
    }

  private:
    [[noreturn]] static void fail(const std::string &component, const std::string &property,
                                  const std::string &what) {
        throw EFormError("Error reading " + component + "." + property + ": " + what);
    }

    static void checkKeys(const Json &object, const std::string &component) {
        for (const auto &[key, value] : object.items())
            if (key != "class" && key != "name" && key != "properties" && key != "children")
                fail(component, key, "not a part of a component's description");
    }

    static std::string asStringAt(const Json &object, const char *key,
                                  const std::string &component) {
        try {
            if (!object.contains(key))
                throw Problem{"missing"};
            return asString(object[key]);
        } catch (const Problem &p) {
            fail(component, key, p.what);
        }
    }

    void readChildren(TWinControl &parent, const Json &description) {
        if (!description.contains("children"))
            return;
        if (!description["children"].is_array())
            fail(parent.Name, "children", "expected a list of components");
        for (const Json &value : description["children"]) {
            if (!value.is_object())
                fail(parent.Name, "children", "expected a component description");
            readComponent(parent, value);
        }
    }

    void readComponent(TWinControl &parent, const Json &description) {
        const std::string name = asStringAt(description, "name", parent.Name + ".(child)");
        checkKeys(description, name);
        if (name.empty() || form_.FindComponent(name))
            fail(name, "name", "a component's name must be given and unique");
        const std::string className = asStringAt(description, "class", name);

        TControl *control = create(className);
        if (!control)
            fail(name, "class", "unknown class " + className);
        control->Name = name;
        if (dynamic_cast<TTabSheet *>(control) && !dynamic_cast<TPageControl *>(&parent))
            fail(name, "class", "a TTabSheet belongs in a TPageControl");
        control->SetParent(&parent);

        readProperties(*control, description);
        if (auto *container = dynamic_cast<TWinControl *>(control))
            readChildren(*container, description);
        else if (description.contains("children"))
            fail(name, "children", className + " cannot hold other controls");
    }

    TControl *create(const std::string &className) {
        static const std::map<std::string, std::function<TControl *(TComponent *)>> factories{
            {"TPageControl", [](TComponent *o) { return new TPageControl(o); }},
            {"TTabSheet", [](TComponent *o) { return new TTabSheet(o); }},
            {"TGroupBox", [](TComponent *o) { return new TGroupBox(o); }},
            {"TLabel", [](TComponent *o) { return new TLabel(o); }},
            {"TEdit", [](TComponent *o) { return new TEdit(o); }},
            {"TButton", [](TComponent *o) { return new TButton(o); }},
            {"TImage", [](TComponent *o) { return new TImage(o); }},
        };
        const auto found = factories.find(className);
        return found == factories.end() ? nullptr : found->second(&form_);
    }

    void readProperties(TComponent &component, const Json &description) {
        if (!description.contains("properties"))
            return;
        if (!description["properties"].is_object())
            fail(component.Name, "properties", "expected an object");
        for (const auto &[property, value] : description["properties"].items()) {
            try {
                apply(component, property, value);
            } catch (const Problem &p) {
                fail(component.Name, property, p.what);
            }
        }
        applyBounds(component);
    }

    // A control's Left, Top, Width and Height, and a form's place and client size, are
    // gathered while its properties are read and applied together after them: each
    // change of bounds moves a window, and for a top-level one asks where the screen's
    // edges are too.
    struct PendingBounds {
        std::optional<int> left, top, width, height;
    };

    void applyBounds(TComponent &component) {
        const PendingBounds bounds = std::exchange(pending_, {});
        if (auto *form = dynamic_cast<TForm *>(&component)) {
            if (bounds.left || bounds.top)
                form->SetPosition(bounds.left.value_or(form->FrameLeft()),
                                  bounds.top.value_or(form->FrameTop()));
            if (bounds.width || bounds.height)
                form->SetClientSize(bounds.width.value_or(form->ClientWidth()),
                                    bounds.height.value_or(form->ClientHeight()));
            return;
        }
        auto *control = dynamic_cast<TControl *>(&component);
        if (control && (bounds.left || bounds.top || bounds.width || bounds.height))
            control->SetBounds(bounds.left.value_or(control->Left()),
                               bounds.top.value_or(control->Top()),
                               bounds.width.value_or(control->Width()),
                               bounds.height.value_or(control->Height()));
    }

    void apply(TComponent &component, const std::string &property, const Json &value) {
        auto *form = dynamic_cast<TForm *>(&component);
        if (property == "Caption")
            return as<TControl>(component).SetCaption(asString(value));
        if (property == "Font")
            return as<TControl>(component).SetFont(asFont(value));
        if (form) {
            if (property == "Left")
                return void(pending_.left = asInt(value));
            if (property == "Top")
                return void(pending_.top = asInt(value));
            if (property == "ClientWidth")
                return void(pending_.width = asInt(value));
            if (property == "ClientHeight")
                return void(pending_.height = asInt(value));
            if (property == "BorderStyle")
                return form->SetBorderStyle(fromName<TFormBorderStyle>(
                    value, {{"bsSingle", TFormBorderStyle::bsSingle},
                            {"bsSizeable", TFormBorderStyle::bsSizeable}}));
            if (property == "BorderIcons")
                return form->SetBorderIcons(
                    setFromNames<TBorderIcons>(value, {{"biSystemMenu", biSystemMenu},
                                                       {"biMinimize", biMinimize},
                                                       {"biMaximize", biMaximize}}));
            if (property == "Color")
                return form->SetColor(asColor(value));
            if (property == "Icon")
                return form->SetIcon(asString(value));
            throw Problem{"property does not exist for " + component.ClassName()};
        }
        if (property == "Left")
            return void(pending_.left = asInt(value));
        if (property == "Top")
            return void(pending_.top = asInt(value));
        if (property == "Width")
            return void(pending_.width = asInt(value));
        if (property == "Height")
            return void(pending_.height = asInt(value));
        if (property == "TabOrder")
            return as<TWinControl>(component).SetTabOrder(asInt(value));
        if (property == "Text")
            return as<TEdit>(component).SetText(asString(value));
        if (property == "ReadOnly")
            return as<TEdit>(component).SetReadOnly(asBool(value));
        if (property == "WordWrap")
            return as<TLabel>(component).SetWordWrap(asBool(value));
        if (property == "ActivePage") {
            auto &pages = as<TPageControl>(component);
            const std::string pageName = asString(value);
            // The pages are read after their page control's properties.
            deferred_.push_back([this, &pages, pageName] {
                auto *page = dynamic_cast<TTabSheet *>(form_.FindComponent(pageName));
                if (!page || page->Parent() != &pages)
                    fail(pages.Name, "ActivePage", "no page " + pageName + " in " + pages.Name);
                pages.SetActivePage(page);
            });
            return;
        }
        if (property == "FocusControl") {
            auto &label = as<TLabel>(component);
            const std::string targetName = asString(value);
            // The named control may come later in the layout.
            deferred_.push_back([this, &label, targetName] {
                auto *target = dynamic_cast<TWinControl *>(form_.FindComponent(targetName));
                if (!target)
                    fail(label.Name, "FocusControl", "no control " + targetName);
                label.SetFocusControl(target);
            });
            return;
        }
        throw Problem{"property does not exist for " + component.ClassName()};
    }

    TForm &form_;
    PendingBounds pending_;
    std::vector<std::function<void()>> deferred_;
};

} // namespace

void ReadFormLayout(TForm &form, const std::string &json) {
    Json document;
    try {
        document = Json::parse(json);
    } catch (const Json::parse_error &e) {
        // nlohmann's text starts with its own tag, "[json.exception.parse_error.101] ".
        std::string what = e.what();
        if (const auto tag = what.find("] "); tag != std::string::npos)
            what.erase(0, tag + 2);
        throw EFormError("Error reading " + form.ClassName() + ": " + what);
    }
    if (!document.is_object())
        throw EFormError("Error reading " + form.ClassName() + ": the layout is not an object");
    Reader(form).read(document);
}

void ReadFormResource(TForm &form, const std::string &resourceName) {
    const auto bytes = FindProgramResource(resourceName);
    if (!bytes)
        throw EFormError("Resource " + resourceName + " not found");
    ReadFormLayout(form, std::string(*bytes));
}
