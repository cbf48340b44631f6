#pragma once

#include "common_widget/composer/composer_editor.h"

class QHBoxLayout;
class QTextDocument;
class QTextEdit;
class QVBoxLayout;

// A plain-text ComposerEditor on the host's document: a row of the host's
// toolbar buttons over a bordered box with the header and a text area. It has
// no formatting buttons of its own; the rich-text editor with toolbar takes
// its place once it exists.
class PlainComposerEditor : public ComposerEditor {
    Q_OBJECT
public:
    // `document` stays the caller's.
    explicit PlainComposerEditor(QTextDocument* document, QWidget* parent = nullptr);

    QWidget* addToolbarButton(const ToolbarButton& button) override;
    void setEditorHeader(QWidget* header) override;
    void setPlaceholder(const QString& text) override;
    void setDesktopLayout(bool desktop) override;
    void setBottomPadding(int padding) override;

    QString plainText() const override;
    int selectionBase() const override;
    int selectionExtent() const override;
    void replaceText(int start, int end, const QString& text, int caret) override;

    QTextEdit* textArea() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTextEdit* text_;
    QWidget* toolbar_;
    QHBoxLayout* toolbarRow_;
    QWidget* box_;
    QVBoxLayout* boxColumn_;
    QWidget* header_ = nullptr;
    bool hadSelection_ = false;
};
