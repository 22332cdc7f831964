#!/usr/bin/python3
"""What a screen reader hears from the running program, read through AT-SPI.

Starts a session bus, the accessibility bus (at-spi-bus-launcher, which brings
at-spi2-registryd), an Xvfb display and the program on it (xcb, the accessibility bridge
always on) in a fresh folder with a small ledger, then reads the program's accessible tree
with pyatspi as a screen reader does, and drives the program with the mouse and keys
through the X server (xdotool): the amount boxes name their rows' categories, the total
says what it is the total of, a row over the daily target is described as such, the
favourite tick boxes name their categories, the yearly summary's total is heard as
one and the settings dialog's combo boxes are heard by what they choose.

Usage: test_atspi.py PROGRAM. Exit code 77 (skipped) when Xvfb or the accessibility bus
cannot run here, or, outside CI, when a tool is missing (bash scripts/setup.sh installs
them); in CI a missing tool fails.
"""

import calendar
import ctypes
import datetime
import importlib.util
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
DEADLINE_SECONDS = 45  # the whole run; everything started is ended on the way out
START_SECONDS = 15  # for a process to come up or the program to appear on the bus
STEP_SECONDS = 5  # for the program to show what a click or a key changed
GRACE_SECONDS = 0.2  # for the further checks of a step in which one has failed

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
OVER_TARGET = "目標を超えています"


class Skip(Exception):
    pass


class Deadline(Exception):
    pass


def missing_tool(what):
    """A tool that the test needs is not installed: a skip, except in CI."""
    message = f"{what} (bash scripts/setup.sh installs it)"
    if os.environ.get("CI", "false") not in ("", "false"):
        print(f"FAIL: {message}")
        sys.exit(1)
    raise Skip(message)


# ---------------------------------------------------------------------------
# The ledger: the two files and M_sys, in CP932 as the program writes them.

