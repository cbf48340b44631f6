/*
 * Keeps the last accepted value of the editor and, on a user edit, runs that value and the current
 * one through the formatter chain, then writes back just the part that differs. A line edit
 * announces user edits through textEdited; for a plain text edit, a new document revision with
 * undo switched on counts as one. Writing back fires the editor's signals again, so busy_ is held
 * meanwhile, and the snapshot comes last so that the next edit is compared with the corrected
 * text.
 */
#include "common_widget/fields/text_input_filter.h"

#include "common_widget/fields/text_input_formatter.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

TextInputFilter::TextInputFilter(QLineEdit* edit, std::vector<TextInputFormatterPtr> formatters)
    : QObject(edit), line_(edit), formatters_(std::move(formatters)) {
    // textEdited (user edits only) arrives before textChanged.
    connect(edit, &QLineEdit::textEdited, this, [this] { onLineEdited(); });
    // With edited_ still set, onLineEdited has already dealt with this change. Otherwise the text
    // came from code and becomes the new baseline unformatted.
    connect(edit, &QLineEdit::textChanged, this, [this] {
        if (!edited_ && !busy_) {
            snapshot();
        }
        edited_ = false;
    });
    connect(edit, &QLineEdit::cursorPositionChanged, this, [this] { onCaretMoved(); });
    connect(edit, &QLineEdit::selectionChanged, this, [this] { onCaretMoved(); });
    snapshot();
}

TextInputFilter::TextInputFilter(QPlainTextEdit* edit,
                                 std::vector<TextInputFormatterPtr> formatters)
    : QObject(edit), plain_(edit), formatters_(std::move(formatters)) {
    // The document is the one the edit has now, so it must not be swapped with setDocument
    // afterwards.
    connect(edit->document(), &QTextDocument::contentsChanged, this,
            [this] { onDocumentChanged(); });
    connect(edit, &QPlainTextEdit::cursorPositionChanged, this, [this] { onCaretMoved(); });
    connect(edit, &QPlainTextEdit::selectionChanged, this, [this] { onCaretMoved(); });
    snapshot();
}

TextInputFormatterPtr TextInputFilter::shared(const TextInputFormatter& formatter) {
    // The deleter does nothing because the pointer does not own the formatter.
    return TextInputFormatterPtr(&formatter, [](const TextInputFormatter*) {});
}

// Takes effect from the next edit; the text already shown is not run through the new chain.
void TextInputFilter::setFormatters(std::vector<TextInputFormatterPtr> formatters) {
    formatters_ = std::move(formatters);
}

TextEditingValue TextInputFilter::currentValue() const {
    TextEditingValue value;
    if (line_) {
        value.text = line_->text();
        const qsizetype caret = line_->cursorPosition();
        value.selectionExtent = caret;
        value.selectionBase = caret;
        if (line_->hasSelectedText()) {
            const qsizetype start = line_->selectionStart();
            const qsizetype end = start + line_->selectedText().size();
            // The caret sits at one end of the selection and the base is the other. Selecting 2 to
            // 5 backwards leaves the caret at 2, so the base is 5.
            value.selectionBase = caret == start ? end : start;
        }
    } else if (plain_) {
        value.text = plain_->toPlainText();
        const QTextCursor cursor = plain_->textCursor();
        value.selectionBase = cursor.anchor();
        value.selectionExtent = cursor.position();
    }
    return value;
}

void TextInputFilter::snapshot() {
    last_ = currentValue();
    if (plain_) {
        lastRevision_ = plain_->document()->revision();
    }
}

void TextInputFilter::onCaretMoved() {
    if (busy_) {
        return;
    }
    // Mid-edit the caret may move before the text change is reported; only a
    // pure caret move refreshes the snapshot.
    if (line_ && line_->text() == last_.text) {
        snapshot();
    } else if (plain_ && plain_->document()->revision() == lastRevision_) {
        snapshot();
    }
}

