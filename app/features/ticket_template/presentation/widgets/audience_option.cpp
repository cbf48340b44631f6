/*
 * Filters audience options by a query and derives new selections from old ones. The functions keep
 * no state and return new lists, so the caller's options and selection stay unchanged.
 */
#include "features/ticket_template/presentation/widgets/audience_option.h"

namespace audience_selection {

QList<AudienceOption> matching(const QList<AudienceOption>& options, const QString& query) {
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty()) {
        return options;
    }
    QList<AudienceOption> out;
    for (const AudienceOption& option : options) {
        // The needle is already lower-cased, so "  HR " finds "Chrome" as well as "HR".
        if (option.title.toLower().contains(needle) ||
            (option.subtitle && option.subtitle->toLower().contains(needle))) {
            out.append(option);
        }
    }
    return out;
}

QList<AudienceOption> selectedOptions(const QList<AudienceOption>& options,
                                      const QStringList& selectedIds) {
    QList<AudienceOption> out;
    // The selection drives the outer loop, which gives its order; an id selected twice yields its
    // option twice.
    for (const QString& id : selectedIds) {
        for (const AudienceOption& option : options) {
            if (option.id == id) {
                out.append(option);
                break;
            }
        }
    }
    return out;
}

QStringList toggled(const QStringList& selectedIds, const QString& id) {
    QStringList next = selectedIds;
    // Toggling a in [a, b, a] gives [b, a]: one occurrence goes and a stays selected.
    if (!next.removeOne(id)) {
        next.append(id);
    }
    return next;
}

QStringList without(const QStringList& selectedIds, const QString& id) {
    QStringList next = selectedIds;
    next.removeAll(id);
    return next;
}

} // namespace audience_selection
