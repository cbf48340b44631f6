/*
 * Holds what has been entered in the decision sheet and turns it into the value handed back. Each
 * setter copies the state, replaces one field and stores the copy. canSubmit and resultOf only
 * read that state and the sheet's arguments, and both rely on isPurchase. resultOf checks nothing
 * itself, so canSubmit has to be asked first.
 */
#include "features/request_ticket/presentation/providers/request_ticket_decision_notifier.h"

namespace request_ticket_decision {

bool isPurchase(const RequestTicketDecisionState& state, const RequestTicketDecisionArgs& args) {
    return state.option && args.purchaseOptions.contains(*state.option);
}

bool canSubmit(const RequestTicketDecisionState& state, const RequestTicketDecisionArgs& args) {
    // A sheet opened without options cannot demand one.
    if (!args.options.isEmpty() && !state.option) {
        return false;
    }
    if (args.remarkRequired && state.remark.trimmed().isEmpty()) {
        return false;
    }
    return !(isPurchase(state, args) && args.needsAmount && state.amount.isEmpty());
}

RequestTicketDecisionResult resultOf(const RequestTicketDecisionState& state,
                                     const RequestTicketDecisionArgs& args) {
    RequestTicketDecisionResult result;
    result.option = args.options.isEmpty() ? std::nullopt : state.option;
    result.remark = state.remark;
    // An amount typed before switching to an option that is no purchase reason stays in the state
    // but is left out here.
    if (isPurchase(state, args) && !state.amount.isEmpty()) {
        result.amount = state.amount;
    }
    return result;
}

} // namespace request_ticket_decision

void RequestTicketDecisionNotifier::setOption(const QString& option) {
    RequestTicketDecisionState next = state();
    next.option = option;
    setState(std::move(next));
}

void RequestTicketDecisionNotifier::setRemark(const QString& remark) {
    RequestTicketDecisionState next = state();
    next.remark = remark;
    setState(std::move(next));
}

void RequestTicketDecisionNotifier::setAmount(const QString& amount) {
    RequestTicketDecisionState next = state();
    next.amount = amount;
    setState(std::move(next));
}

const NotifierProvider<RequestTicketDecisionNotifier>
    requestTicketDecisionNotifierProvider({.name = "requestTicketDecision", .autoDispose = true});
