/*
 * Defines the announcement page's shared state: the list, the shown announcement's id, and the
 * search sheet's query and day. All four are set to auto-dispose, so none is meant to outlive its
 * use.
 */
#include "features/announcement/presentation/providers/announcement_list_providers.h"

const NotifierProvider<AnnouncementListNotifier>
    announcementListProvider({.name = "announcementList", .autoDispose = true});

const NotifierProvider<ValueNotifier<std::optional<QString>>>
    selectedAnnouncementIdProvider({.name = "selectedAnnouncementId", .autoDispose = true});

const NotifierProvider<ValueNotifier<QString>>
    announcementSearchQueryProvider({.name = "announcementSearchQuery", .autoDispose = true});

const NotifierProvider<ValueNotifier<std::optional<QDate>>>
    announcementSearchDateProvider({.name = "announcementSearchDate", .autoDispose = true});
