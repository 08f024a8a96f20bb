"""Walks through the lists' pop-up menu with the keyboard and listens to AT-SPI's focus events:
each item must be announced as a menu item by its name, and no nameless frame in its place; the
groups' submenu is opened too, and its items announced down to the first group.
Run by menu_reaches_screen_readers.sh inside a session bus with the accessibility bus."""
import os
import subprocess
import sys

import pyatspi
from gi.repository import GLib

program, deck = sys.argv[1], sys.argv[2]
# Each step waits at most this long for what it expects: a busy machine is slow, never silent.
PATIENCE_MS = 15000
EXPECTED = ["Copy", "Undo", "Game won", "Game lost", "Opponent...", "Who went first",
            "Deck at a glance", "Groups", "Games", "Put card into current group", "Group 1"]

heard = []
failure = []


def focused(event):
    if event.detail1 != 1:
        return
    try:
        heard.append((event.source.getRoleName(), event.source.name))
    except Exception as error:  # the object may be gone already
        heard.append(("gone", str(error)))


pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
zorvel = subprocess.Popen([program, deck], env=environment)


def windows():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(zorvel.pid)],
                          capture_output=True, text=True).stdout.split()


def wait_for(condition, then, what):
    """Calls `then` once `condition` holds, checking every 50 ms; fails after PATIENCE_MS."""
    waited = [0]

    def check():
        if condition():
            then()
            return False
        waited[0] += 50
        if waited[0] > PATIENCE_MS:
            failure.append("no " + what + " within " + str(PATIENCE_MS // 1000) + " s")
            pyatspi.Registry.stop()
            return False
        return True

    GLib.timeout_add(50, check)


def menu_items():
    # A submenu is announced as a menu; a group to choose, as a menu item that can be checked.
    return [name for role, name in heard
            if role.endswith("menu item") or (role == "menu" and name)]


def click_deck_list():
    tracker = windows()[0]

    def click():
        subprocess.run(["xdotool", "windowfocus", tracker])
        subprocess.run(["xdotool", "mousemove", "--window", tracker, "60", "80", "click", "1"])

    checks = [0]

    def row_focused():
        if any(role == "list item" for role, _ in heard):
            return True
        # On a busy machine the click may come before the deck's rows are in the list, and
        # focus the list alone: clicked again each second.
        checks[0] += 1
        if checks[0] % 20 == 0:
            click()
        return False

    click()
    wait_for(row_focused, open_menu, "focus on a row of the deck list")


def open_menu():
    subprocess.run(["xdotool", "key", "Menu"])
    # The menu is a window of its own; once it shows, Down takes the keyboard to its first item.
    wait_for(lambda: len(windows()) > 1, next_item, "menu shown")


def next_item():
    if "Games" in menu_items() or len(menu_items()) > 12:
        open_groups()
        return
    count = len(menu_items())
    subprocess.run(["xdotool", "key", "Down"])
    wait_for(lambda: len(menu_items()) > count, next_item, "next menu item announced")


def open_groups():
    subprocess.run(["xdotool", "key", "Up"])
    wait_for(lambda: heard and heard[-1][1] == "Groups", enter_groups, "the groups' submenu")


def enter_groups():
    subprocess.run(["xdotool", "key", "Right"])
    wait_for(lambda: "Put card into current group" in menu_items(), first_group,
             "the groups' first item announced")


def first_group():
    subprocess.run(["xdotool", "key", "Down"])
    wait_for(lambda: "Group 1" in menu_items(), pyatspi.Registry.stop, "first group announced")


wait_for(lambda: len(windows()) == 1, click_deck_list, "window of Zorvel")
pyatspi.Registry.start()
zorvel.terminate()
zorvel.wait()

print("heard:", heard)
missing = [name for name in EXPECTED if name not in menu_items()]
if missing:
    failure.append("never announced: " + ", ".join(missing))
if any(role == "frame" and not name for role, name in heard):
    failure.append("a nameless frame was announced in the menu's place")
if failure:
    print("FAIL: " + "; ".join(failure))
    sys.exit(1)
print("each item of the menu was announced by its name: " + ", ".join(menu_items()))
