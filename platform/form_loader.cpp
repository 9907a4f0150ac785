#include "platform/form_loader.h"

#include <functional>
#include <map>
#include <vector>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

// A fault in one property's value; the reader adds the component and property names.
struct Problem {
    std::string what;
};

std::string fromQ(const QString &text) {
    return text.toStdString();
}

int asInt(const QJsonValue &value) {
    const double number = value.toDouble();
    if (!value.isDouble() || number != static_cast<int>(number))
        throw Problem{"expected a whole number"};
    return static_cast<int>(number);
}

std::string asString(const QJsonValue &value) {
    if (!value.isString())
        throw Problem{"expected a text"};
    return fromQ(value.toString());
}

template <typename T> T fromName(const QJsonValue &value, const std::map<std::string, T> &names) {
    const std::string name = asString(value);
    const auto found = names.find(name);
    if (found == names.end())
        throw Problem{"unknown value '" + name + "'"};
    return found->second;
}

template <typename T>
T setFromNames(const QJsonValue &value, const std::map<std::string, T> &names) {
    if (!value.isArray())
        throw Problem{"expected a list of names"};
    T set = 0;
    for (const QJsonValue &item : value.toArray())
        set |= fromName(item, names);
    return set;
}

const std::map<std::string, TColor> kColors{
    {"clBlack", clBlack},     {"clMaroon", clMaroon},
    {"clGreen", clGreen},     {"clLime", clLime},
    {"clBlue", clBlue},       {"clWhite", clWhite},
    {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText},
};

TColor asColor(const QJsonValue &value) {
    return fromName(value, kColors);
}

TFont asFont(const QJsonValue &value) {
    if (!value.isObject())
        throw Problem{"expected an object with Name, Height, Style and Color"};
    const QJsonObject object = value.toObject();
    for (const QString &key : {QStringLiteral("Name"), QStringLiteral("Height"),
                               QStringLiteral("Style"), QStringLiteral("Color")})
        if (!object.contains(key))
            throw Problem{"font without " + fromQ(key)};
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

void setCaption(TComponent &component, const std::string &caption) {
    if (auto *form = dynamic_cast<TForm *>(&component))
        form->SetCaption(caption);
    else if (auto *sheet = dynamic_cast<TTabSheet *>(&component))
        sheet->SetCaption(caption);
    else if (auto *group = dynamic_cast<TGroupBox *>(&component))
        group->SetCaption(caption);
    else if (auto *label = dynamic_cast<TLabel *>(&component))
        label->SetCaption(caption);
    else
        as<TButton>(component).SetCaption(caption);
}

class Reader {
  public:
    explicit Reader(TForm &form) : form_(form) {}

    void read(const QJsonObject &root) {
        const std::string rootName = root["name"].isString() ? fromQ(root["name"].toString()) : "";
        checkKeys(root, rootName.empty() ? "(form)" : rootName);
        if (asStringAt(root, "class", rootName) != form_.ClassName())
            fail(rootName, "class",
                 "the layout is for " + fromQ(root["class"].toString()) + ", not " +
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

    static void checkKeys(const QJsonObject &object, const std::string &component) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString key = it.key();
            if (key != "class" && key != "name" && key != "properties" && key != "children")
                fail(component, fromQ(key), "not a part of a component's description");
        }
    }

    static std::string asStringAt(const QJsonObject &object, const char *key,
                                  const std::string &component) {
        try {
            if (!object.contains(QLatin1String(key)))
                throw Problem{"missing"};
            return asString(object[QLatin1String(key)]);
        } catch (const Problem &p) {
            fail(component, key, p.what);
        }
    }

    void readChildren(TWinControl &parent, const QJsonObject &description) {
        if (!description.contains("children"))
            return;
        if (!description["children"].isArray())
            fail(parent.Name, "children", "expected a list of components");
        for (const QJsonValue &value : description["children"].toArray()) {
            if (!value.isObject())
                fail(parent.Name, "children", "expected a component description");
            readComponent(parent, value.toObject());
        }
    }

    void readComponent(TWinControl &parent, const QJsonObject &description) {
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

    void readProperties(TComponent &component, const QJsonObject &description) {
        if (!description.contains("properties"))
            return;
        if (!description["properties"].isObject())
            fail(component.Name, "properties", "expected an object");
        const QJsonObject properties = description["properties"].toObject();
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            const std::string property = fromQ(it.key());
            try {
                apply(component, property, it.value());
            } catch (const Problem &p) {
                fail(component.Name, property, p.what);
            }
        }
    }

    void apply(TComponent &component, const std::string &property, const QJsonValue &value) {
        auto *form = dynamic_cast<TForm *>(&component);
        if (property == "Caption")
            return setCaption(component, asString(value));
        if (property == "Font")
            return as<TControl>(component).SetFont(asFont(value));
        if (form) {
            if (property == "Left")
                return form->SetPosition(asInt(value), form->Handle()->y());
            if (property == "Top")
                return form->SetPosition(form->Handle()->x(), asInt(value));
            if (property == "ClientWidth")
                return form->SetClientSize(asInt(value), form->ClientHeight());
            if (property == "ClientHeight")
                return form->SetClientSize(form->ClientWidth(), asInt(value));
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
        TControl &control = as<TControl>(component);
        if (property == "Left")
            return control.SetBounds(asInt(value), control.Top(), control.Width(),
                                     control.Height());
        if (property == "Top")
            return control.SetBounds(control.Left(), asInt(value), control.Width(),
                                     control.Height());
        if (property == "Width")
            return control.SetBounds(control.Left(), control.Top(), asInt(value), control.Height());
        if (property == "Height")
            return control.SetBounds(control.Left(), control.Top(), control.Width(), asInt(value));
        if (property == "TabOrder")
            return as<TWinControl>(component).SetTabOrder(asInt(value));
        if (property == "Text")
            return as<TEdit>(component).SetText(asString(value));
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
    std::vector<std::function<void()>> deferred_;
};

} // namespace

void ReadFormLayout(TForm &form, const std::string &json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    if (error.error != QJsonParseError::NoError)
        throw EFormError("Error reading " + form.ClassName() + ": " + fromQ(error.errorString()) +
                         " at offset " + std::to_string(error.offset));
    if (!document.isObject())
        throw EFormError("Error reading " + form.ClassName() + ": the layout is not an object");
    Reader(form).read(document.object());
}

void ReadFormResource(TForm &form, const std::string &resourceName) {
    QFile file(QStringLiteral(":/") + QString::fromStdString(resourceName));
    if (!file.open(QIODevice::ReadOnly))
        throw EFormError("Resource " + resourceName + " not found");
    ReadFormLayout(form, file.readAll().toStdString());
}
