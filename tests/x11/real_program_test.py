#!/usr/bin/env python3
"""Drives the real program in a real X server as a user would: the window as the X server
sees it, one calculation typed, pasted and clicked, the results read back through the
clipboard and the sketch's pixels, the message box and the error boxes dismissed with Enter
(small ones for a full-width and a huge paste), the window with the keyboard again after
each box, Enter and Space on the focused button, all the tabs in one row, the pages by mouse
and by Ctrl+Tab, the tab order; on the second page a two-rod calculation, its read-only
results, its sketch and its calculation book on the clipboard; on the fourth page the
expected strikes, k from its list by the keys, and the hr found given to the first page; on
each page with a book, "打印计算书" (and Ctrl+P once) opens the system's print dialog, which
Escape closes with nothing changed; and a clean exit when the window is closed. Then, for
the Linux program, the faults a session can meet: the X server going away under the running
program (status 1, no crash) and no display at all (one clear line, status 1).

One driver serves the Linux program and the Windows one under Wine; they differ only in
how the program starts, where the X server comes from, and how the window's frame and the
page control's tabs are drawn.

Usage: real_program_test.py [--wine [--dpi 144] [--theme light]] [--lang LANG] [--just-start]
                             PROGRAM [SHOTS]
  --wine        PROGRAM is a Windows .exe, run with wine on the display in $DISPLAY, where
                Wine's session already runs (tests/wine/wine-test start)
  --dpi 144     with --wine: Windows' dpi setting for the program (96 by default); the
                window and its layout scale, and the sketch is drawn again at that size
  --theme light with --wine: Wine's "light" visual style for the program, as Windows 10 and
                11 have one (by default none: the classic look); the pages show the page
                control's themed body, not the grey of buttons' faces
  --lang LANG   the program's locale (default C.UTF-8); de_DE.UTF-8 expects a decimal comma
  --just-start  only check that the window comes up and closes cleanly
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

from window_layout import TITLE, Layout
from xdriver import XDriver
from xserver import start_xvfb, wait_for

parser = argparse.ArgumentParser()
parser.add_argument("--wine", action="store_true")
parser.add_argument("--lang", default="C.UTF-8")
parser.add_argument("--dpi", type=int, default=96, choices=[96, 144])
parser.add_argument("--theme", choices=["light"])
parser.add_argument("--just-start", action="store_true")
parser.add_argument("program")
parser.add_argument("shots", nargs="?")
OPTIONS = parser.parse_args()
WINE = OPTIONS.wine
PROGRAM = OPTIONS.program
SHOTS = OPTIONS.shots or tempfile.mkdtemp(prefix="lrc-shots-")
os.makedirs(SHOTS, exist_ok=True)
SCREEN = (1280, 1024)
NO_DISPLAY_LINE = ("lightning-rod-calculator: no graphical display to open the window on; "
                   "run it from a desktop session, or set DISPLAY to a running X server.")
AREA = "1384,74" if OPTIONS.lang.startswith("de_") else "1384.74"

# Windows' dpi setting for the program under Wine; the window and its layout scale with it.
DPI = OPTIONS.dpi
LAYOUT = Layout(wine=WINE, dpi=DPI)
S = LAYOUT.scale
CLIENT, PAGE, EDITS, BUTTON = LAYOUT.client, LAYOUT.page, LAYOUT.edits, LAYOUT.button
EDIT5, EDIT6, IMAGE = LAYOUT.edit5, LAYOUT.edit6, LAYOUT.image
# The second page: its five inputs in their group box, its three buttons, its five read-only
# results in theirs; its sketch right of them.
SECOND_PAGE_INPUTS = [LAYOUT.at(LAYOUT.at(PAGE, 8, 8), 136, 24 + 32 * row) for row in range(5)]
CALCULATE_TWO_RODS, COPY_BOOK = LAYOUT.at(PAGE, 8, 204), LAYOUT.at(PAGE, 94, 204)
PRINT_TWO_ROD_BOOK = LAYOUT.at(PAGE, 210, 204)
TWO_ROD_SKETCH, TWO_ROD_SKETCH_SIZE = LAYOUT.at(PAGE, 318, 16), (331, 417)
SECOND_PAGE_OUTPUTS = [LAYOUT.at(LAYOUT.at(PAGE, 8, 242), 176, 20 + 28 * row) for row in range(5)]
DECIMAL = "," if OPTIONS.lang.startswith("de_") else "."
# The fourth page: six inputs and three lists in their group box, three buttons below it;
# the parts' box, the plan and the five read-only results in theirs on the right, the
# button that gives hr to every page below them.
STRIKE_GROUP, STRIKE_RESULT_GROUP = LAYOUT.at(PAGE, 8, 8), LAYOUT.at(PAGE, 352, 177)
STRIKE_INPUTS = [LAYOUT.at(STRIKE_GROUP, 152, 24 + 32 * row) for row in range(4)]
STRIKE_CORRECTION = LAYOUT.at(STRIKE_GROUP, 8, 178)
CALCULATE_STRIKES, USE_RADIUS = LAYOUT.at(PAGE, 8, 408), LAYOUT.at(PAGE, 529, 410)
PRINT_STRIKES_BOOK = LAYOUT.at(PAGE, 232, 408)
STRIKE_OUTPUTS = ([LAYOUT.at(STRIKE_RESULT_GROUP, 198, 20 + 26 * row) for row in range(3)] +
                  [LAYOUT.at(STRIKE_RESULT_GROUP, 84, 98), LAYOUT.at(STRIKE_RESULT_GROUP, 198, 124)])

# The fifth page: four inputs, "接闪器" and "其他保护面" in their group box; the plan in its own;
# below it three read-only results in theirs, the verdict the last; the row of buttons below
# them all.
ROOF_GROUP, ROOF_RESULT_GROUP = LAYOUT.at(PAGE, 8, 8), LAYOUT.at(PAGE, 281, 259)
ROOF_INPUTS = [LAYOUT.at(ROOF_GROUP, 136, 24 + 30 * row) for row in range(4)]
ROOF_CONDUCTORS, ROOF_SURFACES = LAYOUT.at(ROOF_GROUP, 60, 146), LAYOUT.at(ROOF_GROUP, 8, 374)
CALCULATE_ROOF, COPY_ROOF_BOOK = LAYOUT.at(PAGE, 281, 373), LAYOUT.at(PAGE, 406, 373)
PRINT_ROOF_BOOK = LAYOUT.at(PAGE, 531, 373)
ROOF_PLAN = LAYOUT.at(LAYOUT.at(PAGE, 281, 8), 4, 22)
ROOF_PLAN_SIZE = (360, 219)
ROOF_OUTPUTS = [LAYOUT.at(ROOF_RESULT_GROUP, 144, 20 + 28 * row) for row in range(2)]
ROOF_VERDICT, ROOF_VERDICT_SIZE = LAYOUT.at(ROOF_RESULT_GROUP, 52, 76), (308, 26)
EXPORT_DXF, SAVE_ROOF, OPEN_ROOF = (LAYOUT.at(PAGE, 281, 410), LAYOUT.at(PAGE, 406, 410),
                                    LAYOUT.at(PAGE, 531, 410))

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def inside_screen(frame):
    x, y, width, height = frame
    return x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1]


def owner_of(box):
    out = X.run("xprop", "-id", box, "WM_TRANSIENT_FOR")
    return int(out.rsplit("#", 1)[1], 16) if "#" in out else None


def keyboard_is_back(window, origin, what):
    """After a box closes, the window has the keyboard with the focus where it was, on the
    button: Tab reaches the building height and selects its text, and typing replaces it."""
    # Windows and window managers hand the focus back a moment after the box has gone.
    deadline = time.monotonic() + 3
    focus = X.run("xdotool", "getwindowfocus").strip()
    while focus != window and time.monotonic() < deadline:
        time.sleep(0.05)
        focus = X.run("xdotool", "getwindowfocus").strip()
    check(focus == window, f"the window has the keyboard after {what} (X focus on {focus})")
    X.key("Tab")
    X.run("xdotool", "type", "7")
    got = X.read_text(origin, EDITS[3])
    check(got == "7", f"after {what}, Tab and typing replace the building height (got {got!r})")


def red_pixels(path, geometry_of_box):
    """How many strongly red pixels the box shows: the error icon has many, text none."""
    bx, by, bw, bh = geometry_of_box
    out = X.run("convert", path, "-crop", f"{bw}x{bh}+{bx}+{by}", "-fx",
                "r>0.6 && g<0.35 && b<0.35 ? 1 : 0", "-format", "%[fx:mean*w*h]", "info:-")
    return round(float(out))


def screenshot(name):
    path = os.path.join(SHOTS, name)
    X.run("import", "-window", "root", path)
    return path


def pixel(path, x, y):
    out = X.run("convert", path, "-format",
                "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]",
                "-crop", f"1x1+{x}+{y}", "info:-")
    return tuple(int(v) for v in out.strip().split(","))


def set_wine_dpi(dpi):
    """Windows' dpi setting in the Wine prefix, for the programs started afterwards."""
    # What reg prints is in the Windows code page, so it is not read.
    subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                    "/t", "REG_DWORD", "/d", str(dpi), "/f"], check=True, env=X.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


