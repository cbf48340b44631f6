#pragma once

#include "features/tag/domain/entities/tag.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/async_value.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QList>
#include <QString>

// Every note tag of the user, fetched whole; a failure fails with an ApiMessageException.
class TagListNotifier : public AsyncNotifier<QList<Tag>> {
protected:
    QCoro::Task<QList<Tag>> build(Ref& ref) override;
};

// All three live while a screen watches them.
extern const AsyncNotifierProvider<TagListNotifier> tagListProvider;
// The tag page's search text as typed.
extern const NotifierProvider<ValueNotifier<QString>> tagSearchQueryProvider;
// The list narrowed on the device by the search text, in the list's own phase.
extern const Provider<AsyncValue<QList<Tag>>> filteredTagListProvider;

namespace tag_filter {
// The tags whose lower-cased name contains `query` trimmed and lower-cased, in order; an empty
// query keeps them all and a nameless tag matches no other.
QList<Tag> byName(const QList<Tag>& tags, const QString& query);
// The type-ahead's rule: the pattern is lower-cased but not trimmed.
QList<Tag> byPattern(const QList<Tag>& tags, const QString& pattern);
} // namespace tag_filter
