#!/usr/bin/env bash
# Tries the project as a new user of another Debian release would: builds a
# minimal root of that release (debootstrap, with only make, git and
# ca-certificates), clones the committed state of this tree into it and runs
# `make` and `make test` there; then `make dist` there and in a second clone
# at another path, whose archives must be the same bytes.
# Usage: scripts/other-debian.sh RELEASE        (trixie, bookworm, ...)
# OTHER_DEBIAN_ROOT names the root's folder (default /var/tmp/kel-panel-RELEASE);
# a root left by an earlier run is removed first. OTHER_DEBIAN_MIRROR overrides
# the Debian mirror, which is otherwise the one apt on this machine uses.
# The root is entered as a container runtime enters one (its own "/" by
# pivot_root, not chroot), so that bubblewrap works in it for root and for
# other users alike. Needs root: debootstrap, mounts and namespaces.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: other-debian RELEASE" >&2; exit 2; }
release=$1
[[ $release =~ ^[a-z]+$ ]] || { echo "other-debian: '$release' is not a Debian release name" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "other-debian: needs root (debootstrap, mounts, namespaces)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "other-debian: debootstrap is missing (make other-debian installs it)" >&2; exit 1; }
source_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${OTHER_DEBIAN_ROOT:-/var/tmp/kel-panel-$release}

# Everything below runs in a mount namespace of its own: the root's mounts
# are gone when it ends, however it ends. The trap unmounts them in order
# all the same, so that the root can be looked at or removed afterwards.
if [ -z "${OTHER_DEBIAN_NAMESPACE:-}" ]; then
  OTHER_DEBIAN_NAMESPACE=1 exec unshare --mount --propagation private -- "$0" "$@"
fi

# The mirror apt here uses, read from its own index targets; Debian's
# redirector when it lists none.
apt_repository() { # LABEL
  apt-get indextargets --format '$(LABEL)|$(REPO_URI)' 2>/dev/null |
    awk -F'|' -v label="$1" '$1 == label { print $2; exit }'
}
mirror=${OTHER_DEBIAN_MIRROR:-$(apt_repository Debian)}
mirror=${mirror:-http://deb.debian.org/debian/}
security=${OTHER_DEBIAN_SECURITY_MIRROR:-$(apt_repository Debian-Security)}
security=${security:-${mirror%/debian/}/debian-security/}
[ -f "/usr/share/debootstrap/scripts/$release" ] ||
  { echo "other-debian: this debootstrap does not know the release '$release'" >&2; exit 2; }

mounted=()
timings=()
current_step=
leave_root() {
  local status=$?
  if [ -n "$current_step" ]; then
    local took=$((SECONDS - step_start))
    timings+=("$(printf '%-10s %3dm%02ds  failed' "$current_step" $((took / 60)) $((took % 60)))")
  fi
  # Processes still running in the root (a lingering wineserver) hold its
  # mounts: end them first. Their "/" is the root's folder seen through a
  # mount of their own namespace, the same directory but not the same path.
  local process
  for process in /proc/[0-9]*; do
    if [ "$process/root" -ef "$root" ]; then
      kill -KILL "${process#/proc/}" 2>/dev/null || true
    fi
  done
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount --lazy "${mounted[i]}" 2>/dev/null || true
  done
  [ ${#timings[@]} -gt 0 ] && printf 'other-debian:   %s\n' "${timings[@]}"
  echo "other-debian: the $release root is at $root"
  exit "$status"
}
trap leave_root EXIT
trap 'exit 130' INT TERM HUP

mount_in_root() { # TARGET MOUNT-ARGS...
  local target=$root$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

step() { # NAME COMMAND...
  current_step=$1 step_start=$SECONDS
  shift
  echo "other-debian: $current_step"
  "$@"
  local took=$((SECONDS - step_start))
  timings+=("$(printf '%-10s %3dm%02ds' "$current_step" $((took / 60)) $((took % 60)))")
  echo "other-debian: $current_step took $((took / 60))m$((took % 60))s"
  current_step=
}

make_root() {
  if [ -e "$root" ]; then
    # Never follow a mount out of the root while removing it.
    if findmnt -rn -o TARGET | grep -q "^$root\(/\|$\)"; then
      echo "other-debian: something is still mounted under $root" >&2
      exit 1
    fi
    rm -rf --one-file-system "$root"
  fi
  mkdir -p "$root"
  debootstrap --variant=minbase --include=make,git,ca-certificates \
    "$release" "$root" "$mirror"
  cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb $security $release-security main
EOF
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount_all
  # Certificates this machine trusts beyond Debian's (a proxy's), so that the
  # root reaches the npm registry as this machine does.
  if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    enter_root update-ca-certificates >/dev/null
  fi
  local npm_ca=${npm_config_cafile:-}
  if [ -z "$npm_ca" ] && command -v npm >/dev/null; then
    npm_ca=$(npm config get cafile 2>/dev/null || true)
  fi
  if [ -n "$npm_ca" ] && [ "$npm_ca" != null ] && [ -f "$npm_ca" ]; then
    cp "$npm_ca" "$root/etc/ssl/npm-ca.pem"
    echo "cafile=/etc/ssl/npm-ca.pem" >"$root/etc/npmrc"
  fi
  if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
    cp "$NODE_EXTRA_CA_CERTS" "$root/etc/ssl/node-extra-ca.pem"
  fi
}

# The project lives where every user may read it (not in root's home), as
# the sandbox is tried as another user too.
clone_project() {
  local commit
  commit=$(git -C "$source_tree" rev-parse HEAD)
  if [ -n "$(git -C "$source_tree" status --porcelain --untracked-files=no)" ]; then
    echo "other-debian: note: changes not committed in $source_tree are not tried"
  fi
  git clone -q --no-checkout "$source_tree" "$root/srv/kel-panel"
  git -C "$root/srv/kel-panel" checkout -q --detach "$commit"
  echo "other-debian: trying $commit"
}

# Runs PROGRAM in the root with the root as its "/": in a mount namespace of
# its own the root's folder, with everything mounted beneath it, is bound
# onto itself and made "/" by pivot_root, and the old "/" is let go. A
# chroot would not do: bubblewrap needs "/" to be a mount point, and the
# kernel refuses a chrooted process new user namespaces, which a user other
# than root needs for a sandbox.
enter_root() { # PROGRAM ARGS...
  unshare --mount --propagation private -- /bin/sh -euc '
    root=$1 old=.old-root-$$
    shift
    mount --rbind "$root" "$root"
    cd "$root"
    mkdir "$old"
    pivot_root . "$old"
    umount --lazy "/$old"
    rmdir "/$old"
    exec "$@"' enter-root "$root" "$@"
}

mount_all() {
  mount_in_root /proc -t proc proc
  mount_in_root /sys -t sysfs sysfs
  mount_in_root /dev --bind /dev
  mount_in_root /dev/pts --bind /dev/pts
  mount_in_root /dev/shm -t tmpfs tmpfs
  mount_in_root /tmp -t tmpfs tmpfs
}

# The new user's shell: a clean environment, plus what reaching the package
# registries and sharing this machine need.
in_root() {
  local environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
                     LANG=C.UTF-8 TERM=dumb)
  local name
  for name in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY \
              CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL; do
    [ -n "${!name:-}" ] && environment+=("$name=${!name}")
  done
  [ -f "$root/etc/ssl/node-extra-ca.pem" ] && environment+=(NODE_EXTRA_CA_CERTS=/etc/ssl/node-extra-ca.pem)
  enter_root /usr/bin/env -i "${environment[@]}" /bin/bash -c "cd /srv/kel-panel && $*"
}

echo "other-debian: Debian $release from $mirror into $root"
step root make_root
step clone clone_project
step make in_root make
step "make test" in_root make test
# The release is the same whatever folder it is built in.
step "same dist" in_root 'make dist >/dev/null && rm -rf /srv/elsewhere && mkdir -p /srv/elsewhere &&
  git clone -q --no-checkout . /srv/elsewhere/copy &&
  git -C /srv/elsewhere/copy checkout -q --detach "$(git rev-parse HEAD)" &&
  make -C /srv/elsewhere/copy dist >/dev/null &&
  for zip in dist/kel-panel-*.zip; do
    cmp "$zip" "/srv/elsewhere/copy/$zip" || { echo "other-debian: $zip differs between two clones" >&2; exit 1; }
    echo "other-debian: $zip is the same from /srv/kel-panel and /srv/elsewhere/copy"
  done'
echo "other-debian: Debian $release ($(cat "$root/etc/debian_version")): make, make test and make dist passed; the release is the same from two folders"
