#!/usr/bin/env python3
"""Chooses the dictionary of name fragments from the compound names in MSP files.

    make_name_fragments.py FILE.msp[.gz]... > src/storage/spectrum/names/name_fragments.inc

The checked-in table comes from the EI and MS/MS spectra of MassBank release 2025.05.1. Stored names
are unreadable under any other, so it must not change once a main library has been written.
"""
import collections
import gzip
import re
import sys

GREEK = {0xE0: ".alpha.", 0xE1: ".beta.", 0xE3: ".pi.", 0xE5: ".sigma.", 0xE6: ".mu.",
         0xE7: ".gamma.", 0xEA: ".omega.", 0xEB: ".delta.", 0xEE: ".epsilon.", 0xF1: ".+/-.",
         0xFC: ".eta."}
CODES = range(0x80, 0x100)
LENGTHS = range(2, 13)
DATABASE_ID = re.compile(r"\d{4}")


def read_names(paths):
    names = set()
    for path in paths:
        with (gzip.open if path.endswith(".gz") else open)(path, "rt", encoding="latin-1") as lines:
            names.update(line.split(":", 1)[1].strip().lower() for line in lines
                         if line.lower().startswith(("name:", "synon:")))
    return {name for name in names if not DATABASE_ID.search(name)}


def choose_fragments(names, count):
    """Takes the text that saves most bytes, cuts it out of all names, and repeats."""
    # No fragment holds a blank, so none can swallow a part of the " $$ " between names.
    runs = collections.Counter(run for name in names for run in re.findall(r"[a-z0-9,()-]+", name))
    savings = collections.Counter()

    def tally(run, times):
        for length in LENGTHS:
            for start in range(len(run) - length + 1):
                savings[run[start:start + length]] += times * (length - 1)

    for run, times in runs.items():
        tally(run, times)
    fragments = []
    for _ in range(count):
        best = max(savings, key=lambda text: (savings[text], text))
        fragments.append(best)
        for run in [run for run in runs if best in run]:
            times = runs.pop(run)
            tally(run, -times)
            for piece in run.split(best):
                runs[piece] += times
                tally(piece, times)
    return sorted(fragments)


def main():
    fragments = iter(choose_fragments(read_names(sys.argv[1:]), len(CODES) - len(GREEK)))
    table = [GREEK.get(code) or next(fragments) for code in CODES]
    print("// The name fragments of the codes 0x80 to 0xFF. Stored names depend on them.")
    print("// Written by scripts/make_name_fragments.py from the compound names of MassBank.")
    for row in range(0, len(table), 4):
        texts = "".join(f'"{text}",'.ljust(18) for text in table[row:row + 4])
        print(f"{texts}// 0x{CODES[row]:02X}")


if __name__ == "__main__":
    main()
