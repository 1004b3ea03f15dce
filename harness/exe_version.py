# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
"""Prints the version information of a Windows program, its VS_VERSIONINFO
resource as Windows reads it, read by Debian's python3-pefile, as one line
of JSON:
  {"fixed": {"FileVersion": "1.0.0.0", "ProductVersion": "1.0.0.0",
             "FileType": 1},
   "strings": {"FileVersion": "1.0.0", "ProductName": "cubeswarm", ...}}
"fixed" is the binary part (VS_FIXEDFILEINFO), its versions as four numbers;
"strings" the one string table, whose language it leaves out. Ends with
status 1 and the reason if the program has no such resource, or more than
one string table.

usage: /usr/bin/python3 harness/exe_version.py PROGRAM.exe
"""
import json
import sys

try:
    import pefile
except ImportError:
    sys.exit("exe_version.py needs python3-pefile: run scripts/install-deps "
             "(or: apt-get install python3-pefile)")


def four_numbers(most, least):
    """A version of VS_FIXEDFILEINFO's two 32-bit halves, as a.b.c.d."""
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: exe_version.py PROGRAM.exe")
    program = pefile.PE(sys.argv[1], fast_load=True)
    program.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    fixed = getattr(program, "VS_FIXEDFILEINFO", [None])[0]
    if fixed is None or fixed.Signature != 0xFEEF04BD:
        sys.exit(f"{sys.argv[1]} has no version information")
    tables = [table for group in program.FileInfo for info in group
              if info.Key == b"StringFileInfo" for table in info.StringTable]
    if len(tables) != 1:
        sys.exit(f"{sys.argv[1]} has {len(tables)} string tables in its version "
                 "information, not one")
    print(json.dumps({
        "fixed": {
            "FileVersion": four_numbers(fixed.FileVersionMS, fixed.FileVersionLS),
            "ProductVersion": four_numbers(fixed.ProductVersionMS, fixed.ProductVersionLS),
            "FileType": fixed.FileType,
        },
        "strings": {key.decode(): value.decode() for key, value in tables[0].entries.items()},
    }))


main()
