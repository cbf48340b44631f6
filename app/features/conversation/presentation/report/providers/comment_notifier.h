#pragma once

#include "core/socket/reverb_channel_subscription.h"
#include "features/conversation/domain/entities/comment_response.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class MessageRepository;
class ReverbService;
class TimeSource;

// The comment thread of one message in one conversation.
struct CommentThreadKey {
    QString messageId;
    QString slug;

    bool operator==(const CommentThreadKey&) const = default;
};

inline size_t qHash(const CommentThreadKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.messageId, key.slug);
}

struct CommentState {
    // In the server's order; comments created here or announced by the socket are appended.
    QList<CommentResponse> comments;
    bool isLoading = false;
    bool isSending = false;
    bool isEditing = false;
    std::optional<QString> error;

    bool operator==(const CommentState&) const = default;
};

// A report's comment thread while its side sheet shows it: loaded on creation, kept live
// by "NewComment" and "CommentModified" on the conversation's presence channel. The
// channel itself belongs to the conversation's message state; this only binds handlers.
// Every operation reports through the state and never throws; answers that arrive after
// the notifier was disposed are dropped.
class CommentNotifier : public Notifier<CommentState> {
public:
    explicit CommentNotifier(CommentThreadKey key) : key_(std::move(key)) {}
    ~CommentNotifier() override;

    // Load and create and edit are each dropped while one of their kind runs.
    QCoro::Task<void> loadComments();
    // `content` is wire text: plain text with `@[Name](userId)` tokens.
    QCoro::Task<void> createComment(QString content);
    QCoro::Task<void> editComment(QString commentId, QString content);
    QCoro::Task<void> deleteComment(QString commentId);
    QCoro::Task<void> reactComment(QString commentId, QString type);
    QCoro::Task<void> removeCommentReact(QString commentId, QString reactId);
    void clearError();

protected:
    CommentState build(Ref& ref) override;

private:
    static QCoro::Task<void> runLoad(CommentNotifier* self, LifetimeToken alive, int generation);
    void subscribeToCommentEvents();
    void unsubscribeFromCommentEvents();
    void handleNewComment(const QJsonValue& payload);
    void handleCommentModified(const QJsonValue& payload);
    // Replaces the comment with the same id, keeping its place.
    void replaceComment(const CommentResponse& comment, bool clearError);
    void update(CommentState next) { setState(std::move(next)); }
    bool current(const LifetimeToken& alive, int generation) const {
        return alive && generation == generation_;
    }

    CommentThreadKey key_;
    std::shared_ptr<MessageRepository> repository_;
    std::shared_ptr<ReverbService> socket_;
    const TimeSource* time_ = nullptr;
    ReverbChannelSubscription binding_;
    int generation_ = 0;
};
