#include "platform/memo.h"

#include "platform/backend.h"
#include "platform/form_classes.h"

namespace {

// Every line break as "\n": "\r\n" and a lone "\r" become one.
std::string withNewlines(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

std::string joined(const std::vector<std::string> &lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    return text;
}

} // namespace

TMemo::TMemo(TComponent *owner, TWinControl &parent) : TWinControl(owner, &parent) {}

std::unique_ptr<backend::ControlPeer> TMemo::MakePeer(backend::ControlPeer &parent) {
    auto state = StateOf<backend::TextBoxState>();
    state.text = text_;
    state.readOnly = readOnly_;
    state.onTextChanged = [this](const std::string &text) { text_ = withNewlines(text); };
    return backend::NewMemoPeer(parent, state);
}

void TMemo::SetText(const std::string &text) {
    text_ = withNewlines(text);
    if (auto *peer = PeerIf<backend::MemoPeer>())
        peer->SetText(text_);
}

std::vector<std::string> TMemo::Lines() const {
    const std::string text = Text();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void TMemo::SetLines(const std::vector<std::string> &lines) {
    // A last line that is empty needs the break before it and one after: otherwise the
    // break before it would read as the end of the line above, and the line would be lost.
    std::string text = joined(lines);
    if (!lines.empty() && lines.back().empty())
        text += '\n';
    SetText(text);
}

void TMemo::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (auto *peer = PeerIf<backend::MemoPeer>())
        peer->SetReadOnly(readOnly);
}

namespace {

std::vector<std::string> layoutLines(const FormValue &value) {
    if (value.kind != FormValue::Kind::List)
        throw LayoutValueError{"expected a list of lines"};
    std::vector<std::string> lines;
    lines.reserve(value.items.size());
    for (const FormValue &line : value.items) {
        lines.push_back(LayoutText(line));
        // One entry of the list is one line of the box: a break inside it would make two.
        if (lines.back().find_first_of("\r\n") != std::string::npos)
            throw LayoutValueError{"a line holds no line break"};
    }
    return lines;
}

constexpr LayoutProperty kMemoProperties[] = {
    {"Lines", SetProperty<&TMemo::SetLines, layoutLines>},
    {"ReadOnly", SetProperty<&TMemo::SetReadOnly, LayoutBoolean>},
};

} // namespace

const ControlClass kMemoClass("TMemo", &kWinControlClass, kMemoProperties, MakeControl<TMemo>);
