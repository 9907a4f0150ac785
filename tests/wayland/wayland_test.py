#!/usr/bin/env python3
"""The Linux program on a Wayland desktop: Weston, headless, where Qt draws the window's
title bar. The window survives a maximise request (the widget test Wayland.*, run on
Weston), the real program runs there, and on a Wayland desktop without Qt's Wayland support
the program says in one line what is missing (status 1), while another cause keeps Qt's
own message.

Usage: wayland_test.py PATH-TO-lightning-rod-calculator PATH-TO-ui_tests
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from xserver import wait_for

PROGRAM, UI_TESTS = sys.argv[1], sys.argv[2]
PLATFORMS = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms"
NO_WAYLAND_LINE = ("lightning-rod-calculator: this Wayland desktop needs Qt's Wayland support "
                   "to show the window; install the package qt6-wayland.")

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def base_env(runtime):
    """A desktop of nothing but Wayland: no DISPLAY, no X11 session; the sanitizers' options
    of the test run kept."""
    env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "XDG_RUNTIME_DIR": runtime}
    for name, value in os.environ.items():
        if name == "HOME" or name.endswith("SAN_OPTIONS"):
            env[name] = value
    return env


# Qt's Wayland plugin loads EGL to learn whether it may draw the title bar. Pinned to Mesa's
# software rendering, the same libraries load whatever GPU and driver the machine has, or
# none; tests/lsan.supp names what Mesa leaves behind.
SOFTWARE_EGL = {"__EGL_VENDOR_LIBRARY_FILENAMES": "/usr/share/glvnd/egl_vendor.d/50_mesa.json",
                "LIBGL_ALWAYS_SOFTWARE": "1"}


def on_weston(runtime, socket):
    env = dict(base_env(runtime), WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland",
               **SOFTWARE_EGL)
    result = subprocess.run([UI_TESTS, "--gtest_filter=Wayland.*"], env=env,
                            capture_output=True, text=True, timeout=120)
    print(result.stdout[-2000:] + result.stderr[-2000:])
    check(result.returncode == 0 and "[  PASSED  ] 1 test" in result.stdout,
          "Qt draws the title bar; a maximise request leaves the window at its size, the "
          "program running")

    program = subprocess.Popen([PROGRAM], env=dict(base_env(runtime), WAYLAND_DISPLAY=socket,
                                                   XDG_SESSION_TYPE="wayland", **SOFTWARE_EGL),
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    time.sleep(3)
    running = program.poll() is None
    program.terminate()
    _, stderr = program.communicate(timeout=30)
    check(running, f"the program runs on Weston (stderr: {stderr.strip()[-300:]!r})")


def without_wayland_support(runtime, socket):
    """Qt's Wayland plugin hidden, in a mount namespace of our own, behind a copy of the
    platform plugins without it."""
    if subprocess.run(["unshare", "-rm", "true"], capture_output=True).returncode != 0:
        print("skip no mount namespace here to hide Qt's Wayland plugin in")
        return
    with tempfile.TemporaryDirectory(prefix="lrc-platforms-") as folder:
        for name in os.listdir(PLATFORMS):
            if "wayland" not in name:
                shutil.copy(os.path.join(PLATFORMS, name), folder)
        cases = [
            ("QT_QPA_PLATFORM=wayland", {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": socket}),
            ("a Wayland session", {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": socket}),
            ("only WAYLAND_DISPLAY", {"WAYLAND_DISPLAY": socket}),
        ]
        for what, extra in cases:
            env = dict(base_env(runtime), **extra)
            result = subprocess.run(
                ["unshare", "-rm", "sh", "-c", f'mount --bind "$0" {PLATFORMS} && exec "$1"',
                 folder, PROGRAM], env=env, capture_output=True, text=True, timeout=60)
            lines = result.stderr.splitlines()
            check(result.returncode == 1 and lines == [NO_WAYLAND_LINE],
                  f"without Qt's Wayland support, {what}: one line and status 1 "
                  f"(got {result.returncode}, {lines!r})")


def other_cause(runtime):
    """Wayland support there, but no compositor behind WAYLAND_DISPLAY: not a missing
    package, so Qt says what went wrong in its own words."""
    env = dict(base_env(runtime), QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY="lrc-nothing-here")
    result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=60)
    check(result.returncode != 0 and NO_WAYLAND_LINE not in result.stderr
          and "wayland" in result.stderr.lower(),
          f"no compositor: Qt's own message (status {result.returncode})")


def main():
    runtime = tempfile.mkdtemp(prefix="lrc-wayland-")
    os.chmod(runtime, 0o700)
    socket = "lrc-weston"
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", f"--socket={socket}",
                               "--idle-time=0", "--width=1280", "--height=1024"],
                              env=base_env(runtime), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: os.path.exists(os.path.join(runtime, socket)), "Weston", 30)
        on_weston(runtime, socket)
        without_wayland_support(runtime, socket)
        other_cause(runtime)
    finally:
        weston.terminate()
        try:
            weston.wait(timeout=10)
        except subprocess.TimeoutExpired:
            weston.kill()
        shutil.rmtree(runtime, ignore_errors=True)
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
