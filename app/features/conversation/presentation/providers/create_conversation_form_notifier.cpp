/*
 * Holds the state of a group-creation form and runs its submission. submit() checks the name,
 * publishes either an error or the loading flag, awaits the caller's callback and then clears the
 * flag. The two toggles publish changed copies of the same state, and submit() reads the outcome
 * just before it calls the callback.
 */
#include "features/conversation/presentation/providers/create_conversation_form_notifier.h"

#include "core/types/api_message_exception.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/domain/usecases/get_forward_targets_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/transparency_policy/presentation/transparency_policy_providers.h"

#include "framework/state/provider_container.h"

CreateConversationFormState CreateConversationFormNotifier::build(Ref& ref) {
    // resolveIncludeCompanyOwner() reads providers through this pointer, which is null until
    // build() has run.
    container_ = &ref.container();
    return CreateConversationFormState{};
}

void CreateConversationFormNotifier::toggleAddOwner() {
    CreateConversationFormState next = state();
    next.addOwner = !next.addOwner;
    setState(next);
}

void CreateConversationFormNotifier::toggleExternal() {
    CreateConversationFormState next = state();
    next.isExternalEnabled = !next.isExternalEnabled;
    setState(next);
}

bool CreateConversationFormNotifier::resolveIncludeCompanyOwner() const {
    // The permission is tested first, so without it the answer is false even when addOwner is set.
    if (!container_->read(canAddOwnerToGroupProvider)) {
        return false;
    }
    // The owner creating a group is always in it.
    if (container_->read(isCurrentCompanyOwnerProvider)) {
        return true;
    }
    return state().addOwner;
}

QCoro::Task<bool> CreateConversationFormNotifier::submit(CreateConversationFormMessages messages,
                                                         QString name,
                                                         CreateConversationCallback create) {
    // One creation at a time: a second would make a second conversation.
    if (state().isLoading) {
        co_return false;
    }
    CreateConversationFormState checked = state();
    checked.nameError.reset();
    // Lengths count UTF-16 code units, as the server does.
    const qsizetype length = name.size();
    // Accepted lengths are 2 to 50; an emoji stored as a surrogate pair counts as 2 and passes
    // alone.
    if (length == 0) {
        checked.nameError = messages.required;
    } else if (length == 1) {
        checked.nameError = messages.tooShort;
    } else if (length > maxNameLength) {
        checked.nameError = messages.tooLong;
    }
    if (checked.nameError) {
        setState(checked);
        co_return false;
    }
    // Set before the first suspension, so a second submit() made while the callback runs is turned
    // away at the top.
    checked.isLoading = true;
    setState(checked);

    // The notifier may be disposed while the callback runs; the token tells afterwards whether the
    // state may still be touched.
    const LifetimeToken alive = guard();
    const bool includeOwner = resolveIncludeCompanyOwner();
    const bool external = state().isExternalEnabled;
    bool failed = false;
    try {
        QCoro::Task<void> creating = create(name, QStringList(), external, includeOwner);
        co_await creating;
    } catch (...) {
        failed = true;
    }
    if (!alive) {
        co_return !failed;
    }
    // Starts from the current state, not from `checked`, since a switch may have been flipped
    // during the wait.
    CreateConversationFormState done = state();
    done.isLoading = false;
    setState(done);
    co_return !failed;
}

const NotifierProvider<CreateConversationFormNotifier>
    createConversationFormProvider({.name = "createConversationForm", .autoDispose = true});
