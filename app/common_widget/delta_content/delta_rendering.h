#pragma once

#include "common_widget/delta_content/delta_content_options.h"
#include "common_widget/delta_content/link_segments.h"
#include "common_widget/rich_text/rich_text_embeds.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct AppThemeData;
class ImageCache;
class QPainter;
class QJsonArray;
class QTextDocument;
class QWidget;

// The click and copy behaviour of one link in a rendering (the part a touch
// toolkit calls a tap recognizer). Owned by its rendering and released with it.
struct DeltaLinkHandler {
    // Document positions of the link's text, end exclusive.
    int start = 0;
    int end = 0;
    LinkKind kind = LinkKind::none;
    // What a click opens and the menu copies: the visible text of a detected
    // link, the target of a delta link.
    QString text;
    // A delta's "link" attribute: opened as it stands, through the safe opener.
    bool isDeltaLink = false;
};

// What the look of a rendering depends on besides the options.
struct DeltaRenderLook {
    const AppThemeData* theme = nullptr;
    // The caller's style with its sizes scaled.
    QTextCharFormat style;
    // The control's font with the style's font over it, sizes scaled.
    QFont baseFont;
    QColor textColor;
    QColor linkColor;
    // The scheme's surface container: code runs and code blocks.
    QColor codeBackground;
    double textScale = 1.0;
    bool isDark = false;
    std::optional<QString> userId;
    std::shared_ptr<ImageCache> images;
};

// One drawn content: the document of styled runs and chips with its link
// handlers, laid out at a width. A preview stops after its line limit.
class DeltaRendering {
public:
    enum class Kind { document, spans, plainText, preview };

    // Renders `options.content` (full rendering without a line limit, a preview
    // with one), unwrapped until a width is asked. Links are clickable only in a full
    // rendering.
    static std::unique_ptr<DeltaRendering> render(const DeltaContentOptions& options,
                                                  const DeltaRenderLook& look);
    ~DeltaRendering();

    Kind kind() const { return kind_; }
    QTextDocument* document() const { return document_.get(); }
    const std::vector<std::shared_ptr<DeltaLinkHandler>>& linkHandlers() const { return handlers_; }
    // The handler whose text covers document position `position`, or null.
    const DeltaLinkHandler* linkAt(int position) const;
    std::optional<int> maxLines() const { return maxLines_; }
    // Calls `repaint` (within `context`'s lifetime) when a chip's look changes
    // after rendering, such as an avatar picture arriving.
    void onRepaint(QObject* context, std::function<void()> repaint);

    // Lays the content out at `width`; the height it takes (a preview counts
    // its first maxLines lines only).
    qreal heightForWidth(qreal width);
    // The height heightForWidth gives at `width`, kept for the widths asked before: the
    // same rendering serves each bubble built again for its message, whose layout asks the
    // same few widths, and each new width is a full text layout. Lays nothing out when
    // known, so callers that need the layout at `width` call heightForWidth.
    qreal knownHeightForWidth(qreal width);
    // The whole text as a person would copy it, once worked out by the control showing it:
    // the document never changes after rendering, and every control that takes this
    // rendering over names itself by it.
    const std::optional<QString>& readableText() const { return readableText_; }
    void setReadableText(QString text) { readableText_ = std::move(text); }
    // The width the content takes without wrapping.
    qreal naturalWidth();
    // The document to draw at `width`: the preview cut with an ellipsis when it
    // overflows, else the document itself.
    QTextDocument* documentToDraw(qreal width);
    // Lays the content out at exactly `width`, even where the unwrapped layout
    // would draw the same (a selection paints to the line's end).
    void layOutExactly(qreal width);
    // Whether the document is one flow of plain paragraphs (no tables, floats, lists, rulers
    // or backgrounds), which the document layout draws block by block with nothing of its
    // own; its elided copy is one too.
    bool isPlainFlow() const;

private:
    DeltaRendering() = default;
    void renderContent(const DeltaContentOptions& options, const DeltaRenderLook& look);
    void setWidth(qreal width);
    // Whether a layout at `width` breaks and places every line as the unwrapped
    // one does, so the unwrapped layout can stand for it.
    bool drawsAsUnwrapped(qreal width);
    // The rich document of a delta whose lines carry formats.
    void loadDocument(const QJsonArray& ops, const DeltaContentOptions& options,
                      const DeltaRenderLook& look);
    void connectRepaint(QTextDocument* document);
    // Position just after line `maxLines` and whether more text follows.
    std::optional<int> overflowPosition() const;

    Kind kind_ = Kind::plainText;
    std::unique_ptr<QTextDocument> document_;
    std::vector<std::shared_ptr<DeltaLinkHandler>> handlers_;
    std::optional<int> maxLines_;
    DeltaOverflow overflow_ = DeltaOverflow::ellipsis;
    qreal width_ = -1;
    // Unwrapped width, and whether every block is left-to-right, left-aligned
    // and unframed (so nothing is drawn relative to the layout width).
    std::optional<qreal> idealWidth_;
    // The narrowest width the unwrapped layout stands for.
    qreal unwrappedFrom_ = 0;
    std::optional<bool> flowsLeft_;
    mutable std::optional<bool> plainFlow_;
    // Draw the chips of the document (and of its elided copy).
    QList<EmbedBuilder> builders_;
    QPointer<QObject> repaintContext_;
    std::function<void()> repaint_;
    std::unique_ptr<QTextDocument> elided_;
    qreal elidedWidth_ = -1;
    struct KnownHeight {
        qreal width = -1;
        qreal height = 0;
    };
    std::array<KnownHeight, 4> knownHeights_{};
    std::optional<QString> readableText_;
    std::size_t nextKnownHeight_ = 0;

    friend class DeltaSpanWriter;
};
