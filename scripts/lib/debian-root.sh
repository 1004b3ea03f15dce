# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Sourced by the scripts that check cubeswarm in a fresh Debian root, as root:
# a minimal root of a release, made once and cached, and a copy of it that
# is removed however the script ends, in which commands run in a mount and
# PID namespace of their own, so that their mounts and processes end with
# them. The cached root is never written to. scripts/build-windows takes
# the host's sources from it too (debian_sources).
#
#   debian_start WHAT [VARIABLE...] -- ARGUMENT...
#                                 the check of WHAT starts: through sudo unless root,
#                                 the script run again with its ARGUMENTs and those of
#                                 JOBS and the caller's VARIABLEs that sudo would drop;
#                                 then in the checkout's root, the clock started, and
#                                 $debian_jobs set, the one job cap: JOBS, or as many
#                                 jobs as cores, up to 8
#   debian_verdict STATUS [NOTE]  the check's last line, "== WHAT: passed in N s on
#                                 C cores[; NOTE]" or "failed (status STATUS)", and
#                                 its end with STATUS
#   debian_fail MESSAGE           "SCRIPT: MESSAGE" on stderr, then the verdict, failed
#   debian_build_options [OPTION...]
#                                 DEB_BUILD_OPTIONS: the OPTIONs, with parallel=$debian_jobs
#                                 unless they name a parallel= of their own
#   debian_sources RELEASE        the host's Debian sources with the release's name
#                                 changed: sets $debian_deb822, $debian_classic and
#                                 $debian_mirror
#   debian_emulator ARCH          registers qemu-user's emulator of ARCH with the
#                                 kernel, installing it if need be, unless the kernel
#                                 runs ARCH's programs itself (i386 on amd64); sets
#                                 $debian_qemu, the emulator's program (qemu-arm-static)
#                                 or empty; returns 1, saying why, where the kernel
#                                 has no binfmt_misc
#   $debian_emulated_setup_seconds  the set-up limit the harness is given
#                                 (CUBESWARM_SETUP_SECONDS) for programs of another
#                                 architecture
#   debian_root RELEASE [ARCH]    makes the cached root unless it is there
#                                 (debootstrap --variant=minbase; mmdebstrap for a
#                                 foreign ARCH); sets $debian_cached
#   debian_copy RELEASE [ARCH]    a copy of that root with the host's sources, removed
#                                 at exit; sets $debian_copy_root
#   debian_clone SOURCE           clones SOURCE's HEAD into the copy's /root/cubeswarm,
#                                 on a branch main as a clone of the project is
#   debian_run COMMAND            runs the shell COMMAND in the copy, in a clean
#                                 environment with no display; returns its status
#   debian_run_steps COMMAND      debian_run, set -e, with the package's steps defined
#                                 (scripts/lib/package-steps.sh: unpacking, Build-Depends,
#                                 the build, lintian, autopkgtest and its verdict)

# shellcheck source=scripts/lib/apt-lists.sh
. "$(dirname "${BASH_SOURCE[0]}")/apt-lists.sh"

debian_cache=${XDG_CACHE_HOME:-$HOME/.cache}/cubeswarm/debian
# shellcheck source=/dev/null disable=SC2154 # os-release sets VERSION_CODENAME
debian_host=$(. /etc/os-release && echo "$VERSION_CODENAME")
debian_work=""
debian_namespace=""
debian_qemu=""

