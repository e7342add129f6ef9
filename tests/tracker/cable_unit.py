#!/usr/bin/env python3
"""A tracker on the cable for the Product ID test: answers the version question, opens the
binary flow and sends its main configuration block, until the read is closed. With --serve
it stays on after the read: every further command line is printed on its own line to
standard output and answered "OK" (an erase of the points of interest gets "+WPT: 0")."""
import os
import sys
import termios
import tty

path = sys.argv[1]
serve = "--serve" in sys.argv[2:]
fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)


def frame(msg_id, data):
    check = msg_id ^ len(data)
    for b in data:
        check ^= b
    return bytes([0x10, 0x03, msg_id, len(data)]) + data + bytes([check])


def block1():
    b = bytearray(112)
    b[0] = 1
    b[1] = 1  # the last block
    b[18:22] = (40213).to_bytes(4, "little")
    b[23:27] = bytes([0x35, 0x35, 0x00, 0x31])
    b[62:66] = (3725).to_bytes(4, "little")
    b[84:88] = (6699).to_bytes(4, "little")
    return bytes(b)


buf = b""
while True:
    chunk = os.read(fd, 256)
    if not chunk:
        break
    buf += chunk
    while True:
        if b"AT+VERSION\r\n" in buf:
            buf = buf.replace(b"AT+VERSION\r\n", b"", 1)
            os.write(fd, b"\r\nVERSION: 7,2.3,ABC\r\n")
            continue
        if b"AT+OPENFLOW\r\n" in buf:
            buf = buf.replace(b"AT+OPENFLOW\r\n", b"", 1)
            os.write(fd, b"\r\nOK\r\n")
            continue
        start = buf.find(b"\x10\x03")
        if start >= 0 and len(buf) >= start + 4 and len(buf) >= start + 5 + buf[start + 3]:
            msg_id, n = buf[start + 2], buf[start + 3]
            data = buf[start + 4:start + 4 + n]
            buf = buf[start + 5 + n:]
            if msg_id == 8 and data == b"\x01":
                os.write(fd, frame(9, block1()))
            elif msg_id == 10:
                termios.tcdrain(fd)
                if not serve:
                    sys.exit(0)
            continue
        if serve and not buf.startswith(b"\x10") and b"\r\n" in buf:
            line, buf = buf.split(b"\r\n", 1)
            sys.stdout.write(line.decode("latin-1") + "\n")
            sys.stdout.flush()
            os.write(fd, b"\r\n+WPT: 0\r\n" if line == b"AT+POI=0" else b"\r\nOK\r\n")
            continue
        break
