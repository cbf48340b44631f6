#!/usr/bin/env bash
# Fails on an include that climbs the tiers of docs/AREAS.md.
#
# Every file of app/ belongs to one tier; an include may point to its own tier or a lower
# one. The exceptions are few and named below: the session's records and providers (read
# from every tier), what a feature offers other features (its domain/, its *_providers.h and
# its presentation/offered/), and the registries that must know every feature. Two features
# never include each other.
# framework/ and packages/ never include app/.
#
# Usage: scripts/check_tiers.sh [repository root]
# Prints one line per violation and exits 1 when there is any. Needs only bash, grep, awk.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

folders=()
for folder in app framework packages; do
  [ -d "$folder" ] && folders+=("$folder")
done
files=$(find "${folders[@]}" -type f \
  \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inc' \) | LC_ALL=C sort)
# grep exits 1 when no file includes anything: that is no violation, not an error.
includes=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inc' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "${folders[@]}") || [ $? -eq 1 ]

{
  printf '%s\n' "$files" | sed 's/^/FILE /'
  [ -z "$includes" ] || printf '%s\n' "$includes" | LC_ALL=C sort -t: -k1,1 -k2,2n |
    sed 's/^/INCLUDE /'
} | awk '
# Paths below app/: the longest matching prefix gives the tier. A folder no row covers is an
# error: a new folder gets its row in docs/AREAS.md and here.
BEGIN {
  name[1] = "foundation"; name[2] = "services"; name[3] = "controls"
  name[4] = "features"; name[5] = "shell"
  n = split("l10n/=1 core/types/=1 core/logging/=1 core/constants/=1 utils/=1 " \
            "shared/theme/=1 shared/assets/=1 shared/delta/=1 shared/enums/=1 " \
            "core/=2 base_repositories/=2 shared/toast/=2 " \
            "common_widget/=3 shared/side_sheet/=3 shared/date_picker/=3 " \
            "shared/composer_close/=3 features/=4 " \
            "shared/main_layout/=5 shared/sidebar/=5 shared/company_switcher/=5 " \
            "shared/notifications/=5 check_update/=5", rows, " ")
  for (i = 1; i <= n; i++) {
    split(rows[i], kv, "=")
    prefix[i] = kv[1]; tierOf[i] = kv[2]
  }
  rowCount = n
  # Registries: files that must know every feature.
  registry["base_repositories/local_persistence/app_database.cpp"] = 1  # the database schema
  registry["base_repositories/local_persistence/app_database_schema.cpp"] = 1
  registry["core/cleaners/local_data_stores.cpp"] = 1  # the cleaner lists
  registry["core/cleaners/cleaner_providers.cpp"] = 1
  registry["core/lifecycle/session_boot_hooks.cpp"] = 1  # the start-up hooks
  registry["core/deep_link/deep_link_providers.cpp"] = 1  # the deep-link providers
  registry["core/session/navigator_login_redirector.cpp"] = 1  # the login redirect
  registry["features/settings/presentation/settings_providers.cpp"] = 1  # the settings sections
  registry["features/settings/presentation/pages/settings_hub_routes.cpp"] = 1  # the settings hub page table
  registry["features/settings/presentation/pages/personal_setting_routes.cpp"] = 1  # personal sections
  registry["features/settings/presentation/pages/hub_stand_ins/api_integration_hub_page.cpp"] = 1
  registry["features/settings/presentation/pages/hub_stand_ins/business_infra_hub_pages.cpp"] = 1
  registry["features/settings/presentation/pages/hub_stand_ins/deposit_hub_page.cpp"] = 1
  registry["features/settings/presentation/pages/hub_stand_ins/token_hub_pages.cpp"] = 1
  # Two features that include each other are one feature split in two, or a cycle waiting
  # to grow: a pair fails the check unless it is named here, first name first, with why.
  # Still to break: the chat page (in conversation) reads the section state that the opener of chat writes
  # over the conversation lists; that state holds a Collection, and collection reads
  # conversation already.
  twoWay["chat|conversation"] = 1
  # The chat shell holds the open collection (selectedCollectionProvider) beside the other
  # chat section state, and the collection views and pop-overs set it.
  twoWay["chat|collection"] = 1
  # The chat page places the collection tab and its pop-over; the collection views place the
  # chat list rows and read the conversation cache, whose rows they keep as models.
  twoWay["collection|conversation"] = 1
  # The chat sort state (conversation) saves through the settings repository; the personal
  # settings place its screens and reset its draft. Breaks once the sort state moves here.
  twoWay["conversation|settings"] = 1
  # Classes of the data/ of a feature that others still call directly, until the owner
  # offers a port in its domain/.
  unported["features/attachment/data/repositories/data_storage_repository.h"] = 1  # auto-download
  unported["features/conversation/data/db/cached_messages_dao.h"] = 1  # the assistant cache window
  unported["features/company/data/company_repository.h"] = 1  # the AI usage policy update
  unported["features/company/data/company_setting_repository.h"] = 1  # the chatting policy save
  unported["features/ai_api/data/datasources/ai_api_service.h"] = 1  # the personal AI chats
  unported["features/ai_api/data/datasources/llm_answer_stream.h"] = 1
  unported["features/member/data/datasources/member_remote_datasource.h"] = 1  # the member sheet of the announcement audience pages the roster
  unported["features/conversation/data/services/core_memory_draft_persistence_service.h"] = 1  # the announcement page reads the tag names of the draft
  # The conversation rows of a collection, cached as the conversation cache keeps them.
  unported["features/conversation/data/models/conversation_model.h"] = 1
  unported["features/conversation/data/models/conversation_sync_response_model.h"] = 1
  unported["features/conversation/data/models/conversation_check_response_model.h"] = 1
  # Controls in the presentation/widgets/ of a feature that the screens of another feature place
  # as they are, with why.
  faces["features/request_ticket/presentation/widgets/request_ticket_avatar.h"] = 1  # the person discs of the task cards
  faces["features/request_ticket/presentation/widgets/cards/request_ticket_card.h"] = 1  # the cards of the task detail page
  faces["features/meeting_minute/presentation/widgets/meeting_key_note_side_sheet.h"] = 1  # the key-note sheet the event detail opens
  faces["features/request_ticket/presentation/widgets/cards/request_ticket_meta_chip.h"] = 1  # the icon-and-text chips of the task cards and detail page
  faces["features/todo/presentation/widgets/todo_empty_view.h"] = 1  # the empty task and ticket lists
  # The ticket pieces the task rows and the task detail page are built from.
  faces["features/request_ticket/presentation/widgets/board/ticket_chips.h"] = 1  # the lane chip of the task rows and detail header
  faces["features/request_ticket/presentation/widgets/review/request_ticket_top_bar.h"] = 1  # the top bar of the task detail and assigned tasks pages
  faces["features/request_ticket/presentation/widgets/detail/request_ticket_tracking_code.h"] = 1  # the code of a task in its detail header
  faces["features/request_ticket/presentation/widgets/detail/request_ticket_description_text.h"] = 1  # the description card of a task
  faces["features/request_ticket/presentation/widgets/attachments/request_ticket_attachment_list.h"] = 1  # the attachments card of a task
  faces["features/request_ticket/presentation/widgets/history/record_status_history_list.h"] = 1  # the status change history of a task
  faces["features/request_ticket/presentation/widgets/history/record_history_log_list.h"] = 1  # the history log of a task
  faces["features/request_ticket/presentation/widgets/comments/record_comment_panel.h"] = 1  # the comments of a task in preview form
  faces["features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"] = 1  # the wrapping rows of the task detail page
  faces["features/conversation/presentation/widgets/composer/mention_text_field.h"] = 1  # the description field of quick task creation
  faces["features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"] = 1  # its mention chips and wire form
  faces["features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"] = 1  # its "@" suggestions
  faces["features/conversation/presentation/core_memory/widgets/core_memory_department_dropdown.h"] = 1  # the department picker of the request templates
  # The announcement page opens the core memory editor in announcement mode with the audience
  # section, and its cards and views show the audience mark and the attachments.
  faces["features/conversation/presentation/core_memory/widgets/create_core_memory_side_sheet.h"] = 1
  faces["features/conversation/presentation/core_memory/widgets/announcement_audience_section.h"] = 1
  faces["features/conversation/presentation/core_memory/widgets/core_memory_type_helpers.h"] = 1
  faces["features/conversation/presentation/core_memory/widgets/core_memory_attachments_section.h"] = 1
  faces["features/conversation/presentation/widgets/chat_list/conversation_list_panel.h"] = 1  # the rows of an opened collection
  faces["features/conversation/presentation/widgets/chat_list/conversation_list_model.h"] = 1  # their selection
  faces["features/conversation/presentation/archive/widgets/archive_confirm_side_sheet.h"] = 1  # archiving from the move-to-collection pop-over
  faces["features/conversation/presentation/archive/providers/archive_permission_provider.h"] = 1  # who may archive there
  faces["features/collection/presentation/providers/collection_detail_notifier.h"] = 1  # the chat beside an opened collection, and its badge
  faces["features/collection/presentation/providers/collection_list_notifier.h"] = 1  # the freshness check of the collections tab
  # The signature template cards and their capture, placed by the PDF signing picker.
  faces["features/signature/presentation/widgets/signature_card.h"] = 1
  faces["features/signature/presentation/utils/signature_capture.h"] = 1
  faces["features/image_markup/presentation/pages/image_markup_editor_page.h"] = 1  # the composers open the markup editor
  # Widget-free readers other features run on their own workers.
  faces["features/document/data/parsers/xlsx_parser.h"] = 1  # the spreadsheet of the member import
  problems = 0
}

function tier(path,    best, bestLength, i) {
  if (path !~ /\//) return 5  # the app root: main, my_app, root_screen
  best = 0; bestLength = 0
  for (i = 1; i <= rowCount; i++) {
    if (substr(path, 1, length(prefix[i])) == prefix[i] && length(prefix[i]) > bestLength) {
      best = tierOf[i]; bestLength = length(prefix[i])
    }
  }
  if (best == 0 && path ~ /^shared\/[^\/]+$/) best = 1  # files directly in shared/
  return best
}

# The session records and providers every tier may read, and the picked-file record
# that composers of every tier show.
function isSession(path) {
  return path ~ /^features\/auth\/domain\// ||
         path ~ /^features\/attachment\/domain\/entities\/(uploaded_file|file_source|file_type)\.h$/ ||
         path ~ /^features\/auth\/presentation\/session_(providers|notifier)\.h$/ ||
         path ~ /^features\/company\/domain\/(company|role)\.h$/ ||
         path ~ /^features\/role_permission\/domain\/entities\/role_detail\.h$/
}

function featureOf(path,    parts) {
  split(path, parts, "/")
  return parts[2]
}

# What a feature offers the others: its domain/, its *_providers.h and what its
# presentation/offered/ holds (the screens, sheets and controls other features place).
function isOffered(path,    parts, n) {
  n = split(path, parts, "/")
  return (path in unported) || (path in faces) || (n > 3 && parts[3] == "domain") || parts[n] ~ /_providers\.h$/ ||
         (n > 4 && parts[3] == "presentation" && parts[4] == "offered")
}

# Joins a relative include to its folder, folding "x/.." steps.
function join(dir, target,    parts, out, n, i, k, result) {
  n = split(dir "/" target, parts, "/")
  k = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
    out[++k] = parts[i]
  }
  result = out[1]
  for (i = 2; i <= k; i++) result = result "/" out[i]
  return result
}

function report(text) {
  print text
  problems++
}

$1 == "FILE" {
  exists[$2] = 1
  if ($2 ~ /^app\/features\/[^\/]+\//) { split($2, parts, "/"); hasFeature[parts[3]] = 1 }
  next
}

$1 == "INCLUDE" {
  line = substr($0, 9)
  split(line, at, ":")
  source = at[1]; number = at[2]
  target = line; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
  dir = source; sub(/\/[^\/]*$/, "", dir)
  local = join(dir, target)
  if (local in exists) {
    if (local !~ /^app\//) next
    there = substr(local, 5)
  } else if (("app/" target) in exists) {
    there = target
  } else {
    next  # a library or generated header
  }
  if (source !~ /^app\//) {
    report(source ":" number ": ground includes app/" there)
    next
  }
  here = substr(source, 5)
  own = tier(here)
  if (own == 0) {
    if (!(here in unplaced)) {
      unplaced[here] = 1
      report(source ": folder has no tier (add it to docs/AREAS.md and scripts/check_tiers.sh)")
    }
    next
  }
  if ((here in registry) || isSession(there)) next
  other = tier(there)
  if (other == 0) next  # reported for the file itself
  if (other > own) {
    report(source ":" number ": " name[own] " includes " name[other] " " there)
  } else if (own == 4 && other == 4 && featureOf(here) != featureOf(there)) {
    if (!isOffered(there)) {
      report(source ":" number ": feature " featureOf(here) " includes " there \
             " (only its domain/, its *_providers.h or its presentation/offered/)")
    }
    edge = featureOf(here) SUBSEP featureOf(there)
    if (!(edge in firstInclude)) firstInclude[edge] = source ":" number " includes " there
  }
}

END {
  # Each pair once, in name order, with the first include of either way.
  for (edge in firstInclude) {
    split(edge, ends, SUBSEP)
    back = ends[2] SUBSEP ends[1]
    if (ends[1] < ends[2] && (back in firstInclude) && !((ends[1] "|" ends[2]) in twoWay)) {
      pairs[ends[1] " and " ends[2]] = firstInclude[edge] "; " firstInclude[back]
    }
  }
  count = 0
  for (pair in pairs) sorted[++count] = pair
  for (i = 2; i <= count; i++) {
    for (k = i; k > 1 && sorted[k - 1] > sorted[k]; k--) {
      swap = sorted[k]; sorted[k] = sorted[k - 1]; sorted[k - 1] = swap
    }
  }
  for (i = 1; i <= count; i++) {
    report("features " sorted[i] " include each other: " pairs[sorted[i]])
  }
  for (named in twoWay) {
    split(named, ends, "|")
    if ((ends[1] in hasFeature) && (ends[2] in hasFeature) &&
        !((ends[1] SUBSEP ends[2]) in firstInclude && (ends[2] SUBSEP ends[1]) in firstInclude)) {
      report("features " ends[1] " and " ends[2] " no longer include each other: drop them from twoWay")
    }
  }
  if (problems > 0) {
    print problems " include(s) against the tiers of docs/AREAS.md"
    exit 1
  }
  print "tiers: every include goes down or sideways"
}
'
