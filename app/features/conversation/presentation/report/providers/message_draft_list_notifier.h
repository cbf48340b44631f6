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
    QList<MessageDraft> drafts;
    bool isLoading = true;
    std::optional<QString> error;
    QSet<QString> deletingIds;
    int currentPage = 1;
    bool hasMore = false;
    bool isLoadingMore = false;
    std::optional<QString> loadMoreError;
    std::optional<QString> successMessage;

    bool operator==(const MessageDraftListState&) const = default;
};

// The pending drafts of one report conversation (the pending-drafts side sheet). Loads
// page 1 as soon as it is built.
class MessageDraftListNotifier : public Notifier<MessageDraftListState> {
public:
    explicit MessageDraftListNotifier(QString slug);
    ~MessageDraftListNotifier() override;

    // Nothing while a load runs.
    void load();

protected:
    MessageDraftListState build(Ref& ref) override;

private:
    static QCoro::Task<void> fetch(MessageDraftListNotifier* self, LifetimeToken alive,
                                   int generation);

    QString slug_;
    std::shared_ptr<GetMessageDraftsUseCase> getDrafts_;
    std::shared_ptr<DeleteMessageDraftUseCase> deleteDraft_;
    int generation_ = 0;
    bool inFlight_ = false;
};
