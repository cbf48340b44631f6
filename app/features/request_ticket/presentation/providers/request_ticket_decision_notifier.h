#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QList>
#include <QString>

#include <optional>

// What an approver has chosen and typed into the decision sheet so far.
struct RequestTicketDecisionState {
    std::optional<QString> option;
    QString remark;
    QString amount;

    bool operator==(const RequestTicketDecisionState&) const = default;
};

// What the decision sheet is opened with.
struct RequestTicketDecisionArgs {
    bool remarkRequired = false;
    QString title;
    QList<QString> options;
    QList<QString> purchaseOptions;
    std::optional<QString> reasonLabel;
    bool needsAmount = false;
};

// What "Submit" hands back: the amount only for a purchase reason that carries one.
struct RequestTicketDecisionResult {
    std::optional<QString> amount;
    std::optional<QString> option;
    QString remark;

    bool operator==(const RequestTicketDecisionResult&) const = default;
};

namespace request_ticket_decision {

// The chosen option is one of the purchase reasons.
bool isPurchase(const RequestTicketDecisionState& state, const RequestTicketDecisionArgs& args);
// A reason when there are reasons, a non-blank remark when one is required, and an amount for
// a purchase reason of a ticket that has none yet.
bool canSubmit(const RequestTicketDecisionState& state, const RequestTicketDecisionArgs& args);
RequestTicketDecisionResult resultOf(const RequestTicketDecisionState& state,
                                     const RequestTicketDecisionArgs& args);

} // namespace request_ticket_decision

// The sheet's inputs; disposed once the sheet closes, so every opening starts empty.
class RequestTicketDecisionNotifier : public Notifier<RequestTicketDecisionState> {
public:
    void setOption(const QString& option);
    void setRemark(const QString& remark);
    void setAmount(const QString& amount);

protected:
    RequestTicketDecisionState build(Ref&) override { return {}; }
};

extern const NotifierProvider<RequestTicketDecisionNotifier> requestTicketDecisionNotifierProvider;
