#!/usr/bin/env bash
# Runs dist/tools/gauge-host.exe (a Windows program) under the project's Wine,
# the whole run in a sandbox (bubblewrap) that a module's code cannot reach
# beyond. The program itself says first what the run reads and writes (its
# plan, host/cli/run_plan.h); the sandbox shows the system read-only and of
# the user's files only those: each module, the outputs' folders as private
# layers from which the launcher takes the files the program wrote once the
# run has finished, and the Wine prefix as a layer thrown away at the end.
# Inside: an unprivileged user of a user namespace of its own, no
# capabilities, no network, a process namespace that ends everything with
# the run, /tmp and /run empty and of a bounded size. A deadline over the
# whole run stops a supervisor that its modules stopped, and a supervisor
# ended from inside is told apart from one that finished by its last word
# (host/cli/last_word.h).
# Usage: scripts/gauge-host.sh [--no-sandbox] VERB [ARGS...]   (scripts/gauge-host.sh --help)
# GAUGE_HOST_EXE and GAUGE_WINE_PREFIX override where the program and the
# Wine prefix are; by default the prefix is the build tree's.
# GAUGE_HOST_START_ALLOWANCE (seconds, default 10) is the deadline's share
# for Wine to start, for tests that want a short one.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
exe=${GAUGE_HOST_EXE:-$root/dist/tools/gauge-host.exe}
prefix=${GAUGE_WINE_PREFIX:-$root/build/wine-prefix}
wine_run=$root/scripts/wine-run.sh
say() { printf 'gauge-host: %s\n' "$*" >&2; }
# TEXT with its control characters written out (\n, \x1b, and C1's
# \u009b), as the program prints a name: a file name drives no terminal.
printable() {
  local LC_ALL=C text=$1 out= i c next
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case $c in
      $'\n') out+='\n' ;;
      $'\r') out+='\r' ;;
      $'\t') out+='\t' ;;
      [$'\x01'-$'\x1f'$'\x7f']) printf -v c '\\x%02x' "'$c"; out+=$c ;;
      $'\xc2')
        next=${text:i+1:1}
        if [[ $next > $'\x7f' && $next < $'\xa0' ]]; then
          printf -v c '\\u00%02x' "'$next"; out+=$c; i=$((i + 1))
        else
          out+=$c
        fi ;;
      *) out+=$c ;;
    esac
  done
  printf '%s' "$out"
}

# --no-sandbox, the launcher's own option and only as the first argument,
# runs the program as it is, with this user's rights over the whole machine.
sandbox=yes
if [ "${1-}" = --no-sandbox ]; then sandbox=no; shift; fi

[ -f "$exe" ] || { say "$exe is not built yet (run make)"; exit 1; }
# Temporary files (Wine's own outside the sandbox, the run's folder) go to
# TMPDIR, or to /tmp where TMPDIR names no folder this user can write to,
# as C's tmpfile does.
temporary=${TMPDIR:-/tmp}
[ -d "$temporary" ] && [ -w "$temporary" ] || temporary=/tmp
TMPDIR=$temporary "$wine_run" --prepare "$prefix"
[ "$sandbox" = yes ] || exec "$wine_run" "$prefix" "$exe" "$@"

fail_to_sandbox() {
  say "cannot run in a sandbox: $1; scripts/gauge-host.sh --no-sandbox VERB ... runs without one, with this user's rights over the whole machine"
  exit 1
}
command -v bwrap >/dev/null || fail_to_sandbox "bwrap is not installed (Debian package bubblewrap, which make installs)"
[[ $(bwrap --help 2>&1) == *--overlay-src* ]] ||
  fail_to_sandbox "$(bwrap --version 2>&1 | head -1) cannot lay a layer over a folder (--overlay-src, bubblewrap 0.9 and later; Debian 12 has 0.12 among its security updates)"

