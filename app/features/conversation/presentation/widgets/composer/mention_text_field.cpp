/*
 * Draws a MentionTextEditingController's value in a QTextEdit and turns what the user does there
 * into new controller values. A user edit is noted by onDocumentChange(), read back by
 * onDocumentEdited(), passed through the two formatters in takeUserEdit() and stored in the
 * controller; syncFromController() then writes the controller's answer into the document as one
 * replaced stretch, with chips, underlines and caret. Value changes from code go to
 * syncFromController() directly. Three flags keep the two directions apart: syncing_ while the
 * field writes its own document, editPending_ between a change and its reading, takingEdit_ while
 * the controller is being written.
 */
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"

#include "common_widget/fields/grapheme_safe_input_formatter.h"
#include "common_widget/fields/myanmar_syllable_formatter.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/mention/keyword_chip.h"
#include "common_widget/mention/keyword_mention_embed_builder.h"
#include "common_widget/mention/mention_chip.h"
#include "common_widget/mention/mention_chip_span.h"
#include "common_widget/mention/mention_embed_builder.h"
#include "common_widget/rich_text/rich_text_embeds.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "shared/delta/mention_embed.h"
#include "shared/theme/app_fonts.h"
#include "utils/common/json_text.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr QChar kFieldPlaceholderChar(MentionTextEditingController::kPlaceholder);
// Keeps the caret clear of the field's edges.
constexpr qreal kMentionFieldDocumentMargin = 2;

// Resets a flag on every way out of a scope.
class MentionFieldFlag {
public:
    explicit MentionFieldFlag(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    // Puts back the value found on entry, not false: refreshChipFormats() runs inside
    // syncFromController(), and the outer scope still needs syncing_ set when the inner one ends.
    ~MentionFieldFlag() { flag_ = was_; }
    MentionFieldFlag(const MentionFieldFlag&) = delete;
    MentionFieldFlag& operator=(const MentionFieldFlag&) = delete;

private:
    bool& flag_;
    bool was_;
};

// Line breaks the document keeps as they are: carriage returns and the Unicode
// separators would come back from it as line feeds.
QString mentionFieldLineFeeds(QString text) {
    // The pair goes first. Replacing the lone carriage return before it would turn "a\r\nb" into
    // "a\n\nb", one line break too many.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

bool needsMentionFieldLineFeeds(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            return true;
        }
    }
    return false;
}

// Direction counts: a selection dragged from 5 back to 2 has base 5 and extent 2, and differs from
// one dragged from 2 to 5.
bool sameMentionFieldSelection(const TextEditingValue& value, int anchor, int position) {
    return value.selectionBase == anchor && value.selectionExtent == position;
}

QList<EmbedBuilder> mentionFieldChipBuilders(const std::shared_ptr<ImageCache>& cache) {
    // One builder per chip kind, found by the key that chipFormat() writes through the embed
    // object. The member builder also attaches a watch on the avatar picture named by the
    // payload's profile; a keyword chip has no picture to watch.
    return {
        EmbedBuilder{MentionEmbedBuilder::key(),
                     [cache](const QString& data) {
                         InlineEmbedSpan span =
                             mentionChipSpan(MentionEmbedBuilder().build(cache, data));
                         span.watchChanges =
                             watchAvatarPicture(cache, MentionEmbed::parsePayload(data).profile);
                         return span;
                     }},
        EmbedBuilder{KeywordMentionEmbedBuilder::key(),
                     [](const QString& data) {
                         return mentionChipSpan(KeywordMentionEmbedBuilder().build(data));
                     }},
    };
}

} // namespace

