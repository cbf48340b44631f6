/*
 * Removes a single UTF-16 code unit when Backspace is pressed behind Myanmar text, before the
 * focused control sees the key. The application-wide filter notes which object holds pre-edit text
 * and hands plain Backspace and Delete presses to invoke, which finds the owning editor, describes
 * its state as a TextEditingValue and asks myanmarCodePointRange for a range. A range is deleted
 * through the editor's own selection or cursor, and the true result consumes the key press.
 * Without a range, false lets the key travel on to the control.
 */
#include "utils/myanmar/myanmar_backspace_action.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace {

constexpr char16_t kZwnj = 0x200C;
constexpr char16_t kZwj = 0x200D;

// All three ranges lie in the Basic Multilingual Plane, so one code unit is one whole character
// and deleting it cannot split a surrogate pair.
bool isMyanmar(char16_t c) {
    return (c >= 0x1000 && c <= 0x109F) || (c >= 0xA9E0 && c <= 0xA9FF) ||
           (c >= 0xAA60 && c <= 0xAA7F);
}

// Requires 1 <= caret <= text.size(), because text[caret - 1] is read unchecked;
// myanmarCodePointRange tests this first. A ZWNJ counts on its own, while a ZWJ, which also joins
// emoji sequences, counts only with a Myanmar unit right before it or right after the caret.
bool isMyanmarJoiner(const QString& text, qsizetype caret) {
    const char16_t before = text[caret - 1].unicode();
    if (before == kZwnj) {
        return true;
    }
    if (before != kZwj) {
        return false;
    }
    return (caret >= 2 && isMyanmar(text[caret - 2].unicode())) ||
           (caret < text.size() && isMyanmar(text[caret].unicode()));
}

// The text control that owns the editing: the nearest line edit or text edit.
struct TextDelegate {
    // Exactly one of the three pointers is set by findTextDelegate. The methods below rely on it:
    // with rich null they dereference plain, so cursor and setCursor must not be called for a line
    // edit.
    QLineEdit* line = nullptr;
    QTextEdit* rich = nullptr;
    QPlainTextEdit* plain = nullptr;

    QWidget* widget() const {
        return line   ? static_cast<QWidget*>(line)
               : rich ? static_cast<QWidget*>(rich)
                      : static_cast<QWidget*>(plain);
    }
    QTextDocument* document() const {
        return rich ? rich->document() : plain ? plain->document() : nullptr;
    }
    QTextCursor cursor() const { return rich ? rich->textCursor() : plain->textCursor(); }
    void setCursor(const QTextCursor& cursor) const {
        if (rich) {
            rich->setTextCursor(cursor);
        } else {
            plain->setTextCursor(cursor);
        }
    }
    // Read-only or masked controls keep their own handling (which may delete nothing).
    bool editsFreely() const {
        if (line) {
            return !line->isReadOnly() && line->inputMask().isEmpty();
        }
        const auto flags = rich ? rich->textInteractionFlags() : plain->textInteractionFlags();
        const bool readOnly = rich ? rich->isReadOnly() : plain->isReadOnly();
        return !readOnly && (flags & Qt::TextEditable);
    }
};

// The search starts at the widget itself and climbs, so a focused child inside an editor still
// resolves to that editor. A null context or a chain without an editor gives nullopt.
std::optional<TextDelegate> findTextDelegate(QWidget* context) {
    for (QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            return TextDelegate{line, nullptr, nullptr};
        }
        if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            return TextDelegate{nullptr, rich, nullptr};
        }
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            return TextDelegate{nullptr, nullptr, plain};
        }
    }
    return std::nullopt;
}

// Pre-edit text lives in the block's layout and not in the document, so the characters that invoke
// reads would not reveal it.
bool hasPreedit(const QTextCursor& cursor) {
    const QTextLayout* layout = cursor.block().layout();
    return layout && !layout->preeditAreaText().isEmpty();
}

} // namespace

MyanmarBackspaceAction::MyanmarBackspaceAction(QObject* parent) : QObject(parent) {
}

