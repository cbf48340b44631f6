#pragma once

#include "features/conversation/domain/entities/link_preview.h"
#include "features/conversation/presentation/report/utils/report_date_line.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/message_layout_element.h"
#include "features/translate/presentation/offered/text_translation_view.h"

#include "framework/async/time_source.h"
#include "framework/state/provider_subscription.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AppLocalizations;
class CollapsibleMessageBody;
class DeltaContent;
class DeltaTextView;
class InlineMessageEditor;
class LinkPreviewCard;
class MessageMoreElement;
class MessageTextElement;
class ProviderContainer;
class QLabel;
class ReplyMessageWidget;
class QBoxLayout;
class QPlainTextEdit;
class QVBoxLayout;

// The middle of a bubble: the text (with a report's From/To range), Copy, See More, the
// inline editor, the link preview and the attachments. It keeps the content half of the
// bubble's state: the inline editor's text, the preview link and its 300 ms arming, the
// report body split and the mention tokens of the editor.
// Not a control: a column of the host's layout (the bubble's shell, or the pane of a bubble
// being selected), whose controls are the host's children and whose painted parts the
// host's MessageElementHost paints, hovers, presses and names. Every bubble has one, and a
// control of its own costs more to make, polish, show and paint than most of what it holds.
class ChatReportMessageBubbleContent : public QObject {
    Q_OBJECT
public:
    static constexpr char logName[] = "ChatReportMessageBubble";
    static constexpr std::int64_t previewDelayMs = 300;
    static constexpr int attachmentGapPx = 8;

    // `owner` keeps it across the hosts it moves between (the bubble).
    ChatReportMessageBubbleContent(ProviderContainer& container, QObject* owner = nullptr);
    ~ChatReportMessageBubbleContent() override;

    // Puts the content's column at the end of `column`, a layout of `host`, which hosts
    // elements (MessageElementHost::of). Moving to another host builds the painted parts
    // again for it; the controls move with the column.
    void placeIn(QBoxLayout* column, QWidget* host);
    // Out of the host's layout before the host goes; its controls are kept until the
    // content is placed again or goes.
    void leaveHost();
    QWidget* host() const { return host_; }
    // The column in the host's layout (null before it is first placed).
    QLayout* column() const;

    // The bubble's parameters changed (or were first given): applies the state rules of
    // a changed message, a changed report flag and editing turned on or off.
    void setInputs(const ChatReportMessageBubble::Params& params, bool isOwn,
                   const TextTranslationView& translation);

    // Equal but for the reactions, which the content does not show.
    static bool sameOutsideReactions(const ChatMessage& a, const ChatMessage& b);
    // The message text is not empty and not the voice-message placeholder.
    static bool hasCaption(const ChatMessage& message);
    // The text a voice message carries in place of a caption.
    static const QString& voiceMessagePlaceholder();
    // Copies the shown text (the translation when shown, else the report body, else the
    // text) as plain text and toasts "Message copied"; nothing when it is empty.
    void copyMessage(const TextTranslationView& translation);
    // What copying puts on the clipboard: the translation alone when it is shown, else
    // "From: " and "To: " lines of a report's moments, then the body (else the text) as
    // plain text. Empty when there is nothing to copy.
    static QString copyText(const TextTranslationView& translation,
                            const ReportSplitSource& reportBody, const QString& messageText,
                            const AppLocalizations& texts);

    // Opens a link card's address in an external application through the safe opener
    // (web, mail and phone links only); "No app found to open this" when it is refused or
    // fails. An address that does not parse does nothing.
    void openLinkPreview(const QString& url);

    // The editable form of stored text: mention tokens shown as "@Name" ("#Keyword"), with
    // the display form of each token mapped to the raw token in `tokens`.
    static QString editableText(const QString& content, QHash<QString, QString>& tokens);
    // Display tokens back to raw tokens, longest display token first, so "@Ann" never
    // breaks "@Anna".
    static QString restoreMentionTokens(const QString& text, const QHash<QString, QString>& tokens);

