#pragma once

#include "features/ticket_template/domain/entities/ticket_template.h"

#include <QList>
#include <QWidget>

#include <functional>

class ProviderContainer;
class ReusableTable;

// The template rows on desktop: "Created Date", "Template Name", "Template For",
// "Ticket Type" and "Action", 50 high, with the round row actions.
class TicketTemplateTable : public QWidget {
    Q_OBJECT
public:
    using OnRow = std::function<void(const TicketTemplate&)>;

    TicketTemplateTable(ProviderContainer& container, QList<TicketTemplate> rows, OnRow onView,
                        OnRow onDuplicate, QWidget* parent = nullptr);

    ReusableTable* table() const { return table_; }
    // The row actions' spinners follow the running action.
    void refreshRows();

private:
    ProviderContainer& container_;
    QList<TicketTemplate> rows_;
    OnRow onView_;
    OnRow onDuplicate_;
    ReusableTable* table_;
};
