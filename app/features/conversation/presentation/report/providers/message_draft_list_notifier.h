#pragma once

#include "features/conversation/domain/entities/message_draft.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class DeleteMessageDraftUseCase;
class GetMessageDraftsUseCase;

struct MessageDraftListState {
    // Server order, pages appended and merged by id.
    QList<MessageDraft> drafts;
    bool isLoading = true;
    // The last failed first-page load or delete.
    std::optional<QString> error;
    QSet<QString> deletingIds;
    // The server's message key of the last delete, until consumed.
    std::optional<QString> successMessageKey;
    int currentPage = 1;
    bool hasMore = false;
    bool isLoadingMore = false;
    // Held until retryLoadMore(): no further page is asked for meanwhile.
    std::optional<QString> loadMoreError;

    bool operator==(const MessageDraftListState&) const = default;
};

// The pending drafts of one report conversation (the pending-drafts side sheet), 30 a page.
// Loads page 1 as soon as it is built. A first-page and a further-page fetch never run at
// once: a call while either runs is dropped.
class MessageDraftListNotifier : public Notifier<MessageDraftListState> {
public:
    explicit MessageDraftListNotifier(QString slug);
    ~MessageDraftListNotifier() override;

    QCoro::Task<void> load();
    QCoro::Task<void> loadMore();
    QCoro::Task<void> retryLoadMore();
    // A second delete of a draft whose delete runs sends nothing.
    QCoro::Task<void> deleteDraft(QString draftId);
    void clearError();
    void consumeSuccessMessage();

    // `incoming` replaces drafts of the same id in place; new ids are appended.
    static QList<MessageDraft> mergeById(const QList<MessageDraft>& current,
                                         const QList<MessageDraft>& incoming);

protected:
    MessageDraftListState build(Ref& ref) override;

private:
    static QCoro::Task<void> fetchFirst(MessageDraftListNotifier* self, LifetimeToken alive,
                                        int generation);
    bool current(const LifetimeToken& alive, int generation) const {
        return alive && generation == generation_;
    }

    QString slug_;
    std::shared_ptr<GetMessageDraftsUseCase> getDrafts_;
    std::shared_ptr<DeleteMessageDraftUseCase> deleteDraft_;
    int generation_ = 0;
    bool busy_ = false;
};
