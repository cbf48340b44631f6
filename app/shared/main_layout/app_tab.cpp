#include "shared/main_layout/app_tab.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"

namespace {

using ShellText = const QString& (ShellTexts::*)() const;

ShellText tabTitleKey(AppTab tab) {
    switch (tab) {
    case AppTab::chat:
        return &ShellTexts::tab_chat;
    case AppTab::ask:
        return &ShellTexts::tab_ask;
    case AppTab::notifications:
        return &ShellTexts::tab_notifications;
    case AppTab::todoList:
        return &ShellTexts::tab_todo_list;
    case AppTab::note:
        return &ShellTexts::tab_note;
    case AppTab::eventCalendar:
        return &ShellTexts::tab_calendar;
    case AppTab::announcement:
        return &ShellTexts::tab_announcement;
    case AppTab::contactBook:
        return &ShellTexts::tab_contact_book;
    case AppTab::phoneCall:
        return &ShellTexts::tab_phone_call;
    case AppTab::meetingMinute:
        return &ShellTexts::tab_meeting_minutes;
    case AppTab::profile:
        return &ShellTexts::tab_profile;
    case AppTab::settings:
        return &ShellTexts::tab_settings;
    }
    return &ShellTexts::tab_chat;
}

} // namespace

QString localizedTitle(AppTab tab, const QWidget* context) {
    return (AppLocalizations::orEnglish(context).shellTexts().*tabTitleKey(tab))();
}

bool drawsOwnTopBar(AppTab tab) {
    // The sections' own pages come with their features; the stand-in pages draw none. The
    // "Chat & Report" page has its own header with the drawer button and the bell; the phone
    // page has its own app bar with the dial-pad action; the assistant's bar holds its model
    // menu; the meeting-minute calendar's holds the templates action; the contact book's
    // holds its search, add and archive actions; the notes' its pin filter and menu; the
    // event calendar's its create button (on phones it has its own header instead); the
    // announcements' its header with search and create; the To Do List's narrow pages their
    // section switch; the notifications' its sound control; the settings hub its "Company
    // Setting" bar with the drawer button.
    return tab == AppTab::chat || tab == AppTab::todoList || tab == AppTab::phoneCall ||
           tab == AppTab::ask || tab == AppTab::meetingMinute || tab == AppTab::contactBook ||
           tab == AppTab::note || tab == AppTab::eventCalendar || tab == AppTab::announcement ||
           tab == AppTab::notifications || tab == AppTab::settings;
}
