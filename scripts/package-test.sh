#!/usr/bin/env bash
# Builds the Debian package from the release preset and checks it as a lab administrator
# meets it: the files it holds, its dependencies, lintian (any error fails), the links of
# its documents, the menu entry and the metainfo through their validators, and the
# programs unpacked from it (dpkg -x into a scratch folder): testron-check on the
# installed sample set, and testron's command line under a virtual X server. scripts/test.sh runs it last.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$SECONDS

./scripts/install-deps.sh >/dev/null
# The release objects come from the compiler cache when another build made them before.
source scripts/compiler-cache.sh
cmake --preset release >/dev/null
cmake --build --preset release
build=$root/build/release
rm -f "$build"/testron_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/testron_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { echo "package-test: no $deb" >&2; exit 1; }
echo "package-test: built $(basename "$deb")"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Open to other accounts like /usr itself, or testron-check rightly says that students
# could not reach the unpacked sample.
chmod 0755 "$scratch"
failures=0
fail() { echo "package-test: FAIL: $*" >&2; failures=$((failures + 1)); }

echo "== the package's fields and files"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-liberation2 acl libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's#^\./#/#' >"$scratch/contents"
for file in /usr/bin/testron /usr/bin/testron-check /usr/bin/testron-results \
  /usr/bin/testron-teacher /usr/share/applications/{testron,testron-teacher}.desktop \
  /usr/share/metainfo/ru.testron.Testron.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/{testron,testron-teacher}.svg \
  /usr/share/icons/hicolor/{48x48,128x128}/apps/{testron,testron-teacher}.png \
  /usr/share/man/man1/{testron,testron-check,testron-results,testron-teacher}.1.gz \
  /usr/share/testron/sample/ini /usr/share/testron/sample/{1,2,3,4,5}.rtf \
  /usr/share/doc/testron/README.md /usr/share/doc/testron/copyright \
  /usr/share/doc/testron/changelog.gz /usr/share/doc/testron/docs/lab-guide.md; do
  grep -qx "$file" "$scratch/contents" || fail "the package lacks $file"
done

echo "== lintian"
# Errors fail; warnings and notes are shown.
lintian_status=0
lintian --fail-on error --display-info "$deb" >"$scratch/lintian" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$scratch/lintian" || true
((lintian_status == 0)) || fail "lintian reports errors"

echo "== the unpacked package"
dpkg -x "$deb" "$scratch/root"
usr=$scratch/root/usr
# Every relative link of the installed documents leads to a file the package holds.
while IFS= read -r doc; do
  { grep -o '](\([^)]*\))' "$doc" || true; } | sed 's/^](//; s/)$//' | while IFS= read -r target; do
    case $target in http://* | https://* | mailto:* | '#'*) continue ;; esac
    [[ -e $(dirname "$doc")/${target%%#*} ]] || echo "${doc#"$usr"}: $target"
  done
done < <(find "$usr/share/doc/testron" -name '*.md') >"$scratch/links"
[[ ! -s $scratch/links ]] || { cat "$scratch/links"; fail "broken links in the installed documents"; }
for entry in testron testron-teacher; do
  desktop-file-validate "$usr/share/applications/$entry.desktop" || fail "desktop-file-validate $entry"
done
appstreamcli validate --no-net "$usr/share/metainfo/ru.testron.Testron.metainfo.xml" >"$scratch/as" ||
  { cat "$scratch/as"; fail "appstreamcli validate"; }
for icon in testron testron-teacher; do
  for size in 48 128; do
    file "$usr/share/icons/hicolor/${size}x$size/apps/$icon.png" | grep -q "$size x $size" ||
      fail "the ${size}x$size $icon icon is not $size px"
  done
done
for page in testron testron-check testron-results testron-teacher; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$usr/share/man/man1/$page.1.gz" \
    2>"$scratch/man" >/dev/null || fail "man $page"
  [[ ! -s $scratch/man ]] || { cat "$scratch/man"; fail "man $page warns"; }
done
"$usr/bin/testron-check" "$usr/share/testron/sample" >"$scratch/check" ||
  { cat "$scratch/check"; fail "testron-check finds faults in the installed sample"; }
[[ $("$usr/bin/testron-check" --version) == "testron-check (Тестрон) $version" ]] ||
  fail "testron-check --version"
[[ $("$usr/bin/testron-teacher" --version) == "testron-teacher (Тестрон) $version" ]] ||
  fail "testron-teacher --version"
bash tests/e2e/with_xvfb.sh bash tests/e2e/run_command_line.sh \
  "$usr/bin/testron" "$usr/share/testron/sample" "$version" || fail "testron's command line"

if ((failures > 0)); then
  echo "package-test: $failures check(s) failed" >&2
  exit 1
fi
echo "package-test: all checks passed in $((SECONDS - started)) s"
