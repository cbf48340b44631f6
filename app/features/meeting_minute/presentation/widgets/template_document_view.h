#pragma once

#include "features/meeting_minute/presentation/widgets/template_document/template_blocks.h"
#include "features/meeting_minute/presentation/widgets/template_document/template_document_layout.h"

#include <QString>
#include <QWidget>

class QMenu;

#include <optional>
#include <vector>

// A template-shaped Markdown text (a summary template or a summary written after one) as a
// structured document. One painted widget, height for width: the text is parsed when it
// changes and laid out when the width, the layout size or the theme changes, never per
// paint, since a streaming summary replaces its text on every chunk. Text can be selected
// across blocks by dragging and copied with Ctrl+C or the context menu.
class TemplateDocumentView : public QWidget {
    Q_OBJECT
public:
    explicit TemplateDocumentView(QWidget* parent = nullptr);
    ~TemplateDocumentView() override;

    void setMarkdown(const QString& markdown);
    const QString& markdown() const { return markdown_; }
    const std::vector<TemplateBlock>& blocks() const { return blocks_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QString selectedText() const;
    void selectAll();
    void clearSelection();
    // Puts the selected text on the clipboard; false when nothing is selected.
    bool copySelection();
    // The default copy menu ("Copy" the selection), owned by the view.
    QMenu* createContextMenu();
    // The layout in use (for tests and benchmarks); laid out now when stale.
    const TemplateDocumentLayout& currentLayout() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const TemplateDocumentLayout& layoutFor(int width) const;
    void invalidateLayout();

    QString markdown_;
    std::vector<TemplateBlock> blocks_;
    mutable std::optional<TemplateDocumentLayout> layout_;
    mutable TemplateLayoutCache cache_;
    int anchor_ = 0;
    int cursor_ = 0;
    bool selecting_ = false;
};
