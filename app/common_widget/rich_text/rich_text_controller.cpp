/*
 * Keeps one QTextDocument together with a selection and turns what happens to them into signals.
 * Edits made here run through rich_text_bridge on that document, whose contentsChange signal leads
 * back to onContentsChange, so they are reported just like text typed into an attached editor. The
 * selection lives in tracker_, a cursor on the same document, so Qt moves it along with edits.
 * Attributes chosen at a bare caret wait in pendingTyping_ until the selection is set anew.
 * Methods that replace content close their edit block before placing the caret, so listeners hear
 * of the content first.
 */
#include "common_widget/rich_text/rich_text_controller.h"

#include "common_widget/rich_text/rich_text_bridge.h"
#include "shared/theme/theme_controller.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

RichTextController::RichTextController(QObject* parent)
    : RichTextController(RichTextDocument(), parent) {
}

RichTextController::RichTextController(const RichTextDocument& document, QObject* parent)
    : QObject(parent), document_(new QTextDocument(this)),
      styles_(RichTextStyles::defaultsFor(ThemeController::instance().theme())) {
    document_->setDocumentMargin(0);
    // The first load runs before contentsChange is connected, so construction reports no change.
    rich_text_bridge::load(document_, document, styles_);
    tracker_ = QTextCursor(document_);
    connect(document_, &QTextDocument::contentsChange, this, &RichTextController::onContentsChange);
}

RichTextController::~RichTextController() = default;

RichTextDocument RichTextController::document() const {
    return rich_text_bridge::save(document_);
}

QJsonArray RichTextController::toDelta() const {
    return document().toDelta();
}

void RichTextController::setDocument(const RichTextDocument& document) {
    // Measured before the load: the blocked document reports nothing, and the single
    // documentChanged below has to describe the whole swap. An empty document replaced by "ab"
    // gives (0, 1, 3).
    const int oldLength = length();
    {
        const QSignalBlocker blocker(document_);
        rich_text_bridge::load(document_, document, styles_);
    }
    tracker_ = QTextCursor(document_);
    // Reset before the first signal, so a listener that reads the selection or the typing
    // attributes already gets those of the new content.
    selected_ = false;
    pendingTyping_.reset();
    emit documentChanged(0, oldLength, length());
    emit selectionChanged();
    emit changed();
}

QString RichTextController::plainText() const {
    QString text = document_->toRawText();
    // Block ends are U+2029 inside the document; the delta counts them as "\n".
    text.replace(QChar::ParagraphSeparator, u'\n');
    // toRawText leaves out the last block end. With the lines "ab" and "c" it gives 4 characters,
    // and this one makes 5, equal to length(), so document positions index the string directly.
    text.append(u'\n');
    return text;
}

// An empty document still has its closing block end, so this is at least 1 and the last caret
// position is length() - 1.
int RichTextController::length() const {
    return document_->characterCount();
}

void RichTextController::setStyles(const RichTextStyles& styles) {
    styles_ = styles;
    // Restyling changes formats, not content. With the signals blocked to the end of the method,
    // hosts do not take a new look for an edit; marking everything dirty still has the layout
    // redone.
    const QSignalBlocker blocker(document_);
    rich_text_bridge::restyle(document_, styles_);
    document_->markContentsDirty(0, document_->characterCount());
}

void RichTextController::addEmbedBuilders(const QList<EmbedBuilder>& builders) {
    RichTextEmbedHandler::install(document_, builders);
}

void RichTextController::setSelection(int base, int extent) {
    const int last = std::max(0, length() - 1);
    base = std::clamp(base, 0, last);
    extent = std::clamp(extent, 0, last);
    // Set before the early return, so placing the caret at 0 in a fresh document counts as
    // selecting although nothing moves and no signal goes out.
    selected_ = true;
    // Equal offsets end here, which keeps pendingTyping_ alive and stops an editor and the
    // controller from notifying each other in circles. The base may lie after the extent: with
    // length 6, (9, -2) is clamped to (5, 0), a backward selection.
    if (base == selectionBase() && extent == selectionExtent()) {
        return;
    }
    tracker_.setPosition(base);
    tracker_.setPosition(extent, QTextCursor::KeepAnchor);
    pendingTyping_.reset();
    emit selectionChanged();
    emit changed();
}

// Used after edits, when tracker_ may already have been carried to the target and setSelection
// would return without a signal. Offsets are not clamped here, so callers pass positions that
// exist after the edit.
void RichTextController::forceSelection(int base, int extent) {
    selected_ = true;
    tracker_.setPosition(base);
    tracker_.setPosition(extent, QTextCursor::KeepAnchor);
    pendingTyping_.reset();
    emit selectionChanged();
    emit changed();
}

