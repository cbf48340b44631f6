#pragma once

#include "features/call/domain/entities/call_log_entry.h"

#include <QAbstractListModel>
#include <QList>

// The history rows of a list view. A new state that extends the shown rows inserts only the
// new ones (no reset), so the view keeps its scroll position and paints only what is new.
class CallLogListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { entryRole = Qt::UserRole + 1 };

    explicit CallLogListModel(QObject* parent = nullptr);

    void setEntries(const QList<CallLogEntry>& entries);
    const QList<CallLogEntry>& entries() const { return entries_; }
    const CallLogEntry& entryAt(int row) const { return entries_.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<CallLogEntry> entries_;
};
