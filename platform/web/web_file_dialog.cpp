// The web backend's file dialogs (js/modals.js). A page may name no file of the user's:
// saving downloads the bytes under the name offered, as the browser's settings say (into
// the downloads folder, or through its own save dialog), and opening asks the browser's
// file picker, whose file arrives later: what the page does with it runs then, and until
// then no other handler runs.

#include <string>

#include "platform/backend.h"
#include "platform/web/web_modal.h"

extern "C" {
// A download of the bytes under the name, at once.
void lrc_download(const char *name, int nameLength, const char *bytes, int length);
// Shows the picker for the kinds accepted; the modal's answer says what came of it: 0
// cancelled, 1 read, 2 larger than maxBytes, 3 not read (the browser's words kept in place
// of the bytes). The name and bytes wait in the page for lrc_take_opened.
void lrc_open_file(const char *accept, int acceptLength, double maxBytes, int modal);
// The length of what the picker kept: its bytes, else its name.
int lrc_opened_length(int bytes);
void lrc_take_opened(char *name, char *bytes);
}

namespace backend {

namespace {

// The name alone, with the default extension where it has none.
std::string downloadName(const FileDialogOptions &options) {
    std::string name = options.fileName;
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    if (name.empty())
        name = "download";
    if (name.find('.') == std::string::npos && !options.defaultExt.empty())
        name += "." + options.defaultExt;
    return name;
}

// The first kind's extensions, as a file input accepts them; none where it takes any file.
std::string acceptedKinds(const FileDialogOptions &options) {
    if (options.filters.empty())
        return {};
    std::string accept;
    for (const std::string &pattern : options.filters.front().patterns) {
        if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 ||
            pattern.find_first_of("*?", 2) != std::string::npos)
            return {};
        accept += (accept.empty() ? "" : ",") + pattern.substr(1);
    }
    return accept;
}

// What the picker gave (lrc_open_file's answer), taken out of the page.
FileOutcome opened(int got) {
    if (got == 0)
        return {};
    std::string name(static_cast<std::size_t>(lrc_opened_length(0)), '\0');
    std::string bytes(static_cast<std::size_t>(lrc_opened_length(1)), '\0');
    lrc_take_opened(name.data(), bytes.data());
    FileOutcome outcome{true, std::move(name), TFileFault::None, {}, {}};
    if (got == 1)
        outcome.content = std::move(bytes);
    else if (got == 2)
        outcome.fault = TFileFault::TooLarge;
    else {
        outcome.fault = TFileFault::CannotRead;
        outcome.reason = std::move(bytes);
    }
    return outcome;
}

} // namespace

// The download is under way as the call returns: nothing is left to wait for.
void SaveFile(const FileDialogOptions &options, const std::string &content,
              const std::function<void(const FileOutcome &outcome)> &done) {
    const std::string name = downloadName(options);
    lrc_download(name.data(), static_cast<int>(name.size()), content.data(),
                 static_cast<int>(content.size()));
    if (done)
        done({true, name, TFileFault::None, {}, {}});
}

void OpenFile(const FileDialogOptions &options, std::size_t maxBytes,
              const std::function<void(const FileOutcome &outcome)> &done) {
    const std::string accept = acceptedKinds(options);
    lrc_open_file(accept.data(), static_cast<int>(accept.size()), static_cast<double>(maxBytes),
                  web_backend::AwaitModal([done](int got) {
                      const FileOutcome outcome = opened(got);
                      if (done)
                          done(outcome);
                  }));
}

} // namespace backend
