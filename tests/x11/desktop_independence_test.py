#!/usr/bin/env python3
"""The window and a message box look the same on every desktop: with and without a CJK
font on the system (the program draws its texts with its own embedded font), and under a
dark colour scheme (the layout's colours are those of a classic light Windows, whatever
the desktop's).

Runs the real program in Xvfb with the system's fonts and Qt's default colours, then again
with a private fontconfig configuration that sees only DejaVu (no CJK font at all, the rest
of the system's rules unchanged), with qt6ct's "darker" scheme, and with GTK's Adwaita:dark
through Qt's GTK theme. Each time it types 10, 5, 60, 20, calculates, takes a picture of
the window, then empties the first box and takes a picture of the message box. Each picture
must be the same as the first run's, pixel for pixel (ImageMagick's compare -metric AE).

Usage: desktop_independence_test.py PATH-TO-lightning-rod-calculator SCREENSHOT-DIR
"""

import os
import re
import subprocess
import sys
import tempfile
import time

from xserver import close_window, start_xvfb, wait_for

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]
os.makedirs(SHOTS, exist_ok=True)
TITLE = "避雷针计算"
PAGE = (16 + 2, 24 + 31)
EDIT1 = (PAGE[0] + 8 + 136, PAGE[1] + 8 + 32)
EDIT_STEP = 40
BUTTON = (PAGE[0] + 72, PAGE[1] + 216)
NO_CJK_FONTS = "/usr/share/fonts/truetype/dejavu"


def private_fontconfig(folder):
    """The system's configuration with its font folders replaced by DejaVu's alone."""
    with open("/etc/fonts/fonts.conf", encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"<dir\b[^>]*>[^<]*</dir>|<cachedir\b[^>]*>[^<]*</cachedir>", "", text)
    own = f"<dir>{NO_CJK_FONTS}</dir>\n<cachedir>{folder}/cache</cachedir>\n"
    text = text.replace("<fontconfig>", "<fontconfig>\n" + own, 1)
    path = os.path.join(folder, "fonts.conf")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def cjk_fonts(env):
    return subprocess.run(["fc-list", ":lang=zh", "family"], env=env, capture_output=True,
                          text=True, check=True).stdout.split("\n")[:-1]


def pictures(env, name):
    """Starts the program, calculates, and returns the pictures of window and message."""
    server, display = start_xvfb()
    env = dict(env, DISPLAY=display, LANG="C.UTF-8", LC_ALL="")
    env.pop("QT_QPA_PLATFORM", None)

    def run(*args):
        return subprocess.run(args, check=True, capture_output=True, text=True, env=env,
                              timeout=30).stdout

    def windows():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                               capture_output=True, text=True, env=env)
        return found.stdout.split()

    def click(point, dx=10, dy=10):
        run("xdotool", "mousemove", str(200 + point[0] + dx), str(139 + point[1] + dy),
            "click", "1")

    def replace_text(point, text):
        click(point)
        run("xdotool", "key", "--clearmodifiers", "ctrl+a", "BackSpace")
        if text:
            run("xdotool", "type", "--delay", "20", text)

    program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = wait_for(windows, "the main window")[0]
        time.sleep(0.5)
        for row, text in enumerate(["10", "5", "60", "20"]):
            replace_text((EDIT1[0], EDIT1[1] + row * EDIT_STEP), text)
        click(BUTTON, 70, 16)  # the focus goes to the button: no blinking caret
        time.sleep(0.5)
        shots = [os.path.join(SHOTS, f"window-{name}.png"),
                 os.path.join(SHOTS, f"message-{name}.png")]
        run("import", "-window", window, shots[0])

        replace_text(EDIT1, "")
        click(BUTTON, 70, 16)
        box = wait_for(lambda: [w for w in windows() if w != window], "the message box")[0]
        time.sleep(0.5)
        run("import", "-window", box, shots[1])
        run("xdotool", "key", "Return")
        wait_for(lambda: box not in windows(), "the box to close")
        close_window(display, int(window))
        program.wait(timeout=10)
        return shots
    finally:
        if program.poll() is None:
            program.kill()
        server.terminate()
        server.wait()


def qt6ct_dark(folder):
    """qt6ct's configuration for its darker colour scheme, as a user sets it."""
    os.makedirs(os.path.join(folder, "qt6ct"), exist_ok=True)
    with open(os.path.join(folder, "qt6ct", "qt6ct.conf"), "w", encoding="utf-8") as f:
        f.write("[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n"
                "custom_palette=true\nstyle=Fusion\n")
    return folder


def compare(a, b):
    diff = a.replace(".png", "-diff.png")
    result = subprocess.run(["compare", "-metric", "AE", a, b, diff],
                            capture_output=True, text=True)
    differing = result.stderr.strip()
    same = result.returncode == 0 and differing == "0"
    print(("ok   " if same else "FAIL ") +
          f"{os.path.basename(a)} and {os.path.basename(b)}: {differing} pixels differ")
    return same


def main():
    failures = 0
    with tempfile.TemporaryDirectory(prefix="lrc-desktop-") as folder:
        system = dict(os.environ)
        for name in ("QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "GTK_THEME"):
            system.pop(name, None)
        bare = dict(system, FONTCONFIG_FILE=private_fontconfig(folder))
        bare.pop("FONTCONFIG_PATH", None)
        if cjk_fonts(bare):
            print("FAIL the private configuration still sees a CJK font: " + str(cjk_fonts(bare)))
            return 1
        print(f"ok   without CJK fonts: fontconfig sees only {NO_CJK_FONTS}")
        installed = cjk_fonts(system)
        print("     with the system's fonts, CJK families: " + (", ".join(installed) or "none"))
        reference = pictures(system, "with-cjk")
        variants = {
            "without-cjk": bare,
            "qt6ct-darker": dict(system, QT_QPA_PLATFORMTHEME="qt6ct",
                                 XDG_CONFIG_HOME=qt6ct_dark(os.path.join(folder, "config"))),
            "gtk-adwaita-dark": dict(system, QT_QPA_PLATFORMTHEME="gtk3",
                                     GTK_THEME="Adwaita:dark"),
        }
        for name, env in variants.items():
            for a, b in zip(reference, pictures(env, name)):
                failures += not compare(a, b)
    print("screenshots in " + SHOTS)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