MyanmarBackspaceAction& MyanmarBackspaceAction::installAppWide() {
    // The QPointer becomes null when the application object destroys its child, so a later call
    // under a new application creates and installs a fresh filter. An application object must
    // exist before the call.
    static QPointer<MyanmarBackspaceAction> instance;
    if (!instance) {
        instance = new MyanmarBackspaceAction(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(instance);
    }
    return *instance;
}

std::optional<TextDeleteRange>
MyanmarBackspaceAction::myanmarCodePointRange(const DeleteCharacterIntent& intent,
                                              const TextEditingValue& value) {
    if (intent.forward) {
        return std::nullopt;
    }
    const qsizetype caret = value.selectionBase;
    // Unset offsets are -1 and fail here, and so does a real selection, whose two ends differ.
    if (caret < 0 || value.selectionExtent < 0 || caret != value.selectionExtent) {
        return std::nullopt;
    }
    // Both ends must be set and differ: a composing range of 3 to 3 is empty and does not block
    // the deletion.
    const bool composing = value.composingStart >= 0 && value.composingEnd >= 0 &&
                           value.composingStart != value.composingEnd;
    if (composing || caret <= 0 || caret > value.text.size()) {
        return std::nullopt;
    }
    if (!isMyanmar(value.text[caret - 1].unicode()) && !isMyanmarJoiner(value.text, caret)) {
        return std::nullopt;
    }
    // For U+1000 U+103B U+102D with the caret at 3 the range is 2 to 3: only the vowel sign goes,
    // and the consonant with its medial stays.
    return TextDeleteRange{caret - 1, caret};
}

bool MyanmarBackspaceAction::isComposing(const QObject* control) const {
    // The first test keeps a null control from matching while nothing is being composed.
    return composing_ && composing_ == control;
}

bool MyanmarBackspaceAction::invoke(const DeleteCharacterIntent& intent, QWidget* context) {
    const auto delegate = findTextDelegate(context);
    // The filter records whichever object received the input method event, which may be the editor
    // or a child of it, so both are compared.
    if (!delegate || !delegate->editsFreely() || isComposing(delegate->widget()) ||
        isComposing(context)) {
        return false;
    }

    if (QLineEdit* line = delegate->line) {
        TextEditingValue value;
        value.text = line->text();
        value.selectionBase =
            line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        value.selectionExtent =
            line->hasSelectedText() ? line->selectionEnd() : line->cursorPosition();
        const auto range = myanmarCodePointRange(intent, value);
        if (!range) {
            return false;
        }
        // Through the control's own editing path: undo history and validator apply.
        line->setSelection(int(range->start), int(range->end - range->start));
        // With text selected, del removes the selection instead of the character after the cursor.
        line->del();
        return true;
    }

    // Rich and plain text edits: read only the characters around the caret
    // instead of copying the whole document on every key press.
    QTextCursor cursor = delegate->cursor();
    if (hasPreedit(cursor)) {
        return false;
    }
    const QTextDocument* document = delegate->document();
    const qsizetype caret = cursor.position();
    // Two units before the caret and one after it are all that isMyanmarJoiner can look at. A
    // caret at 10 gives a window over 8, 9 and 10 and a local caret of 2, so the local range 1 to
    // 2 maps back to 9 to 10.
    const qsizetype windowStart = qMax<qsizetype>(caret - 2, 0);
    const qsizetype documentEnd = document->characterCount();
    QString window;
    for (qsizetype i = windowStart; i < qMin(caret + 1, documentEnd); ++i) {
        window += document->characterAt(int(i));
    }
    TextEditingValue value;
    value.text = window;
    // With a selection this differs from the extent and may even be negative;
    // myanmarCodePointRange rejects both cases.
    value.selectionBase = cursor.anchor() - windowStart;
    value.selectionExtent = caret - windowStart;
    const auto range = myanmarCodePointRange(intent, value);
    if (!range) {
        return false;
    }
    cursor.setPosition(int(windowStart + range->start));
    cursor.setPosition(int(windowStart + range->end), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // The cursor is a copy of the control's own, so the control is given the new position
    // explicitly.
    delegate->setCursor(cursor);
    return true;
}

bool MyanmarBackspaceAction::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::InputMethod) {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        // An empty pre-edit string ends the composition, but only for the object that began it.
        // The event itself always goes on to the control.
        if (!input->preeditString().isEmpty()) {
            composing_ = watched;
        } else if (composing_ == watched) {
            composing_ = nullptr;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Delete) {
        return false;
    }
    // Modified keys delete words or lines: the control's own business.
    const auto modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    // Shift and the keypad flag are masked out above, so Shift+Backspace counts as a plain
    // Backspace.
    if (modifiers != Qt::NoModifier) {
        return false;
    }
    // A key event travels up the parents when ignored; act only where it starts.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget != QApplication::focusWidget()) {
        return false;
    }
    // Delete arrives as a forward intent, for which no range is returned, so the control handles
    // it.
    return invoke(DeleteCharacterIntent{key->key() == Qt::Key_Delete}, widget);
}
