#pragma once

#include "core/types/api_message_exception.h"
#include "core/types/result.h"
#include "features/request_ticket/domain/repositories/request_ticket_repository.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <memory>

// One list the ticket forms offer (template fields, clients, a client's users, departments, a
// department's members), loaded through the session's request-ticket repository. A failed
// load fails with the repository's message as an ApiMessageException, so a control resolves
// it for display; nothing retries on its own.
template <class T> class RequestTicketListNotifier : public AsyncNotifier<QList<T>> {
public:
    using Load = std::function<QCoro::Task<Result<QList<T>>>(RequestTicketRepository&)>;

    explicit RequestTicketListNotifier(Load load) : load_(std::move(load)) {}

protected:
    QCoro::Task<QList<T>> build(Ref& ref) override;

private:
    Load load_;
};

// Watches the session's repository; defined beside the providers, which name it.
std::shared_ptr<RequestTicketRepository> watchRequestTicketRepository(Ref& ref);

template <class T> QCoro::Task<QList<T>> RequestTicketListNotifier<T>::build(Ref& ref) {
    // Held by the frame: the load runs on the repository after this build's first await.
    const std::shared_ptr<RequestTicketRepository> repository = watchRequestTicketRepository(ref);
    QCoro::Task<Result<QList<T>>> loading = load_(*repository);
    const Result<QList<T>> result = co_await loading;
    if (const auto* success = result.success()) {
        QList<T> rows = success->data;
        co_return rows;
    }
    throw ApiMessageException(result.failure()->message);
}
