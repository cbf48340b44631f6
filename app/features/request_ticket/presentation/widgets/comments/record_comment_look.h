#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class CommonButton;
class CommonInkWell;
class ElidedLabel;
class QLabel;
class QVBoxLayout;

// The look of the comment composer and its parts.
enum class RecordCommentLook { ticket };

// The building blocks of the comment composer, the comment sheets and the comment cards.
namespace record_comment_pieces {

// The paste shortcut the paste scope takes on this platform, as its key cap reads.
QString pasteShortcutLabel();

// "Replying to <author>" behind the reply icon, with a small cross that cancels the reply.
class ReplyBanner : public QWidget {
    Q_OBJECT
public:
    ReplyBanner(const QString& authorName, std::function<void()> onCancel,
                QWidget* parent = nullptr);
    QString text() const;
    CommonInkWell* cancelButton() const { return cancel_; }

private:
    ElidedLabel* label_;
    CommonInkWell* cancel_;
};

// A tappable "Attach" with its icon, then the hints "or", the paste key cap and "to paste";
// the parts wrap when space is short.
class AttachLine : public QWidget {
    Q_OBJECT
public:
    AttachLine(RecordCommentLook look, std::function<void()> onPick, QWidget* parent = nullptr);
    CommonInkWell* attachButton() const { return attach_; }
    QLabel* keyCap() const { return keyCap_; }
    // The line as read, its parts joined by blanks.
    QString text() const;

private:
    CommonInkWell* attach_;
    QList<QLabel*> parts_;
    QLabel* keyCap_;
};

// The composer's "Cancel": 36 high on the brand tint, its label in the secondary colour.
CommonButton* makeTicketCancel(const QString& label, std::function<void()> onPress,
                               QWidget* parent = nullptr);
// The composer's "Comment": 36 high on the brand colour with the white comment icon; the label
// is also its tooltip. Disabled without an action; the loading look while busy.
CommonButton* makeTicketComment(const QString& label, bool busy, std::function<void()> onPress,
                                QWidget* parent = nullptr);

// The bar over a comment sheet: a back chevron when given, the title over the subtitle, a red
// cross when given; a thin rule below.
class SheetHeader : public QWidget {
    Q_OBJECT
public:
    SheetHeader(const QString& title, const QString& subtitle, std::function<void()> onClose = {},
                std::function<void()> onBack = {}, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    // Null when not given.
    CommonInkWell* backButton() const { return back_; }
    CommonInkWell* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QLabel* subtitle_;
    CommonInkWell* back_ = nullptr;
    CommonInkWell* close_ = nullptr;
};

// Its child in a rounded box of the light panel colour with a thin neutral border.
class Bubble : public QWidget {
    Q_OBJECT
public:
    // Takes the child over.
    explicit Bubble(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
};

// A small brand-coloured link (medium weight).
class LinkAction : public QWidget {
    Q_OBJECT
public:
    LinkAction(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);
    QString text() const;
    CommonInkWell* well() const { return well_; }

private:
    QLabel* label_;
    CommonInkWell* well_;
};

// A downward chevron and the label in the brand colour, indented a little.
class ViewReplies : public QWidget {
    Q_OBJECT
public:
    ViewReplies(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);
    QString text() const;
    CommonInkWell* well() const { return well_; }

private:
    QLabel* label_;
    CommonInkWell* well_;
};

// Small brand text on a brand-tint pill.
class PillAction : public QWidget {
    Q_OBJECT
public:
    PillAction(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);
    QString text() const;
    CommonInkWell* well() const { return well_; }

private:
    QLabel* label_;
    CommonInkWell* well_;
};

// "View " + the count + " Replies".
QString viewRepliesLabel(int count);

// The replies under one comment card: at most one is shown at once; two or more wait behind
// "View n Replies" until it is tapped, and then all show, each in its bubble, for as long as
// the card lives.
class CommentReplies : public QWidget {
    Q_OBJECT
public:
    using ReplyBuilder = std::function<QWidget*(int index, QWidget* parent)>;
    CommentReplies(int count, ReplyBuilder buildReply, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    int shownReplyCount() const { return static_cast<int>(bubbles_.size()); }
    // Null once expanded, or when there are fewer than two replies.
    ViewReplies* viewReplies() const { return viewReplies_; }
    void expand();

    static constexpr int kIndent = 24;

private:
    int count_;
    ReplyBuilder buildReply_;
    QVBoxLayout* column_;
    bool expanded_ = false;
    ViewReplies* viewReplies_ = nullptr;
    QList<Bubble*> bubbles_;
};

} // namespace record_comment_pieces
