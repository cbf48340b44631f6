#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include <functional>

class QPushButton;
class QStackedWidget;

// A multi-line field in which Enter (and the keypad's Enter) puts a line break at the
// caret, replacing a selection, instead of sending.
class LineBreakTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The inline editor of a message: the field (or a box with a spinner while the full text
// is awaited), then "Cancel" and "Update" at the right. Update is inactive while saving
// or awaiting, and gives way to a small spinner while saving.
class InlineMessageEditor : public QWidget {
    Q_OBJECT
public:
    InlineMessageEditor(std::function<void()> onCancel, std::function<void()> onUpdate,
                        QWidget* parent = nullptr);

    void setState(bool awaitingFullText, bool isSaving);
    LineBreakTextEdit* field() const { return field_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* updateButton() const { return update_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    LineBreakTextEdit* field_;
    QStackedWidget* fieldStack_;
    QWidget* waitingBox_;
    QPushButton* cancel_;
    QPushButton* update_;
    QWidget* savingSpinner_;
};
