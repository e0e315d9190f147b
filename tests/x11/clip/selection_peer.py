#!/usr/bin/python3
"""A selection owner that misbehaves on purpose, for the clipboard tests.

Usage: selection_peer.py MODE [SELECTION]
  silent      owns the selection and never answers
  stall       lists UTF8_STRING, announces INCR for it and never sends a chunk
  endless     lists UTF8_STRING, announces INCR for it and sends 64 KB chunks without end
  late        holds each request and answers it only when the next one arrives, just
              before answering that one ("late" for the held one, "fresh" for the new)
  refuse-utf8 lists UTF8_STRING and STRING, refuses UTF8_STRING, gives "caf\\xe9" as STRING
  string-only lists STRING alone and gives "caf\\xe9" as STRING
  image-only  lists image/png alone and refuses every request
  loose-type  lists UTF8_STRING and STRING, gives "slow" for UTF8_STRING typed as STRING
  spin[:S]    owns the selection, and at the first request spins without answering, for good or
              for S seconds, and then ends (as a hung program the user kills)
  busy:S      lists UTF8_STRING, and at the first request for it spins S seconds (a program busy
              in a job) before it gives "hello", as it gives it at once after; prints "answered"
              each time
  typed:TYPE  lists UTF8_STRING and answers it typed TYPE: "caf\\xe9" for STRING, the number 42
              for INTEGER, "hello" for any other type
  slow        answers each request 0.4 s late: lists UTF8_STRING and STRING, gives "slow"
  lagging     the same, each request 0.12 s late
  first-late  the same, the first request 0.3 s late and the others at once
  quarter-late the same, each request 0.25 s late
  prompt      the same, every request at once
  incr:N:C    lists UTF8_STRING, and sends N bytes of text by INCR in chunks of C bytes, each
              as soon as the requestor asks (the text of large_text below)
  incr-dies:N:C the same, but the process ends after a quarter of the chunks
  incr-stops:N:C the same, but after a quarter of the chunks it sends no more, asleep
  incr-spins:N:C the same, but after a quarter of the chunks it spins (for a minute, then ends)
  incr:N:C:S  the same as incr:N:C, each chunk S seconds late (a trickling transfer); prints
              "answered" once the last has been taken
Prints "ready" once it owns the selection, then "request TARGET" for each request it gets;
runs until killed or the selection is lost.
"""
import os
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event


