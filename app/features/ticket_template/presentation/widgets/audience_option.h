#pragma once

#include "framework/state/async_value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One choice of an audience multi-select.
struct AudienceOption {
    QString id;
    QString title;
    std::optional<QString> subtitle;

    bool operator==(const AudienceOption&) const = default;
};

// What the multi-select does with its options and the caller's selection.
namespace audience_selection {
// The options whose title or subtitle holds the trimmed query in any case; all for a blank
// query.
QList<AudienceOption> matching(const QList<AudienceOption>& options, const QString& query);
// The first option of each selected id, in selection order; ids without an option are skipped.
QList<AudienceOption> selectedOptions(const QList<AudienceOption>& options,
                                      const QStringList& selectedIds);
// Removes the first occurrence of `id`, or appends it when absent.
QStringList toggled(const QStringList& selectedIds, const QString& id);
// Every occurrence of `id` removed.
QStringList without(const QStringList& selectedIds, const QString& id);
// Loaded rows with an id and a name as options without a subtitle; none while loading or
// after a failure.
template <class Row> QList<AudienceOption> optionsOf(const AsyncValue<QList<Row>>& rows) {
    QList<AudienceOption> options;
    if (rows.hasValue() && !rows.isLoading() && !rows.hasError()) {
        for (const Row& row : rows.value()) {
            options.append({row.id, row.name, std::nullopt});
        }
    }
    return options;
}
} // namespace audience_selection
