#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

// The tickets page's choice of view: a bordered rounded box of three segments ("Lists",
// "Column", "Table") divided by thin lines. The current one is filled with the brand tint,
// its icon and label in the brand colour, the label semibold; the others show both in the
// secondary text colour. Choosing the current one again changes nothing.
class TicketViewModeSwitcher : public QWidget {
    Q_OBJECT
public:
    explicit TicketViewModeSwitcher(std::function<void(TicketViewMode)> onSelected,
                                    QWidget* parent = nullptr);

    void setMode(TicketViewMode mode);
    TicketViewMode mode() const { return mode_; }
    QAbstractButton* segment(TicketViewMode mode) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Segment;
    void retranslate();

    std::function<void(TicketViewMode)> onSelected_;
    QList<Segment*> segments_;
    TicketViewMode mode_ = TicketViewMode::lists;
};