DAYS_IN_MONTH = [0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
CATEGORIES = ["食費", "交通費", "光熱費"]
LEDGER = "わが家"
TARGET = 1000  # a day's 食費
# The rows of the day the program opens on: (category code, amount); code 0 is no category.
DAY_ROWS = [(1, 300), (0, 0), (1, 800), (3, 120), (0, 0)]
OTHER_DAY_AMOUNT = 5000  # 交通費 on a day of another month


def write_ledger(folder, today):
    """Writes the ledger with DAY_ROWS on today and on the next day (the program may start
    after midnight) and one amount on a day half a year away; answers what the year's
    total then is."""
    tomorrow = today + datetime.timedelta(days=1)
    other = ((today.month + 5) % 12 + 1, 1)
    days = {(d.month, d.day): DAY_ROWS for d in (today, tomorrow)}
    days[other] = [(2, OTHER_DAY_AMOUNT)]
    records = []
    for month in range(1, 13):
        for day in range(1, DAYS_IN_MONTH[month] + 1):
            rows = days.get((month, day), [])
            fields = []
            for row in range(10):
                code, amount = rows[row] if row < len(rows) else (0, 0)
                fields += [str(code), str(amount)]
            records.append(",".join(fields) + ',""\r\n')
    leap = 1 if calendar.isleap(today.year) else 0
    settings = (
        f'5,0,0,{TARGET},{leap},1,"{LEDGER}",20,"円"\r\n'
        "0,0,0,0,0,0,0,0,0,0\r\n" + "".join(f'"{c}"\r\n' for c in CATEGORIES)
    )
    files = {
        f"{LEDGER}.kzd": "".join(records),
        f"{LEDGER}_L": settings,
        "M_sys": f'1,"{LEDGER}"\r\n',
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text.encode("cp932"))
    return 2 * sum(a for _, a in DAY_ROWS) + OTHER_DAY_AMOUNT


# ---------------------------------------------------------------------------
# The processes: all in one process group, ended together.


class Processes:
    def __init__(self, logs):
        self.logs = logs
        self.group = None
        self.started = []
        # Orphans of the group (at-spi2-registryd, the accessibility bus) become ours to
        # reap instead of init's.
        PR_SET_CHILD_SUBREAPER = 36
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)

    def start(self, name, args, env, pass_fds=()):
        log = open(os.path.join(self.logs, name + ".log"), "wb")
        kwargs = {"process_group": 0 if self.group is None else self.group}
        p = subprocess.Popen(
            args, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            pass_fds=pass_fds, **kwargs
        )
        log.close()
        if self.group is None:
            self.group = p.pid
        self.started.append((name, p))
        return p

    def log(self, name):
        try:
            with open(os.path.join(self.logs, name + ".log"), "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def print_logs(self):
        for name, p in self.started:
            print(f"--- {name} (pid {p.pid}, exit code {p.returncode}):")
            print(self.log(name).rstrip()[-4000:])

    def stop(self, p, seconds=5):
        """SIGTERM to one process, SIGKILL when it is still there after seconds."""
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(seconds)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        return p.returncode

    def end_all(self):
        if self.group is None:
            return
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(self.group, sig)
            except ProcessLookupError:
                break
            until = time.monotonic() + 2
            while time.monotonic() < until and self._group_alive():
                self._reap()
                time.sleep(0.05)
        for _, p in self.started:
            if p.poll() is None:
                p.kill()
                p.wait()
        self._reap()

    def _group_alive(self):
        try:
            os.killpg(self.group, 0)
            return True
        except ProcessLookupError:
            return False

    @staticmethod
    def _reap():
        while True:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return
            if pid == 0:
                return


def read_line(fd, seconds, what):
    """The first line written to the pipe fd, within seconds."""
    data = b""
    until = time.monotonic() + seconds
    while b"\n" not in data:
        left = until - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise Skip(f"{what} did not start within {seconds} s")
        chunk = os.read(fd, 256)
        if not chunk:
            raise Skip(f"{what} ended without starting")
        data += chunk
    os.close(fd)
    return data.split(b"\n")[0].decode().strip()


def started_with_pipe(procs, name, args, env, what):
    r, w = os.pipe()
    procs.start(name, [a.replace("FD", str(w)) for a in args], env, pass_fds=(w,))
    os.close(w)
    try:
        return read_line(r, START_SECONDS, what)
    except Skip as e:
        raise Skip(f"{e}: {procs.log(name).strip()}")


def poll(what, seconds=START_SECONDS):
    """Calls what() until it answers something true; answers that, or None."""
    until = time.monotonic() + seconds
    while True:
        try:
            value = what()
        except Exception:  # noqa: BLE001 - an object can be gone between two calls
            value = None
        if value or time.monotonic() >= until:
            return value
        time.sleep(0.05)


# ---------------------------------------------------------------------------
# The checks.


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.waited_out = False

    def step(self):
        """A click or a key follows: the checks after it wait for the program again."""
        self.waited_out = False

    def expect(self, what, read, expected):
        """Reads read() until it is expected or STEP_SECONDS have passed. Once one check
        of a step has waited that long, the others of the step look only briefly, so that
        a program that says nothing fails in time."""
        until = time.monotonic() + (GRACE_SECONDS if self.waited_out else STEP_SECONDS)
        while True:
            try:
                actual = read()
            except Exception as e:  # noqa: BLE001
                actual = f"<{type(e).__name__}: {e}>"
            if actual == expected or time.monotonic() >= until:
                break
            time.sleep(0.05)
        if actual == expected:
            self.passed += 1
            print(f"ok   {what}: {actual!r}")
        else:
            self.failed += 1
            self.waited_out = True
            print(f"FAIL {what}: {actual!r}, expected {expected!r}")
        return actual == expected


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=STEP_SECONDS)


