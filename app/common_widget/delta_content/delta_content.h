#pragma once

#include "common_widget/delta_content/delta_cache_key.h"
#include "common_widget/delta_content/delta_content_options.h"
#include "common_widget/delta_content/delta_text_view.h"
#include "common_widget/delta_content/link_segments.h"

#include <QPointer>
#include <QTextCursor>
#include <QWidget>

#include <memory>
#include <optional>

class DeltaRendering;
class DeltaRenderingPool;
struct DeltaLinkHandler;
class ProviderContainer;
class QMenu;
class QPainter;

// The one read-only renderer of stored content (plain text with mention
// tokens, or a delta): a painted document, not an editor per message. It draws
// a full rendering without a line limit (styled runs with clickable links,
// e-mail addresses and phone numbers; the rich document when lines carry
// formats) and a preview with one. A left click opens a link; a right click
// offers to copy it.
//
// Rebuilding with an unchanged cache key (content, look, signed-in user,
// selectable decision, text scale) keeps the drawn content and its link
// handlers; any other rebuild releases them and renders again.
class DeltaContent : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "DeltaContent";

    // `container` gives the signed-in user, the message in selection mode and the
    // picture cache; without one there is no signed-in user.
    explicit DeltaContent(ProviderContainer* container, DeltaContentOptions options = {},
                          QWidget* parent = nullptr);
    ~DeltaContent() override;

    // New inputs: rebuilds (reusing the drawn content when the key is equal).
    void setOptions(DeltaContentOptions options);
    void setContent(const QString& content);
    const DeltaContentOptions& options() const { return view_->options(); }

    // Builds from the current inputs, theme, user and font.
    void rebuild();

    // Marks `area` as an enclosing selection area: content inside it never
    // selects on its own.
    static void setSelectionArea(QWidget* area, bool isArea = true);

    // What the last build produced.
    const std::optional<DeltaCacheKey>& cacheKey() const { return view_->cacheKey(); }
    DeltaRendering* rendering() const { return view_->rendering(); }
    // How many times content was rendered (cache misses).
    int renderCount() const { return view_->renderCount(); }
    bool isSelectable() const { return view_->isSelectable(); }
    double textScale() const { return view_->textScale(); }
    // The drawn content this control shows.
    const DeltaTextView& textView() const { return *view_; }

    QString selectedText() const;
    void selectAll();
    // Where the link handler's text is drawn, in this control's coordinates.
    QList<QRectF> linkRects(const DeltaLinkHandler& handler) const;
    // The open link or text menu, if any.
    QWidget* openMenu() const { return menu_; }

    // Draws the content as its paint event does, into `painter` in this control's
    // coordinates, limited to `area`. For a host that draws it through a layer of its own:
    // QWidget::render first walks every widget of the window.
    void paintContent(QPainter& painter, const QRect& area) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const DeltaLinkHandler* linkUnder(const QPointF& point) const;
    void showLinkMenu(const QPoint& globalPos, const QString& text, LinkKind kind);
    void showTextMenu(const QPoint& globalPos);
    void copyLink(const QString& text);
    void clearSelection();
    // The text cursor over selectable text, else the inherited one.
    void restCursor();
    void trackMenu(QWidget* menu);

    std::unique_ptr<DeltaTextView> view_;

    QTextCursor selection_;
    bool selecting_ = false;
    QPointF pressPoint_;
    const DeltaLinkHandler* pressedLink_ = nullptr;
    QPointer<QWidget> menu_;
};
