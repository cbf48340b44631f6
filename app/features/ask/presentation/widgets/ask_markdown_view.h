#pragma once

#include "features/ask/presentation/widgets/code_block_builder.h"
#include "utils/markdown/markdown_tree.h"

#include <QColor>
#include <QHash>
#include <QTextDocument>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace ask {

// A text document that loads nothing: no network, no local file, no resource. Answers and
// their HTML are server and model text.
class InertTextDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// Called with a link's text, its address and its title.
using AskLinkAction =
    std::function<void(const QString& text, const QString& href, const QString& title)>;

// The style sheet of answers, made from the theme of the widget that shows them.
struct AskMarkdownStyle {
    QColor text;
    QColor link;
    QColor primary;
    QColor codeBackground;
    QColor quoteBackground;
    QColor quoteBar;
    QColor chipBackground;

    static AskMarkdownStyle of(const QWidget* context);
};

// The parsed tree of an answer, shared by every bubble that shows the same text.
std::shared_ptr<const std::vector<MarkdownNode>> askParsedMarkdown(const QString& text);
// How many texts were parsed so far (the cache's misses).
int askMarkdownParseCount();

struct AskSharedText;

// A read-only run of rich text that grows to its content's height; selectable with a "Copy"
// menu when asked. Links go to the link action, never to the document. Painted from a laid-out
// document shared by every block showing the same text in the same font, so a bubble built
// again (a list scrolled back, an answer reopened) parses and lays out nothing.
class AskTextBlock : public QWidget {
    Q_OBJECT
public:
    AskTextBlock(bool selectable, AskLinkAction linkAction, QWidget* parent = nullptr);
    ~AskTextBlock() override;

    void setBlockHtml(const QString& html, const QString& defaultStyleSheet = {});

    // The shown document; shared, so read it only.
    QTextDocument* document() const;
    QString toPlainText() const;
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable);
    QString selectedText() const;
    void selectAll();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void anchorClicked(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void adoptText();
    // The document laid out at this block's width.
    QTextDocument& laidOut() const;
    int textHeightFor(int width) const;
    int positionAt(const QPoint& point) const;
    QString anchorAt(const QPoint& point) const;

    bool selectable_;
    AskLinkAction linkAction_;
    QString html_;
    QString styleSheet_;
    std::shared_ptr<AskSharedText> text_;
    int anchor_ = -1;
    int position_ = -1;
    QString pressedAnchor_;
    bool dragged_ = false;
};

// An answer's Markdown laid out as text runs and code blocks: prose becomes AskTextBlocks,
// each fenced block a CodeBlockBuilder block (single-line ones without language stay inline).
class AskMarkdownView : public QWidget {
    Q_OBJECT
public:
    AskMarkdownView(bool selectable, AskLinkAction linkAction, QWidget* parent = nullptr);

    // Parses through the shared cache and lays the text out again.
    void setMarkdown(const QString& markdown);
    const QString& markdown() const { return markdown_; }
    // Text runs built so far and later ones follow it.
    void setSelectable(bool selectable);
    // The plain text of every run, for tests and copying.
    QString plainText() const;

private:
    // One run of prose (its HTML) or one code block.
    struct Piece {
        bool isCode = false;
        QString html;
        CodeElementRendering code;
        bool operator==(const Piece& other) const {
            return isCode == other.isCode && html == other.html && code.kind == other.code.kind &&
                   code.code == other.code.code && code.language == other.code.language;
        }
    };
    void dropBlocksFrom(int index);
    QWidget* buildPiece(const Piece& piece);
    QString proseStyleSheet() const;

    bool selectable_;
    AskLinkAction linkAction_;
    QString markdown_;
    QVBoxLayout* layout_;
    QList<Piece> pieces_;
};

// The HTML of prose nodes; code elements go through askInlineCodeHtml.
QString askMarkdownHtml(const std::vector<MarkdownNode>& nodes, const AskMarkdownStyle& style);

} // namespace ask