THEME_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager"
LIGHT_STYLES = r"C:\windows\resources\themes\light\light.msstyles"


def set_wine_theme(theme):
    """Wine's "light" visual style in the Wine prefix, or none, for the programs started
    afterwards. Debian's Wine carries the style's file but does not install it in a prefix."""
    values = {"ThemeActive": "0"}
    if theme == "light":
        source = glob.glob("/usr/lib/*/wine/*-windows/light.msstyles")[0]
        target = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "resources",
                              "themes", "light")
        os.makedirs(target, exist_ok=True)
        shutil.copy(source, target)
        values = {"ThemeActive": "1", "DllName": LIGHT_STYLES, "ColorName": "Blue",
                  "SizeName": "NormalSize"}
    commands = [["add", THEME_KEY, "/v", name, "/d", value, "/f"]
                for name, value in values.items()]
    if theme is None:
        # ThemeActive=0 alone does not keep Wine 8 from loading the style that DllName
        # names: without one named, there is none to load.
        commands.append(["delete", THEME_KEY, "/v", "DllName", "/f"])
    for command in commands:
        # Deleting what is not there fails, which is as good.
        subprocess.run(["wine", "reg", *command], check=command[0] == "add", env=X.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


class NoDisplayAtStart(Exception):
    pass


def start_session(args=(), screen="1280x1024", scale=None, window_manager=False):
    """The program on an X server: a private one for the Linux program; for the Windows
    one, the display of Wine's session. X then drives that server. Returns the program's
    stderr as a file too.

    Once in a while, on a loaded machine, the Linux program under the sanitizers has found
    no display on a fresh Xvfb that a client had just reached; that start is tried once more
    on another fresh server, and said so. Any other failure to start ends the test."""
    try:
        return start_session_once(args, screen, scale, window_manager)
    except NoDisplayAtStart as failure:
        if WINE:
            raise SystemExit(str(failure))
        print(f"note {failure}; once more on a new X server", flush=True)
    try:
        return start_session_once(args, screen, scale, window_manager)
    except NoDisplayAtStart as failure:
        raise SystemExit(str(failure))


def start_session_once(args, screen, scale, window_manager):
    global X
    if WINE:
        server, display = None, os.environ["DISPLAY"]
        X = XDriver(LAYOUT, display, OPTIONS.lang)
        command = ["wine", PROGRAM]
        if DPI != 96:
            set_wine_dpi(DPI)
        # Set either way: a run that was killed may have left the prefix themed.
        set_wine_theme(OPTIONS.theme)
    else:
        server, display = start_xvfb(screen)
        STARTED.append(server)
        X = XDriver(LAYOUT, display, OPTIONS.lang)
        if scale:
            X.env.update(QT_SCALE_FACTOR=str(scale))
        if window_manager:
            STARTED.append(subprocess.Popen(["openbox"], env=X.env, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL))
            wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in X.run("xprop", "-root"),
                     "the window manager")
        command = [PROGRAM]
    log = tempfile.TemporaryFile()
    program = subprocess.Popen([*command, *args], env=X.env, stdout=subprocess.DEVNULL,
                               stderr=log)
    STARTED.append(program)

    def started():
        if program.poll() is not None:
            log.seek(0)
            stderr = log.read().decode(errors="replace")
            message = (f"the program ended with status {program.returncode} at start on "
                       f"{display}: {stderr}")
            if program.returncode == 1 and NO_DISPLAY_LINE in stderr:
                raise NoDisplayAtStart(message)
            raise SystemExit(message)
        return X.windows()

    window = wait_for(started, "the main window", 60)[0]
    time.sleep(1.0 if WINE else 0.5)
    return server, display, program, window, log


