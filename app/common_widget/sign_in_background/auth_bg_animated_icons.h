#pragma once

#include "common_widget/sign_in_background/auth_bg_layout.h"

#include <QHash>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <cstdint>

class AuthBgCursorPosition;
class TimeSource;

// The look of the background; the defaults are the sign-in screens' values.
struct AuthBgOptions {
    std::uint32_t seed = 42;
    int iconCount = 150;
    double iconSize = 28;
    double maxOpacity = 0.4;
    double parallaxStrength = 50;
    double parallaxSmoothing = 0.06;
    double driftAmplitude = 4;
    QPointF clearCenter{0.5, 0.4};
    double clearInnerRadius = 0.13;
    double clearOuterRadius = 0.34;
    double minOpacity = 0;
    double clearVerticalStretch = 2.4;
};

// The full-screen background of the sign-in screens: every picture under
// "assets/svgs/auth_bg_icons/" scattered on a seeded jittered grid, each
// drifting on its own small orbit, all shifting towards the pointer with
// depth-dependent parallax, and fading out in an elliptical clear zone above
// the middle. The frame ticker runs only while the widget is shown.
class AuthBgAnimatedIcons : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameIntervalMs = 16;

    explicit AuthBgAnimatedIcons(const AuthBgOptions& options = {}, QWidget* parent = nullptr);
    ~AuthBgAnimatedIcons() override;

    // The process-wide pointer position the sign-in screens write on hover.
    static AuthBgCursorPosition& cursorPosition();
    // The vector pictures under "assets/svgs/auth_bg_icons/", by file name.
    static QStringList listIconAssets();

    const AuthBgOptions& options() const { return options_; }

    QStringList iconAssets() const { return iconAssets_; }
    // Replaces the icon set (empty: nothing is drawn) and places it anew.
    void setIconAssets(const QStringList& assets);
    // The icons placed for the current size (placed now if the size changed).
    const QList<BgIcon>& placedIcons() const;
    // The size the icons were placed for (empty before any placement).
    QSizeF layoutSize() const;

    // Frame state; settable so a given frame can be drawn.
    double time() const { return time_; }
    void setTime(double seconds);
    QPointF currentParallax() const { return parallax_; }
    void setCurrentParallax(const QPointF& parallax);
    QPointF targetParallax() const { return targetParallax_; }

    // Null: the real clock. Restarts the ticker on the new source.
    void setTimeSource(TimeSource* source);
    // Off: the frame stays as it is even while shown.
    void setTickerEnabled(bool enabled);
    bool isTicking() const { return tickerId_ != 0; }

    // The clear radii and icon edge in effect at the current size.
    double innerRadius() const;
    double outerRadius() const;
    double drawnIconSize() const;

    // Where and how icon `index` is drawn in the current frame.
    struct Frame {
        QRectF rect;
        double opacity = 0;
    };
    Frame frameOf(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The layout pass: places the icons when the size differs from the
    // placed one. A hidden widget gets no resize event until shown.
    void ensureLayout() const;
    void startTicker();
    void stopTicker();
    void onTick();
    TimeSource& timeSource() const;
    const QPixmap& pixmapFor(const BgIcon& icon, int edge);

    AuthBgOptions options_;
    QStringList iconAssets_;
    mutable QList<BgIcon> icons_;
    mutable QSizeF layoutSize_;
    QPointF targetParallax_;
    QPointF parallax_;
    double time_ = 0;

    TimeSource* timeSource_ = nullptr;
    std::uint64_t tickerId_ = 0;
    std::int64_t lastTickMs_ = 0;
    bool tickerEnabled_ = true;

    // Each picture rendered once per quarter turn for the current edge,
    // pixel ratio and tint.
    QHash<QString, QPixmap> pixmaps_;
    QString pixmapsKey_;
};