def run(program):
    for tool in ("Xvfb", "dbus-daemon", "xdotool"):
        if shutil.which(tool) is None:
            missing_tool(f"{tool} is not installed")
    if not os.access(AT_SPI_BUS_LAUNCHER, os.X_OK):
        missing_tool(f"{AT_SPI_BUS_LAUNCHER} (at-spi2-core) is not installed")
    if importlib.util.find_spec("pyatspi") is None:
        missing_tool(f"pyatspi (python3-pyatspi) is missing for {sys.executable}")
    if not os.access(program, os.X_OK):
        print(f"FAIL: no program {program}")
        return 1

    with tempfile.TemporaryDirectory(prefix="mirute-atspi-") as tmp:
        dirs = {}
        for name in ("home", "runtime", "config", "data", "state", "cache", "ledger", "logs"):
            dirs[name] = os.path.join(tmp, name)
            os.mkdir(dirs[name], 0o700)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "XDG_", "DBUS_", "AT_SPI", "WAYLAND"))}
        env.update(HOME=dirs["home"], XDG_RUNTIME_DIR=dirs["runtime"],
                   XDG_CONFIG_HOME=dirs["config"], XDG_DATA_HOME=dirs["data"],
                   XDG_STATE_HOME=dirs["state"], XDG_CACHE_HOME=dirs["cache"],
                   LC_ALL="C.UTF-8")
        env.pop("DISPLAY", None)

        procs = Processes(dirs["logs"])
        code = 1
        try:
            code = session(program, procs, env, dirs)
            return code
        finally:
            signal.alarm(0)  # the ending is not cut short
            procs.end_all()
            if code != 0:
                procs.print_logs()


def session(program, procs, env, dirs):
    bus = started_with_pipe(procs, "dbus", ["dbus-daemon", "--session", "--nofork",
                                            "--print-address=FD"], env, "The session bus")
    env["DBUS_SESSION_BUS_ADDRESS"] = bus
    # -noreset: by default the server resets when its last client leaves, and drops a client
    # that is connecting just then (the launcher and libatspi connect and leave).
    display = started_with_pipe(procs, "xvfb", ["Xvfb", "-displayfd", "FD", "-nolisten", "tcp",
                                                "-noreset", "-screen", "0", "1280x1024x24"],
                                env, "Xvfb")
    env["DISPLAY"] = ":" + display
    procs.start("at-spi-bus-launcher", [AT_SPI_BUS_LAUNCHER, "--launch-immediately"], env)

    # pyatspi and Gio meet the buses through these.
    os.environ.update({k: env[k] for k in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY",
                                           "XDG_RUNTIME_DIR")})
    for k in ("AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY"):
        os.environ.pop(k, None)
    from gi.repository import Gio, GLib

    session_bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def a11y_address():
        owned = session_bus.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
            Gio.DBusCallFlags.NO_AUTO_START, 1000, None).unpack()[0]
        if not owned:
            return None
        return session_bus.call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None,
            Gio.DBusCallFlags.NO_AUTO_START, 1000, None).unpack()[0]

    if not poll(a11y_address):
        raise Skip("the AT-SPI bus did not start: " + procs.log("at-spi-bus-launcher").strip())

    import pyatspi

    pyatspi.setTimeout(3000, START_SECONDS * 1000)
    pyatspi.Registry.getDesktop(0)  # libatspi meets the buses now, before the program starts

    today = datetime.date.today()
    year_total = write_ledger(dirs["ledger"], today)
    env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    began = time.monotonic()
    app_process = procs.start("mirutecho", [program, "--folder", dirs["ledger"]], env)

    def application():
        if app_process.poll() is not None:
            return "ended"
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == app_process.pid:
                # Read afresh on every call: what is checked is what the program says now.
                app.set_cache_mask(pyatspi.cache.NONE)
                for frame in app:
                    if frame.getRole() == pyatspi.ROLE_FRAME and frame.childCount > 0:
                        return frame
        return None

    frame = poll(application)
    if frame == "ended" or frame is None:
        print(f"FAIL: the program did not appear on the AT-SPI bus within {START_SECONDS} s "
              f"(exit code {app_process.poll()}): {procs.log('mirutecho').strip()}")
        return 1
    print(f"the program is on the AT-SPI bus after {time.monotonic() - began:.1f} s")

    checks = Checks()
    check_window(checks, pyatspi, frame, year_total)
    check_settings(checks, pyatspi, frame)

    code = procs.stop(app_process)
    if code != 0:
        print(f"FAIL: the program ended with {code} on SIGTERM: {procs.log('mirutecho').strip()}")
        checks.failed += 1
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


