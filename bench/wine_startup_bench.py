#!/usr/bin/env python3
"""Start-up time and peak memory of the Windows program under Wine against a hand-written
Win32 window with the same manifest, controls and fonts (bench/hand_written_window.cpp).

One Wine session (tests/wine/wine-test: its own Xvfb, a persistent wineserver and Wine's
helper processes) is started first, with Wine's Notepad open in it: as Explorer does on
Windows, it keeps Wine's desktop process, which would otherwise end with each program and
start again with the next. So what is measured is each program's own start:
from starting it to its main window being mapped, and to the last drawing before the
window stays still (X DAMAGE), and the peak memory (VmHWM) of its process. The two
programs alternate; medians and ratios are printed.

Usage: wine_startup_bench.py PROGRAM.exe HAND-WRITTEN.exe PREFIX [RUNS]
"""

import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_watch import Watch, peak_kib  # noqa: E402

WINE_TEST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "wine",
                         "wine-test")
# The program's client area; Wine maps smaller helper windows of its own too.
CLIENT = (704, 529)


def run(prefix, program):
    return subprocess.Popen([WINE_TEST, "run", prefix, program], stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def measure(watch, prefix, program):
    child, mapped, drawn = watch.start(lambda: run(prefix, program), CLIENT)
    # wine-test and Wine's launcher exec into the Windows process: the same pid.
    memory = peak_kib(child.pid)
    child.terminate()
    child.wait(timeout=10)
    return mapped, drawn, memory


def main():
    program, hand_written, prefix = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    subprocess.run([WINE_TEST, "start", prefix], check=True)
    try:
        with open(prefix + ".session/display") as display:
            watch = Watch(":" + display.readline().strip())
        keeper, _, _ = watch.start(lambda: run(prefix, "notepad.exe"), until_drawn=False)
        results = {program: [], hand_written: []}
        for warm_up in (program, hand_written):  # Wine's DLLs and fonts into the caches
            measure(watch, prefix, warm_up)
        for _ in range(runs):
            for name in (program, hand_written):
                results[name].append(measure(watch, prefix, name))
        keeper.terminate()
        keeper.wait(timeout=10)
        watch.close()
    finally:
        subprocess.run([WINE_TEST, "stop", prefix], check=False)

    def medians(name):
        return [statistics.median(column) for column in zip(*results[name])]

    (pm, pd, pk), (hm, hd, hk) = medians(program), medians(hand_written)
    print(f"Wine, runs: {runs} each, alternating")
    print(f"program:      mapped after {pm * 1000:.0f} ms, fully drawn after {pd * 1000:.0f} ms, "
          f"peak memory {pk / 1024:.1f} MiB")
    print(f"hand-written: mapped after {hm * 1000:.0f} ms, fully drawn after {hd * 1000:.0f} ms, "
          f"peak memory {hk / 1024:.1f} MiB")
    print(f"ratio mapped:      {pm / hm:.2f}")
    print(f"ratio fully drawn: {pd / hd:.2f}")
    print(f"ratio memory:      {pk / hk:.2f}")


if __name__ == "__main__":
    main()
