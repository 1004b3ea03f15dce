#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
# Signs a copy of a folder of downloads as make release signs one, with a
# throwaway key in a keyring of its own (removed however it ends), and
# checks the signatures and scripts/verify-download: the released files
# pass; a changed file, a changed SHA256SUMS and a signature by another key
# each fail with one line. Each case prints ok or FAIL with why; the last
# line counts them. Run from the repository's root, as scripts/check-downloads
# runs it on its folder.
#
# usage: tests/release/signature_test.sh FOLDER VERSION
set -euo pipefail
folder=$1 version=$2
# shellcheck source=scripts/lib/release.sh
. scripts/lib/release.sh

scratch=$(mktemp -d /tmp/cubeswarm-signature-test.XXXXXX)
export GNUPGHOME=$scratch/gnupg
trap 'gpgconf --kill all 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir -m 700 "$GNUPGHOME"
fingerprint_of() {
    gpg --batch --list-secret-keys --with-colons "$1" 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }'
}
for who in releaser stranger; do
    gpg --batch --quiet --passphrase '' --quick-gen-key "cubeswarm $who <$who@cubeswarm.example.org>" ed25519 sign never 2>/dev/null
done
key=$(fingerprint_of releaser)
stranger=$(fingerprint_of stranger)
gpg --batch --armor --export "$key" >"$scratch/key.asc" 2>/dev/null

signed=$scratch/signed
mkdir "$signed"
find "$folder" -maxdepth 1 -type f ! -name SHA256SUMS ! -name '*.asc' ! -name "cubeswarm-$version.cdx.json" \
    -exec cp {} "$signed/" \;
release_describe "$signed" "$version" "$key" >"$scratch/describe.log" 2>&1 ||
    { cat "$scratch/describe.log"; exit 1; }
debs=("$signed"/*.deb)
deb=${debs[0]}

passed=0 failed=0
verdict() {
    local name=$1 problem=$2
    if [ -z "$problem" ]; then
        passed=$((passed + 1))
        echo "ok   $name"
    else
        failed=$((failed + 1))
        printf 'FAIL %s\n  %s\n' "$name" "$problem"
    fi
}
# A copy of the signed folder, changed by COMMAND run in it, must fail
# verify-download with one line.
refused() {
    local copy=$scratch/changed output lines
    rm -rf "$copy"
    cp -a "$signed" "$copy"
    (cd "$copy" && eval "$1")
    if output=$(scripts/verify-download --key "$scratch/key.asc" "$copy/$(basename "$deb")" 2>&1); then
        echo "verify-download accepted it: $output"
    else
        lines=$(printf '%s\n' "$output" | wc -l)
        [ "$lines" -eq 1 ] || echo "verify-download said $lines lines: $output"
    fi
}

problem=""
for file in SHA256SUMS.asc "cubeswarm-$version.tar.gz.asc"; do
    [ -f "$signed/$file" ] || problem="$problem no $file;"
done
gpg --batch --dearmor --output "$scratch/key.gpg" "$scratch/key.asc"
for dsc in "$signed"/*.dsc; do
    gpgv --keyring "$scratch/key.gpg" "$dsc" 2>/dev/null || problem="$problem $(basename "$dsc") carries no good signature;"
done
gpgv --keyring "$scratch/key.gpg" "$signed/cubeswarm-$version.tar.gz.asc" "$signed/cubeswarm-$version.tar.gz" 2>/dev/null ||
    problem="$problem the tarball's .asc is no good signature of it;"
! grep -rlq 'PRIVATE KEY' "$signed" "$scratch/describe.log" || problem="$problem a private key is in the release or its log;"
verdict Signing.SignsTheDscTheTarballAndSha256sumsAndLeavesNoPrivateKey "$problem"

if output=$(scripts/verify-download --key "$scratch/key.asc" "$deb" "$signed/cubeswarm-$version.tar.gz" 2>&1); then
    [[ "$output" == *"signed by $key" && "$output" != *$'\n'* ]] && problem="" ||
        problem="it said: $output"
else
    problem="verify-download refused the released files: $output"
fi
verdict Verification.AcceptsTheReleasedFilesNamingTheKey "$problem"
verdict Verification.RefusesAChangedFileInOneLine "$(refused "printf x >>'$(basename "$deb")'")"
# Another first digit in SHA256SUMS.
flip_first_digit() {
    awk 'NR == 1 { $0 = (substr($0, 1, 1) == "0" ? "1" : "0") substr($0, 2) } { print }' "$1" >"$1.new"
    mv "$1.new" "$1"
}
verdict Verification.RefusesAChangedSha256sumsInOneLine "$(refused "flip_first_digit SHA256SUMS")"
verdict Verification.RefusesASignatureByAnotherKeyInOneLine \
    "$(refused "release_gpg '$stranger' --armor --detach-sign --output SHA256SUMS.asc SHA256SUMS")"

# The signed folder passes the downloads' checks too.
if output=$(release_check "$signed" "$version" 2>&1); then problem=""; else problem=$(printf '%s\n' "$output" | grep -A3 FAIL); fi
verdict Signing.LeavesTheDownloadsChecksPassing "$problem"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
