#!/usr/bin/env bash
# Measures the game's memory and prints where it goes:
#   scripts/memory-report.sh [BUILD_DIR]      (default build/release; builds app/gridkeep there)
# 1. Headless: the bot plays ten levels; the figure is the peak resident set (/usr/bin/time).
# 2. In a window (a virtual X display, 1280x1024x24): the bot plays level 1; after WAIT seconds
#    (default 8) the resident pages of every mapping are grouped by backing file from
#    /proc/PID/smaps. A second run under heaptrack, stopped at the same moment, splits the
#    malloc heap by the deepest of our own functions on each allocation's call stack:
#      ours       our code's own allocations (content, scenes, engine) and our textures
#                 (sprite atlas, text, corner discs, uploaded textures, the cached background),
#                 which the graphics driver holds for us;
#      libraries  what SDL, X11, mesa/LLVM, ALSA and the loader allocate for themselves
#                 (window, GL context, shader compilation, present).
#    Ours in the window = our executable's resident pages + our heap; the libraries' share is
#    the rest of the resident set.
# Needs xvfb-run (scripts/install-deps.sh) and, for the heap split, heaptrack (apt package
# heaptrack); without heaptrack only the mapping table is printed. Not part of the tests.
# SDL's environment passes through, e.g. SDL_AUDIODRIVER=dummy to count the mixer's buffers where
# there is no sound card, or SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 to see the
# window drawn without the GL driver.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
wait_s=${WAIT:-8}
jobs=${JOBS:-4}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGK_BUILD_TESTS=OFF -DGK_BUILD_BENCH=ON >/dev/null
fi
ninja -C "$build" -j "$jobs" app/gridkeep >/dev/null
game=$(realpath "$build/app/gridkeep")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- 1. headless, ten levels ---------------------------------------------------------------
/usr/bin/time -v "$game" --headless --levels 10 --seed 1 --data-dir "$work/headless" \
  >"$work/headless.out" 2>"$work/headless.time"
headless_kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/headless.time")

# --- 2. in a window -------------------------------------------------------------------------
# Runs inside the virtual display: starts the game (under heaptrack when asked), waits, copies
# /proc of the game's process and kills it at once, so the heap record ends at that moment.
cat >"$work/window.sh" <<'EOF'
#!/usr/bin/env bash
set -u
game=$1 out=$2 wait_s=$3 profiler=$4
mkdir -p "$out"
if [ "$profiler" = heaptrack ]; then
  heaptrack -o "$out/heap" "$game" --autoplay --levels 1 --seed 1 --data-dir "$out/data" >"$out/game.out" 2>&1 &
else
  "$game" --autoplay --levels 1 --seed 1 --data-dir "$out/data" >"$out/game.out" 2>&1 &
fi
launcher=$!
sleep "$wait_s"
pid=""
for candidate in $launcher $(pgrep -P "$launcher" || true); do
  [ "$(readlink "/proc/$candidate/exe" 2>/dev/null)" = "$game" ] && pid=$candidate
done
if [ -z "$pid" ]; then echo "memory-report: the game is not running (see $out/game.out)" >&2; exit 1; fi
cp "/proc/$pid/smaps" "$out/smaps"
cp "/proc/$pid/status" "$out/status"
kill -KILL "$pid"
wait "$launcher" 2>/dev/null || true
EOF
chmod +x "$work/window.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/window.sh" "$game" "$work/plain" "$wait_s" none

