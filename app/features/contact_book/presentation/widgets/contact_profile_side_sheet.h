#pragma once

#include "features/contact_book/domain/entities/contact.h"

#include <QCoroTask>
#include <QWidget>

class CommonButton;
class ProviderContainer;

enum class ContactProfileMode { details, invite };

// The side sheet of one contact: its details ("Contact Details") or its invitation
// ("Invite Member").
class ContactProfileSideSheet : public QWidget {
    Q_OBJECT
public:
    ContactProfileSideSheet(ProviderContainer& container, Contact contact, ContactProfileMode mode,
                            QWidget* parent = nullptr);

    // Each completes when the sheet closes.
    static QCoro::Task<void> showDetails(ProviderContainer& container, QWidget* context,
                                         Contact contact);
    static QCoro::Task<void> showInvite(ProviderContainer& container, QWidget* context,
                                        Contact contact);

    ContactProfileMode mode() const { return mode_; }
    // Null in details mode and where no invitation is offered.
    CommonButton* inviteButton() const { return invite_; }
    QString subtitle() const { return subtitle_; }
    // The invitation: through the chat hand-off; pops with the toast only when a contact
    // came back.
    QCoro::Task<void> onInvite();

private:
    void refreshInvite();

    ProviderContainer& container_;
    Contact contact_;
    ContactProfileMode mode_;
    QString subtitle_;
    CommonButton* invite_ = nullptr;
};
