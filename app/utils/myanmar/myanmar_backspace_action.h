#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

// A delete-character request: Backspace (forward false) or Delete (forward true).
struct DeleteCharacterIntent {
    bool forward = false;
};

// What a text control holds: text, selection and the input method's composing
// range (-1 when there is none).
struct TextEditingValue {
    QString text;
    qsizetype selectionBase = -1;
    qsizetype selectionExtent = -1;
    qsizetype composingStart = -1;
    qsizetype composingEnd = -1;
};

struct TextDeleteRange {
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const TextDeleteRange&) const = default;
};

// Backspace after Myanmar text removes exactly one UTF-16 code unit, so a user
// can take back one mark of a syllable at a time. Installed once as an event
// filter of the application; every other deletion (Delete, word deletion, a
// selection, input-method composition, non-Myanmar text, read-only controls) is
// left to the text control itself.
class MyanmarBackspaceAction : public QObject {
    Q_OBJECT
public:
    explicit MyanmarBackspaceAction(QObject* parent = nullptr);

    // The process-wide instance, created on first use and installed on the
    // running application.
    static MyanmarBackspaceAction& installAppWide();

    // Deletes through the text control at or above `context` when the Myanmar
    // rule applies and returns true; false means the control's own deletion runs.
    bool invoke(const DeleteCharacterIntent& intent, QWidget* context);

    // The range to delete: (caret - 1, caret) for Backspace at a collapsed,
    // non-composing caret after a Myanmar code unit or a joiner next to Myanmar text.
    static std::optional<TextDeleteRange> myanmarCodePointRange(const DeleteCharacterIntent& intent,
                                                                const TextEditingValue& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isComposing(const QObject* control) const;

    // The control whose input method holds uncommitted (pre-edit) text.
    QPointer<QObject> composing_;
};