void RichTextController::updateSelectionFromView(int base, int extent) {
    setSelection(base, extent);
}

void RichTextController::updateTypingFromView(const QJsonObject& attributes) {
    if (attributes == typingAttributes()) {
        return;
    }
    pendingTyping_ = attributes;
    emit typingAttributesChanged();
    emit changed();
}

QJsonObject RichTextController::attributesBeforeCaret() const {
    const int caret = selectionStart();
    const QTextBlock block = document_->findBlock(caret);
    if (!block.isValid() || caret == block.position()) {
        // At a line's start typing takes the first character's attributes.
        if (block.isValid() && block.length() > 1) {
            QTextCursor cursor(document_);
            // A cursor's charFormat describes the character before it, so one step on reads the
            // line's first character: for a line starting at 10, position 11. The length check
            // above keeps out empty lines, whose only position is their block end.
            cursor.setPosition(caret + 1);
            return rich_text_bridge::inlineAttributes(cursor.charFormat());
        }
        return {};
    }
    QTextCursor cursor(document_);
    cursor.setPosition(caret);
    const QTextCharFormat format = cursor.charFormat();
    if (format.objectType() == rich_text_embed_format::kObjectType) {
        // Text typed after an embed does not take the embed's formatting.
        return {};
    }
    return rich_text_bridge::inlineAttributes(format);
}

QJsonObject RichTextController::typingAttributes() const {
    // An empty pending object still counts as set. Clearing bold behind bold text leaves {} here,
    // and the next text is plain instead of taking bold from its neighbour.
    return pendingTyping_ ? *pendingTyping_ : attributesBeforeCaret();
}

void RichTextController::formatSelection(const QString& key, const QJsonValue& value) {
    if (readOnly_) {
        return;
    }
    const bool clear = value.isNull() || value.isUndefined();
    if (rich_text_bridge::isLineAttribute(key)) {
        const int start = selectionStart();
        const int end = selectionEnd();
        QTextCursor edit(document_);
        // One edit block makes all touched lines a single undo step.
        edit.beginEditBlock();
        for (QTextBlock block = document_->findBlock(start); block.isValid();
             block = block.next()) {
            // A line that starts exactly at the selection's end is included, which also covers a
            // caret at a line's start. With "ab" at 0 and "cd" at 3, the selection 0 to 3 formats
            // both lines.
            if (block.position() > end) {
                break;
            }
            QJsonObject attrs = rich_text_bridge::lineAttributes(block);
            if (clear) {
                attrs.remove(key);
            } else {
                if (rich_text_bridge::isBlockKindAttribute(key)) {
                    // A line is one kind: a heading, a list item, code or a quote.
                    for (const char* kind : {"header", "list", "code-block", "blockquote"}) {
                        // Only these four keys go; other line attributes of the block stay. Making
                        // a header line a list item drops "header" before "list" is inserted.
                        attrs.remove(QString::fromLatin1(kind));
                    }
                }
                attrs.insert(key, value);
            }
            rich_text_bridge::setLineAttributes(block, attrs, styles_);
        }
        edit.endEditBlock();
        return;
    }
    if (isCollapsed()) {
        QJsonObject attrs = typingAttributes();
        if (clear) {
            attrs.remove(key);
        } else {
            attrs.insert(key, value);
        }
        // With nothing selected the document stays untouched; the choice is only remembered, and
        // the signal lets editors adopt it for the next typed text.
        pendingTyping_ = attrs;
        emit typingAttributesChanged();
        emit changed();
        return;
    }
    rich_text_bridge::formatInline(document_, selectionStart(), selectionEnd(), key, value,
                                   styles_);
}

