#include "features/call/presentation/widgets/call_log_list_model.h"

#include <algorithm>

CallLogListModel::CallLogListModel(QObject* parent) : QAbstractListModel(parent) {
}

void CallLogListModel::setEntries(const QList<CallLogEntry>& entries) {
    const qsizetype shown = entries_.size();
    if (entries.size() >= shown &&
        std::equal(entries_.cbegin(), entries_.cend(), entries.cbegin())) {
        if (entries.size() > shown) {
            beginInsertRows(QModelIndex(), int(shown), int(entries.size() - 1));
            entries_ = entries;
            endInsertRows();
        }
        return;
    }
    beginResetModel();
    entries_ = entries;
    endResetModel();
}

int CallLogListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant CallLogListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= entries_.size()) {
        return {};
    }
    const CallLogEntry& entry = entries_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.displayName();
    case entryRole:
        return index.row();
    default:
        return {};
    }
}
