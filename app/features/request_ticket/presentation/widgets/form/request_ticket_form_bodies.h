#pragma once

#include "features/request_ticket/domain/entities/request_ticket_field.h"
#include "features/request_ticket/domain/entities/request_ticket_template_option.h"
#include "features/request_ticket/presentation/providers/request_ticket_form_notifier.h"

#include <QScrollArea>

#include <functional>

class CommonTextField;
class ProviderContainer;
class QVBoxLayout;

// The form body of `standard` templates and of every edit and resubmission: at most 890 wide,
// a progress indicator until an edit or resubmission is seeded, then title, priority and due
// date, the amount (expense templates, not on a resubmission), description, attachments (not
// on a resubmission), the template's fields and the submit button.
class RequestTicketStandardBody : public QScrollArea {
    Q_OBJECT
public:
    RequestTicketStandardBody(ProviderContainer& container, RequestTicketFormKey key,
                              RequestTicketTemplateOption option, QList<RequestTicketField> fields,
                              bool hasDetail, QWidget* parent = nullptr);

    // Null until the fields are made (after seeding, for an edit or resubmission).
    CommonTextField* titleField() const { return title_; }
    CommonTextField* descriptionField() const { return description_; }
    CommonTextField* amountField() const { return amount_; }
    bool isShowingProgress() const { return !built_; }

    static constexpr int kMaxWidth = 890;

private:
    void buildFields();

    ProviderContainer& container_;
    RequestTicketFormKey key_;
    RequestTicketTemplateOption option_;
    QList<RequestTicketField> fields_;
    QWidget* content_;
    QVBoxLayout* column_;
    QWidget* progress_ = nullptr;
    CommonTextField* title_ = nullptr;
    CommonTextField* description_ = nullptr;
    CommonTextField* amount_ = nullptr;
    bool built_ = false;
};

// The body of `default1` and `default2` templates: at most 1112 wide, the header with "Change
// Template", two groups of controls (56 : 46 side by side on desktop sizes) and the submit
// button.
class RequestTicketDefaultLayoutBody : public QScrollArea {
    Q_OBJECT
public:
    RequestTicketDefaultLayoutBody(ProviderContainer& container, RequestTicketFormKey key,
                                   const QString& templateName,
                                   std::function<void()> onChangeTemplate,
                                   QWidget* parent = nullptr);

    CommonTextField* titleField() const { return title_; }

    static constexpr int kMaxWidth = 1112;

private:
    CommonTextField* title_ = nullptr;
};
