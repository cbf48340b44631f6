#pragma once

#include "features/request_ticket/domain/entities/request_ticket_template_option.h"
#include "features/request_ticket/domain/entities/work_request_detail.h"
#include "features/request_ticket/presentation/providers/request_ticket_form_notifier.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_page_state.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class AsyncValueWidget;
class ProviderContainer;
class RequestTicketTopBar;

// The full page on which a ticket is raised from a template, edited or resubmitted. It owns no
// form data: it fixes the form key once, loads the template's fields, seeds an edit or a
// resubmission after its first frame, shows the body of the template's layout and reacts to the
// form's error (one toast, then cleared) and success.
class RequestTicketFormPage : public QWidget {
    Q_OBJECT
public:
    // What the page hands back when it closes after raising a ticket or for another template;
    // nothing otherwise.
    using OutcomeSink = std::shared_ptr<std::optional<RequestTicketFormOutcome>>;

    RequestTicketFormPage(ProviderContainer& container, RequestTicketTemplateOption option,
                          std::optional<WorkRequestDetail> detail, bool resubmit,
                          OutcomeSink outcome = {}, QWidget* parent = nullptr);
    ~RequestTicketFormPage() override;

    // Always the standard body, whatever the template's layout.
    static RequestTicketFormPage* edit(ProviderContainer& container,
                                       const WorkRequestDetail& detail, QWidget* parent = nullptr);
    static RequestTicketFormPage* resubmit(ProviderContainer& container,
                                           const WorkRequestDetail& detail,
                                           QWidget* parent = nullptr);
    // The template a ticket was raised from: the external catalogue for an external requester,
    // the expense step from its amount, always the standard layout.
    static RequestTicketTemplateOption templateOf(const WorkRequestDetail& detail);

    const RequestTicketFormKey& formKey() const { return key_; }
    RequestTicketTopBar* topBar() const { return topBar_; }
    AsyncValueWidget* body() const { return body_; }
    // Opens the picker; another template closes the page with it (asking first over a draft).
    QCoro::Task<void> changeTemplate();

private:
    void showFields();
    void react(const RequestTicketFormState& form);

    ProviderContainer& container_;
    RequestTicketTemplateOption option_;
    std::optional<WorkRequestDetail> detail_;
    OutcomeSink outcome_;
    RequestTicketFormPageState pageState_;
    RequestTicketFormKey key_;
    struct Holds;
    std::unique_ptr<Holds> holds_;
    RequestTicketTopBar* topBar_;
    AsyncValueWidget* body_;
    std::optional<QString> lastError_;
    bool closing_ = false;
};

// Raises a ticket: the picker, then a form for the chosen template, again for every change of
// template made in a form. Gives the raised ticket's id, or none when the person gave up or
// the calling screen went away.
QCoro::Task<std::optional<QString>> startRequestTicketFlow(QWidget* context,
                                                           ProviderContainer& container);
