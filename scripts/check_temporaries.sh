#!/usr/bin/env bash
# Fails on a range-for or a reference that reaches into a temporary: the value inside an
# optional a call returned or the data of a call's Result (`*f().data()`, `f().data()->rows`).
# Before C++23 a range-for keeps only its outermost temporary alive, and a
# reference bound through `*` or `->` keeps none: the loop or the name reads freed memory.
#
#   for (const Row& row : *load().data()) {}        // flagged: name the Result first
#   const Row& first = *fetch(id).data();            // flagged
#   for (const Row& row : fetch().data()->rows) {}   // flagged
#   const Result<Rows> loaded = load();              // fine: named, then
#   for (const Row& row : *loaded.data()) {}         //   read through it
#
# Usage: scripts/check_temporaries.sh [root] [files or folders …]
# Prints one line per finding (file:line: text) and exits 1 when there is any.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
shift || true
cd "$root"
targets=("$@")
skip=()
if [ ${#targets[@]} -eq 0 ]; then
  for folder in app framework packages host tools tests bench; do
    [ -d "$folder" ] && targets+=("$folder")
  done
  # The check's own samples break the rule on purpose.
  skip=(-not -path 'tests/fixtures/*')
fi
mapfile -t files < <(find "${targets[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) \
  "${skip[@]}" | LC_ALL=C sort)
[ ${#files[@]} -eq 0 ] && exit 0
# perl reads each file whole, so a statement clang-format broke over lines is one text.
perl -0777 -ne '
  my $file = $ARGV;
  my $text = $_;
  # Comments and strings say nothing about lifetimes.
  $text =~ s{//[^\n]*}{}g;
  $text =~ s{/\*.*?\*/}{ my $c = $&; $c =~ s/[^\n]//g; $c }gse;
  $text =~ s{"(?:\\.|[^"\\\n])*"}{""}g;
  # A call: a name and its balanced arguments.
  my $args = qr/(\((?:[^()]++|(?-1))*\))/;
  my $call = qr/[A-Za-z_]\w*\s*$args/;
  # What a call returned, reached again: .data() of it, then * or ->. (value() is left out:
  # most calls before it return a reference to a state that lives on.)
  my $inner = qr/$call\s*(?:\.|->)\s*data\s*\(\s*\)/;
  my @forms = (
    qr/:\s*\*\s*\(?\s*(?:[\w:]+\s*(?:\.|->)\s*)*$inner/,            # for (x : *a.f().data())
    qr/:\s*(?:[\w:]+\s*(?:\.|->)\s*)*$inner\s*->/,                   # for (x : f().data()->rows)
    qr/&\s*\w+\s*=\s*\*\s*\(?\s*(?:[\w:]+\s*(?:\.|->)\s*)*$inner/,  # const T& x = *f().data();
    qr/&\s*\w+\s*=\s*(?:[\w:]+\s*(?:\.|->)\s*)*$inner\s*->/,         # const T& x = f().data()->rows;
  );
  for my $form (@forms) {
    while ($text =~ /$form/g) {
      my $at = $-[0];
      my $line = 1 + (substr($text, 0, $at) =~ tr/\n//);
      # Only inside a range-for or a reference declaration (the forms start there).
      my $start = rindex($text, "\n", $at) + 1;
      my $end = index($text, "\n", $at);
      my $shown = substr($text, $start, ($end < 0 ? length($text) : $end) - $start);
      $shown =~ s/^\s+|\s+$//g;
      print "$file:$line: $shown\n";
    }
  }
' "${files[@]}" | LC_ALL=C sort -t: -k1,1 -k2,2n -u >"${TMPDIR:-/tmp}/check_temporaries.$$" || true
if [ -s "${TMPDIR:-/tmp}/check_temporaries.$$" ]; then
  cat "${TMPDIR:-/tmp}/check_temporaries.$$"
  rm -f "${TMPDIR:-/tmp}/check_temporaries.$$"
  exit 1
fi
rm -f "${TMPDIR:-/tmp}/check_temporaries.$$"
