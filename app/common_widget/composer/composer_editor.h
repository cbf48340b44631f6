#pragma once

#include <QWidget>

#include <functional>

// What the composer side sheet needs of a rich-text editor with its toolbar:
// the host creates the editor on its own document (the host owns the content,
// the focus and the scroll position) and hands it to the sheet, which adds
// its toolbar buttons and lays it out.
class ComposerEditor : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    struct ToolbarButton {
        QString iconAsset;
        QString tooltip;
        std::function<void()> onPressed;
    };

    // Appended after the editor's own buttons, in call order; returns the
    // button, whose box anchors menus opened from it.
    virtual QWidget* addToolbarButton(const ToolbarButton& button) = 0;
    // Shown inside the editor's box above the text; taken over.
    virtual void setEditorHeader(QWidget* header) = 0;
    virtual void setPlaceholder(const QString& text) = 0;
    // Desktop: toolbar start-aligned, 12 px side margins; else centred, none.
    virtual void setDesktopLayout(bool desktop) = 0;
    virtual void setBottomPadding(int padding) = 0;

    // The document's text in UTF-16 code units, without a final line break.
    virtual QString plainText() const = 0;
    // The selection's base and extent offsets; -1 while the document has never
    // had a selection.
    virtual int selectionBase() const = 0;
    virtual int selectionExtent() const = 0;
    // Replaces [start, end) by `text`, then collapses the selection at `caret`.
    virtual void replaceText(int start, int end, const QString& text, int caret) = 0;
};
