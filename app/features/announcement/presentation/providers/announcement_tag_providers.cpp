/*
 * Wires the tag feature together: a datasource on the shared API service feeds one repository,
 * which both the session's tag list and the paged lists read. The list, the editor's selection and
 * its names are not auto-disposed, while the search state and the paged lists are.
 */
#include "features/announcement/presentation/providers/announcement_tag_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/announcement/data/datasources/announcement_tag_remote_datasource.h"
#include "features/announcement/data/repositories/announcement_tag_repository_impl.h"
#include "framework/state/ref.h"
#include "shared/env.h"

namespace {

// Private to this file, so other code reaches the server client only through the repository.
const Provider<std::shared_ptr<AnnouncementTagRemoteDatasource>> announcementTagDatasourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<AnnouncementTagRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "announcementTagDatasource"});

} // namespace

// The provider's type is the abstract repository, so its readers do not depend on the
// implementation chosen here.
const Provider<std::shared_ptr<AnnouncementTagRepository>> announcementTagRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<AnnouncementTagRepository> {
        return std::make_shared<AnnouncementTagRepositoryImpl>(
            ref.watch(announcementTagDatasourceProvider));
    },
    {.name = "announcementTagRepository"});

const NotifierProvider<AnnouncementTagListNotifier>
    announcementTagListProvider({.name = "announcementTagList"});

const NotifierProvider<AnnouncementTagSearchNotifier>
    announcementTagSearchProvider({.name = "announcementTagSearch", .autoDispose = true});

// A family keyed by the name text, so each text has its own rows, loading flag and error.
const NotifierProviderFamily<TagPageListNotifier, QString>
    tagPageListProvider({.name = "tagPageList", .autoDispose = true});

const NotifierProvider<ValueNotifier<QStringList>>
    selectedAnnouncementTagIdsProvider({.name = "selectedAnnouncementTagIds"});

const NotifierProvider<ValueNotifier<QMap<QString, QString>>>
    editingAnnouncementTagNamesProvider({.name = "editingAnnouncementTagNames"});
