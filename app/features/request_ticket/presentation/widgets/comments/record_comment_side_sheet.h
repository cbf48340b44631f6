#pragma once

#include "features/request_ticket/domain/entities/record_comment.h"
#include "features/request_ticket/domain/entities/record_comment_history_entry.h"
#include "features/request_ticket/domain/entities/record_comment_thread.h"

#include <QAbstractScrollArea>
#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class ListErrorView;
class ProviderContainer;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class RecordCommentComposer;
class RequestTicketAttachmentList;
class RequestTicketAvatarImages;

// The whole thread from the right (688 wide on desktop sizes, the full width otherwise).
// Completes when it closes; a reply started in it is dropped then, an edit with its draft and
// staged files.
QCoro::Task<void> showRecordCommentSideSheet(QWidget* context, ProviderContainer& container,
                                             RecordCommentThread thread);

// The edits of one comment, over whatever is open.
QCoro::Task<void> showRecordCommentHistorySideSheet(QWidget* context, ProviderContainer& container,
                                                    RecordComment comment,
                                                    RecordCommentThread thread);

namespace record_comment_sheet {

inline constexpr int kDesktopWidth = 688;
inline constexpr int kReplyIndent = 36;

// The entries of one comment's history a reader is shown: its own, deletions left out, in the
// server's order.
QList<RecordCommentHistoryEntry> historyOf(const QList<RecordCommentHistoryEntry>& thread,
                                           const QString& commentId);

enum class LinkKind { reply, edit, history, viewReplies };

// One comment or reply of a card as laid out at the card's width (card coordinates).
struct CommentBody {
    const RecordComment* comment = nullptr;
    // The top-level comment's author, for a reply.
    std::optional<QString> parentAuthor;
    QRectF avatar;
    QString nameShown;
    QPointF namePos;
    QString dateShown;
    QPointF datePos;
    // The comment's text (or the deleted line); empty layout when none shows.
    std::unique_ptr<QTextLayout> text;
    QPointF textPos;
    bool italic = false;
    QRect attachments;
    QRect composer;
};

struct CardLink {
    LinkKind kind;
    QString label;
    QRectF rect;
    // The body the link acts on.
    int body = 0;
};

// One top-level comment with its replies: laid out once per width, kept until the width, the
// comment, the expanded flag or the composer's place under it changes.
struct CommentCard {
    RecordComment comment;
    bool expanded = false;
    int laidWidth = -1;
    int height = 0;
    // The composer's comment id when it sat in this card at the last layout.
    QString composerAt;
    int composerHeight = 0;
    std::vector<CommentBody> bodies;
    QList<QRectF> replyBubbles;
    QList<CardLink> links;

    int shownReplyCount() const { return static_cast<int>(bodies.size()) - 1; }
};

// The thread as one painted list: only the cards in view are painted, and only the card under
// which the composer shows carries live widgets besides the attachment lists of cards in view.
// Texts of the cards can be selected (within one comment's text) and copied.
class ThreadView : public QAbstractScrollArea {
    Q_OBJECT
public:
    ThreadView(ProviderContainer& container, RecordCommentThread thread, QWidget* parent = nullptr);
    ~ThreadView() override;

    void setComments(const QList<RecordComment>& comments);

    int cardCount() const { return static_cast<int>(cards_.size()); }
    const CommentCard& card(int index) const { return *cards_[index]; }
    // The card holding the comment or reply; -1 when none.
    int cardOf(const QString& commentId) const;
    // Brings the comment into view; its link's centre in viewport coordinates then.
    std::optional<QPoint> linkCentre(const QString& commentId, const QString& label);
    QStringList linkLabels(const QString& commentId) const;
    // The header line (name, and for a reply "  ›  " and the parent's author).
    QString headerText(const QString& commentId) const;
    // The text shown, none when no text line shows.
    std::optional<QString> bodyText(const QString& commentId) const;
    bool bodyIsItalic(const QString& commentId) const;
    // Shown only; null for a comment out of view.
    RequestTicketAttachmentList* attachmentsOf(const QString& commentId) const;
    RecordCommentComposer* inlineComposer() const { return composer_; }
    // The comment the composer shows under; empty when none.
    QString composerHostId() const { return composerHost_; }

