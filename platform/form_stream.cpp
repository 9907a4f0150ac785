#include "platform/form_stream.h"

#include <utility>

namespace {

class Decoder {
  public:
    Decoder(std::string_view bytes, const std::string &formName)
        : rest_(bytes), component_(formName) {}

    FormComponent stream() {
        if (rest_.substr(0, kFormStreamSignature.size()) != kFormStreamSignature)
            fail("not a layout stream");
        rest_.remove_prefix(kFormStreamSignature.size());
        if (const std::uint8_t version = byte(); version != kFormStreamVersion)
            fail("a layout stream of version " + std::to_string(version) + ", not " +
                 std::to_string(kFormStreamVersion));
        FormComponent root = component(0);
        if (!rest_.empty())
            fail("bytes after the end of the layout");
        return root;
    }

  private:
    // Where the error is: the component being read (its parent's name and "(child)" until
    // its own name is read) and the property, if any.
    [[noreturn]] void fail(const std::string &what) const {
        throw EFormError("Error reading " + component_ + (property_.empty() ? "" : ".") +
                         property_ + ": " + what);
    }

    void need(std::size_t count) const {
        if (rest_.size() < count)
            fail("the layout stream ends early");
    }

    std::uint8_t byte() {
        need(1);
        const auto value = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return value;
    }

    FormTag tag() { return static_cast<FormTag>(byte()); }

    // Little-endian, whatever the machine's order.
    std::uint64_t fixed(std::size_t size) {
        need(size);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= std::uint64_t{static_cast<std::uint8_t>(rest_[i])} << (8 * i);
        rest_.remove_prefix(size);
        return value;
    }

    std::string text() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t part = byte();
            if (shift == 28 && part > 0x0F)
                fail("a text longer than any layout");
            length |= std::uint32_t{part & 0x7Fu} << shift;
            if (!(part & 0x80))
                break;
        }
        need(length);
        std::string result(rest_.substr(0, length));
        rest_.remove_prefix(length);
        return result;
    }

    std::vector<FormMember> members(int depth) {
        std::vector<FormMember> result;
        for (;;) {
            std::string name = text();
            if (name.empty())
                return result;
            const std::string outer = std::exchange(property_, depth == 0 ? name : property_);
            FormValue content = value(depth);
            property_ = outer;
            result.push_back({std::move(name), std::move(content)});
        }
    }

    FormValue value(int depth) {
        if (depth >= kFormMaxValueDepth)
            fail("values nested deeper than " + std::to_string(kFormMaxValueDepth));
        FormValue result;
        using Kind = FormValue::Kind;
        switch (const FormTag t = tag()) {
        case FormTag::Nil:
            return result;
        case FormTag::False:
        case FormTag::True:
            result.kind = Kind::Boolean;
            result.boolean = t == FormTag::True;
            return result;
        case FormTag::Int8:
            result.kind = Kind::Integer;
            result.integer = static_cast<std::int8_t>(fixed(1));
            return result;
        case FormTag::Int16:
            result.kind = Kind::Integer;
            result.integer = static_cast<std::int16_t>(fixed(2));
            return result;
        case FormTag::Int32:
            result.kind = Kind::Integer;
            result.integer = static_cast<std::int32_t>(fixed(4));
            return result;
        case FormTag::Fraction:
            fixed(8);
            result.kind = Kind::Fraction;
            return result;
        case FormTag::Text:
            result.kind = Kind::Text;
            result.text = text();
            return result;
        case FormTag::List:
            result.kind = Kind::List;
            while (!end())
                result.items.push_back(value(depth + 1));
            return result;
        case FormTag::Record:
            result.kind = Kind::Record;
            result.members = members(depth + 1);
            return result;
        default:
            fail("unknown value type " + std::to_string(static_cast<int>(t)));
        }
    }

    // Takes the End tag if it comes next.
    bool end() {
        need(1);
        if (static_cast<FormTag>(rest_.front()) != FormTag::End)
            return false;
        rest_.remove_prefix(1);
        return true;
    }

    FormComponent component(int depth) {
        if (depth >= kFormMaxComponentDepth)
            fail("components nested deeper than " + std::to_string(kFormMaxComponentDepth));
        FormComponent result;
        result.className = text();
        result.name = text();
        const std::string outer = std::exchange(component_, result.name);
        result.properties = members(0);
        switch (tag()) {
        case FormTag::End:
            break;
        case FormTag::List:
            result.listsChildren = true;
            while (!end()) {
                property_ = "children";
                if (tag() != FormTag::Component)
                    fail("expected a component description");
                property_.clear();
                component_ = result.name + ".(child)";
                result.children.push_back(component(depth + 1));
                component_ = result.name;
            }
            break;
        default:
            property_ = "children";
            fail("expected a list of components");
        }
        component_ = outer;
        return result;
    }

    std::string_view rest_;
    std::string component_;
    std::string property_;
};

} // namespace

FormComponent DecodeFormStream(std::string_view bytes, const std::string &formName) {
    return Decoder(bytes, formName).stream();
}
