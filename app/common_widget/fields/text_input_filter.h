#pragma once

#include "utils/myanmar/myanmar_backspace_action.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class TextInputFormatter;

using TextInputFormatterPtr = std::shared_ptr<const TextInputFormatter>;

// Runs a chain of formatters over every user edit of a line edit or a plain
// text edit. Programmatic text changes (setText, setPlainText inside
// programmaticChange) are taken as they are. A correction is applied as the
// smallest replacement so the caret stays put and undo keeps working.
class TextInputFilter : public QObject {
    Q_OBJECT
public:
    TextInputFilter(QLineEdit* edit, std::vector<TextInputFormatterPtr> formatters);
    TextInputFilter(QPlainTextEdit* edit, std::vector<TextInputFormatterPtr> formatters);

    // A shared formatter that lives for the whole run (the stock instances). Only its address
    // is kept, so a temporary, gone at the end of the statement, is refused.
    static TextInputFormatterPtr shared(const TextInputFormatter& formatter);
    static TextInputFormatterPtr shared(const TextInputFormatter&& formatter) = delete;

    void setFormatters(std::vector<TextInputFormatterPtr> formatters);

    // Runs `change` without formatting it (plain text edits cannot tell a
    // user's edit from the program's by themselves).
    template <typename F> void programmaticChange(F&& change) {
        const bool was = busy_;
        busy_ = true;
        change();
        busy_ = was;
        snapshot();
    }

    TextEditingValue currentValue() const;

private:
    void onLineEdited();
    void onDocumentChanged();
    void snapshot();
    void onCaretMoved();
    TextEditingValue format(const TextEditingValue& oldValue,
                            const TextEditingValue& newValue) const;
    void apply(const TextEditingValue& current, const TextEditingValue& result);

    QPointer<QLineEdit> line_;
    QPointer<QPlainTextEdit> plain_;
    std::vector<TextInputFormatterPtr> formatters_;
    TextEditingValue last_;
    int lastRevision_ = -1;
    bool busy_ = false;
    bool edited_ = false;
};
