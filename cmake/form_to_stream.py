#!/usr/bin/env python3
"""Writes a form's layout, given as JSON, as the stream the program reads (platform/form_stream.h).

    form_to_stream.py LAYOUT.json OUTPUT

The JSON is a component: {"class": ..., "name": ..., "properties": {...}, "children": [...]},
each child the same, or {"include": "FILE.json"}: the component described in that file of the
layout's own folder (each page of the window keeps its part of the layout in a file of its own). This step checks the shape of the layout and turns each value into the
stream's kind for it; which classes exist, which properties each reads and what values they
take is the program's own knowledge (platform/form_classes.h), which the program checks when
it reads the stream, with the same kind of message: "Error reading Edit1.Left: ...". A fault
found here stops the build with such a message, after the layout's file name.

Properties are written in the order of their names, as the program has always applied them.
"""

import json
import os
import math
import struct
import sys

SIGNATURE = b"LRCF"
VERSION = 1

END, NIL, FALSE, TRUE, INT8, INT16, INT32, TEXT, FRACTION, LIST, RECORD, COMPONENT = range(12)

PARTS = ("class", "name", "properties", "children")
INCLUDE = "include"
MAX_COMPONENT_DEPTH = 32
MAX_VALUE_DEPTH = 8


class LayoutError(Exception):
    pass


def fail(component, prop, what):
    raise LayoutError(f"Error reading {component}.{prop}: {what}")


def text_bytes(text, component, prop):
    try:
        data = text.encode("utf-8")
    except UnicodeEncodeError:
        fail(component, prop, "a text that is not Unicode")
    return varint(len(data)) + data


def varint(number):
    out = bytearray()
    while True:
        part = number & 0x7F
        number >>= 7
        if number:
            out.append(part | 0x80)
        else:
            out.append(part)
            return bytes(out)


def member_name(name, component, prop):
    # A name of length 0 ends a list of members.
    if name == "":
        fail(component, prop, "a member without a name")
    return text_bytes(name, component, prop)


def value_bytes(value, component, prop, depth=0):
    if depth >= MAX_VALUE_DEPTH:
        fail(component, prop, f"values nested deeper than {MAX_VALUE_DEPTH}")
    if value is None:
        return bytes([NIL])
    if isinstance(value, bool):
        return bytes([TRUE if value else FALSE])
    if isinstance(value, float) and value.is_integer() and -2**31 <= value < 2**31:
        value = int(value)
    if isinstance(value, int) and -2**31 <= value < 2**31:
        if -2**7 <= value < 2**7:
            return bytes([INT8]) + struct.pack("<b", value)
        if -2**15 <= value < 2**15:
            return bytes([INT16]) + struct.pack("<h", value)
        return bytes([INT32]) + struct.pack("<i", value)
    if isinstance(value, (int, float)):
        # No property takes a fraction or a number beyond 32 bits; the program says so.
        try:
            number = float(value)
        except OverflowError:
            number = math.copysign(math.inf, value)
        return bytes([FRACTION]) + struct.pack("<d", number)
    if isinstance(value, str):
        return bytes([TEXT]) + text_bytes(value, component, prop)
    if isinstance(value, list):
        return (bytes([LIST]) + b"".join(value_bytes(item, component, prop, depth + 1)
                                         for item in value) + bytes([END]))
    out = bytearray([RECORD])
    for name in sorted(value):
        out += member_name(name, component, prop)
        out += value_bytes(value[name], component, prop, depth + 1)
    out.append(END)
    return bytes(out)


def check_parts(description, component):
    for key in sorted(description):
        if key not in PARTS:
            fail(component, key, "not a part of a component's description")


def text_at(description, key, component):
    if key not in description:
        fail(component, key, "missing")
    if not isinstance(description[key], str):
        fail(component, key, "expected a text")
    return description[key]


def included(description, parent, folder):
    """The component that a child {"include": FILE} names, read from the layout's folder."""
    if len(description) != 1 or not isinstance(description[INCLUDE], str):
        fail(parent, "children", 'an include is {"include": "FILE.json"} and nothing else')
    file_name = description[INCLUDE]
    # Only a file beside the layout: the build lists that folder's files as its inputs.
    if folder is None or "/" in file_name or "\\" in file_name or file_name.startswith("."):
        fail(parent, "children", f"cannot include {file_name!r}: a file of the layout's folder only")
    try:
        with open(os.path.join(folder, file_name), encoding="utf-8") as source:
            return parse(source.read(), file_name)
    except OSError as e:
        fail(parent, "children", f"cannot include {file_name}: {e.strerror}")
    except UnicodeDecodeError as e:
        fail(parent, "children", f"cannot include {file_name}: not UTF-8 ({e.reason})")


def component_bytes(description, parent, depth, folder=None):
    if depth >= MAX_COMPONENT_DEPTH:
        fail(parent, "children", f"components nested deeper than {MAX_COMPONENT_DEPTH}")
    if parent is None:
        given = description.get("name")
        name = given if isinstance(given, str) else ""
        check_parts(description, name or "(form)")
        class_name = text_at(description, "class", name)
        text_at(description, "name", name)
    else:
        name = text_at(description, "name", parent + ".(child)")
        check_parts(description, name)
        class_name = text_at(description, "class", name)

    out = bytearray(text_bytes(class_name, name, "class") + text_bytes(name, name, "name"))
    properties = description.get("properties", {})
    if not isinstance(properties, dict):
        fail(name, "properties", "expected an object")
    for prop in sorted(properties):
        out += member_name(prop, name, prop)
        out += value_bytes(properties[prop], name, prop)
    out.append(END)

    if "children" not in description:
        out.append(END)
        return bytes(out)
    children = description["children"]
    if not isinstance(children, list):
        fail(name, "children", "expected a list of components")
    out.append(LIST)
    for child in children:
        if not isinstance(child, dict):
            fail(name, "children", "expected a component description")
        if INCLUDE in child:
            child = included(child, name, folder)
        out.append(COMPONENT)
        out += component_bytes(child, name, depth + 1, folder)
    out.append(END)
    return bytes(out)


def refuse_constant(name):
    raise ValueError(f"{name} is not a JSON value")


def parse(source, label):
    """The component that the JSON text source describes; label names it in errors."""
    try:
        layout = json.loads(source, parse_constant=refuse_constant)
    except json.JSONDecodeError as e:
        raise LayoutError(f"Error reading {label}: {e.msg} at line {e.lineno}, column {e.colno}")
    except (ValueError, RecursionError) as e:
        raise LayoutError(f"Error reading {label}: {e}")
    if not isinstance(layout, dict):
        raise LayoutError(f"Error reading {label}: the layout is not an object")
    return layout


def convert(source, label, folder=None):
    """The stream for the layout in the JSON text source; label names it in errors, and
    folder is where its includes are."""
    return SIGNATURE + bytes([VERSION]) + component_bytes(parse(source, label), None, 0, folder)


def main(argv):
    if len(argv) != 3:
        sys.exit(f"usage: {argv[0]} LAYOUT.json OUTPUT")
    source_path, output_path = argv[1], argv[2]
    try:
        with open(source_path, encoding="utf-8") as source:
            stream = convert(source.read(), os.path.basename(source_path),
                             os.path.dirname(os.path.abspath(source_path)))
    except UnicodeDecodeError as e:
        stream = None
        message = f"Error reading {source_path}: not UTF-8 ({e.reason})"
    except LayoutError as e:
        stream = None
        message = str(e)
    if stream is None:
        print(f"{source_path}: {message}", file=sys.stderr)
        return 1
    with open(output_path, "wb") as output:
        output.write(stream)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
