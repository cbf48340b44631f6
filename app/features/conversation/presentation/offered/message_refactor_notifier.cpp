/*
 * Runs one rewrite of a text at a time and publishes its progress as state. A call to refactor()
 * sets the loading flag, awaits the use case that build() obtained, then stores the success or the
 * error and returns the text to its caller. Each state change carries hasRefactoredOnce along, so
 * after a first success it stays true until build() starts from a fresh state.
 */
#include "features/conversation/presentation/offered/message_refactor_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/domain/usecases/refactor_message_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

MessageRefactorNotifier::~MessageRefactorNotifier() = default;

MessageRefactorState MessageRefactorNotifier::build(Ref& ref) {
    useCase_ = ref.watch(refactorMessageUseCaseProvider);
    return MessageRefactorState{};
}

QCoro::Task<std::optional<QString>> MessageRefactorNotifier::refactor(QString text) {
    // Nothing suspends between this check and setting isLoading below, so a second call made
    // during the await returns here.
    if (state().isLoading) {
        co_return std::nullopt;
    }
    devLogAs<MessageRefactorNotifier>(QStringLiteral("MessageRefactorNotifier: refactor start"));
    setState(MessageRefactorState{
        .isLoading = true, .error = std::nullopt, .hasRefactoredOnce = state().hasRefactoredOnce});
    const LifetimeToken alive = guard();
    // The local copy keeps the use case alive across the await even if build() replaces useCase_
    // meanwhile.
    const std::shared_ptr<RefactorMessageUseCase> useCase = useCase_;
    QCoro::Task<Result<QString>> call = useCase->call(std::move(text));
    const Result<QString> result = co_await call;
    if (!alive) {
        co_return std::nullopt;
    }
    if (const auto* success = result.success()) {
        const QString rewritten = success->data;
        devLogAs<MessageRefactorNotifier>(QStringLiteral("MessageRefactorNotifier: success"));
        setState(MessageRefactorState{.isLoading = false, .error = {}, .hasRefactoredOnce = true});
        co_return rewritten;
    }
    devLogAs<MessageRefactorNotifier>(QStringLiteral("MessageRefactorNotifier: error \u2014 ") +
                                      result.error().value_or(QString()));
    setState(MessageRefactorState{.isLoading = false,
                                  .error = result.error(),
                                  .hasRefactoredOnce = state().hasRefactoredOnce});
    co_return std::nullopt;
}

// Keeps isLoading as it is, so clearing the error during a rewrite does not let a second one
// start.
void MessageRefactorNotifier::clearError() {
    setState(MessageRefactorState{.isLoading = state().isLoading,
                                  .error = {},
                                  .hasRefactoredOnce = state().hasRefactoredOnce});
}
