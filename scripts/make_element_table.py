#!/usr/bin/env python3
"""Writes the table of elements and isotopes.

    make_element_table.py /usr/share/bodr/isotopes.xml > src/storage/formula/element_table.inc

The source is the Blue Obelisk Data Repository, release 10 (MIT licence; Debian package bodr).
Exact-mass keys are made from these values: after a change, that index must be built anew.
"""
import sys
import xml.etree.ElementTree as ElementTree
from decimal import Decimal

CML = "{http://www.xml-cml.org/schema}"
LAST_ELEMENT = "Rf"

# The isotope that stands for an element without a natural composition.
LONG_LIVED = {"Tc": 98, "Pm": 145, "Po": 209, "At": 210, "Rn": 222, "Fr": 223, "Ra": 226,
              "Ac": 227, "Np": 237, "Pu": 244, "Am": 243, "Cm": 247, "Bk": 247, "Cf": 251,
              "Es": 252, "Fm": 257, "Md": 258, "No": 259, "Lr": 262, "Rf": 265}

# The source has ten digits at most. These are the full values of the 2003 mass evaluation.
MASSES = {("H", 1): "1.00782503207", ("H", 2): "2.0141017778", ("H", 3): "3.0160492777",
          ("C", 13): "13.0033548378", ("N", 14): "14.0030740048", ("N", 15): "15.0001088982",
          ("O", 16): "15.99491461956", ("O", 17): "16.9991317", ("O", 18): "17.999161",
          ("Na", 23): "22.9897692809"}

# In percent. These IUPAC compositions are newer than those of the source.
ABUNDANCES = {"N": {14: "99.636", 15: "0.364"},
              "S": {32: "94.99", 33: "0.75", 34: "4.25", 36: "0.01"},
              "Cl": {35: "75.76", 37: "24.24"}}


def read_elements(path):
    """Yields symbol, {mass number: (mass, uncertainty)} and {mass number: abundance}."""
    for element in ElementTree.parse(path).getroot().iter(CML + "isotopeList"):
        symbol, masses, abundances = element.get("id"), {}, {}
        for isotope in element:
            number = int(isotope.get("number"))
            for scalar in isotope:
                if scalar.get("dictRef") == "bo:exactMass":
                    mass = MASSES.get((symbol, number), scalar.text)
                    masses[number] = (Decimal(mass), scalar.get("errorValue"))
                elif scalar.get("dictRef") == "bo:relativeAbundance":
                    abundances[number] = scalar.text
        abundances = ABUNDANCES.get(symbol, abundances) or {LONG_LIVED[symbol]: 1}
        yield symbol, masses, {number: float(share) for number, share in abundances.items()}
        if symbol == "H":
            yield "D", masses, {2: 1.0}
            yield "T", masses, {3: 1.0}
        if symbol == LAST_ELEMENT:
            return


def row(symbol, masses, abundances):
    nominal = max(abundances, key=abundances.get)
    total = sum(abundances.values())
    mean = sum((number - nominal) * share for number, share in abundances.items()) / total
    variance = sum((number - nominal - mean) ** 2 * share
                   for number, share in abundances.items()) / total
    isotopes = [f"{{{round(abundances[n] / abundances[nominal], 11)}, {masses[n][0] - n}}}"
                if n in abundances else "{}" for n in range(min(abundances), max(abundances) + 1)]
    mass, uncertainty = masses[nominal]
    lines = [", ".join(isotopes[i:i + 3]) for i in range(0, len(isotopes), 3)]
    return (f'{{"{symbol}", {nominal}, {mass}, {float(uncertainty):g}, '
            f"{min(abundances) - nominal}, {variance:.10g},"
            + (" " if len(isotopes) == 1 else "\n ") + "{{" + ",\n   ".join(lines) + "}}},")


def main():
    print("// The elements. Written by scripts/make_element_table.py from the Blue Obelisk Data")
    print("// Repository (MIT licence). Columns: symbol, nominal mass, exact mass, its uncertainty,")
    print("// offset of the lightest isotope, variance, {abundance, mass defect} of each mass number.")
    for element in read_elements(sys.argv[1]):
        print(row(*element))


if __name__ == "__main__":
    main()
