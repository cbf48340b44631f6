#!/usr/bin/env bash
# Fails on a name that breaks the naming rules of .clang-tidy, for the rules a line-by-line
# look can judge: namespaces lower_case, classes and structs CamelCase, functions camelBack.
# clang-tidy judges every rule (members with a trailing underscore too) but takes too long
# for the whole tree; scripts/tidy.sh runs it on the files you name.
#
# Usage: scripts/check_naming.sh [repository root]
# Checks every C++ file of the tree but tests/fixtures/ (test input). Prints
# "FILE:LINE: what: code" per finding and exits 1 when there is any. Needs bash and GNU grep.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.cc' '*.inc' |
    grep -v '^tests/fixtures/' | while IFS= read -r f; do [ -f "$f" ] && printf '%s\n' "$f"; done)
else
  mapfile -t files < <(find . -path ./build -prune -o -path './build-*' -prune -o \
    -path ./tests/fixtures -prune -o -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inc' \) \
    -print | sed 's|^\./||' | LC_ALL=C sort)
fi
[ ${#files[@]} -gt 0 ] || exit 0

# Names other code chose for us.
foreign_namespaces='SQLite|Ui'                       # SQLiteCpp; Qt Designer's forms
# Helper sets the design names as if they were types (a control, a model, a label table);
# their call sites read `BuzzRingEffect::wrap(...)`, so they keep those names.
foreign_namespaces+='|AiProviderLabels|BuzzPeckingBird|BuzzRingEffect|ClientInvitationStatusLabel'
foreign_namespaces+='|QuotaOptionListLookup|TicketTemplateActorPreviewModel|TicketTemplateAttributeKindApi'
foreign_namespaces+='|TicketTemplateAttributeKindDisplay|TicketTemplateAudienceApi'
foreign_namespaces+='|TicketTemplateAudienceDisplay|TicketTemplateDetailModel|TicketTemplateKindDisplay'
foreign_namespaces+='|TicketTemplateModel'
stl_style_classes='iterator|const_iterator|hash'     # what range-for and std:: expect
foreign_functions='SetUp|TearDown|SetUpTestSuite|TearDownTestSuite|TestBody|PrintTo'  # GoogleTest
foreign_functions+='|BM_\w+'                         # Google Benchmark
foreign_functions+='|Notify|CloseNotification|GetCapabilities|GetServerInformation'
foreign_functions+='|ActionInvoked|NotificationClosed'  # the desktop notification D-Bus API
foreign_functions+='|GetLength|Tell|Seek|Flush|Read|Write|Print|PrintV'  # PoDoFo's PdfOutputDevice

# grep exits 1 when nothing matches: that is no finding, not an error.
search() { grep -HnP "$1" "${files[@]}" || [ $? -eq 1 ]; }
report() { # what the matching lines hold
  awk -v what="$1" '{
    file = $0; sub(/:.*/, "", file); rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line); code = substr(rest, length(line) + 2)
    gsub(/^[ \t]+|[ \t]+$/, "", code)
    print file ":" line ": " what ": " code
  }'
}

findings=$(
  {
    search "^\s*(?:inline\s+)?namespace\s+(?!(?:$foreign_namespaces)\b)[\w:]*[A-Z][\w:]*\s*(?:\{|=|$)" |
      report 'namespace name is not lower_case'
    search "^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(?:\[\[\w+\]\]\s+)?(?:[A-Z_]+_EXPORT\s+)?(?!(?:$stl_style_classes)\b)(?:[a-z_]\w*|[A-Z]\w*_\w*)\s*(?:final\s*)?(?::(?!:)|\{|$)" |
      report 'class name is not CamelCase'
    # A declaration or definition: a return type, then a name with an upper-case first letter
    # (an all-capitals word is a macro or SQL in a string).
    search "^\s*(?:(?:static|inline|virtual|\[\[nodiscard\]\])\s+)*(?!(?:return|co_return|co_await|co_yield|explicit|constexpr|else|new|delete|throw|case|using|typedef|friend|goto|emit|Q_\w+|public|private|protected|signals|class|struct|enum|namespace|template|operator)\b)(?:const\s+)?[A-Za-z_][\w:]*(?:<[^;()]*>)?[*&]*\s+[*&]?(?!(?:$foreign_functions|operator)\b)(?=[A-Z]\w*[a-z])[A-Z]\w*\s*\([^;{]*\)\s*(?:const)?\s*(?:noexcept)?\s*(?:override|final)?\s*[;{]" |
      report 'function name is not camelBack'
  } | LC_ALL=C sort -t: -k1,1 -k2,2n
)
[ -z "$findings" ] && exit 0
printf '%s\n' "$findings"
echo "$(wc -l <<<"$findings") names break the rules of .clang-tidy's readability-identifier-naming" >&2
exit 1
