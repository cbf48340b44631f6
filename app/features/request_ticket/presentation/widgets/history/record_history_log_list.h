#pragma once

#include "features/request_ticket/domain/entities/record_history.h"
#include "features/request_ticket/presentation/widgets/history/sentence_template.h"

#include <QList>
#include <QString>
#include <QWidget>

class AppLocalizations;
class ProviderContainer;

namespace record_history {
class TileColumn;
}

// One key changed, with an old or a new value to show.
bool hasValueChange(const RecordHistoryEntry& entry);

// The sentences of one language, its templates cut once for a whole list.
class RecordHistorySentences {
public:
    explicit RecordHistorySentences(const AppLocalizations& texts);

    QString sentenceOf(const RecordHistoryEntry& entry) const;
    // The label of a changed key: the known keys by name, any other with "_" read as blanks.
    QString keyLabel(const QString& key) const;
    // "—" for an absent or empty value; a due date as its local day when it parses.
    QString shownValue(const QString& key, const std::optional<QString>& value) const;

private:
    const AppLocalizations& texts_;
    QList<sentence_template::Piece> changed_;
    QList<sentence_template::Piece> edited_;
};

// A record's change history under "History Log": one tile per entry in the order given.
class RecordHistoryLogList : public QWidget {
    Q_OBJECT
public:
    RecordHistoryLogList(ProviderContainer& container, QList<RecordHistoryEntry> entries,
                         QWidget* parent = nullptr);

    record_history::TileColumn* column() const { return column_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    ProviderContainer& container_;
    QList<RecordHistoryEntry> entries_;
    record_history::TileColumn* column_ = nullptr;
};