    QString selectedText() const;
    // Selects the whole text of the comment (as a drag over it would).
    void selectTextOf(const QString& commentId);
    // Every card layout made so far.
    int layoutCount() const { return layoutCount_; }
    int contentHeight() const;
    int cardWidth() const;

    // What screen readers and the keyboard reach: each comment or reply shown in view, by
    // (card, body), named by its header and text, its links as its actions.
    std::vector<std::pair<int, int>> shownBodies() const;
    QString accessibleNameOf(int card, int body) const;
    QString accessibleDateOf(int card, int body) const;
    QStringList actionsOf(int card, int body) const;
    void actOn(int card, int body, const QString& label);
    // In viewport coordinates.
    QRect bodyRect(int card, int body) const;
    // The body whose link holds the keyboard focus, (-1, -1) when none.
    std::pair<int, int> focusedBody() const;
    // The label of the link holding the keyboard focus; empty when none.
    QString focusedLinkLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Hit {
        int card = -1;
        int link = -1;
        int body = -1;
        int cursor = -1;
    };
    void layoutCard(CommentCard& card, int width);
    void layoutBody(CommentCard& card, CommentBody& body, int x, int width, int& y);
    void restack();
    // Lays out the stale cards in view and places the live widgets; true when heights moved.
    bool settleVisible();
    void placeLiveWidgets();
    void syncComposer();
    void updateScrollRange();
    std::pair<int, int> visibleRange() const;
    int cardTop(int index) const { return tops_[index]; }
    Hit hitAt(const QPoint& viewportPos) const;
    void activate(const CommentCard& card, const CardLink& link);
    void copySelection() const;
    // The (card, link) holding the keyboard focus, (-1, -1) when none.
    std::pair<int, int> focusedLink() const;
    // Moves the focus to the next (or previous) link of the thread; false past the last
    // (or first) one.
    bool stepLink(bool next);
    void focusLink(int card, int link);
    void announceFocus();

    ProviderContainer& container_;
    RecordCommentThread thread_;
    std::vector<std::unique_ptr<CommentCard>> cards_;
    std::vector<int> tops_;
    int width_ = -1;
    int layoutCount_ = 0;
    QString composerHost_;
    RecordCommentComposer* composer_ = nullptr;
    QHash<QString, RequestTicketAttachmentList*> attachments_;
    RequestTicketAvatarImages* images_ = nullptr;
    QFont nameFont_;
    QFont dateFont_;
    QFont textFont_;
    QFont linkFont_;
    Hit pressed_;
    // The selection: one body's text, between two positions.
    int selCard_ = -1;
    int selBody_ = -1;
    int selAnchor_ = 0;
    int selPos_ = 0;
    bool selecting_ = false;
    // The link holding the keyboard focus: its comment and kind, which outlive relayouts.
    QString focusId_;
    LinkKind focusKind_ = LinkKind::reply;
};

// The sheet's body: the header with the count, then the loading view, the failure or the
// thread.
class CommentSheet : public QWidget {
    Q_OBJECT
public:
    CommentSheet(ProviderContainer& container, RecordCommentThread thread,
                 QWidget* parent = nullptr);
    QString subtitle() const;
    ThreadView* threadView() const { return view_; }
    // Null unless failed.
    ListErrorView* errorView() const { return error_; }
    bool isLoading() const;
    QWidget* header() const { return header_; }

private:
    void refresh();

    ProviderContainer& container_;
    RecordCommentThread thread_;
    QWidget* header_;
    QLabel* subtitle_;
    QStackedLayout* stack_;
    QWidget* loading_;
    ThreadView* view_;
    ListErrorView* error_ = nullptr;
};

// The edits of one comment, each in a bubble whose text can be selected.
class HistorySheet : public QWidget {
    Q_OBJECT
public:
    HistorySheet(ProviderContainer& container, RecordComment comment, RecordCommentThread thread,
                 QWidget* parent = nullptr);
    QString subtitle() const;
    // The contents after each kept change, in order.
    QStringList shownContents() const;
    bool isLoading() const;
    ListErrorView* errorView() const { return error_; }

private:
    void refresh();

    ProviderContainer& container_;
    RecordComment comment_;
    RecordCommentThread thread_;
    QLabel* subtitle_;
    QVBoxLayout* body_;
    QWidget* content_ = nullptr;
    ListErrorView* error_ = nullptr;
    QStringList shown_;
    bool loading_ = true;
};

} // namespace record_comment_sheet
