/*
 * Trims the text, refuses a blank one and awaits the repository's rewrite. The coroutine holds its
 * own shared_ptr, so the repository outlives the wait even if the use case goes.
 */
#include "features/conversation/domain/usecases/refactor_message_use_case.h"

QCoro::Task<Result<QString>> RefactorMessageUseCase::call(QString message) const {
    const QString trimmed = message.trimmed();
    if (trimmed.isEmpty()) {
        co_return Failure{QString::fromLatin1(emptyMessage)};
    }
    const std::shared_ptr<MessageRefactorRepository> repository = repository_;
    QCoro::Task<Result<QString>> call = repository->refactor(trimmed);
    Result<QString> result = co_await call;
    co_return result;
}
