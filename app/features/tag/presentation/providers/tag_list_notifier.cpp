#include "features/tag/presentation/providers/tag_list_notifier.h"

#include "core/types/api_message_exception.h"
#include "features/tag/domain/repositories/tag_repository.h"
#include "features/tag/presentation/providers/tag_providers.h"

namespace tag_filter {

QList<Tag> byPattern(const QList<Tag>& tags, const QString& pattern) {
    if (pattern.isEmpty()) {
        return tags;
    }
    // Case-insensitive search in place of lower-casing every name on every keystroke.
    QList<Tag> matching;
    for (const Tag& tag : tags) {
        if (tag.name && tag.name->contains(pattern, Qt::CaseInsensitive)) {
            matching.append(tag);
        }
    }
    return matching;
}

QList<Tag> byName(const QList<Tag>& tags, const QString& query) {
    return byPattern(tags, query.trimmed());
}

} // namespace tag_filter

QCoro::Task<QList<Tag>> TagListNotifier::build(Ref& ref) {
    const std::shared_ptr<TagRepository> repository = ref.watch(tagRepositoryProvider);
    QCoro::Task<Result<QList<Tag>>> loading =
        repository->getTags(std::nullopt, std::nullopt, std::nullopt);
    const Result<QList<Tag>> result = co_await loading;
    if (const auto* success = result.success()) {
        const QList<Tag> tags = success->data;
        co_return tags;
    }
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProvider<TagListNotifier> tagListProvider({.name = "tagList",
                                                              .autoDispose = true});

const NotifierProvider<ValueNotifier<QString>> tagSearchQueryProvider({.name = "tagSearchQuery",
                                                                       .autoDispose = true});

const Provider<AsyncValue<QList<Tag>>> filteredTagListProvider(
    [](Ref& ref) {
        const AsyncValue<QList<Tag>>& tags = ref.watch(tagListProvider).state();
        const QString& query = ref.watch(tagSearchQueryProvider).state();
        if (!tags.hasValue() || query.trimmed().isEmpty()) {
            return tags;
        }
        AsyncValue<QList<Tag>> narrowed =
            AsyncValue<QList<Tag>>::data(tag_filter::byName(tags.value(), query));
        if (tags.isLoading()) {
            return narrowed.toLoading();
        }
        if (tags.hasError()) {
            return narrowed.toError(tags.error().message, tags.error().exception);
        }
        return narrowed;
    },
    {.name = "filteredTagList", .autoDispose = true});
