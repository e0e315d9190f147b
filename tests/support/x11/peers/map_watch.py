#!/usr/bin/python3
"""What a window manager sees of each top-level window as it maps: its _NET_WM_STATE.

Usage: map_watch.py MODE
  watch     reads the state of each window the moment its MapNotify arrives (top-level windows
            without a manager, client windows inside a manager's frames)
  redirect  is the screen's window manager, a bare one: reads the state at each MapRequest,
            before the window is mapped, then maps it and grants every configure request
Prints "ready" once it watches, then "map WINDOW STATE..." (the window in hex, the state atoms'
names, "-" for none) once for each window; runs until killed.
"""
import sys

from Xlib import X, Xatom, display, error


def main():
    mode = sys.argv[1]
    d = display.Display()
    root = d.screen().root
    state = d.intern_atom("_NET_WM_STATE")
    mask = X.SubstructureNotifyMask
    if mode == "redirect":
        caught = error.CatchError(error.BadAccess)
        root.change_attributes(event_mask=mask | X.SubstructureRedirectMask, onerror=caught)
        d.sync()
        if caught.get_error():
            sys.exit("another window manager runs")
    else:
        root.change_attributes(event_mask=mask)
        d.sync()
    print("ready", flush=True)
    seen = set()

    def report(w):
        if w.id in seen:
            return
        seen.add(w.id)
        names = []
        try:
            p = w.get_full_property(state, Xatom.ATOM)
            names = [d.get_atom_name(a) for a in p.value] if p else []
        except error.XError:
            pass
        print("map 0x%x %s" % (w.id, " ".join(names) or "-"), flush=True)

    while True:
        e = d.next_event()
        if e.type == X.CreateNotify and mode == "watch":
            # A manager maps the client inside its frame: only the client's own structure
            # events tell of that map.
            e.window.change_attributes(event_mask=X.StructureNotifyMask, onerror=error.CatchError())
            # Mapped before the selection took effect: read now, the nearest to its map.
            try:
                if e.window.get_attributes().map_state != X.IsUnmapped:
                    report(e.window)
            except error.XError:
                pass
        elif e.type == X.MapNotify and mode == "watch" and not e.override:
            report(e.window)
        elif e.type == X.MapRequest:
            report(e.window)
            e.window.map()
        elif e.type == X.ConfigureRequest:
            values = {}
            for bit, name in ((X.CWX, "x"), (X.CWY, "y"), (X.CWWidth, "width"), (X.CWHeight, "height"),
                              (X.CWBorderWidth, "border_width"), (X.CWSibling, "sibling"),
                              (X.CWStackMode, "stack_mode")):
                if e.value_mask & bit:
                    values[name] = getattr(e, name)
            e.window.configure(onerror=error.CatchError(), **values)
        d.flush()


if __name__ == "__main__":
    main()
