#include "features/conversation/presentation/report/providers/comment_notifier.h"

#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include <QMetaObject>

CommentNotifier::~CommentNotifier() = default;

CommentListState CommentNotifier::build(Ref& ref) {
    repository_ = ref.watch(messageRepositoryProvider);
    const int generation = ++generation_;
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard(), generation] {
            auto task = fetch(this, alive, generation);
            Q_UNUSED(task);
        },
        Qt::QueuedConnection);
    return CommentListState{.comments = {}, .isLoading = true, .error = std::nullopt};
}

QCoro::Task<void> CommentNotifier::fetch(CommentNotifier* self, LifetimeToken alive,
                                         int generation) {
    const std::shared_ptr<MessageRepository> repository = self->repository_;
    QCoro::Task<Result<QList<CommentResponse>>> request =
        repository->getComments(self->key_.messageId, self->key_.slug);
    const Result<QList<CommentResponse>> result = co_await request;
    if (!alive || generation != self->generation_) {
        co_return;
    }
    CommentListState next = self->state();
    next.isLoading = false;
    if (const auto* success = result.success()) {
        next.comments = success->data;
    } else {
        next.error = result.failure()->message;
    }
    self->setState(std::move(next));
}
