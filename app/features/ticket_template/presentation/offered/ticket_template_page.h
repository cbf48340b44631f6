#pragma once

#include "features/ticket_template/presentation/list/ticket_template_list_state.h"

#include <QWidget>

#include <optional>

class ProviderContainer;

// The "Tickets Template" section: the list, or in its place the pane its route names (the
// form of a new template, a template's detail, or its duplicate).
class TicketTemplatePage : public QWidget {
    Q_OBJECT
public:
    explicit TicketTemplatePage(ProviderContainer& container, QWidget* parent = nullptr);

    // What is shown now.
    QWidget* content() const { return content_; }

private:
    void show(const TicketTemplateListState& state);

    ProviderContainer& container_;
    QWidget* content_ = nullptr;
    std::optional<TicketTemplateRoute> shownRoute_;
    std::optional<QString> shownId_;
};
