#pragma once

#include "common_widget/painted_text_line.h"
#include "features/conversation/presentation/widgets/bubble/message_footer_elements.h"
#include "features/conversation/presentation/widgets/bubble/message_layout_element.h"
#include "features/conversation/presentation/widgets/bubble/reaction_lobe_bubble_border.h"

#include <QColor>
#include <QFont>
#include <QLayoutItem>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QPainter;
class QVBoxLayout;

// A line of plain text that a layout places as it would a label (its width, the row's
// height, the text left-aligned and centred vertically) and that the control owning the
// layout draws itself (the box its time and marks, the shell the sender's name): every
// bubble shows them, and a control for each costs more to make, polish, lay out and paint
// than the text. Screen readers see it as static text, an element of that control.
class BubbleBoxText final : public MessageLayoutElement, public MessageElementItem {
public:
    // `id` tells the row's texts apart ("clockTime", "senderName"); `font` and `color` come
    // from the row's look, `dpi` is that of the control drawing it; `maxWidth` bounds the
    // room it takes as a label's maximum width does (the text is clipped to it).
    BubbleBoxText(QString id, QString text, QFont font, int dpi, QColor color,
                  int maxWidth = QWIDGETSIZE_MAX);

    const QString& id() const { return id_; }
    const QString& text() const { return text_; }
    const QFont& font() const { return font_; }
    const QColor& color() const { return color_; }

    QSize sizeHint() const override { return size_; }
    QSize minimumSize() const override { return size_; }
    QSize maximumSize() const override;
    void appendElements(std::vector<MessageLayoutElement*>& into) override { into.push_back(this); }

    void paint(QPainter& painter, const MessageRowLook& look) const override;
    QString name() const override { return text_; }

protected:
    void place(const QRect& area) override { rect = area; }

private:
    QString id_;
    QString text_;
    QFont font_;
    QColor color_;
    QSize size_;
    mutable PaintedTextLine line_;
    mutable int lineDpi_ = 0;
};

// A plain outline of the rounded bubble (failed sends, highlights).
struct BubbleOutline {
    QColor color;
    qreal width = 1;

    friend bool operator==(const BubbleOutline&, const BubbleOutline&) = default;
};

