/*
 * Builds and keeps the inside of a message bubble: the reply quote, the text or its editor, the
 * link card and the attachments, stacked in one column inside a host widget. setInputs stores the
 * new parameters, compares them with the old ones and calls the rebuild methods of the sections
 * they touch. Painted parts are plain objects placed by layout items, while editors, opened bodies
 * and attachments are real child controls. placeIn must give the content a host before parts can
 * be built; rebuilds asked for earlier leave stale flags that placeIn settles. Work that would
 * destroy a slot during layout or a press waits for a zero timer.
 */
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"

#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "core/logging/dev_log.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/offered/file_message_widget.h"
#include "features/conversation/presentation/offered/image_message_widget.h"
#include "features/conversation/presentation/offered/sending_attachment_stack.h"
#include "features/conversation/presentation/providers/link_preview_providers.h"
#include "features/conversation/presentation/utils/message_text_facts.h"
#include "features/conversation/presentation/widgets/attachments/audio_attachment_widget.h"
#include "features/conversation/presentation/widgets/attachments/image_attachment_mosaic.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/attachments/missing_attachment_placeholder.h"
#include "features/conversation/presentation/widgets/attachments/video_message_widget.h"
#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"
#include "features/conversation/presentation/widgets/bubble/inline_message_editor.h"
#include "features/conversation/presentation/widgets/bubble/message_text_element.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"
#include "features/document/domain/document_kind.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/delta/delta_text.h"
#include "shared/theme/message_row_look.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/common/external_link_util.h"
#include "utils/layout/layout_before_show.h"
#include "utils/text/mention_parser.h"

#include "framework/state/provider_container.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Removes every item of `layout` and deletes its widgets, except `keep`.
void clearSection(QLayout* layout, QWidget* keep = nullptr) {
    // takeAt hands ownership of the item to this loop, and a widget item does not own its widget,
    // so both are deleted here. The widget in `keep` loses its place in the layout but stays a
    // child of its parent, ready to be added again. The painted slots have no widget: deleting the
    // item leaves the element they point to for its owner to free.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget && widget != keep) {
            delete widget;
        }
        delete item;
    }
}

// Shows a section that was hidden. One never hidden shows with its parent; show() on a
// control whose window is not on screen yet lays it out at once, at a width nobody paints at.
void revealSection(QWidget* section) {
    if (section->isHidden()) {
        section->show();
    }
}

