#pragma once

#include "features/announcement/presentation/providers/announcement_tag_list_notifier.h"
#include "features/announcement/presentation/providers/announcement_tag_search_notifier.h"
#include "features/announcement/presentation/providers/tag_page_list_notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class AnnouncementTagRepository;

// The repository over the "/core-company-memory-tags" client of the API address.
extern const Provider<std::shared_ptr<AnnouncementTagRepository>> announcementTagRepositoryProvider;
// Kept for the session; its first read starts the fetch.
extern const NotifierProvider<AnnouncementTagListNotifier> announcementTagListProvider;
// The tag search page's state, gone with the page.
extern const NotifierProvider<AnnouncementTagSearchNotifier> announcementTagSearchProvider;
// Page 1 of tags by a trimmed name; each entry gone when unwatched.
extern const NotifierProviderFamily<TagPageListNotifier, QString> tagPageListProvider;
// The announcement editor's tag selection, in selection order (no repeats); for the session.
extern const NotifierProvider<ValueNotifier<QStringList>> selectedAnnouncementTagIdsProvider;
// Names of selected tags the list may not hold (the edited item's, a restored draft's).
extern const NotifierProvider<ValueNotifier<QMap<QString, QString>>>
    editingAnnouncementTagNamesProvider;
