#!/usr/bin/env python3
"""Drives the real program in a real X server (Xvfb): the window as the window manager
sees it, one calculation typed and clicked as a user would, a message box dismissed with
Enter, and a clean exit when the window is closed.

Usage: real_program_test.py PATH-TO-lightning-rod-calculator [SCREENSHOT-DIR] [--just-start]
With --just-start it only checks that the window comes up and closes cleanly.
"""

import os
import subprocess
import sys
import tempfile
import time

from xserver import close_window, start_xvfb

JUST_START = "--just-start" in sys.argv
ARGS = [a for a in sys.argv[1:] if a != "--just-start"]
PROGRAM = ARGS[0]
SHOTS = ARGS[1] if len(ARGS) > 1 else tempfile.mkdtemp(prefix="lrc-shots-")
os.makedirs(SHOTS, exist_ok=True)
TITLE = "避雷针计算"

# Where the controls are inside the window's client area: the page control at (16, 24)
# puts its first page's client area 2 right and 31 down from its own corner.
PAGE = (16 + 2, 24 + 31)
EDIT1 = (PAGE[0] + 8 + 136, PAGE[1] + 8 + 32)
EDIT_STEP = 40
BUTTON = (PAGE[0] + 72, PAGE[1] + 216)
EDIT5 = (PAGE[0] + 8 + 16, PAGE[1] + 264 + 53)
EDIT6 = (PAGE[0] + 8 + 16, PAGE[1] + 264 + 117)
IMAGE = (PAGE[0] + 296, PAGE[1] + 16)

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, env=ENV,
                          timeout=30, **kwargs).stdout


def wait_for(predicate, what, seconds=15.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise SystemExit("timed out waiting for " + what)


def visible_windows(name):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                            capture_output=True, text=True, env=ENV)
    return [w for w in result.stdout.split()]


def geometry(window):
    info = run("xwininfo", "-id", window)
    fields = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        fields[key] = value.strip()
    return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
            int(fields["Width"]), int(fields["Height"]))


def click(origin, point, dx=10, dy=10):
    run("xdotool", "mousemove", str(origin[0] + point[0] + dx), str(origin[1] + point[1] + dy),
        "click", "1")


def replace_text(origin, point, text):
    click(origin, point)
    run("xdotool", "key", "--clearmodifiers", "ctrl+a", "BackSpace")
    if text:
        run("xdotool", "type", "--delay", "20", text)


def read_text(origin, point):
    click(origin, point)
    run("xdotool", "key", "--clearmodifiers", "ctrl+a", "ctrl+c")
    time.sleep(0.2)
    return run("xclip", "-o", "-selection", "clipboard")


def screenshot(name):
    path = os.path.join(SHOTS, name)
    run("import", "-window", "root", path)
    return path


def pixel(path, x, y):
    out = run("convert", path, "-format", "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]",
              "-crop", f"1x1+{x}+{y}", "info:-")
    return tuple(int(v) for v in out.strip().split(","))


def main():
    global ENV
    server = None
    program = None
    try:
        ENV = dict(os.environ)
        server, display = start_xvfb()
        ENV.update(DISPLAY=display, LANG="C.UTF-8", LC_ALL="")
        ENV.pop("QT_QPA_PLATFORM", None)
        program = subprocess.Popen([PROGRAM, "--these", "arguments", "-platform", "are ignored"],
                                   env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        window = wait_for(lambda: visible_windows("^" + TITLE + "$"), "the main window")[0]
        time.sleep(0.5)
        x, y, width, height = geometry(window)
        origin = (x, y)
        check((x, y) == (200, 139), f"outer position 200,139 (got {x},{y})")
        check((width, height) == (704, 529), f"client size 704x529 (got {width}x{height})")
        check(f'= "{TITLE}"' in run("xprop", "-id", window, "_NET_WM_NAME"), "title " + TITLE)

        hints = run("xprop", "-id", window, "WM_NORMAL_HINTS")
        check("minimum size: 704 by 529" in hints and "maximum size: 704 by 529" in hints,
              "equal minimum and maximum size")
        motif = run("xprop", "-id", window, "_MOTIF_WM_HINTS").split("=")[1].split(",")
        functions, decorations = int(motif[1], 16), int(motif[2], 16)
        check(not functions & 0x10 and not decorations & 0x40,
              "window-manager hints offer no maximise")
        check(functions & 0x08 and decorations & 0x20, "window-manager hints offer minimise")
        check("Icon (32 x 32)" in run("xprop", "-id", window, "_NET_WM_ICON"), "a 32x32 icon")
        screenshot("startup.png")
        if JUST_START:
            close_window(display, int(window))
            check(program.wait(timeout=10) == 0, "exit status 0 after closing")
            return 1 if failures else 0

        # One calculation, typed and clicked.
        for row, text in enumerate(["10", "5", "60", "20"]):
            replace_text(origin, (EDIT1[0], EDIT1[1] + row * EDIT_STEP), text)
        click(origin, BUTTON, 70, 16)
        time.sleep(0.5)
        check(read_text(origin, EDIT5) == "21", "radius 21 read through the clipboard")
        check(read_text(origin, EDIT6) == "1384.74", "area 1384.74 read through the clipboard")
        shot = screenshot("result.png")
        ix, iy = x + IMAGE[0], y + IMAGE[1]
        check(pixel(shot, ix + 5, iy + 5) == (255, 255, 255), "the sketch's surface is white")
        check(pixel(shot, ix + 200, iy + 150) == (0, 0, 0), "the bar's left edge is drawn")
        check(pixel(shot, ix + 205, iy + 150) == (255, 255, 255), "the bar is filled white")
        check(pixel(shot, ix + 100, iy + 300) == (0, 0, 0), "the ellipse's left end is drawn")

        # An empty input: the message box appears over the window and Enter dismisses it.
        replace_text(origin, EDIT1, "")
        click(origin, BUTTON, 70, 16)
        box = wait_for(lambda: [w for w in visible_windows("^" + TITLE + "$") if w != window],
                       "the message box")[0]
        bx, by, bw, bh = geometry(box)
        check(abs((bx + bw // 2) - 640) <= 2 and abs((by + bh // 2) - 512) <= 2,
              f"message box centred on the screen (centre {bx + bw // 2},{by + bh // 2})")
        screenshot("message.png")
        run("xdotool", "key", "Return")
        wait_for(lambda: box not in visible_windows("^" + TITLE + "$"), "the box to close")
        check(read_text(origin, EDIT5) == "21", "outputs unchanged after the message")
        replace_text(origin, EDIT1, "7")
        check(read_text(origin, EDIT1) == "7", "the window still answers after the box")

        # Closing the window, as its close button does, ends the program with status 0.
        close_window(display, int(window))
        status = program.wait(timeout=10)
        check(status == 0, f"exit status 0 after closing (got {status})")
        print("screenshots in " + SHOTS)
    finally:
        if program and program.poll() is None:
            program.kill()
        if server:
            server.terminate()
            server.wait()
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
