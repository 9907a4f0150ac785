#include "calc/roof_file.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace roof {

namespace {

using Json = nlohmann::ordered_json; // the keys in the order written, as a person reads them

// "<before>“<name>”<after>", the name's place kept.
FileFault Naming(std::string_view before, std::string_view name, std::string_view after) {
    const std::size_t offset = before.size() + std::string_view("“").size();
    return FileFault{std::string(before) + "“" + std::string(name) + "”" + std::string(after),
                     std::nullopt, 0, std::string(name), offset};
}

FileFault Unreadable(std::string_view name, std::string_view what) {
    return Naming("无法打开", name, "：" + std::string(what));
}

bool IsUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto [code, length] = DecodeUtf8(bytes);
        // DecodeUtf8 reads a faulty byte as U+FFFD one byte long; a true U+FFFD is three.
        if (length == 0 || (code == 0xFFFD && length == 1))
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

// The last part of a path, / or \ (Windows) before it: what a message calls the file.
std::string_view NameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string ArrangementFile(const BoxTexts &texts) {
    Json file;
    file["format"] = kArrangementFormat;
    file["version"] = kArrangementVersion;
    for (std::size_t i = 0; i < kInputCount; ++i)
        file[std::string(InputLabel(static_cast<Input>(i)))] = texts[i];
    // A box's text is UTF-8 as the controls give it; should a byte not be, it becomes
    // U+FFFD rather than no file at all.
    return file.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::variant<BoxTexts, FileFault> ReadArrangement(std::string_view bytes,
                                                  std::string_view fileName) {
    if (bytes.size() > kLargestArrangementFile)
        return TooLargeToOpen(fileName);
    if (!IsUtf8(bytes))
        return Unreadable(fileName, "文件不是 UTF-8 编码的文本，不是本程序保存的屋面布置。");
    // A byte-order mark is not written, but an editor may add one.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const std::string_view notOurs = "这不是本程序保存的屋面布置文件。";
    const Json file = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!file.is_object())
        return Unreadable(fileName, notOurs);
    const auto format = file.find("format");
    if (format == file.end() || !format->is_string() ||
        format->get_ref<const std::string &>() != kArrangementFormat)
        return Unreadable(fileName, notOurs);
    const auto version = file.find("version");
    if (version == file.end() || !version->is_number_integer())
        return Unreadable(fileName, notOurs);
    // The parser reads a number without a sign as unsigned: a negative one is no version.
    if (!version->is_number_unsigned() || version->get<std::uint64_t>() == 0)
        return Unreadable(fileName, notOurs);
    if (version->get<std::uint64_t>() > kArrangementVersion)
        return Unreadable(fileName, "文件由更新版本的程序保存（版本 " + version->dump() +
                                        "），本程序只能打开版本 " +
                                        std::to_string(kArrangementVersion) + " 的文件。");
    BoxTexts texts;
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const std::string label(InputLabel(static_cast<Input>(i)));
        const auto text = file.find(label);
        if (text == file.end() || !text->is_string())
            return Unreadable(fileName, "文件中缺少“" + label + "”的文本。");
        texts[i] = text->get<std::string>();
    }
    return texts;
}

FileFault TooLargeToOpen(std::string_view name) {
    return Unreadable(NameOf(name), "文件大于 1 MB，不是本程序保存的屋面布置。");
}

FileFault CannotOpen(std::string_view name, std::string_view reason) {
    return Unreadable(NameOf(name), reason);
}

FileFault CannotSave(std::string_view name, std::string_view reason) {
    return Naming("无法保存", NameOf(name), "：" + std::string(reason));
}

} // namespace roof
