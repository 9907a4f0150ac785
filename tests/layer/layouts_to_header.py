#!/usr/bin/env python3
"""Writes the layout tests' layouts as the streams the program reads, with the build's own
step (cmake/form_to_stream.py), into a C++ table: for each case its name, its stream (empty
when the step refused the layout), the step's message when it did, and the message the
test expects.

Usage: layouts_to_header.py FORM_TO_STREAM.py CASES.json OUTPUT.inc

CASES.json is a list of {"name", "message", and one of "layout" (a layout), "source" (the
layout's text as it stands, which need not be JSON) or "child" (one control, placed on the
only page of a small form)}. A layout includes files of CASES.json's folder, as the window's
layout includes those of its own.
"""

import importlib
import json
import os
import sys


def load_step(path):
    # The build's own step, imported from its folder, so that the tests' layouts are written
    # exactly as the program's.
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    return importlib.import_module(os.path.splitext(os.path.basename(path))[0])


def with_child(child):
    return {"class": "TForm", "name": "Form9", "properties": {"Caption": "x"},
            "children": [{"class": "TPageControl", "name": "Pages",
                          "properties": {"ActivePage": "Page1"},
                          "children": [{"class": "TTabSheet", "name": "Page1",
                                        "children": [child]}]}]}


def literal(data):
    # Octal escapes are always three digits, so no following character can extend one.
    return '"' + "".join(f"\\{byte:03o}" for byte in data) + '"'


def main(argv):
    step = load_step(argv[1])
    with open(argv[2], encoding="utf-8") as f:
        cases = json.load(f)
    folder = os.path.dirname(os.path.abspath(argv[2]))
    rows = []
    for case in cases:
        if "source" in case:
            source = case["source"]
        else:
            source = json.dumps(case["layout"] if "layout" in case else with_child(case["child"]),
                                ensure_ascii=False)
        stream, refused = b"", ""
        try:
            stream = step.convert(source, "layout.json", folder)
        except step.LayoutError as e:
            refused = str(e)
        rows.append("    {%s, std::string_view(%s, %d), %s, %s}," % (
            literal(case["name"].encode()), literal(stream), len(stream),
            literal(refused.encode()), literal(case.get("message", "").encode())))
    with open(argv[3], "w", encoding="utf-8") as out:
        out.write("// Written by layouts_to_header.py from test_layouts.json.\n")
        out.write("\n".join(rows) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