TextEditingValue TextInputFilter::format(const TextEditingValue& oldValue,
                                         const TextEditingValue& newValue) const {
    // Order matters. Pasting "12-345" into an empty field with digits only before a limit of 4
    // gives "12345", then "1234"; the other way round it gives "12-3", then "123".
    TextEditingValue value = newValue;
    for (const TextInputFormatterPtr& formatter : formatters_) {
        if (formatter) {
            value = formatter->formatEditUpdate(oldValue, value);
        }
    }
    return value;
}

void TextInputFilter::onLineEdited() {
    edited_ = true;
    if (busy_) {
        return;
    }
    const TextEditingValue current = currentValue();
    apply(current, format(last_, current));
    snapshot();
}

void TextInputFilter::onDocumentChanged() {
    if (busy_ || !plain_) {
        return;
    }
    if (plain_->document()->revision() == lastRevision_) {
        return;
    }
    // setPlainText and clear() run with undo switched off: the program's text, taken as is.
    if (!plain_->document()->isUndoRedoEnabled()) {
        snapshot();
        return;
    }
    const TextEditingValue current = currentValue();
    apply(current, format(last_, current));
    snapshot();
}

void TextInputFilter::apply(const TextEditingValue& current, const TextEditingValue& result) {
    if (result.text == current.text && result.selectionBase == current.selectionBase &&
        result.selectionExtent == current.selectionExtent) {
        return;
    }
    busy_ = true;
    const QString& from = current.text;
    const QString& to = result.text;
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(from.size(), to.size());
    while (prefix < shorter && from.at(prefix) == to.at(prefix)) {
        ++prefix;
    }
    qsizetype suffix = 0;
    // The bound keeps the suffix from overlapping the prefix: "aaa" to "aa" has prefix 2, and an
    // unbounded suffix of 2 would make removeLength -1. For "12a3" to "123" the prefix is 2 and
    // the suffix 1, so one unit is removed and nothing inserted.
    while (suffix < shorter - prefix &&
           from.at(from.size() - 1 - suffix) == to.at(to.size() - 1 - suffix)) {
        ++suffix;
    }
    const qsizetype removeLength = from.size() - prefix - suffix;
    const QString insert = to.mid(prefix, to.size() - prefix - suffix);
    // A formatter may return an offset outside its text; -1 becomes 0 here.
    const qsizetype base = std::clamp<qsizetype>(result.selectionBase, 0, to.size());
    const qsizetype extent = std::clamp<qsizetype>(result.selectionExtent, 0, to.size());
    if (line_) {
        if (removeLength > 0 || !insert.isEmpty()) {
            // One more undo step on top of the user's; setText would wipe the history.
            line_->setSelection(int(prefix), int(removeLength));
            if (removeLength == 0) {
                line_->setCursorPosition(int(prefix));
            }
            // insert() replaces whatever is selected, so the selection must be exactly the removed
            // range; an empty string just deletes it.
            line_->insert(insert);
        }
        if (base == extent) {
            line_->setCursorPosition(int(extent));
        } else {
            // A negative length selects backwards and keeps the caret at extent: base 5 and extent
            // 2 give -3.
            line_->setSelection(int(base), int(extent - base));
        }
    } else if (plain_) {
        QTextCursor cursor(plain_->document());
        if (removeLength > 0 || !insert.isEmpty()) {
            // Merged into the user's own undo step.
            cursor.joinPreviousEditBlock();
            cursor.setPosition(int(prefix));
            cursor.setPosition(int(prefix + removeLength), QTextCursor::KeepAnchor);
            cursor.insertText(insert);
            cursor.endEditBlock();
        }
        // Runs even when the text is unchanged, since a formatter may move only the caret. The
        // first position sets the anchor, the second the caret.
        QTextCursor caret(plain_->document());
        caret.setPosition(int(base));
        caret.setPosition(int(extent), QTextCursor::KeepAnchor);
        plain_->setTextCursor(caret);
    }
    busy_ = false;
}
