#!/usr/bin/env python3
"""Start-up time and peak memory of the calculator against a bare Qt Widgets window.

Each run starts the program in a fresh Xvfb, watches its top-level window with the X
DAMAGE extension, and takes as "fully drawn" the last drawing before the window stays
still for QUIET seconds. Peak memory is the process's VmHWM just before the window is
closed. The two programs alternate; medians and ratios are printed.

Usage: startup_bench.py CALCULATOR BARE-WINDOW [RUNS]
"""

import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display as xdisplay
from Xlib.ext import damage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "x11"))
from xserver import start_xvfb  # noqa: E402

QUIET = 1.0


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def measure(program):
    server, name = start_xvfb()
    try:
        conn = xdisplay.Display(name)
        # Windows Qt makes and destroys before they can be watched are of no interest.
        conn.set_error_handler(lambda *args: None)
        conn.damage_query_version()  # the extension answers nothing before this
        root = conn.screen().root
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        conn.sync()
        env = dict(os.environ, DISPLAY=name)
        env.pop("QT_QPA_PLATFORM", None)
        start = time.monotonic()
        child = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        watched = set()
        last_damage = None
        deadline = start + 30
        while time.monotonic() < deadline:
            if last_damage and time.monotonic() - last_damage > QUIET:
                break
            if not conn.pending_events():
                time.sleep(0.002)
                continue
            event = conn.next_event()
            if event.type == X.CreateNotify and event.window.id not in watched:
                # Every top-level window the program makes; drawing only starts once mapped.
                watched.add(event.window.id)
                event.window.damage_create(damage.DamageReportRawRectangles)
            elif event.type == conn.extension_event.DamageNotify:
                last_damage = time.monotonic()
        if last_damage is None:
            raise SystemExit(f"{program}: no drawing seen")
        drawn = last_damage - start
        memory = peak_kib(child.pid)
        child.terminate()
        child.wait(timeout=10)
        conn.close()
        return drawn, memory
    finally:
        server.terminate()
        server.wait()


def main():
    calculator, bare = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    results = {calculator: [], bare: []}
    measure(bare)  # warms the caches both use: fonts, Qt's plugins
    for _ in range(runs):
        for program in (calculator, bare):
            results[program].append(measure(program))

    def medians(program):
        times, memories = zip(*results[program])
        return statistics.median(times), statistics.median(memories)

    (ct, cm), (bt, bm) = medians(calculator), medians(bare)
    print(f"runs: {runs} each, alternating")
    print(f"calculator: fully drawn after {ct * 1000:.0f} ms, peak memory {cm / 1024:.1f} MiB")
    print(f"bare window: fully drawn after {bt * 1000:.0f} ms, peak memory {bm / 1024:.1f} MiB")
    print(f"ratio start-up: {ct / bt:.2f} (goal <= 1.5)")
    print(f"ratio memory:   {cm / bm:.2f} (goal <= 1.3)")


if __name__ == "__main__":
    main()