def window_and_calculation():
    server, display, program, window, _ = start_session(
        ["--these", "arguments", "-platform", "are ignored"])
    x, y, width, height = X.geometry(window)
    origin = LAYOUT.client_origin((x, y, width, height))
    if DPI == 96:
        check((x, y) == (200, 139), f"outer position 200,139 (got {x},{y})")
    else:
        # Scaled up, the window moves back where it would pass the screen's edge.
        check(inside_screen((x, y, width, height)),
              f"the whole window on the screen (at {x},{y}, {width}x{height})")
    client = f"{CLIENT[0]}x{CLIENT[1]}"
    if WINE:
        caption = height - CLIENT[1] - (width - CLIENT[0])
        check(width > CLIENT[0] and (width - CLIENT[0]) % 2 == 0 and 15 <= caption <= 60,
              f"client size {client} inside a frame and a caption (outer {width}x{height})")
    else:
        check((width, height) == CLIENT, f"client size {client} (got {width}x{height})")
    check(f'= "{TITLE}"' in X.run("xprop", "-id", window, "_NET_WM_NAME"), "title " + TITLE)

    hints = X.run("xprop", "-id", window, "WM_NORMAL_HINTS")
    size = f"{width} by {height}"
    check(f"minimum size: {size}" in hints and f"maximum size: {size}" in hints,
          "equal minimum and maximum size")
    motif = X.run("xprop", "-id", window, "_MOTIF_WM_HINTS").split("=")[1].split(",")
    functions, decorations = int(motif[1], 16), int(motif[2], 16)
    check(not functions & 0x10 and not decorations & 0x40,
          "window-manager hints offer no maximise")
    check(functions & 0x08 and decorations & 0x20, "window-manager hints offer minimise")
    icon = f"Icon ({S(32)} x {S(32)})"
    check(icon in X.run("xprop", "-id", window, "_NET_WM_ICON"), f"the window's icon: {icon}")
    shot = screenshot("startup.png")
    ix, iy = origin[0] + IMAGE[0], origin[1] + IMAGE[1]
    # Before the first calculation the image shows the page behind it: white under a
    # theme whose page control's body is white, so only the classic look tells.
    page = pixel(shot, origin[0] + PAGE[0] + S(4), origin[1] + PAGE[1] + S(100))
    check(pixel(shot, ix + S(5), iy + S(5)) == page and
          (OPTIONS.theme or page != (255, 255, 255)), "no sketch at start-up")
    if WINE:
        page_background(shot, origin, page)
    tabs_in_one_row(shot, origin)
    if OPTIONS.just_start:
        X.close(window)
        check(program.wait(timeout=10) == 0, "exit status 0 after closing")
        return

    # The start-up texts: the message box appears over the window, centred on the
    # screen, and Enter dismisses it.
    check([X.read_text(origin, edit) for edit in EDITS] == ["0", "0", "60", "0"],
          "the inputs read 0, 0, 60, 0 at start-up")
    check(X.read_text(origin, EDIT5) == "0" and X.read_text(origin, EDIT6) == "0",
          "the outputs read 0 at start-up")
    X.click(origin, BUTTON, 70, 16)
    box = X.other_window(window)
    bx, by, bw, bh = X.geometry(box)
    check(abs((bx + bw // 2) - 640) <= 2 and abs((by + bh // 2) - 512) <= 2,
          f"message box centred on the screen (centre {bx + bw // 2},{by + bh // 2})")
    shot = screenshot("message.png")
    check(red_pixels(shot, (bx, by, bw, bh)) == 0, "the message box shows no error icon")
    if not WINE:
        # Wine without a window manager does not say which window owns a box.
        check(owner_of(box) == int(window), "the message box belongs to the window")
    X.dismiss(box)
    keyboard_is_back(window, origin, "the message box")
    check(X.read_text(origin, EDIT5) == "0", "outputs unchanged after the message")

    # Enter and Space on the focused button press it, as a click does. The focus is on the
    # building height: Shift+Tab goes back to the button.
    for key in ("Return", "space"):
        X.click(origin, EDITS[3])
        X.key("shift+Tab")
        X.key(key)
        box = X.other_window(window, f"the message box after {key} on the button")
        check(True, f"{key} on the focused button presses it")
        X.dismiss(box)
        keyboard_is_back(window, origin, f"the box that {key} brought up")

    # Enter and Esc in an input box press nothing: the button is neither the default
    # nor the cancel button, so no message box comes, and the window stays open.
    X.click(origin, EDITS[0])
    X.key("Return", "Escape")
    time.sleep(1.0)
    check(X.windows() == [window], "Enter and Esc press nothing")

    # One calculation, typed and pasted and clicked. The first input is pasted as a
    # spreadsheet cell is copied, with its line break: the box keeps only "10".
    X.paste_text(origin, EDITS[0], b"10\r\n")
    for edit, text in zip(EDITS[1:], ["5", "60", "20"]):
        X.replace_text(origin, edit, text)
    check(X.read_text(origin, EDITS[0]) == "10",
          "a pasted cell keeps only the text before its line break")
    X.click(origin, BUTTON, 70, 16)
    time.sleep(0.5)
    check(X.read_text(origin, EDIT5) == "21", "radius 21 read through the clipboard")
    check(X.read_text(origin, EDIT6) == AREA, f"area {AREA} read through the clipboard")
    shot = screenshot("result.png")
    check(pixel(shot, ix + S(5), iy + S(5)) == (255, 255, 255), "the sketch's surface is white")
    check(pixel(shot, ix + S(200), iy + S(150)) == (0, 0, 0), "the bar's left edge is drawn")
    check(pixel(shot, ix + S(205), iy + S(150)) == (255, 255, 255), "the bar is filled white")
    check(pixel(shot, ix + S(100), iy + S(300)) == (0, 0, 0), "the ellipse's left end is drawn")
    if DPI == 96:
        # The boxes' right and bottom edges are exclusive, as GDI draws them.
        check(pixel(shot, ix + 209, iy + 150) == (0, 0, 0), "the bar's right edge is drawn")
        check(pixel(shot, ix + 210, iy + 150) == (255, 255, 255), "the bar's box ends at 210")
        check(pixel(shot, ix + 99, iy + 300) == (255, 255, 255), "nothing left of the ellipse")
    # Drawn, not stretched: at any scale the sketch has only black and white pixels.
    colours = X.run("convert", shot, "-crop", f"{S(353)}x{S(417)}+{ix}+{iy}", "-format",
                    "%k", "info:-").strip()
    check(colours == "2", f"the sketch is only black and white ({colours} colours)")

    # The second page has boxes of its own, and before its first calculation no sketch;
    # coming back, the first page is as it was left.
    X.click(origin, LAYOUT.tabs[1], 0, 0)
    # Inside the second page's second box, between the first page's first two.
    h1 = SECOND_PAGE_INPUTS[1]
    bx, by = origin[0] + h1[0] + S(100), origin[1] + h1[1] + S(10)

    def second_page_drawn():
        shot = screenshot("second-page.png")
        return (pixel(shot, bx, by) == (255, 255, 255) and
                pixel(shot, ix + S(5), iy + S(5)) != (255, 255, 255))

    # A loaded machine may take a while to repaint the page.
    deadline = time.monotonic() + 10
    while not second_page_drawn() and time.monotonic() < deadline:
        time.sleep(0.2)
    check(second_page_drawn(),
          "the second page shows its own input boxes and not the first page's sketch")
    X.click(origin, LAYOUT.tabs[0], 0, 0)
    time.sleep(0.5)
    check(X.read_text(origin, EDITS[0]) == "10" and X.read_text(origin, EDIT6) == AREA,
          "back on the first page, the texts are as they were")

    # Ctrl+Tab and Ctrl+Shift+Tab switch pages from an input box.
    X.click(origin, EDITS[1])
    X.key("ctrl+Tab")
    time.sleep(0.5)
    shot = screenshot("ctrl-tab.png")
    sketch = (ix + S(5), iy + S(5))
    check(pixel(shot, *sketch) != (255, 255, 255), "Ctrl+Tab shows the second page")
    X.key("ctrl+shift+Tab")
    time.sleep(0.5)
    shot = screenshot("ctrl-shift-tab.png")
    check(pixel(shot, *sketch) == (255, 255, 255), "Ctrl+Shift+Tab shows the first page again")

    # Pasted text that is no number: the error box quotes at most its first 40 characters,
    # so the box stays small, whatever was pasted: full-width digits from a Chinese input
    # method (quoted as typed, which the screenshot shows), and 100 KB of words. Its OK
    # answers Enter.
    for name, data in [("full-width", "１０".encode()), ("huge", b"word " * 20480)]:
        X.paste_text(origin, EDITS[0], data)
        X.click(origin, BUTTON, 70, 16)
        box = X.other_window(window, f"the error box for the {name} paste")
        time.sleep(0.5)
        frame = X.geometry(box)
        check(inside_screen(frame) and frame[2] <= 720 and frame[3] <= 260,
              f"the {name} paste's error box is small, on the screen "
              f"(got {frame[2]}x{frame[3]} at {frame[0]},{frame[1]})")
        screenshot(f"{name}-error.png")
        X.dismiss(box)
    X.replace_text(origin, EDITS[0], "10")

    # Text that is no number: the error box, with its icon; the results stay.
    X.replace_text(origin, EDITS[2], "abc")
    X.click(origin, BUTTON, 70, 16)
    box = X.other_window(window)
    shot = screenshot("error.png")
    check(red_pixels(shot, X.geometry(box)) > 20, "the error box shows the error icon")
    X.dismiss(box)
    check(X.read_text(origin, EDIT5) == "21", "outputs unchanged after the error")
    check(X.read_text(origin, EDITS[2]) == "abc", "the window still answers after the box")

    # Tab order: from the building height up the inputs, then the outputs; Shift+Tab
    # goes back. A box reached with Tab has its text selected, so typing replaces it.
    X.click(origin, EDITS[3])
    for text in ["1", "2", "3", "4", "5"]:
        X.key("Tab")
        X.run("xdotool", "type", text)
    X.key("shift+Tab")
    X.run("xdotool", "type", "6")
    got = [X.read_text(origin, edit) for edit in [EDITS[2], EDITS[1], EDITS[0], EDIT5, EDIT6]]
    check(got == ["1", "2", "3", "6", "5"],
          f"Tab visits sphere radius, surface height, radius, the outputs (got {got})")

    two_rods(window, origin)
    strikes(window, origin)
    roof(window, origin)
    roof_files(window, origin)

    # Closing the window, as its close button does, ends the program with status 0.
    X.close(window)
    status = program.wait(timeout=10)
    check(status == 0, f"exit status 0 after closing (got {status})")


def calculate(origin, inputs, texts, button, outputs, results):
    """Types the texts into a page's input boxes and presses its button: the results the
    page should show, with the user's decimal separator, and those it shows."""
    for edit, text in zip(inputs, texts):
        X.replace_text(origin, edit, text)
    X.click(origin, button, 60, 15)
    time.sleep(0.5)
    expected = [value.replace(".", DECIMAL) for value in results]
    return expected, [X.read_text(origin, edit) for edit in outputs]


def copied_book(origin, button):
    """The book the button puts on the clipboard. Until then the clipboard holds the last
    text read; a loaded machine may take a while."""
    before = X.run("xclip", "-o", "-selection", "clipboard")
    X.click(origin, button, 60, 15)
    deadline = time.monotonic() + 10
    book = before
    while book == before and time.monotonic() < deadline:
        time.sleep(0.2)
        book = X.run("xclip", "-o", "-selection", "clipboard")
    return book


def print_dialog_closes(window, origin, what, boxes, button=None, memos=()):
    """The page's "打印计算书" (or Ctrl+P, without a button) opens the system's print dialog,
    and Escape closes it; then nothing has changed: the clipboard holds what it held, and
    every box, the results among them, its text. Under Wine without a printer, Wine's own
    message that there is none may come instead of the dialog; Escape closes that too."""
    texts = [X.read_text(origin, box) for box in boxes] + [read_memo(origin, m) for m in memos]
    mark = b"(before printing)"
    X.set_clipboard(mark)
    before = visible_windows()
    if button:
        X.click(origin, button, 50, 15)
    else:
        X.key("ctrl+p")
    try:
        dialog = wait_for(lambda: list(visible_windows() - before), f"the print dialog ({what})")[0]
    except SystemExit:
        screenshot("no-print-dialog.png")
        raise
    title = X.run("xdotool", "getwindowname", dialog).strip()
    # The system's own window, not an error box of the program's, which has its title.
    check(title != TITLE, f"{what} opens the system's print dialog, or its message that "
          f"there is no printer (titled {title!r})")
    time.sleep(1.0 if WINE else 0.5)
    screenshot("print-dialog-" + "".join(c if c.isalnum() else "-" for c in what) + ".png")
    X.key("Escape")
    closed = True
    try:
        wait_for(lambda: dialog not in visible_windows(), f"the print dialog to close ({what})")
    except SystemExit:
        closed = False
    check(closed, f"Escape closes the print dialog that {what} opened ({title!r})")
    if not closed:
        return
    # No second window came after it (a box of a fault, say).
    time.sleep(0.5)
    left = visible_windows() - before
    check(not left, f"nothing is left open after the print dialog ({what}; {sorted(left)})")
    got = X.run("xclip", "-o", "-selection", "clipboard").encode()
    check(got == mark, f"the print dialog ({what}) leaves the clipboard alone (got {got[:60]!r})")
    after = [X.read_text(origin, box) for box in boxes] + [read_memo(origin, m) for m in memos]
    check(after == texts, f"the print dialog ({what}) changes no box (before {texts}, "
          f"after {after})")


def two_rods(window, origin):
    """The second page: two rods 40 high and 64.42 apart, a surface at 15, as the user types
    them; the results read back from the read-only boxes, which the user can select and copy
    but not change; the sketch; the calculation book on the clipboard; and an input that is
    no number."""
    X.click(origin, LAYOUT.tabs[1], 0, 0)
    time.sleep(0.5)
    texts = [X.read_text(origin, edit) for edit in SECOND_PAGE_INPUTS]
    check(texts == ["60", "0", "0", "0", "0"], f"the second page's inputs at start (got {texts})")
    results = [X.read_text(origin, edit) for edit in SECOND_PAGE_OUTPUTS]
    check(results == ["—"] * 5, f"the second page's results at start, nothing computed (got {results})")
    expected, got = calculate(origin, SECOND_PAGE_INPUTS, ["60", "40", "40", "64.42", "15"],
                              CALCULATE_TWO_RODS, SECOND_PAGE_OUTPUTS,
                              ["16.88", "16.88", "22.09", "46.50", "6.82"])
    check(got == expected, f"rx1, rx2, h0, b0, bx read through the clipboard: {expected} "
          f"(got {got})")
    X.click(origin, SECOND_PAGE_OUTPUTS[0])
    X.run("xdotool", "type", "9")
    X.key("BackSpace", "Delete")
    got = X.read_text(origin, SECOND_PAGE_OUTPUTS[0])
    check(got == expected[0], f"a result box takes no typing (got {got!r})")

    shot = screenshot("two-rods.png")
    ix, iy = origin[0] + TWO_ROD_SKETCH[0], origin[1] + TWO_ROD_SKETCH[1]
    sketch = (ix, iy, S(TWO_ROD_SKETCH_SIZE[0]), S(TWO_ROD_SKETCH_SIZE[1]))
    blue = count_pixels(shot, sketch, "b>0.8 && r<0.3 && g<0.3")
    maroon = count_pixels(shot, sketch, "r>0.4 && r<0.6 && g<0.1 && b<0.1")
    check(blue > S(400) and maroon > S(40),
          f"the sketch shows the protected zone in blue and the rods in maroon "
          f"({blue} blue and {maroon} maroon pixels)")
    check(pixel(shot, ix + S(TWO_ROD_SKETCH_SIZE[0] - 1), iy + S(TWO_ROD_SKETCH_SIZE[1] - 1))
          == (255, 255, 255),
          "the sketch's surface is white to its far corner")

    book = copied_book(origin, COPY_BOOK)
    headings = [line for line in book.splitlines() if line[:2] in ("一、", "二、", "三、", "四、")]
    check(headings[:1] == ["一、计算依据"] and f"46{DECIMAL}50" in book,
          f"the calculation book is on the clipboard, from its first heading "
          f"(headings {headings}, {len(book)} characters)")
    print_dialog_closes(window, origin, "the two-rod book's button",
                        SECOND_PAGE_INPUTS + SECOND_PAGE_OUTPUTS, PRINT_TWO_ROD_BOOK)

    # Text that is no number: the error box, with its icon; the results stay.
    X.replace_text(origin, SECOND_PAGE_INPUTS[0], "abc")
    X.click(origin, CALCULATE_TWO_RODS, 60, 15)
    box = X.other_window(window, "the error box for the second page")
    shot = screenshot("two-rods-error.png")
    check(red_pixels(shot, X.geometry(box)) > 20, "the second page's error box shows its icon")
    X.dismiss(box)
    got = X.read_text(origin, SECOND_PAGE_OUTPUTS[3])
    check(got == expected[3], f"the results stay after the error (got {got!r})")


def strikes(window, origin):
    """The fourth page, reached with Ctrl+Tab from the second: the examination paper's
    building, then k 1.5 chosen from its list with the keys, and its hr given to the first
    page."""
    X.key("ctrl+Tab", "ctrl+Tab")
    time.sleep(0.5)
    results = [X.read_text(origin, edit) for edit in STRIKE_OUTPUTS]
    check(results == ["—"] * 5, f"the fourth page's results at start (got {results})")
    expected, got = calculate(origin, STRIKE_INPUTS, ["42", "18", "54", "76"], CALCULATE_STRIKES,
                              STRIKE_OUTPUTS, ["7.60", "0.036179", "0.2750", "第二类", "45"])
    check(got == expected, f"Ng, Ae, N, the class and hr: {expected} (got {got})")

    X.click(origin, STRIKE_CORRECTION, 100, 14)
    time.sleep(0.5)
    X.key("Down", "Return")
    time.sleep(0.3)
    X.click(origin, CALCULATE_STRIKES, 60, 15)
    time.sleep(0.5)
    got = X.read_text(origin, STRIKE_OUTPUTS[2])
    check(got == "0.4124".replace(".", DECIMAL), f"k 1.5 from the list makes N 0.4124 (got {got})")
    screenshot("strikes.png")
    print_dialog_closes(window, origin, "the strikes book's button",
                        STRIKE_INPUTS + STRIKE_OUTPUTS, PRINT_STRIKES_BOOK)

    X.click(origin, USE_RADIUS, 80, 15)
    time.sleep(0.3)
    X.key("ctrl+shift+Tab", "ctrl+shift+Tab", "ctrl+shift+Tab")
    time.sleep(0.5)
    got = X.read_text(origin, EDITS[2])
    check(got == "45", f"the first page's sphere radius takes the hr found (got {got})")
    # The first page has no book: Ctrl+P there opens nothing.
    before = visible_windows()
    X.key("ctrl+p")
    time.sleep(1.5)
    opened = visible_windows() - before
    check(not opened, f"Ctrl+P on the first page opens nothing (got {sorted(opened)})")


def read_memo(origin, point):
    """The lines of a multi-line box, through the clipboard."""
    X.click(origin, point)
    X.key("ctrl+End", "ctrl+shift+Home", "ctrl+c", "ctrl+Home")
    time.sleep(0.2)
    return X.run("xclip", "-o", "-selection", "clipboard").replace("\r\n", "\n").splitlines()


def settled(origin, point, done, seconds=10):
    """A box's text once done says it is the new one: a slow build (the sanitizers') may
    take a while over the roof's grid, and a program still busy copies nothing, so the
    clipboard is given a mark first that no box holds."""
    deadline = time.monotonic() + seconds
    while True:
        X.set_clipboard(b"(not copied)")
        text = X.read_text(origin, point)
        if (text != "(not copied)" and done(text)) or time.monotonic() >= deadline:
            return text
        time.sleep(0.2)


def roof(window, origin):
    """The fifth page, reached with Ctrl+Tab from the first: four rods pasted into
    "接闪器" from a spreadsheet protect the whole roof, which the verdict's box says in green;
    a higher surface leaves red parts, and the verdict says so in red; a cooling tower and a
    lower wing pasted into "其他保护面" are answered for; a click in the middle of the plan adds
    a rod there; and the book goes to the clipboard."""
    X.key("ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "ctrl+Tab")
    time.sleep(0.5)
    got = [X.read_text(origin, edit) for edit in ROOF_OUTPUTS + [ROOF_VERDICT]]
    check(got == ["—", "—", "—"], f"the fifth page's results at start (got {got})")

    rows = "".join(f"针\t{x}\t{y}\t15\r\n" for x, y in [(0, 0), (30, 0), (30, 20), (0, 20)])
    X.set_clipboard(rows.encode())
    X.click(origin, ROOF_CONDUCTORS)
    X.key("ctrl+End", "ctrl+shift+Home", "ctrl+v")
    time.sleep(0.3)
    lines = read_memo(origin, ROOF_CONDUCTORS)
    check(lines == ["针\t0\t0\t15", "针\t30\t0\t15", "针\t30\t20\t15", "针\t0\t20\t15"],
          f"rows pasted from a spreadsheet keep their lines (got {lines})")
    X.set_clipboard(b"")
    check(read_memo(origin, ROOF_SURFACES) == [], "\"其他保护面\" starts empty")
    for edit, text in zip(ROOF_INPUTS, ["60", "30", "20", "10"]):
        X.replace_text(origin, edit, text)
    X.click(origin, CALCULATE_ROOF, 60, 15)
    expected = [value.replace(".", DECIMAL) for value in ["100.0%", "0.00"]]
    got = [settled(origin, edit, lambda text: text != "—") for edit in ROOF_OUTPUTS]
    check(got == expected, f"four rods at the corners protect the whole roof: {expected} (got {got})")
    # The plan above its legend, which shows each colour once.
    plan = (origin[0] + ROOF_PLAN[0], origin[1] + ROOF_PLAN[1], S(ROOF_PLAN_SIZE[0]),
            S(ROOF_PLAN_SIZE[1] - 36))
    verdict_box = (origin[0] + ROOF_VERDICT[0], origin[1] + ROOF_VERDICT[1],
                   S(ROOF_VERDICT_SIZE[0]), S(ROOF_VERDICT_SIZE[1]))
    shot = screenshot("roof-protected.png")
    green = count_pixels(shot, plan, "g>0.7 && r<0.6 && b<0.6")
    red = count_pixels(shot, plan, "r>0.75 && g<0.35 && b<0.35")
    check(green > S(S(12000)) and red < 10,
          f"the plan shows the roof green, no red ({green} green, {red} red pixels)")
    # clGreen's text, and none of the dark red.
    green = count_pixels(shot, verdict_box, "g>0.35 && r<0.2 && b<0.2")
    red = count_pixels(shot, verdict_box, "r>0.5 && g<0.2 && b<0.2")
    check(green > S(S(50)) and red == 0,
          f"the verdict is written in green ({green} green, {red} red pixels)")
    # Read after the screenshot: reading selects the text.
    verdict = settled(origin, ROOF_VERDICT, lambda text: text != "—")
    check(verdict == "屋面全部受保护。", f"the verdict's box reads as a value (got {verdict!r})")

    X.replace_text(origin, ROOF_INPUTS[3], "13")
    X.click(origin, CALCULATE_ROOF, 60, 15)
    got = [settled(origin, edit, lambda text: text not in expected) for edit in ROOF_OUTPUTS]
    check(got[0] not in expected and got[1] not in expected,
          f"at 13 m part of the roof is unprotected (got {got})")
    shot = screenshot("roof-unprotected.png")
    red = count_pixels(shot, plan, "r>0.75 && g<0.35 && b<0.35")
    check(red > S(S(500)), f"the plan shows the unprotected parts in red ({red} red pixels)")
    red = count_pixels(shot, verdict_box, "r>0.5 && g<0.2 && b<0.2")
    green = count_pixels(shot, verdict_box, "g>0.35 && r<0.2 && b<0.2")
    check(red > S(S(50)) and green == 0,
          f"the verdict is written in dark red ({red} red, {green} green pixels)")
    verdict = settled(origin, ROOF_VERDICT, lambda text: text != "屋面全部受保护。")
    check(verdict == "屋面有未受保护的部位（图中红色）。",
          f"the verdict's box says where the roof is unprotected (got {verdict!r})")

    # Other surfaces in their own box, at hx 10 where the roof itself is protected: a cooling
    # tower's top at 14 m in the middle, which the corner rods (reaching 1.2 m at 14 m) leave
    # open, and a lower wing at 4 m beside the roof, within the 18.1 m that a rod reaches at
    # 4 m. So 600 + 125 of 749 m² are protected: 96.7 %, 24 m² not.
    X.replace_text(origin, ROOF_INPUTS[3], "10")
    X.set_clipboard("面 14 12 8 18 12\r\n面 4 30 0 40 0 40 10 35 15 30 10".encode())
    X.click(origin, ROOF_SURFACES)
    X.key("ctrl+v")
    time.sleep(0.3)
    check(read_memo(origin, ROOF_SURFACES) == ["面 14 12 8 18 12", "面 4 30 0 40 0 40 10 35 15 30 10"],
          "surfaces pasted into \"其他保护面\" keep their lines")
    X.click(origin, CALCULATE_ROOF, 60, 15)
    expected = [value.replace(".", DECIMAL) for value in ["96.7%", "24.00"]]
    got = [settled(origin, edit, lambda text, want=want: text == want)
           for edit, want in zip(ROOF_OUTPUTS, expected)]
    check(got == expected, f"a cooling tower open to spheres and a protected lower wing: "
          f"{expected} (got {got})")
    shot = screenshot("roof-surfaces.png")
    red = count_pixels(shot, plan, "r>0.75 && g<0.35 && b<0.35")
    check(red > S(S(200)), f"the plan shows the tower's top in red ({red} red pixels)")
    X.click(origin, ROOF_SURFACES)
    X.key("ctrl+End", "ctrl+shift+Home", "BackSpace")
    X.replace_text(origin, ROOF_INPUTS[3], "13")
    X.click(origin, CALCULATE_ROOF, 60, 15)
    settled(origin, ROOF_OUTPUTS[0], lambda text: text not in expected)

    # The roof's middle is the plan's middle: its drawing area lies 8 pixels inside the
    # plan, above the 26 of the legend.
    X.click(origin, ROOF_PLAN, 8 + (ROOF_PLAN_SIZE[0] - 16) // 2, 8 + (ROOF_PLAN_SIZE[1] - 42) // 2)
    deadline = time.monotonic() + 10
    lines = read_memo(origin, ROOF_CONDUCTORS)
    while len(lines) < 5 and time.monotonic() < deadline:
        time.sleep(0.2)
        lines = read_memo(origin, ROOF_CONDUCTORS)
    added = lines[-1].split() if len(lines) == 5 else []
    middle = (len(added) == 4 and added[0] == "针" and added[3] == "15" and
              abs(float(added[1]) - 15) <= 0.3 and abs(float(added[2]) - 10) <= 0.3)
    check(middle, f"a click on the roof's middle adds a rod there, 15 m high (got {lines})")

    book = copied_book(origin, COPY_ROOF_BOOK)
    check(book.startswith("多支避雷针与避雷线保护范围计算书") and "第 5 行" in book,
          f"the roof's calculation book is on the clipboard, the added rod in it "
          f"({len(book)} characters)")
    boxes = ROOF_INPUTS + ROOF_OUTPUTS + [ROOF_VERDICT]
    print_dialog_closes(window, origin, "the roof book's button", boxes, PRINT_ROOF_BOOK,
                        [ROOF_CONDUCTORS])
    # The focus in a box of the page: Ctrl+P prints from there as well.
    X.click(origin, ROOF_INPUTS[0])
    print_dialog_closes(window, origin, "Ctrl+P on the roof page", boxes)


def visible_windows():
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                            capture_output=True, text=True, env=X.env)
    return set(result.stdout.split())


def through_file_dialog(origin, button, path):
    """Presses the button, then gives its file dialog (Qt's own, or Windows' common one)
    the whole path as a user pastes it into the name box, and presses Enter."""
    before = visible_windows()
    X.click(origin, button, 50, 15)
    try:
        dialog = wait_for(lambda: list(visible_windows() - before), "the file dialog")[0]
    except SystemExit:
        screenshot("no-file-dialog.png")
        raise
    time.sleep(1.0 if WINE else 0.5)
    X.set_clipboard((to_windows_path(path) if WINE else path).encode())
    X.select_all()
    X.key("ctrl+v")
    time.sleep(0.3)
    X.key("Return")
    wait_for(lambda: dialog not in visible_windows(), "the file dialog to close")


def to_windows_path(path):
    """The path as Windows programs under Wine see it: the root is drive Z:."""
    return "Z:" + path.replace("/", "\\")


def roof_files(window, origin):
    """The fifth page's files, through the system's dialogs, in a folder of Chinese
    characters and spaces: the boxes saved and opened again as they were typed, a bad file
    named in a box that changes nothing, and the zone exported as a DXF drawing that Debian's
    DXF reader opens."""
    folder = os.path.join(tempfile.mkdtemp(prefix="lrc-files-"), "设计 图纸")
    os.makedirs(folder)
    saved = os.path.join(folder, "三号楼 屋面.lrc.json")
    X.replace_text(origin, ROOF_INPUTS[3], "12.5")
    X.set_clipboard("针\t0\t0\t15\r\n\r\n针 30，0，15\r\n针 30 20 15\r\n针 0 20 15".encode())
    X.click(origin, ROOF_CONDUCTORS)
    X.key("ctrl+End", "ctrl+shift+Home", "ctrl+v")
    time.sleep(0.3)
    typed = read_memo(origin, ROOF_CONDUCTORS)
    through_file_dialog(origin, SAVE_ROOF, saved)
    wait_for(lambda: os.path.exists(saved), "the arrangement saved")
    with open(saved, "rb") as f:
        content = f.read()
    check(content.startswith(b'{\n  "format": "lightning-rod-calculator/roof",\n  "version": 1,')
          and b"\r" not in content and not content.startswith(b"\xef\xbb\xbf"),
          f"the arrangement is saved as UTF-8 JSON with LF line ends ({len(content)} bytes)")
    leftovers = sorted(set(os.listdir(folder)) - {"三号楼 屋面.lrc.json"})
    check(not leftovers, f"nothing is left beside the file saved (got {leftovers})")

    X.replace_text(origin, ROOF_INPUTS[3], "3")
    X.click(origin, ROOF_CONDUCTORS)
    X.key("ctrl+End", "ctrl+shift+Home", "BackSpace")
    through_file_dialog(origin, OPEN_ROOF, saved)
    got = [settled(origin, ROOF_INPUTS[3], lambda text: text == "12.5"),
           read_memo(origin, ROOF_CONDUCTORS)]
    check(got == ["12.5", typed], f"opened again, every box is as it was saved (got {got})")

    bad = os.path.join(folder, "笔记.lrc.json")
    with open(bad, "w", encoding="utf-8") as f:
        f.write("三号楼的屋面")
    X.replace_text(origin, ROOF_INPUTS[3], "11")
    through_file_dialog(origin, OPEN_ROOF, bad)
    box = wait_for(lambda: [w for w in X.windows() if w != window], "the bad file's box")[0]
    X.dismiss(box)
    got = X.read_text(origin, ROOF_INPUTS[3])
    check(got == "11", f"a file of another kind changes no box (got {got})")

    drawing = os.path.join(folder, "三号楼 屋面.dxf")
    through_file_dialog(origin, EXPORT_DXF, drawing)
    wait_for(lambda: os.path.exists(drawing), "the drawing exported", seconds=30)
    time.sleep(0.5)
    audit = subprocess.run(
        [sys.executable, "-c",
         "import sys, ezdxf; d = ezdxf.readfile(sys.argv[1]); a = d.audit(); "
         "print(d.dxfversion, len(a.errors), sorted(l.dxf.name for l in d.layers))", drawing],
        capture_output=True, text=True)
    check(audit.returncode == 0 and audit.stdout.startswith("AC1024 0 ") and "保护范围" in audit.stdout,
          f"the DXF exported opens in ezdxf without errors (got {audit.stdout.strip()!r} "
          f"{audit.stderr.strip()[-200:]!r})")


def count_pixels(path, box, condition):
    """How many pixels of the box on the screenshot meet the condition on r, g and b."""
    bx, by, bw, bh = box
    out = X.run("convert", path, "-crop", f"{bw}x{bh}+{bx}+{by}", "-fx",
                f"{condition} ? 1 : 0", "-format", "%[fx:mean*w*h]", "info:-")
    return round(float(out))


def tabs_in_one_row(shot, origin):
    """All the tabs fit in one row at the window's width: at the right end of the tab row,
    where the page control puts its scroll arrows when they do not, only the form's
    background shows."""
    form = pixel(shot, origin[0] + S(4), origin[1] + S(4))
    right = origin[0] + S(16 + 665)
    box = (right - S(40), origin[1] + S(24 + 4), S(40), PAGE[1] - S(24 + 8))
    differs = " + ".join(f"abs({channel} - {value / 255:.4f})"
                         for channel, value in zip("rgb", form))
    other = count_pixels(shot, box, f"{differs} > 0.02")
    check(other == 0, f"the tabs fit in one row: no scroll arrow at the tab row's right end "
          f"(got {other} pixels other than the form's {form})")


def page_background(shot, origin, page):
    """The first page's background, left of its first group box, against the page
    control's body just outside the page, left of it, and the form's background, which is
    the colour of buttons' faces. Labels and group boxes show the page through them."""
    body = pixel(shot, origin[0] + PAGE[0] - 1, origin[1] + PAGE[1] + S(100))
    form = pixel(shot, origin[0] + S(4), origin[1] + S(4))
    beside_label = pixel(shot, origin[0] + EDITS[0][0] - S(6), origin[1] + EDITS[0][1] + S(10))
    if OPTIONS.theme:
        check(page == body and page != form,
              f"the page shows the themed body of the page control {body}, not the colour "
              f"of buttons' faces {form} (got {page})")
    else:
        check(page == body == form,
              f"without a theme the page is the colour of buttons' faces {form} (got {page}, "
              f"the page control's body {body})")
    check(beside_label == page,
          f"beside a label in a group box, the page's background {page} (got {beside_label})")


def x_server_dies(with_box):
    """The X server goes away under the running program, as when a session ends: Qt says
    so and the program ends with status 1, never a crash."""
    what = "with a message box open" if with_box else "with the window idle"
    server, display, program, window, log = start_session()
    if with_box:
        origin = LAYOUT.client_origin(X.geometry(window))
        X.click(origin, BUTTON, 70, 16)  # the start-up texts bring up a message box
        X.other_window(window, "the message box")
    server.kill()
    server.wait()
    # A killed Xvfb leaves its lock and socket files; the next server that takes over the
    # display number should not meet them.
    number = display.lstrip(":")
    for leftover in (f"/tmp/.X{number}-lock", f"/tmp/.X11-unix/X{number}"):
        try:
            os.remove(leftover)
        except FileNotFoundError:
            pass
    try:
        status = program.wait(timeout=60)
    except subprocess.TimeoutExpired:
        program.kill()
        status = program.wait()
    log.seek(0)
    stderr = log.read()
    check(status == 1, f"status 1 when the X server dies {what} (got {status})")
    check(b"X11 connection broke" in stderr, f"Qt's message when the X server dies {what}")
    if status != 1:
        print(stderr.decode(errors="replace")[-4000:])


def small_screen(window_manager):
    """A 1366 x 768 laptop at 125 %: at its place in the layout the window would reach below
    the screen; it moves up just enough to be seen whole, its frame too."""
    what = "under a window manager" if window_manager else "without a window manager"
    _, _, program, window, _ = start_session(screen="1366x768", scale=1.25,
                                             window_manager=window_manager)
    time.sleep(1.5)
    x, y, width, height = X.geometry(window)
    top = y
    if window_manager:
        # The frame's extents: left, right, top, bottom.
        extents = X.run("xprop", "-id", window, "_NET_FRAME_EXTENTS").split("=")[-1]
        left, right, above, below = (int(v) for v in extents.split(","))
        x, top, width, height = x - left, y - above, width + left + right, height + above + below
    check(x >= 0 and top >= 0 and x + width <= 1366
          and top + height <= 768,
          f"on a 1366x768 screen at 125 % the window is seen whole {what} "
          f"({width}x{height} at {x},{top})")
    check(y < int(139 * 1.25), f"it moved up from its place in the layout {what} (at {y})")
    program.kill()
    program.wait()


# DISPLAY as the program finds it: unset, or naming a server that does not exist.
NO_DISPLAY_CASES = [("DISPLAY unset", None), ("DISPLAY naming no server", ":nonexistent")]


def no_display(what, display):
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="")
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"):
        env.pop(name, None)
    if display is not None:
        env["DISPLAY"] = display
    result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=60)
    check(result.returncode == 1, f"status 1 with {what} (got {result.returncode})")
    lines = result.stderr.splitlines()
    check(lines == [NO_DISPLAY_LINE], f"one clear line on stderr with {what} (got {lines!r})")


def main():
    try:
        window_and_calculation()
        # Only the Linux program meets these: Wine's own X connection is what breaks.
        if not OPTIONS.just_start and not WINE:
            for with_box in (False, True):
                x_server_dies(with_box)
            for window_manager in (False, True):
                small_screen(window_manager)
            for what, display in NO_DISPLAY_CASES:
                no_display(what, display)
        print("screenshots in " + SHOTS)
    finally:
        for process in reversed(STARTED):
            if process.poll() is None:
                process.kill()
            process.wait()
        if WINE and DPI != 96:
            set_wine_dpi(96)
        if WINE and OPTIONS.theme:
            set_wine_theme(None)
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    return 0


STARTED = []
# The user's hands on the display that the program was last started on.
X = None

if __name__ == "__main__":
    sys.exit(main())
