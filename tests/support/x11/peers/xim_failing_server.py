#!/usr/bin/python3
# An input method server (XIM over the X transport, client messages only) that fails one step
# of a program's opening of its method:
#
#     xim_failing_server.py NAME STEP WAY
#
# NAME: it owns the selection @server=NAME and lists it in the root window's XIM_SERVERS.
# STEP: LOCALES, TRANSPORT (the selection questions), XCONNECT (the transport's connection
#       request), CONNECT, OPEN (the protocol's first requests). Every step before it is
#       answered as a server does; a transport question asked before any LOCALES question (a
#       program asking whether the server is there) is always answered.
# WAY:  stall   it never answers that step, nor anything after it;
#       die     it exits right after answering the step before (the question finds no server);
#       refuse  "no conversion" to a selection question, a connection answer naming no window,
#               an XIM_ERROR to a request;
#       disown  it gives up its selection when the question comes, and answers nothing.
# It prints "ready" once it owns the selection, then each step it is asked, one a line.
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event, request

name, step, way = sys.argv[1], sys.argv[2], sys.argv[3]
d = display.Display()
root = d.screen().root
window = root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
selection = d.intern_atom("@server=" + name)
LOCALES = d.intern_atom("LOCALES")
TRANSPORT = d.intern_atom("TRANSPORT")
XCONNECT = d.intern_atom("_XIM_XCONNECT")
PROTOCOL = d.intern_atom("_XIM_PROTOCOL")
MOREDATA = d.intern_atom("_XIM_MOREDATA")
XIM_SERVERS = d.intern_atom("XIM_SERVERS")
# The order a program takes the steps in.
STEPS = ["LOCALES", "TRANSPORT", "XCONNECT", "CONNECT", "OPEN"]
failing = STEPS.index(step)

window.set_selection_owner(selection, X.CurrentTime)
listed = root.get_full_property(XIM_SERVERS, Xatom.ATOM)
if listed is None or selection not in listed.value:
    root.change_property(XIM_SERVERS, Xatom.ATOM, 32, [selection], X.PropModeAppend)
else:
    root.change_property(XIM_SERVERS, Xatom.ATOM, 32, [], X.PropModePrepend)  # tells of the start
d.sync()
print("ready", flush=True)

openings = set()  # windows that asked the locales: a program opening the method
comm = None  # the program's window of the transport
pending = b""  # the parts of a request so far
stalled = False


def say(what):
    print(what, flush=True)


def answer_selection(e, value):
    prop = e.property or e.target
    if value is not None:
        e.requestor.change_property(prop, e.target, 8, value.encode())
    n = event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection, target=e.target,
                              property=prop if value is not None else X.NONE)
    e.requestor.send_event(n)
    d.flush()


def send_message(data):
    # Client messages only: 20 bytes each, the last of a message as _XIM_PROTOCOL.
    data += b"\0" * (-len(data) % 20)
    for i in range(0, len(data), 20):
        last = i + 20 >= len(data)
        m = event.ClientMessage(window=comm, client_type=PROTOCOL if last else MOREDATA,
                                data=(8, data[i:i + 20]))
        d.send_event(comm, m)
    d.flush()


def fails(index):
    """Whether the step fails here; acts on the way (a death never returns)."""
    global stalled
    if index == failing - 1 and way == "die":
        return False  # answered first: see after()
    if index != failing or stalled:
        return stalled
    if way == "stall":
        stalled = True
        return True
    if way == "disown":
        disown()
        stalled = True
        return True
    return False  # refuse: the caller answers so


def disown():
    request.SetSelectionOwner(display=d.display, window=X.NONE, selection=selection, time=X.CurrentTime)
    d.sync()


def after(index):
    if index == failing - 1 and way == "die":
        # Gone before the next question comes (an exit alone may lose that race).
        disown()
        say("dying")
        sys.exit(0)


def xim_request(data):
    opcode = data[0]
    if opcode == 1:  # XIM_CONNECT
        say("CONNECT")
        index = 3
        if fails(index):
            return
        if way == "refuse" and failing == index:
            body = xim_error()
            send_message(bytes([20, 0, len(body) // 4, 0]) + body)
            return
        send_message(bytes([2, 0, 1, 0, 1, 0, 0, 0]))  # XIM_CONNECT_REPLY, protocol 1.0
        after(index)
    elif opcode == 30:  # XIM_OPEN
        say("OPEN")
        index = 4
        if fails(index):
            return
        if way == "refuse":
            body = xim_error()
            send_message(bytes([20, 0, len(body) // 4, 0]) + body)


def xim_error():
    # No method or context named, error BadSomething (999), no detail.
    return bytes([0, 0, 0, 0, 0, 0, 0xE7, 0x03, 0, 0, 0, 0])


while True:
    e = d.next_event()
    if e.type == X.SelectionRequest:
        if e.target == LOCALES:
            openings.add(e.requestor.id)
            say("LOCALES")
            if fails(0):
                continue
            answer_selection(e, None if way == "refuse" and failing == 0 else
                             "@locale=C,POSIX,C.UTF-8,C.utf8,en_US.UTF-8,en_US.utf8,en_US,en")
            after(0)
        elif e.target == TRANSPORT:
            if e.requestor.id not in openings:
                answer_selection(e, "@transport=X/")
                after(-1)
                continue
            say("TRANSPORT")
            if fails(1):
                continue
            answer_selection(e, None if way == "refuse" and failing == 1 else "@transport=X/")
            after(1)
        else:
            answer_selection(e, None)
    elif e.type == X.ClientMessage and e.client_type == XCONNECT:
        say("XCONNECT")
        comm = d.create_resource_object("window", e.data[1][0])
        if fails(2):
            continue
        named = 0 if way == "refuse" and failing == 2 else window.id
        m = event.ClientMessage(window=comm, client_type=XCONNECT, data=(32, [named, 0, 0, 20, 0]))
        d.send_event(comm, m)
        d.flush()
        after(2)
    elif e.type == X.ClientMessage and e.client_type in (PROTOCOL, MOREDATA) and e.data[0] == 8:
        pending += bytes(e.data[1])
        if e.client_type == PROTOCOL:
            data, pending = pending, b""
            xim_request(data)