MentionTextField::MentionTextField(MentionTextEditingController* controller,
                                   std::shared_ptr<ImageCache> imageCache, QWidget* parent)
    : QTextEdit(parent), controller_(controller), imageCache_(std::move(imageCache)) {
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without scroll bars, text beyond the line limit still scrolls with the wheel and the caret.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    AppFonts::apply(*this, kFontPixelSize, QFont::Normal);

    QTextDocument* doc = document();
    // The controller's value is the history: an undo here would bring back chips
    // without their mentions.
    doc->setUndoRedoEnabled(false);
    doc->setDocumentMargin(kMentionFieldDocumentMargin);
    // Must be installed on this document before the first syncFromController() below, which may
    // already insert chips that need the handler to be measured and drawn.
    RichTextEmbedHandler::install(doc, mentionFieldChipBuilders(imageCache_));

    misspelledFormat_.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    misspelledFormat_.setUnderlineColor(QColor::fromRgba(kMisspelledColor));

    // Qt emits contentsChange before contentsChanged, and the field relies on it: the first signal
    // records where text was added, the second reads the finished edit.
    connect(doc, &QTextDocument::contentsChange, this, &MentionTextField::onDocumentChange);
    // A block's layout keeps its shaped glyphs: every caret placement in a long paragraph
    // would otherwise shape all of it again. Connected first, so the edit's own caret
    // work below already finds them.
    connect(doc, &QTextDocument::contentsChanged, this, [doc] {
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            if (QTextLayout* layout = block.layout(); layout && !layout->cacheEnabled()) {
                layout->setCacheEnabled(true);
            }
        }
    });
    connect(doc, &QTextDocument::contentsChanged, this, &MentionTextField::onDocumentEdited);
    connect(doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &MentionTextField::updateHeight);
    // A caret move and a selection change may both report the same step; the second call finds the
    // controller's value already equal and returns.
    connect(this, &QTextEdit::cursorPositionChanged, this, &MentionTextField::onCaretMoved);
    connect(this, &QTextEdit::selectionChanged, this, &MentionTextField::onCaretMoved);
    if (controller_) {
        connect(controller_, &MentionTextEditingController::valueChanged, this,
                &MentionTextField::onControllerValueChanged);
        connect(controller_, &MentionTextEditingController::misspelledRangesChanged, this,
                &MentionTextField::applyMisspelledRanges);
    }
    // syncFromController() draws underlines only when it had to change the text, so the ranges are
    // applied once more by themselves; if they were drawn already, that call returns at once.
    syncFromController();
    applyMisspelledRanges();
    updateHeight();
}

MentionTextField::~MentionTextField() = default;

void MentionTextField::setHintText(const QString& text) {
    setPlaceholderText(text);
}

void MentionTextField::setLineRange(int minLines, int maxLines) {
    // The minimum wins over a smaller maximum: (0, 0) becomes 1 to 1 and (3, 2) becomes 3 to 3.
    minLines_ = std::max(1, minLines);
    maxLines_ = std::max(minLines_, maxLines);
    updateHeight();
}

void MentionTextField::setRightInset(int px) {
    rightInset_ = std::max(0, px);
    // The margin narrows the viewport itself, so text wraps before the inset instead of running
    // under whatever is placed there.
    setViewportMargins(0, 0, rightInset_, 0);
}

MentionTextEditingController* MentionTextField::controller() const {
    return controller_;
}

QSize MentionTextField::sizeHint() const {
    const int frame = 2 * frameWidth();
    return {QTextEdit::sizeHint().width(), visibleContentHeight() + frame};
}

QSize MentionTextField::minimumSizeHint() const {
    return {QTextEdit::minimumSizeHint().width(), sizeHint().height()};
}

void MentionTextField::keyPressEvent(QKeyEvent* event) {
    // The host's handler sees the key before anything else, so it can claim Enter or the arrows
    // before they reach the text.
    if (keyHandler && keyHandler(event)) {
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With Ctrl or Alt held, Enter is left to QTextEdit's own handling below.
    if (enter && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Shift+Enter too: a line feed, never the line separator QTextEdit would insert.
        replaceSelection(QStringLiteral("\n"));
        event->accept();
        return;
    }
    const QString typed = event->text();
    // isPrint() passes over the control characters that Backspace and Ctrl chords carry as text.
    // Inserted text that does not come this way, such as input method text, is put right
    // afterwards by plainFormatForTyped().
    if (!typed.isEmpty() && typed.at(0).isPrint() && !textCursor().hasSelection() &&
        textCursor().charFormat() != QTextCharFormat()) {
        // Typed after a chip or an underlined word: plain from the start, so the line is
        // not laid out a second time to take the neighbour's format off again.
        setCurrentCharFormat(QTextCharFormat());
    }
    QTextEdit::keyPressEvent(event);
}

void MentionTextField::mousePressEvent(QMouseEvent* event) {
    // Kept for the release, which measures against it whether the mouse was clicked or dragged.
    pressPos_ = event->position().toPoint();
    QTextEdit::mousePressEvent(event);
}

void MentionTextField::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so the cursor read below is already the final one.
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton ||
        (event->position().toPoint() - pressPos_).manhattanLength() >=
            QApplication::startDragDistance() ||
        textCursor().hasSelection()) {
        return;
    }
    // A click on the caret's own place moves nothing, yet it places the caret.
    if (controller_) {
        const QTextCursor cursor = textCursor();
        // After the controller's setText() the selection is -1 while the caret is drawn at the
        // text's end. A click there emits no cursor signal, so without this the controller would
        // keep its invalid selection.
        if (!sameMentionFieldSelection(controller_->value(), cursor.anchor(), cursor.position())) {
            controller_->setSelection(cursor.anchor(), cursor.position());
        }
    }
    emit tapped();
}