    // The state and the parts shown, for the bubble and its tests.
    bool awaitingFullText() const { return awaitingFullText_; }
    const std::optional<QString>& previewUrl() const { return previewUrl_; }
    bool previewReady() const { return previewReady_; }
    bool rangeOnly() const { return rangeOnly_; }
    const ReportSplitSource& reportBody() const { return reportBody_; }
    const QHash<QString, QString>& mentionTokens() const { return mentionTokens_; }
    QPlainTextEdit* editField() const;
    // The inline editor's Update and Cancel buttons (null while not editing).
    QWidget* updateButton() const;
    QWidget* cancelButton() const;
    // The caption's Copy and a server-shortened text's See More: painted parts of the
    // content (null without one), pressed, focused and named through elementHost().
    MessageLayoutElement* copyElement() const;
    MessageMoreElement* seeMoreElement() const;
    // A long body's "See More" while it shows folded, a painted part of the content (null
    // otherwise: a short body, or an opened one, whose control has its own "See Less").
    MessageMoreElement* foldToggle() const { return foldToggle_.get(); }
    // The host's, which answers for the content's painted parts too.
    MessageElementHost& elementHost() const;
    // The content's painted parts, in layout order, and those of them keyboard users stop at.
    std::vector<MessageLayoutElement*> elements() const;
    std::vector<MessageLayoutElement*> stops() const;
    // The message body's drawn text, whichever part shows it: the painted body of a short
    // text, or the control of a long one's clamp (null without a body).
    const DeltaTextView* textView() const;
    // A short body: a painted part of the content (null for a long body).
    MessageTextElement* textElement() const { return text_.get(); }
    // The control showing the body: a long body's, or a short body's while it selects.
    DeltaContent* textWidget() const;
    QLabel* translatedText() const;
    // The control of an opened long body or of a translation (null for a body the content
    // paints, folded or whole).
    QWidget* collapsibleBody() const { return collapsible_; }
    // The link's card under the text: a painted part of the content (null without one).
    LinkPreviewCard* linkPreviewCard() const { return card_.get(); }
    // The quote of the message replied to, above the text (null without one, or while
    // editing).
    ReplyMessageWidget* replyQuote() const { return quote_.get(); }
    // None until the message first has attachments.
    QWidget* attachmentSection() const { return attachmentSection_; }

protected:
    // The host's events the content answers: its painted body's pointer, the host shown, and
    // changes of language, font and palette.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Column;
    // The painted parts, as elements() gives them, added to `into`.
    void appendElements(std::vector<MessageLayoutElement*>& into) const;
    void hostChanged(QEvent* event);
    // The painted parts hold their host: made anew for another.
    void rebuildPartsForHost();
    void rebuildParts();
    // Relays that the painted parts were made anew to the host's MessageElementHost.
    void relaidOut();
    // Repaints the content's part of the host (all of it when `area` is empty).
    void repaint(const QRect& area = {});
    // The column's size changed: the host's layouts measure again.
    void relayout();
    void recomputePreview();
    void recomputeReportBody();
    void seedEditor();
    void followPreview();
    void rebuildText();
    void rebuildTextSection();
    void rebuildSectionParts();
    void rebuildPreview();
    void rebuildQuote();
    void rebuildAttachments();
    QWidget* ensureAttachmentSection();
    void buildTextPart(QVBoxLayout* column);
    // `text` is the raw content the long-body rule judges.
    QWidget* withCollapsibleBody(QWidget* body, const QString& text);
    void handleServerSeeMore();
    // Whether the reader opened this message's long body.
    bool isExpanded() const;
    void openFold();
    // Follows the opened bodies while this one is long.
    void followExpansion();
    void buildAttachmentColumn(QVBoxLayout* column);
    QWidget* attachmentWidget(const Attachment& attachment);
    void buildSendingPreview(QVBoxLayout* column);
    void submitEdit();
    bool editingText() const;
    // The painted body was drawn anew or placed at a width: laid out again, and built as
    // a clamped body when the width makes it long.
    void textChanged();
    void textPlaced(int width);
    // The painted body is built as the long-body rule asks at `width` (or is none).
    bool textBuiltFor(int width) const;

    ProviderContainer& container_;
    ChatReportMessageBubble::Params params_;
    bool hasInputs_ = false;
    bool isOwn_ = false;
    TextTranslationView translation_;

    QString editText_;
    bool awaitingFullText_ = false;
    std::optional<QString> previewUrl_;
    bool previewReady_ = false;
    TimeSource::TimerId previewTimer_ = 0;
    ReportSplitSource reportBody_;
    bool rangeOnly_ = false;
    QHash<QString, QString> mentionTokens_;

    ProviderSubscription previewSubscription_;
    std::optional<LinkPreview> shownPreview_;
    // The preview section has been filled (or left empty) once.
    bool previewSectionSet_ = false;

    class CopyElement;
    std::unique_ptr<CopyElement> copy_;
    std::unique_ptr<MessageMoreElement> seeMore_;
    std::unique_ptr<MessageMoreElement> foldToggle_;
    ProviderSubscription expansion_;
    bool foldRebuildQueued_ = false;
    std::unique_ptr<ReplyMessageWidget> quote_;
    std::unique_ptr<LinkPreviewCard> card_;
    std::unique_ptr<MessageTextElement> text_;
    // The previous painted body while the text section is rebuilt.
    std::unique_ptr<MessageTextElement> spareText_;
    // The width the body was last placed at (0: never), which the long-body rule judges.
    int textWidth_ = 0;
    bool longRebuildQueued_ = false;
    QPointer<QWidget> host_;
    // The host the painted parts were made for.
    QPointer<QWidget> builtFor_;
    // Parts asked for while the content stood in no host: made where it is next placed.
    bool partsStale_ = false;
    bool attachmentsStale_ = false;
    // While every part is made anew the host hears once, after them all.
    bool holdRelaidOut_ = false;
    bool relaidOutHeld_ = false;
    // Owned by the host's layout while placed, else by the content; gone with a host that
    // goes first.
    QPointer<Column> column_;
    // The quote and the gap under it. It and the card's section are made, in their place in
    // the column, when they first hold something: most messages have neither, and an empty
    // layout costs each layout pass all the same.
    QVBoxLayout* quoteSection_ = nullptr;
    // The copy button, the editor or the body with its "See More".
    QVBoxLayout* textSection_;
    // The link's card and the gap above it.
    QVBoxLayout* previewSection_ = nullptr;
    QPointer<QWidget> attachmentSection_;
    // `section`, made and put into the column where it belongs the first time.
    QVBoxLayout* attachSection(QVBoxLayout*& section);
    QPointer<InlineMessageEditor> editor_;
    QPointer<DeltaContent> textContent_;
    QPointer<QLabel> translatedText_;
    QPointer<QWidget> collapsible_;
    // The previous message body while the text section is rebuilt.
    QPointer<CollapsibleMessageBody> spareBody_;
    bool paletteRebuildQueued_ = false;
};
