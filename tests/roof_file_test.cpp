/*
 * Checks the round trip between the box texts of a roof arrangement and the JSON bytes saved for
 * them, and the wording of the faults when a file can't be used. The tests start from kTexts,
 * which fileOf turns into file bytes; withBox and without then change or drop one member, so such
 * a row differs from a good file in one place. ReadArrangement gives either the texts or a
 * FileFault, so each test checks which one it holds before std::get.
 */
#include "calc/roof_file.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>


namespace {

using roof::BoxTexts;

// Every kind of text a box may hold: Chinese, full-width signs, tabs, blank lines, CR LF
// from a pasted spreadsheet, quotes and backslashes that JSON escapes, an empty box.
const BoxTexts kTexts{"６０",
                      "30.5",
                      "20",
                      "",
                      "针 0，0，15\r\n\n针\t30\t0\t15\n线 0 0 30 0 16 “备用”\\",
                      "面 14 12 8 18 12\n\n\n面 4 30 0 40 0 40 10 35 15 30 10\n"};

std::string fileOf(const BoxTexts &texts) {
    return roof::ArrangementFile(texts);
}

TEST(RoofFile, GivesBackEveryBoxExactly) {
    const auto read = roof::ReadArrangement(fileOf(kTexts), "屋面.lrc.json");
    // The streamed message is evaluated only when the assertion fails, so this std::get never runs
    // on a variant that holds the texts.
    ASSERT_TRUE(std::holds_alternative<BoxTexts>(read)) << std::get<roof::FileFault>(read).message;
    EXPECT_EQ(std::get<BoxTexts>(read), kTexts);
}

TEST(RoofFile, IsJsonAPersonReads) {
    const std::string file = fileOf(kTexts);
    EXPECT_TRUE(file.starts_with("{\n  \"format\": \"lightning-rod-calculator/roof\",\n"
                                 "  \"version\": 1,\n  \"滚球半径 hr\": \"６０\",\n"));
    EXPECT_NE(file.find("\"接闪器\": \"针 0，0，15\\r\\n\\n针\\t30\\t0\\t15\\n线 0 0 30 0 16 "
                        "“备用”\\\\\""),
              std::string::npos)
        << file;
    // The one CR in kTexts must appear as the escape \r, and the file's own line ends are LF
    // alone.
    EXPECT_EQ(file.find('\r'), std::string::npos);
    EXPECT_TRUE(file.ends_with("}\n"));
}

struct BadFile {
    const char *name;
    std::string bytes;
    std::string message;
};

// The value goes in raw, so a caller supplies the JSON quotes itself: "\"1\"" makes a string, 2 a
// number. The old value ends at the first ASCII comma or line feed, so it must hold no such comma.
// The key must exist, or npos plus the length wraps round to a wrong position.
std::string withBox(std::string_view key, std::string_view value) {
    std::string file = fileOf(kTexts);
    const std::string quoted = "\"" + std::string(key) + "\": ";
    const std::size_t at = file.find(quoted) + quoted.size();
    const std::size_t end = file.find_first_of(",\n", at);
    return file.replace(at, end - at, value);
}

std::string without(std::string_view key) {
    std::string file = fileOf(kTexts);
    const std::size_t at = file.find("  \"" + std::string(key) + "\"");
    // Relies on one member per line, indented by two spaces. The line feed goes too, which leaves
    // at on the first character of the next line.
    file.erase(at, file.find('\n', at) + 1 - at);
    if (file[at] == '}') // the last: the comma before it goes too
        file.erase(file.rfind(',', at), 1);
    return file;
}

class RoofFileRefuses : public testing::TestWithParam<BadFile> {};

TEST_P(RoofFileRefuses, NamingTheFileAndWhatIsWrong) {
    const BadFile &row = GetParam();
    const auto read = roof::ReadArrangement(row.bytes, "某 屋面.lrc.json");
    ASSERT_TRUE(std::holds_alternative<roof::FileFault>(read));
    const roof::FileFault &fault = std::get<roof::FileFault>(read);
    EXPECT_EQ(fault.message, "无法打开“某 屋面.lrc.json”：" + row.message);
    // The offset counts UTF-8 bytes: four characters and the opening quote, three bytes each, put
    // the name at 15.
    EXPECT_EQ(fault.message.substr(fault.textOffset, fault.text.size()), "某 屋面.lrc.json");
}

const std::string kNotOurs = "这不是本程序保存的屋面布置文件。";

// Version 2 gets a message of its own, while 0, -1 and "1" count as not this program's file.
INSTANTIATE_TEST_SUITE_P(
    Faults, RoofFileRefuses,
    testing::Values(
        BadFile{
            "LargerThanAMegabyte",
            withBox("其他保护面", "\"" + std::string(roof::kLargestArrangementFile, 'x') + "\""),
            "文件大于 1 MB，不是本程序保存的屋面布置。"},
        BadFile{"NotUtf8", withBox("屋面长 L", "\"30\xB5\""),
                "文件不是 UTF-8 编码的文本，不是本程序保存的屋面布置。"},
        BadFile{"NotJson", "针 0 0 15\n", kNotOurs},
        BadFile{"CutShort", fileOf(kTexts).substr(0, 120), kNotOurs},
        BadFile{"AList", "[\"60\", \"30\"]", kNotOurs},
        BadFile{"AnotherFormat", withBox("format", "\"lightning-rod-calculator/two-rods\""),
                kNotOurs},
        BadFile{"NoFormat", without("format"), kNotOurs},
        BadFile{"NoVersion", without("version"), kNotOurs},
        BadFile{"VersionAsText", withBox("version", "\"1\""), kNotOurs},
        BadFile{"VersionZero", withBox("version", "0"), kNotOurs},
        BadFile{"VersionNegative", withBox("version", "-1"), kNotOurs},
        BadFile{"NewerVersion", withBox("version", "2"),
                "文件由更新版本的程序保存（版本 2），本程序只能打开版本 1 的文件。"},
        BadFile{"BoxMissing", without("保护面高度 hx"), "文件中缺少“保护面高度 hx”的文本。"},
        BadFile{"BoxAsNumber", withBox("滚球半径 hr", "60"), "文件中缺少“滚球半径 hr”的文本。"},
        BadFile{"LastBoxMissing", without("其他保护面"), "文件中缺少“其他保护面”的文本。"}),
    [](const testing::TestParamInfo<BadFile> &info) { return std::string(info.param.name); });

TEST(RoofFile, TakesWhatAnEditorAdds) {
    // A byte-order mark, CR LF line ends and a key of the person's own.
    std::string file = "\xEF\xBB\xBF" + fileOf(kTexts);
    // The insertion moves the line feed to at + 1, so the search resumes at at + 2; from at + 1 it
    // would find the same one forever. The first goes from 4 to 5, and the search resumes at 6.
    for (std::size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 2))
        file.insert(at, "\r");
    // The brace is searched for because the byte-order mark precedes it. The new key comes before
    // "format", so the reader can't depend on that being first.
    file.insert(file.find('{') + 1, "\"备注\": \"三号楼\",");
    const auto read = roof::ReadArrangement(file, "a.lrc.json");
    ASSERT_TRUE(std::holds_alternative<BoxTexts>(read)) << std::get<roof::FileFault>(read).message;
    EXPECT_EQ(std::get<BoxTexts>(read), kTexts);
}

// A file the system refuses is named by its last part, whatever the path.
TEST(RoofFile, NamesTheFileTheSystemRefuses) {
    const roof::FileFault opened = roof::CannotOpen("/no such folder/旧的.lrc.json", "No such file");
    EXPECT_EQ(opened.message, "无法打开“旧的.lrc.json”：No such file");
    EXPECT_EQ(opened.message.substr(opened.textOffset, opened.text.size()), "旧的.lrc.json");
    // Backslashes separate folders here as slashes do above, and the reason is appended unchanged,
    // with its own full stop.
    const roof::FileFault saved = roof::CannotSave("C:\\设计 图纸\\三号楼.dxf", "拒绝访问。");
    EXPECT_EQ(saved.message, "无法保存“三号楼.dxf”：拒绝访问。");
    EXPECT_EQ(saved.message.substr(saved.textOffset, saved.text.size()), "三号楼.dxf");
}

} // namespace
