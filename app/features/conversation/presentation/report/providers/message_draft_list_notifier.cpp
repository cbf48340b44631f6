#include "features/conversation/presentation/report/providers/message_draft_list_notifier.h"

#include "features/conversation/domain/usecases/delete_message_draft_use_case.h"
#include "features/conversation/domain/usecases/get_message_drafts_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include <QMetaObject>

MessageDraftListNotifier::MessageDraftListNotifier(QString slug) : slug_(std::move(slug)) {
}

MessageDraftListNotifier::~MessageDraftListNotifier() = default;

MessageDraftListState MessageDraftListNotifier::build(Ref& ref) {
    getDrafts_ = ref.watch(getMessageDraftsUseCaseProvider);
    deleteDraft_ = ref.watch(deleteMessageDraftUseCaseProvider);
    // A rebuild drops the answer of a load that the previous build started.
    const int generation = ++generation_;
    inFlight_ = true;
    // Started once the state exists, so the answer never lands inside this build.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard(), generation] {
            auto task = fetch(this, alive, generation);
            Q_UNUSED(task);
        },
        Qt::QueuedConnection);
    return MessageDraftListState{};
}

void MessageDraftListNotifier::load() {
    if (inFlight_) {
        return;
    }
    inFlight_ = true;
    MessageDraftListState next = state();
    next.isLoading = true;
    next.error.reset();
    next.loadMoreError.reset();
    setState(std::move(next));
    auto task = fetch(this, guard(), generation_);
    Q_UNUSED(task);
}

QCoro::Task<void> MessageDraftListNotifier::fetch(MessageDraftListNotifier* self,
                                                  LifetimeToken alive, int generation) {
    const std::shared_ptr<GetMessageDraftsUseCase> useCase = self->getDrafts_;
    QCoro::Task<Result<PaginatedMessageDrafts>> request = useCase->call(self->slug_, 1);
    const Result<PaginatedMessageDrafts> result = co_await request;
    if (!alive || generation != self->generation_) {
        co_return;
    }
    self->inFlight_ = false;
    MessageDraftListState next = self->state();
    next.isLoading = false;
    if (const auto* success = result.success()) {
        next.drafts = success->data.drafts;
        next.currentPage = static_cast<int>(success->data.meta.currentPage);
        next.hasMore = success->data.hasNext();
    } else {
        next.error = result.failure()->message;
    }
    self->setState(std::move(next));
}