bool MentionTextField::canInsertFromMimeData(const QMimeData* source) const {
    if (!source || !source->hasText()) {
        return false;
    }
    // Dropped files belong to the composer around the field.
    const QList<QUrl> urls = source->urls();
    // A link to a web page with text is accepted; a single local file among the URLs refuses the
    // whole drop or paste.
    return std::none_of(urls.cbegin(), urls.cend(),
                        [](const QUrl& url) { return url.isLocalFile(); });
}

void MentionTextField::insertFromMimeData(const QMimeData* source) {
    if (!canInsertFromMimeData(source)) {
        return;
    }
    // Plain text only; a placeholder character in it never becomes a chip.
    QString text = mentionFieldLineFeeds(source->text());
    // The controller pairs placeholders with mentions by count, so a stray one in pasted text has
    // no mention to show. If nothing is left after this, the selection stays as it was.
    text.remove(kFieldPlaceholderChar);
    if (!text.isEmpty()) {
        replaceSelection(text);
    }
}

void MentionTextField::onDocumentChange(int position, int removed, int added) {
    Q_UNUSED(removed);
    // Changes the field makes itself already come from the controller and must not be taken back
    // as the user's.
    if (syncing_) {
        return;
    }
    editPending_ = true;
    if (added > 0) {
        // Several changes before the next contentsChanged merge into one span: 3 characters added
        // at 5, then 1 at 2, give 2 to 8. A pure removal leaves typedFrom_ at -1 but still marks
        // the edit as pending.
        typedFrom_ = typedFrom_ < 0 ? position : std::min(typedFrom_, position);
        typedTo_ = std::max(typedTo_, position + added);
    }
}

void MentionTextField::onDocumentEdited() {
    if (syncing_ || !editPending_) {
        return;
    }
    // Cleared before the work below, because onCaretMoved() returns while an edit is pending. The
    // span is copied out and reset as well, so the next edit starts with an empty one.
    editPending_ = false;
    const int from = typedFrom_;
    const int to = typedTo_;
    typedFrom_ = -1;
    typedTo_ = -1;
    if (from >= 0) {
        plainFormatForTyped(from, to);
    }
    if (!controller_) {
        return;
    }
    const TextEditingValue edited = documentValue();
    // The edit left the text as it was, for instance a letter replaced by the same letter, so at
    // most the caret has to be reported.
    if (edited.text == controller_->text()) {
        onCaretMoved();
        return;
    }
    if (from >= 0 &&
        QStringView(edited.text).mid(from, to - from).contains(kFieldPlaceholderChar)) {
        // A placeholder that came with the edit has no chip of its own yet.
        chipsStale_ = true;
    }
    takeUserEdit(edited);
}

void MentionTextField::takeUserEdit(const TextEditingValue& edited) {
    if (!controller_) {
        return;
    }
    // A copy, since both formatters compare against the value from before the edit. The syllable
    // formatter gets the grapheme formatter's result, so the order decides what it sees.
    const TextEditingValue before = controller_->value();
    TextEditingValue next = GraphemeSafeInputFormatter::instance().formatEditUpdate(before, edited);
    next = MyanmarSyllableFormatter::instance().formatEditUpdate(before, next);
    {
        // Keeps valueChanged from starting a sync in the middle of setValue(). The sync after this
        // block runs even if the controller kept the edit as typed, and undoes in the document
        // whatever the formatters or the controller refused.
        const MentionFieldFlag taking(takingEdit_);
        controller_->setValue(std::move(next));
    }
    syncFromController();
}

