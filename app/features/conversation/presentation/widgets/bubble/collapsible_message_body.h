#pragma once

#include "common_widget/delta_content/delta_content_options.h"
#include "common_widget/painted_text_line.h"
#include "features/conversation/presentation/widgets/bubble/message_layout_element.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CollapsibleFadeClip;
class CollapsiblePieces;
class QLabel;
class QPainter;
struct LongBodyFacts;
class ProviderContainer;

// The look of "See More" under a message body: 13 px, weight 600, accent colour.
struct MessageMoreLabelStyle {
    QFont font;
    QColor color;
};
MessageMoreLabelStyle messageMoreLabelStyle(const QWidget* context);

// "See More" / "See Less" in that look, painted by `host` as a label of the text drew it:
// one line at the start of its box, as wide as the text. Pressing it calls `onPress`; without
// one it is inert text, no control.
class MessageMoreElement final : public MessageLayoutElement {
public:
    MessageMoreElement(const QWidget* host, std::function<void()> onPress);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // Takes the look again (the theme changed).
    void restyle();
    // The box the text takes, as a label of it measures.
    QSize sizeHint() const;

    void paint(QPainter& painter, const MessageRowLook& look) const override;
    QString name() const override { return text_; }
    bool isPressable() const override { return bool(onPress_); }
    void press() override;

private:
    const QWidget* host_;
    std::function<void()> onPress_;
    QString text_;
    MessageMoreLabelStyle style_;
    mutable PaintedTextLine line_;
};

// The long-body rule, one pass over the text: every line feed and every escaped "\n" of
// a JSON delta (counted once) is a line break.
int lineBreakCount(QStringView text);
// Characters a body may hold before it is long: 700 at 273 px, scaled by the width.
int longBodyChars(double width);
// More than 12 line breaks, or longer than `limit` both raw and as readable text (the
// readable conversion runs only when the raw text is already over the limit).
bool isLongBody(const QString& text, int limit);

