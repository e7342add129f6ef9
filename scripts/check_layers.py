#!/usr/bin/env python3
"""The project's layer check: the top-level folders are layers, and a folder includes only
folders below it in the order of layers.txt (lowest first). Includes that still go up are
listed, one "file -> header" a line, in layers-exceptions.txt: they are the work left, and the
list only shrinks. Any other include that goes up fails the check.

usage: check_layers.py [ROOT] [--write-exceptions]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/([^"]+)"', re.M)
LEFT_OUT = {"tests", "bench", "fuzz", "scripts", ".git", ".ci"}


def read_list(path):
    with open(path, encoding="utf-8") as f:
        return [l.split("#", 1)[0].strip() for l in f if l.split("#", 1)[0].strip()]


def upward_includes(root, rank):
    found, unranked = [], set()
    for top in sorted(os.listdir(root)):
        base = os.path.join(root, top)
        if not os.path.isdir(base) or top in LEFT_OUT or top.startswith("build") or top.startswith("."):
            continue
        for d, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(d, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    folder, header = m.group(1), m.group(2)
                    if folder == top or not os.path.isfile(os.path.join(root, folder, header)):
                        continue
                    if top not in rank or folder not in rank:
                        unranked.add(top if top not in rank else folder)
                        continue
                    if rank[folder] > rank[top]:
                        found.append(f"{rel} -> {folder}/{header}")
    return found, unranked


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    order = read_list(os.path.join(root, "layers.txt"))
    rank = {folder: i for i, folder in enumerate(order)}
    found, unranked = upward_includes(root, rank)
    listed_path = os.path.join(root, "layers-exceptions.txt")
    if "--write-exceptions" in sys.argv:
        with open(listed_path, "w", encoding="utf-8") as f:
            f.write("# Includes that still go up the order of layers.txt: the work left. Only remove lines.\n")
            f.writelines(line + "\n" for line in sorted(set(found)))
        print(f"{len(set(found))} exceptions written")
        return 0
    listed = set(read_list(listed_path)) if os.path.exists(listed_path) else set()
    new = sorted(set(found) - listed)
    gone = sorted(listed - set(found))
    for folder in sorted(unranked):
        print(f"folder {folder}/ has no place in layers.txt")
    for line in new:
        print(f"include goes up the layers: {line}")
    if gone:
        print(f"{len(gone)} listed exceptions are gone; remove them from layers-exceptions.txt:")
        for line in gone:
            print(f"  {line}")
    print(f"layers: {len(order)} folders, {len(set(found))} upward includes left, {len(new)} new")
    return 1 if new or unranked or gone else 0


if __name__ == "__main__":
    sys.exit(main())
