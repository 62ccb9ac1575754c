#!/usr/bin/env bash
# Builds the Debian package, has Debian's package checker, the software centres' validator and the manual
# reader look at it, unpacks it into a scratch root and starts the installed zorvctl and zorv from there
# with fresh home folders: each makes the user's own program folder and works in it, and the installed
# folder stays as shipped.
# Usage: installed_package_test.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
scratch=$(mktemp -d)
zorv_pid=
cleanup() {
  [ -n "$zorv_pid" ] && kill "$zorv_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

(cd "$build_dir" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log" >&2
  fail "cpack did not make the package"
}
package=$(ls "$scratch"/package/zorv_*_amd64.deb)
dpkg-deb -f "$package" Depends | grep -q 'libqt6widgets6' || fail "the package does not depend on Qt's widgets"
dpkg-deb -f "$package" Depends | grep -q 'libsqlcipher' || fail "the package does not depend on SQLCipher"

# Debian's package checker: no error and no warning.
lintian --allow-root "$package" >"$scratch/lintian.log" 2>&1 || { cat "$scratch/lintian.log" >&2; fail "lintian failed"; }
if grep -E '^[EW]: ' "$scratch/lintian.log" >&2; then
  fail "lintian reports errors or warnings"
fi

root=$scratch/root
dpkg-deb -x "$package" "$root"
installed=$root/usr/lib/zorv
for file in zorv zorvctl update DBZORV.mdb zorv.ini REPORT_ZORV.fr3 REPORT_ZORV_Empty.fr3 RezultProverka.fr3 \
  ZORVHELP.CHM ZORVHELP/index.html "Указания по заполнению формы ЗОРВ.doc" InfoScriptGenerate.xml INSTALLED; do
  [ -e "$installed/$file" ] || fail "the package lacks $file"
done
for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
  [ -f "$root/usr/share/icons/hicolor/$size/apps/zorv.png" ] || fail "no $size icon"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/zorv.svg" ] || fail "no scalable icon"
desktop_entry=$root/usr/share/applications/zorv.desktop
desktop-file-validate "$desktop_entry" || fail "the installed desktop entry is not valid"
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop_entry")
[ -x "$root/usr/bin/$command" ] || fail "the desktop entry starts '$command', which is not installed"
shipped_db_sum=$(md5sum <"$installed/DBZORV.mdb")

# The package's documents: the copyright in the machine-readable format and the changelog.
doc=$root/usr/share/doc/zorv
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
zcat "$doc/changelog.gz" | head -1 | grep -qF "zorv ($(dpkg-deb -f "$package" Version))" ||
  fail "the changelog does not begin with the package's version"

# The software centres' entry: valid, and it launches the installed desktop entry.
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 || {
  cat "$scratch/appstream.log" >&2
  fail "the software centres' entry is not valid"
}
launched=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -f "$root/usr/share/applications/$launched" ] || fail "the software centres' entry launches '$launched', which is not installed"

# Both manual pages read without a warning of the manual reader; zorv(1) names its files and zorvctl(1).
for page in zorv zorvctl; do
  manual=$root/usr/share/man/man1/$page.1.gz
  [ -f "$manual" ] || fail "the package lacks the manual page $page(1)"
  MANWIDTH=80 man --warnings -l "$manual" >"$scratch/$page.txt" 2>"$scratch/$page.warnings" || fail "man -l $page.1.gz"
  [ ! -s "$scratch/$page.warnings" ] || { cat "$scratch/$page.warnings" >&2; fail "the manual page $page(1) has faults"; }
  grep -q '^NAME' "$scratch/$page.txt" || fail "the manual page $page(1) shows no NAME"
done
for text in '^FILES' 'DBZORV.mdb' 'zorv.ini' '/usr/lib/zorv' 'zorvctl(1)'; do
  grep -q "$text" "$scratch/zorv.txt" || fail "the manual page zorv(1) does not name $text"
done

# zorvctl's manual page and its completion in bash.
zcat "$root/usr/share/man/man1/zorvctl.1.gz" >"$scratch/zorvctl.1"
for heading in "SH NAME" "SH SYNOPSIS" "SH OPTIONS" 'SS "Commands:"' 'SS "Exit status:"'; do
  grep -qF ".$heading" "$scratch/zorvctl.1" || fail "the manual page has no heading $heading"
done
grep -q 'check FILE|FOLDER' "$scratch/zorvctl.1" || fail "the manual page does not name the command check"
completion=$root/usr/share/bash-completion/completions/zorvctl
[ -f "$completion" ] || fail "the package lacks the bash completion of zorvctl"
completed=$(bash -c 'source "$1"; COMP_WORDS=("$2" ch); COMP_CWORD=1; _zorvctl; echo "${COMPREPLY[*]}"' \
  _ "$completion" "$root/usr/bin/zorvctl")
[ "$completed" = check ] || fail "bash completes 'zorvctl ch' to '$completed', not to check"

# zorvctl: the first command makes the user's folder; the organisation list is loaded into its database.
unset XDG_DATA_HOME XDG_CONFIG_HOME
clerk_home=$scratch/home-zorvctl
mkdir -p "$clerk_home"
own=$clerk_home/.local/share/zorv
HOME=$clerk_home "$root/usr/bin/zorvctl" init >/dev/null || fail "zorvctl init"
[ -f "$own/DBZORV.mdb" ] && [ -x "$own/zorvctl" ] || fail "zorvctl made no program folder in $own"
[ ! -e "$own/INSTALLED" ] || fail "the user's folder is marked as installed"
HOME=$clerk_home "$root/usr/bin/zorvctl" orgs >"$scratch/orgs" || fail "zorvctl orgs"
grep -q "^1001" "$scratch/orgs" || fail "the loaded organisations are not in the user's database"
[ "$(md5sum <"$installed/DBZORV.mdb")" = "$shipped_db_sum" ] || fail "the installed database was changed"

# zorv: started by its command, it runs from the user's folder and opens the database there.
clerk_home=$scratch/home-zorv
mkdir -p "$clerk_home"
own=$clerk_home/.local/share/zorv
HOME=$clerk_home QT_QPA_PLATFORM=offscreen "$root/usr/bin/zorv" >"$scratch/zorv.log" 2>&1 &
zorv_pid=$!
for _ in $(seq 1 100); do
  [ -e "$own/DBZORV.ldb" ] && break
  kill -0 "$zorv_pid" 2>/dev/null || { cat "$scratch/zorv.log" >&2; fail "zorv ended at start"; }
  sleep 0.2
done
[ -e "$own/DBZORV.ldb" ] || fail "zorv did not open the database of $own"
[ "$(readlink "/proc/$zorv_pid/exe")" = "$own/zorv" ] || fail "zorv does not run from $own"
kill "$zorv_pid"
wait "$zorv_pid" 2>/dev/null || true
zorv_pid=
[ "$(md5sum <"$installed/DBZORV.mdb")" = "$shipped_db_sum" ] || fail "the installed database was changed"
echo "The installed package makes and uses the user's program folder."
