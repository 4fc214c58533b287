#!/usr/bin/env bash
# Installs every package the build and the tests need on a fresh Debian machine.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
  cmake ninja-build make g++ clang llvm \
  mingw-w64 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64 \
  wine wine32 wine64 xvfb xauth \
  googletest libgtest-dev libgmock-dev libbenchmark-dev \
  libsndfile1-dev libsamplerate0-dev libpng-dev zlib1g-dev libcairo2-dev \
  libfreetype-dev fonts-dejavu-core fonts-liberation \
  valgrind pkg-config imagemagick \
  lv2-dev liblilv-dev lilv-utils sordi \
  ladspa-sdk caps
