#pragma once

#include "features/conversation/domain/entities/conversation.h"

#include <QAbstractListModel>
#include <QList>

// The rows of one conversation list in display order; the delegate paints them.
class ConversationRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        SlugRole = Qt::UserRole + 1,
        AvatarLetterRole,
        // What the row's badge shows: unread messages, 0 for an invitation.
        UnreadRole,
        PreviewRole,
        SelectedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // Rows whose identity did not change are updated in place, so the view keeps its
    // scroll position and current row.
    void setRows(QList<Conversation> rows);
    void setSelectedSlug(const QString& slug);

    const QList<Conversation>& rows() const { return rows_; }
    int rowOfSlug(const QString& slug) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    static int badgeCount(const Conversation& conversation);

private:
    QList<Conversation> rows_;
    QString selectedSlug_;
};
