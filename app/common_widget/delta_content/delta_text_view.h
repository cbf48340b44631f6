#pragma once

#include "common_widget/delta_content/delta_cache_key.h"
#include "common_widget/delta_content/delta_content_options.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QTextCursor>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class DeltaRendering;
class DeltaRenderingPool;
struct DeltaLinkHandler;
class ProviderContainer;
class QPainter;
class QPointF;
class QWidget;

// The drawn content of stored text without a control of its own: its rendering (kept in
// the session's pool when asked), the cache key that decides whether a rebuild renders
// again, what its text measures, which link lies under a point, and its paint. DeltaContent
// shows one as a control; a painted host (a message bubble) shows one as part of itself.
// It reads the font, the theme, the palette and the screen size of `context`, the widget it
// is drawn on.
class DeltaTextView {
public:
    // What the view tells the widget drawing it.
    struct Hooks {
        // The signed-in user, the message in selection mode or the theme changed: the
        // host rebuilds (and follows what a new rendering changes).
        std::function<void()> inputsChanged;
        // The rendering's look changed after rendering (a chip's picture arrived).
        std::function<void()> repaint;
        // The rendering is about to go: what points into its document goes first.
        std::function<void()> releasing;
    };

    // `ownedBy`: `context` is the control showing only this text (the selection-area mark
    // is then looked for from its parent up), not a host drawing more.
    DeltaTextView(ProviderContainer* container, DeltaContentOptions options, QWidget* context,
                  bool ownedBy, Hooks hooks);
    ~DeltaTextView();
    DeltaTextView(const DeltaTextView&) = delete;
    DeltaTextView& operator=(const DeltaTextView&) = delete;

    // New inputs; the host rebuilds.
    void setOptions(DeltaContentOptions options) { options_ = std::move(options); }
    const DeltaContentOptions& options() const { return options_; }
    // Builds from the current inputs, theme, user and font; true when it rendered anew or
    // took another rendering.
    bool rebuild();
    // The context's font changed: its text scale is read again (rebuild follows).
    void readTextScale();

    const std::optional<DeltaCacheKey>& cacheKey() const { return key_; }
    DeltaRendering* rendering() const { return rendering_.get(); }
    // How many times content was rendered (cache misses).
    int renderCount() const { return renderCount_; }
    bool isSelectable() const { return selectable_; }
    double textScale() const { return textScale_; }
    // A full rendering that selects when selectable (a preview never does).
    bool selectsText() const;
    // The whole text as a person would copy it.
    QString readableText() const;

    int heightForWidth(int width) const;
    int naturalWidth() const;

    // Draws the content laid out at `width` into `painter`, in the text's own coordinates,
    // limited to `area`, with `selection` highlighted when it has one.
    void paint(QPainter& painter, const QRect& area, int width,
               const QTextCursor& selection = QTextCursor()) const;

    // Document positions and links at a point of the text laid out at `width`.
    int positionAt(const QPointF& point, int width) const;
    int characterAt(const QPointF& point, int width) const;
    const DeltaLinkHandler* linkUnder(const QPointF& point, int width) const;
    // Where the link handler's text is drawn at `width`, in the text's coordinates.
    QList<QRectF> linkRects(const DeltaLinkHandler& handler, int width) const;

    // Marks `area` as an enclosing selection area: content inside it never selects on its
    // own.
    static void setSelectionArea(QWidget* area, bool isArea = true);
    // Opens what a click on the link opens; a failure toasts over `context`.
    static void activate(const DeltaLinkHandler& handler, QWidget* context);
    // The text of `range` with each chip as its sigil and name.
    static QString readableText(const QTextCursor& range);
    // The whole of `document` so.
    static QString readableText(const QTextDocument& document);

private:
    bool actionMenuOpen() const;
    bool decideSelectable() const;
    bool insideSelectionArea() const;

    ProviderContainer* container_;
    DeltaContentOptions options_;
    QPointer<QWidget> context_;
    bool ownedBy_;
    Hooks hooks_;
    // Listeners and repaint requests are bound to this, so they end with the view, not
    // with the host widget.
    std::unique_ptr<QObject> guard_;
    std::optional<QString> userId_;
    std::optional<QString> selectingId_;
    double textScale_ = 1.0;

    std::optional<DeltaCacheKey> key_;
    std::unique_ptr<DeltaRendering> rendering_;
    // The font the rendering was drawn over (the key leaves it out).
    QFont renderedFont_;
    // Where a reusable rendering goes with the view and comes from for a new one.
    std::shared_ptr<DeltaRenderingPool> pool_;
    int renderCount_ = 0;
    bool selectable_ = false;

    mutable int naturalWidth_ = -1;
    // Heights by width: layouts ask the natural width and the laid-out width in turn,
    // and each new width costs a full text layout.
    struct MeasuredHeight {
        std::optional<int> width;
        int height = 0;
    };
    mutable std::array<MeasuredHeight, 4> measured_;
    mutable size_t nextMeasured_ = 0;
};
