# shellcheck shell=sh
# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Sourced inside a copy of a Debian root by the commands debian_run_steps
# (scripts/lib/debian-root.sh) runs there: the steps by which a source
# package is built and its binary package checked, as Debian's builders and
# its CI take them. Each keeps its output in a log; should it fail, it prints
# the log's last lines and one line naming the step, and returns 1.
#
#   package_install [APT-OPTION...] PACKAGE...
#                                  apt-get install --no-install-recommends, the
#                                  package lists fetched the first time
#   package_unpack DSC FOLDER      the source package unpacked into FOLDER by
#                                  dpkg-source -x, which checks its files' sums
#   package_build_deps FOLDER [PROFILES]
#                                  FOLDER's declared Build-Depends, for the build
#                                  PROFILES (nocheck), as apt-get build-dep installs them
#   package_build FOLDER OPTIONS [DPKG-BUILDPACKAGE-OPTION...]
#                                  dpkg-buildpackage -us -uc in FOLDER with no network,
#                                  DEB_BUILD_OPTIONS OPTIONS (debian_build_options on
#                                  the host gives the job cap); log FOLDER/../build.log
#   package_lintian FILE...        lintian --pedantic over .changes, .dsc and .deb files,
#                                  failing on any tag but those only a first upload
#                                  can clear (tests/lintian-first-upload.tags)
#   package_autopkgtest DEB FOLDER JOBS
#                                  the tests FOLDER's debian/tests/control lists, run by
#                                  autopkgtest against DEB, installed in this root
#                                  (its null server: the copy is thrown away), with
#                                  JOBS jobs (DEB_BUILD_OPTIONS' parallel=); prints
#                                  the verdict of each test, and fails unless all
#                                  passed. CUBESWARM_SETUP_SECONDS, if set, reaches them.

# shellcheck disable=SC2154 # set before this is sourced: the folder that holds it and the tags file
package_log=$package_steps/steps.log
package_updated=""
export DEBIAN_FRONTEND=noninteractive

# The end of LOG, then the line that names the failed STEP.
package_failed() {
    tail -n 60 "$2"
    echo "== $1 failed"
    return 1
}

package_install() {
    if [ -z "$package_updated" ]; then
        apt-get update -q >>"$package_log" 2>&1 || { package_failed "apt-get update" "$package_log"; return 1; }
        package_updated=yes
    fi
    apt-get install -y -q --no-install-recommends "$@" >>"$package_log" 2>&1 ||
        package_failed "apt-get install" "$package_log"
}

package_unpack() {
    package_install dpkg-dev || return 1
    dpkg-source -x "$1" "$2" >>"$package_log" 2>&1 || package_failed "unpacking $1" "$package_log"
}

package_build_deps() {
    package_install dpkg-dev || return 1
    echo "== the Build-Depends declared in $1${2:+, for the profiles $2}"
    # apt-get takes a folder for a path only with a slash in it.
    apt-get build-dep -y -q ${2:+-P "$2"} "$(realpath "$1")" >>"$package_log" 2>&1 ||
        package_failed "installing the Build-Depends" "$package_log"
}

package_build() {
    package_folder=$1 package_options=$2
    shift 2
    package_build_log=$(dirname "$(realpath "$package_folder")")/build.log
    echo "== dpkg-buildpackage $* in $package_folder, DEB_BUILD_OPTIONS '$package_options', at $(date -u +%T)"
    (cd "$package_folder" && DEB_BUILD_OPTIONS=$package_options unshare --net dpkg-buildpackage -us -uc "$@") \
        >"$package_build_log" 2>&1 || package_failed "the package's build" "$package_build_log"
}

package_lintian() {
    package_install lintian || return 1
    echo "== $(lintian --version) over $*"
    lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
        --suppress-tags-from-file "$package_steps/lintian-first-upload.tags" "$@" || {
        echo "== lintian failed: the tags above"
        return 1
    }
}

package_autopkgtest() {
    package_install autopkgtest || return 1
    package_test_log=$(dirname "$(realpath "$1")")/autopkgtest.log
    package_summary=${package_test_log%.log}.summary
    echo "== autopkgtest of $1"
    package_status=0
    autopkgtest --summary-file="$package_summary" --build-parallel="$3" \
        ${CUBESWARM_SETUP_SECONDS:+"--env=CUBESWARM_SETUP_SECONDS=$CUBESWARM_SETUP_SECONDS"} \
        "$(realpath "$1")" "$(realpath "$2")/" -- null >"$package_test_log" 2>&1 || package_status=$?
    # Its verdict: a line for each test, its name and PASS, FAIL, SKIP or FLAKY.
    [ ! -f "$package_summary" ] || cat "$package_summary"
    [ "$package_status" -ne 0 ] || return 0
    case $package_status in
    2) package_verdict="a test was skipped" ;;
    4 | 6) package_verdict="a test failed" ;;
    8) package_verdict="there were no tests" ;;
    *) package_verdict="it could not run the tests" ;;
    esac
    package_failed "autopkgtest (status $package_status: $package_verdict)" "$package_test_log"
}
