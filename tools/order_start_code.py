#!/usr/bin/env python3
"""Writes cmake/start-code.ld: the program's code that a collapsed start runs, which the link
puts at the front of the code (cmake/StartCodeFirst.cmake) so that the start touches a few pages
of the program file instead of nearly all of them (the kernel maps 64 KiB around every page a
start touches).

    tools/order_start_code.py <build folder>

The build folder holds a Linux build with its link map (zorvel.map). The program starts under
callgrind on a private X server, with the sample statistics and a kept 60-card game beside it;
once its window is up, every function of the program that has run is looked up in the link
map, and the input sections holding them are listed in the order the linker placed them. Run it
again after larger changes of what a start does: a section no longer there is ignored by the
linker, a new one is laid out with the rest of the code, so a stale list costs pages, never
correctness. Needs valgrind, Xvfb and xwininfo (packages valgrind, xvfb, x11-utils).
"""

import bisect
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPT = os.path.join(SOURCE, "cmake", "start-code.ld")
TITLE = "Zorvel"


def kept_game():
    lines = ["ZORVEL GAME 1", "total 60", "left 60"]
    for part in ("full", "deck"):
        lines.append(part + " 20 -1")
        lines += ["3 6 Card " + chr(ord("A") + card) for card in range(20)]
    lines += ["drawn 0 -1", "end", ""]
    return "\n".join(lines)


def program_folder(build):
    folder = tempfile.mkdtemp(prefix="zorvel-start-")
    shutil.copy(os.path.join(build, "zorvel"), folder)
    shutil.copy(os.path.join(SOURCE, "examples", "CardStat.Dat"), folder)
    os.makedirs(os.path.join(folder, "state", "zorvel"))
    os.makedirs(os.path.join(folder, "data", "zorvel"))
    with open(os.path.join(folder, "state", "zorvel", "game"), "w") as game:
        game.write(kept_game())
    return folder


def window_is_up(display):
    tree = subprocess.run(["xwininfo", "-root", "-tree", "-display", display],
                          capture_output=True, text=True).stdout
    return ('"%s"' % TITLE) in tree


def start_under_callgrind(folder, environment, profile, stop):
    """Starts the program under callgrind, dumps its profile once the window is up and has
    settled, and stops it with `stop`; returns the dump's file."""
    program = subprocess.Popen(
        ["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + profile,
         "./zorvel"], cwd=folder, env=environment, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    try:
        deadline = time.time() + 300
        while not window_is_up(environment["DISPLAY"]):
            if time.time() > deadline or program.poll() is not None:
                sys.exit("the program's window did not come up under callgrind")
            time.sleep(1)
        # The first paint and the settling after it are part of the start.
        time.sleep(5)
        subprocess.run(["callgrind_control", "--dump", str(program.pid)],
                       stdout=subprocess.DEVNULL, check=True)
        dump = profile + ".1"
        for _ in range(100):
            if os.path.exists(dump):
                time.sleep(1)
                return dump
            time.sleep(0.2)
        sys.exit("callgrind wrote no profile")
    finally:
        program.send_signal(stop)
        program.wait()


def profile_starts(folder):
    """The profiles of a first start and of a start with the settings the first one left."""
    # A display number of the server's own choosing, told once it is ready: never one that
    # another server, and another program's windows, already answer on.
    ready, told = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(told), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(told,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(told)
    try:
        with os.fdopen(ready) as answer:
            number = answer.readline().strip()
        if not number.isdigit():
            sys.exit("Xvfb did not start")
        display = ":" + number
        environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                           XDG_RUNTIME_DIR=folder, XDG_STATE_HOME=os.path.join(folder, "state"),
                           XDG_DATA_HOME=os.path.join(folder, "data"))
        return [
            start_under_callgrind(folder, environment, os.path.join(folder, "first.out"),
                                  signal.SIGTERM),
            start_under_callgrind(folder, environment, os.path.join(folder, "again.out"),
                                  signal.SIGKILL)
        ]
    finally:
        xvfb.terminate()
        xvfb.wait()


def functions_run(profile, program):
    """The program's own functions in the profile: names, or addresses where it had none."""
    objects, functions = {}, {}
    lines = open(profile, errors="replace").read().splitlines()
    for line in lines:
        match = re.match(r"^c?(ob|fn)=\((\d+)\) (.+)$", line)
        if match:
            (objects if match.group(1) == "ob" else functions)[match.group(2)] = match.group(3)
    names, current = set(), None
    for line in lines:
        match = re.match(r"^ob=\((\d+)\)", line)
        if match:
            current = objects.get(match.group(1), "")
            continue
        match = re.match(r"^fn=\((\d+)\)", line)
        if match and os.path.basename(current) == os.path.basename(program):
            name = functions[match.group(1)]
            # What callgrind calls the code before main is the C runtime's entry.
            names.add("_start" if name == "(below main)" else name)
    return names


def addresses_of(names, program):
    symbols, unsized = {}, []
    listing = subprocess.run(["nm", "-S", "--defined-only", program], capture_output=True,
                             text=True, check=True).stdout
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) in (3, 4) and parts[-2] in "tTwW":
            address = int(parts[0], 16)
            symbols.setdefault(parts[-1], []).append(address)
            if len(parts) == 3:
                unsized.append((parts[-1], address))
    addresses = []
    for name in names:
        if re.fullmatch(r"0x[0-9a-f]+", name):
            addresses.append(int(name, 16))
        else:
            addresses += symbols.get(name, [])
            # Hand-written code has no sizes, so callgrind cannot name it; its builds for each
            # processor are named after the routine that chooses between them.
            addresses += [address for other, address in unsized if other.startswith(name + "_")]
    return sorted(addresses)


