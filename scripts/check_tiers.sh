#!/usr/bin/env bash
# Fails on an include that climbs the tiers of docs/AREAS.md.
#
# Every file of app/ belongs to one tier; an include may point to its own tier or a lower
# one. The exceptions are few and named below: the session's records and providers (read
# from every tier), what a feature offers other features (its domain/, its *_providers.h and
# the few headers in FEATURE_FACES), and the registries that must know every feature.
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
  # What a feature offers other features besides its domain/ and *_providers.h.
  face["features/attachment/data/models/attachment_model.h"] = 1  # the one attachment JSON
  face["features/attachment/data/repositories/data_storage_repository.h"] = 1  # auto-download
  face["features/attachment/presentation/widgets/attachment_download_indicator.h"] = 1  # the download control other features place
  face["features/attachment/presentation/widgets/download_actions.h"] = 1  # download or reveal on request
  face["features/conversation/data/db/cached_messages_dao.h"] = 1  # the assistant cache window
  face["features/conversation/data/models/build_optimistic_attachments.h"] = 1  # files of a question being asked
  face["features/auth/presentation/auth_controller.h"] = 1  # sign-out offered by other pages
  face["features/auth/presentation/logout_confirm.h"] = 1
  face["features/company/presentation/company_page.h"] = 1  # the company page the role form opens without a company
  face["features/member/presentation/widgets/company_member_type_ahead.h"] = 1  # the member picker other features place
  face["features/translate/presentation/text_translation_view.h"] = 1  # a message translated
  face["features/translate/presentation/text_translation_notifier.h"] = 1
  face["features/translate/presentation/translate_language_side_sheet.h"] = 1  # the language choice
  face["features/conversation/data/services/pref_write_log.h"] = 1  # a started preferences write that logs its failure
  face["features/event_calendar/presentation/widgets/meeting_key_note_side_sheet.h"] = 1  # the key-note editor a key-note card opens
  face["features/meeting_minute/presentation/widgets/ai_gradient_button.h"] = 1  # the AI action look of the key-note editor
  face["features/meeting_minute/data/services/meeting_key_note_draft_persistence_service.h"] = 1  # the local draft of the key-note editor
  face["features/conversation/presentation/report/providers/message_refactor_notifier.h"] = 1  # the AI rewrite of the key-note editor
  face["features/translate/presentation/translate_toggle.h"] = 1  # the switch above a translated text
  face["features/attachment/presentation/providers/attachment_action_notifier.h"] = 1  # copy, save and edit source of an image, for the image viewer
  face["features/image_markup/presentation/widgets/markup_background_pattern.h"] = 1  # the background the image viewer draws behind its pages
  face["features/ai_mention/presentation/providers/keyword_mention_input_notifier.h"] = 1  # the "#" picker a composer watches
  face["features/ai_mention/presentation/widgets/keyword_mention_suggestion_overlay.h"] = 1  # the keyword rows a composer shows
  face["features/file_upload/presentation/notifiers/attachment_upload_notifier.h"] = 1  # the pending-attachment queue a composer watches, clears and keeps
  face["features/file_upload/presentation/widgets/attachment_upload_preview.h"] = 1  # the pending-attachment strip a composer shows
  face["features/company/data/company_repository.h"] = 1  # the company update the AI usage policy sends
  face["features/ticket_template/presentation/pages/ticket_template_page.h"] = 1  # the template section the To Do List places
  face["features/ticket_template/presentation/pages/ticket_assign_control_page.h"] = 1  # the assign-control section the To Do List places
  face["features/notes/data/repositories/note_repository.h"] = 1  # the note a call note sheet creates
  face["features/request_ticket/data/request_ticket_repository.h"] = 1  # the ticket or task a call note sheet raises
  face["features/request_ticket/presentation/request_ticket_create_task_notifier.h"] = 1  # the standalone task form of the call note sheet
  face["features/company/data/company_setting_repository.h"] = 1  # the settings the chatting policy page saves
  face["features/ai_api/presentation/widgets/terms_and_condition_section.h"] = 1  # the terms the voice AI page shows too
  face["features/member/presentation/pages/invite_member_stepper_side_sheet.h"] = 1  # the invitation stepper a chat header opens
  face["features/member/presentation/widgets/group_info_side_sheet.h"] = 1  # the group info sheet a chat header opens
  face["features/member/presentation/widgets/members_side_sheet.h"] = 1  # the members sheet a report header opens
  face["features/contact_book/data/repositories/contact_book_repository.h"] = 1  # the member-book chat the member actions start
  face["features/contact_book/presentation/widgets/contact_avatar.h"] = 1  # the contact book pieces the phone contact book sheet reuses
  face["features/contact_book/presentation/widgets/contact_book_tab_bar.h"] = 1
  face["features/contact_book/presentation/widgets/contact_sheet.h"] = 1
  face["features/contact_book/presentation/widgets/contact_sheet_header.h"] = 1
  face["features/role_permission/presentation/pages/role_form_page.h"] = 1  # the role form the invitation stepper pushes
  face["features/role_permission/presentation/widgets/position_typeahead.h"] = 1  # the position field of the invitation stepper
  face["features/ticket_template/presentation/widgets/audience_multi_select_dropdown.h"] = 1  # the multi-select the expense approver form places
  face["features/ticket_template/presentation/widgets/ticket_template_field_label.h"] = 1  # the required field caption of the expense approver form
  face["features/expense_approver/presentation/pages/expenses_approver_page.h"] = 1  # the section page the to-do hub shows
  face["features/ai_api/data/datasources/ai_api_service.h"] = 1  # the AI client the personal AI chats ask through
  face["features/ai_api/data/datasources/llm_answer_stream.h"] = 1  # the answer stream the personal AI chats read
  face["features/conversation/presentation/widgets/attachments/image_message_widget.h"] = 1  # the picture of a message the assistant bubble shows
  face["features/conversation/presentation/widgets/attachments/file_message_widget.h"] = 1  # the file row of a message the assistant bubble shows
  face["features/conversation/presentation/widgets/attachments/sending_attachment_stack.h"] = 1  # files still being sent, in the assistant bubble
  face["features/document/presentation/document_viewer.h"] = 1  # the document viewer file cards open
  face["features/meeting_minute/presentation/widgets/live_recording_waveform.h"] = 1  # the placeholder wave of the recording bar of the composer
  face["features/ticket_template/presentation/widgets/ticket_template_pane_header.h"] = 1  # the pane header the client template access shows
  face["features/client_invitation/presentation/pages/client_invitation_page.h"] = 1  # the client invitation section the To Do List places
  face["features/ticket_template/presentation/assign_control/template_preview.h"] = 1  # the template preview the client template access shows
  face["features/ticket_template/presentation/widgets/ticket_kind_chip.h"] = 1  # the kind chip of a client template option card
  face["features/company/presentation/company_list/snack_bar.h"] = 1  # the strip the behaviour deactivation shows its failures in
  face["features/ai_api/presentation/ai_behaviors/add_ai_behaviors_side_sheet.h"] = 1  # the behaviour assignment the member administration opens
  face["features/ai_api/presentation/widgets/ai_provider_bottom_sheet.h"] = 1  # the key connect sheet the assistant model menu opens
  face["features/ai_api/presentation/widgets/api_disconnect_side_sheet.h"] = 1  # the key disconnect sheet the assistant model menu opens
  face["features/ai_api/presentation/ai_behaviors/behavior_chip.h"] = 1  # the option chips of the assistant behaviour sheet
  face["features/ai_api/presentation/ai_behaviors/change_avatar_side_sheet.h"] = 1  # the avatar sheet the assistant behaviour sheet opens
  face["features/conversation/presentation/widgets/composer/message_input_widget.h"] = 1  # the composer the assistant chats place
  face["features/conversation/presentation/widgets/composer/message_input_widget_mobile.h"] = 1  # the compact composer of the assistant chats
  face["features/conversation/presentation/chat/widgets/chat_message_actions.h"] = 1  # what the composer hands to its host
  face["features/conversation/presentation/widgets/composer/input_attachment_policy.h"] = 1  # what a composer host lets its users attach
  face["features/ai/presentation/widgets/ai_behavior_type_ahead.h"] = 1  # the behaviour picker the assignment sheet places
  face["features/call/presentation/widgets/call_button.h"] = 1  # the call buttons a direct chat header places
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

function isFace(path,    parts, n) {
  n = split(path, parts, "/")
  return (path in face) || (n > 3 && parts[3] == "domain") || parts[n] ~ /_providers\.h$/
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

$1 == "FILE" { exists[$2] = 1; next }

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
  } else if (own == 4 && other == 4 && featureOf(here) != featureOf(there) && !isFace(there)) {
    report(source ":" number ": feature " featureOf(here) " includes " there \
           " (only through its domain/, its *_providers.h or a named face)")
  }
}

END {
  if (problems > 0) {
    print problems " include(s) against the tiers of docs/AREAS.md"
    exit 1
  }
  print "tiers: every include goes down or sideways"
}
'
