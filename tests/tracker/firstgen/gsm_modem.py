#!/usr/bin/env python3
"""A GSM modem in PDU mode on a pseudo-terminal: echoes every command as a modem does after
ATE1, answers the text-message commands, prints "ready" and then each command it took,
one per line, and ends after the message."""
import os
import sys
import tty

fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
print("ready", flush=True)


def send(data):
    os.write(fd, data)


buf = b""
pdu_mode = False
while True:
    chunk = os.read(fd, 256)
    if not chunk:
        break
    buf += chunk
    while True:
        end = buf.find(b"\x1a") if pdu_mode else buf.find(b"\r")
        if end < 0:
            break
        line, buf = buf[:end], buf[end + 1:]
        line = line.strip(b"\r\n")
        if pdu_mode:
            print(line.decode("latin-1"), flush=True)
            send(b"\n" + line + b"\r\n+CMGS: 5\r\n\r\nOK\r\n")
            sys.exit(0)
        if not line:
            continue
        print(line.decode("latin-1"), flush=True)
        send(b"\n" + line + b"\r")
        if line.startswith(b"AT+CMGS="):
            send(b"\r\n> ")
            pdu_mode = True
        elif line == b"AT+CSMS?":
            send(b"\r\n+CSMS: 0,1,1,1\r\n\r\nOK\r\n")
        else:
            send(b"\r\nOK\r\n")