void MentionTextField::replaceSelection(const QString& text) {
    if (!controller_) {
        return;
    }
    // The document is not touched here; only the new value is built, and takeUserEdit() brings it
    // to the screen. With "hello", 1 to 3 selected and "XY" given, the text becomes "hXYlo" with
    // the caret at 3.
    const QTextCursor cursor = textCursor();
    const QString& current = controller_->text();
    const int start = std::clamp(cursor.selectionStart(), 0, int(current.size()));
    const int end = std::clamp(cursor.selectionEnd(), start, int(current.size()));
    TextEditingValue next;
    next.text = current.left(start) + text + current.mid(end);
    next.selectionBase = start + text.size();
    next.selectionExtent = next.selectionBase;
    takeUserEdit(next);
}

void MentionTextField::onCaretMoved() {
    // While an edit is pending the cursor's offsets belong to the new text but the controller
    // still holds the old one, so a selection sent now could point past its end. The edit brings
    // its own selection.
    if (syncing_ || editPending_ || takingEdit_ || !controller_) {
        return;
    }
    const QTextCursor cursor = textCursor();
    if (sameMentionFieldSelection(controller_->value(), cursor.anchor(), cursor.position())) {
        return;
    }
    controller_->setSelection(cursor.anchor(), cursor.position());
}

void MentionTextField::onControllerValueChanged() {
    // takeUserEdit() and the line feed step of syncFromController() write the controller under
    // this flag and carry on with the sync themselves.
    if (!takingEdit_) {
        syncFromController();
    }
}

