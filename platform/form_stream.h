#pragma once

// The layout of a form as the program stores it: a compact stream of bytes that the build
// writes from the layout's JSON source (cmake/form_to_stream.py), so that the program
// itself needs no JSON parser. This part only decodes the stream into a tree; what a class
// or a property means is the layout reader's (form_loader.h) and the classes' own
// (form_classes.h). It needs no window system, so that it can be fuzzed on its own.
//
//   stream    := "LRCF" version component               (nothing after it)
//   component := text(class) text(name) members(properties) children
//   members   := { text(name, not empty) value } 0      (a name of length 0 ends them)
//   children  := End                                   (the layout gives none)
//              | List { Component component } End
//   value     := Nil | False | True | Int8 i8 | Int16 i16 | Int32 i32 | Text text
//              | Fraction f64 | List { value } End | Record members
//   text      := length (unsigned LEB128) and that many bytes of UTF-8
// Numbers are little-endian. A value or a component is introduced by its tag (FormTag).
// Nothing read from the stream is trusted: every length is checked against the bytes
// that are left, and nesting is bounded.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sysutils/sysutils.h"

// A layout that cannot be read, or that names what the program does not have. The message
// names the component and the property: "Error reading Edit1.Left: expected a whole number".
class EFormError : public Exception {
  public:
    using Exception::Exception;
};

inline constexpr std::string_view kFormStreamSignature = "LRCF";
inline constexpr std::uint8_t kFormStreamVersion = 1;

enum class FormTag : std::uint8_t {
    End = 0,
    Nil = 1,
    False = 2,
    True = 3,
    Int8 = 4,
    Int16 = 5,
    Int32 = 6,
    Text = 7,
    Fraction = 8,
    List = 9,
    Record = 10,
    Component = 11,
};

struct FormMember;

// A property's value as the layout gives it. A number with a fraction (or beyond 32 bits)
// is kept only as what it is: no property takes one.
struct FormValue {
    enum class Kind : std::uint8_t { Nil, Boolean, Integer, Fraction, Text, List, Record };
    Kind kind = Kind::Nil;
    bool boolean = false;
    std::int32_t integer = 0;
    std::string text;
    std::vector<FormValue> items;
    std::vector<FormMember> members;
};

struct FormMember {
    std::string name;
    FormValue value;
};

struct FormComponent {
    std::string className;
    std::string name;
    // In the order the layout gives them, which is the order they are applied in.
    std::vector<FormMember> properties;
    // A list of children, even an empty one, is something only a container may have.
    bool listsChildren = false;
    std::vector<FormComponent> children;
};

// The deepest a layout may nest components, and values within a property.
inline constexpr int kFormMaxComponentDepth = 32;
inline constexpr int kFormMaxValueDepth = 8;

// Decodes a whole stream. formName names the form in errors found before the stream has
// named it, as in "Error reading TForm1: not a layout stream".
FormComponent DecodeFormStream(std::string_view bytes, const std::string &formName);
