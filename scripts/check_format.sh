#!/usr/bin/env bash
# Fails when clang-format 14 (with the repository's .clang-format) would change a C++ file.
#
# Which files: those given; else, on a branch, the C++ files it touches since it left main
# (committed or not, new files too); else, with nothing to compare against (on main, a clean
# clone as in CI, a tree without git), every C++ file. tests/fixtures/ is left out of the
# last two: its samples are test input whose lines the expected outputs name.
#
# Usage: scripts/check_format.sh [--root DIR] [--all | --base REF | FILE...]
#   --root DIR  the tree to check (default: this repository); FILEs are relative to it
#   --all       every C++ file, whatever the branch
#   --base REF  the files touched since the merge base with REF (default: main, origin/main)
# Prints "needs clang-format: FILE" per file (the first of clang-format's findings go to
# stderr) and exits 1 when there is any. Set CLANG_FORMAT to use another binary of version 14.
set -euo pipefail

root=$(dirname "$0")/..
mode=auto
base=""
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --root) root="$2"; shift 2 ;;
    --all) mode=all; shift ;;
    --base) mode=base; base="$2"; shift 2 ;;
    -h | --help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    --) shift; files+=("$@"); break ;;
    -*) echo "check_format.sh: unknown option $1" >&2; exit 2 ;;
    *) files+=("$1"); shift ;;
  esac
done
cd "$root"

formatter=${CLANG_FORMAT:-}
if [ -z "$formatter" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then formatter=$candidate; break; fi
  done
fi
if [ -z "$formatter" ]; then
  echo "check_format.sh: clang-format 14 is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
# Another major version formats some constructs differently: its verdict would be noise.
version=$("$formatter" --version | sed -nE 's/.*version ([0-9]+)\..*/\1/p')
if [ "$version" != 14 ]; then
  echo "check_format.sh: $formatter is version ${version:-unknown}, the tree is formatted with 14" >&2
  exit 2
fi

is_cpp='\.(h|hpp|cpp|cc)$'
# A file deleted but not yet staged is still listed.
present() { while IFS= read -r f; do [ -f "$f" ] && printf '%s\n' "$f"; done; }
in_git=false
git rev-parse --is-inside-work-tree >/dev/null 2>&1 && in_git=true

if [ ${#files[@]} -eq 0 ] && [ "$mode" != all ] && $in_git; then
  if [ "$mode" = base ]; then
    since=$(git merge-base HEAD "$base") || {
      echo "check_format.sh: no merge base with $base" >&2
      exit 2
    }
  else
    since=""
    for ref in main origin/main; do
      if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
        since=$(git merge-base HEAD "$ref" || true)
        break
      fi
    done
    # On main itself there is no change to speak of: the whole tree is the change.
    [ "$since" != "$(git rev-parse HEAD)" ] || since=""
  fi
  if [ -n "$since" ]; then
    mapfile -t files < <({
      git diff --name-only --diff-filter=ACMRT --relative "$since" --
      git ls-files --others --exclude-standard
    } | grep -E "$is_cpp" | grep -v '^tests/fixtures/' | LC_ALL=C sort -u | present)
    [ ${#files[@]} -gt 0 ] || exit 0
  fi
fi
if [ ${#files[@]} -eq 0 ]; then
  if $in_git; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard | grep -E "$is_cpp" |
      grep -v '^tests/fixtures/' | present)
  else
    mapfile -t files < <(find . -path ./build -prune -o -path './build-*' -prune -o \
      -path ./tests/fixtures -prune -o -type f -print | sed 's|^\./||' | grep -E "$is_cpp" |
      LC_ALL=C sort)
  fi
fi
[ ${#files[@]} -gt 0 ] || exit 0

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
# Each batch writes its own file: parallel writers into one would interleave their lines.
printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P 4 bash -c \
  'exec "$1" --style=file --dry-run --Werror "${@:2}" 2>"$(mktemp -p "$0")"' \
  "$scratch" "$formatter" || status=$?
findings=$scratch/all
cat "$scratch"/tmp.* >"$findings" 2>/dev/null || true

mapfile -t unformatted < <(sed -nE 's/^(.+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' \
  "$findings" | LC_ALL=C sort -u)
if [ ${#unformatted[@]} -eq 0 ]; then
  if [ "$status" -ne 0 ]; then
    # Not a formatting finding: a missing file, a bad .clang-format.
    cat "$findings" >&2
    exit 2
  fi
  exit 0
fi
# The first findings show what differs; the list below names every file.
head -n 80 "$findings" >&2
printf 'needs clang-format: %s\n' "${unformatted[@]}"
echo "${#unformatted[@]} of ${#files[@]} files need clang-format; fix with: clang-format -i FILE..." >&2
exit 1