void MentionTextField::syncFromController() {
    if (!controller_) {
        return;
    }
    // The document would give these characters back as line feeds, so its text could never equal
    // the controller's and every sync would find a difference. The controller's value is therefore
    // changed first.
    if (needsMentionFieldLineFeeds(controller_->text())) {
        TextEditingValue normalised = controller_->value();
        const qsizetype before = normalised.text.size();
        normalised.text = mentionFieldLineFeeds(normalised.text);
        // The other replacements are one for one and keep all offsets. "a\r\nb" with the caret at
        // 4 becomes three characters long and the caret moves to 3; an invalid -1 stays -1.
        if (normalised.text.size() != before) {
            // Each "\r\n" became one character; the caret keeps to the text's end.
            normalised.selectionBase = std::min(normalised.selectionBase, normalised.text.size());
            normalised.selectionExtent =
                std::min(normalised.selectionExtent, normalised.text.size());
        }
        const MentionFieldFlag taking(takingEdit_);
        controller_->setValue(std::move(normalised));
    }
    const TextEditingValue value = controller_->value();
    const QString& wanted = value.text;
    const QString current = documentText();
    const bool textChanged = current != wanted;
    const MentionFieldFlag syncing(syncing_);
    // Text, chips and underlines change together: the block is laid out once.
    QTextCursor batch(document());
    batch.beginEditBlock();
    if (textChanged) {
        // Only the stretch between the common start and the common end is replaced, which leaves
        // the other paragraphs' layout alone. From "hello world" to "hello brave world" the start
        // is 6 long and the end 5, so nothing is removed and "brave " is inserted at 6.
        const qsizetype shorter = std::min(current.size(), wanted.size());
        qsizetype prefix = 0;
        while (prefix < shorter && current.at(prefix) == wanted.at(prefix)) {
            ++prefix;
        }
        qsizetype suffix = 0;
        // The end may not reach into the start: from "aa" to "aaa" the start already takes both
        // letters, and counting them again would make the range to remove run backwards.
        while (suffix < shorter - prefix &&
               current.at(current.size() - 1 - suffix) == wanted.at(wanted.size() - 1 - suffix)) {
            ++suffix;
        }
        QTextCursor cursor(document());
        cursor.setPosition(int(prefix));
        cursor.setPosition(int(current.size() - suffix), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // Mentions are matched by order, so numbering goes on after the placeholders in the part
        // that was kept.
        qsizetype mentionIndex = QStringView(wanted).left(prefix).count(kFieldPlaceholderChar);
        const qsizetype stop = wanted.size() - suffix;
        qsizetype run = prefix;
        // The extra turn at i == stop writes out the last run. New text of "hi", a placeholder and
        // "!" goes in as plain "hi", a chip and plain "!".
        for (qsizetype i = prefix; i <= stop; ++i) {
            if (i < stop && wanted.at(i) != kFieldPlaceholderChar) {
                continue;
            }
            if (i > run) {
                // The format is given explicitly; otherwise the run would take over that of the
                // character before it, possibly a chip's.
                cursor.insertText(wanted.mid(run, i - run), QTextCharFormat());
            }
            if (i < stop) {
                cursor.insertText(QString(kFieldPlaceholderChar), chipFormat(mentionIndex++));
            }
            run = i + 1;
        }
    }
    // The comparison above sees all placeholders as the same character, so one that was kept may
    // now stand for a different mention. The mentions can also change while the text does not.
    if (textChanged || chipsStale_ || drawnMentions_ != controller_->mentions()) {
        refreshChipFormats();
        drawnMentions_ = controller_->mentions();
        chipsStale_ = false;
    }
    if (textChanged) {
        // Code replaced text: the ranges are offsets into the new text.
        drawMisspellings(true);
    }
    batch.endEditBlock();
    const int length = int(wanted.size());
    int anchor = int(value.selectionBase);
    int position = int(value.selectionExtent);
    // No valid selection puts the caret at the end of the text. The controller is not told, so its
    // value keeps the -1 until the user places the caret.
    if (anchor < 0 || position < 0) {
        anchor = position = length;
    }
    anchor = std::clamp(anchor, 0, length);
    position = std::clamp(position, 0, length);
    QTextCursor caret = textCursor();
    // The anchor is set first and the position after it, which keeps a backward selection
    // backward. The cursor signals this raises are ignored, as syncing_ is still set.
    if (caret.anchor() != anchor || caret.position() != position) {
        caret.setPosition(anchor);
        caret.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(caret);
    }
}

QString MentionTextField::documentText() const {
    // The raw text keeps no-break spaces, which toPlainText() would turn into ordinary ones,
    // making the document differ from the controller. A paragraph separator takes one place just
    // as a line feed does, so cursor positions can be used as string offsets.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

TextEditingValue MentionTextField::documentValue() const {
    const QTextCursor cursor = textCursor();
    return TextEditingValue{documentText(), cursor.anchor(), cursor.position()};
}

QTextCharFormat MentionTextField::chipFormat(qsizetype mentionIndex) const {
    const QList<InputMention>& mentions =
        controller_ ? controller_->mentions() : QList<InputMention>{};
    // A placeholder with no mention behind it shows an empty member chip.
    const InputMention mention =
        mentionIndex < mentions.size() ? mentions.at(mentionIndex) : InputMention{};
    const CustomBlockEmbed embed =
        mention.isKeyword
            ? CustomBlockEmbed(KeywordMentionEmbed::fromKeyword(mention.id, mention.name))
            : CustomBlockEmbed(
                  MentionEmbed::fromMention(mention.id, mention.name, mention.profile));
    QTextCharFormat format;
    // The object type makes the layout hand the placeholder to the installed handler; the property
    // carries the chip's data as compact JSON, which refreshChipFormats() also compares to tell
    // chips apart.
    format.setObjectType(rich_text_embed_format::kObjectType);
    format.setProperty(rich_text_embed_format::kEmbedProperty,
                       compactJsonText(embed.toEmbedObject()));
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    return format;
}

void MentionTextField::refreshChipFormats() {
    const MentionFieldFlag syncing(syncing_);
    struct ChipFix {
        int position;
        QTextCharFormat format;
    };
    // Collected first and applied afterwards, because changing a format splits or joins the
    // fragments the loop is walking over.
    QList<ChipFix> fixes;
    qsizetype mentionIndex = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            if (!text.contains(kFieldPlaceholderChar)) {
                continue;
            }
            const QTextCharFormat have = fragment.charFormat();
            // Neighbouring placeholders with equal formats share one fragment: two of them in a
            // fragment at 7 are checked as positions 7 and 8, each against its own mention.
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text.at(i) != kFieldPlaceholderChar) {
                    continue;
                }
                QTextCharFormat want = chipFormat(mentionIndex++);
                if (have.objectType() != want.objectType() ||
                    have.stringProperty(rich_text_embed_format::kEmbedProperty) !=
                        want.stringProperty(rich_text_embed_format::kEmbedProperty)) {
                    fixes.append({fragment.position() + int(i), std::move(want)});
                }
            }
        }
    }
    QTextCursor batch(document());
    batch.beginEditBlock();
    for (const ChipFix& fix : std::as_const(fixes)) {
        setRangeFormat(fix.position, fix.position + 1, fix.format);
    }
    batch.endEditBlock();
}