# The run's own folder: its layers and the last word.
if ! run=$(mktemp -d "$temporary/gauge-host.XXXXXXXX" 2>/dev/null); then
  say "no folder for the run's temporary files could be made in $temporary (is the disk full?)"
  exit 1
fi
run=$(realpath -- "$run")
made_folders=()
clean_up() {
  local folder
  for folder in "${made_folders[@]+"${made_folders[@]}"}"; do rmdir -- "$folder" 2>/dev/null || true; done
  # The run may have left folders in its layers that nobody may enter; a
  # failure here would replace the run's exit code.
  chmod -R u+rwX -- "$run" 2>/dev/null || true
  rm -rf -- "$run" 2>/dev/null || true
}
trap clean_up EXIT

# The plan, from the program: it expands the patterns, once, by its own
# rules, and says what the run reads and writes, or the usage error it gives.
if ! TMPDIR=$temporary "$wine_run" "$prefix" "$exe" --plan "$@" >"$run/plan" 2>"$run/plan.err" </dev/null; then
  say "the program could not say what the run reads and writes: $(head -c 300 "$run/plan.err" | tr '\n' ' ')"
  exit 1
fi
arguments=() modules=() printed=() folders=() inputs=() out_files=() out_folders=() time_limit= stress_time=0
while IFS= read -r -d '' record; do
  value=${record#* }
  case ${record%% *} in
    usage) printf '%s\n' "$value" >&2; exit 2 ;;
    argument) arguments+=("$value") ;;
    module) modules+=("$value") ;;
    printed) printed+=("$value") ;;
    folder) folders+=("$value") ;;
    input) inputs+=("$value") ;;
    file) out_files+=("$value") ;;
    output-folder) out_folders+=("$value") ;;
    time-limit) time_limit=$value ;;
    stress-time) stress_time=$value ;;
    in-process) ;;
    *) say "the program's plan holds a record this launcher does not know: ${record:0:80}"; exit 1 ;;
  esac
done <"$run/plan"

