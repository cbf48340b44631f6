#pragma once

#include "features/announcement/presentation/providers/announcement_list_notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QDate>
#include <QString>

#include <optional>

// The announcement page's list, gone with the page: the next visit starts at All, page 1.
extern const NotifierProvider<AnnouncementListNotifier> announcementListProvider;
// The announcement shown in the desktop pane; none shows the first listed.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> selectedAnnouncementIdProvider;
// The search sheet's query and day, empty each time the sheet opens.
extern const NotifierProvider<ValueNotifier<QString>> announcementSearchQueryProvider;
extern const NotifierProvider<ValueNotifier<std::optional<QDate>>> announcementSearchDateProvider;
