#pragma once

#include <QString>

#include <array>

class QWidget;

// The application's sections; the order is the index.
enum class AppTab {
    chat,
    ask,
    notifications,
    todoList,
    note,
    eventCalendar,
    announcement,
    contactBook,
    phoneCall,
    meetingMinute,
    profile,
    settings,
};

inline constexpr std::array<AppTab, 12> kAllAppTabs = {
    AppTab::chat,      AppTab::ask,           AppTab::notifications, AppTab::todoList,
    AppTab::note,      AppTab::eventCalendar, AppTab::announcement,  AppTab::contactBook,
    AppTab::phoneCall, AppTab::meetingMinute, AppTab::profile,       AppTab::settings,
};

// The title of a tab in the language of `context`'s text scope (English outside one).
QString localizedTitle(AppTab tab, const QWidget* context);

// Whether the tab's page draws its own top bar; only the narrow layout reads it.
bool drawsOwnTopBar(AppTab tab);
