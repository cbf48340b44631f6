#pragma once

#include "features/request_ticket/domain/entities/record_history.h"
#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "features/request_ticket/presentation/widgets/history/record_history_tile.h"

#include <QList>
#include <QWidget>

#include <functional>

class AppLocalizations;
class ProviderContainer;

// The text and colour of one side of a status change, chosen by the page that shows the list.
using RecordStatusSide = std::function<TicketStatusSide(
    const QWidget* context, const RecordStatusChange& change, bool isFrom)>;

// "Change Status from <from> to <to>." as spans in the order of the language's template, the
// two sides coloured by `side`.
QList<record_history::SentenceSpan> recordStatusSentence(const AppLocalizations& texts,
                                                         const QWidget* context,
                                                         const RecordStatusChange& change,
                                                         const RecordStatusSide& side);

// A record's board-status history under "Status Change History": one tile per change.
class RecordStatusHistoryList : public QWidget {
    Q_OBJECT
public:
    RecordStatusHistoryList(ProviderContainer& container, QList<RecordStatusChange> changes,
                            RecordStatusSide side, QWidget* parent = nullptr);

    record_history::TileColumn* column() const { return column_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    ProviderContainer& container_;
    QList<RecordStatusChange> changes_;
    RecordStatusSide side_;
    record_history::TileColumn* column_ = nullptr;
};