debian_start() {
    debian_what=$1
    shift
    local variables=("JOBS=${JOBS:-}")
    while [ "$1" != -- ]; do
        variables+=("$1=${!1:-}")
        shift
    done
    shift
    if [[ "$EUID" -ne 0 ]]; then
        exec sudo "${variables[@]}" "$(realpath "$0")" "$@"
    fi
    cd "$(dirname "$(realpath "$0")")/.." || exit 1
    debian_started=$(date +%s)
    debian_jobs=${JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
    [[ "$debian_jobs" =~ ^[1-9][0-9]*$ ]] || debian_fail "JOBS is $debian_jobs, not a number of jobs"
}

debian_verdict() {
    local status=$1 note=${2:-} verdict=passed
    [[ "$status" -eq 0 ]] || verdict="failed (status $status)"
    echo "== $debian_what: $verdict in $(($(date +%s) - debian_started)) s on $(nproc) cores${note:+; $note}"
    exit "$status"
}

debian_fail() {
    echo "$(basename "$0"): $*" >&2
    debian_verdict 1
}

debian_build_options() {
    local options="$*"
    [[ " $options" == *" parallel="* ]] || options="${options:+$options }parallel=$debian_jobs"
    echo "$options"
}

# Installs the packages unless the tool is there.
debian_install() {
    local tool=$1
    shift
    command -v "$tool" >/dev/null 2>&1 && return 0
        # Waits for another apt holding the locks rather than fail.
    apt_update
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q \
        --no-install-recommends "$@"
}

# deb822 stanzas (*.sources) and classic lines (sources.list, *.list) of the
# host's release and its -updates and -security suites; other archives are
# left out.
debian_sources_822() {
    local release=$1 files=(/etc/apt/sources.list.d/*.sources)
    [ -f "${files[0]}" ] || return 0
    awk -v host="$debian_host" -v release="$release" '
        function flush() {
            if (keep) { if (printed) print ""; printf "%s", stanza; printed = 1 }
            stanza = ""; keep = 0 }
        FNR == 1 || /^[[:space:]]*$/ { flush() }
        /^[[:space:]]*$/ { next }
        /^Suites:/ && $0 ~ "[[:space:]]" host "(-[a-z]+)?([[:space:]]|$)" {
            keep = 1; gsub("[[:space:]]" host, " " release) }
        { stanza = stanza $0 "\n" }
        END { flush() }' "${files[@]}"
}
debian_sources_list() {
    local release=$1 file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ ! -f "$file" ] || cat "$file"
    done | sed -E -n "s/^(deb(-src)?([[:space:]]+\[[^]]*\])?[[:space:]]+[^[:space:]]+[[:space:]]+)$debian_host(-[a-z]+)?([[:space:]])/\1$release\4\5/p"
}
debian_sources() {
    local release=$1
    debian_deb822=$(debian_sources_822 "$release")
    debian_classic=$(debian_sources_list "$release")
    debian_mirror=$(awk -v release="$release" '
        /^URIs:/ { uri = $2 }
        /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == release) { print uri; exit } }' <<<"$debian_deb822")
    [ -n "$debian_mirror" ] || debian_mirror=$(sed -E -n \
        "s/^deb([[:space:]]+\[[^]]*\])?[[:space:]]+([^[:space:]]+)[[:space:]]+${release}[[:space:]].*/\2/p" \
        <<<"$debian_classic" | head -n 1)
    [ -n "$debian_mirror" ] || { echo "no Debian mirror for $debian_host in the host's apt sources" >&2; return 1; }
}

# A program of another architecture, emulated or not, comes up several times
# slower than the host's; the harness allows it longer (harness/time_bounds.h).
# shellcheck disable=SC2034 # for the script that sources this
debian_emulated_setup_seconds=60

# The kernel runs a foreign program through the interpreter registered for
# its kind in binfmt_misc. Debian's qemu-user-static registers its emulators
# with the flag F: the kernel opens the interpreter at registration, so that
# it need not be inside a root. qemu names a few processors otherwise than
# GNU does.
debian_emulator() {
    local arch=$1 cpu
    debian_install dpkg-architecture dpkg-dev
    debian_install arch-test arch-test
    debian_qemu=""
    # arch-test -n runs a program of the architecture without any emulator.
    arch-test -n "$arch" >/dev/null 2>&1 && return 0
    cpu=$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_CPU 2>/dev/null)
    case $cpu in
    i?86) cpu=i386 ;;
    powerpc64le) cpu=ppc64le ;;
    esac
    if [ ! -e /proc/sys/fs/binfmt_misc/status ] &&
        ! mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null; then
        echo "no emulator of $arch: this kernel has no binfmt_misc, or it cannot be mounted here" >&2
        return 1
    fi
    debian_install update-binfmts binfmt-support
    debian_install qemu-"$cpu"-static qemu-user-static
    # The package registers its formats with systemd-binfmt, which does not
    # run where systemd does not; binfmt-support's database then lacks it.
    update-binfmts --display qemu-"$cpu" >/dev/null 2>&1 || update-binfmts --import qemu-"$cpu"
    [ -e /proc/sys/fs/binfmt_misc/qemu-"$cpu" ] || update-binfmts --enable qemu-"$cpu"
    grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-"$cpu"
    # shellcheck disable=SC2034 # for the script that sources this
    debian_qemu=qemu-$cpu-static
}

