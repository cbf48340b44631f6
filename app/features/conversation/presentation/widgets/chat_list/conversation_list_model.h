#pragma once

#include "features/conversation/domain/entities/conversation.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The rows of one conversation list in display order, with what the painted rows need
// beside them: the selection, which rows ring (buzz) or are confidential, and which may be
// swiped to archive.
class ConversationListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        SlugRole = Qt::UserRole + 1,
        SelectedRole,
        BuzzingRole,
        ConfidentialRole,
        ArchivableRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // Rows whose identity did not change are updated in place, so the view keeps its scroll
    // position.
    void setRows(QList<Conversation> rows);
    void setSelectedSlug(const QString& slug);
    void setBuzzingSlugs(QSet<QString> slugs);
    void setConfidentialSlugs(QSet<QString> slugs);
    void setArchivableIds(QSet<QString> ids);
    // Report rows (the report list and report hits of the search page).
    void setReportMode(bool report) { reportMode_ = report; }
    // The search page gives none: the user's own latest message then names them.
    void setUserId(std::optional<QString> userId) { userId_ = std::move(userId); }
    // "You" and "New invitation received" in the current language.
    void setLabels(QString you, QString invitation);
    // How screen readers hear a row's unread count ("%1 unread").
    void setUnreadLabel(QString unread) { unread_ = std::move(unread); }
    // The named actions screen readers offer on every row ("Move to collection"); a call of
    // one comes back as rowActionRequested.
    void setRowActions(QStringList actions) { rowActions_ = std::move(actions); }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const QList<Conversation>& rows() const { return rows_; }
    const Conversation& at(int row) const { return rows_.at(row); }
    int rowOfSlug(const QString& slug) const;
    bool reportMode() const { return reportMode_; }
    const std::optional<QString>& userId() const { return userId_; }
    const QString& youLabel() const { return you_; }
    const QString& invitationLabel() const { return invitation_; }
    bool anyBuzzing() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    // Another row (or none) is the selection now; `before` was.
    void selectedSlugChanged(const QString& before);
    void rowActionRequested(int row, const QString& action);

private:
    void emitRole(const QSet<QString>& before, const QSet<QString>& after, int role, bool byId);

    QList<Conversation> rows_;
    QString selectedSlug_;
    QSet<QString> buzzing_;
    QSet<QString> confidential_;
    QSet<QString> archivable_;
    bool reportMode_ = false;
    std::optional<QString> userId_;
    QString you_ = QStringLiteral("You");
    QString invitation_ = QStringLiteral("New invitation received");
    QString unread_ = QStringLiteral("%1 unread");
    QStringList rowActions_;
};
