#include "shared/main_layout/app_tab.h"

#include "l10n/app_localizations.h"

namespace {

AppTextKey tabTitleKey(AppTab tab) {
    switch (tab) {
    case AppTab::chat:
        return AppTextKey::tab_chat;
    case AppTab::ask:
        return AppTextKey::tab_ask;
    case AppTab::notifications:
        return AppTextKey::tab_notifications;
    case AppTab::todoList:
        return AppTextKey::tab_todo_list;
    case AppTab::note:
        return AppTextKey::tab_note;
    case AppTab::eventCalendar:
        return AppTextKey::tab_calendar;
    case AppTab::announcement:
        return AppTextKey::tab_announcement;
    case AppTab::contactBook:
        return AppTextKey::tab_contact_book;
    case AppTab::phoneCall:
        return AppTextKey::tab_phone_call;
    case AppTab::meetingMinute:
        return AppTextKey::tab_meeting_minutes;
    case AppTab::profile:
        return AppTextKey::tab_profile;
    case AppTab::settings:
        return AppTextKey::tab_settings;
    }
    return AppTextKey::tab_chat;
}

} // namespace

QString localizedTitle(AppTab tab, const QWidget* context) {
    return AppLocalizations::orEnglish(context).text(tabTitleKey(tab));
}

bool drawsOwnTopBar(AppTab tab) {
    // The sections' own pages come with their features; the stand-in pages draw none. The
    // "Chat & Report" page has its own header with the drawer button and the bell; the phone
    // page has its own app bar with the dial-pad action; the assistant's bar holds its model
    // menu; the meeting-minute calendar's holds the templates action.
    return tab == AppTab::chat || tab == AppTab::phoneCall || tab == AppTab::ask ||
           tab == AppTab::meetingMinute;
}