def large_text(n):
    """A single line of n bytes with some two-byte characters, as the tests build it."""
    unit = "the quick brown fox jumps \u00e9 over 0123".encode()
    count = max(0, (n - 40) // len(unit) + 1) if n >= 40 else 0
    return unit * count + b"z" * (n - len(unit) * count)


def main():
    mode, _, sizes = sys.argv[1].partition(":")
    d = display.Display()
    sel = d.intern_atom(sys.argv[2] if len(sys.argv) > 2 else "CLIPBOARD")
    targets = d.intern_atom("TARGETS")
    utf8 = d.intern_atom("UTF8_STRING")
    incr = d.intern_atom("INCR")
    w = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    w.set_selection_owner(sel, X.CurrentTime)
    d.flush()
    if d.get_selection_owner(sel) != w:
        sys.exit(1)
    print("ready", flush=True)

    def reply(req, prop):
        n = event.SelectionNotify(time=req.time, requestor=req.requestor, selection=req.selection,
                                  target=req.target, property=prop)
        req.requestor.send_event(n)
        d.flush()

    def put(req, type_atom, fmt, data):
        prop = req.property or req.target
        req.requestor.change_property(prop, type_atom, fmt, data)
        reply(req, prop)

    delays = {"slow": 0.4, "lagging": 0.12, "first-late": 0.3, "quarter-late": 0.25, "prompt": 0}
    held = None
    streams = set()  # (requestor window id, property) of the endless transfers
    chunk = b"e" * 65536
    incr_text, incr_chunk, chunk_delay = b"", 0, 0
    incr_modes = ("incr", "incr-dies", "incr-stops", "incr-spins")
    if mode in incr_modes:
        size, incr_chunk, *late = sizes.split(":")
        size, incr_chunk, chunk_delay = int(size), int(incr_chunk), float(late[0]) if late else 0
        incr_text = large_text(size)
    sending = {}  # (requestor window id, property) -> offset of the next chunk of incr_text
    while True:
        e = d.next_event()
        if e.type == X.SelectionClear:
            return
        if e.type == X.PropertyNotify:
            if e.state == X.PropertyDelete and (e.window.id, e.atom) in streams:
                e.window.change_property(e.atom, utf8, 8, chunk)
                d.flush()
            key = (e.window.id, e.atom)
            if e.state == X.PropertyDelete and key in sending:
                at = sending[key]
                if mode != "incr" and at >= len(incr_text) // 4:
                    if mode == "incr-stops":
                        continue
                    end = time.monotonic() + 60
                    while mode == "incr-spins" and time.monotonic() < end:
                        pass
                    print("dying", flush=True)
                    os._exit(0)
                piece = incr_text[at:at + incr_chunk]
                if chunk_delay:  # sleep(0) still gives the CPU up, and slows every chunk
                    time.sleep(chunk_delay)
                e.window.change_property(e.atom, utf8, 8, piece)
                d.flush()
                if piece:
                    sending[key] = at + len(piece)
                else:
                    del sending[key]
                    print("answered", flush=True)
            continue
        if e.type != X.SelectionRequest:
            continue
        print("request " + d.get_atom_name(e.target), flush=True)
        if mode == "silent":
            continue
        if mode == "spin":
            end = time.monotonic() + float(sizes) if sizes else None
            while end is None or time.monotonic() < end:
                pass
            print("dying", flush=True)
            os._exit(0)
        if mode == "busy" and e.target == utf8:
            end = time.monotonic() + float(sizes or 0)
            while time.monotonic() < end:
                pass
            sizes = ""
            put(e, utf8, 8, b"hello")
            print("answered", flush=True)
            continue
        # Asleep, as a busy program is: the requests that come meanwhile wait their turn.
        time.sleep(delays.get(mode, 0))
        if mode == "first-late":
            delays[mode] = 0
        if mode == "late":
            if held is not None:
                put(held, utf8, 8, b"late")
                time.sleep(0.05)
                put(e, utf8, 8, b"fresh")
            held = e
            continue
        if e.target == targets:
            listed = [utf8] if mode in ("stall", "endless") + incr_modes else [utf8, Xatom.STRING]
            if mode == "string-only":
                listed = [Xatom.STRING]
            elif mode == "image-only":
                listed = [d.intern_atom("image/png")]
            put(e, Xatom.ATOM, 32, listed)
        elif mode == "stall" and e.target == utf8:
            put(e, incr, 32, [1 << 20])
        elif mode == "endless" and e.target == utf8:
            # Each deletion of the property by the requestor asks for the next chunk.
            e.requestor.change_attributes(event_mask=X.PropertyChangeMask)
            streams.add((e.requestor.id, e.property or e.target))
            put(e, incr, 32, [1 << 30])
        elif mode in incr_modes and e.target == utf8:
            e.requestor.change_attributes(event_mask=X.PropertyChangeMask)
            sending[(e.requestor.id, e.property or e.target)] = 0
            put(e, incr, 32, [len(incr_text)])
        elif mode == "typed" and e.target == utf8:
            if sizes == "STRING":
                put(e, Xatom.STRING, 8, "caf\u00e9".encode("latin-1"))
            elif sizes == "INTEGER":
                put(e, Xatom.INTEGER, 32, [42])
            else:
                put(e, d.intern_atom(sizes), 8, b"hello")
        elif mode == "loose-type" and e.target == utf8:
            put(e, Xatom.STRING, 8, b"slow")
        elif mode in delays and e.target == utf8:
            put(e, utf8, 8, b"slow")
        elif mode in ("refuse-utf8", "string-only") and e.target == Xatom.STRING:
            put(e, Xatom.STRING, 8, "caf\u00e9".encode("latin-1"))
        else:
            reply(e, X.NONE)


if __name__ == "__main__":
    main()