// A message body clamped to 252 px behind "See More" / "See Less" when it is long; a
// short body shows whole. Whether it is open is the message id's presence in
// expandedMessageIdsProvider, so every bubble of that message and a recycled row follow
// the reader's choice.
class CollapsibleMessageBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int clampHeightPx = 252;
    // The clamped body fades out over its last 28 px.
    static constexpr double fadeStart = 224.0 / 252.0;
    // The clamped body shows dimmed as a whole.
    static constexpr double foldedOpacity = 0.7;
    // Between the clamped body and its "See More".
    static constexpr int toggleGapPx = 4;
    // The width judged when the body has none yet.
    static constexpr int unboundedWidthPx = 273;
    // An opened text body longer than this (raw characters) shows in pieces of about
    // pieceChars characters, of which only those near the view have a widget and a layout;
    // shorter ones show whole.
    static constexpr int piecesFromChars = 3 * 2000;
    static constexpr int pieceChars = 2000;

    // Takes `body` over; `text` is the content the decision is made on (raw, as stored).
    CollapsibleMessageBody(ProviderContainer& container, QString messageId, QString text,
                           QWidget* body, QWidget* parent = nullptr);

    // The body now shows another message (a recycled row): judged and opened anew.
    void refill(QString messageId, QString text);

    // The rule at a width (none or 0: unbounded).
    static bool isLongAt(const QString& text, int width);
    // The start of a text body in `font` that the clamp shows at `width`.
    static DeltaLeading leadingFor(const QFont& font, int width);
    // Whether a body cut at `built` shows at `width` all that one cut there would: a cut made
    // for a wider body holds every line a narrower one shows.
    static bool leadingHolds(const std::optional<DeltaLeading>& built, const QFont& font,
                             int width);
    // What an opened text body for `text` renders first: the first piece of one shown in
    // pieces, else all of it (none).
    static std::optional<DeltaLeading> openedLeading(const QString& text);
    // Whether the reader opened the long body of `messageId`; opening or folding it, which
    // every bubble of that message follows.
    static bool isOpened(ProviderContainer& container, const QString& messageId);
    static void setOpened(ProviderContainer& container, const QString& messageId, bool opened);

    bool isLong() const { return long_; }
    bool isExpanded() const { return expanded_; }
    // Clamped: the body fades out over the clip's last 28 px.
    bool isFaded() const;
    // "See More" / "See Less", a painted part of the body; none while the body is not long.
    MessageMoreElement* toggle() const { return long_ ? toggle_.get() : nullptr; }
    MessageElementHost& elementHost() { return elementHost_; }
    QWidget* body() const { return body_; }
    // The clipped box the body is shown in once it has been clamped; none while it never
    // was (a short body is a direct child).
    QWidget* clip() const;

    // Opened and shown in pieces: the pieces under the first one, those of them that have a
    // widget now (the ones near the view), and whether those are all laid out at the
    // current width.
    int pieceCount() const;
    int piecesShown() const;
    bool piecesComplete() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void apply();
    // What a clamped text body renders of its text at `width`; none when it shows whole.
    std::optional<DeltaLeading> leadingAt(int width) const;
    void applyLeading();
    // A label body (a translation) holds only the start the clamp shows while it is folded.
    void applyLabelLeading(QLabel* label);
    bool inPieces() const;
    // Makes or drops the pieces as the body opens or closes.
    void applyPieces();
    static bool showsInPieces(const QString& text);
    // Moves the body into a clip when it is clamped on screen and has none yet.
    void ensureClip();
    void makeClip();
    void toggleExpanded();
    bool longAt(int width) const;
    int bodyHeight(int width) const;
    int visibleBodyHeight(int width) const;
    void layoutChildren();
    void retranslate();
    void applyFade();
    MessageMoreElement* ensureToggle() const;
    std::vector<MessageLayoutElement*> elements() const;
    // Shown exactly while the body is long.
    void showToggle();

    ProviderContainer& container_;
    QString messageId_;
    QString text_;
    CollapsibleFadeClip* clip_ = nullptr;
    CollapsiblePieces* pieces_ = nullptr;
    QPointer<QWidget> body_;
    mutable std::unique_ptr<MessageMoreElement> toggle_;
    // Whether the toggle was shown at the last layout.
    bool toggleShown_ = false;
    MessageElementHost elementHost_;
    bool long_ = false;
    bool expanded_ = false;
    // The rule's answer for the last width asked, so layout passes do not re-run it.
    mutable int judgedWidth_ = -1;
    mutable QString factsOf_;
    mutable std::shared_ptr<LongBodyFacts> facts_;
    mutable QString firstPieceOf_;
    mutable int firstPieceChars_ = 0;
    mutable bool judgedLong_ = false;
    // What a label body was last given: the text it was cut from and the cut (none: whole).
    QString labelTextOf_;
    std::optional<DeltaLeading> labelLeading_;
    bool labelSet_ = false;
};

// Paints the part `area` of a folded body whose clamp is `clamp` (both in the body's
// coordinates, on `painter`): what `draw` paints of it (given a painter in those coordinates
// and the part) goes through a layer that is opaque down to fadeStart and fades out below,
// and shows at foldedOpacity as a whole.
void paintFoldedBody(QPainter& painter, const QRect& area, const QSize& clamp,
                     const std::function<void(QPainter&, const QRect&)>& draw);

// The box a folded body's control shows in: while faded it draws the body through
// paintFoldedBody and holds the body's own paint back.
class CollapsibleFadeClip final : public QWidget {
public:
    explicit CollapsibleFadeClip(QWidget* parent);

    void setBody(QWidget* body);
    bool isFaded() const { return faded_; }
    void setFaded(bool faded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> body_;
    bool faded_ = false;
    bool drawingBody_ = false;
};

// The start of a plain text a folded body shows: at most `leading`'s characters and line
// breaks, never ending inside a surrogate pair.
QString plainLeadingText(const QString& text, const DeltaLeading& leading);
