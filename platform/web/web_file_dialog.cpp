// The web backend's file dialogs. A page may name no file of the user's: saving downloads
// the bytes under the name offered, as the browser's settings say (into the downloads
// folder, or through its own save dialog), and opening asks the browser's file picker,
// whose file arrives later: the handler waits for it (Asyncify) as it waits for a box,
// and while it waits no other handler runs (web_controls.cpp).

#include <emscripten.h>

#include <string>

#include "platform/backend.h"

// A Blob under the name, through a link that is clicked and removed at once. The link's
// address is let go a minute later: Chromium has the bytes by then, and a revoked address
// would cut a slow download short.
EM_JS(void, lrc_download, (const char *name, int nameLength, const char *bytes, int length), {
    var text = new TextDecoder().decode(HEAPU8.subarray(name, name + nameLength));
    var blob = new Blob([HEAPU8.slice(bytes, bytes + length)], {type: 'application/octet-stream'});
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = text;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
});

// The picker for one file of the kinds accepted (".lrc.json,.json", or "" for any). 0 when
// the user cancelled; else the file's name and, unless it is larger than maxBytes (2) or
// the browser could not read it (3, its words in place of the bytes), its bytes (1), kept
// for lrc_take_opened. A file input's "cancel" event says the picker closed without a
// file.
EM_ASYNC_JS(int, lrc_open_file, (const char *accept, int acceptLength, double maxBytes), {
    var input = document.createElement('input');
    input.type = 'file';
    var kinds = new TextDecoder().decode(HEAPU8.subarray(accept, accept + acceptLength));
    if (kinds) input.accept = kinds;
    input.style.display = 'none';
    input.setAttribute('aria-hidden', 'true');
    document.body.appendChild(input);
    var file = await new Promise(function(resolve) {
        input.addEventListener('change', function() {
            resolve(input.files && input.files.length ? input.files[0] : null);
        }, {once: true});
        input.addEventListener('cancel', function() { resolve(null); }, {once: true});
        input.click();
    });
    input.remove();
    if (!file) return 0;
    var encoder = new TextEncoder();
    Module.lrcOpened = {name: encoder.encode(file.name), bytes: new Uint8Array(0)};
    if (file.size > maxBytes) return 2;
    try {
        var bytes = new Uint8Array(await file.arrayBuffer());
        if (bytes.length > maxBytes) return 2;
        Module.lrcOpened.bytes = bytes;
        return 1;
    } catch (error) {
        Module.lrcOpened.bytes = encoder.encode(String(error && error.message || error));
        return 3;
    }
});

EM_JS(int, lrc_opened_length, (int bytes), {
    var opened = Module.lrcOpened;
    return opened ? (bytes ? opened.bytes : opened.name).length : 0;
});

// Copies what lrc_open_file kept into the program's buffers, then lets it go.
EM_JS(void, lrc_take_opened, (char *name, char *bytes), {
    var opened = Module.lrcOpened;
    HEAPU8.set(opened.name, name);
    HEAPU8.set(opened.bytes, bytes);
    Module.lrcOpened = null;
});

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

} // namespace

FileOutcome SaveFile(const FileDialogOptions &options, const std::string &content) {
    const std::string name = downloadName(options);
    lrc_download(name.data(), static_cast<int>(name.size()), content.data(),
                 static_cast<int>(content.size()));
    return {true, name, TFileFault::None, {}, {}};
}

FileOutcome OpenFile(const FileDialogOptions &options, std::size_t maxBytes) {
    const std::string accept = acceptedKinds(options);
    const int got = lrc_open_file(accept.data(), static_cast<int>(accept.size()),
                                  static_cast<double>(maxBytes));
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

} // namespace backend
