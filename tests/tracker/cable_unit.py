#!/usr/bin/env python3
"""A tracker on the cable for the Product ID test: answers the version question, opens the
binary flow and sends its main configuration block, until the read is closed."""
import os
import sys
import termios
import tty

path = sys.argv[1]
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
                sys.exit(0)
            continue
        break
