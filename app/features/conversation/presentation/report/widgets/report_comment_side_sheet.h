#pragma once

#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/comment_response.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class CommentNotifier;
class MemberMentionSuggestionOverlay;
class MentionTextEditingController;
class ProviderContainer;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;
struct CommentState;
struct CommentThreadKey;
struct MentionableUser;

// The comment thread of one report in a side sheet: the report on top, its comments, and an
// input bar with "@" mentions. The thread is watched while the sheet lives, so it loads when
// the sheet opens and is released when it closes.
class ReportCommentSideSheet : public QWidget {
    Q_OBJECT
public:
    using MentionPair = std::pair<QString, QString>; // id, name

    ReportCommentSideSheet(ProviderContainer& container, ChatMessage report, QString slug,
                           std::function<void()> onClose, QWidget* parent = nullptr);
    ~ReportCommentSideSheet() override;

    // From the right: 35 % of the window on desktop sizes, else the full width.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container,
                                  ChatMessage report, QString slug);

    // "@Name" of each picked person becomes its wire token, longest name first so that a
    // name that begins another is not replaced inside it.
    static QString substituteMentionTokens(QString text, const QList<MentionPair>& picked);
    // "Reply", "1 Reply", or the count and " Replies".
    static QString titleFor(int count, const QWidget* context);
    // Edited: the update came more than 2 seconds after the creation.
    static bool showsEdited(const CommentResponse& comment);

    QLabel* titleLabel() const { return title_; }
    QPlainTextEdit* input() const { return input_; }
    QWidget* sendButton() const { return send_; }
    MemberMentionSuggestionOverlay* mentionOverlay() const { return mentionOverlay_; }
    // The row of the comment, null when it is not shown.
    QWidget* commentRow(const QString& commentId) const;
    const std::optional<QString>& editingCommentId() const { return editingId_; }
    MentionTextEditingController* editController() const { return editController_; }
    const QList<MentionPair>& pickedMentions() const { return picked_; }

    void startEditing(const CommentResponse& comment);
    void cancelEditing();
    void submitEdit(const QString& commentId);
    void onReactionTap(const CommentResponse& comment, const QString& emoji);
    void onMentionSelected(const MentionableUser& person);
    QCoro::Task<void> sendComment();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommentNotifier& thread() const;
    CommentThreadKey key() const;
    QString viewerId() const;
    void onState(const CommentState& state);
    void rebuildList();
    void refreshInputBar();
    void refreshMentionOverlay();
    void handleInputChanged();
    QWidget* buildParentMessageCard(QWidget* parent);
    QWidget* buildCommentItem(const CommentResponse& comment, QWidget* parent);
    QWidget* buildInlineEditField(const CommentResponse& comment, QWidget* parent);
    void confirmDeleteComment(const QString& commentId);

    ProviderContainer& container_;
    ChatMessage report_;
    QString slug_;
    std::function<void()> onClose_;
    QLabel* title_ = nullptr;
    QVBoxLayout* listColumn_ = nullptr;
    QWidget* listHost_ = nullptr;
    MemberMentionSuggestionOverlay* mentionOverlay_ = nullptr;
    QPlainTextEdit* input_ = nullptr;
    QWidget* send_ = nullptr;
    QWidget* sending_ = nullptr;
    MentionTextEditingController* editController_ = nullptr;
    std::optional<QString> editingId_;
    bool hasText_ = false;
    QList<MentionPair> picked_;
    // What the list was last built from.
    std::optional<QList<CommentResponse>> shownComments_;
    bool shownLoading_ = false;
    bool shownSaving_ = false;
    std::optional<QString> shownEditing_;
    std::optional<QString> lastError_;
    QList<std::pair<QString, QPointer<QWidget>>> rows_;
};
