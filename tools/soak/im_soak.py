#!/usr/bin/python3
"""Soak: Lorvane typed into at a tool's speed (or a person's) through an input method server, for minutes.

On a private Xvfb with no window manager, with its own session bus and the server (ibus, fcitx5
or uim-xim over XIM), Lorvane is typed rounds of letters: bursts of hundreds of XTest key presses
with no pause, a click into the word field now and then (with --pace person: rounds of tens of
letters, a key every 0.08-0.16 s). After each round the field is selected
and copied (Ctrl+A, Ctrl+C) and the clipboard read back: every letter typed must be there once,
in order. Meanwhile a watcher pings the window as a window manager does (_NET_WM_PING every
200 ms) and notes each answer's wait; a wait past a second is a freeze, and the program's stacks
are taken with gdb while it lasts. A third thread stops the server's processes for 3 s now and
then (SIGSTOP, SIGCONT), and kills and restarts it: once in the middle of typing, once while it
is stopped and holds keys.

    tools/soak/im_soak.py --server fcitx5 --minutes 10 --lorvane build/app/lorvane --out /tmp/soak-fcitx5

Prints a summary (also OUT/summary.json); OUT/events.log has every ping wait over 250 ms, every
action on the server and every round's result; OUT/freeze-N.txt the stacks. Exit status 1 when
a freeze over a second or a lost, doubled or misplaced letter was seen. Not part of ./test: it
takes minutes; the GUI tests cover the faults it found.
"""

import argparse
import ctypes
import difflib
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, XK, Xatom, display, error
from Xlib.ext import xtest
from Xlib.protocol import event

FREEZE_MS = 1000
PING_EVERY_MS = 200
STOP_S = 3.0

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

FCITX5_PROFILE = """[Groups/0]
Name=Default
Default Layout=us
DefaultIM=keyboard-us

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[GroupOrder]
0=Default
"""

METHOD = {"ibus": "ibus", "fcitx5": "fcitx", "uim": "uim"}


def now_ms():
    return time.monotonic() * 1000.0


def die_with_parent():
    # Every helper dies with the soak, whatever ends it.
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