QJsonObject RichTextController::selectionStyle() const {
    QJsonObject inlineAttrs;
    const int start = selectionStart();
    const int end = selectionEnd();
    if (start == end) {
        inlineAttrs = typingAttributes();
    } else {
        // Seeds the result from the first fragment. An empty result cannot serve as the mark,
        // because a plain first fragment would then be overwritten by the attributes of a later
        // one.
        bool first = true;
        for (QTextBlock block = document_->findBlock(start);
             block.isValid() && block.position() < end; block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.position() >= end ||
                    fragment.position() + fragment.length() <= start) {
                    continue;
                }
                const QJsonObject attrs = rich_text_bridge::inlineAttributes(fragment.charFormat());
                if (first) {
                    inlineAttrs = attrs;
                    first = false;
                    continue;
                }
                for (const QString& key : inlineAttrs.keys()) {
                    // A missing key reads as undefined and so differs too: a bold italic run
                    // followed by a bold one leaves only bold. keys() returns its own list, so
                    // removing inside the loop does not disturb it.
                    if (attrs.value(key) != inlineAttrs.value(key)) {
                        inlineAttrs.remove(key);
                    }
                }
            }
        }
    }
    QJsonObject lineAttrs;
    bool firstLine = true;
    for (QTextBlock block = document_->findBlock(start); block.isValid(); block = block.next()) {
        if (block.position() > end) {
            break;
        }
        const QJsonObject attrs = rich_text_bridge::lineAttributes(block);
        if (firstLine) {
            lineAttrs = attrs;
            firstLine = false;
        } else {
            for (const QString& key : lineAttrs.keys()) {
                if (attrs.value(key) != lineAttrs.value(key)) {
                    lineAttrs.remove(key);
                }
            }
        }
    }
    for (auto it = lineAttrs.constBegin(); it != lineAttrs.constEnd(); ++it) {
        inlineAttrs.insert(it.key(), it.value());
    }
    return inlineAttrs;
}

void RichTextController::replaceText(int start, int length, const QString& text, int caret) {
    const int last = std::max(0, this->length() - 1);
    start = std::clamp(start, 0, last);
    // The end stops at the last caret position, so the closing block end is never removed. With
    // length 6, start 4 and a count of 10, the range is 4 to 5.
    const int end = std::clamp(start + std::max(0, length), start, last);
    // Read before the removal, while the replaced text and its surroundings still exist. Pending
    // attributes apply only to an edit that begins at the selection's start; elsewhere the text
    // takes the format found at that position, or none next to an embed.
    const QJsonObject attrs = [&] {
        if (pendingTyping_ && start == selectionStart()) {
            return *pendingTyping_;
        }
        QTextCursor probe(document_);
        probe.setPosition(start);
        const QTextCharFormat format = probe.charFormat();
        return format.objectType() == rich_text_embed_format::kObjectType
                   ? QJsonObject()
                   : rich_text_bridge::inlineAttributes(format);
    }();
    QTextCursor cursor(document_);
    cursor.beginEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    rich_text_bridge::insertText(cursor, text, attrs, styles_);
    cursor.endEditBlock();
    const int after = caret < 0 ? cursor.position() : caret;
    forceSelection(after, after);
}

void RichTextController::replaceWithEmbed(int start, int length, const QJsonObject& embed) {
    const int last = std::max(0, this->length() - 1);
    start = std::clamp(start, 0, last);
    const int end = std::clamp(start + std::max(0, length), start, last);
    QTextCursor cursor(document_);
    cursor.beginEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // The embed gets no inline attributes, so neighbouring formatting and pending typing
    // attributes do not pass to it.
    rich_text_bridge::insertEmbed(cursor, embed, {}, styles_);
    cursor.endEditBlock();
    const int after = cursor.position();
    forceSelection(after, after);
}

void RichTextController::insertText(const QString& text) {
    replaceText(selectionStart(), selectionEnd() - selectionStart(), text);
}

void RichTextController::insertEmbed(const QJsonObject& embed) {
    replaceWithEmbed(selectionStart(), selectionEnd() - selectionStart(), embed);
}

void RichTextController::insertOps(const QJsonArray& ops) {
    QTextCursor cursor(document_);
    // Removal and insertion share one edit block, so a single undo brings the replaced selection
    // back. The operations bring their own attributes; pendingTyping_ is not consulted.
    cursor.beginEditBlock();
    cursor.setPosition(selectionStart());
    cursor.setPosition(selectionEnd(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    rich_text_bridge::insertOps(cursor, ops, styles_);
    cursor.endEditBlock();
    forceSelection(cursor.position(), cursor.position());
}

QJsonArray RichTextController::selectedOps() const {
    return rich_text_bridge::saveRange(document_, selectionStart(), selectionEnd());
}

void RichTextController::setReadOnly(bool readOnly) {
    if (readOnly_ == readOnly) {
        return;
    }
    // Stored before the signals, so handlers that call isReadOnly get the new value.
    readOnly_ = readOnly;
    emit readOnlyChanged(readOnly);
    emit changed();
}

void RichTextController::onContentsChange(int from, int removed, int added) {
    // Format-only changes report equal counts; they are changes all the same.
    emit documentChanged(from, removed, added);
    emit changed();
}
