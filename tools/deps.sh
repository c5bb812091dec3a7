#!/usr/bin/env bash
# Installs the Debian 12 packages a task needs, only those missing.
# Usage: tools/deps.sh build|test|bench|screenshots|windows|cross|web
set -euo pipefail

# The release preset builds the test suites too (PIVOLETTE_BUILD_TESTS is ON by default), so
# configuring it needs GoogleTest and the X11/XTest headers of the end-to-end suite.
build=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev fonts-dejavu-core
       libgtest-dev libx11-dev libxtst-dev)
# The end-to-end tests also run the program under real window managers (openbox, xfwm4, whose
# settings come through D-Bus) and next to a Wayland compositor (weston).
# A screen reader's view of the Linux program comes through AT-SPI: its bus and registry, read
# with Debian's Python bindings, in a private D-Bus session.
# tools/check-reproducible.sh makes its second build on a clock moved ahead (faketime).
# A real screen reader hears the Linux program: Orca, speaking through speech-dispatcher and
# espeak-ng (to ALSA's null device: no sound card needed).
test=("${build[@]}" xvfb xauth dpkg-dev file desktop-file-utils appstream python3
      openbox xfwm4 dbus-daemon weston at-spi2-core python3-pyatspi gir1.2-atspi-2.0 faketime
      orca speech-dispatcher speech-dispatcher-espeak-ng)
bench=("${test[@]}" libbenchmark-dev)
# The Windows build's screenshots need Wine's own fonts (Marlett for the caption buttons).
screenshots=("${test[@]}" xdotool imagemagick wine64 fonts-wine)
# The Windows build and its tests under Wine: the cross compiler (the -posix one, by name),
# Wine, a private X server for it, NSIS and zip for the installer and the portable zip, and
# xdotool to find the installed program's window.
windows=(cmake ninja-build python3 g++-mingw-w64-x86-64-posix wine64 xvfb xauth nsis zip xdotool)
# The unit tests built for 64-bit ARM (run under qemu-aarch64, no binfmt needed) and for
# WebAssembly (Debian's emscripten; its Node runs them). On an ARM machine the ARM build is
# the native one.
cross=(cmake ninja-build emscripten)
[[ $(dpkg --print-architecture) == arm64 ]] || cross+=(g++-aarch64-linux-gnu qemu-user)
# The web page: Debian's emscripten (which brings clang, lld and binaryen), and for its tests
# three engines: Chromium, Firefox ESR and WebKitGTK (its WebDriver and MiniBrowser); Firefox
# and WebKit in a private X server, with xdotool for the input their drivers cannot send and
# xclip to read the clipboard they fill; and Node and npm
# (puppeteer-core comes from the lock file) unless a Node of another origin, which carries
# its own npm, is there already.
# Orca hears the page in Chromium and Firefox, in a private D-Bus session with its
# accessibility bus, as it hears the Linux program.
web=(cmake ninja-build python3 emscripten chromium firefox-esr webkit2gtk-driver xvfb xauth xdotool xclip
     dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 orca speech-dispatcher speech-dispatcher-espeak-ng)
command -v node >/dev/null || web+=(nodejs)
command -v npm >/dev/null || web+=(npm)
web+=(firefox-esr webkit2gtk-driver xvfb xauth) # the web bench's other engines; WebKit's in a private X server
# The benchmarks measure pivolette.exe under Wine as well.
bench+=(g++-mingw-w64-x86-64-posix wine64)

case "${1:-build}" in
build) wanted=("${build[@]}") ;;
test) wanted=("${test[@]}") ;;
bench) wanted=("${bench[@]}") ;;
screenshots) wanted=("${screenshots[@]}") ;;
windows) wanted=("${windows[@]}") ;;
cross) wanted=("${cross[@]}") ;;
web) wanted=("${web[@]}") ;;
*) echo "usage: $0 build|test|bench|screenshots|windows|cross|web" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

# The package test simulates installing the .deb, which needs apt's package lists.
if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
    "${sudo[@]}" apt-get update -q
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
