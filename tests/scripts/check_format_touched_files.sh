#!/usr/bin/env bash
# scripts/check_format.sh in a scratch repository: on main it checks every file, on a branch
# only the files the branch touches (committed, edited, new or deleted), with --all every file.
# Usage: check_format_touched_files.sh SCRIPT CLANG_FORMAT_FILE
set -euo pipefail
check=$(realpath "$1")
style=$(realpath "$2")
repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
cd "$repo"
git() { command git -c user.name=check -c user.email=check@localhost -c init.defaultBranch=main "$@"; }

cp "$style" .clang-format
unformatted='int  count( int n ){return n;}'
formatted=$'int count(int n) {\n    return n;\n}'
git init -q .
mkdir src
echo "$unformatted" >src/legacy.cpp
echo "$formatted" >src/edited.cpp
echo "$formatted" >src/removed.cpp
echo "$unformatted" >notes.txt
git add . && git commit -qm base

run() { bash "$check" --root "$repo" "$@"; }
failures=0
expect() { # label, expected status, expected output, command...
  local label=$1 status=$2 want=$3 got rc=0
  shift 3
  got=$("$@" 2>/dev/null) || rc=$?
  if [ "$rc" != "$status" ] || [ "$got" != "$want" ]; then
    printf 'FAIL %s: status %s (want %s)\n--- got\n%s\n--- want\n%s\n' \
      "$label" "$rc" "$status" "$got" "$want"
    failures=$((failures + 1))
  fi
}

expect "main checks every file" 1 "needs clang-format: src/legacy.cpp" run

git checkout -qb change
echo "$formatted" >src/added.cpp
git add src/added.cpp && git commit -qm "a formatted file"
expect "a formatted change passes beside old unformatted files" 0 "" run

echo "$unformatted" >src/committed.cpp
git add src/committed.cpp && git commit -qm "an unformatted file"
echo "$unformatted" >>src/edited.cpp
echo "$unformatted" >src/untracked.cpp
rm src/removed.cpp
expect "a branch checks what it touches" 1 "$(printf 'needs clang-format: %s\n' \
  src/committed.cpp src/edited.cpp src/untracked.cpp)" run
expect "--all checks every file" 1 "$(printf 'needs clang-format: %s\n' \
  src/committed.cpp src/edited.cpp src/legacy.cpp src/untracked.cpp)" run --all
expect "--base names the base" 1 "$(printf 'needs clang-format: %s\n' \
  src/edited.cpp src/untracked.cpp)" run --base HEAD
expect "files named are checked alone" 1 "needs clang-format: src/legacy.cpp" \
  run src/added.cpp src/legacy.cpp

[ "$failures" -eq 0 ]