def descendants(root):
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        stack.extend(reversed([c for c in node if c is not None]))


def find(root, test, what):
    found = poll(lambda: next((n for n in descendants(root) if test(n)), None), STEP_SECONDS)
    if found is None:
        raise AssertionError(f"no {what} in the accessible tree")
    return found


def click(pyatspi, node):
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")


def showing(pyatspi, node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def choose(pyatspi, frame, menu, entry):
    """Clicks the menu bar's menu and then its entry, as a person does."""
    bar = find(frame, lambda n: n.getRole() == pyatspi.ROLE_MENU_BAR, "menu bar")
    title = find(bar, lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name == menu, menu)
    popup = title[0]
    click(pyatspi, title)
    if not poll(lambda: showing(pyatspi, popup), STEP_SECONDS):
        raise AssertionError(f"the menu {menu} did not open")
    item = find(popup, lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name == entry, entry)
    click(pyatspi, item)
    poll(lambda: not showing(pyatspi, popup), STEP_SECONDS)


def check_window(checks, pyatspi, frame, year_total):
    def sibling_after(node):
        return node.parent[node.getIndexInParent() + 1]

    # Row n's caption says "n行目の項目" as its description until it turns red; the amount
    # box follows it.
    captions, boxes = {}, {}
    for n in range(1, 6):
        captions[n] = find(frame, lambda c, n=n: c.getRole() == pyatspi.ROLE_LABEL
                           and c.description == f"{n}行目の項目", f"row {n}'s caption")
        boxes[n] = sibling_after(captions[n])
    total_caption = find(frame, lambda c: c.getRole() == pyatspi.ROLE_LABEL
                         and c.name.startswith("合計"), "total caption")
    total = sibling_after(total_caption)

    def text(node):
        return node.queryText().getText(0, -1)

    # The day as stored: each amount box is named by its row and category.
    day_total = sum(a for _, a in DAY_ROWS)
    for n, (code, amount) in enumerate(DAY_ROWS, start=1):
        category = CATEGORIES[code - 1] if code else ""
        spoken = f"{n}行目 {category}の金額" if category else f"{n}行目の金額"
        checks.expect(f"money({n}) name", lambda n=n: boxes[n].name, spoken)
        checks.expect(f"money({n}) text", lambda n=n: text(boxes[n]), str(amount) if amount else "")
    checks.expect("Label4 name on the day", lambda: total.name, f"その日の合計 {day_total}")
    checks.expect("money(3) description below the target", lambda: boxes[3].description, "")

    # A 0 typed after row 3's 800: 8000 is over the day's 1000 for 食費.
    checks.step()
    click(pyatspi, boxes[3])
    checks.expect("money(3) focused after a click",
                  lambda: boxes[3].getState().contains(pyatspi.STATE_FOCUSED), True)
    checks.step()
    xdotool("key", "--delay", "20", "End", "0")
    checks.expect("money(3) text after typing", lambda: text(boxes[3]), "8000")
    checks.expect("Label(3) description over the target", lambda: captions[3].description,
                  OVER_TARGET)
    checks.expect("money(3) description over the target", lambda: boxes[3].description,
                  OVER_TARGET)
    checks.expect("Label(3) name over the target", lambda: captions[3].name, "食費")
    checks.expect("money(1) description, 食費 below the target", lambda: boxes[1].description, "")
    checks.expect("Label4 name after typing", lambda: total.name,
                  f"その日の合計 {day_total - 800 + 8000}")
    checks.step()
    xdotool("key", "BackSpace")
    checks.expect("Label(3) description back below the target", lambda: captions[3].description,
                  "3行目の項目")
    checks.expect("money(3) description back below the target", lambda: boxes[3].description, "")

    # The favourite rows: each tick box is named by its category.
    checks.step()
    choose(pyatspi, frame, "設定", "いつも使う項目")
    panel = find(frame, lambda n: n.getRole() == pyatspi.ROLE_PANEL
                 and n.name == "いつも使う項目" and showing(pyatspi, n), "favourite rows panel")
    ticks = [c for c in panel if c.getRole() == pyatspi.ROLE_CHECK_BOX]
    checks.expect("favourite tick boxes", lambda: len(ticks), 10)
    for i, category in enumerate(CATEGORIES):
        checks.expect(f"Check({i}) name", lambda i=i: ticks[i].name, category)
    checks.expect("Check(0) focused in the opened panel",
                  lambda: ticks[0].getState().contains(pyatspi.STATE_FOCUSED), True)
    cancel = find(panel, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                  and n.name == "キャンセル", "キャンセル")
    checks.step()
    click(pyatspi, cancel)
    checks.expect("favourite rows panel closed", lambda: showing(pyatspi, panel), False)

    # The year: row n shows category n, and the total is heard as the year's.
    checks.step()
    choose(pyatspi, frame, "集計", "一年の集計")
    checks.expect("Label4 name in the year", lambda: total.name, f"一年の合計 {year_total}")
    for n, category in enumerate(CATEGORIES, start=1):
        checks.expect(f"money({n}) name in the year", lambda n=n: boxes[n].name,
                      f"{n}行目 {category}の金額")
    checks.expect("money(4) name in the year", lambda: boxes[4].name, "4行目の金額")


def check_settings(checks, pyatspi, frame):
    """The settings dialog's combo boxes are heard by what they choose, not by what they
    show (１日, 食費, 円); Esc closes the dialog as キャンセル does."""
    checks.step()
    choose(pyatspi, frame, "設定", "一般の設定")
    app = frame.parent
    dialog = find(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG and n.name == "設定"
                  and showing(pyatspi, n), "settings dialog")
    combos = [n for n in descendants(dialog) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
    checks.expect("settings combo box names", lambda: [c.name for c in combos],
                  ["目標の期間", "目標の項目", "通貨"])
    amount = find(dialog, lambda n: n.getRole() == pyatspi.ROLE_TEXT and n.name == "目標の金額",
                  "target amount box")
    checks.step()
    click(pyatspi, amount)
    checks.expect("target amount box focused after a click",
                  lambda: amount.getState().contains(pyatspi.STATE_FOCUSED), True)
    checks.step()
    xdotool("key", "Escape")
    checks.expect("settings dialog closed by Esc", lambda: any(
        n.getRole() == pyatspi.ROLE_DIALOG and n.name == "設定" and showing(pyatspi, n)
        for n in app), False)


def main():
    if len(sys.argv) != 2:
        print("usage: test_atspi.py PROGRAM", file=sys.stderr)
        return 2

    def on_alarm(signum, frame):
        raise Deadline()

    def on_term(signum, frame):
        raise SystemExit(1)

    signal.signal(signal.SIGALRM, on_alarm)
    signal.signal(signal.SIGTERM, on_term)
    signal.alarm(DEADLINE_SECONDS)
    began = time.monotonic()
    try:
        code = run(os.path.abspath(sys.argv[1]))
    except Skip as e:
        print(f"SKIPPED: {e}")
        return SKIP
    except Deadline:
        print(f"FAIL: not done within {DEADLINE_SECONDS} s")
        return 1
    except AssertionError as e:
        print(f"FAIL: {e}")
        return 1
    finally:
        signal.alarm(0)
    print(f"done in {time.monotonic() - began:.1f} s")
    return code


if __name__ == "__main__":
    sys.exit(main())
