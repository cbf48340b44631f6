#pragma once

#include "features/request_ticket/domain/entities/request_ticket_template_option.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class AsyncValueWidget;
class CommonButton;
class CommonSearchField;
class CommonSelectDropdown;
class ProviderContainer;
class QBoxLayout;

// The picker's body: header, the filter row, the grouped templates and "Create Ticket
// Request", enabled only while a visible template is selected. It holds the picker's state for
// as long as it is shown. `onChosen` takes the template the button was pressed with.
class RequestTicketTemplatePicker : public QWidget {
    Q_OBJECT
public:
    RequestTicketTemplatePicker(ProviderContainer& container,
                                std::function<void(const RequestTicketTemplateOption&)> onChosen,
                                QWidget* parent = nullptr);
    ~RequestTicketTemplatePicker() override;

    CommonSearchField* searchField() const { return search_; }
    CommonSelectDropdown* kindField() const { return kind_; }
    CommonSelectDropdown* accessField() const { return access_; }
    CommonButton* createButton() const { return create_; }
    AsyncValueWidget* list() const { return list_; }
    // The template the button would hand back now.
    std::optional<RequestTicketTemplateOption> chosen() const;

    static constexpr int kDesktopWidth = 650;

private:
    void showGroups();
    void followButton();

    ProviderContainer& container_;
    std::function<void(const RequestTicketTemplateOption&)> onChosen_;
    struct Holds;
    std::unique_ptr<Holds> holds_;
    CommonSearchField* search_;
    CommonSelectDropdown* kind_;
    CommonSelectDropdown* access_;
    AsyncValueWidget* list_;
    CommonButton* create_;
};

// Opens the picker from the right (650 wide on desktop sizes, 92 % of the window otherwise)
// and gives the template chosen, or none when it was closed without one.
QCoro::Task<std::optional<RequestTicketTemplateOption>>
showRequestTicketTemplatePicker(QWidget* context, ProviderContainer& container);
