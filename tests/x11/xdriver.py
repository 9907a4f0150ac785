"""A user's hands on the program's window on one X display: the mouse and keyboard through
xdotool, the clipboard through xclip."""

import os
import subprocess
import time

from window_layout import TITLE
from xserver import close_window, wait_for


class XDriver:
    """Drives the windows titled as the program's on display, at the layout's dpi. env is
    the environment to start the program with too: the display, the locale, and no platform
    forced on Qt."""

    def __init__(self, layout, display, lang="C.UTF-8", base=os.environ):
        self.layout, self.display = layout, display
        self.env = dict(base, DISPLAY=display, LANG=lang, LC_ALL="")
        self.env.pop("QT_QPA_PLATFORM", None)

    def run(self, *args, **kwargs):
        return subprocess.run(args, check=True, capture_output=True, text=True, env=self.env,
                              timeout=30, **kwargs).stdout

    def key(self, *keys):
        self.run("xdotool", "key", "--clearmodifiers", *keys)

    def windows(self):
        """The program's visible windows: the main window and any box over it."""
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                                capture_output=True, text=True, env=self.env)
        return result.stdout.split()

    def other_window(self, window, what="a box over the window"):
        return wait_for(lambda: [w for w in self.windows() if w != window], what)[0]

    def dismiss(self, box):
        self.run("xdotool", "key", "Return")
        wait_for(lambda: box not in self.windows(), "the box to close")

    def close(self, window):
        close_window(self.display, int(window))

    def geometry(self, window):
        info = self.run("xwininfo", "-id", window)
        fields = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def click(self, origin, point, dx=10, dy=10):
        S = self.layout.scale
        self.run("xdotool", "mousemove", str(origin[0] + point[0] + S(dx)),
                 str(origin[1] + point[1] + S(dy)), "click", "1")

    def select_all(self):
        # End, then Shift+Home: every edit box knows these keys, where Ctrl+A is not universal
        # (Wine's edit control ignores it).
        self.key("End", "shift+Home")

    def replace_text(self, origin, point, text):
        self.click(origin, point)
        self.select_all()
        self.key("BackSpace")
        if text:
            self.run("xdotool", "type", "--delay", "20", text)

    def set_clipboard(self, data):
        """Puts bytes on the clipboard as a spreadsheet does; xclip serves them until another
        program takes the clipboard."""
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=data, check=True,
                       env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=30)

    def paste_text(self, origin, point, data):
        self.set_clipboard(data)
        self.click(origin, point)
        self.select_all()
        self.key("ctrl+v")
        time.sleep(0.2)

    def read_text(self, origin, point):
        self.click(origin, point)
        self.select_all()
        self.key("ctrl+c")
        time.sleep(0.2)
        return self.run("xclip", "-o", "-selection", "clipboard")
