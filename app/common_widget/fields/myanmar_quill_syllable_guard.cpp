/*
 * Listens to the editor's document and, when it has grown, passes the caret's block to
 * MyanmarSyllableNormalizer and writes any repair back in place. That write signals a change too,
 * so busy_ keeps the handler from re-entering.
 */
#include "common_widget/fields/myanmar_quill_syllable_guard.h"

#include "utils/myanmar/myanmar_syllable_normalizer.h"

#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

MyanmarQuillSyllableGuard::MyanmarQuillSyllableGuard(QTextEdit* editor) : editor_(editor) {
    if (!editor) {
        return;
    }
    QTextDocument* document = editor->document();
    lastLength_ = document->characterCount();
    connection_ =
        connect(document, &QTextDocument::contentsChanged, this, [this] { onDocumentChanged(); });
}

MyanmarQuillSyllableGuard::~MyanmarQuillSyllableGuard() {
    dispose();
}

// Can be called repeatedly: disconnecting the emptied handle does nothing.
void MyanmarQuillSyllableGuard::dispose() {
    disconnect(connection_);
    connection_ = {};
}

void MyanmarQuillSyllableGuard::onDocumentChanged() {
    if (busy_ || !editor_) {
        return;
    }
    QTextDocument* document = editor_->document();
    const int previous = lastLength_;
    // Stored before the early returns so deletions lower the baseline: after 10, 8, 9 the last
    // step counts as growth.
    lastLength_ = document->characterCount();
    if (lastLength_ <= previous) {
        return;
    }
    const QTextCursor caret = editor_->textCursor();
    if (caret.hasSelection() || caret.position() < 0) {
        return;
    }
    const QTextBlock block = document->findBlock(caret.position());
    if (!block.isValid()) {
        return;
    }
    // The repair works in block offsets: with the block at 20, caret 23 is passed as 3, and
    // blockStart is added back to each result.
    const int blockStart = block.position();
    const auto repair =
        MyanmarSyllableNormalizer::repairBeforeCaret(block.text(), caret.position() - blockStart);
    if (!repair) {
        return;
    }
    busy_ = true;
    // Runs on leaving the function, so a repair that changes the length does not distort the next
    // comparison.
    const auto done = qScopeGuard([this, document] {
        busy_ = false;
        lastLength_ = document->characterCount();
    });
    QTextCursor edit(document);
    // Merged into the typing step so one undo takes back the keystroke and its repair.
    edit.joinPreviousEditBlock();
    edit.setPosition(blockStart + int(repair->start));
    // Selects the range, so insertText replaces it.
    edit.setPosition(blockStart + int(repair->end), QTextCursor::KeepAnchor);
    // Keep the format of the text being reordered.
    const QTextCharFormat format = edit.charFormat();
    edit.insertText(repair->replacement, format);
    edit.endEditBlock();
    QTextCursor moved = editor_->textCursor();
    moved.setPosition(blockStart + int(repair->caret));
    editor_->setTextCursor(moved);
}
