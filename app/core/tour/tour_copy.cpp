#include "core/tour/tour_copy.h"

#include "l10n/app_localizations.h"

#include <array>

namespace {

struct TourStepTextKeys {
    const char* step;
    AppTextKey title;
    AppTextKey description;
};

constexpr std::array kTourStepTextKeys{
    TourStepTextKeys{"core_memory", AppTextKey::tour_core_memory_title,
                     AppTextKey::tour_core_memory_description},
    TourStepTextKeys{"chat", AppTextKey::tour_chat_title, AppTextKey::tour_chat_description},
    TourStepTextKeys{"ask", AppTextKey::tour_ask_title, AppTextKey::tour_ask_description},
    TourStepTextKeys{"note", AppTextKey::tour_note_title, AppTextKey::tour_note_description},
    TourStepTextKeys{"event_calendar", AppTextKey::tour_event_calendar_title,
                     AppTextKey::tour_event_calendar_description},
    TourStepTextKeys{"conversation_name", AppTextKey::tour_conversation_name_title,
                     AppTextKey::tour_conversation_name_description},
    TourStepTextKeys{"external_member", AppTextKey::tour_external_member_title,
                     AppTextKey::tour_external_member_description},
    TourStepTextKeys{"include_conversations", AppTextKey::tour_include_conversations_title,
                     AppTextKey::tour_include_conversations_description},
    TourStepTextKeys{"create_submit", AppTextKey::tour_create_submit_title,
                     AppTextKey::tour_create_submit_description},
    TourStepTextKeys{"add_business", AppTextKey::tour_add_business_title,
                     AppTextKey::tour_add_business_description},
    TourStepTextKeys{"connect", AppTextKey::tour_connect_title,
                     AppTextKey::tour_connect_description},
    TourStepTextKeys{"import_md", AppTextKey::tour_import_md_title,
                     AppTextKey::tour_import_md_description},
    TourStepTextKeys{"export_md", AppTextKey::tour_export_md_title,
                     AppTextKey::tour_export_md_description},
    TourStepTextKeys{"card_header", AppTextKey::tour_card_header_title,
                     AppTextKey::tour_card_header_description},
    TourStepTextKeys{"card_manage", AppTextKey::tour_card_manage_title,
                     AppTextKey::tour_card_manage_description},
    TourStepTextKeys{"card_note", AppTextKey::tour_card_note_title,
                     AppTextKey::tour_card_note_description},
    TourStepTextKeys{"zoom_controls", AppTextKey::tour_zoom_controls_title,
                     AppTextKey::tour_zoom_controls_description},
};

} // namespace

std::optional<TourStepCopy> TourCopy::forStep(const AppLocalizations& texts, const QString& step) {
    for (const TourStepTextKeys& entry : kTourStepTextKeys) {
        if (step == QLatin1String(entry.step)) {
            return TourStepCopy{texts.text(entry.title), texts.text(entry.description)};
        }
    }
    return std::nullopt;
}
