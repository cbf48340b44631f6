#pragma once

#include "features/conversation/domain/entities/comment_response.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class MessageRepository;

// The comment thread of one message in one conversation.
struct CommentThreadKey {
    QString messageId;
    QString slug;

    bool operator==(const CommentThreadKey&) const = default;
};

inline size_t qHash(const CommentThreadKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.messageId, key.slug);
}

struct CommentListState {
    QList<CommentResponse> comments;
    bool isLoading = false;
    std::optional<QString> error;

    bool operator==(const CommentListState&) const = default;
};

// A message's comments, loaded when the thread is opened.
//
// Stand-in until the chat reports exist: it loads the comments once but does not bind the
// "NewComment" and "CommentModified" events, so the thread does not follow live changes.
class CommentNotifier : public Notifier<CommentListState> {
public:
    explicit CommentNotifier(CommentThreadKey key) : key_(std::move(key)) {}
    ~CommentNotifier() override;

protected:
    CommentListState build(Ref& ref) override;

private:
    static QCoro::Task<void> fetch(CommentNotifier* self, LifetimeToken alive, int generation);

    CommentThreadKey key_;
    std::shared_ptr<MessageRepository> repository_;
    int generation_ = 0;
};
