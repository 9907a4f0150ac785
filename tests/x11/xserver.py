"""A private X server for tests and benchmarks, the window manager's close request, and
waiting for what a program shows."""

import os
import subprocess
import time


def wait_for(predicate, what, seconds=15.0):
    """The first true value predicate() returns, polled until seconds have passed."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise SystemExit("timed out waiting for " + what)


def start_xvfb(size="1280x1024"):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24", "-nolisten", "tcp",
         # Without it the server resets when its last client leaves, as the check below
         # does, and refuses whoever connects during the reset.
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = pipe.readline().strip()
    if not display:
        raise SystemExit("Xvfb did not start")
    display = ":" + display
    wait_for(lambda: accepts_clients(display), f"Xvfb on {display} to accept clients")
    return server, display


def accepts_clients(display):
    """Whether a client can connect: the display number comes before the server is
    necessarily ready, and a program that found no server would say so and end."""
    from Xlib import display as xdisplay, error
    try:
        xdisplay.Display(display).close()
        return True
    except (error.DisplayError, ConnectionError, OSError):
        return False


def close_window(display, window_id):
    """Sends WM_DELETE_WINDOW, the request a window manager's close button sends."""
    from Xlib import X, display as xdisplay, protocol
    connection = xdisplay.Display(display)
    window = connection.create_resource_object("window", window_id)
    protocols = connection.intern_atom("WM_PROTOCOLS")
    delete = connection.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    # A round trip, so the server has handled the request before the connection closes.
    connection.sync()
    connection.close()
