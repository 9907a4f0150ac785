"""Watching a program's windows come up: when its first window is mapped and when its
drawing stops, seen through the X DAMAGE extension. Shared by the start-up benchmarks."""

import os
import sys
import time

from Xlib import X, display as xdisplay
from Xlib.ext import damage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "x11"))
from xserver import start_xvfb  # noqa: E402,F401  (for the benchmarks that import this)

# How long a window must stay still to count as fully drawn.
QUIET = 1.0


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


class Watch:
    """An X connection to display, listening for top-level windows from now on."""

    def __init__(self, display):
        self.conn = xdisplay.Display(display)
        # Windows made and destroyed before they can be watched are of no interest.
        self.conn.set_error_handler(lambda *args: None)
        self.conn.damage_query_version()  # the extension answers nothing before this
        self.conn.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.conn.sync()

    def close(self):
        self.conn.close()

    def start(self, launch, min_size=(0, 0), until_drawn=True):
        """Calls launch(), which starts the program and returns its process, and watches
        the top-level windows it makes from then on. Returns (process, mapped, drawn):
        seconds from the call to the first mapping of one at least min_size big, and to the
        last drawing into them before QUIET seconds without any (not waited for unless
        until_drawn)."""
        while self.conn.pending_events():  # anything from an earlier program
            self.conn.next_event()
        start = time.monotonic()
        process = launch()
        sizes = {}  # of each watched window, as last created or configured
        mapped = last_damage = None
        deadline = start + 30
        while time.monotonic() < deadline:
            # Drawing shows only once the window is mapped.
            if mapped and (not until_drawn or
                           time.monotonic() - max(mapped, last_damage or 0) > QUIET):
                break
            if not self.conn.pending_events():
                time.sleep(0.001)
                continue
            event = self.conn.next_event()
            now = time.monotonic()
            if event.type == X.CreateNotify and event.window.id not in sizes:
                # Every top-level window the program makes; drawing only starts once mapped.
                sizes[event.window.id] = (event.width, event.height)
                event.window.damage_create(damage.DamageReportRawRectangles)
            elif event.type == X.ConfigureNotify and event.window.id in sizes:
                sizes[event.window.id] = (event.width, event.height)
            elif event.type == X.MapNotify and mapped is None and event.window.id in sizes:
                width, height = sizes[event.window.id]
                if width >= min_size[0] and height >= min_size[1]:
                    mapped = now
            elif (event.type == self.conn.extension_event.DamageNotify
                  and event.drawable.id in sizes):
                # Not windows of earlier programs still about, such as a blinking caret's.
                last_damage = now
        if mapped is None:
            raise SystemExit(f"{launch}: no window mapped")
        return process, mapped - start, max(mapped, last_damage or 0) - start
