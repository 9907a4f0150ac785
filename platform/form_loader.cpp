#include "platform/form_loader.h"

#include <utility>

#include "platform/form_classes.h"
#include "sysutils/resources.h"

namespace {

[[noreturn]] void fail(const std::string &component, const std::string &property,
                       const std::string &what) {
    throw EFormError("Error reading " + component + "." + property + ": " + what);
}

class Reader {
  public:
    explicit Reader(TForm &form) : form_(form), reading_{form, {}, {}, {}, {}, {}, {}} {}

    void read(const FormComponent &root) {
        if (root.className != form_.ClassName())
            fail(root.name, "class",
                 "the layout is for " + root.className + ", not " + form_.ClassName());
        form_.Name = root.name;
        // Every layout is read into a form, which is made before it.
        readProperties(form_, *ControlClass::Find("TForm"), root);
        applyFormBounds();
        readChildren(form_, root);
        for (const auto &resolve : reading_.deferred)
            resolve();
        form_.UpdateTabOrder();
    }

  private:
    void readChildren(TWinControl &parent, const FormComponent &description) {
        for (const FormComponent &child : description.children)
            readComponent(parent, child);
    }

    void readComponent(TWinControl &parent, const FormComponent &description) {
        const std::string &name = description.name;
        if (name.empty() || form_.FindComponent(name))
            fail(name, "name", "a component's name must be given and unique");
        const ControlClass *controlClass = ControlClass::Find(description.className);
        if (!controlClass || !controlClass->Make)
            fail(name, "class", "unknown class " + description.className);
        if (controlClass->RefuseParent)
            if (const char *why = controlClass->RefuseParent(parent))
                fail(name, "class", why);

        TControl *control = controlClass->Make({&form_, parent});
        control->Name = name;
        // Shown once it has its place, size, font and texts, and before its children are
        // made: the form itself is shown only after the whole layout is read, so nothing
        // is drawn or moved twice.
        readProperties(*control, *controlClass, description);
        applyControlBounds(*control);
        control->Show();
        if (auto *container = dynamic_cast<TWinControl *>(control))
            readChildren(*container, description);
        else if (description.listsChildren)
            fail(name, "children", description.className + " cannot hold other controls");
    }

    void readProperties(TComponent &component, const ControlClass &controlClass,
                        const FormComponent &description) {
        for (const FormMember &given : description.properties) {
            try {
                const LayoutProperty *property = controlClass.FindProperty(given.name);
                if (!property)
                    throw LayoutValueError{"property does not exist for " + component.ClassName()};
                property->read(component, given.value, reading_);
            } catch (const LayoutValueError &e) {
                fail(component.Name, given.name, e.what);
            }
        }
        for (const auto &complete : std::exchange(reading_.afterProperties, {}))
            complete();
    }

    // A form's place and client size, and a control's bounds, go in one call each: every
    // change of bounds moves a window, and for a top-level one asks where the screen's
    // edges are too.
    void applyFormBounds() {
        auto left = std::exchange(reading_.left, {}), top = std::exchange(reading_.top, {});
        auto width = std::exchange(reading_.width, {});
        auto height = std::exchange(reading_.height, {});
        if (left || top)
            form_.SetPosition(left.value_or(form_.FrameLeft()), top.value_or(form_.FrameTop()));
        if (width || height)
            form_.SetClientSize(width.value_or(form_.ClientWidth()),
                                height.value_or(form_.ClientHeight()));
    }

    void applyControlBounds(TControl &control) {
        auto left = std::exchange(reading_.left, {}), top = std::exchange(reading_.top, {});
        auto width = std::exchange(reading_.width, {});
        auto height = std::exchange(reading_.height, {});
        if (left || top || width || height)
            control.SetBounds(left.value_or(control.Left()), top.value_or(control.Top()),
                              width.value_or(control.Width()), height.value_or(control.Height()));
    }

    TForm &form_;
    LayoutReading reading_;
};

} // namespace

void ReadFormLayout(TForm &form, std::string_view stream) {
    RegisterStandardControls();
    Reader(form).read(DecodeFormStream(stream, form.ClassName()));
}

TControl *FindChildControl(const TWinControl &parent, std::string_view name) {
    for (TControl *child : parent.Controls()) {
        if (child->Name == name)
            return child;
        if (const auto *container = dynamic_cast<const TWinControl *>(child))
            if (TControl *found = FindChildControl(*container, name))
                return found;
    }
    return nullptr;
}

void ReadFormResource(TForm &form, const std::string &resourceName) {
    const auto bytes = FindProgramResource(resourceName);
    if (!bytes)
        throw EFormError("Resource " + resourceName + " not found");
    ReadFormLayout(form, *bytes);
}
