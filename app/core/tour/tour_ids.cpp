/*
 * Maps a tour id to its fixed step names; buildTourKeys then turns each name into the label of a
 * marked control.
 */
#include "core/tour/tour_ids.h"

// Renaming a step also changes its label: "chat" in kMainNav becomes "tour_main_nav_chat". The
// order of each list is the tour order.
QStringList tour_ids::stepsOf(const QString& tourId) {
    if (tourId == kMainNav) {
        return {QStringLiteral("core_memory"), QStringLiteral("chat"), QStringLiteral("ask"),
                QStringLiteral("note"), QStringLiteral("event_calendar")};
    }
    if (tourId == kCreateConversation) {
        return {QStringLiteral("conversation_name"), QStringLiteral("external_member"),
                QStringLiteral("include_conversations"), QStringLiteral("create_submit")};
    }
    if (tourId == kBusinessInfra) {
        return {QStringLiteral("add_business"), QStringLiteral("connect"),
                QStringLiteral("import_md"),    QStringLiteral("export_md"),
                QStringLiteral("card_header"),  QStringLiteral("card_manage"),
                QStringLiteral("card_note"),    QStringLiteral("zoom_controls")};
    }
    return {};
}
