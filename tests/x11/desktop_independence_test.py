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

from window_layout import Layout
from xdriver import XDriver
from xserver import start_xvfb, wait_for

PROGRAM, SHOTS = sys.argv[1], sys.argv[2]
os.makedirs(SHOTS, exist_ok=True)
LAYOUT = Layout()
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
    x = XDriver(LAYOUT, display, base=env)
    program = subprocess.Popen([PROGRAM], env=x.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = wait_for(x.windows, "the main window")[0]
        time.sleep(0.5)
        origin = LAYOUT.client_origin(x.geometry(window))
        for edit, text in zip(LAYOUT.edits, ["10", "5", "60", "20"]):
            x.replace_text(origin, edit, text)
        x.click(origin, LAYOUT.button, 70, 16)  # the focus goes to the button: no blinking caret
        time.sleep(0.5)
        shots = [os.path.join(SHOTS, f"window-{name}.png"),
                 os.path.join(SHOTS, f"message-{name}.png")]
        x.run("import", "-window", window, shots[0])

        x.replace_text(origin, LAYOUT.edits[0], "")
        x.click(origin, LAYOUT.button, 70, 16)
        box = x.other_window(window, "the message box")
        time.sleep(0.5)
        x.run("import", "-window", box, shots[1])
        x.dismiss(box)
        x.close(window)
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