class Soak:
    def __init__(self, args):
        self.args = args
        self.out = args.out
        os.makedirs(self.out, exist_ok=True)
        self.folder = tempfile.mkdtemp(prefix="qor-soak-")
        self.log_file = open(os.path.join(self.out, "events.log"), "w")
        self.log_lock = threading.Lock()
        self.t0 = now_ms()
        self.children = []
        self.server_group = None
        self.server_lock = threading.Lock()
        self.quit = threading.Event()
        # Ping figures.
        self.ping_longest = 0.0
        self.ping_count = 0
        self.freezes = []  # (start s, length ms, during what)
        self.stacks_taken = 0
        self.gdb_busy = False
        # Typing figures.
        self.rounds = 0
        self.rounds_whole = 0
        self.letters = 0
        self.clicks = 0
        # The last click's moment, across rounds: two clicks closer than the program's double-click
        # time select the field's one word, and the letters typed next replace it.
        self.last_click = 0.0
        self.faults = []
        self.actions = []
        self.current_action = "typing"

    # -- helpers ---------------------------------------------------------------------------

    def log(self, text):
        with self.log_lock:
            self.log_file.write("%9.3f %s\n" % ((now_ms() - self.t0) / 1000.0, text))
            self.log_file.flush()

    def spawn(self, argv, env=None, group=False, log_name=None):
        out = open(os.path.join(self.out, log_name), "ab") if log_name else subprocess.DEVNULL

        def pre():
            die_with_parent()
            if group:
                os.setpgid(0, 0)

        if self.args.cpus:
            argv = ["taskset", "-c", self.args.cpus] + argv
        p = subprocess.Popen(argv, env=env, stdout=out, stderr=out, stdin=subprocess.DEVNULL, preexec_fn=pre)
        self.children.append(p)
        return p

    def env(self):
        e = dict(os.environ)
        e.update({
            "DISPLAY": self.display_name,
            "DBUS_SESSION_BUS_ADDRESS": self.bus_address,
            "XDG_CONFIG_HOME": os.path.join(self.folder, "config"),
            "XDG_CACHE_HOME": os.path.join(self.folder, "cache"),
            "GSETTINGS_BACKEND": "keyfile",
            "HOME": self.folder,
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "1",
            "GTK_A11Y": "none",
            "XMODIFIERS": "@im=" + METHOD[self.args.server],
        })
        return e

    # -- the set-up ------------------------------------------------------------------------

    def start_display(self):
        r, w = os.pipe()
        pin = ["taskset", "-c", self.args.cpus] if self.args.cpus else []
        p = subprocess.Popen(pin + ["Xvfb", "-displayfd", str(w), "-noreset", "-nolisten", "tcp", "-screen", "0",
                              "1024x768x24"], pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             preexec_fn=die_with_parent)
        self.children.append(p)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            c = os.read(r, 1)
            if not c:
                raise RuntimeError("Xvfb did not start")
            number += c
        os.close(r)
        self.xvfb = p
        self.display_name = ":" + number.decode().strip()

    def start_bus(self):
        conf = os.path.join(self.folder, "bus.conf")
        with open(conf, "w") as f:
            f.write(BUS_CONFIG)
        p = subprocess.Popen(["dbus-daemon", "--config-file=" + conf, "--nofork", "--print-address=1"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
        self.children.append(p)
        self.bus_address = p.stdout.readline().decode().strip()
        if not self.bus_address:
            raise RuntimeError("dbus-daemon did not start")

    def server_offered(self, d):
        owner = d.get_selection_owner(d.intern_atom("@server=" + METHOD[self.args.server]))
        return owner != X.NONE and owner != 0

    def start_server(self, limit_s=60):
        os.makedirs(os.path.join(self.folder, "config", "fcitx5"), exist_ok=True)
        with open(os.path.join(self.folder, "config", "fcitx5", "profile"), "w") as f:
            f.write(FCITX5_PROFILE)
        with open(os.path.join(self.folder, "config", "fcitx5", "config"), "w") as f:
            f.write("[Behavior]\nActiveByDefault=True\n")
        s = self.args.server
        if s == "ibus":
            argv = ["ibus-daemon", "-x", "-r", "-p", "disable", "-E", "disable", "-c", "/usr/libexec/ibus-memconf"]
        elif s == "fcitx5":
            argv = ["fcitx5", "-r", "--disable=wayland,waylandim,notificationitem,kimpanel,ibusfrontend,"
                    "fcitx4frontend,dbusfrontend"]
        else:
            argv = ["uim-xim", "--engine=byeoru"]
        p = self.spawn(argv, env=self.env(), group=True, log_name="server.log")
        with self.server_lock:
            self.server_group = p.pid
            self.server_process = p
        d = display.Display(self.display_name)
        start = time.monotonic()
        try:
            while not self.server_offered(d):
                if time.monotonic() - start > limit_s:
                    raise RuntimeError("the %s server did not offer its method within %d s" % (s, limit_s))
                time.sleep(0.05)
        finally:
            d.close()
        if s == "ibus":
            subprocess.run(["ibus", "engine", "xkb:us::eng"], env=self.env(), timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return time.monotonic() - start

    def signal_server(self, sig):
        with self.server_lock:
            if self.server_group:
                try:
                    os.killpg(self.server_group, sig)
                except ProcessLookupError:
                    pass

    def kill_server(self):
        with self.server_lock:
            group, p = self.server_group, self.server_process
            self.server_group = None
        try:
            os.killpg(group, signal.SIGKILL)
        except ProcessLookupError:
            pass
        p.wait()

    def start_program(self):
        env = self.env()
        env["HOME"] = os.path.join(self.folder, "home")
        os.makedirs(env["HOME"], exist_ok=True)
        self.program = self.spawn([self.args.lorvane], env=env, log_name="lorvane.log")
        d = self.drive
        start = time.monotonic()
        while time.monotonic() - start < 60:
            for w in d.screen().root.query_tree().children:
                try:
                    if w.get_wm_name() == "Lorvane" and w.get_attributes().map_state == X.IsViewable:
                        self.window = w
                        return
                except error.BadWindow:
                    pass
            time.sleep(0.1)
        raise RuntimeError("Lorvane's window did not appear")

    # -- the ping watcher --------------------------------------------------------------------

    def take_stacks(self, reason):
        self.stacks_taken += 1
        name = os.path.join(self.out, "freeze-%d.txt" % self.stacks_taken)
        self.log("stacks (%s) -> %s" % (reason, name))
        with open(name, "w") as f:
            f.write("%s\n" % reason)
            f.flush()
            try:
                subprocess.run(["gdb", "-p", str(self.program.pid), "-batch", "-nx", "-ex", "set pagination off",
                                "-ex", "thread apply all bt"], stdout=f, stderr=subprocess.STDOUT, timeout=120)
            except subprocess.TimeoutExpired:
                f.write("gdb timed out\n")
        self.gdb_busy = False

    def watch_pings(self):
        d = display.Display(self.display_name)
        root = d.screen().root
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        protocols = d.intern_atom("WM_PROTOCOLS")
        ping = d.intern_atom("_NET_WM_PING")
        w = self.window.id
        waiting = []  # sending times (ms, as 32-bit stamps) of pings not answered, oldest first
        last_sent = 0.0
        frozen_since = None
        stacks_for_this = 0
        while not self.quit.is_set():
            t = now_ms()
            if t - last_sent >= PING_EVERY_MS:
                stamp = int(t) & 0xFFFFFFFF
                e = event.ClientMessage(window=w, client_type=protocols, data=(32, [ping, stamp, w, 0, 0]))
                d.send_event(w, e, event_mask=0)
                d.flush()
                last_sent = t
                waiting.append((stamp, t))
            while d.pending_events():
                e = d.next_event()
                if e.type != X.ClientMessage or e.client_type != protocols:
                    continue
                fmt, data = e.data
                if data[0] != ping or data[2] != w:
                    continue
                at = now_ms()
                # Answered in order: the pings before this one were answered with it.
                while waiting and ((data[1] - waiting[0][0]) & 0xFFFFFFFF) < 0x80000000:
                    wait = at - waiting[0][1]
                    self.ping_longest = max(self.ping_longest, wait)
                    self.ping_count += 1
                    if wait > 250:
                        self.log("ping answered after %.0f ms" % wait)
                    waiting.pop(0)
            oldest = now_ms() - waiting[0][1] if waiting else 0
            if oldest > FREEZE_MS and frozen_since is None:
                frozen_since = waiting[0][1]
                frozen_during = self.current_action
                stacks_for_this = 0
                self.log("FREEZE began (no answer for %.0f ms) during %s" % (oldest, self.current_action))
            if frozen_since is not None and not waiting:
                length = now_ms() - frozen_since
                self.freezes.append((round((frozen_since - self.t0) / 1000.0, 1), round(length), frozen_during,
                                     "stacks taken (gdb stopped it a while)" if stacks_for_this else ""))
                self.log("FREEZE ended after %.0f ms" % length)
                frozen_since = None
            # Stacks while it lasts: at 1.5 s, again at 10 s (gdb stops the program meanwhile).
            if frozen_since is not None and not self.gdb_busy and self.stacks_taken < self.args.max_stacks:
                if (stacks_for_this == 0 and oldest > 1500) or (stacks_for_this == 1 and oldest > 10000):
                    stacks_for_this += 1
                    self.gdb_busy = True
                    threading.Thread(target=self.take_stacks, args=("no ping answer for %.0f ms" % oldest,),
                                     daemon=True).start()
            time.sleep(0.005)
        if waiting:
            self.ping_longest = max(self.ping_longest, now_ms() - waiting[0][1])
        d.close()

    # -- the server's troubles -----------------------------------------------------------------

    def trouble(self):
        minutes = self.args.minutes
        total = minutes * 60.0
        # Stops every 50-70 s; one kill in the middle of typing at a third, one kill of a stopped
        # server holding keys at two thirds (the restart under keys).
        plan = []
        t = random.uniform(20, 40)
        while t < total - 20:
            plan.append((t, "stop"))
            t += random.uniform(50, 70)
        plan.append((total / 3, "kill"))
        plan.append((2 * total / 3, "kill-stopped"))
        plan.sort()
        for at, what in plan:
            if self.quit.wait(max(0, at - (time.monotonic() - self.start))):
                return
            self.current_action = what
            if what == "stop":
                self.log("server SIGSTOP")
                self.signal_server(signal.SIGSTOP)
                time.sleep(STOP_S)
                self.signal_server(signal.SIGCONT)
                self.log("server SIGCONT")
            else:
                if what == "kill-stopped":
                    self.log("server SIGSTOP (to be killed holding keys)")
                    self.signal_server(signal.SIGSTOP)
                    time.sleep(STOP_S)
                self.log("server SIGKILL")
                self.kill_server()
                took = self.start_server()
                self.log("server restarted, offered after %.2f s" % took)
            self.actions.append(what)
            self.current_action = "typing"

    # -- typing and reading back ------------------------------------------------------------------

    def key(self, keysym_name, press_release=True, down=None):
        code = self.drive.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        if down is None or down:
            xtest.fake_input(self.drive, X.KeyPress, code)
        if down is None or not down:
            xtest.fake_input(self.drive, X.KeyRelease, code)

    def chord(self, letter):
        self.key("Control_L", down=True)
        self.key(letter)
        self.key("Control_L", down=False)
        self.drive.flush()

    def click(self):
        xtest.fake_input(self.drive, X.ButtonPress, 1)
        xtest.fake_input(self.drive, X.ButtonRelease, 1)

    def read_clipboard(self, limit_s):
        """The clipboard's text once the program took it (None when it did not within limit_s)."""
        d = self.drive
        clipboard, utf8 = d.intern_atom("CLIPBOARD"), d.intern_atom("UTF8_STRING")
        prop = d.intern_atom("QOR_SOAK_CLIP")
        start = time.monotonic()
        while time.monotonic() - start < limit_s:
            owner = d.get_selection_owner(clipboard)
            if getattr(owner, "id", owner) == self.own.id:
                time.sleep(0.05)
                continue
            self.own.convert_selection(clipboard, utf8, prop, X.CurrentTime)
            d.flush()
            asked = time.monotonic()
            while time.monotonic() - asked < 10:
                if d.pending_events():
                    e = d.next_event()
                    if e.type == X.SelectionNotify and getattr(e.requestor, "id", e.requestor) == self.own.id:
                        if e.property == X.NONE:
                            return None
                        p = self.own.get_full_property(prop, X.AnyPropertyType)
                        self.own.delete_property(prop)
                        return p.value.decode("utf-8", "replace") if p else ""
                else:
                    time.sleep(0.01)
        return None

    def round(self, rng):
        letters = []
        script = []  # letters, and '|' for a click
        person = self.args.pace == "person"
        for burst in range(rng.randint(2, 5)):
            n = rng.randint(10, 40) if person else rng.randint(100, 500)
            chunk = [rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(n)]
            letters += chunk
            # A click at a random place in one burst of two; the double-click time apart.
            if rng.random() < 0.5:
                chunk.insert(rng.randint(0, n), "|")
            script.append(chunk)
        expected = "".join(letters)
        for chunk in script:
            for i, c in enumerate(chunk):
                if c == "|":
                    wait = 0.9 - (time.monotonic() - self.last_click)
                    if wait > 0:
                        self.drive.flush()
                        time.sleep(wait)
                    self.click()
                    self.last_click = time.monotonic()
                    self.clicks += 1
                else:
                    self.key(c)
                if person:
                    # A person's keys: one at a time, about eight a second.
                    self.drive.flush()
                    time.sleep(rng.uniform(0.08, 0.16))
                elif i % 50 == 49:
                    self.drive.flush()
            self.drive.flush()
            time.sleep(rng.uniform(0, 0.3))
        self.letters += len(expected)
        # The copy comes behind the letters, through the same server.
        self.own.set_selection_owner(self.drive.intern_atom("CLIPBOARD"), X.CurrentTime)
        self.drive.sync()
        self.chord("a")
        self.chord("c")
        got = self.read_clipboard(60)
        self.rounds += 1
        if got == expected:
            self.rounds_whole += 1
            self.log("round %d: %d letters whole" % (self.rounds, len(expected)))
        else:
            if got is None:
                what = "no copy within 60 s"
            else:
                at = next((i for i in range(min(len(got), len(expected))) if got[i] != expected[i]),
                          min(len(got), len(expected)))
                what = "got %d letters for %d, first difference at %d: typed ...%s|%s..., field ...%s|%s..." % (
                    len(got), len(expected), at, expected[max(0, at - 20):at], expected[at:at + 20],
                    got[max(0, at - 20):at], got[at:at + 20])
            with open(os.path.join(self.out, "round-%d.txt" % self.rounds), "w") as f:
                f.write("typed:\n%s\nfield:\n%s\n" % ("".join(c if isinstance(c, str) else "" for c in
                                                               sum(script, [])), got))
                if got is not None:
                    for op in difflib.SequenceMatcher(None, expected, got, autojunk=False).get_opcodes():
                        if op[0] != "equal":
                            f.write("%s typed[%d:%d]=%r field[%d:%d]=%r\n" % (op[0], op[1], op[2],
                                    expected[op[1]:op[2]], op[3], op[4], got[op[3]:op[4]]))
            shot = os.path.join(self.out, "round-%d.png" % self.rounds)
            subprocess.run(["import", "-display", self.display_name, "-window", "root", shot],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
            owner = self.drive.get_selection_owner(self.drive.intern_atom("CLIPBOARD"))
            what += " (clipboard owner 0x%x, window 0x%x)" % (getattr(owner, "id", owner), self.window.id)
            self.faults.append((self.rounds, what))
            self.log("ROUND %d FAULT: %s (during %s)" % (self.rounds, what, self.current_action))
        # Empty for the next round.
        self.chord("a")
        self.key("BackSpace")
        self.drive.flush()
        time.sleep(rng.uniform(0.1, 0.5))

    # -- the whole --------------------------------------------------------------------------------

    def run(self):
        random.seed(self.args.seed)
        rng = random.Random(self.args.seed)
        self.start_display()
        self.start_bus()
        self.log("display %s, bus %s" % (self.display_name, self.bus_address))
        took = self.start_server()
        self.log("server %s offered after %.2f s" % (self.args.server, took))
        if self.args.cpus:
            # A starved machine: the X server, the input method server and the program share these
            # CPUs with a load of high weight.
            self.spawn(["nice", "-n", "-15", "stress-ng", "--cpu", "8", "--taskset", self.args.cpus])
        self.drive = display.Display(self.display_name)
        self.own = self.drive.screen().root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
        self.start_program()
        g = self.window.get_geometry()
        # The word field, in layout units of a 668 x 472 window; clicked just inside its right end,
        # past the last letter, where the cursor already is.
        zx, zy = g.width / 668.0, g.height / 472.0
        pos = self.window.translate_coords(self.drive.screen().root, 0, 0)
        fx, fy = -pos.x + int((136 + 164) * zx) - 3, -pos.y + int((28 + 9) * zy)
        self.log("window %dx%d, field clicked at %d,%d" % (g.width, g.height, fx, fy))
        xtest.fake_input(self.drive, X.MotionNotify, x=fx, y=fy)
        self.click()
        self.drive.sync()
        time.sleep(1)
        pinger = threading.Thread(target=self.watch_pings, daemon=True)
        pinger.start()
        self.start = time.monotonic()
        troubler = threading.Thread(target=self.trouble if not self.args.calm else lambda: None, daemon=True)
        troubler.start()
        while time.monotonic() - self.start < self.args.minutes * 60 and self.program.poll() is None:
            self.round(rng)
        exited = self.program.poll()
        time.sleep(2)  # the last pings
        self.quit.set()
        pinger.join()
        troubler.join(timeout=30)
        summary = {
            "server": self.args.server,
            "minutes": round((time.monotonic() - self.start) / 60.0, 1),
            "longest_ping_ms": round(self.ping_longest),
            "pings": self.ping_count,
            "freezes_over_1s": self.freezes,
            "stacks_taken": self.stacks_taken,
            "rounds": self.rounds,
            "rounds_whole": self.rounds_whole,
            "letters": self.letters,
            "clicks": self.clicks,
            "faults": self.faults,
            "actions": self.actions,
            "program_exited": exited,
        }
        with open(os.path.join(self.out, "summary.json"), "w") as f:
            json.dump(summary, f, indent=1)
        print(json.dumps(summary, indent=1))
        return 0 if not self.freezes and not self.faults and exited is None else 1

    def close(self):
        for p in reversed(self.children):
            try:
                if p.poll() is None:
                    p.kill()
                    p.wait(timeout=10)
            except Exception:
                pass
        if self.server_group:
            try:
                os.killpg(self.server_group, signal.SIGKILL)
            except ProcessLookupError:
                pass
        subprocess.run(["rm", "-rf", self.folder])


def main():
    a = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    a.add_argument("--server", choices=sorted(METHOD), required=True)
    a.add_argument("--minutes", type=float, default=10)
    a.add_argument("--lorvane", required=True)
    a.add_argument("--out", required=True)
    a.add_argument("--seed", type=int, default=1)
    a.add_argument("--cpus", help="pin to these CPUs (taskset list) beside stress-ng --cpu 8 at nice -15")
    a.add_argument("--calm", action="store_true", help="no stops or kills of the server")
    a.add_argument("--pace", choices=["tool", "person"], default="tool",
                   help="bursts with no pause (a typing tool's) or a key every 0.08-0.16 s")
    a.add_argument("--max-stacks", type=int, default=6)
    args = a.parse_args()
    soak = Soak(args)
    try:
        return soak.run()
    finally:
        soak.close()


if __name__ == "__main__":
    sys.exit(main())
