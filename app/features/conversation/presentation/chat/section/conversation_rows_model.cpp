/*
 * Keeps one conversation list and its selected slug, and tells the view as little as possible when
 * either changes. Selection is stored as a slug, not a row number, so it survives a reset or a
 * reordering and is worked out again when data() is asked for it.
 */
#include "features/conversation/presentation/chat/section/conversation_rows_model.h"

int ConversationRowsModel::badgeCount(const Conversation& conversation) {
    // A pending invitation shows no badge even if it carries an unread count.
    if (conversation.participantStatus == ParticipantStatus::pending) {
        return 0;
    }
    return qMax(0, conversation.unreadCount);
}

void ConversationRowsModel::setRows(QList<Conversation> rows) {
    bool sameOrder = rows.size() == rows_.size();
    for (qsizetype i = 0; sameOrder && i < rows.size(); ++i) {
        sameOrder = rows[i].slug == rows_[i].slug;
    }
    // Going from [a, b] to [b, a] or [a, b, c] resets the model; [a, b] with only b's content
    // changed emits dataChanged for row 1 alone.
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

void ConversationRowsModel::setSelectedSlug(const QString& slug) {
    if (slug == selectedSlug_) {
        return;
    }
    // The old row must be looked up before the slug is overwritten, so that both the row losing
    // the highlight and the one gaining it repaint. A slug not in the list gives -1 and is
    // skipped.
    const int before = rowOfSlug(selectedSlug_);
    selectedSlug_ = slug;
    for (const int row : {before, rowOfSlug(slug)}) {
        if (row >= 0) {
            emit dataChanged(index(row), index(row), {SelectedRole});
        }
    }
}

int ConversationRowsModel::rowOfSlug(const QString& slug) const {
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

int ConversationRowsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ConversationRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) {
        return {};
    }
    const Conversation& row = rows_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.name.value_or(QString());
    case SlugRole:
        return row.slug;
    case AvatarLetterRole:
        return row.avatarLetter();
    case UnreadRole:
        return badgeCount(row);
    case PreviewRole:
        return row.latestMessage ? row.latestMessage->previewText() : row.lastMessage;
    case SelectedRole:
        // Without the empty check, a row with an empty slug would count as selected when nothing
        // is.
        return !selectedSlug_.isEmpty() && row.slug == selectedSlug_;
    default:
        return {};
    }
}
