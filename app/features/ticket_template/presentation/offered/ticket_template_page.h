#pragma once

#include "features/ticket_template/presentation/list/ticket_template_list_state.h"

#include <QWidget>

#include <optional>

class ProviderContainer;

// The "Tickets Template" section: the list, or in its place the pane its route names (a new
// template's request page, or a template's summary for its detail and duplicate routes).
class TicketTemplatePage : public QWidget {
    Q_OBJECT
public:
    explicit TicketTemplatePage(ProviderContainer& container, QWidget* parent = nullptr);

    // What is shown now.
    QWidget* content() const { return content_; }

private:
    void show(const TicketTemplateListState& state);
    QWidget* buildPane(const TicketTemplateListState& state);

    ProviderContainer& container_;
    QWidget* content_ = nullptr;
    std::optional<TicketTemplateRoute> shownRoute_;
    std::optional<QString> shownId_;
};

// A read-only summary of one template: name, kind, audiences, fields and steps.
class TicketTemplateSummary : public QWidget {
    Q_OBJECT
public:
    TicketTemplateSummary(ProviderContainer& container, const QString& templateId,
                          QWidget* parent = nullptr);
};
