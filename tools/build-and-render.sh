#!/usr/bin/env bash
# Builds the three plug-ins (32-bit and 64-bit Windows DLLs, Linux library)
# and the LV2 bundle, and renders the built-in demo through the Linux one. Everything lands in
# out/: the plug-ins under out/plugins/ (the LV2 bundle in
# out/plugins/lv2/Nimbo-V1.lv2/), the renders and the decay picture
# beside them, the gallery of the factory presets' decays in out/gallery/,
# and pictures of the editor (run under Wine) in out/editor/.
# Extra arguments go to the renderer (e.g. --preset 49).
# It leaves nothing running: what it starts under Wine for the pictures (the
# X server, the wineserver, Wine's services) ends with it, also when it fails
# or is interrupted (tools/exit-cleanup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/exit-cleanup.sh
bash tools/ensure-deps.sh
jobs=$(nproc)
for preset in linux win32 win64; do
  nimbo_step cmake --preset "$preset" >/dev/null
  nimbo_step cmake --build --preset "$preset" -j "$jobs" --target nimbo_vst nimbo_user_docs $( [ "$preset" = linux ] && echo nimbo-render nimbo_lv2 )
done
mkdir -p out/plugins/win32 out/plugins/win64 out/plugins/linux
for preset in win32 win64 linux; do
  cp build/$preset/bin/readme.txt build/$preset/bin/license.txt out/plugins/$preset/
done
cp build/win32/bin/Nimbo-V1.dll out/plugins/win32/
cp build/win64/bin/Nimbo-V1.dll out/plugins/win64/
cp build/linux/bin/Nimbo-V1.so out/plugins/linux/
rm -rf out/plugins/lv2/Nimbo-V1.lv2
mkdir -p out/plugins/lv2
cp -r build/linux/bin/lv2/Nimbo-V1.lv2 out/plugins/lv2/
nimbo_step build/linux/bin/nimbo-render --plugin build/linux/bin/Nimbo-V1.so --outdir out "$@"
nimbo_step build/linux/bin/nimbo-render --plugin build/linux/bin/Nimbo-V1.so --gallery out/gallery
# The snapshot script ends what it starts; should it itself be killed, this
# script's exit ends it.
nimbo_wine_end_at_exit build/win32/wine-env.sh 0
if ! nimbo_step tools/snapshot/make-snapshots.sh build/win32 out/editor >/dev/null; then
  echo "warning: the editor pictures could not be made" >&2
fi
echo "plug-ins in out/plugins/{win32,win64,linux,lv2}, factory gallery in out/gallery/, editor pictures in out/editor/"
