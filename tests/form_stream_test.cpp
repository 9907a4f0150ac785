#include "platform/form_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using Kind = FormValue::Kind;

// Pieces of a stream, written out byte by byte as the format says, so that a test does not
// share a fault with the build's writer.
std::string text(const std::string &s) {
    return char(s.size()) + s; // a length below 128 is one byte
}
std::string tag(FormTag t) {
    return std::string(1, char(t));
}
const std::string kEnd = tag(FormTag::End);
const std::string kHeader = std::string("LRCF") + char(kFormStreamVersion);

// A form Form1 of class TForm1 with the given properties (each name and value, then the
// members' end) and children (the End tag, or a List of them).
std::string form(const std::string &properties, const std::string &children = kEnd) {
    return kHeader + text("TForm1") + text("Form1") + properties + kEnd + children;
}

TEST(FormStream, DecodesEveryKindOfValueAndTheTree) {
    const std::string stream =
        form(text("A") + tag(FormTag::Int8) + "\xF6" +                                  // -10
                 text("B") + tag(FormTag::Int16) + "\x34\x82" +                         // -32204
                 text("C") + tag(FormTag::Int32) + std::string("\x00\x00\x00\x80", 4) + // INT32_MIN
                 text("D") + tag(FormTag::Fraction) + std::string(8, '\x01') + text("E") +
                 tag(FormTag::Text) + text("避雷针") + text("F") + tag(FormTag::List) +
                 tag(FormTag::True) + tag(FormTag::False) + tag(FormTag::Nil) + kEnd + text("G") +
                 tag(FormTag::Record) + text("Name") + tag(FormTag::Text) + text("x") + kEnd,
             tag(FormTag::List) + tag(FormTag::Component) + text("TLabel") + text("Label1") + kEnd +
                 kEnd + tag(FormTag::Component) + text("TGroupBox") + text("Box") + kEnd +
                 tag(FormTag::List) + kEnd + kEnd);

    const FormComponent root = DecodeFormStream(stream, "TForm1");
    EXPECT_EQ(root.className, "TForm1");
    EXPECT_EQ(root.name, "Form1");
    ASSERT_EQ(root.properties.size(), 7u);
    const auto &p = root.properties;
    EXPECT_EQ(p[0].name, "A");
    EXPECT_EQ(p[0].value.integer, -10);
    EXPECT_EQ(p[1].value.integer, -32204);
    EXPECT_EQ(p[2].value.integer, INT32_MIN);
    EXPECT_EQ(p[2].value.kind, Kind::Integer);
    EXPECT_EQ(p[3].value.kind, Kind::Fraction);
    EXPECT_EQ(p[4].value.text, "避雷针");
    ASSERT_EQ(p[5].value.items.size(), 3u);
    EXPECT_TRUE(p[5].value.items[0].boolean);
    EXPECT_EQ(p[5].value.items[1].kind, Kind::Boolean);
    EXPECT_FALSE(p[5].value.items[1].boolean);
    EXPECT_EQ(p[5].value.items[2].kind, Kind::Nil);
    ASSERT_EQ(p[6].value.members.size(), 1u);
    EXPECT_EQ(p[6].value.members[0].name, "Name");
    EXPECT_EQ(p[6].value.members[0].value.text, "x");

    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_FALSE(root.children[0].listsChildren);
    EXPECT_EQ(root.children[1].name, "Box");
    EXPECT_TRUE(root.children[1].listsChildren);
    EXPECT_TRUE(root.children[1].children.empty());
}

// Every part of a stream cut short is refused, never read past.
TEST(FormStream, EveryShortenedStreamIsRefused) {
    const std::string stream =
        form(text("Left") + tag(FormTag::Int32) + "\x01\x02\x03\x04" + text("Font") +
                 tag(FormTag::Record) + text("Name") + tag(FormTag::Text) + text("Sans") + kEnd,
             tag(FormTag::List) + tag(FormTag::Component) + text("TEdit") + text("Edit1") + kEnd +
                 kEnd + kEnd);
    ASSERT_NO_THROW(DecodeFormStream(stream, "TForm1"));
    for (std::size_t size = 0; size < stream.size(); ++size)
        EXPECT_THROW(DecodeFormStream(stream.substr(0, size), "TForm1"), EFormError)
            << "cut to " << size << " bytes";
}

std::string nested(FormTag t, int depth) {
    std::string value;
    for (int i = 0; i < depth; ++i)
        value += tag(t);
    for (int i = 0; i < depth; ++i)
        value += kEnd;
    return value;
}

std::string nestedComponents(int depth) {
    std::string children = kEnd;
    for (int i = 0; i < depth; ++i)
        children = tag(FormTag::List) + tag(FormTag::Component) + text("TGroupBox") +
                   text("B" + std::to_string(i)) + kEnd + children + kEnd;
    return children;
}

struct BadStream {
    const char *name;
    std::string bytes;
    std::string message;
};

class MalformedStream : public testing::TestWithParam<BadStream> {};

TEST_P(MalformedStream, StopsNamingWhereItWas) {
    try {
        DecodeFormStream(GetParam().bytes, "TForm1");
        FAIL() << "the stream was accepted";
    } catch (const EFormError &e) {
        EXPECT_EQ(e.Message, GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedStream,
    testing::Values(BadStream{"JsonText", R"({"class": "TForm1"})",
                              "Error reading TForm1: not a layout stream"},
                    BadStream{"OtherVersion", "LRCF\x02",
                              "Error reading TForm1: a layout stream of version 2, not 1"},
                    BadStream{"LengthPastTheEnd", kHeader + "\x7FTForm1",
                              "Error reading TForm1: the layout stream ends early"},
                    BadStream{"LengthBeyond32Bits", kHeader + "\xFF\xFF\xFF\xFF\x7F",
                              "Error reading TForm1: a text longer than any layout"},
                    BadStream{"UnknownValueType", form(text("Left") + "\x63"),
                              "Error reading Form1.Left: unknown value type 99"},
                    BadStream{"ValueCutShort",
                              kHeader + text("TForm1") + text("Form1") + text("Left") +
                                  tag(FormTag::Int32) + "\x01\x02",
                              "Error reading Form1.Left: the layout stream ends early"},
                    BadStream{"ChildNotAComponent",
                              form("", tag(FormTag::List) + tag(FormTag::Text)),
                              "Error reading Form1.children: expected a component description"},
                    BadStream{"ChildrenNotAList", form("", tag(FormTag::Record)),
                              "Error reading Form1.children: expected a list of components"},
                    BadStream{"BytesAfterTheEnd", form("") + kEnd,
                              "Error reading TForm1: bytes after the end of the layout"},
                    BadStream{"ValuesTooDeep", form(text("Style") + nested(FormTag::List, 9)),
                              "Error reading Form1.Style: values nested deeper than 8"},
                    BadStream{"ComponentsTooDeep", form("", nestedComponents(32)),
                              "Error reading B1.(child): components nested deeper than 32"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
