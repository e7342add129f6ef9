#!/usr/bin/env python3
"""A Garmin receiver on a pseudo-terminal, for tests.

Written from Garmin's published Device Interface Specification (001-00063-00): the serial
link layer (DLE/ETX framing, DLE stuffing, two's-complement checksum, ACK/NAK), Product
Data, the Protocol Array, and the A010/A011 commands with their record transfers.

Prints the slave path of its pseudo-terminal on the first line of stdout, then serves until
stdin is closed. Every packet received from the host goes to the --log file as one line
"RX <id> <hex data>", every packet sent as "TX <id> <hex data>".

Profile (JSON): product_id, version (e.g. 2.60), description, protocols (list such as
["P000", "L001", "A010", ...] or null for a receiver without a Protocol Array), link
("L001"/"L002", default from protocols or L001), command ("A010"/"A011"), store
{waypoints, tracks, routes, clock}, faults {ignore_first, bad_checksum_packet, noise,
product_without_ack, refuse {"<id>": n: the n-th packet of that id is refused (NAK) every time
it comes}, no_transfer (commands are acknowledged, nothing follows)}.
"""

import argparse
import json
import math
import os
import select
import struct
import sys
import termios
import tty

DLE, ETX, ACK, NAK = 0x10, 0x03, 6, 21
PID_PROTOCOL_ARRAY, PID_PRODUCT_RQST, PID_PRODUCT_DATA = 253, 254, 255

L001 = dict(command=10, xfer_cmplt=12, date_time=14, records=27, rte_hdr=29, rte_wpt=30,
            trk_data=34, wpt_data=35, rte_link=98, trk_hdr=99, pvt=51, position=17)
L002 = dict(command=11, xfer_cmplt=12, date_time=20, records=35, rte_hdr=37, rte_wpt=39,
            wpt_data=43, pvt=51, position=24)
A010 = dict(abort=0, posn=2, rte=4, time=5, trk=6, wpt=7, off=8, start_pvt=49, stop_pvt=50)
A011 = dict(abort=0, posn=14, rte=8, time=20, wpt=21, off=26)

SEMI = 2.0 ** 31 / 180.0


def checksum(body):
    return (-sum(body)) & 0xFF


def frame(pid, data, bad=False):
    body = bytes([pid, len(data)]) + bytes(data)
    cs = checksum(body) ^ (0x55 if bad else 0)
    out = bytearray([DLE, pid])
    for b in bytes([len(data)]) + bytes(data) + bytes([cs]):
        out.append(b)
        if b == DLE:
            out.append(DLE)
    out += bytes([DLE, ETX])
    return bytes(out)


def semicircles(deg):
    return int(round(deg * SEMI))


def cstr(text):
    return text.encode("latin-1") + b"\0"


