#!/bin/bash
# /d killed at every step of writing palom.dat, on both of its ways (a new
# file renamed over the old one; in place, where only the file is writable):
# after each kill palom.dat reads as the old file or as the new one, never as
# a mix, and the next /d leaves no file of the killed run behind.
# Each kill is a SIGKILL that strace delivers on entry to the N-th call of one
# system call, for every call the program makes from its first look at
# palom.dat to its end.
#   killed_default_file_test.sh PROGRAM
set -uo pipefail
program=$1
command -v strace >/dev/null || { echo "SKIP: strace is not installed"; exit 77; }
strace -f -qq -o /dev/null true 2>/dev/null || { echo "SKIP: strace cannot trace here"; exit 77; }

work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"

as_player=()
player=$(id -u)
if [ "$player" = 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: setpriv is not installed"; exit 77; }
  # Root writes into read-only folders; the player here is nobody.
  player=65534
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi

# The old file is longer than the new one, so that a torn write would leave
# its tail behind: 40 lines of a 9999 ms spin delay.
old_file="$work/old"
{ printf 'Stary\r\n1\r\n'; for _ in $(seq 40); do printf 'DEL=9999\r\n'; done; } >"$old_file"
new_file="$work/new"
printf '%s\r\n' Fen 0 Zehlicka 50 Radio 100 Friteza 500 Vysavac 1000 'Hi-Fi veza' 1500 \
  Satelit 2000 POK=12 DEL=300 >"$new_file"
cp "$program" "$work/palominka"
chmod 755 "$work/palominka"

# A folder of its own for one run: the program (a hard link, so that the
# program's folder is this one) and the old palom.dat, owned by the player.
# `way` is beside (the folder writable) or in_place (only the file is).
make_run_folder() {
  local folder=$1 way=$2
  mkdir "$folder"
  ln "$work/palominka" "$folder/palominka"
  cp "$old_file" "$folder/palom.dat"
  chown "$player" "$folder" "$folder/palom.dat" 2>/dev/null || true
  chmod 644 "$folder/palom.dat"
  if [ "$way" = in_place ]; then chmod 555 "$folder"; else chmod 755 "$folder"; fi
}

run_program() {
  local folder=$1
  shift
  # LeakSanitizer cannot run under a tracer: a sanitizer build checks no leaks here.
  (cd "$folder" && env -i HOME="$folder" PATH=/usr/bin:/bin ASAN_OPTIONS=detect_leaks=0 "$@" \
    "${as_player[@]}" ./palominka /d </dev/null >/dev/null 2>&1)
}

# Whether `file` reads as `expected`: the same bytes, or those bytes ended by
# the DOS end-of-file mark (Ctrl-Z) with anything after it.
reads_as() {
  local file=$1 expected=$2 size
  cmp -s "$file" "$expected" && return 0
  size=$(stat -c %s "$expected")
  cmp -s <(head -c "$size" "$file") "$expected" &&
    [ "$(head -c $((size + 1)) "$file" | tail -c 1 | od -An -tx1 | tr -d ' ')" = 1a ]
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Each call of the program's own thread in an strace log as "name number",
# numbered per name as strace's `when` counts them; with `from_palom_dat`, only
# those from the first that names palom.dat on, each marked "after" when it
# comes after the last (the end of the program, where a sanitizer build's
# calls vary from run to run).
main_thread_calls() {
  local last
  last=$(grep -n 'palom\.dat' "$1" | tail -n 1 | cut -d: -f1)
  awk -v from_palom_dat="${2:-}" -v last="${last:-0}" '
    NR == 1 { main = $1 }
    $1 != main || $2 ~ /^(<|\+\+\+)/ { next }
    { name = $2; sub(/\(.*/, "", name); count[name]++ }
    /palom\.dat/ { seen = 1 }
    from_palom_dat == "" { print name, count[name] }
    seen && from_palom_dat != "" { print name, count[name], (NR > last ? "after" : "") }' "$1"
}

# One kill: `syscall` at its `n`-th call. Prints the verdict as one line.
kill_at() {
  local way=$1 syscall=$2 n=$3 after=$4
  local folder="$work/$way-$syscall-$n"
  make_run_folder "$folder" "$way"
  run_program "$folder" strace -f -qq -o "$folder.log" -e trace=all \
    -e inject="$syscall":signal=KILL:when="$n"
  local status=$?
  chmod u+w "$folder"
  # The call the program's thread was in when it was killed.
  local killed_at
  killed_at=$(main_thread_calls "$folder.log" | tail -n 1)
  # A sanitizer build's memory calls vary in number from run to run: a run
  # that made fewer of them, or fewer calls after its work, was not reached.
  local varies=$after
  case $syscall in mmap | munmap | mprotect | madvise | mremap | brk) varies=yes ;; esac
  if [ "$status" = 0 ] && [ -n "$varies" ] && reads_as "$folder/palom.dat" "$new_file"; then
    echo "$way $syscall#$n: ok"
  elif [ "$status" != 137 ]; then
    echo "$way $syscall#$n: not killed (exit $status)"
  elif [ "$killed_at" != "$syscall $n" ]; then
    echo "$way $syscall#$n: killed elsewhere ($killed_at)"
  elif reads_as "$folder/palom.dat" "$old_file" || reads_as "$folder/palom.dat" "$new_file"; then
    echo "$way $syscall#$n: ok"
  else
    echo "$way $syscall#$n: TORN"
  fi
}

killed_runs=0
for way in beside in_place; do
  # The calls to kill at: those of the program's own thread from its first
  # look at palom.dat on, numbered as strace counts them (per syscall).
  trace_folder="$work/$way-trace"
  make_run_folder "$trace_folder" "$way"
  run_program "$trace_folder" strace -f -qq -y -o "$trace_folder.log" -e trace=all ||
    fail "$way: the traced /d did not succeed"
  reads_as "$trace_folder/palom.dat" "$new_file" || fail "$way: /d did not write the new file"
  steps=$(main_thread_calls "$trace_folder.log" from_palom_dat)
  [ -n "$steps" ] || fail "$way: no step of the trace touches palom.dat"
  # The new text is on the disk before it takes the old one's place: synced
  # before the rename beside, after the cut in place.
  synced=$(awk -v way="$way" '
    /openat\(.*\.palom\.dat\.[0-9]/ { created = 1 }
    created && /^[0-9]+ +fsync\(/ { synced = 1 }
    /^[0-9]+ +rename\(/ { renamed_synced = synced }
    /^[0-9]+ +ftruncate\(/ { cut = 1 }
    cut && /^[0-9]+ +fsync\(/ { cut_synced = 1 }
    END { print (way == "beside" ? renamed_synced : cut_synced) + 0 }' "$trace_folder.log")
  [ "$synced" = 1 ] || fail "$way: the new file is not synced before it takes the old one's place"
  # Four at a time: each run waits out the start-up notice.
  while read -r syscall n after; do
    [ "$syscall" = exit_group ] && continue
    kill_at "$way" "$syscall" "$n" "$after" >"$work/$way-$syscall-$n.verdict" 2>/dev/null &
    while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n; done
  done <<<"$steps"
  wait
  for verdict in "$work/$way"-*.verdict; do
    line=$(cat "$verdict")
    case "$line" in
      *": ok") killed_runs=$((killed_runs + 1)) ;;
      *) fail "$line" ;;
    esac
  done
done

# A new file that a killed run made beside palom.dat is gone after the next /d.
stale_runs=0
for folder in "$work"/beside-*-*[0-9]; do
  [ -d "$folder" ] || continue
  ls -A "$folder" | grep -q '^\.palom\.dat\.' || continue
  stale_runs=$((stale_runs + 1))
  run_program "$folder" || fail "$folder: /d after the kill did not succeed"
  left=$(ls -A "$folder" | grep '^\.palom\.dat\.')
  [ -z "$left" ] || fail "$folder: left behind: $left"
  reads_as "$folder/palom.dat" "$new_file" || fail "$folder: /d after the kill did not write"
done
[ "$stale_runs" -gt 0 ] || fail "no kill left a new file behind: the removal was not shown"

echo "$killed_runs kills, $stale_runs of them left a new file that the next /d removed"
[ "$failures" = 0 ] || { echo "$failures failures"; exit 1; }
echo PASS