QVBoxLayout* sectionLayout(QWidget* section, int spacing) {
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Both arguments are taken by value, so they live in the coroutine's frame across the co_await;
// references to the caller's locals would dangle once the caller returned.
QCoro::Task<void> openPreviewLink(QPointer<QWidget> context, QString url) {
    auto opening = ExternalLinkUtil::openSafe(url);
    const bool opened = co_await opening;
    if (opened) {
        co_return;
    }
    devLogAs<ChatReportMessageBubbleContent>(
        QStringLiteral("Failed to open link preview: %1").arg(ExternalLinkUtil::loggableLink(url)));
    // The host may have been destroyed while the link was opening. The QPointer is then null and
    // the failure is logged without a toast.
    if (context) {
        AppToast::Options options;
        options.isError = true;
        AppToast::show(AppLocalizations::orEnglish(context).no_app_found_to_open_this(), options);
    }
}

// Where a painted part stands in the text section: measured and placed as a control of
// that size with that alignment was (Copy: its fixed size at the row's end, in the middle
// of the row's height; See More: its text's width at the row's start, the row's height).
// Owned by the section's layout; it places the element, and tells `placed` when it first
// has a place (the host's Tab stop counts placed parts only).
class ElementSlot final : public QLayoutItem {
public:
    ElementSlot(const QWidget* host, MessageLayoutElement* element, QSize size,
                Qt::Alignment alignment, bool fixedHeight, std::function<void()> placed)
        : QLayoutItem(alignment), host_(host), element_(element), size_(size),
          fixedHeight_(fixedHeight), placed_(std::move(placed)) {}

    QSize sizeHint() const override { return size_; }
    QSize minimumSize() const override { return size_; }
    // Width has no upper limit, so the slot receives the whole row and setGeometry aligns the part
    // inside it. A fixed-height part also caps the height here.
    QSize maximumSize() const override {
        return {QLAYOUTSIZE_MAX, fixedHeight_ ? size_.height() : QLAYOUTSIZE_MAX};
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    QRect geometry() const override { return rect_; }
    // Places the element inside the row that the layout grants. With a row at x 10, y 0, 300 wide
    // and 28 high, and a fixed 24 by 24 part aligned right, x is 10 + 300 - 24 = 286 and y is (28
    // - 24) / 2 = 2. visualAlignment swaps the side in a right-to-left host, where the same part
    // lands at x 10.
    void setGeometry(const QRect& rect) override {
        rect_ = rect;
        const QSize shown(std::min(rect.width(), size_.width()),
                          fixedHeight_ ? std::min(rect.height(), size_.height()) : rect.height());
        const Qt::Alignment side = QStyle::visualAlignment(host_->layoutDirection(), alignment());
        const int x = side & Qt::AlignRight ? rect.x() + rect.width() - shown.width() : rect.x();
        // Read before the new rect is written: only the step from an empty rect to a filled one
        // calls `placed`. Later passes move the part silently, so ordinary resizing does not make
        // the host recount its parts.
        const bool first = element_->rect.isEmpty();
        element_->rect = QRect(QPoint(x, rect.y() + (rect.height() - shown.height()) / 2), shown);
        if (first && !element_->rect.isEmpty() && placed_) {
            placed_();
        }
    }

private:
    const QWidget* host_;
    MessageLayoutElement* element_;
    QSize size_;
    bool fixedHeight_;
    std::function<void()> placed_;
    QRect rect_;
};

// Where the painted body stands in the text section: measured and placed as the control
// that showed it was (its natural width, the height its text takes at the width given, the
// whole width of the section). A server-shortened body was its DeltaContent, which wraps
// down to 80 px; any other was the clamp's box around it, which asks for no minimum.
class TextSlot final : public QLayoutItem {
public:
    TextSlot(MessageTextElement* element, bool bare, std::function<void(int)> placed)
        : element_(element), bare_(bare), placed_(std::move(placed)) {}

    // The preferred size is the text on its natural width, with the height it needs there. The
    // layout asks heightForWidth for the real height once it knows the width.
    QSize sizeHint() const override {
        const int natural = element_->textView().naturalWidth();
        return {natural, element_->textView().heightForWidth(natural)};
    }
    QSize minimumSize() const override {
        if (!bare_) {
            return {0, 0};
        }
        const QSize natural = sizeHint();
        // A server-shortened text 50 px wide asks for at least 50, one 400 px wide for at least
        // 80. The height is that of the natural width.
        return {std::min(natural.width(), 80), natural.height()};
    }
    QSize maximumSize() const override { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return element_->textView().heightForWidth(width);
    }
    bool isEmpty() const override { return false; }
    QRect geometry() const override { return element_->rect; }
    // The element is placed before the callback hears of the width. The callback may only queue a
    // rebuild, since rebuilding here would delete this slot while it is still running.
    void setGeometry(const QRect& rect) override {
        element_->place(rect);
        if (placed_) {
            placed_(rect.width());
        }
    }

private:
    MessageTextElement* element_;
    bool bare_;
    std::function<void(int)> placed_;
};

// Where a folded long body stands in the text section: measured and placed as the clamped
// body's control was (its text's natural width; the text's height up to the clamp, the gap,
// then "See More" at the start of its line), across the section.
class FoldedTextSlot final : public QLayoutItem {
public:
    FoldedTextSlot(MessageTextElement* text, MessageMoreElement* toggle,
                   std::function<void(int)> placed)
        : text_(text), toggle_(toggle), placed_(std::move(placed)) {}

    QSize sizeHint() const override {
        const int natural = text_->textView().naturalWidth();
        // An empty text has a natural width of 0, for which a height makes no sense, so the body's
        // unbounded width stands in.
        return {natural,
                heightForWidth(natural > 0 ? natural : CollapsibleMessageBody::unboundedWidthPx)};
    }
    QSize minimumSize() const override { return {0, 0}; }
    QSize maximumSize() const override { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return clamped(width) + CollapsibleMessageBody::toggleGapPx + toggle_->sizeHint().height();
    }
    bool isEmpty() const override { return false; }
    QRect geometry() const override { return rect_; }
    // Text and toggle are placed together, because the toggle's top depends on how tall the text
    // came out at this width: the shown text height plus the gap. The toggle takes its own size
    // hint and starts at the left edge of the slot.
    void setGeometry(const QRect& rect) override {
        rect_ = rect;
        const int shown = clamped(rect.width());
        text_->place(QRect(rect.topLeft(), QSize(rect.width(), shown)));
        toggle_->rect =
            QRect(rect.topLeft() + QPoint(0, shown + CollapsibleMessageBody::toggleGapPx),
                  toggle_->sizeHint());
        if (placed_) {
            placed_(rect.width());
        }
    }

private:
    // A text shorter than the clamp takes just its own height, so the toggle moves up under it.
    // heightForWidth and setGeometry both use this value; if they differed, the toggle would leave
    // the room reserved for it.
    int clamped(int width) const {
        return std::min(text_->textView().heightForWidth(width),
                        CollapsibleMessageBody::clampHeightPx);
    }

    MessageTextElement* text_;
    MessageMoreElement* toggle_;
    std::function<void(int)> placed_;
    QRect rect_;
};

} // namespace

// The caption's Copy: the copy button's looks at rest, hovered, pressed and focused.
class ChatReportMessageBubbleContent::CopyElement final : public MessageLayoutElement {
public:
    CopyElement(ChatReportMessageBubbleContent* content, QWidget* host)
        : content_(content), host_(host) {}

    // The states rank pressed, hovered, focused, resting, so a focused button under the pointer
    // paints as hovered. Focus needs both tests: the host holds the keyboard focus for its painted
    // parts together, and its focused element tells which of them has it.
    void paint(QPainter& painter, const MessageRowLook&) const override {
        if (pressed) {
            CopyActionButton::paintPressed(painter, rect, host_);
        } else if (hovered) {
            CopyActionButton::paintHovered(painter, rect, host_);
        } else if (host_->hasFocus() && content_->elementHost().focused() == this) {
            CopyActionButton::paintFocused(painter, rect, host_);
        } else {
            CopyActionButton::paintResting(painter, rect, host_);
        }
    }
    QString name() const override { return AppLocalizations::orEnglish(host_).copy(); }
    QString toolTip() const override { return name(); }
    bool isPressable() const override { return true; }
    // Passes the content's current translation, so the button copies the translated text while
    // that is on show and the message's own text otherwise.
    void press() override { content_->copyMessage(content_->translation_); }

private:
    ChatReportMessageBubbleContent* content_;
    QWidget* host_;
};

// The content's column in its host's layout: the host's walk of its layouts takes the
// content's painted parts from it, in the order the content gives them.
class ChatReportMessageBubbleContent::Column final : public QVBoxLayout,
                                                     public MessageElementSource {
public:
    explicit Column(const ChatReportMessageBubbleContent* content) : content_(content) {}

    void appendElements(std::vector<MessageLayoutElement*>& into) const override {
        content_->appendElements(into);
    }

private:
    const ChatReportMessageBubbleContent* content_;
};

namespace {

// The widgets of `layout` and the layouts inside it.
void collectWidgets(const QLayout* layout, QList<QWidget*>& into) {
    // Spacers and painted slots are neither widget nor layout and are skipped. itemAt leaves the
    // items in place, so the column can be walked before it is moved or deleted.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            into.append(widget);
        } else if (const QLayout* inner = item->layout()) {
            collectWidgets(inner, into);
        }
    }
}

} // namespace

// The column starts without a parent, and the text section becomes its child. No painted part or
// control exists until placeIn names a host and setInputs has brought a message, in either order.
ChatReportMessageBubbleContent::ChatReportMessageBubbleContent(ProviderContainer& container,
                                                               QObject* owner)
    : QObject(owner), container_(container), column_(new Column(this)),
      textSection_(new QVBoxLayout) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // A layout rather than a control: every bubble has one, and its controls belong to the
    // content directly.
    textSection_->setContentsMargins(0, 0, 0, 0);
    textSection_->setSpacing(2);
    column_->addLayout(textSection_);
    // The first inputs hide the sections they leave empty. The attachments' section is made
    // when a message first has them: most have none.
}

QLayout* ChatReportMessageBubbleContent::column() const {
    return column_;
}

// Moves the whole column into `column`, whose widget is `host`. The controls are listed before the
// move, because handing them to another parent hides them and their earlier state could no longer
// be told. Painted parts cannot be moved and are built anew when the host differs or when inputs
// arrived while there was none.
void ChatReportMessageBubbleContent::placeIn(QBoxLayout* column, QWidget* host) {
    leaveHost();
    // Moved between the host's children; the painted parts hold the host they were made for.
    const bool moved = builtFor_ != host;
    Q_ASSERT(column_);
    QList<QWidget*> controls;
    collectWidgets(column_, controls);
    QList<QWidget*> shown;
    for (QWidget* control : controls) {
        // A control that was never shown also reports hidden, as its parent may not be on screen
        // yet. Only an explicit hide() sets the attribute, so this keeps out just the controls
        // hidden on purpose, such as an empty attachment section.
        if (!control->isHidden() || !control->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            shown.append(control);
        }
    }
    host_ = host;
    host_->installEventFilter(this);
    // Takes the column's controls over as the host's children.
    column->addLayout(column_);
    // A control handed to another parent hides; those not hidden on purpose show with it.
    for (QWidget* control : shown) {
        if (control->isHidden()) {
            control->show();
        }
    }
    // Without inputs there is nothing to build, and the first setInputs will do it. A return to
    // the same host with nothing stale keeps the parts as they are.
    if (hasInputs_ && (moved || partsStale_)) {
        rebuildPartsForHost();
    }
    builtFor_ = host;
}