class Receiver:
    def __init__(self, fd, profile, log):
        self.fd = fd
        self.p = profile
        self.log = log
        protocols = profile.get("protocols")
        link = profile.get("link") or next((t for t in (protocols or []) if t.startswith("L")), "L001")
        command = profile.get("command") or next((t for t in (protocols or []) if t in ("A010", "A011")), "A010")
        self.pid = L001 if link == "L001" else L002
        self.cmd = A010 if command == "A010" else A011
        self.faults = profile.get("faults", {})
        self.ignored = 0
        self.taken = {}  # packets taken so far, by id
        self.sent_count = 0
        self.buf = bytearray()
        self.running = True

    # Link layer -------------------------------------------------------------------------
    def note(self, direction, pid, data):
        if self.log:
            self.log.write("%s %d %s\n" % (direction, pid, bytes(data).hex(" ")))
            self.log.flush()

    def read_bytes(self, timeout):
        r, _, _ = select.select([self.fd, sys.stdin], [], [], timeout)
        if sys.stdin in r:
            if not os.read(sys.stdin.fileno(), 1024):
                self.running = False
        if self.fd in r:
            try:
                chunk = os.read(self.fd, 4096)
            except OSError:
                chunk = b""
            self.buf += chunk
            return bool(chunk)
        return False

    def next_packet(self, timeout):
        """One frame from the host: (pid, data, good) or None after the time-out."""
        waited = 0.0
        while self.running:
            got = self.take_frame()
            if got is not None:
                return got
            if waited >= timeout:
                return None
            self.read_bytes(0.05)
            waited += 0.05
        return None

    def take_frame(self):
        b = self.buf
        while True:
            start = b.find(bytes([DLE]))
            if start < 0:
                b.clear()
                return None
            del b[:start]
            if len(b) < 2:
                return None
            if b[1] in (DLE, ETX):
                del b[:1]
                continue
            pid = b[1]
            i = 2
            fields = []
            resync = False
            while True:
                if i >= len(b):
                    return None
                c = b[i]
                if c == DLE:
                    if i + 1 >= len(b):
                        return None
                    if b[i + 1] == DLE:
                        fields.append(DLE)
                        i += 2
                        continue
                    if b[i + 1] == ETX:
                        i += 2
                        break
                    resync = True  # a lone DLE: framing lost, start again there
                    break
                fields.append(c)
                i += 1
            del b[:i]
            if resync or len(fields) < 2:
                continue
            size, data, cs = fields[0], bytes(fields[1:-1]), fields[-1]
            good = size == len(data) and checksum(bytes([pid, size]) + data) == cs
            return pid, data, good

    def send(self, pid, data):
        """Sends a packet and waits for the host's ACK, up to three tries."""
        self.note("TX", pid, data)
        for _ in range(3):
            self.sent_count += 1
            bad = self.faults.get("bad_checksum_packet") == self.sent_count
            noise = bytes(self.faults.get("noise", [])) if self.sent_count == 1 else b""
            os.write(self.fd, noise + frame(pid, data, bad))
            while True:
                got = self.next_packet(2.0)
                if got is None:
                    break
                rpid, rdata, good = got
                if not good:
                    os.write(self.fd, frame(NAK, b"\x01\x00"))
                    continue
                if rpid == ACK:
                    return True
                if rpid == NAK:
                    break
                # The host spoke before acknowledging: take its packet later.
                self.note("RX", rpid, rdata)
                self.pending.append((rpid, rdata))
                os.write(self.fd, frame(ACK, bytes([rpid, 0])))
                return True
            if not self.running:
                return False
        return False

    # Application layer -------------------------------------------------------------------
    def product_data(self):
        version = int(round(float(self.p.get("version", 1.0)) * 100))
        desc = self.p.get("description", "Simulated receiver")
        return struct.pack("<Hh", int(self.p["product_id"]) & 0xFFFF, version) + cstr(desc)

    def protocol_array(self):
        out = bytearray()
        for t in self.p["protocols"]:
            out += struct.pack("<BH", ord(t[0]), int(t[1:]))
        return bytes(out)

    def transfer(self, records, command_id):
        self.send(self.pid["records"], struct.pack("<H", len(records)))
        for pid, data in records:
            if not self.running:
                return
            self.send(pid, data)
        self.send(self.pid["xfer_cmplt"], struct.pack("<H", command_id))

    def waypoint_type(self):
        protocols = self.p.get("protocols") or []
        for i, t in enumerate(protocols):
            if t == "A100" and i + 1 < len(protocols):
                return protocols[i + 1]
        return self.p.get("waypoint_type", "D108")

    def encode_waypoint(self, w, kind=None):
        kind = kind or self.waypoint_type()
        lat, lon = semicircles(w["lat"]), semicircles(w["lon"])
        name = w["name"]
        comment = w.get("comment", "")
        alt = float(w.get("alt", 1.0e25))
        if kind == "D108":
            return (struct.pack("<BBBBH", 0, 0xFF, 0, 0x60, int(w.get("symbol", 18))) + b"\0" * 6 + b"\xff" * 12 +
                    struct.pack("<iifff", lat, lon, alt, 1.0e25, 0.0) + b"  " + b"  " +
                    cstr(name) + cstr(comment) + b"\0\0\0\0")
        if kind == "D110":
            return (struct.pack("<BBBBH", 1, 0, 0x1F, 0x80, int(w.get("symbol", 18))) + b"\0" * 6 + b"\xff" * 12 +
                    struct.pack("<iifff", lat, lon, alt, 1.0e25, 0.0) + b"  " + b"  " + struct.pack("<I", 0xFFFFFFFF) +
                    struct.pack("<fIH", 1.0e25, int(w.get("time", 0xFFFFFFFF)), 0) +
                    cstr(name) + cstr(comment) + b"\0\0\0\0")
        if kind == "D109":
            return (struct.pack("<BBBBH", 1, 0, 0x70, 0x70, int(w.get("symbol", 18))) + b"\0" * 6 + b"\xff" * 12 +
                    struct.pack("<iifff", lat, lon, alt, 1.0e25, 0.0) + b"  " + b"  " + struct.pack("<I", 0xFFFFFFFF) +
                    cstr(name) + cstr(comment) + b"\0\0\0\0")
        ident = name.upper().ljust(6)[:6].encode("latin-1")
        cmnt = comment.upper().ljust(40)[:40].encode("latin-1")
        base = ident + struct.pack("<iiI", lat, lon, 0) + cmnt
        if kind == "D103":
            return base + bytes([int(w.get("symbol", 0)) & 0xFF, 0])
        return base  # D100

    def waypoints(self):
        return [(self.pid["wpt_data"], self.encode_waypoint(w)) for w in self.p.get("store", {}).get("waypoints", [])]

    def track_types(self):
        """(header, point) types: from the A300/A301 entry of the array, else the profile."""
        protocols = self.p.get("protocols") or []
        for i, t in enumerate(protocols):
            if t == "A301" and i + 2 < len(protocols):
                return protocols[i + 1], protocols[i + 2]
            if t == "A300" and i + 1 < len(protocols):
                return None, protocols[i + 1]
        return self.p.get("track_header", "D310"), self.p.get("track_point", "D301")

    def tracks(self):
        out = []
        header, point = self.track_types()
        pid_data = self.pid.get("trk_data", 34)
        pid_hdr = self.pid.get("trk_hdr", 99)
        for n, t in enumerate(self.p.get("store", {}).get("tracks", [])):
            if header == "D311":
                out.append((pid_hdr, struct.pack("<H", n)))
            elif header:
                out.append((pid_hdr, bytes([1, 0xFF]) + cstr(t["name"])))
            for i, pt in enumerate(t["points"]):
                # "semis" gives the raw pair, e.g. 0x7FFFFFFF twice for a point without a position.
                lat, lon = pt["semis"] if "semis" in pt else (semicircles(pt["lat"]), semicircles(pt["lon"]))
                new = 1 if i == 0 else 0
                time = int(pt.get("time", 0))
                alt = float(pt.get("alt", 1.0e25))
                if point == "D300":
                    data = struct.pack("<iiIB", lat, lon, time, new)
                elif point == "D304":
                    data = struct.pack("<iiIffBBB", lat, lon, time, alt, 1.0e25, 0xFF, 0xFF, 0)
                else:
                    data = struct.pack("<iiIffB", lat, lon, time, alt, 1.0e25, new)
                out.append((pid_data, data))
        return out

    def routes(self):
        out = []
        kind = self.p.get("route_header", "D202")
        for n, r in enumerate(self.p.get("store", {}).get("routes", [])):
            if kind == "D200":
                out.append((self.pid["rte_hdr"], bytes([n + 1])))
            elif kind == "D201":
                out.append((self.pid["rte_hdr"], bytes([n + 1]) + r["name"].upper().ljust(20)[:20].encode("latin-1")))
            else:
                out.append((self.pid["rte_hdr"], cstr(r["name"])))
            for i, w in enumerate(r["points"]):
                if i and "rte_link" in self.pid and kind == "D202":
                    out.append((self.pid["rte_link"], struct.pack("<H", 3) + b"\0" * 18 + b"\0"))
                out.append((self.pid["rte_wpt"], self.encode_waypoint(w)))
        return out

    def clock(self):
        c = self.p.get("store", {}).get("clock", [1, 1, 2025, 12, 0, 0])
        return struct.pack("<BBHHBB", c[0], c[1], c[2], c[3], c[4], c[5])

    def handle(self, pid, data):
        if pid == PID_PRODUCT_RQST:
            if not self.faults.get("product_without_ack"):
                os.write(self.fd, frame(ACK, bytes([pid, 0])))
            self.send(PID_PRODUCT_DATA, self.product_data())
            if self.p.get("protocols"):
                self.send(PID_PROTOCOL_ARRAY, self.protocol_array())
            return
        os.write(self.fd, frame(ACK, bytes([pid, 0])))
        if pid != self.pid["command"] or len(data) < 1 or self.faults.get("no_transfer"):
            return
        c = data[0]
        if c == self.cmd.get("wpt"):
            self.transfer(self.waypoints(), c)
        elif c == self.cmd.get("trk"):
            self.transfer(self.tracks(), c)
        elif c == self.cmd.get("rte"):
            self.transfer(self.routes(), c)
        elif c == self.cmd.get("time"):
            self.send(self.pid["date_time"], self.clock())
        elif c == self.cmd.get("start_pvt"):
            # Position, velocity and time records (D800) streamed unacknowledged, as a unit does.
            for r in self.p.get("store", {}).get("pvt", []):
                d = struct.pack("<ffffhdddffffhi", r["alt"], r["epe"], 0.0, 0.0, r["fix"], r["tow"],
                                math.radians(r["lat"]), math.radians(r["lon"]), r["east"], r["north"], 0.0,
                                r["msl"], r["leap"], r["wn_days"])
                self.note("TX", self.pid["pvt"], d)
                os.write(self.fd, frame(self.pid["pvt"], d))
        elif c == self.cmd.get("posn"):
            lat, lon = self.p.get("store", {}).get("position", [38.7, -9.1])
            self.send(self.pid["position"], struct.pack("<dd", math.radians(lat), math.radians(lon)))

    def serve(self):
        self.pending = []
        while self.running:
            if self.pending:
                pid, data = self.pending.pop(0)
                self.handle(pid, data)
                continue
            got = self.next_packet(0.5)
            if got is None:
                continue
            pid, data, good = got
            if not good:
                os.write(self.fd, frame(NAK, b"\x01\x00"))
                continue
            if pid in (ACK, NAK):
                continue
            if self.ignored < int(self.faults.get("ignore_first", 0)):
                self.ignored += 1
                self.note("IGNORED", pid, data)
                continue
            if int(self.faults.get("refuse", {}).get(str(pid), 0)) == self.taken.get(pid, 0) + 1:
                self.note("REFUSED", pid, data)
                os.write(self.fd, frame(NAK, bytes([pid, 0])))
                continue
            self.taken[pid] = self.taken.get(pid, 0) + 1
            self.note("RX", pid, data)
            self.handle(pid, data)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--profile", required=True)
    ap.add_argument("--version", type=float)
    ap.add_argument("--product", type=int)
    ap.add_argument("--log")
    ap.add_argument("--faults", help="JSON object merged into the profile's faults")
    ap.add_argument("--store", help="JSON object merged into the profile's store")
    args = ap.parse_args()
    with open(args.profile) as f:
        profile = json.load(f)
    if args.version is not None:
        profile["version"] = args.version
    if args.product is not None:
        profile["product_id"] = args.product
    if args.faults:
        profile.setdefault("faults", {}).update(json.loads(args.faults))
    if args.store:
        profile.setdefault("store", {}).update(json.loads(args.store))
    master, slave = os.openpty()
    tty.setraw(slave)
    attrs = termios.tcgetattr(slave)
    attrs[3] &= ~termios.ECHO
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    print(os.ttyname(slave), flush=True)
    log = open(args.log, "w") if args.log else None
    try:
        Receiver(master, profile, log).serve()
    except KeyboardInterrupt:
        pass
    finally:
        os.close(slave)
        os.close(master)


if __name__ == "__main__":
    main()
