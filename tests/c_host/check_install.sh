#!/usr/bin/env bash
# Installs the build in $1 and builds a host against it, once with CMake and once with pkg-config.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$1" --prefix "$work/prefix" >/dev/null
cd "$work"

cat >host.c <<'END'
#include <radida/radida.h>
int main(void) { return radida_f32_to_dbl(0x40000000) == 1.0 ? 0 : 1; }
END
cat >CMakeLists.txt <<'END'
cmake_minimum_required(VERSION 3.25)
project(host C)
find_package(radida 1 REQUIRED)
add_executable(host host.c)
target_link_libraries(host radida::radida)
END
cmake -S . -B build -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix"
cmake --build build
build/host

PKG_CONFIG_PATH=$(dirname "$(find prefix -name radida.pc)")
export PKG_CONFIG_PATH
read -ra flags < <(pkg-config --cflags --libs radida)
cc -std=c99 -pedantic-errors host.c "${flags[@]}" -o host
LD_LIBRARY_PATH=$(pkg-config --variable=libdir radida) ./host