// Takes the column out of the host's layout without destroying it. Clearing the parent matters: a
// layout still owned by the old one would be deleted with it. The controls remain children of the
// old host until placeIn hands them on.
void ChatReportMessageBubbleContent::leaveHost() {
    if (host_) {
        host_->removeEventFilter(this);
    }
    if (auto* layout = column_ ? qobject_cast<QLayout*>(column_->parent()) : nullptr) {
        layout->removeItem(column_);
        column_->setParent(nullptr);
    }
    host_ = nullptr;
}

void ChatReportMessageBubbleContent::rebuildPartsForHost() {
    partsStale_ = false;
    // Each section's rebuild tells the host its parts changed; once for them all is enough.
    {
        // The inner block ends the hold before the flag is looked at. Were it still on, the
        // relaidOut() call below would only set the flag again and the host would hear nothing.
        const QScopedValueRollback holding(holdRelaidOut_, true);
        rebuildParts();
    }
    if (relaidOutHeld_) {
        relaidOutHeld_ = false;
        relaidOut();
    }
}

void ChatReportMessageBubbleContent::rebuildParts() {
    // Nothing painted is kept: each part was made for the host it stood in.
    spareText_.reset();
    // Cleared along with the spare, because rebuildText moves `text_` into the spare for reuse and
    // would otherwise refill an element bound to the former host.
    text_.reset();
    rebuildQuote();
    rebuildText();
    // Forces rebuildPreview past its shortcut for an unchanged preview: the data is the same, but
    // the card has to be made for the new host.
    previewSectionSet_ = false;
    rebuildPreview();
    // Attachments are real controls and move along with the host, so they are rebuilt only when a
    // rebuild was asked for while there was no host.
    if (attachmentsStale_) {
        rebuildAttachments();
    }
}

// For callers that can only run inside a placed bubble, such as a painted button. relaidOut and
// stops look the host up themselves, as they may run without one.
MessageElementHost& ChatReportMessageBubbleContent::elementHost() const {
    MessageElementHost* host = MessageElementHost::of(host_);
    Q_ASSERT(host);
    return *host;
}

// Tells the host that the set of painted parts or their places changed, so that it collects them
// again. While held, calls collapse into one flag that rebuildPartsForHost answers once.
void ChatReportMessageBubbleContent::relaidOut() {
    if (holdRelaidOut_) {
        relaidOutHeld_ = true;
        return;
    }
    if (MessageElementHost* host = host_ ? MessageElementHost::of(host_) : nullptr) {
        host->relaidOut();
    }
}

void ChatReportMessageBubbleContent::repaint(const QRect& area) {
    if (!host_) {
        return;
    }
    // An empty area stands for the whole column. Before the first layout the column has no
    // geometry either, and the whole host is repainted.
    const QRect placed = area.isEmpty() ? column_->geometry() : area;
    if (placed.isEmpty()) {
        host_->update();
    } else {
        host_->update(placed);
    }
}

void ChatReportMessageBubbleContent::relayout() {
    column_->invalidate();
}

// Makes the section on first use and stores it in the member passed by reference; the member's
// address tells which section it is. With a quote at index 0 the text is at 1 and the card's
// section goes in at 2; without a quote the text is at 0 and the card's goes in at 1.
QVBoxLayout* ChatReportMessageBubbleContent::attachSection(QVBoxLayout*& section) {
    if (!section) {
        section = new QVBoxLayout;
        section->setContentsMargins(0, 0, 0, 0);
        section->setSpacing(0);
        // The quote above the text; the card under it, above the attachments.
        const int at = &section == &quoteSection_ ? 0 : column_->indexOf(textSection_) + 1;
        column_->insertLayout(at, section);
    }
    return section;
}

// Appended last, which keeps attachments at the bottom: the other sections are inserted around the
// text. It needs a host, which becomes the section's parent.
QWidget* ChatReportMessageBubbleContent::ensureAttachmentSection() {
    if (!attachmentSection_) {
        attachmentSection_ = new QWidget(host_);
        sectionLayout(attachmentSection_, attachmentGapPx);
        column_->addWidget(attachmentSection_);
    }
    return attachmentSection_;
}

ChatReportMessageBubbleContent::~ChatReportMessageBubbleContent() {
    // Cancelled by id, so the delayed preview callback cannot run on a content that is being
    // destroyed.
    container_.timeSource().cancel(previewTimer_);
    // A selecting control goes while the host that hears of it is whole.
    text_.reset();
    quote_.reset();
    card_.reset();
    spareText_.reset();
    // Listed while the column still exists; the controls are children of the host, so deleting the
    // layout would leave them there with nobody to remove them.
    QList<QWidget*> controls;
    if (column_) {
        collectWidgets(column_, controls);
    }
    leaveHost();
    delete column_.data();
    // The controls go with the content, later: it may go from a click inside one.
    for (QWidget* control : controls) {
        // Hidden at once, since the deferred deletion runs only after control returns to the event
        // loop and the control would stay visible until then.
        control->hide();
        control->deleteLater();
    }
}

const QString& ChatReportMessageBubbleContent::voiceMessagePlaceholder() {
    static const QString text = QStringLiteral("\U0001F3A4 Voice message");
    return text;
}

// The voice placeholder counts as no caption, so such a message gets no Copy button and no text
// body, just its attachments.
bool ChatReportMessageBubbleContent::hasCaption(const ChatMessage& message) {
    return !message.content.isEmpty() && message.content != voiceMessagePlaceholder();
}

bool ChatReportMessageBubbleContent::sameOutsideReactions(const ChatMessage& a,
                                                          const ChatMessage& b) {
    if (a.reactions == b.reactions && a.reactsCount == b.reactsCount) {
        return a == b;
    }
    // Compares the messages with their reactions made equal. If only the reaction count went from
    // 2 to 3, the patched copy equals `b`, the result is true and setInputs leaves the costly body
    // alone. If the text changed too, the copies still differ.
    ChatMessage reacted = a;
    reacted.reactions = b.reactions;
    reacted.reactsCount = b.reactsCount;
    return reacted == b;
}

// Only a text message swaps its body for the editor. A caption of another message type stays
// visible while `isEditing` is set, although quote and link card hide for it as well.
bool ChatReportMessageBubbleContent::editingText() const {
    return params_.isEditing && params_.message.messageType == MessageType::text;
}

