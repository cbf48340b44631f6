#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;
class QKeyEvent;
class TiledWatermark;
class ViewerZoom;

// What both viewer pages (the single view and the pager) share: keys, the
// countdown row of a self-deleting image and the close when its clock fires.

// Key-down of = + (and keypad +) zooms in, - (and keypad -) zooms out, 0 (and
// keypad 0) resets, R rotates clockwise; true when the key was one of those. Key-up, auto-repeat
// and every other key are left to others.
bool handleZoomKey(const QKeyEvent* event, ViewerZoom* zoom);

// The side inset of the countdown row (and the filmstrip's width limit):
// 0.115625 of the window width, at least 16.
double countdownRowInsetFor(int windowWidth);

// The top inset of the image area: room for the countdown row when the
// message deletes itself after a window longer than a second.
int viewerTopInsetFor(std::optional<int> expirySeconds);

inline constexpr int kViewerFilmstripInset = 144;
inline constexpr int kViewerChromeMargin = 10;
inline constexpr int kViewerCountdownTop = 94;
inline constexpr int kViewerFilmstripBottom = 24;
inline constexpr int kViewerPillTop = 16;

class ExpiryCountdownRow;

// The countdown row below the top, inset on both sides of a page `pageWidth` wide.
void placeCountdownRow(ExpiryCountdownRow* row, int pageWidth);
// The action bar in the top-right corner, as wide as it asks up to its maximum.
void placeActionBar(QWidget* bar, int pageWidth);

// The message whose clock a viewer part follows, with the listening that goes
// with it.
struct ExpiryClockTarget {
    std::optional<QString> messageId;
    std::optional<QString> slug;
    QObject* listenContext = nullptr;

    // False when the target is unchanged; else follows the new message's
    // clocks, calling `changed` on each change for as long as `owner` lives.
    bool retarget(ProviderContainer& container, QObject* owner,
                  std::optional<QString> expiringMessageId, std::optional<QString> newSlug,
                  std::function<void()> changed);
};

// The countdown of another member's self-deleting image: follows the message's
// clock; empty without an id or slug, without a clock, once it fired or for a
// window of a second or less.
class ExpiryCountdownRow : public QWidget {
    Q_OBJECT

public:
    ExpiryCountdownRow(ProviderContainer& container, QWidget* parent = nullptr);

    void setTarget(std::optional<QString> expiringMessageId, std::optional<QString> slug);
    // The countdown bar while one is shown.
    QWidget* bar() const { return bar_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    ProviderContainer& container_;
    ExpiryClockTarget target_;
    QPointer<QWidget> bar_;
};

// Runs `close` right after the current event once the message's clock has
// fired (windows above a second only). Re-targeted when the page changes.
class ExpiryCloseWatch : public QObject {
    Q_OBJECT

public:
    ExpiryCloseWatch(ProviderContainer& container, std::function<void()> close,
                     QObject* parent = nullptr);

    void setTarget(std::optional<QString> expiringMessageId, std::optional<QString> slug);

private:
    void check();

    ProviderContainer& container_;
    std::function<void()> close_;
    ExpiryClockTarget target_;
    bool scheduled_ = false;
};

// The viewer's name stamp over a confidential conversation's image page: the
// signed-in user's name alone, no glyphs, font 13, 64 apart, rows 56 apart,
// black on the light theme and white on the dark one. Kept as the page's top
// child while the conversation stays confidential.
class ViewerWatermark : public QObject {
    Q_OBJECT

public:
    ViewerWatermark(ProviderContainer& container, std::optional<QString> slug, QWidget* page);

    TiledWatermark* watermark() const { return watermark_; }
    void raise();

private:
    void apply(const std::optional<QString>& name);

    QWidget* page_;
    TiledWatermark* watermark_ = nullptr;
};