# Resident kB per backing file: basename of the file, [heap], [stack], [anonymous] ...
group_smaps() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / {
      path = $6; for (i = 7; i <= NF; ++i) path = path " " $i
      if (path == "") name = "[anonymous]"
      else if (path ~ /^\[/) name = path
      else { n = split(path, parts, "/"); name = parts[n] }
      next
    }
    /^Rss:/ { rss[name] += $2 }
    END { for (k in rss) if (rss[k] > 0) printf "%d\t%s\n", rss[k], k }
  ' "$1" | sort -rn
}
group_smaps "$work/plain/smaps" >"$work/groups"
total_kb=$(awk '{s += $1} END {print s}' "$work/groups")
hwm_kb=$(awk '/^VmHWM/ {print $2}' "$work/plain/status")
exe_kb=$(awk -F'\t' -v exe="$(basename "$game")" '$2 == exe {print $1}' "$work/groups")
heap_kb=$(awk -F'\t' '$2 == "[heap]" {print $1}' "$work/groups")
anon_kb=$(awk -F'\t' '$2 ~ /^\[anonymous\]|^\[stack|SYSV/ {s += $1} END {print s + 0}' "$work/groups")
files_kb=$((total_kb - ${exe_kb:-0} - ${heap_kb:-0} - anon_kb))

mb() { awk -v k="$1" 'BEGIN {printf "%6.1f MB", k / 1024}'; }
echo "Gridkeep memory ($(basename "$build"), $(date -u +%Y-%m-%d))"
echo "headless, ten levels:  peak resident $(mb "$headless_kb")"
echo "window, level 1 after ${wait_s} s: resident $(mb "$total_kb"), peak $(mb "$hwm_kb")"
echo "  by mapping (resident):"
head -n 12 "$work/groups" | while IFS=$'\t' read -r kb name; do printf "    %s  %s\n" "$(mb "$kb")" "$name"; done
printf "    %s  (the other %d mappings)\n" "$(mb "$(tail -n +13 "$work/groups" | awk '{s += $1} END {print s + 0}')")" \
  "$(($(wc -l <"$work/groups") - 12))"
echo "    libraries' files $(mb "$files_kb"), our executable $(mb "${exe_kb:-0}"), heap $(mb "${heap_kb:-0}"), other anonymous $(mb "$anon_kb")"

if ! command -v heaptrack >/dev/null || ! command -v heaptrack_print >/dev/null; then
  echo "  (install the Debian package heaptrack to split the heap into ours and the libraries')"
  exit 0
fi
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/window.sh" "$game" "$work/traced" "$wait_s" heaptrack
# Memory still allocated when the process was killed, by call stack (root first).
heaptrack_print -f "$work"/traced/heap.*zst --print-flamegraph "$work/stacks" --flamegraph-cost-type leaked \
  >/dev/null 2>&1
awk '
  function category(stack,    n, frames, i, f, deepest, below) {
    n = split(stack, frames, ";"); deepest = ""; below = 0
    for (i = 1; i <= n; ++i) {
      f = frames[i]
      if (f == "") continue
      if (f ~ /^(gk|engine|game|beacon|platform)::|^main$/) { deepest = f; below = 0 } else ++below
    }
    if (deepest ~ /SpriteAtlas|::Paint\(|TextCache::Get|CornerDisc|TextureFor|DrawCamera/) return "textures"
    if (deepest == "") return "libraries"
    if (below > 0 && deepest ~ /SdlBackend::|HasDisplay|SdlAudioDevice::Open|DrawBatch|^main$/) return "libraries"
    if (deepest ~ /TextCache::(Init|Font)/) return "fonts"
    return "heap"
  }
  { cost = $NF; $NF = ""; kb[category($0)] += cost / 1024 }
  END { printf "%d %d %d %d\n", kb["heap"], kb["textures"], kb["fonts"], kb["libraries"] }
' "$work/stacks" >"$work/split"
read -r our_heap_kb texture_kb font_kb lib_heap_kb <"$work/split"
ours_kb=$((${exe_kb:-0} + our_heap_kb + texture_kb + font_kb))
echo "  heap in use at that moment (heaptrack):"
echo "    ours:      our allocations $(mb "$our_heap_kb"), textures $(mb "$texture_kb"), fonts $(mb "$font_kb")"
echo "    libraries: $(mb "$lib_heap_kb") (window, GL context, shader compiler, present)"
echo "window total $(mb "$total_kb"): ours $(mb "$ours_kb") (executable + heap + textures + fonts), libraries $(mb "$((total_kb - ours_kb))")"