# The whole run's deadline: a time limit for every module, one after
# another as --in-process takes them, a second each for the host's own work
# on it, and time for Wine to start; under check --stress, each module's
# lives and their shrinking, each its stress time and a time limit more.
start_allowance=${GAUGE_HOST_START_ALLOWANCE:-10}
deadline=$(awk -v n=${#modules[@]} -v t="${time_limit:-0}" -v s="$start_allowance" -v st="$stress_time" \
  'BEGIN { printf "%d", s + n * (t + 1) + (st > 0 ? n * 2 * (st + t) : 0) + 0.999 }')

# The sandbox's view. The system's folders read-only (their symbolic links
# as they are); /dev, /proc of its own, /sys read-only; /tmp, /run and
# /dev/shm empty and bounded. No home folder, no /var, /srv, /mnt, /media:
# nothing of the user's but what the plan names, so that no Unix socket of
# the machine lies within reach (a read-only folder does not stop connect()).
tmp_size=$((512 << 20)) run_size=$((16 << 20)) shm_size=$((64 << 20))
# The kernel's settings read-only: bwrap covers /proc/sys only where the
# user outside could write it, and inside a user namespace root's euid still
# passes the kernel's test for writing most of them (core_pattern runs a
# program of one's choice as root).
base=(--size "$tmp_size" --tmpfs /tmp --size "$run_size" --tmpfs /run --dev /dev
  --size "$shm_size" --tmpfs /dev/shm --proc /proc --ro-bind /sys /sys)
for setting in /proc/sys /proc/sysrq-trigger /proc/irq /proc/bus; do
  [ ! -e "$setting" ] || base+=(--ro-bind "$setting" "$setting")
done
# Fontconfig's cache, which Wine reads at every start: without it each start
# reads every font.
for system in /usr /etc /opt /bin /sbin /lib /lib32 /lib64 /libx32 /var/cache/fontconfig; do
  if [ -L "$system" ]; then
    base+=(--symlink "$(readlink -- "$system")" "$system")
  elif [ -d "$system" ]; then
    base+=(--ro-bind "$system" "$system")
  fi
done
mounts=("${base[@]}")

# The user's paths. Inside, each is where the program will look: Wine reads
# a path against the physical working folder and folds "..", as Windows
# does, without following links; outside it is what the kernel finds.
cwd=$(pwd -P)
inside() { (cd / && realpath -sm -- "$([[ $1 == /* ]] || printf '%s/' "$cwd")$1"); }
# Mounts of the user's paths: the path each lies at inside, and its bwrap
# arguments (`mount_count` of them from `mount_start` in `mount_args`), laid
# outer folders first so that none hides one inside it.
user_mounts=() mount_start=() mount_count=() mount_args=()
user_mount() { # INSIDE-PATH BWRAP-ARGS...
  user_mounts+=("$1")
  shift
  mount_start+=(${#mount_args[@]})
  mount_count+=($#)
  mount_args+=("$@")
}
user_mount "$cwd" --dir "$cwd"
for file in "$exe" "$wine_run"; do
  real=$(realpath -- "$file")
  user_mount "$real" --ro-bind "$real" "$real"
done
exe=$(realpath -- "$exe") wine_run=$(realpath -- "$wine_run")
# The real path (as far as it exists) and the path inside of each of its
# arguments, in `reals` and `insides`: one realpath for all, as three
# programs for each module took some 10 ms a module before the run began.
resolve() {
  reals=() insides=()
  [ $# -gt 0 ] || return 0
  local path absolute=()
  for path in "$@"; do
    if [[ $path == /* ]]; then absolute+=("$path"); else absolute+=("$cwd/$path"); fi
  done
  mapfile -d '' -t reals < <(realpath -zm -- "$@" 2>/dev/null || true)
  mapfile -d '' -t insides < <(cd / && realpath -zsm -- "${absolute[@]}" 2>/dev/null || true)
  [ ${#reals[@]} -ne $# ] || [ ${#insides[@]} -ne $# ] || return 0
  # A name realpath refuses (an empty one) left the lists short: each apart.
  reals=() insides=()
  for path in "$@"; do
    reals+=("$(realpath -m -- "$path" 2>/dev/null || true)")
    insides+=("$(inside "$path" 2>/dev/null || true)")
  done
}
resolve "${modules[@]+"${modules[@]}"}"
# A folder whose every entry is a module of the run, by its own name, is
# shown whole, one mount for all of them: each of bwrap's mounts costs a
# millisecond and more as they grow in number, seconds for a thousand
# modules. A folder holding anything else shows only the run's modules.
declare -A in_folder=() named=() whole=()
for i in "${!reals[@]}"; do
  [ -f "${reals[i]}" ] && [ ! -L "${reals[i]}" ] && [ "${reals[i]##*/}" = "${insides[i]##*/}" ] || continue
  key=${reals[i]%/*}/$'\n'${insides[i]%/*}/
  [ -n "${named[$key${reals[i]##*/}]-}" ] && continue
  named[$key${reals[i]##*/}]=1
  in_folder[$key]=$((${in_folder[$key]-0} + 1))
done
shopt -s dotglob nullglob
for key in "${!in_folder[@]}"; do
  entries=("${key%%$'\n'*}"*)
  [ ${#entries[@]} -eq "${in_folder[$key]}" ] || continue
  whole[$key]=1
  folder=${key%%$'\n'*} shown=${key#*$'\n'}
  user_mount "${shown%/}" --ro-bind "${folder%/}" "${shown%/}"
done
shopt -u dotglob nullglob
for i in "${!reals[@]}"; do
  [ -n "${whole[${reals[i]%/*}/$'\n'${insides[i]%/*}/]-}" ] && [ "${reals[i]##*/}" = "${insides[i]##*/}" ] && continue
  # One that does not exist is the program's to name.
  if [ -d "${reals[i]}" ]; then
    user_mount "${insides[i]}" --dir "${insides[i]}" # a folder: no module, as the program says
  elif [ -f "${reals[i]}" ]; then
    user_mount "${insides[i]}" --ro-bind "${reals[i]}" "${insides[i]}"
  fi
done
# Other files it reads (an allow file), read-only; one that is missing or
# no file the program names itself.
for file in "${inputs[@]+"${inputs[@]}"}"; do
  real=$(realpath -e -- "$file" 2>/dev/null) && [ -f "$real" ] || continue
  user_mount "$(inside "$file")" --ro-bind "$real" "$(inside "$file")"
done
for folder in "${folders[@]+"${folders[@]}"}"; do
  [ -d "$folder" ] && user_mount "$(inside "$folder")" --dir "$(inside "$folder")"
done

# Each output's folder is a layer over the real one: the run writes into
# the layer, and the launcher takes from it what the program wrote. A folder
# the user may not write is shown as it is, read-only, for the program to
# say so.
declare -A layer_at=() real_of=()
layer_count=0
lay_over() { # REAL-FOLDER INSIDE-FOLDER
  [ -z "${layer_at[$2]-}" ] || return 0
  local layer=$run/layer$layer_count
  layer_count=$((layer_count + 1))
  layer_at[$2]=$layer real_of[$layer]=$1
  mkdir -p "$layer/upper" "$layer/work"
  user_mount "$2" --overlay-src "$1" --overlay "$layer/upper" "$layer/work" "$2"
}
shown_read_only() { user_mount "$2" --ro-bind "$1" "$2"; }
for file in "${out_files[@]+"${out_files[@]}"}"; do
  [ "$file" = - ] && continue
  folder=$(dirname -- "$file")
  real=$(realpath -e -- "$folder" 2>/dev/null) && [ -d "$real" ] || continue # the program names the missing folder
  if [ -w "$real" ]; then lay_over "$real" "$(inside "$folder")"; else shown_read_only "$real" "$(inside "$folder")"; fi
done
for folder in "${out_folders[@]+"${out_folders[@]}"}"; do
  [ "$folder" = - ] || [ -z "$folder" ] && continue
  # Made now when only it is missing (the program would make it), and
  # removed again when the run leaves it empty.
  if [ ! -e "$folder" ] && [ -d "$(dirname -- "$folder")" ] && mkdir -- "$folder" 2>/dev/null; then
    made_folders+=("$(realpath -- "$folder")")
  fi
  real=$(realpath -e -- "$folder" 2>/dev/null) && [ -d "$real" ] || continue
  if [ -w "$real" ]; then lay_over "$real" "$(inside "$folder")"; else shown_read_only "$real" "$(inside "$folder")"; fi
done
while IFS=$'\t' read -r _ index; do
  mounts+=("${mount_args[@]:${mount_start[index]}:${mount_count[index]}}")
done < <(for i in "${!user_mounts[@]}"; do
  # Shorter paths first; a path is never shorter than a folder it lies in.
  printf '%d\t%d\n' "${#user_mounts[i]}" "$i"
done | sort -n -k1,1 -k2,2)
# The prefix and the last word's file last, so that no output's folder hides them.
real_prefix=$(realpath -- "$prefix")
mounts+=(--overlay-src "$real_prefix" --tmp-overlay "$real_prefix")
mkdir "$run/word"
: >"$run/word/last"
mounts+=(--bind "$run/word/last" "$run/word/last" --remount-ro / --remount-ro /dev)

# An unprivileged user in a user namespace of its own, also for root (who
# would otherwise keep the machine's root identity inside), which cannot
# make another; no capabilities: nothing in it can mount a file system
# writable again.
uid=$(id -u) gid=$(id -g)
[ "$uid" -ne 0 ] || uid=1000
[ "$gid" -ne 0 ] || gid=1000
sandbox=(bwrap --unshare-user --uid "$uid" --gid "$gid" --disable-userns --unshare-pid --unshare-net --unshare-ipc
  --unshare-uts --unshare-cgroup-try --cap-drop ALL --die-with-parent --new-session)
# Wine's temporary files go to the sandbox's own /tmp, whatever TMPDIR says
# outside.
environment=(--setenv TMPDIR /tmp)
# Standard error reaches the terminal through the pipes below: the program
# is told it is one, and how wide (0, unknown, as 80), as scripts/wine-run.sh
# tells it, for its progress line.
if [ -t 2 ]; then
  size=$(stty size <&2 2>/dev/null) || size=
  columns=${size#* }
  environment+=(--setenv GAUGE_HOST_TERMINAL_COLUMNS "$([ "${columns:-0}" != 0 ] && echo "$columns" || echo 80)")
else
  environment+=(--unsetenv GAUGE_HOST_TERMINAL_COLUMNS)
fi
if ! "${sandbox[@]}" "${base[@]}" true 2>"$run/refusal" </dev/null; then
  fail_to_sandbox "$(head -c 300 "$run/refusal" | tr '\n' ' ' | sed 's/ *$//')"
fi

# Standard output and error on one terminal: the program writes both into
# one pipe, which keeps them in the order written (its progress line on
# standard error is rewritten between the lines of standard output).
err_pipe=$run/err.pipe
if [ -t 1 ] && [ -t 2 ]; then err_pipe=$run/out.pipe; fi
token=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
printf '%s\n' "$token" >"$run/word/last"
mkfifo "$run/out.pipe" "$run/err.pipe" "$run/copy.pipe"
# A session of its own: the terminal's Ctrl-C reaches the launcher alone,
# which passes it on to the program (below) rather than ending the sandbox.
setsid "${sandbox[@]}" "${mounts[@]}" "${environment[@]}" --setenv GAUGE_HOST_LAST_WORD "Z:${run//\//\\}\\word\\last" \
  --chdir "$cwd" --info-fd 3 "$wine_run" --prepared "$real_prefix" "$exe" "${arguments[@]+"${arguments[@]}"}" \
  3>"$run/info" </dev/null >"$run/out.pipe" 2>"$err_pipe" &
sandbox_pid=$!

# The launcher's helpers ignore the Ctrl-C that a terminal sends to the
# whole process group: the launcher alone decides what it ends.
deaf() {
  trap '' INT TERM
  exec "$@"
}
# The output: straight through to the launcher's own, and a bounded copy
# (the start of each line) to an awk that notes which modules a line names,
# as the program names a module: at the start of a line ("MODULE: ...",
# "gauge-host: MODULE: ...") or as a JSON string value.
printf '%s\n' "${printed[@]+"${printed[@]}"}" >"$run/modules"
(
  trap '' INT TERM
  cut -b -8192 <"$run/copy.pipe" | LC_ALL=C awk -v list="$run/modules" '
    BEGIN { while ((getline m < list) > 0) wanted[m] = 1 }
    {
      line = $0
      if (substr(line, 1, 12) == "gauge-host: ") line = substr(line, 13)
      at = 0
      for (k = 0; k < 16 && (p = index(substr(line, at + 1), ": ")) > 0; k++) {
        name = substr(line, 1, at + p - 1)
        if (name in wanted) seen[name] = 1
        at += p + 1
      }
      if (match(line, /^[ \t]*"[^"]*": "/)) {
        value = substr(line, RLENGTH + 1)
        sub(/",?[ \t\r]*$/, "", value)
        if (value in wanted) seen[value] = 1
      }
    }
    END { for (name in seen) print name }' >"$run/seen"
) &
seen_reader=$!
(deaf tee "$run/copy.pipe" <"$run/out.pipe") &
out_reader=$!
err_reader=
if [ "$err_pipe" = "$run/err.pipe" ]; then
  (deaf tee "$run/copy.pipe" <"$run/err.pipe" >&2) &
  err_reader=$!
fi
# A timer holds none of the caller's descriptors and is ended by KILL, as
# it ignores INT and TERM: it must not keep a caller that reads the output
# to its end waiting for the deadline. (Reaped at once, where bash's word
# that a job was killed goes nowhere.)
end_timer() { { kill -KILL "$timer" && wait "$timer"; } 2>/dev/null || true; }
(deaf sleep "$deadline") </dev/null >/dev/null 2>&1 &
timer=$!

# Ctrl-C (SIGINT) and SIGTERM go to the program, which ends its workers and
# says what it reported; a program that has not ended a while later is
# ended with its sandbox.
interrupted= grace=10
signal_program() {
  local first child
  first=$(sed -n 's/.*"child-pid": *\([0-9]*\).*/\1/p' "$run/info" 2>/dev/null)
  [ -n "$first" ] || return 0
  # The sandbox's first process only waits; the program is the second.
  for child in $(cat "/proc/$first/task/$first/children" 2>/dev/null); do
    [ "$(sed -n 's/^NSpid:.*[[:space:]]//p' "/proc/$child/status" 2>/dev/null)" = 2 ] && kill "-$1" "$child" 2>/dev/null
  done
  return 0
}
on_signal() {
  [ -z "$interrupted" ] || return 0
  interrupted=$1
  signal_program "$1"
  end_timer
  (deaf sleep "$grace") </dev/null >/dev/null 2>&1 &
  timer=$!
}
trap 'on_signal INT' INT
trap 'on_signal TERM' TERM
status=
while [ -z "$status" ]; do
  which=
  set +e
  wait -n -p which "$sandbox_pid" "$timer"
  code=$?
  set -e
  if [ "${which-}" = "$sandbox_pid" ]; then
    status=$code
  elif [ "${which-}" = "$timer" ]; then
    [ -n "$interrupted" ] || : >"$run/deadline"
    kill -KILL "$sandbox_pid" 2>/dev/null || true
    (deaf sleep 3600) </dev/null >/dev/null 2>&1 &
    timer=$!
  fi
done
end_timer
wait "$out_reader" ${err_reader:+"$err_reader"} "$seen_reader" 2>/dev/null || true

# The modules of the run that no line of its output names, by the names the
# program prints them by: escaped, so that no name drives the terminal.
unreported() {
  local module names=
  declare -A seen=()
  while IFS= read -r module; do seen[$module]=1; done <"$run/seen"
  for module in "${printed[@]+"${printed[@]}"}"; do
    [ -n "${seen[$module]-}" ] || names+="${names:+, }$module"
  done
  [ -z "$names" ] || printf '; not reported: %s' "$names"
}
# HMAC-SHA-256 (RFC 2104) of FILE, keyed with KEY (text of at most 64 bytes), in hex.
hmac_sha256() {
  local key=$1 file=$2 inner= outer= i byte hex digest
  for ((i = 0; i < 64; i++)); do
    byte=0
    [ "$i" -ge "${#key}" ] || printf -v byte '%d' "'${key:i:1}"
    printf -v hex '\\x%02x' $((byte ^ 0x36))
    inner+=$hex
    printf -v hex '\\x%02x' $((byte ^ 0x5c))
    outer+=$hex
  done
  digest=$({ printf "$inner"; cat -- "$file"; } | sha256sum | cut -c1-64)
  { printf "$outer"; printf "$(sed 's/../\\x&/g' <<<"$digest")"; } | sha256sum | cut -c1-64
}
# The supervisor's last word, when it is the supervisor's: signed with the
# token, which only it and this launcher hold. Sets word_code and
# word_records (the files it wrote and removed).
word_code= word_records=()
read_word() {
  local file=$run/word/last size record
  size=$(stat -c %s -- "$file" 2>/dev/null) || return 1
  [ "$size" -ge 67 ] && [ "$size" -le $((64 << 20)) ] || return 1
  head -c $((size - 66)) -- "$file" >"$run/signed"
  [ "$(tail -c 66 -- "$file" | head -c 1)" = " " ] &&
    [ "$(hmac_sha256 "$token" "$run/signed")" = "$(tail -c 65 -- "$file" | head -c 64)" ] || return 1
  while IFS= read -r -d '' record; do word_records+=("$record"); done <"$run/signed"
  word_code=$record
  [[ $word_code =~ ^[0-9]+$ ]]
}
# What the finished run wrote into its layers and removed, as its word
# says: each file checked against its size and SHA-256 and put in place
# whole; nothing else a layer holds is taken out.
publish() {
  local record kind rest size digest path layer name real written part failed=0
  for record in "${word_records[@]+"${word_records[@]}"}"; do
    kind=${record%% *} rest=${record#* }
    if [ "$kind" = written ]; then
      size=${rest%% *} rest=${rest#* } digest=${rest%% *} path=${rest#* }
    else
      path=$rest
    fi
    layer=${layer_at[${path%/*}]-} name=${path##*/}
    [ -n "$layer" ] && [ -n "$name" ] || continue
    real=${real_of[$layer]}
    written=$layer/upper/$name
    if [ "$kind" = removed ]; then
      # (In the layer a removed file is a whiteout, or a file written again.)
      if [ ! -f "$written" ] && [ -f "$real/$name" ] && [ ! -L "$real/$name" ]; then rm -f -- "$real/$name"; fi
      continue
    fi
    [ -f "$written" ] && [ ! -L "$written" ] || { say "$(printable "$real/$name"): not taken out of the sandbox: the program's file is gone"; failed=1; continue; }
    # Copied first, then checked: bwrap may end before the last of the
    # sandbox's processes, which can write into the layer, not into the copy.
    part=$real/.$name.gauge-host-part
    if ! cp -- "$written" "$part" 2>"$run/why"; then
      rm -f -- "$part"
      say "$(printable "$real/$name"): cannot be written: $(sed -n 's/.*: //p' "$run/why" | head -1 | tr 'A-Z' 'a-z')"
      failed=1
    elif [ "$(stat -c %s -- "$part")" != "$size" ] || [ "$(sha256sum <"$part" | cut -c1-64)" != "$digest" ]; then
      rm -f -- "$part"
      say "$(printable "$real/$name"): not taken out of the sandbox: it is not the file the program wrote"
      failed=1
    elif ! mv -f -- "$part" "$real/$name" 2>"$run/why"; then
      rm -f -- "$part"
      say "$(printable "$real/$name"): cannot be written: $(sed -n 's/.*: //p' "$run/why" | head -1 | tr 'A-Z' 'a-z')"
      failed=1
    fi
  done
  return "$failed"
}
said=no
! read_word || [ "$word_code" != "$status" ] || said=yes
if [ -n "$interrupted" ]; then
  # Nothing of an interrupted run is taken out, even what it finished.
  code=130
  [ "$interrupted" = INT ] || code=143
  [ "$said" = yes ] || say "interrupted$(unreported)"
  exit "$code"
elif [ "$said" = yes ]; then
  publish || { [ "$status" -ne 0 ] || status=1; }
  exit "$status"
elif [ -e "$run/deadline" ]; then
  say "the run did not end within its own deadline of $deadline s (${#modules[@]} module(s), time limit ${time_limit:-0} s each); stopped$(unreported)"
  exit 4
elif [ ! -s "$run/info" ]; then
  say "the sandbox for this run could not be made (bwrap's own line above says why); nothing was run"
  exit 1
fi
say "the run was cut short: the gauge host ended (exit $status) without finishing$(unreported)"
[ "$status" -ne 0 ] || status=3
exit "$status"
