/*
 * Maps a step name to its title and description through a constant table of accessors. The table
 * holds pointers to ShellTexts methods instead of strings, so the texts are read from the
 * catalogue passed with each lookup. A step missing from the table gives nullopt, on which
 * markTourStep leaves the control unwrapped.
 */
#include "core/tour/tour_copy.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"

#include <array>

namespace {

using ShellText = const QString& (ShellTexts::*)() const;

// One table row: `step` points to a string literal, which lives as long as the program, and the
// two accessors are called only when the row matches.
struct TourStepTextKeys {
    const char* step;
    ShellText title;
    ShellText description;
};

// The array's size is deduced from its rows, so a new step needs just a row here with its two
// ShellTexts accessors. Step names should stay distinct, because the search stops at the first
// match.
constexpr std::array kTourStepTextKeys{
    TourStepTextKeys{"core_memory", &ShellTexts::tour_core_memory_title,
                     &ShellTexts::tour_core_memory_description},
    TourStepTextKeys{"chat", &ShellTexts::tour_chat_title, &ShellTexts::tour_chat_description},
    TourStepTextKeys{"ask", &ShellTexts::tour_ask_title, &ShellTexts::tour_ask_description},
    TourStepTextKeys{"note", &ShellTexts::tour_note_title, &ShellTexts::tour_note_description},
    TourStepTextKeys{"event_calendar", &ShellTexts::tour_event_calendar_title,
                     &ShellTexts::tour_event_calendar_description},
    TourStepTextKeys{"conversation_name", &ShellTexts::tour_conversation_name_title,
                     &ShellTexts::tour_conversation_name_description},
    TourStepTextKeys{"external_member", &ShellTexts::tour_external_member_title,
                     &ShellTexts::tour_external_member_description},
    TourStepTextKeys{"include_conversations", &ShellTexts::tour_include_conversations_title,
                     &ShellTexts::tour_include_conversations_description},
    TourStepTextKeys{"create_submit", &ShellTexts::tour_create_submit_title,
                     &ShellTexts::tour_create_submit_description},
    TourStepTextKeys{"add_business", &ShellTexts::tour_add_business_title,
                     &ShellTexts::tour_add_business_description},
    TourStepTextKeys{"connect", &ShellTexts::tour_connect_title,
                     &ShellTexts::tour_connect_description},
    TourStepTextKeys{"import_md", &ShellTexts::tour_import_md_title,
                     &ShellTexts::tour_import_md_description},
    TourStepTextKeys{"export_md", &ShellTexts::tour_export_md_title,
                     &ShellTexts::tour_export_md_description},
    TourStepTextKeys{"card_header", &ShellTexts::tour_card_header_title,
                     &ShellTexts::tour_card_header_description},
    TourStepTextKeys{"card_manage", &ShellTexts::tour_card_manage_title,
                     &ShellTexts::tour_card_manage_description},
    TourStepTextKeys{"card_note", &ShellTexts::tour_card_note_title,
                     &ShellTexts::tour_card_note_description},
    TourStepTextKeys{"zoom_controls", &ShellTexts::tour_zoom_controls_title,
                     &ShellTexts::tour_zoom_controls_description},
};

} // namespace

std::optional<TourStepCopy> TourCopy::forStep(const AppLocalizations& texts, const QString& step) {
    for (const TourStepTextKeys& entry : kTourStepTextKeys) {
        // The comparison is exact and case-sensitive: "chat" passes over "core_memory" and matches
        // the second row, while "Chat" runs through the table and finds nothing.
        if (step == QLatin1String(entry.step)) {
            // The parentheses around the member access are required, since a call binds tighter
            // than `.*`. The accessors return references; TourStepCopy stores its own QString
            // values, so the result does not depend on the catalogue staying alive.
            return TourStepCopy{(texts.shellTexts().*entry.title)(),
                                (texts.shellTexts().*entry.description)()};
        }
    }
    return std::nullopt;
}