// Lays out one bubble row: [leading, the bubble, trailing] aligned to the sender's side,
// then the footer. The bubble is filled with the bubble colour in the lobe shape when one
// is given, else in the rounded shape (15 px corners, 4 px at the bottom corner on the
// sender's side) with the outline. The tick badge sits in the badge gutter on the outer
// side, vertically centred, so its centre is the lobe's centre. The bubble's box is a
// layout of the shell, not a control: the shell paints it and the parts its layouts place
// (the footer's chips, marks and time in the box, the sender's name under it), and the
// box's controls are the shell's children.
class MessageBubbleShell : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QWidget* child = nullptr; // taken over
        bool isMe = false;
        std::optional<QColor> color;    // unset: the semantic bubble colour
        std::optional<int> constraints; // maximum bubble width; unset: 0.4 / 0.85 of the window
        QMargins outerPadding;
        QMargins margin; // side indents of the bubble
        QMargins padding{12, 8, 12, 8};
        QWidget* footer = nullptr;   // taken over
        QWidget* leading = nullptr;  // taken over
        QWidget* trailing = nullptr; // taken over
        std::optional<ReactionLobeBubbleBorder> shape;
        std::optional<BubbleOutline> border;
        QWidget* badge = nullptr; // taken over
        qreal badgeGutter = 0;
        std::function<void(QPoint topLeft, QSize size)> onLongPress;
        std::function<void()> onTap;
    };

    explicit MessageBubbleShell(Inputs inputs, QWidget* parent = nullptr);
    ~MessageBubbleShell() override;

    // The painted bubble's box (with its gutter when a badge is given), in the shell's
    // coordinates; empty before it is laid out.
    QRect boxRect() const;
    // The bubble proper, without the gutter, in the shell's coordinates.
    QRectF bubbleRect() const;
    const std::optional<ReactionLobeBubbleBorder>& shape() const { return shape_; }
    const std::optional<BubbleOutline>& border() const { return border_; }
    QColor fill() const;
    QWidget* badge() const { return badge_; }
    qreal badgeGutter() const { return gutter_; }
    int maximumBubbleWidth() const;
    // The box's content column, made on first use: controls built straight into it (parented
    // to the shell) need no container widget of their own.
    QVBoxLayout* contentColumn();
    // Adds `item` (taken over) under the bubble, across the row.
    void addFooterItem(QLayoutItem* item);
    // The texts the shell draws under the bubble (the sender's name), in layout order.
    QList<const BubbleBoxText*> footerTexts() const;
    // The texts drawn in the box, in layout order; `boxText` finds one by its id.
    QList<const BubbleBoxText*> boxTexts() const;
    const BubbleBoxText* boxText(const QString& id) const;
    // The painted parts in the box (the footer's chips, marks and time), under the bubble
    // (the sender's name and disc), and all of them in layout order, in the shell's
    // coordinates.
    std::vector<MessageLayoutElement*> boxElements() const;
    std::vector<MessageLayoutElement*> footerElements() const;
    std::vector<MessageLayoutElement*> elements() const;
    MessageElementHost& elementHost() { return elements_; }
    // Places `widget` (taken over) beside the bubble after the shell was built, where
    // Inputs::leading (or trailing) would have been, and shows it.
    void addSideWidget(QWidget* widget, bool leading);
    // Hands the bubble box's global top-left corner and size to onLongPress; nothing
    // before the box is laid out.
    void handleLongPress();
    // The rounded shape's corners for the sender's side.
    static BubbleCornerRadii cornersFor(bool isMe);
    // Whether a bubble is framed (not a control alone, nor nothing yet).
    bool framed() const;

protected:
    // A shell framing nothing yet: its subclass frames a bubble (setFrame) or holds a control
    // alone (setBare), and frames anew as its message changes.
    explicit MessageBubbleShell(QWidget* parent);
    // Frames the bubble of `inputs` in place of what the shell held.
    void setFrame(Inputs inputs);
    // Holds `child` (taken over) alone across the shell, with no bubble drawn.
    void setBare(QWidget* child);
    // Shows at once the controls placed in the shell while it shows: they would show only
    // once the event loop turns, and measure as nothing until then. What the frame's layouts
    // measured while it was being filled is forgotten.
    void showPlaced();
    // What the shell held (its layouts and child controls, but windows) leaves it at once
    // and is deleted later: the change may come from a click inside it.
    void dropFrame();

    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class BoxLayout;
    void paintBubble(QPainter& painter);
    void placeBadge();
    void applyWidth();
    // A press, release or context menu on the box (or the badge) as a tap or long press;
    // true when it was taken.
    bool handleBoxPointer(QEvent* event, bool onBadge);

    bool isMe_ = false;
    std::optional<QColor> color_;
    std::optional<int> constraints_;
    std::optional<ReactionLobeBubbleBorder> shape_;
    std::optional<BubbleOutline> border_;
    qreal gutter_ = 0;
    std::function<void(QPoint, QSize)> onLongPress_;
    std::function<void()> onTap_;
    QHBoxLayout* row_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    BoxLayout* box_ = nullptr;
    QVBoxLayout* contentColumn_ = nullptr;
    QPointer<QWidget> badge_;
    bool pressed_ = false;
    MessageElementHost elements_;
};

// A pane of a bubble's column that draws the painted parts its layout places (the footer
// while selecting messages, inside a column of its own).
class MessageElementPane final : public QWidget {
    Q_OBJECT
public:
    explicit MessageElementPane(QWidget* parent = nullptr);

    std::vector<MessageLayoutElement*> elements() const;
    MessageElementHost& elementHost() { return elements_; }

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    MessageElementHost elements_;
};
