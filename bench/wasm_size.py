#!/usr/bin/env python3
"""What the site's module is made of: the size of each section, then the code section by
origin (the library or the part of the program a function comes from) and its largest
functions, each raw and as a share of the gzip-compressed code.

Usage: wasm_size.py MODULE.wasm [TOP]

The module must keep its functions' names: link a copy with --profiling-funcs, the site's
link command (ninja -C build-web -t commands app/lightning-rod-calculator.js, its last line)
with that flag and another -o; the names go into a custom section, the code is the same. A function is
put where its demangled name says; code the optimiser inlined counts where it was inlined.
"""

import collections
import re
import subprocess
import sys
import zlib

SECTIONS = {0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory",
            6: "global", 7: "export", 8: "start", 9: "element", 10: "code", 11: "data",
            12: "data count", 13: "tag"}

# The first pattern a demangled name matches says where it comes from.
ORIGINS = [
    ("Boost.Geometry", r"\bboost::"),
    ("nlohmann JSON", r"\bnlohmann::"),
    ("calc: rolling sphere (solver, margin)", r"\brolling_sphere::"),
    ("calc: roof (coverage, reports, files, dxf)", r"\broof::"),
    ("calc: strike count", r"\bstrike_count::"),
    ("calc: two rods", r"\btwo_rod::"),
    ("calc: single rod", r"\bsingle_rod::"),
    ("calc: books, dxf, measures, input",
     r"\b(book|dxf|measure|quantity_input|calc|lines|exact)::"),
    ("platform: web backend", r"\b(web_backend|backend)::|^lrc_|^\$?lrc"),
    ("ui: pages, plans, sketches, books' printing",
     r"^(\(anonymous namespace\)::)?(\w*Page\b|\w*Page::|TForm1|FormPage|\w*Plan\w*|"
     r"\w*Sketch\w*|LabelLayout|LayOutPages|PrintBook|BookPrint)|^__original_main"),
    ("platform: the layer, forms, printing, drawing",
     r"^(\(anonymous namespace\)::)?(T[A-Z]\w+|Form\w*|Layout\w*|Decoder|Reader|"
     r"display|Text\w*|Arc\w*|IntToStr|FloatToStr|StrTo\w+|Set\w+|Measure\w*)\b|"
     r"^\w+<&\(T[A-Z]|\bSetProperty<"),
    ("libc++: locale, streams, formatting",
     r"std::__2::(basic_(i|o)?stream|basic_ios|ios_base|locale|ctype|num_(get|put)|"
     r"codecvt|moneypunct|money_(get|put)|time_(get|put)|messages|collate|numpunct|"
     r"basic_streambuf|basic_stringbuf|basic_filebuf|__num_(get|put)|__time_|__stdinbuf|"
     r"__stdoutbuf|to_chars|__itoa|__d2|__f2)"),
    ("libc++: strings, containers, algorithms", r"\bstd::"),
    ("libc++abi: exceptions, typeinfo, demangling",
     r"__cxa_|__cxxabiv1|__gxx_|_Unwind|\(anonymous namespace\)::itanium_demangle|"
     r"__dynamic_cast|__class_type_info"),
    ("libc: printf, strtod, math", r"^__\w+tf\d|^(__)?(v?s?n?printf|fmt_|pop_arg|printf_core|strto|"
     r"__floatscan|__intscan|scanf|__shgetc|wcrtomb|frexp|fmod|pow|exp|log|sin|cos|tan|"
     r"atan|sqrt|cbrt|hypot|scalbn|__rem_pio|__sin|__cos|__tan|__expo|__math|"
     r"round|floor|ceil)"),
    ("libc: memory", r"^(dlmalloc|dlfree|dlrealloc|malloc|free|realloc|calloc|sbrk|"
     r"emscripten_builtin_|memcpy|memset|memmove|memcmp|memchr|tmalloc|prepend_alloc|"
     r"dispose_chunk|internal_memalign|emmalloc)"),
]


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at