// Takes over new parameters and rebuilds what they change. The old values are copied first, since
// the comparisons below run after the members are overwritten. Derived state (preview, report
// body, editor text) must be ready before the rebuild methods, which read it.
void ChatReportMessageBubbleContent::setInputs(const ChatReportMessageBubble::Params& params,
                                               bool isOwn, const TextTranslationView& translation) {
    const bool first = !hasInputs_;
    const ChatReportMessageBubble::Params old = params_;
    const bool oldOwn = isOwn_;
    const TextTranslationView oldTranslation = translation_;
    params_ = params;
    isOwn_ = isOwn;
    translation_ = translation;
    hasInputs_ = true;

    bool textChanged = first || old.message.content != params_.message.content;
    if (first) {
        recomputePreview();
        recomputeReportBody();
    } else if (textChanged) {
        recomputePreview();
        recomputeReportBody();
    } else if (old.isReport != params_.isReport) {
        recomputeReportBody();
    }

    const bool editingOn = params_.isEditing && (first || !old.isEditing);
    if (editingOn) {
        if (params_.message.seeMore) {
            // Set before the callback, so that inputs delivered from inside it already find the
            // flag. Editing a shortened message goes in two steps: this call asks for the full
            // text, and the later call whose message no longer has `seeMore` fills the editor and
            // clears the flag.
            awaitingFullText_ = true;
            if (params_.onSeeMore) {
                params_.onSeeMore();
            }
        } else {
            // Runs before rebuildText, which creates the editor from the text prepared here.
            seedEditor();
        }
    } else if (awaitingFullText_ && old.message.seeMore && !params_.message.seeMore) {
        seedEditor();
        awaitingFullText_ = false;
    }
    if (!params_.isEditing) {
        awaitingFullText_ = false;
    }

    const bool contentChanged =
        first || !sameOutsideReactions(old.message, params_.message) ||
        old.isEditing != params_.isEditing || old.allowCopy != params_.allowCopy ||
        old.allowImageEditing != params_.allowImageEditing || old.isReport != params_.isReport ||
        old.slug != params_.slug || old.conversationId != params_.conversationId ||
        oldOwn != isOwn_ || !(oldTranslation == translation_) || editingOn;
    // Callbacks cannot be compared, only their presence can. It counts here because a quote
    // without a tap callback is built without a jump.
    if (contentChanged || bool(old.onReplyQuoteTap) != bool(params_.onReplyQuoteTap)) {
        rebuildQuote();
    }
    if (contentChanged) {
        rebuildText();
        rebuildAttachments();
        // Starting or ending an edit hides or brings back the link card. When the text changed as
        // well, recomputePreview has already followed the new link.
        if (!textChanged && old.isEditing != params_.isEditing) {
            followPreview();
        }
    } else if (editor_) {
        // Saving alone is no content change: the editor only switches its state, and the text
        // typed so far and the cursor stay.
        editor_->setState(awaitingFullText_, params_.isSavingEdit);
    }
}

// Starts over for the current text. The old timer goes first, or it would declare the new link
// ready too early. After the delay the callback marks the link ready and follows it; the call at
// the end shows an already known card without waiting, and drops the card of a text that has no
// link.
void ChatReportMessageBubbleContent::recomputePreview() {
    container_.timeSource().cancel(previewTimer_);
    previewTimer_ = 0;
    previewReady_ = false;
    // A copy: the facts object is held only by the pointer this statement hands back.
    const QString url = messageTextFactsFor(params_.message.content)->previewUrl();
    previewUrl_ = url.isEmpty() ? std::nullopt : std::optional<QString>(url);
    if (previewUrl_) {
        previewTimer_ = container_.timeSource().singleShot(previewDelayMs, this, [this] {
            previewTimer_ = 0;
            previewReady_ = true;
            followPreview();
        });
    }
    followPreview();
}

// Splits a report into its from and to moments and the remaining source; any other message becomes
// a source with no moments. `rangeOnly_` means that a moment is present and the rest has no
// visible text: a report with a start and a body of blanks builds no text body.
void ChatReportMessageBubbleContent::recomputeReportBody() {
    reportBody_ = params_.isReport
                      ? ReportDateLine::splitSource(params_.message.content)
                      : ReportSplitSource{std::nullopt, params_.message.content, std::nullopt};
    const bool hasMoment = reportBody_.from.has_value() || reportBody_.to.has_value();
    const QString body = reportBody_.source.value_or(params_.message.content);
    rangeOnly_ = hasMoment && messageTextFactsFor(body)->plainText().trimmed().isEmpty();
}

// Turns mention tokens into readable names and records how to turn them back. If a token fills
// positions 3 to 20 of the plain text and stands for "@Ana", the loop appends characters 0 to 2,
// then "@Ana", stores "@Ana" with the original token, and goes on from 20. The tail after the last
// token is appended at the end.
QString ChatReportMessageBubbleContent::editableText(const QString& content,
                                                     QHash<QString, QString>& tokens) {
    const QString plain = messageTextFactsFor(content)->plainText();
    QString display;
    MentionTokenScanner scanner(plain);
    qsizetype at = 0;
    while (const std::optional<MentionTokenMatch> match = scanner.next(at)) {
        display += QStringView(plain).mid(at, match->start - at);
        const QString shown = match->sigil(plain) + match->name(plain).toString();
        tokens.insert(shown, plain.mid(match->start, match->end - match->start));
        display += shown;
        at = match->end;
    }
    display += QStringView(plain).mid(at);
    return display;
}

QString
ChatReportMessageBubbleContent::restoreMentionTokens(const QString& text,
                                                     const QHash<QString, QString>& tokens) {
    QStringList shown = tokens.keys();
    // Longest first, because a hash has no useful order and one name can begin another: replacing
    // "@Ana" first would break up "@Ana Maria", which could then no longer be found.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString restored = text;
    for (const QString& display : shown) {
        restored.replace(display, tokens.value(display));
    }
    return restored;
}

// Overwrites whatever the editor holds with the message's current text and puts the cursor at its
// end. Without an editor the text waits in `editText_` until rebuildSectionParts makes one.
void ChatReportMessageBubbleContent::seedEditor() {
    mentionTokens_.clear();
    editText_ = editableText(params_.message.content, mentionTokens_);
    if (editor_) {
        editor_->field()->setPlainText(editText_);
        editor_->field()->moveCursor(QTextCursor::End);
    }
}

QPlainTextEdit* ChatReportMessageBubbleContent::editField() const {
    return editor_ ? editor_->field() : nullptr;
}

MessageLayoutElement* ChatReportMessageBubbleContent::copyElement() const {
    return copy_.get();
}

MessageMoreElement* ChatReportMessageBubbleContent::seeMoreElement() const {
    return seeMore_.get();
}

std::vector<MessageLayoutElement*> ChatReportMessageBubbleContent::elements() const {
    std::vector<MessageLayoutElement*> all;
    appendElements(all);
    return all;
}

// Lists the painted parts from top to bottom as the column stacks them; absent ones are skipped.
// Controls are not listed, as the host finds those as its children. The pointers belong to this
// content and last until the section concerned is rebuilt.
void ChatReportMessageBubbleContent::appendElements(std::vector<MessageLayoutElement*>& all) const {
    if (quote_) {
        quote_->appendElements(all);
    }
    if (copy_) {
        all.push_back(copy_.get());
    }
    if (text_ && !text_->widget()) {
        // While it selects, its control stands for it.
        all.push_back(text_.get());
    }
    if (foldToggle_) {
        all.push_back(foldToggle_.get());
    }
    if (seeMore_) {
        all.push_back(seeMore_.get());
    }
    if (card_) {
        all.push_back(card_->element());
    }
}

