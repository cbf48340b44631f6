#pragma once

#include "features/request_ticket/presentation/providers/request_ticket_form_notifier.h"

#include <QWidget>

#include <optional>

class CommonButton;
class CommonDatePicker;
class ProviderContainer;
class QVBoxLayout;
class RequestTicketAttachmentField;
template <class T> class CommonRadio;

// The controls of the ticket form that more than one body shows. Each follows only its own
// part of the form under the page's key, so typing elsewhere repaints none of them.

// "Normal", "Scheduled", "Urgent" in a wrapping row; a choice calls setPriority.
class RequestTicketPriorityField : public QWidget {
    Q_OBJECT
public:
    RequestTicketPriorityField(ProviderContainer& container, RequestTicketFormKey key,
                               QWidget* parent = nullptr);

    CommonRadio<RequestTicketPriority>* radio(RequestTicketPriority priority) const;

private:
    void follow(RequestTicketPriority priority);

    QList<CommonRadio<RequestTicketPriority>*> radios_;
    std::optional<RequestTicketPriority> shown_;
};

// The date field: picks only (nothing typed reaches the form), the start of the picked local
// day; days before today only while the current due date is itself past.
class RequestTicketDueDateField : public QWidget {
    Q_OBJECT
public:
    RequestTicketDueDateField(ProviderContainer& container, RequestTicketFormKey key,
                              QWidget* parent = nullptr);

    CommonDatePicker* picker() const { return picker_; }

private:
    void follow(const RequestTicketFormState& form);

    ProviderContainer& container_;
    CommonDatePicker* picker_;
    std::optional<std::optional<QDateTime>> shown_;
};

// The form's files: the attachment field with the form's queue mirrored, browsing, dropping,
// removing and retrying through the form's intake.
class RequestTicketFormAttachments : public QWidget {
    Q_OBJECT
public:
    RequestTicketFormAttachments(ProviderContainer& container, RequestTicketFormKey key,
                                 QWidget* parent = nullptr);

    RequestTicketAttachmentField* field() const { return field_; }

private:
    void rebuild(const QList<UploadedFile>& files);

    ProviderContainer& container_;
    RequestTicketFormKey key_;
    QVBoxLayout* column_;
    RequestTicketAttachmentField* field_ = nullptr;
    std::optional<QList<UploadedFile>> shown_;
};

// "Resubmit", "Update" or "Create Ticket Request", right-aligned, enabled exactly while the
// submit rule holds; a progress indicator while submitting.
class RequestTicketSubmitButton : public QWidget {
    Q_OBJECT
public:
    RequestTicketSubmitButton(ProviderContainer& container, RequestTicketFormKey key,
                              QWidget* parent = nullptr);

    CommonButton* button() const { return button_; }

private:
    void follow();

    ProviderContainer& container_;
    RequestTicketFormKey key_;
    CommonButton* button_;
};