# The root of the host's architecture is named after the release alone, a
# foreign one after the release and the architecture. debootstrap cannot run
# a foreign root's package scripts; mmdebstrap runs them through the
# emulator, which must be registered already.
debian_root() {
    local release=$1 arch=${2:-$(dpkg --print-architecture)} debian_lock
    debian_cached=$debian_cache/$release
    [ "$arch" = "$(dpkg --print-architecture)" ] || debian_cached=$debian_cached-$arch
    [ -d "$debian_cached" ] && return 0
    debian_sources "$release"
    mkdir -p "$debian_cache"
    # One maker at a time: another script making the same root (CI runs checks
    # side by side) holds the lock until the root is whole, and this one then
    # takes it as it finds it.
    exec {debian_lock}>"$debian_cached.lock"
    flock "$debian_lock"
    if [ -d "$debian_cached" ]; then
        exec {debian_lock}>&-
        return 0
    fi
    rm -rf "$debian_cached.partial"
    if [ "$arch" = "$(dpkg --print-architecture)" ]; then
        echo "== debootstrap --variant=minbase $release from $debian_mirror into $debian_cached"
        debian_install debootstrap debootstrap
        debootstrap --variant=minbase "$release" "$debian_cached.partial" "$debian_mirror"
    else
        echo "== mmdebstrap --variant=minbase --arch=$arch $release from $debian_mirror into $debian_cached"
        debian_install mmdebstrap mmdebstrap
        # mmdebstrap asks it whether the kernel runs the architecture's programs.
        debian_install arch-test arch-test
        mmdebstrap --variant=minbase --arch="$arch" "$release" "$debian_cached.partial" "$debian_mirror"
    fi
    mv "$debian_cached.partial" "$debian_cached"
    exec {debian_lock}>&-
}

# unshare ignores SIGTERM while it waits; killed, it takes its namespace's
# first process with it (--kill-child), and the kernel then every other one.
debian_cleanup() {
    [ -z "$debian_namespace" ] || kill -KILL "$debian_namespace" 2>/dev/null || true
    wait 2>/dev/null || true
    [ -z "$debian_work" ] || rm -rf "$debian_work"
}

debian_copy() {
    local release=$1 arch=${2:-}
    debian_root "$release" ${arch:+"$arch"}
    debian_sources "$release"
    debian_work=$(mktemp -d "$debian_cache/$release${arch:+-$arch}-run.XXXXXX")
    trap debian_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    debian_copy_root=$debian_work/root
    cp -a "$debian_cached" "$debian_copy_root"
    rm -f "$debian_copy_root/etc/apt/sources.list"
    [ -z "$debian_deb822" ] ||
        printf '%s\n' "$debian_deb822" >"$debian_copy_root/etc/apt/sources.list.d/debian.sources"
    [ -z "$debian_classic" ] || printf '%s\n' "$debian_classic" >"$debian_copy_root/etc/apt/sources.list"
    cp /etc/resolv.conf "$debian_copy_root/etc/resolv.conf"
    # The host's trusted certificates, for npm: a network whose TLS goes
    # through a proxy of its own is trusted through them, and a fresh root
    # would trust only Debian's.
    [ ! -f /etc/ssl/certs/ca-certificates.crt ] || {
        mkdir -p "$debian_copy_root/etc/ssl"
        cp /etc/ssl/certs/ca-certificates.crt "$debian_copy_root/etc/ssl/host-certificates.crt"
    }
}

debian_clone() {
    local source=$1 commit
    commit=$(git -C "$source" rev-parse HEAD)
    echo "== commit ${commit:0:12} in the copy"
    git clone -q --no-hardlinks --no-checkout "$source" "$debian_copy_root/root/cubeswarm"
    git -C "$debian_copy_root/root/cubeswarm" checkout -q -B main "$commit"
}

# Runs as the first process of the new namespaces: the mounts a system has,
# then the command.
debian_inside() {
    local root=$1 command=$2
    # The root a mount of its own, so that a check run inside it can make
    # namespaces of its own too (unshare changes the propagation of /).
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs shm "$root/dev/shm"
    mount -t tmpfs tmp "$root/tmp"
    local certificates=()
    [ ! -f "$root/etc/ssl/host-certificates.crt" ] ||
        certificates=(NODE_EXTRA_CA_CERTS=/etc/ssl/host-certificates.crt)
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${certificates[@]}" \
        /bin/sh -c "$command"
}

debian_run() {
    local status=0
    # Should the script be killed outright, unshare is killed too (--pdeathsig).
    setpriv --pdeathsig KILL unshare --mount --propagation private --pid --fork --kill-child \
        bash -c "set -eu; $(declare -f debian_inside); debian_inside \"\$1\" \"\$2\"" \
        debian_inside "$debian_copy_root" "$1" &
    debian_namespace=$!
    wait "$debian_namespace" || status=$?
    debian_namespace=""
    return "$status"
}

debian_run_steps() {
    local steps=/root/package-steps lib
    lib=$(dirname "${BASH_SOURCE[0]}")
    mkdir -p "$debian_copy_root$steps"
    cp "$lib/package-steps.sh" "$lib/../../tests/lintian-first-upload.tags" "$debian_copy_root$steps/"
    debian_run "package_steps=$steps; . $steps/package-steps.sh; set -e; $1"
}
