#!/usr/bin/env python3
"""Writes src/storage/annotation/unimod_names.inc from Unimod's XML file.

Usage: make_unimod_names.py unimod.xml

The checked-in table was made from usr/share/openms/CHEMISTRY/unimod.xml in Debian 12's package
openms-common (2.6.0+cleaned1-3).
"""

import collections
import pathlib
import re
import sys
from xml.etree import ElementTree

TABLE = pathlib.Path(__file__).resolve().parent.parent / "src/storage/annotation/unimod_names.inc"
UNIMOD = "{http://www.unimod.org/xmlns/schema/unimod_2}"
ACCESSIONS = range(2, 903)
LONGEST_NAME = 32

# Unimod's interim names, which libraries use. The XML file has no field for them; it shows these two
# in the full names of "Methyl+Acetyl:2H(3)" and "Label:13C(6)+GG".
INTERIM_NAMES = {56: ["Acetyl_heavy"], 188: ["13C6"]}

# Curators' remarks, and texts with the separators of a "Mods=" value.
NO_NAME = re.compile(r'^\(?(AKA|Also|Was|Formula|Which) |[,/"\\]')

HEADER = """\
// Names of the Unimod database of protein modifications (www.unimod.org), by accession.
// Copyright (C) 2002-2006 Unimod, under the Design Science License.
// Written by scripts/make_unimod_names.py; do not edit.
"""


def read_names(path):
    """Maps each accession to its title and its alternative names."""
    names = {}
    for mod in ElementTree.parse(path).iter(f"{UNIMOD}mod"):
        accession = int(mod.get("record_id"))
        if accession in ACCESSIONS:
            listed = (name.text or "" for name in mod.iter(f"{UNIMOD}alt_name"))
            usable = [name for name in listed
                      if 0 < len(name) <= LONGEST_NAME and not NO_NAME.search(name)]
            names[accession] = (mod.get("title"), usable + INTERIM_NAMES.get(accession, []))
    return names


def rows(names):
    """An alternative name that could mean two modifications is left out."""
    uses = collections.Counter(name.lower() for title, others in names.values()
                               for name in (title, *others))
    for accession, (title, others) in sorted(names.items()):
        for name in (title, *(other for other in others if uses[other.lower()] == 1)):
            yield f'{{"u{accession}", "{name}"}},\n'


def main():
    if len(sys.argv) != 2:
        return __doc__
    TABLE.write_text(HEADER + "".join(rows(read_names(sys.argv[1]))), encoding="ascii")
    return None


if __name__ == "__main__":
    sys.exit(main())
