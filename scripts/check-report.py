#!/usr/bin/env python3
"""Checks the report of a headless autopilot practice ride: the frames asked for, the
practice scene, four riders of whom one is the player, and every rider away from the start.
    check-report.py REPORT FRAMES SCENE"""
import json
import sys


def main(path, frames, scene):
    with open(path) as f:
        report = json.load(f)
    problems = []
    if report.get("frames") != frames:
        problems.append(f"frames {report.get('frames')}, expected {frames}")
    if report.get("scene") != scene:
        problems.append(f"scene {report.get('scene')!r}, expected {scene!r}")
    riders = report.get("riders", [])
    if len(riders) != 4:
        problems.append(f"{len(riders)} riders, expected 4")
    if sum(1 for r in riders if r.get("isPlayer")) != 1:
        problems.append("not exactly one player")
    for r in riders:
        if r.get("currentIndex", 0) <= 0:
            problems.append(f"{r.get('name')} never left the start")
    if problems:
        sys.exit(f"check-report: {path}: " + "; ".join(problems))
    names = ", ".join(f"{r['name']} at node {r['currentIndex']}" for r in riders)
    print(f"check-report: {frames} frames of {scene}: {names}")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(sys.argv[1], int(sys.argv[2]), sys.argv[3])
