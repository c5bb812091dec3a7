#!/usr/bin/env python3
"""Checks the permissions that a package records for every member, whoever built it and
under whatever umask: folders and the named programs rwxr-xr-x (0755), every other file
rw-r--r-- (0644). Prints one FAIL line for each member that differs, naming it and its
mode, and exits 1.

Usage: check-modes.py tar|zip ARCHIVE PROGRAM...
  tar ARCHIVE  a tar archive, or - for one on standard input (dpkg-deb --fsys-tarfile)
  zip ARCHIVE  a zip archive; each member must record a Unix mode (made on Unix)
  PROGRAM      a member that must be executable, named as in the archive without ./
"""
import stat
import sys
import tarfile
import zipfile

FOLDER = stat.S_IFDIR | 0o755
PROGRAM = stat.S_IFREG | 0o755
FILE = stat.S_IFREG | 0o644
# Info-ZIP's code for the system that made an entry; only Unix records a Unix mode.
ZIP_MADE_ON_UNIX = 3


def tar_members(source):
    with tarfile.open(fileobj=source, mode="r|*") as archive:
        for member in archive:
            kind = (stat.S_IFDIR if member.isdir() else stat.S_IFREG if member.isfile()
                    else stat.S_IFLNK if member.issym() else 0)
            yield member.name, kind | member.mode


def zip_members(path):
    with zipfile.ZipFile(path) as archive:
        for entry in archive.infolist():
            if entry.create_system != ZIP_MADE_ON_UNIX:
                yield entry.filename, None
            else:
                yield entry.filename, entry.external_attr >> 16


def main():
    kind, path, programs = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    if kind == "tar":
        members = tar_members(sys.stdin.buffer if path == "-" else open(path, "rb"))
    elif kind == "zip":
        members = zip_members(path)
    else:
        sys.exit(__doc__)
    failures = []
    count = 0
    seen = set()
    for name, mode in members:
        count += 1
        bare = name.removeprefix("./").rstrip("/")
        seen.add(bare)
        if mode is None:
            failures.append(f"{name} records no Unix mode (not made on Unix)")
            continue
        expected = FOLDER if stat.S_ISDIR(mode) else PROGRAM if bare in programs else FILE
        if mode != expected:
            failures.append(f"{name} is {stat.filemode(mode)} ({stat.S_IMODE(mode):04o}),"
                            f" expected {stat.filemode(expected)} ({stat.S_IMODE(expected):04o})")
    failures += [f"no member {program}" for program in sorted(programs - seen)]
    if count == 0:
        failures.append(f"{path} has no member")
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    executable = ", ".join(["folders", *sorted(programs)])
    print(f"{count} members, as expected: {executable} rwxr-xr-x, other files rw-r--r--")


main()
