#!/usr/bin/env python3
"""An outside Garmin host (gpsbabel) reads the simulator's store over a pseudo-terminal:
waypoints, tracks and routes must come back with their names, positions and altitudes."""

import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

here = os.path.dirname(os.path.abspath(__file__))
profile_path = os.path.join(here, "profiles", "etrex.json")
store = json.load(open(profile_path))["store"]

with tempfile.TemporaryDirectory() as tmp:
    log = os.path.join(tmp, "sim.log")
    out = os.path.join(tmp, "out.gpx")
    sim = subprocess.Popen([sys.executable, os.path.join(here, "garmin_sim.py"), "--profile", profile_path,
                            "--log", log], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        tty = sim.stdout.readline().strip()
        run = subprocess.run(["gpsbabel", "-w", "-t", "-r", "-i", "garmin", "-f", tty, "-o", "gpx", "-F", out],
                             capture_output=True, text=True, timeout=60)
    finally:
        sim.stdin.close()
        sim.wait(timeout=10)
    if run.returncode != 0:
        sys.exit("gpsbabel failed: " + run.stderr)
    received = [line.split() for line in open(log) if line.startswith("RX")]
    commands = [int(r[2], 16) for r in received if r[1] == "10" and len(r) > 2]
    if 5 not in commands or any(c in commands[:commands.index(5)] for c in (4, 6, 7)):
        sys.exit("the clock was not asked for before the transfers: %s" % commands)

    ns = {"g": "http://www.topografix.com/GPX/1/0"}
    root = ET.parse(out).getroot()
    failures = []

    def near(a, b, what):
        if abs(float(a) - float(b)) > 1e-6:
            failures.append("%s: %s != %s" % (what, a, b))

    def same_point(el, want, what, altitude=True):
        near(el.get("lat"), want["lat"], what + " lat")
        near(el.get("lon"), want["lon"], what + " lon")
        ele = el.find("g:ele", ns)
        if altitude and "alt" in want:
            if ele is None or abs(float(ele.text) - want["alt"]) > 1e-3:
                failures.append("%s altitude" % what)
        elif altitude and ele is not None:
            failures.append("%s has an altitude it never had" % what)

    wpts = root.findall("g:wpt", ns)
    if [w.find("g:name", ns).text for w in wpts] != [w["name"] for w in store["waypoints"]]:
        failures.append("waypoint names")
    for el, want in zip(wpts, store["waypoints"]):
        same_point(el, want, want["name"])
    trks = root.findall("g:trk", ns)
    if [t.find("g:name", ns).text for t in trks] != [t["name"] for t in store["tracks"]]:
        failures.append("track names")
    for t, want in zip(trks, store["tracks"]):
        pts = t.findall("g:trkseg/g:trkpt", ns)
        if len(pts) != len(want["points"]):
            failures.append("track %s has %d points" % (want["name"], len(pts)))
        for i, (el, w) in enumerate(zip(pts, want["points"])):
            same_point(el, w, "%s point %d" % (want["name"], i))
    rtes = root.findall("g:rte", ns)
    if [r.find("g:name", ns).text for r in rtes] != [r["name"] for r in store["routes"]]:
        failures.append("route names")
    for r, want in zip(rtes, store["routes"]):
        pts = r.findall("g:rtept", ns)
        if [p.find("g:name", ns).text for p in pts] != [p["name"] for p in want["points"]]:
            failures.append("route %s point names" % want["name"])
        for el, w in zip(pts, want["points"]):
            same_point(el, w, w["name"], altitude=False)
    if failures:
        sys.exit("\n".join(failures))
print("gpsbabel read the simulator's store")