std::vector<MessageLayoutElement*> ChatReportMessageBubbleContent::stops() const {
    std::vector<MessageLayoutElement*> own;
    MessageElementHost* host = host_ ? MessageElementHost::of(host_) : nullptr;
    if (!host) {
        return own;
    }
    // The host's stops cover the whole row, footer included. Those that are not parts of this
    // content are dropped, and the rest keep the host's order.
    const std::vector<MessageLayoutElement*> parts = elements();
    for (MessageLayoutElement* stop : host->stops()) {
        if (std::find(parts.begin(), parts.end(), stop) != parts.end()) {
            own.push_back(stop);
        }
    }
    return own;
}

// Watches the host on behalf of the painted parts, which receive no events themselves. Returning
// true keeps an event from the host, which happens only when the text used a mouse event or a
// context menu was asked for on the painted body.
bool ChatReportMessageBubbleContent::eventFilter(QObject* watched, QEvent* event) {
    if (watched != host_.data()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
        // The window's size class decides selection; it may differ from the last build's.
        if (text_) {
            text_->rebuild();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (text_ && text_->handleMouse(static_cast<QMouseEvent*>(event))) {
            return true;
        }
        break;
    case QEvent::ContextMenu:
        // The body's clicks never reach a menu of the row, as its control's did not.
        if (text_ && !text_->widget() &&
            text_->rect.contains(static_cast<QContextMenuEvent*>(event)->pos())) {
            event->accept();
            return true;
        }
        break;
    case QEvent::LanguageChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        hostChanged(event);
        break;
    default:
        break;
    }
    return false;
}

// The body is either a painted element or, once opened, a DeltaContent control. The result is null
// for a translation, which shows in a plain label, and when there is no body.
const DeltaTextView* ChatReportMessageBubbleContent::textView() const {
    if (text_) {
        return &text_->textView();
    }
    return textContent_ ? &textContent_->textView() : nullptr;
}

DeltaContent* ChatReportMessageBubbleContent::textWidget() const {
    return text_ ? text_->widget() : textContent_.data();
}

void ChatReportMessageBubbleContent::textChanged() {
    textSection_->invalidate();
    relayout();
    repaint();
}

// Tells whether the body as built still suits `width`. Opened and translated bodies and
// server-shortened ones need no check. A body folded at 300 px that is no longer long at 600 gives
// false, as does an unfolded one that has become long.
bool ChatReportMessageBubbleContent::textBuiltFor(int width) const {
    if (!text_ || params_.message.seeMore) {
        return true;
    }
    const bool isLong = CollapsibleMessageBody::isLongAt(text_->options().content, width);
    // A fold whose cut holds what this width shows is kept: building it again would only
    // shape less of what it hides.
    return isLong == text_->isFolded() &&
           (!isLong ||
            CollapsibleMessageBody::leadingHolds(text_->options().leading, host_->font(), width));
}

void ChatReportMessageBubbleContent::textPlaced(int width) {
    if (width == textWidth_) {
        return;
    }
    // Stored even when nothing is rebuilt, since buildTextPart judges length and cut by the last
    // width the text was given.
    textWidth_ = width;
    if (longRebuildQueued_ || textBuiltFor(width)) {
        return;
    }
    // Long (or no longer) at this width, or folded at another cut: built again once layout
    // is over, if the width it then has still asks for it (a pass at a passing width
    // does not).
    longRebuildQueued_ = true;
    // The slot calls this from within setGeometry, so the rebuild must wait until the pass is
    // over. The queued flag makes several passes share one timer, and the check inside it uses the
    // latest width.
    QTimer::singleShot(0, this, [this] {
        longRebuildQueued_ = false;
        if (!textBuiltFor(textWidth_)) {
            rebuildText();
        }
    });
}

QLabel* ChatReportMessageBubbleContent::translatedText() const {
    return translatedText_;
}

QWidget* ChatReportMessageBubbleContent::updateButton() const {
    return editor_ ? editor_->updateButton() : nullptr;
}

QWidget* ChatReportMessageBubbleContent::cancelButton() const {
    return editor_ ? editor_->cancelButton() : nullptr;
}

void ChatReportMessageBubbleContent::submitEdit() {
    // Nothing is sent while a save is running or the full text is still awaited, when the field
    // does not yet hold the whole message. Otherwise the names in the field become mention tokens
    // again before the callback gets the text.
    if (!editor_ || params_.isSavingEdit || awaitingFullText_ || !params_.onSubmitEdit) {
        return;
    }
    params_.onSubmitEdit(restoreMentionTokens(editor_->field()->toPlainText(), mentionTokens_));
}

// Replaces everything in the text section. The opened body or the painted text is first set aside
// as a spare, the section is cleared except for the editor, and buildTextPart takes a spare back
// if the new body is of the same kind. Whatever is left over is deleted at the end.
void ChatReportMessageBubbleContent::rebuildText() {
    if (!host_) {
        // Built where it is next placed.
        partsStale_ = true;
        return;
    }
    // The message body is the costly part: kept aside and refilled when it shows again.
    if (collapsible_ && textContent_ &&
        static_cast<CollapsibleMessageBody*>(collapsible_.data())->body() == textContent_) {
        spareBody_ = static_cast<CollapsibleMessageBody*>(collapsible_.data());
        // Taken out of the layout so that clearSection does not meet it and delete it.
        textSection_->removeWidget(spareBody_);
    }
    spareText_ = std::move(text_);
    clearSection(textSection_, editor_);
    rebuildTextSection();
    // Not taken (an editor, a translation, no caption): it goes as the rest did.
    delete spareBody_.data();
    spareText_.reset();
}

void ChatReportMessageBubbleContent::rebuildTextSection() {
    // The section's slots went with the section; their parts go with them.
    copy_.reset();
    seeMore_.reset();
    foldToggle_.reset();
    text_.reset();
    // Followed again while the new text is long.
    expansion_.close();
    rebuildSectionParts();
    relaidOut();
    repaint();
}

void ChatReportMessageBubbleContent::rebuildSectionParts() {
    QVBoxLayout* column = textSection_;
    if (editingText()) {
        if (!editor_) {
            // Made once per edit and kept through later rebuilds, so that typed text survives
            // them. Both callbacks read the parameters when pressed, not when the editor was made.
            editor_ = new InlineMessageEditor(
                [this] {
                    if (params_.onCancelEdit) {
                        params_.onCancelEdit();
                    }
                },
                [this] { submitEdit(); }, host_);
            editor_->field()->setPlainText(editText_);
            editor_->field()->moveCursor(QTextCursor::End);
        }
        editor_->setState(awaitingFullText_, params_.isSavingEdit);
        column->addWidget(editor_);
        return;
    }
    delete editor_;
    // Without a caption the section stays empty: no Copy, no body and no "See More".
    if (!hasCaption(params_.message)) {
        return;
    }
    if (params_.allowCopy) {
        copy_ = std::make_unique<CopyElement>(this, host_);
        column->addItem(new ElementSlot(host_, copy_.get(), CopyActionButton::restingSize(),
                                        Qt::AlignRight, true, [this] { relaidOut(); }));
    }
    buildTextPart(column);
}

// Chooses how the text shows. A translation on display becomes a wrapped label and ends the
// method, without a server "See More". Otherwise the body is painted whole when short or
// server-shortened, painted folded when long and not opened, and a real control when long and
// opened.
void ChatReportMessageBubbleContent::buildTextPart(QVBoxLayout* column) {
    const ChatMessage& message = params_.message;
    if (translation_.translation && !translation_.showingOriginal) {
        auto* label = new QLabel(translation_.translation->text, host_);
        label->setWordWrap(true);
        QFont font = withTextStyle(label->font(), appTextTheme(label).bodyMedium);
        label->setFont(font);
        if (params_.allowCopy) {
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        translatedText_ = label;
        column->addWidget(withCollapsibleBody(label, translation_.translation->text));
        return;
    }
    const QString body = reportBody_.source.value_or(message.content);
    if (!rangeOnly_) {
        DeltaContentOptions options;
        options.content = body;
        options.messageId = message.id;
        QTextCharFormat style;
        style.setProperty(QTextFormat::FontPixelSize, 14);
        style.setForeground(host_->palette().color(QPalette::WindowText));
        options.style = style;
        MentionProfiles profiles;
        for (const MessageMention& mention : message.mentions) {
            profiles.insert(mention.userId, mention.profile);
        }
        options.mentionProfiles = profiles;
        options.chipsInPreview = false;
        options.chipVerticalPadding = 2.0;
        options.selectable = params_.allowCopy;
        options.alwaysSelectable = false;
        options.reuseRendering = true;
        // A server-shortened text shows whole, a short one needs no clamp and a long one
        // shows folded: each is a painted part of the content.
        const bool isLong = !message.seeMore && CollapsibleMessageBody::isLongAt(body, textWidth_);
        // Only a long text has a folded and an opened form, so only then is a change in the opened
        // messages of interest.
        if (isLong) {
            followExpansion();
        }
        if (!isLong || !isExpanded()) {
            if (isLong) {
                // Folded from its first rendering: a long text is never laid out whole to be
                // cut.
                options.leading = CollapsibleMessageBody::leadingFor(
                    host_->font(),
                    textWidth_ > 0 ? textWidth_ : CollapsibleMessageBody::unboundedWidthPx);
            }
            // The spare already belongs to this host and calls back into this content, so it needs
            // only its new fold state and options. rebuildParts drops the spare when the host
            // changes.
            if (spareText_) {
                text_ = std::move(spareText_);
                text_->setFolded(isLong);
                text_->setOptions(std::move(options));
            } else {
                text_ = std::make_unique<MessageTextElement>(container_, std::move(options), host_,
                                                             [this] { textChanged(); });
                text_->setFolded(isLong);
            }
            if (isLong) {
                foldToggle_ = std::make_unique<MessageMoreElement>(host_, [this] { openFold(); });
                foldToggle_->setText(AppLocalizations::orEnglish(host_).see_more());
                // Unlike the other slots this one reports to the host on every placement, because
                // the toggle is moved together with the text and its place depends on the text's
                // height.
                column->addItem(
                    new FoldedTextSlot(text_.get(), foldToggle_.get(), [this](int width) {
                        textPlaced(width);
                        relaidOut();
                    }));
            } else {
                column->addItem(new TextSlot(text_.get(), message.seeMore,
                                             [this](int width) { textPlaced(width); }));
            }
        } else {
            // Opened: a control, which shows a very long text in pieces near the view and
            // folds it again from its "See Less".
            options.leading = CollapsibleMessageBody::openedLeading(body);
            // `textContent_` is still the body inside the spare, so the new options go to it and
            // the clamp learns the message and text they belong to. Clearing `spareBody_`
            // afterwards keeps rebuildText from deleting the body just put back.
            if (spareBody_) {
                // Same kind of body: refilled in place rather than rebuilt.
                textContent_->setOptions(std::move(options));
                spareBody_->refill(message.id, body);
                collapsible_ = spareBody_;
                spareBody_ = nullptr;
                column->addWidget(collapsible_);
            } else {
                textContent_ = new DeltaContent(&container_, std::move(options), host_);
                column->addWidget(withCollapsibleBody(textContent_, body));
            }
        }
    }
    // Stands apart from the body's choice, so it also follows a report whose body is left out.
    // Without a callback the element is made with an empty click handler.
    if (message.seeMore) {
        std::function<void()> onClick;
        if (params_.onSeeMore) {
            onClick = [this] { handleServerSeeMore(); };
        }
        seeMore_ = std::make_unique<MessageMoreElement>(host_, std::move(onClick));
        seeMore_->setText(AppLocalizations::orEnglish(host_).see_more());
        column->addItem(new ElementSlot(host_, seeMore_.get(), seeMore_->sizeHint(), Qt::AlignLeft,
                                        false, [this] { relaidOut(); }));
    }
}

// A server-shortened text is returned bare: it has its own "See More", and a clamp would add a
// second one. Any other body gets the clamp, which becomes the widget the caller must add to the
// section.
QWidget* ChatReportMessageBubbleContent::withCollapsibleBody(QWidget* body, const QString& text) {
    if (params_.message.seeMore) {
        collapsible_ = nullptr;
        return body;
    }
    collapsible_ = new CollapsibleMessageBody(container_, params_.message.id, text, body, host_);
    return collapsible_;
}

void ChatReportMessageBubbleContent::handleServerSeeMore() {
    if (!params_.onSeeMore) {
        return;
    }
    // Marked as opened before the full text is asked for. When it arrives without `seeMore` and
    // proves long, isExpanded is already true and buildTextPart shows it open, so a single press
    // is enough.
    CollapsibleMessageBody::setOpened(container_, params_.message.id, true);
    params_.onSeeMore();
}

bool ChatReportMessageBubbleContent::isExpanded() const {
    return CollapsibleMessageBody::isOpened(container_, params_.message.id);
}

void ChatReportMessageBubbleContent::openFold() {
    // The listener opens the body, this bubble's and every other of the message.
    CollapsibleMessageBody::setOpened(container_, params_.message.id, true);
}

void ChatReportMessageBubbleContent::followExpansion() {
    if (expansion_.isActive()) {
        return;
    }
    // Fires on a change for any message, so both branches compare this message's state with what
    // is built: a painted fold that is now open, or an opened body that is now folded. Everything
    // else is ignored.
    expansion_ = container_.listen(expandedMessageIdsProvider, [this] {
        const bool open = isExpanded();
        if (text_ && text_->isFolded() && open) {
            // Opened from a painted part, which the host lets go with the row.
            rebuildText();
        } else if (collapsible_ && textContent_ && !translatedText_ && !open &&
                   !foldRebuildQueued_) {
            // Folded from the opened body's own "See Less": built again once its press is
            // over, as a painted fold.
            foldRebuildQueued_ = true;
            QTimer::singleShot(0, this, [this] {
                foldRebuildQueued_ = false;
                // Checked again, since the body may have been reopened or replaced between the
                // press and this timer.
                if (collapsible_ && textContent_ && !isExpanded()) {
                    rebuildText();
                }
            });
        }
    });
}

// Builds the clipboard text from what is on display: the translation if shown, else the report's
// source, else the message. Mentions are stripped, and the second trim removes blanks this leaves
// at the ends. A report with both moments and the source "Done" gives a from line, a to line and
// then "Done"; a translation gets no such lines.
QString ChatReportMessageBubbleContent::copyText(const TextTranslationView& translation,
                                                 const ReportSplitSource& reportBody,
                                                 const QString& messageText,
                                                 const AppLocalizations& texts) {
    const bool translated = translation.translation && !translation.showingOriginal;
    const QString source =
        translated ? translation.translation->text : reportBody.source.value_or(messageText);
    const QString text =
        stripMentionTokens(messageTextFactsFor(source.trimmed())->plainText()).trimmed();
    // Tested before the header is added, so a report with moments but no text yields an empty
    // result rather than bare lines.
    if (text.isEmpty()) {
        return {};
    }
    QString header;
    if (!translated) {
        if (reportBody.from) {
            header +=
                texts.conversationTexts().bubble_copy_from() + reportBody.from->label() + u'\n';
        }
        if (reportBody.to) {
            header += texts.conversationTexts().bubble_copy_to() + reportBody.to->label() + u'\n';
        }
    }
    return header + text;
}

void ChatReportMessageBubbleContent::copyMessage(const TextTranslationView& translation) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(host_);
    const QString text = copyText(translation, reportBody_, params_.message.content, texts);
    // With nothing to copy the clipboard keeps its content and no success toast appears.
    if (text.isEmpty()) {
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    AppToast::Options options;
    options.isSuccess = true;
    AppToast::show(texts.message_copied(), options);
}

void ChatReportMessageBubbleContent::openLinkPreview(const QString& url) {
    const QString trimmed = url.trimmed();
    const QUrl parsed(trimmed, QUrl::StrictMode);
    // Strict parsing rejects malformed addresses, and the scheme test drops those that name only a
    // host or path, which parse as relative URLs. Such a press does nothing.
    if (trimmed.isEmpty() || !parsed.isValid() || parsed.scheme().isEmpty()) {
        return;
    }
    QCoro::Task<void> opening = openPreviewLink(QPointer<QWidget>(host_), trimmed);
}

// Decides whether the card's data is followed at all: there must be a link, no edit going on, and
// either the delay is over or the data exists already. The old subscription is closed first, as it
// may belong to another link. rebuildPreview comes last because it reads data only through an
// active subscription, and thus removes the card when there is none.
void ChatReportMessageBubbleContent::followPreview() {
    previewSubscription_.close();
    if (previewUrl_ && !params_.isEditing &&
        (previewReady_ || container_.exists(linkPreviewProvider(*previewUrl_)))) {
        // Before the delay only a card fetched earlier shows; following it then starts no
        // fetch, since it exists already.
        previewSubscription_ =
            container_.listen(linkPreviewProvider(*previewUrl_), [this] { rebuildPreview(); });
    }
    rebuildPreview();
}

// Builds the quote of the message replied to, or removes it when there is none or the message is
// being edited. The emptied section stays in the column for reuse.
void ChatReportMessageBubbleContent::rebuildQuote() {
    if (!host_) {
        partsStale_ = true;
        return;
    }
    // The slot goes with the section's items; the quote after it.
    while (QLayoutItem* item = quoteSection_ ? quoteSection_->takeAt(0) : nullptr) {
        delete item;
    }
    quote_.reset();
    const ChatMessage& message = params_.message;
    if (!params_.isEditing && message.replyTo) {
        const ChatMessage& quoted = *message.replyTo;
        std::function<void()> jump;
        if (params_.onReplyQuoteTap) {
            jump = [this] {
                // The jump may show this row another message: the current callback, kept.
                const ChatReportMessageBubble::Callback tap = params_.onReplyQuoteTap;
                if (tap) {
                    tap();
                }
            };
        }
        quote_ = std::make_unique<ReplyMessageWidget>(
            container_, host_, quoted.senderName, quoted.content, quoted.attachments,
            std::move(jump), replyQuoteMentionProfiles(quoted.mentions), [this] {
                // The quote is made before its section is attached, so on the first build this
                // callback could run while there is no section.
                if (quoteSection_) {
                    quoteSection_->invalidate();
                }
                relayout();
                repaint();
            });
        QVBoxLayout* section = attachSection(quoteSection_);
        section->addItem(quote_->item());
        // As far below the quote as the bubble's column spaces its parts.
        section->addSpacing(ChatReportMessageBubble::columnSpacingPx);
    }
    relaidOut();
    repaint();
}

void ChatReportMessageBubbleContent::rebuildPreview() {
    if (!host_) {
        partsStale_ = true;
        return;
    }
    std::optional<LinkPreview> preview;
    // No card shows without an active subscription, even if data exists. Loading, a failed fetch,
    // a null result and a preview without content all leave `preview` empty.
    if (previewSubscription_.isActive() && previewUrl_) {
        const auto& value = container_.read(linkPreviewProvider(*previewUrl_)).state();
        if (const auto* fetched = value.valueOrNull();
            fetched && *fetched && (*fetched)->hasContent()) {
            preview = **fetched;
        }
    }
    // The provider also reports changes that alter nothing visible, such as going from loading to
    // an empty result. Keeping the card then saves a new layout.
    if (previewSectionSet_ && preview == shownPreview_ && (card_ || !preview)) {
        return;
    }
    previewSectionSet_ = true;
    shownPreview_ = preview;
    // The slot goes with the section's items; the card after it.
    while (QLayoutItem* item = previewSection_ ? previewSection_->takeAt(0) : nullptr) {
        delete item;
    }
    card_.reset();
    if (preview) {
        // Copied for the callback, which runs long after the local preview is gone.
        const QString target = preview->url;
        card_ = std::make_unique<LinkPreviewCard>(container_, host_, *preview,
                                                  [this, target] { openLinkPreview(target); });
        attachSection(previewSection_)->addItem(card_->item());
    }
    if (previewSection_) {
        previewSection_->invalidate();
    }
    relayout();
    relaidOut();
    repaint();
}

// Rebuilds the section's controls from the message. With neither attachments nor a placeholder, an
// existing section is emptied and hidden, and none is made for a message that never had one. A
// message being sent shows its own preview stacks instead of the finished widgets.
void ChatReportMessageBubbleContent::rebuildAttachments() {
    if (!host_) {
        attachmentsStale_ = true;
        return;
    }
    attachmentsStale_ = false;
    const ChatMessage& message = params_.message;
    // An image, file or audio message that has not failed but lists no attachments shows a
    // placeholder instead of an empty bubble.
    const bool placeholder =
        message.status != MessageStatus::failed &&
        (message.messageType == MessageType::image || message.messageType == MessageType::file ||
         message.messageType == MessageType::audio);
    if (message.attachments.isEmpty() && !placeholder) {
        if (attachmentSection_) {
            clearSection(attachmentSection_->layout());
            attachmentSection_->hide();
        }
        return;
    }
    clearSection(ensureAttachmentSection()->layout());
    auto* column = static_cast<QVBoxLayout*>(attachmentSection_->layout());
    if (!message.attachments.isEmpty()) {
        // The text section has no gap below it, so one is added under a visible caption; the
        // editor gets none.
        if (hasCaption(message) && !editingText()) {
            column->addSpacing(attachmentGapPx);
        }
        if (message.status == MessageStatus::sending) {
            buildSendingPreview(column);
        } else {
            buildAttachmentColumn(column);
        }
    } else {
        column->addWidget(
            new MissingAttachmentPlaceholder(container_, message, true, true, attachmentSection_),
            0, Qt::AlignLeft);
    }
    if (column->count() > 0) {
        revealSection(attachmentSection_);
    } else {
        attachmentSection_->hide();
    }
}

// Two or more images of a message with an auto-delete time share a mosaic, followed by the other
// attachments. With such a time, three images and a document give one mosaic and one file widget;
// without it they give four widgets in message order. A single image is never put in a mosaic.
void ChatReportMessageBubbleContent::buildAttachmentColumn(QVBoxLayout* column) {
    const ChatMessage& message = params_.message;
    QList<Attachment> mosaicImages;
    if (message.autoDeleteSeconds) {
        for (const Attachment& attachment : message.attachments) {
            if (attachment.type == AttachmentType::image) {
                mosaicImages << attachment;
            }
        }
    }
    if (mosaicImages.size() < 2) {
        for (const Attachment& attachment : message.attachments) {
            column->addWidget(attachmentWidget(attachment), 0, Qt::AlignLeft);
        }
        return;
    }
    ImageAttachmentMosaic::Inputs inputs;
    inputs.images = mosaicImages;
    inputs.isOwn = isOwn_;
    inputs.slug = params_.slug;
    inputs.messageId = message.id;
    inputs.autoDeleteSeconds = message.autoDeleteSeconds;
    inputs.allowImageEditing = params_.allowImageEditing;
    column->addWidget(new ImageAttachmentMosaic(container_, std::move(inputs), attachmentSection_),
                      0, Qt::AlignLeft);
    for (const Attachment& attachment : message.attachments) {
        if (attachment.type != AttachmentType::image) {
            column->addWidget(attachmentWidget(attachment), 0, Qt::AlignLeft);
        }
    }
}

// Picks the widget by attachment type. What is neither image nor audio is judged by file name and
// URL: a video gets the video widget, the rest the file widget. An empty slug is passed on as
// absent.
QWidget* ChatReportMessageBubbleContent::attachmentWidget(const Attachment& attachment) {
    const ChatMessage& message = params_.message;
    const std::optional<QString> slug =
        params_.slug.isEmpty() ? std::nullopt : std::optional<QString>(params_.slug);
    switch (attachment.type) {
    case AttachmentType::image: {
        ImageMessageWidget::Inputs inputs;
        inputs.attachment = attachment;
        inputs.isOwn = isOwn_;
        inputs.slug = slug;
        inputs.allowImageEditing = params_.allowImageEditing;
        inputs.autoDeleteSeconds = message.autoDeleteSeconds;
        inputs.messageId = message.id;
        // Every image of the message goes into the gallery, this one included, in message order.
        for (const Attachment& other : message.attachments) {
            if (other.type == AttachmentType::image) {
                inputs.gallery << other;
            }
        }
        return new ImageMessageWidget(container_, std::move(inputs), attachmentSection_);
    }
    case AttachmentType::audio:
        return new AudioAttachmentWidget(container_, attachment, isOwn_, slug, attachmentSection_);
    default:
        break;
    }
    if (resolveDocumentKind(attachment.fileName.value_or(QString()), attachment.fileUrl) ==
        DocumentKind::video) {
        return new VideoMessageWidget(container_, attachment, slug, attachmentSection_);
    }
    FileMessageWidget::Inputs inputs;
    inputs.attachment = attachment;
    inputs.isOwn = isOwn_;
    inputs.message = message;
    inputs.conversationId = params_.conversationId;
    inputs.slug = slug;
    return new FileMessageWidget(container_, std::move(inputs), attachmentSection_);
}

// Groups the attachments by kind, images first. An image, a document and another image give a
// stack of two images and then a stack with the document; an empty group gets no stack.
void ChatReportMessageBubbleContent::buildSendingPreview(QVBoxLayout* column) {
    QList<Attachment> images;
    QList<Attachment> others;
    for (const Attachment& attachment : params_.message.attachments) {
        (attachment.type == AttachmentType::image ? images : others) << attachment;
    }
    for (const QList<Attachment>& group : {images, others}) {
        if (!group.isEmpty()) {
            column->addWidget(
                new SendingAttachmentStack(container_, group, true, attachmentSection_), 0,
                Qt::AlignLeft);
        }
    }
}

// Brings the built parts in line with a new language, font or palette of the host. Language and
// font changes are applied in place. A palette change needs new parts and is queued; the flag lets
// several palette events share one rebuild.
void ChatReportMessageBubbleContent::hostChanged(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && hasInputs_) {
        // Copy names itself when asked.
        if (seeMore_) {
            seeMore_->setText(AppLocalizations::orEnglish(host_).see_more());
            repaint();
        }
        if (foldToggle_) {
            foldToggle_->setText(AppLocalizations::orEnglish(host_).see_more());
            // The toggle's size goes into the folded slot's height, so the section must measure
            // again. The server's "See More" has its size fixed in its slot and is only repainted.
            textSection_->invalidate();
            repaint();
        }
    }
    if (event->type() == QEvent::FontChange && text_) {
        text_->readTextScale();
        text_->rebuild();
    }
    // `quoteSection_` exists whenever `quote_` does, as rebuildQuote attaches it in the same step;
    // the same holds for the card and its section below.
    if (event->type() == QEvent::FontChange && quote_) {
        quote_->readFont();
        quoteSection_->invalidate();
        relayout();
    }
    if (event->type() == QEvent::FontChange && card_) {
        card_->relayout();
        previewSection_->invalidate();
        relayout();
    }
    if (event->type() == QEvent::PaletteChange && hasInputs_) {
        // The body's text colour comes from the palette when it is built: a theme switch
        // builds it again, once the palette has reached every child.
        if (!paletteRebuildQueued_) {
            paletteRebuildQueued_ = true;
            // The content is the timer's context object, so Qt drops the call if the content is
            // destroyed before it runs.
            QTimer::singleShot(0, this, [this] {
                paletteRebuildQueued_ = false;
                rebuildQuote();
                rebuildText();
                if (card_) {
                    // Laid out in the new look's colours.
                    card_->relayout();
                    repaint();
                }
            });
        }
    }
}