def name(data, at):
    length, at = leb(data, at)
    return data[at:at + length].decode("utf-8", "replace"), at + length


def read_module(path):
    data = open(path, "rb").read()
    if data[:4] != b"\0asm":
        sys.exit(f"{path} is not a WebAssembly module")
    at = 8
    sections = []
    imported_functions = 0
    bodies = []
    names = {}
    while at < len(data):
        kind = data[at]
        size, start = leb(data, at + 1)
        end = start + size
        label = SECTIONS.get(kind, str(kind))
        if kind == 0:
            custom, body = name(data, start)
            label = f"custom '{custom}'"
            if custom == "name":
                while body < end:
                    sub, body = data[body], body + 1
                    sub_size, body = leb(data, body)
                    if sub == 1:
                        count, cursor = leb(data, body)
                        for _ in range(count):
                            index, cursor = leb(data, cursor)
                            names[index], cursor = name(data, cursor)
                    body += sub_size
        elif kind == 2:
            count, cursor = leb(data, start)
            for _ in range(count):
                _, cursor = name(data, cursor)
                _, cursor = name(data, cursor)
                what = data[cursor]
                cursor += 1
                if what == 0:
                    _, cursor = leb(data, cursor)
                    imported_functions += 1
                elif what == 1:
                    cursor += 1
                    flags, cursor = leb(data, cursor)
                    _, cursor = leb(data, cursor)
                    if flags & 1:
                        _, cursor = leb(data, cursor)
                elif what == 2:
                    flags, cursor = leb(data, cursor + 0)
                    _, cursor = leb(data, cursor)
                    if flags & 1:
                        _, cursor = leb(data, cursor)
                elif what == 3:
                    cursor += 2
                elif what == 4:
                    cursor += 1
                    _, cursor = leb(data, cursor)
        elif kind == 10:
            count, cursor = leb(data, start)
            for i in range(count):
                body_size, body = leb(data, cursor)
                bodies.append((imported_functions + i, data[body:body + body_size]))
                cursor = body + body_size
        sections.append((label, size))
        at = end
    return sections, bodies, names


def demangle(symbols):
    result = subprocess.run(["llvm-cxxfilt"], input="\n".join(symbols), capture_output=True,
                            text=True, check=True)
    return result.stdout.split("\n")[:len(symbols)]


def origin(readable):
    for label, pattern in ORIGINS:
        if re.search(pattern, readable):
            return label
    return "other"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    path = sys.argv[1]
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    sections, bodies, names = read_module(path)
    if not names:
        sys.exit(f"{path} has no function names: link it with --profiling-funcs")
    symbols = [names.get(index, f"function {index}") for index, _ in bodies]
    readable = demangle(symbols)

    print(f"{path}: {sum(size for _, size in sections)} bytes")
    for label, size in sections:
        print(f"  {label:<28} {size:>9}")

    # Compressed share: each origin's code gzip-compressed on its own; what a function costs
    # in the whole file is nearer its share of the code than its own compressed size.
    groups = collections.defaultdict(list)
    for (_, body), text in zip(bodies, readable):
        groups[origin(text)].append(body)
    code = sum(len(body) for _, body in bodies)
    print(f"\ncode by origin ({code} bytes raw, {len(bodies)} functions)")
    print(f"  {'origin':<46} {'raw':>9} {'share':>6} {'gzip alone':>11} {'functions':>9}")
    for label, parts in sorted(groups.items(), key=lambda item: -sum(map(len, item[1]))):
        raw = sum(map(len, parts))
        packed = len(zlib.compress(b"".join(parts), 9))
        print(f"  {label:<46} {raw:>9} {100 * raw / code:>5.1f}% {packed:>11} {len(parts):>9}")

    print(f"\nthe {top} largest functions")
    largest = sorted(zip(bodies, readable), key=lambda item: -len(item[0][1]))[:top]
    for (_, body), text in largest:
        shown = text if len(text) <= 110 else text[:107] + "..."
        print(f"  {len(body):>7}  {shown}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
