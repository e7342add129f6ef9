#!/usr/bin/env python3
"""An MLR receiver on the far end of a pseudo-terminal: it sends the sentences of a cycle
over and over (as the receiver's data output does) and writes what it receives to a file.
Usage: mlr_unit.py TTY CYCLE_FILE CAPTURE_FILE (an empty cycle file sends nothing)."""
import os
import select
import sys
import termios
import time
import tty


def sentence(body):
    check = 0
    for b in body.encode("latin-1"):
        check ^= b
    return ("$%s*%02X\r\n" % (body, check)).encode("latin-1")


def main():
    port, cycle_file, capture_file = sys.argv[1:4]
    fd = os.open(port, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    termios.tcflush(fd, termios.TCIOFLUSH)
    with open(cycle_file, encoding="latin-1") as f:
        cycle = [sentence(line.rstrip("\r\n")) for line in f if line.strip()]
    out = open(capture_file, "ab", buffering=0)
    sys.stdout.write("ready\n")
    sys.stdout.flush()
    i = 0
    next_send = time.monotonic()
    while True:
        ready, _, _ = select.select([fd, sys.stdin], [], [], 0.01)
        if sys.stdin in ready and not sys.stdin.readline():
            return
        if fd in ready:
            data = os.read(fd, 4096)
            if data:
                out.write(data)
        if cycle and time.monotonic() >= next_send:
            os.write(fd, cycle[i % len(cycle)])
            i += 1
            next_send = time.monotonic() + 0.02


if __name__ == "__main__":
    main()
