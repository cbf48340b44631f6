#pragma once

#include "features/ticket_template/domain/entities/ticket_template.h"
#include "features/ticket_template/presentation/list/ticket_template_list_state.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class AsyncValueWidget;
class CommonButton;
class CommonTabBar;
class ProviderContainer;
class ReusableTable;
class TabController;
class TicketTemplateTable;

// The template section's list: tabs, filter and create buttons, and the rows as a table on
// desktop sizes or as cards otherwise. It turns archive and restore outcomes into one toast
// each.
class TicketTemplateListBody : public QWidget {
    Q_OBJECT
public:
    explicit TicketTemplateListBody(ProviderContainer& container, QWidget* parent = nullptr);

    TabController* tabController() const { return tabs_; }
    CommonTabBar* tabBar() const { return tabBar_; }
    CommonButton* filterButton() const { return filter_; }
    // Null without the permission to manage templates.
    CommonButton* createButton() const { return create_; }
    AsyncValueWidget* rowsView() const { return rows_; }
    // The shown rows' table (desktop) or null.
    ReusableTable* table() const;
    // The shown rows' cards (narrow windows).
    QList<QWidget*> cards() const { return cards_; }
    const QList<TicketTemplate>& shownRows() const { return shownRows_; }

    static constexpr int kCardsEndSpace = 88;

private:
    QWidget* buildRows(const QList<TicketTemplate>& rows);
    void onActionState(const TicketTemplateActionState& state);

    ProviderContainer& container_;
    TabController* tabs_;
    CommonTabBar* tabBar_;
    CommonButton* filter_;
    CommonButton* create_ = nullptr;
    AsyncValueWidget* rows_;
    // The rows view replaces (and deletes) its content on every load.
    QPointer<TicketTemplateTable> table_;
    QList<QWidget*> cards_;
    QList<TicketTemplate> shownRows_;
    std::optional<QString> busyId_;
    std::optional<QString> lastError_;
    bool lastSucceeded_ = false;
};

// Copies the applied filters into the drafts and opens the filter sheet: 520 wide from the
// right on desktop sizes, the full width otherwise.
void showTicketTemplateFilterSideSheet(ProviderContainer& container, QWidget* context);

// The filter sheet's content: "Template", "Template For", "Template Type" and the two dates,
// with "Reset" and "Search".
class TicketTemplateFilterSheet : public QWidget {
    Q_OBJECT
public:
    TicketTemplateFilterSheet(ProviderContainer& container, QWidget* parent = nullptr);

    class CommonSearchField* queryField() const {
        return query_;
    }
    class CommonSelectDropdown* audienceField() const {
        return audience_;
    }
    CommonSelectDropdown* kindField() const { return kind_; }
    class CommonDatePicker* startField() const {
        return start_;
    }
    CommonDatePicker* endField() const { return end_; }
    class CommonOutlinedButton* resetButton() const {
        return reset_;
    }
    CommonButton* searchButton() const { return search_; }
    // Closes the sheet without applying the drafts.
    class InkIconButton* closeButton() const {
        return close_;
    }

private:
    void show(const TicketTemplateListState& state);

    ProviderContainer& container_;
    CommonSearchField* query_;
    CommonSelectDropdown* audience_;
    CommonSelectDropdown* kind_;
    CommonDatePicker* start_;
    CommonDatePicker* end_;
    CommonOutlinedButton* reset_;
    CommonButton* search_;
    InkIconButton* close_;
};
