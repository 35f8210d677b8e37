#!/usr/bin/env python3
"""Checks that each layer includes only what src/CMakeLists.txt lets it use."""

import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"

# Headers that belong to one layer alone.
PRIVATE = {
    r"(sys/.*|unistd|fcntl|dirent|dlfcn|windows)\.h|filesystem|platform/(os|windows/api)\.h": "platform",
    r"sqlite3\.h|isam/connection\.h": "isam",
    r"expat\.h": "mzxml",
    r"radida/(radida|request|legacy)\.h": "search_api",
}


def usable_layers():
    """Maps each layer's folder to the folders that it may include, itself among them."""
    by_name = {}
    layers = {}
    for folder, links in re.findall(r"^radida_layer\((\S+)(.*)\)",
                                    (SRC / "CMakeLists.txt").read_text(), re.M):
        used = (by_name[name] for name in re.findall(r"radida::(\w+)", links))
        layers[folder] = by_name[folder.split("/")[-1]] = {folder}.union(*used)
    return layers


def faults_in(text, layer, usable):
    for quote, header in re.findall(r'^#include ([<"])(.+)[>"]', text, re.M):
        if quote == '"' and not any(header.startswith(f"{folder}/") for folder in usable):
            yield f"{layer} may not include {header}"
        for pattern, owner in PRIVATE.items():
            if layer != owner and re.fullmatch(pattern, header):
                yield f"only {owner} may include {header}"
    if layer != "platform" and "_WIN32" in text:
        yield "only platform may test for Windows"


def main():
    faults = [f"{path.relative_to(SRC.parent)}: {fault}"
              for layer, usable in usable_layers().items()
              for path in sorted((SRC / layer).rglob("*")) if path.suffix in (".h", ".cpp")
              for fault in faults_in(path.read_text(), layer, usable)]
    return "\n".join(faults) or None


if __name__ == "__main__":
    sys.exit(main())
