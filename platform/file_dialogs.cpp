#include "platform/file_dialogs.h"

#include <string_view>

#include "platform/backend.h"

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

bool TFileDialog::take(const backend::FileOutcome &outcome) {
    fault_ = TFileFault::None;
    reason_.clear();
    if (!outcome.chosen)
        return false;
    FileName = outcome.fileName;
    fault_ = outcome.fault;
    reason_ = outcome.reason;
    return true;
}

bool TSaveDialog::Execute() {
    return take(backend::SaveFile(options(), Content));
}

bool TOpenDialog::Execute() {
    content_.clear();
    backend::FileOutcome outcome = backend::OpenFile(options(), MaxSize);
    const bool chosen = take(outcome);
    if (chosen && Fault() == TFileFault::None)
        content_ = std::move(outcome.content);
    return chosen;
}
