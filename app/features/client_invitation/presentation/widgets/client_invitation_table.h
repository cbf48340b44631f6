#pragma once

#include "features/client_invitation/domain/entities/client_invitation.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppLocalizations;
class QLabel;
class ReusableTable;
class RowActionDisc;

namespace ClientInvitationStatusLabel {
// "Pending", "Accepted" or "Cancelled".
QString label(ClientInvitationStatus status, const AppLocalizations& texts);
} // namespace ClientInvitationStatusLabel

// The date a row shows: the acceptance time when there is one, else the creation time.
QString clientInvitationShownDate(const ClientInvitation& invitation);

// What a row's actions run, and which row's resend or cancel is running.
struct ClientInvitationRowHandlers {
    std::function<void(const ClientInvitation&)> onResend;
    std::function<void(const ClientInvitation&)> onRevoke;
    std::function<void(const ClientInvitation&)> onViewDetail;
    std::optional<QString> resendingId;
    std::optional<QString> revokingId;
};

// The invitations of one page on a wide window. Rows count from 1 on every page; the
// Cancelled tab has no Action column and gives its width to the others.
class ClientInvitationTable : public QWidget {
    Q_OBJECT
public:
    explicit ClientInvitationTable(QWidget* parent = nullptr);

    void setRows(QList<ClientInvitation> rows, ClientInvitationStatus tab,
                 ClientInvitationRowHandlers handlers);

    ReusableTable* table() const { return table_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    QList<ClientInvitation> rows_;
    ClientInvitationStatus tab_ = ClientInvitationStatus::invited;
    ClientInvitationRowHandlers handlers_;
    ReusableTable* table_;
};

// The actions of one invitation by its status: resend and cancel while pending, view detail
// once accepted, none once cancelled.
class ClientInvitationRowActions : public QWidget {
    Q_OBJECT
public:
    ClientInvitationRowActions(const ClientInvitation& invitation,
                               const ClientInvitationRowHandlers& handlers,
                               QWidget* parent = nullptr);

    QList<RowActionDisc*> discs() const { return discs_; }

private:
    QList<RowActionDisc*> discs_;
};

// One invitation on a narrow window.
class ClientInvitationCard : public QWidget {
    Q_OBJECT
public:
    ClientInvitationCard(const ClientInvitation& invitation,
                         const ClientInvitationRowHandlers& handlers, QWidget* parent = nullptr);

    ClientInvitationRowActions* actions() const { return actions_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ClientInvitationRowActions* actions_ = nullptr;
};