def code_sections(link_map):
    """The input sections of the program's code as the map lists them: (start, size, section,
    file)."""
    sections, pending, inside = [], None, False
    for line in open(link_map):
        heading = re.match(r"^(\.\S+)", line)
        if heading:
            inside = heading.group(1) == ".text"
            continue
        if not inside:
            continue
        match = re.match(r"^ (\.text\S*)\s*$", line)
        if match:
            pending = match.group(1)
            continue
        match = re.match(r"^ (\.text\S*)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if match:
            name = match.group(1) or pending
            pending = None
            if name:
                sections.append((int(match.group(2), 16), int(match.group(3), 16), name,
                                 match.group(4)))
    return sorted(sections)


def pattern(section, file):
    """A linker script pattern for an input section: by its name where each function has a
    section of its own, else by the file (or archive member) it comes from."""
    if section != ".text":
        return "*(%s)" % section
    member = re.match(r"^.*?([^/]+\.a)\(([^)]+)\)$", file)
    if member:
        return "*%s:%s(.text)" % member.groups()
    return "*%s(.text)" % os.path.basename(file)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    program = os.path.join(build, "zorvel")
    link_map = os.path.join(build, "zorvel.map")
    for needed in (program, link_map):
        if not os.path.isfile(needed):
            sys.exit("%s is missing: the list is made from a Linux build linked by GNU ld" % needed)
    sections = code_sections(link_map)
    if not sections:
        sys.exit("%s lists no code: it is not GNU ld's map" % link_map)
    folder = program_folder(build)
    try:
        names = set()
        for profile in profile_starts(folder):
            names |= functions_run(profile, program)
        addresses = addresses_of(names, program)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    starts = [section[0] for section in sections]
    chosen = []
    for address in addresses:
        index = bisect.bisect_right(starts, address) - 1
        if index >= 0 and address < sections[index][0] + sections[index][1]:
            if not chosen or chosen[-1] != sections[index]:
                chosen.append(sections[index])
    chosen = sorted(set(chosen))
    patterns = []
    for _, _, section, file in chosen:
        line = pattern(section, file)
        if line not in patterns:
            patterns.append(line)
    if not patterns:
        sys.exit("no function of the program ran in the profiled starts; %s is left as it was" %
                 SCRIPT)
    with open(SCRIPT, "w") as script:
        script.write("/* The code a collapsed start runs, first in the program's .text: written by\n"
                     "   tools/order_start_code.py, which says how and when. */\n")
        script.writelines("%s\n" % line for line in patterns)
    size = sum(section[1] for section in chosen)
    print("%d sections, %d KiB of code, written to %s" % (len(patterns), size // 1024, SCRIPT))


if __name__ == "__main__":
    main()
