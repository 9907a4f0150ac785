#!/usr/bin/env python3
"""Start-up time and peak memory of the calculator against its first page written by hand
in Qt Widgets (bench/hand_written_qt_window.cpp).

Each run starts the program in a fresh Xvfb, watches its top-level window with the X
DAMAGE extension, and takes as "fully drawn" the last drawing before the window stays
still for QUIET seconds. Peak memory is the process's VmHWM just before the window is
closed. The two programs alternate; medians and ratios are printed.

Usage: startup_bench.py CALCULATOR HAND-WRITTEN-WINDOW [RUNS]
"""

import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_watch import Watch, peak_kib, start_xvfb  # noqa: E402


def measure(program):
    server, name = start_xvfb()
    try:
        watch = Watch(name)
        env = dict(os.environ, DISPLAY=name)
        env.pop("QT_QPA_PLATFORM", None)
        child, _, drawn = watch.start(lambda: subprocess.Popen(
            [program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        memory = peak_kib(child.pid)
        child.terminate()
        child.wait(timeout=10)
        watch.close()
        return drawn, memory
    finally:
        server.terminate()
        server.wait()


def main():
    calculator, hand_written = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    results = {calculator: [], hand_written: []}
    measure(hand_written)  # warms the caches both use: fonts, Qt's plugins
    for _ in range(runs):
        for program in (calculator, hand_written):
            results[program].append(measure(program))

    def medians(program):
        times, memories = zip(*results[program])
        return statistics.median(times), statistics.median(memories)

    (ct, cm), (ht, hm) = medians(calculator), medians(hand_written)
    print(f"runs: {runs} each, alternating")
    print(f"calculator: fully drawn after {ct * 1000:.0f} ms, peak memory {cm / 1024:.1f} MiB")
    print(f"hand-written: fully drawn after {ht * 1000:.0f} ms, peak memory {hm / 1024:.1f} MiB")
    print(f"ratio start-up: {ct / ht:.2f} (goal <= 1.0)")
    print(f"ratio memory:   {cm / hm:.2f} (goal <= 0.9)")


if __name__ == "__main__":
    main()
