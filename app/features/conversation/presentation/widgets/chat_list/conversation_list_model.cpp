/*
 * Serves a flat list of conversations to a view by role and tells the view which rows to repaint
 * when the rows or the state beside them change. The selection and the buzzing, confidential and
 * archivable sets are held by slug or id, not by row number, so they still match after the rows
 * are replaced. The setters here compare first and stay silent when nothing differs. The report
 * mode, user id and unread label setters emit nothing, so data() picks up their values at the next
 * query.
 */
#include "features/conversation/presentation/widgets/chat_list/conversation_list_model.h"

#include "common_widget/accessibility/item_view_accessible.h"

#include <utility>

#include "features/conversation/presentation/widgets/chat_list/conversation_list_item.h"

// Compares slug and id position by position. The same sequence updates only the rows whose content
// differs; an added, removed or moved row resets the whole model, which drops the view's current
// index. Moving one row from third to first, for example, is a reset.
void ConversationListModel::setRows(QList<Conversation> rows) {
    bool sameOrder = rows.size() == rows_.size();
    for (qsizetype i = 0; sameOrder && i < rows.size(); ++i) {
        sameOrder = rows[i].slug == rows_[i].slug && rows[i].id == rows_[i].id;
    }
    if (!sameOrder) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!(rows[i] == rows_[i])) {
            rows_[i] = std::move(rows[i]);
            const QModelIndex changed = index(int(i));
            emit dataChanged(changed, changed);
        }
    }
}

void ConversationListModel::setSelectedSlug(const QString& slug) {
    if (slug == selectedSlug_) {
        return;
    }
    // The new slug is stored before any signal goes out, because receivers read SelectedRole back
    // through data(). A slug without a row gives -1 and is skipped, but selectedSlugChanged is
    // still emitted.
    const QString previous = std::exchange(selectedSlug_, slug);
    for (const int row : {rowOfSlug(previous), rowOfSlug(slug)}) {
        if (row >= 0) {
            emit dataChanged(index(row), index(row), {SelectedRole});
        }
    }
    emit selectedSlugChanged(previous);
}

// Notifies just the rows whose membership flipped. With before {a, b} and after {b, c}, rows a and
// c are reported and b is not.
void ConversationListModel::emitRole(const QSet<QString>& before, const QSet<QString>& after,
                                     int role, bool byId) {
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const QString& key = byId ? rows_[i].id : rows_[i].slug;
        if (before.contains(key) != after.contains(key)) {
            emit dataChanged(index(int(i)), index(int(i)), {role});
        }
    }
}

void ConversationListModel::setBuzzingSlugs(QSet<QString> slugs) {
    if (slugs == buzzing_) {
        return;
    }
    const QSet<QString> before = std::exchange(buzzing_, std::move(slugs));
    emitRole(before, buzzing_, BuzzingRole, false);
}

void ConversationListModel::setConfidentialSlugs(QSet<QString> slugs) {
    if (slugs == confidential_) {
        return;
    }
    const QSet<QString> before = std::exchange(confidential_, std::move(slugs));
    emitRole(before, confidential_, ConfidentialRole, false);
}

void ConversationListModel::setArchivableIds(QSet<QString> ids) {
    if (ids == archivable_) {
        return;
    }
    const QSet<QString> before = std::exchange(archivable_, std::move(ids));
    emitRole(before, archivable_, ArchivableRole, true);
}

void ConversationListModel::setLabels(QString you, QString invitation) {
    if (you == you_ && invitation == invitation_) {
        return;
    }
    you_ = std::move(you);
    invitation_ = std::move(invitation);
    // index(0) to index(-1) would be no valid range, so an empty list emits nothing.
    if (!rows_.isEmpty()) {
        emit dataChanged(index(0), index(int(rows_.size()) - 1));
    }
}

int ConversationListModel::rowOfSlug(const QString& slug) const {
    if (slug.isEmpty()) {
        return -1;
    }
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (rows_[i].slug == slug) {
            return int(i);
        }
    }
    return -1;
}

// Tells whether a listed row buzzes; a buzzing slug without a row here does not count, and report
// rows never buzz.
bool ConversationListModel::anyBuzzing() const {
    if (buzzing_.isEmpty() || reportMode_) {
        return false;
    }
    for (const Conversation& row : rows_) {
        if (buzzing_.contains(row.slug)) {
            return true;
        }
    }
    return false;
}

int ConversationListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

// Nothing is stored: writing an action's name to rowActionsRole is how that action gets called.
// Names not in rowActions_ are refused with false.
bool ConversationListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != item_view_accessible::rowActionsRole || !index.isValid() ||
        index.row() >= rows_.size() || !rowActions_.contains(value.toString())) {
        return false;
    }
    emit rowActionRequested(index.row(), value.toString());
    return true;
}

QVariant ConversationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) {
        return {};
    }
    const Conversation& row = rows_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.name.value_or(QString());
    // Joins the unread count and the line, for example "3 unread, You : hello". A confidential row
    // leaves only the count, or an empty string when nothing is unread.
    case Qt::AccessibleDescriptionRole: {
        // Read out as far as a long line shows, not a whole long message.
        constexpr int kSpokenPreviewChars = 1000;
        const ConversationRowTexts texts = ConversationRowTexts::of(
            row, reportMode_, userId_, you_, invitation_, kSpokenPreviewChars);
        QStringList parts;
        if (!texts.badge.isEmpty()) {
            parts << unread_.arg(texts.badge);
        }
        // A confidential preview is blurred on screen and not read out either.
        const QString line = texts.previewLine().isEmpty() ? texts.subtitle : texts.previewLine();
        if (!confidential_.contains(row.slug) && !line.isEmpty()) {
            parts << line;
        }
        return parts.join(QStringLiteral(", "));
    }
    case item_view_accessible::rowActionsRole:
        return rowActions_;
    case SlugRole:
        return row.slug;
    case SelectedRole:
        return !selectedSlug_.isEmpty() && row.slug == selectedSlug_;
    case BuzzingRole:
        return !reportMode_ && buzzing_.contains(row.slug);
    case ConfidentialRole:
        return confidential_.contains(row.slug);
    case ArchivableRole:
        return !row.id.isEmpty() && archivable_.contains(row.id);
    default:
        return {};
    }
}
