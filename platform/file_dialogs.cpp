#include "platform/file_dialogs.h"

#include <string_view>

#include "platform/backend.h"
#include "platform/events.h"

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const auto end = text.find(separator);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return pieces;
        text.remove_prefix(end + 1);
    }
}

} // namespace

std::vector<backend::FileFilter> ParseFileFilter(const std::string &filter) {
    std::vector<backend::FileFilter> kinds;
    if (filter.empty())
        return kinds;
    const std::vector<std::string_view> pieces = split(filter, '|');
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        backend::FileFilter kind{std::string(trimmed(pieces[i])), {}};
        for (std::string_view pattern : split(pieces[i + 1], ';'))
            if (!trimmed(pattern).empty())
                kind.patterns.emplace_back(trimmed(pattern));
        if (!kind.patterns.empty())
            kinds.push_back(std::move(kind));
    }
    return kinds;
}

backend::FileDialogOptions TFileDialog::options() const {
    std::string_view extension = DefaultExt;
    // Given with its dot, as the pattern "*.lrc.json" shows it, it would give names two.
    while (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    return {Title, ParseFileFilter(Filter), std::string(extension), FileName};
}

std::optional<TChosenFile> ChosenFile(const backend::FileOutcome &outcome) {
    if (!outcome.chosen)
        return std::nullopt;
    TChosenFile file{outcome.fileName, outcome.fault, outcome.reason, {}};
    if (outcome.fault == TFileFault::None)
        file.Content = outcome.content;
    return file;
}

namespace {

// The backend's outcome into the page's continuation, run as an event is (ShowModalBox says
// why); none where the page waits for nothing.
std::function<void(const backend::FileOutcome &)> toChosen(TFileDialogDone done) {
    if (!done)
        return {};
    return [done = std::move(done)](const backend::FileOutcome &outcome) {
        const std::optional<TChosenFile> file = ChosenFile(outcome);
        DispatchEvent([&] { done(file); });
    };
}

} // namespace

void TSaveDialog::Execute(TFileDialogDone done) {
    backend::SaveFile(options(), Content, toChosen(std::move(done)));
}

void TOpenDialog::Execute(TFileDialogDone done) {
    backend::OpenFile(options(), MaxSize, toChosen(std::move(done)));
}
