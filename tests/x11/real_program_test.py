#!/usr/bin/env python3
"""Drives the real program in a real X server (Xvfb): the window as the window manager
sees it, one calculation typed, pasted and clicked as a user would, a message box dismissed
with Enter, an error box for a huge paste that still fits the screen, and a clean exit when
the window is closed. Then the faults a session can meet: the X server going away under the
running program (status 1, no crash) and no display at all (one clear line, status 1).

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
SCREEN = (1280, 1024)
NO_DISPLAY_LINE = ("lightning-rod-calculator: no graphical display to open the window on; "
                   "run it from a desktop session, or set DISPLAY to a running X server.")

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


def set_clipboard(data):
    """Puts bytes on the clipboard as a spreadsheet does; xclip serves them until another
    program takes the clipboard."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=data, check=True, env=ENV,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)


def paste_text(origin, point, data):
    set_clipboard(data)
    click(origin, point)
    run("xdotool", "key", "--clearmodifiers", "ctrl+a", "ctrl+v")
    time.sleep(0.2)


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


def start_session(args=()):
    """A private X server and the program in it; ENV then reaches that server. Returns the
    program's stderr as a file too."""
    global ENV
    ENV = dict(os.environ)
    server, display = start_xvfb()
    STARTED.append(server)
    ENV.update(DISPLAY=display, LANG="C.UTF-8", LC_ALL="")
    ENV.pop("QT_QPA_PLATFORM", None)
    log = tempfile.TemporaryFile()
    program = subprocess.Popen([PROGRAM, *args], env=ENV, stdout=subprocess.DEVNULL, stderr=log)
    STARTED.append(program)

    def started():
        if program.poll() is not None:
            log.seek(0)
            raise SystemExit(f"the program ended with status {program.returncode} at start on "
                             f"{display}: {log.read().decode(errors='replace')}")
        return visible_windows("^" + TITLE + "$")

    window = wait_for(started, "the main window")[0]
    time.sleep(0.5)
    return server, display, program, window, log


def other_window(main_window, what):
    return wait_for(lambda: [w for w in visible_windows("^" + TITLE + "$") if w != main_window],
                    what)[0]


def inside_screen(frame):
    x, y, width, height = frame
    return x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1]


def window_and_calculation():
    server, display, program, window, _ = start_session(
        ["--these", "arguments", "-platform", "are ignored"])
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
        return

    # One calculation, typed and pasted and clicked. The first input is pasted as a
    # spreadsheet cell is copied, with its line break: the box keeps only "10".
    for row, (how, text) in enumerate([("paste", b"10\r\n"), ("type", "5"), ("type", "60"),
                                       ("type", "20")]):
        point = (EDIT1[0], EDIT1[1] + row * EDIT_STEP)
        if how == "paste":
            paste_text(origin, point, text)
        else:
            replace_text(origin, point, text)
    check(read_text(origin, EDIT1) == "10", "a pasted cell keeps only the text before its line break")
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
    box = other_window(window, "the message box")
    bx, by, bw, bh = geometry(box)
    check(abs((bx + bw // 2) - 640) <= 2 and abs((by + bh // 2) - 512) <= 2,
          f"message box centred on the screen (centre {bx + bw // 2},{by + bh // 2})")
    screenshot("message.png")
    run("xdotool", "key", "Return")
    wait_for(lambda: box not in visible_windows("^" + TITLE + "$"), "the box to close")
    check(read_text(origin, EDIT5) == "21", "outputs unchanged after the message")

    # 100 KB of words pasted into an input: the error box that quotes them fits the
    # screen, and its OK button answers Enter.
    paste_text(origin, EDIT1, b"word " * 20480)
    click(origin, BUTTON, 70, 16)
    box = other_window(window, "the error box for a huge paste")
    time.sleep(0.5)
    frame = geometry(box)
    check(inside_screen(frame), f"the error box lies inside the {SCREEN[0]}x{SCREEN[1]} screen "
          f"(got {frame[2]}x{frame[3]} at {frame[0]},{frame[1]})")
    screenshot("huge-error.png")
    run("xdotool", "key", "Return")
    wait_for(lambda: box not in visible_windows("^" + TITLE + "$"), "the huge box to close")

    replace_text(origin, EDIT1, "7")
    check(read_text(origin, EDIT1) == "7", "the window still answers after the boxes")

    # Closing the window, as its close button does, ends the program with status 0.
    close_window(display, int(window))
    status = program.wait(timeout=10)
    check(status == 0, f"exit status 0 after closing (got {status})")


def x_server_dies(with_box):
    """The X server goes away under the running program, as when a session ends: Qt says
    so and the program ends with status 1, never a crash."""
    what = "with a message box open" if with_box else "with the window idle"
    server, _, program, window, log = start_session()
    if with_box:
        origin = geometry(window)[:2]
        click(origin, BUTTON, 70, 16)  # the start-up texts bring up a message box
        other_window(window, "the message box")
    server.kill()
    server.wait()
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
        if not JUST_START:
            for with_box in (False, True):
                x_server_dies(with_box)
            for what, display in NO_DISPLAY_CASES:
                no_display(what, display)
        print("screenshots in " + SHOTS)
    finally:
        for process in reversed(STARTED):
            if process.poll() is None:
                process.kill()
            process.wait()
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    return 0


STARTED = []

if __name__ == "__main__":
    sys.exit(main())
