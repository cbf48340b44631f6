/*
 * Compares the text and caret with the last snapshot to recognise a deletion directly before the
 * caret, and puts back what was removed except its last code unit. onChange() drives it: apply()
 * either repairs the text and takes a snapshot, or declines and leaves the snapshot to onChange(),
 * so the next comparison starts from the present state.
 */
#include "common_widget/rich_text/rich_text_backspace_correction.h"

#include "common_widget/fields/grapheme_safe_input_formatter.h"
#include "common_widget/rich_text/rich_text_controller.h"

#include <QScopeGuard>

RichTextBackspaceCorrection::RichTextBackspaceCorrection(RichTextController* controller)
    : controller_(controller) {
    snapshot();
}

QString RichTextBackspaceCorrection::currentText() const {
    QString text = controller_->plainText();
    text.chop(1);
    return text;
}

void RichTextBackspaceCorrection::snapshot() {
    if (!controller_) {
        return;
    }
    text_ = currentText();
    caret_ = controller_->selectionBase();
}

void RichTextBackspaceCorrection::onChange() {
    if (!apply()) {
        snapshot();
    }
}

bool RichTextBackspaceCorrection::apply() {
    // Its own repair notifies again; that notification is not a deletion.
    if (correcting_ || !controller_ || !controller_->isCollapsed()) {
        return false;
    }
    const QString current = currentText();
    const int caret = controller_->selectionBase();
    const qsizetype removed = text_.size() - current.size();
    // The text must have shrunk by exactly the distance the caret moved back. Going from 5 units
    // with the caret at 5 to 2 units with the caret at 2, removed is 3; if unit 4 is a combining
    // mark, units 2 and 3 return.
    if (removed <= 1 || caret_ - caret != removed || caret < 0 || caret_ > text_.size()) {
        return false;
    }
    if (current != text_.left(caret) + text_.mid(caret_)) {
        return false;
    }
    if (!GraphemeSafeInputFormatter::isMyanmarCombiningMark(text_.at(caret_ - 1))) {
        return false;
    }
    const QString restore = text_.mid(caret, caret_ - 1 - caret);
    if (restore.isEmpty()) {
        return false;
    }
    correcting_ = true;
    {
        const auto done = qScopeGuard([this] { correcting_ = false; });
        controller_->replaceText(caret, 0, restore);
    }
    snapshot();
    return true;
}