void MentionTextField::plainFormatForTyped(int from, int to) {
    // The count includes the document's closing paragraph separator, which is no part of the text.
    const int length = document()->characterCount() - 1;
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    if (from == to) {
        return;
    }
    if (to - from == 1) {
        QTextCursor cursor(document());
        cursor.setPosition(to);
        // charFormat() describes the character before the cursor, here the one just typed. If it
        // is plain already, as after keyPressEvent()'s reset, the line is spared a second layout.
        if (cursor.charFormat() == QTextCharFormat()) {
            return;
        }
    }
    const MentionFieldFlag syncing(syncing_);
    setRangeFormat(from, to, QTextCharFormat());
}

void MentionTextField::applyMisspelledRanges() {
    drawMisspellings(false);
}

void MentionTextField::drawMisspellings(bool force) {
    if (!controller_ || (!force && drawnMisspellings_ == controller_->misspelledRanges())) {
        return;
    }
    const MentionFieldFlag syncing(syncing_);
    // The old underlines are looked up by their format, not in drawnMisspellings_, whose offsets
    // no longer fit once the text has been edited.
    QList<std::pair<int, int>> underlined;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().underlineStyle() == QTextCharFormat::WaveUnderline) {
                underlined.append({fragment.position(), fragment.position() + fragment.length()});
            }
        }
    }
    // One layout for all of it, not one per range.
    QTextCursor batch(document());
    batch.beginEditBlock();
    for (const auto& [from, to] : std::as_const(underlined)) {
        setRangeFormat(from, to, QTextCharFormat());
    }
    const QString& text = controller_->text();
    const qsizetype length = text.size();
    for (const Misspelling& range : controller_->misspelledRanges()) {
        // Ranges are cut to the text there is: with 10 characters, 8 to 12 becomes 8 to 10, and 12
        // to 15 becomes empty and draws nothing.
        const qsizetype from = std::clamp<qsizetype>(range.start, 0, length);
        const qsizetype to = std::clamp<qsizetype>(range.end, from, length);
        // Cut at chips: a chip is drawn as a chip, never underlined.
        qsizetype run = from;
        // A range from 0 to 5 with a chip at 2 is underlined from 0 to 2 and from 3 to 5. The turn
        // at i == to closes the last run.
        for (qsizetype i = from; i <= to; ++i) {
            if (i < to && text.at(i) != kFieldPlaceholderChar) {
                continue;
            }
            if (i > run) {
                setRangeFormat(int(run), int(i), misspelledFormat_);
            }
            run = i + 1;
        }
    }
    batch.endEditBlock();
    drawnMisspellings_ = controller_->misspelledRanges();
}

void MentionTextField::setRangeFormat(int from, int to, const QTextCharFormat& format) {
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    // Replaces the whole format instead of merging into it, which is why an empty QTextCharFormat
    // takes off a chip or an underline. Both offsets must lie within the document.
    cursor.setCharFormat(format);
}

void MentionTextField::updateHeight() {
    const int height = visibleContentHeight() + 2 * frameWidth();
    // Setting the height can lay the document out again and come back here through
    // documentSizeChanged; an unchanged height ends that round.
    if (minimumHeight() != height || maximumHeight() != height) {
        setFixedHeight(height);
    }
}

int MentionTextField::visibleContentHeight() const {
    const QTextDocument* doc = document();
    const qreal margin = doc->documentMargin();
    // Lines not there yet are as high as the last one laid out.
    qreal lineHeight = QFontMetricsF(font()).lineSpacing();
    int lines = 0;
    qreal bottom = margin;
    // Counts laid out lines, so a long wrapped paragraph uses up the limit just as several short
    // ones do.
    for (QTextBlock block = doc->begin(); block.isValid() && lines < maxLines_;
         block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout) {
            continue;
        }
        for (int i = 0; i < layout->lineCount() && lines < maxLines_; ++i) {
            const QTextLine line = layout->lineAt(i);
            bottom = layout->position().y() + line.y() + line.height();
            lineHeight = line.height();
            ++lines;
        }
    }
    if (lines < minLines_) {
        bottom += (minLines_ - lines) * lineHeight;
    }
    return int(std::ceil(bottom + margin));
}
