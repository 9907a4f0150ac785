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
