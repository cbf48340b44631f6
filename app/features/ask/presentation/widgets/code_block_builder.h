#pragma once

#include "utils/markdown/markdown_tree.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QDialog>

namespace ask {

// What a "code" element of an answer becomes.
struct CodeElementRendering {
    enum class Kind { link, chip, block };
    Kind kind = Kind::chip;
    // Trailing white space removed.
    QString code;
    // After the last "-" of the element's class; empty without one.
    QString language;
};

// Turns the code elements of an assistant answer into a link, an inline chip or a dark code
// block with copy, download and run actions. `context` is the bubble that renders the answer
// (for its theme, texts and toasts).
class CodeBlockBuilder {
public:
    explicit CodeBlockBuilder(QWidget* context) : context_(context) {}

    // A code element without language and with a single line becomes a link when it is an
    // http or https address with a host, else a chip; anything else is a block.
    static CodeElementRendering visitElementAfter(const MarkdownNode& code);
    // Builds the dark block of a rendering of kind block.
    QWidget* buildBlock(const CodeElementRendering& rendering, QWidget* parent) const;

    // A zero-width space after every "/", "?", "&", "=", ".", "-" and "_" but the last
    // character, so a long address wraps.
    static QString injectBreakOpportunities(const QString& text);

private:
    QPointer<QWidget> context_;
};

// The always-dark code block: the language (or "CODE") and Copy, Download and Run in a
// header bar, then the code in white monospace that scrolls sideways instead of wrapping.
class CodeBlockView : public QWidget {
    Q_OBJECT
public:
    CodeBlockView(QString code, QString language, QWidget* parent = nullptr);

    const QString& code() const { return code_; }
    const QString& language() const { return language_; }
    // "code_snippet.<language or txt>".
    QString downloadName() const;

    void copyCode();
    void downloadCode();
    // HTML opens the preview; anything else only tells that it cannot run.
    void runCode();
    // The preview opened by the last Run, while it is open.
    QDialog* preview() const { return preview_; }

private:
    QString code_;
    QString language_;
    QPointer<QDialog> preview_;
};

} // namespace ask
