#!/usr/bin/python3
"""What a screen reader finds in a program's window through AT-SPI, written on standard
error in UTF-8, in the form tests/shared/AccessibleTree.h reads (the Windows reader writes
the same).

  accessible-tree.py tree APP         the window named APP of the application named APP,
                                      then every object in it, depth first: ROLE TAB STATES
                                      TAB NAME TAB ACTION
  accessible-tree.py press APP NAME   does the first action of the push button named NAME
  accessible-tree.py events APP MS    for MS milliseconds, one line for each object of the
                                      window shown, hidden or renamed: EVENT TAB NUMBER TAB
                                      NAME, EVENT being show, hide or name and NUMBER the
                                      object's place among the window's children from 1
  accessible-tree.py bus              starts the accessibility bus, as a desktop session does
                                      at login, and writes "ready" once it answers

Exit status 1 when the application, its window or the button is not there.
Debian's python3-pyatspi lives with Debian's own Python, hence the interpreter's path.
"""
import sys

import pyatspi

TEXT_ROLES = {pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC, pyatspi.ROLE_TEXT}


def escaped(text):
    if not text:
        return "-"
    return (text.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")
            .replace("\t", "\\t"))


def role_word(node):
    role = node.getRole()
    if role in TEXT_ROLES:
        return "text"
    if role == pyatspi.ROLE_PUSH_BUTTON:
        return "button"
    return node.getRoleName().replace(" ", "-")


def state_words(node):
    states = node.getState()
    words = []
    if not states.contains(pyatspi.STATE_SHOWING):
        words.append("invisible")
    if states.contains(pyatspi.STATE_FOCUSABLE):
        words.append("focusable")
    if states.contains(pyatspi.STATE_FOCUSED):
        words.append("focused")
    return " ".join(words) or "-"


def first_action(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return None
    return action if action.nActions > 0 else None


def line(node):
    action = first_action(node)
    return "\t".join([role_word(node), state_words(node), escaped(node.name),
                      escaped(action.getName(0) if action else "")]) + "\n"


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def window(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is None or application.name != name:
            continue
        for child in application:
            if child is not None and child.getRole() == pyatspi.ROLE_FRAME and child.name == name:
                return child
        sys.stderr.write("no window named %s in the application\n" % name)
        return None
    sys.stderr.write("no application named %s\n" % name)
    return None


def watch(frame, milliseconds):
    from gi.repository import GLib

    def on_event(event):
        source = event.source
        try:
            parent = source.parent
            if parent is None or parent.getRole() != pyatspi.ROLE_FRAME or parent.name != frame.name:
                return
            if event.type.startswith("object:state-changed:showing"):
                word = "show" if event.detail1 else "hide"
            else:
                word = "name"
            sys.stderr.write("%s\t%d\t%s\n" % (word, source.getIndexInParent() + 1,
                                                escaped(source.name)))
            sys.stderr.flush()
        except Exception:  # an object gone while its event was on the way
            pass

    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing",
                                           "object:property-change:accessible-name")
    # The program hears of the listener before this call's answer comes back: nothing it
    # announces from now on is lost.
    frame.name
    sys.stderr.write("watching\n")
    sys.stderr.flush()
    GLib.timeout_add(milliseconds, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    return 0


def main(arguments):
    if arguments == ["bus"]:
        pyatspi.Registry.getDesktop(0).childCount
        sys.stderr.write("ready\n")
        return 0
    if len(arguments) < 2:
        return 2
    frame = window(arguments[1])
    if frame is None:
        return 1
    if arguments[0] == "tree" and len(arguments) == 2:
        sys.stderr.write(line(frame) + "".join(line(node) for node in descendants(frame)))
        return 0
    if arguments[0] == "press" and len(arguments) == 3:
        for node in descendants(frame):
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == arguments[2]:
                action = first_action(node)
                if action is None or not action.doAction(0):
                    sys.stderr.write("the button's action failed\n")
                    return 1
                return 0
        sys.stderr.write("no button named %s\n" % arguments[2])
        return 1
    if arguments[0] == "events" and len(arguments) == 3:
        return watch(frame, int(arguments[2]))
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
