#!/usr/bin/env python3
"""The main window under a real window manager.

Run inside an X server of the screen's size (xvfb-run -s "-screen 0 WxHx24"). Starts openbox
with a margin at the top, as a panel would leave, then the program at scales 1, 1.25 and 1.5,
each fresh and with a remembered size larger than the screen, and checks what the window
manager shows once the window has settled: the frame (caption bar and borders included) lies
whole inside the free area, its top-left on the screen; a fresh window that fits keeps its
designed size. Pictures of the screen go to the folder named by GASCALC_WM_PICTURES, if any.

    window_manager_fit.py GASCALC
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SCALES = ("1", "1.25", "1.5")
DESIGNED = (603, 722)  # the window's inside at its designed size, in logical pixels
PANEL = 24  # the top margin openbox keeps free
TITLE = "Расчет погрешностей"
OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>%d</top><bottom>0</bottom><left>0</left><right>0</right></margins>
</openbox_config>
""" % PANEL


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=False).stdout


def numbers(text):
    return [int(n) for n in re.findall(r"-?\d+", text)]


def work_area():
    """The free area openbox announces: x, y, width, height."""
    values = numbers(run("xprop", "-root", "_NET_WORKAREA").partition("=")[2])
    return tuple(values[:4]) if len(values) >= 4 else None


def main_window():
    """The main window's id, or None."""
    for line in run("xwininfo", "-root", "-tree").splitlines():
        match = re.match(r'\s*(0x[0-9a-f]+) "([^"]*)"', line)
        if match and TITLE in match.group(2):
            return match.group(1)
    return None


def frame_of(window):
    """The frame as the window manager draws it: x, y, width, height; None until framed."""
    info = run("xwininfo", "-id", window)
    fields = {}
    for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height",
                "Map State"):
        match = re.search(re.escape(key) + r":\s*(\S+)", info)
        if not match:
            return None
        fields[key] = match.group(1)
    if fields["Map State"] != "IsViewable":
        return None
    extents = numbers(run("xprop", "-id", window, "_NET_FRAME_EXTENTS").partition("=")[2])
    if len(extents) != 4:
        return None
    left, right, top, bottom = extents
    x, y = int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])
    width, height = int(fields["Width"]), int(fields["Height"])
    return (x - left, y - top, width + left + right, height + top + bottom), (width, height)


def settled(process, timeout=30):
    """The frame and inside of the main window once unchanged for a second."""
    seen, since, deadline = None, None, time.time() + timeout
    while time.time() < deadline:
        if process.poll() is not None:
            raise RuntimeError("gascalc ended with %d" % process.returncode)
        window = main_window()
        now = frame_of(window) if window else None
        if now is not None and now == seen:
            if time.time() - since >= 1.0:
                return now
        else:
            seen, since = now, time.time()
        time.sleep(0.1)
    raise RuntimeError("the window did not settle: %s" % (seen,))


def start_window_manager(folder):
    config = os.path.join(folder, "rc.xml")
    with open(config, "w", encoding="utf-8") as out:
        out.write(OPENBOX_CONFIG)
    # Seen twice in CI runs: openbox not announcing its work area within a minute while the
    # next run started at once. Each try gets 20 s; a stuck one is killed and started again.
    errors = ""
    for _ in range(3):
        log = os.path.join(folder, "openbox.log")
        with open(log, "w", encoding="utf-8") as err:
            manager = subprocess.Popen(["openbox", "--replace", "--config-file", config],
                                       stdout=subprocess.DEVNULL, stderr=err)
        deadline = time.time() + 20
        while time.time() < deadline and manager.poll() is None:
            area = work_area()
            if area and area[1] == PANEL:
                return manager
            time.sleep(0.1)
        manager.kill()
        manager.wait()
        with open(log, encoding="utf-8", errors="replace") as err:
            errors += err.read()[-2000:]
    raise RuntimeError("openbox did not start: " + errors)


def check(gascalc, scale, remembered, folder, screen, area, pictures, attempt=1):
    home = os.path.join(folder, "home-%s-%s-%d" % (scale, remembered, attempt))
    config = os.path.join(home, "config", "gascalc")
    os.makedirs(config)
    if remembered:
        with open(os.path.join(config, "gascalc.conf"), "w", encoding="utf-8") as out:
            out.write("[mainWindow]\nsize=@Size(%d %d)\n" % remembered)
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=scale,
                       XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_DATA_HOME=os.path.join(home, "data"),
                       XDG_CACHE_HOME=os.path.join(home, "cache"))
    environment.pop("QT_SCREEN_SCALE_FACTORS", None)
    process = subprocess.Popen([gascalc], env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    try:
        (x, y, width, height), inside = settled(process)
        name = "%s at %s%s" % (screen, scale, ", remembered %dx%d" % remembered if remembered else "")
        if pictures:
            run("import", "-window", "root", os.path.join(
                pictures, "%s-%s%s.png" % (screen, scale, "-remembered" if remembered else "")))
        ax, ay, aw, ah = area
        problems = []
        if x < ax or y < ay:
            problems.append("top-left %d,%d outside the free area from %d,%d" % (x, y, ax, ay))
        if x + width > ax + aw or y + height > ay + ah:
            problems.append("frame to %d,%d beyond the free area's %d,%d"
                            % (x + width, y + height, ax + aw, ay + ah))
        factor = float(scale)
        designed = tuple(round(d * factor) for d in DESIGNED)
        room = (aw - (width - inside[0]), ah - (height - inside[1]))
        fits = designed[0] <= room[0] and designed[1] <= room[1]
        if not remembered and fits and any(abs(a - b) > 1 for a, b in zip(inside, designed)):
            problems.append("inside %dx%d, designed %dx%d" % (inside + designed))
        if designed[1] > room[1] and inside[1] < room[1] - 1:
            problems.append("scrolling, yet %d of %d free rows used" % (inside[1], room[1]))
        print("%-34s frame %4d,%-4d %4dx%-4d inside %4dx%-4d %s" % (
            name, x, y, width, height, inside[0], inside[1],
            "ok" if not problems else "; ".join(problems)))
        return not problems
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()


def main():
    gascalc = os.path.abspath(sys.argv[1])
    for tool in ("openbox", "xwininfo", "xprop"):
        if shutil.which(tool) is None:
            print("window_manager_fit: %s is missing (scripts/install-deps.sh installs it)" % tool)
            return 1
    pictures = os.environ.get("GASCALC_WM_PICTURES")
    root = run("xwininfo", "-root")
    screen = "%dx%d" % (numbers(re.search(r"Width:\s*\d+", root).group(0))[0],
                        numbers(re.search(r"Height:\s*\d+", root).group(0))[0])
    folder = tempfile.mkdtemp()
    manager = start_window_manager(folder)
    try:
        area = work_area()
        good = True
        for scale in SCALES:
            for remembered in (None, (3000, 3000)):
                # openbox now and then moves a window it has just framed without telling it
                # (seen about once in a dozen runs, with a remembered size larger than the
                # screen): a case is started again once before it counts as failed.
                passed = check(gascalc, scale, remembered, folder, screen, area, pictures)
                if not passed:
                    print("  started again")
                    passed = check(gascalc, scale, remembered, folder, screen, area, pictures, 2)
                good = passed and good
        return 0 if good else 1
    finally:
        manager.terminate()
        manager.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
