#!/usr/bin/env python3
"""A Brunton/Silva Multi-Navigator on the far end of a pseudo-terminal: it answers the
identification and binary-mode sentences, then the packets, from a small memory of waypoint
and route records, and writes one line per packet it receives to a capture file.
Usage: brunton_unit.py TTY CAPTURE_FILE (waypoints as "name,lat,lon" lines on stdin until an
empty line; stdin closing ends it)."""
import os
import select
import struct
import sys
import termios
import tty


def sentence(body):
    check = 0
    for b in body.encode("latin-1"):
        check ^= b
    return ("$%s*%02X\r\n" % (body, check)).encode("latin-1")


def packet(command, data=b""):
    out = bytes([0x81, command, len(data), command ^ len(data)]) + data
    if data:
        check = 0
        for b in data:
            check ^= b
        out += bytes([check])
    return out


def position(value):
    a = abs(value)
    whole = int(a)
    minutes = int(round((a - whole) * 60000))
    return bytes([whole]) + struct.pack("<H", minutes)


def waypoint_record(address, name, lat, lon):
    flags = (0x20 if lat >= 0 else 0) | (0x40 if lon >= 0 else 0)
    body = position(lat) + position(lon) + bytes([flags]) + name.encode("latin-1")[:8].ljust(8, b"\0") + b"\0"
    return struct.pack("<H", address) + body


def main():
    port, capture_file = sys.argv[1:3]
    fd = os.open(port, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    termios.tcflush(fd, termios.TCIOFLUSH)
    memory = {}  # address -> record bytes after the address
    times = {}
    k = 0
    for line in sys.stdin:
        line = line.strip()
        if not line:
            break
        name, lat, lon = line.split(",")
        k += 1
        memory[k + 28] = waypoint_record(k + 28, name, float(lat), float(lon))[2:]
        times[k + 28] = bytes([7]) + struct.pack("<iH", 1000 + k, 2 * (100 + k))
    out = open(capture_file, "a", buffering=1)
    sys.stdout.write("ready\n")
    sys.stdout.flush()
    buf = b""
    binary = False
    while True:
        ready, _, _ = select.select([fd, sys.stdin], [], [], 0.05)
        if sys.stdin in ready and not sys.stdin.readline():
            return
        if fd not in ready:
            continue
        buf += os.read(fd, 4096)
        while True:
            if not binary:
                if b"\n" not in buf:
                    break
                line, buf = buf.split(b"\n", 1)
                out.write("TEXT " + line.decode("latin-1") + "\n")
                if line.startswith(b"$PSILSID"):
                    os.write(fd, sentence("PSILSID,BRUNTON,2.14,MULTI-NAV"))
                elif line.startswith(b"$PSILNPP,"):
                    os.write(fd, sentence("PSILNPP,ACK"))
                    binary = True
                continue
            start = buf.find(b"\x81")
            if start < 0:
                buf = b""
                break
            buf = buf[start:]
            if len(buf) < 4:
                break
            command, n = buf[1], buf[2]
            total = 4 + n + (1 if n else 0)
            if len(buf) < total:
                break
            data = buf[4:4 + n]
            buf = buf[total:]
            out.write("PKT %d %s\n" % (command, data.hex()))
            waypoints = [a for a in memory if 29 <= a <= 1027 and any(memory[a][:6])]
            routes = [a for a in memory if 10032 <= a <= 10068 and (a - 10032) % 4 == 0 and memory[a][0] & 0x80]
            if command == 43 and data[1:2] == b"\x2d":
                os.write(fd, packet(93, struct.pack("<HHH", len(waypoints), len(routes), 0)))
            elif command == 43 and data[1:2] == b"\x22":
                os.write(fd, packet(93, struct.pack("<HHH", len(waypoints), 0, 0)))
                for a in sorted(waypoints):
                    os.write(fd, packet(61, struct.pack("<H", a) + memory[a]))
                    os.write(fd, packet(91, struct.pack("<H", a) + times.get(a, bytes(7))))
                os.write(fd, packet(22))
            elif command == 43 and data[1:2] == b"\x2b":
                os.write(fd, packet(93, struct.pack("<HHh", 0, 0, 3)))
                for i, flags in enumerate([0x70, 0x62, 0x60]):
                    point = struct.pack("<iB", 5000 + i, flags) + position(12.5 + i / 1000) + position(45.25) + struct.pack("<hH", 200, 0x8000)
                    os.write(fd, packet(94, point))
                os.write(fd, packet(22))
            elif command == 43:
                pass  # leave: no answer
            elif command == 60:
                a = struct.unpack("<H", data[:2])[0]
                os.write(fd, packet(61, data[:2] + memory.get(a, bytes(16))))
            elif command == 62:
                a = struct.unpack("<H", data[:2])[0]
                memory[a] = data[2:].ljust(16, b"\0")
                os.write(fd, packet(61, data[:2] + memory[a]))
            elif command == 92:
                times[struct.unpack("<H", data[:2])[0]] = data[2:]
                os.write(fd, packet(91, data))


if __name__ == "__main__":
    main()
