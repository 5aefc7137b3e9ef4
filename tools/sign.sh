#!/usr/bin/env bash
# Signs Windows binaries in place with the release's code-signing certificate (Authenticode,
# SHA-256, Debian's osslsigncode), for scripts/release.sh and for the installer's compiler,
# which calls it on each installer and uninstaller it writes.
#   tools/sign.sh FILE...
# The certificate comes from the environment:
#   KVELTA_SIGN_PFX            a PKCS#12 file with the certificate, its key and its chain
#   KVELTA_SIGN_PASSWORD_FILE  a file holding the PKCS#12 file's password (read by
#                              osslsigncode itself: the password is on no command line)
#   KVELTA_TIMESTAMP_URL       optional: an RFC 3161 timestamp authority, so that the
#                              signatures outlive the certificate
set -euo pipefail

fail() { echo "sign: $*" >&2; exit 1; }
[ -n "${KVELTA_SIGN_PFX:-}" ] || fail "KVELTA_SIGN_PFX names no certificate"
[ -r "$KVELTA_SIGN_PFX" ] || fail "cannot read the certificate $KVELTA_SIGN_PFX"
[ -n "${KVELTA_SIGN_PASSWORD_FILE:-}" ] || fail "KVELTA_SIGN_PASSWORD_FILE names no password file"
[ -r "$KVELTA_SIGN_PASSWORD_FILE" ] || fail "cannot read the password file $KVELTA_SIGN_PASSWORD_FILE"
command -v osslsigncode >/dev/null || fail "osslsigncode is missing (scripts/setup.sh installs it)"

timestamp=()
if [ -n "${KVELTA_TIMESTAMP_URL:-}" ]; then timestamp=(-ts "$KVELTA_TIMESTAMP_URL"); fi

for file in "$@"; do
  signed="$file.signing"
  rm -f "$signed"
  if ! osslsigncode sign -pkcs12 "$KVELTA_SIGN_PFX" -readpass "$KVELTA_SIGN_PASSWORD_FILE" \
      -h sha256 -n "K.Velta" "${timestamp[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1; then
    cat "$signed.log" >&2
    rm -f "$signed" "$signed.log"
    fail "osslsigncode could not sign $file"
  fi
  rm -f "$signed.log"
  mv "$signed" "$file"
done
