#!/usr/bin/env python3
"""Fails when a test of this build has no time limit, or one beyond an hour: a test
that loops would otherwise run until CI gives up on the whole run.

Usage: check-time-limits.py CTEST BUILD_DIR
"""
import json
import subprocess
import sys

LONGEST = 3600  # seconds

ctest, build = sys.argv[1], sys.argv[2]
listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, capture_output=True,
                         text=True, check=True, timeout=240).stdout
tests = json.loads(listing)["tests"]
if not tests:
    sys.exit("no tests listed")
wrong = []
for test in tests:
    limits = [float(p["value"]) for p in test.get("properties", []) if p["name"] == "TIMEOUT"]
    if not limits or not 0 < limits[0] <= LONGEST:
        wrong.append(f"{test['name']}: {limits[0] if limits else 'no'} time limit")
if wrong:
    sys.exit("\n".join(wrong))
print(f"{len(tests)} tests, each with a time limit of at most {LONGEST} s")
