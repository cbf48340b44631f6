/*
 * Plays a video in a black panel with a control bar, an optional watermark and an error page that
 * offers a retry. The view listens to the playback state of its source, and each state leads
 * either to the error page or to the player area, which is built once and then reused. User
 * actions go to the player, and the controls are redrawn from what the player reports, so the
 * player holds the truth about pause, position and volume. The surface repaints when the player
 * has a frame ready and pulls that frame while painting. Full screen works by hiding the widgets
 * around the view, so those have to be shown again before the view goes away.
 */
#include "features/document/presentation/widgets/video_document_view.h"

#include "common_widget/watermark/tiled_watermark.h"
#include "features/document/data/video/video_player.h"
#include "features/document/presentation/providers/video_playback_notifier.h"
#include "features/document/presentation/widgets/document_preview_error_view.h"
#include "features/document/presentation/widgets/screen_saver_inhibitor.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "utils/format/date_time_parser.h"

#include "framework/state/provider_container.h"

#include <QAccessible>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSeekTrackPx = 4;
// Painting and hit testing both inset the track by half of this width, so the thumb stays inside
// the widget at either end. Both must use the same inset, or the thumb would drift away from the
// pointer.
constexpr int kSeekThumbPx = 12;

// Position and length each choose their format alone: five minutes into a two-hour video, the
// position takes the shorter form and the length the one with hours.
QString clockText(std::chrono::milliseconds time) {
    return time < std::chrono::hours(1) ? formatMsDuration(time) : formatHmsDuration(time);
}

void styleControlButton(QPushButton* button) {
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // A click does not give the button focus, so Space keeps going to the view, while Tab can
    // still reach the button.
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent;"
                                         " border: none; padding: 4px 8px; }"
                                         "QPushButton:hover { background: rgba(255,255,255,40);"
                                         " border-radius: 4px; }"));
}

} // namespace

VideoSurface::VideoSurface(QWidget* parent) : QWidget(parent) {
    // Qt does not clear the background for this widget, so paintEvent has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Switching cuts the old player's signals, drops its last frame and restarts the count. Passing
// the current player again changes nothing, so its picture stays. Null is allowed and leaves a
// black surface.
void VideoSurface::setPlayer(IVideoPlayer* player) {
    if (player_ == player) {
        return;
    }
    if (player_) {
        disconnect(player_, nullptr, this, nullptr);
    }
    player_ = player;
    framesPainted_ = 0;
    frame_ = QImage();
    if (player_) {
        connect(player_, &IVideoPlayer::frameReady, this, qOverload<>(&QWidget::update));
        askForSize();
    }
    update();
}

// Asks the player for frames in device pixels, so the picture is not scaled up on dense screens: a
// surface 300 wide at a ratio of 1.5 asks for 450.
void VideoSurface::askForSize() {
    if (player_) {
        const qreal ratio = devicePixelRatioF();
        player_->setRenderSize(
            QSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio))));
    }
}

void VideoSurface::resizeEvent(QResizeEvent*) {
    askForSize();
}

void VideoSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The count rises only when the player says it rendered. Repaints for other reasons, such as
    // the window being uncovered, draw what frame_ holds.
    if (player_ && player_->renderInto(frame_)) {
        ++framesPainted_;
    }
    if (frame_.isNull()) {
        return;
    }
    // Fitted inside without cropping, centred; a cheap filter, as frames come often.
    const QSizeF fitted = QSizeF(frame_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    // For example, a 1280x720 frame on an 800x600 surface becomes 800x450 with a black band of 75
    // above and below.
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2,
                        fitted.width(), fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, frame_);
}

VideoSeekBar::VideoSeekBar(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(24);
}

// Takes the playback position. It is ignored during a drag, so progress reports do not pull the
// thumb from under the pointer, and changes too small to see cost no repaint.
void VideoSeekBar::setFraction(double fraction) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (dragging_ || std::abs(fraction - fraction_) < 1e-6) {
        return;
    }
    fraction_ = fraction;
    update();
}

// Turns a pointer position into a share of the track. With a width of 212 the usable track is 200,
// so x = 106 gives (106 - 6) / 200 = 0.5, and x = 3 is clamped to 0. The lower bound of 1 avoids
// dividing by zero or a negative number in a very narrow bar.
double VideoSeekBar::fractionAt(double x) const {
    const double usable = std::max(1, width() - kSeekThumbPx);
    return std::clamp((x - kSeekThumbPx / 2.0) / usable, 0.0, 1.0);
}

void VideoSeekBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double usable = std::max(1, width() - kSeekThumbPx);
    const double left = kSeekThumbPx / 2.0;
    const double middle = height() / 2.0;
    const QRectF track(left, middle - kSeekTrackPx / 2.0, usable, kSeekTrackPx);
    painter.setBrush(QColor(255, 255, 255, 80));
    painter.drawRoundedRect(track, 2, 2);
    const QColor played = QColor::fromRgba(playedColor);
    painter.setBrush(played);
    painter.drawRoundedRect(QRectF(track.left(), track.top(), usable * fraction_, kSeekTrackPx), 2,
                            2);
    // The thumb's centre lies where the played part ends, the inverse of the calculation in
    // fractionAt.
    painter.drawEllipse(QPointF(left + usable * fraction_, middle), kSeekThumbPx / 2.0,
                        kSeekThumbPx / 2.0);
}

void VideoSeekBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Set before seekRequested goes out, so a position reported in answer to the seek cannot move
    // the thumb.
    dragging_ = true;
    fraction_ = fractionAt(event->position().x());
    update();
    emit seekRequested(fraction_);
}

void VideoSeekBar::mouseMoveEvent(QMouseEvent* event) {
    // Moves with a button held also arrive when the press was not a left one; those must not seek.
    if (!dragging_) {
        return;
    }
    fraction_ = fractionAt(event->position().x());
    update();
    emit seekRequested(fraction_);
}

// Nothing is emitted here, as the press and each move have already asked for their position.
void VideoSeekBar::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

void VideoSeekBar::keyPressEvent(QKeyEvent* event) {
    // An arrow key moves by a twentieth of the length, so 0.40 becomes 0.45, and 0.98 stops at 1.
    // Other keys go to the base class, which lets them travel up to the view, where Space and
    // Escape are handled.
    const double step = event->key() == Qt::Key_Left    ? -0.05
                        : event->key() == Qt::Key_Right ? 0.05
                                                        : 0;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    fraction_ = std::clamp(fraction_ + step, 0.0, 1.0);
    update();
    emit seekRequested(fraction_);
}

VideoDocumentView::VideoDocumentView(ProviderContainer& container, QString source,
                                     std::optional<QString> watermarkText, QWidget* parent)
    : QWidget(parent), container_(container), source_(std::move(source)),
      watermarkText_(std::move(watermarkText)) {
    setFocusPolicy(Qt::StrongFocus);
    // A plain widget paints its palette's window colour only with this set.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    inhibitor_ = new ScreenSaverInhibitor(this);
    // Paused in the background and left paused on return.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive && player_) {
                    player_->setPaused(true);
                }
            });
    // Comes last because applying a state needs the layout and the inhibitor created above.
    container_.listen(
        videoPlaybackProvider(source_), this,
        [this](const VideoPlaybackState& state) { apply(state); }, true);
}

VideoDocumentView::~VideoDocumentView() {
    // The hidden widgets belong to the surroundings and may outlive this view; without this they
    // would stay hidden.
    setFullscreen(false);
}

void VideoDocumentView::apply(const VideoPlaybackState& state) {
    // A failure wins even when the state still carries a player.
    if (state.failed || !state.player) {
        showError();
    } else {
        showPlayer(state.player);
    }
}

void VideoDocumentView::showError() {
    // Full screen ends first, so the rest of the window is back when the error appears.
    setFullscreen(false);
    inhibitor_->setActive(false);
    if (playerArea_) {
        playerArea_->hide();
    }
    if (!error_) {
        const QString source = source_;
        ProviderContainer* container = &container_;
        // Created at the first failure and reused later. The retry callback holds its own copy of
        // the source and a pointer to the container, not the view.
        error_ = new DocumentPreviewErrorView(
            {}, [container, source] { container->read(videoPlaybackProvider(source)).retry(); },
            this);
        layout()->addWidget(error_);
    }
    error_->show();
}

void VideoDocumentView::showPlayer(IVideoPlayer* player) {
    if (error_) {
        error_->hide();
    }
    // The controls are built with the first player and kept for later ones. Until then their
    // pointers are null, which refreshControls and retranslate detect through play_.
    if (!playerArea_) {
        playerArea_ = new QWidget(this);
        auto* column = new QVBoxLayout(playerArea_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        surface_ = new VideoSurface(playerArea_);
        column->addWidget(surface_, 1);
        controls_ = new QWidget(playerArea_);
        controls_->setAutoFillBackground(true);
        QPalette bar = controls_->palette();
        bar.setColor(QPalette::Window, QColor(0, 0, 0));
        controls_->setPalette(bar);
        auto* row = new QHBoxLayout(controls_);
        row->setContentsMargins(12, 6, 12, 8);
        row->setSpacing(8);
        play_ = new QPushButton(controls_);
        seek_ = new VideoSeekBar(controls_);
        time_ = new QLabel(controls_);
        time_->setStyleSheet(QStringLiteral("color: white;"));
        mute_ = new QPushButton(controls_);
        volume_ = new QSlider(Qt::Horizontal, controls_);
        volume_->setRange(0, 100);
        volume_->setFixedWidth(96);
        fullscreen_ = new QPushButton(controls_);
        for (QPushButton* button : {play_, mute_, fullscreen_}) {
            styleControlButton(button);
        }
        row->addWidget(play_);
        row->addWidget(seek_, 1);
        row->addWidget(time_);
        row->addWidget(mute_);
        row->addWidget(volume_);
        row->addWidget(fullscreen_);
        column->addWidget(controls_);
        layout()->addWidget(playerArea_);
        connect(play_, &QPushButton::clicked, this, [this] { togglePlaying(); });
        connect(mute_, &QPushButton::clicked, this, [this] {
            if (player_) {
                player_->setMuted(!player_->isMuted());
                refreshControls();
            }
        });
        connect(volume_, &QSlider::valueChanged, this, [this](int value) {
            // Skips the call when the player already has this volume.
            if (player_ && player_->volume() != value) {
                player_->setVolume(value);
            }
        });
        connect(fullscreen_, &QPushButton::clicked, this,
                [this] { setFullscreen(!isFullscreen()); });
        connect(seek_, &VideoSeekBar::seekRequested, this, [this](double fraction) {
            if (!player_) {
                return;
            }
            // The length is in microseconds and seek takes milliseconds, hence the division: 0.25
            // of a 10-second video is 0.25 * 10,000,000 / 1000 = 2500 ms. With no known length the
            // request is dropped.
            if (const auto length = player_->duration()) {
                player_->seek(std::chrono::milliseconds(
                    qint64(std::llround(fraction * double(length->count()) / 1000.0))));
            }
        });
        if (watermarkText_) {
            WatermarkParams params;
            params.text = *watermarkText_;
            params.color = TiledWatermark::onDarkMedia();
            params.scale = 1;
            params.fontSize = 13;
            params.gap = 64;
            params.rowSpacing = 56;
            // Lets every mouse event through to the controls below it.
            watermark_ = new TiledWatermark(params, playerArea_);
        }
    }
    playerArea_->show();
    // Signals are connected only for a new player, since this runs on each good state and repeated
    // connections would run the handlers several times per signal.
    if (player_ != player) {
        if (player_) {
            disconnect(player_, nullptr, this, nullptr);
        }
        player_ = player;
        surface_->setPlayer(player);
        connect(player, &IVideoPlayer::playingChanged, this, [this](bool playing) {
            playing_ = playing;
            inhibitor_->setActive(playing);
            refreshControls();
        });
        connect(player, &IVideoPlayer::positionChanged, this, [this] { refreshControls(); });
        // The signal tells of later changes, so the starting value has to be read here.
        playing_ = player->isPlaying();
    }
    // Also fills in the button texts and the time for the first time, through refreshControls.
    retranslate();
}

void VideoDocumentView::togglePlaying() {
    if (!player_) {
        return;
    }
    // At the end, playing again starts from the beginning.
    const std::optional<std::chrono::microseconds> length = player_->duration();
    // The last 250 ms count as the end. In a 60,000 ms video, 59,800 + 250 reaches the length and
    // rewinds, while 59,700 + 250 does not and simply resumes. With an unknown length there is no
    // rewind.
    if (!playing_ && length &&
        player_->position() + std::chrono::milliseconds(250) >=
            std::chrono::duration_cast<std::chrono::milliseconds>(*length)) {
        player_->seek(std::chrono::milliseconds(0));
    }
    // The button follows the player's report, not the press.
    player_->setPaused(playing_);
}

// Copies the player's state into the controls. It runs on every position report, so texts and
// slider are touched only when they differ.
void VideoDocumentView::refreshControls() {
    if (!player_ || !play_) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const DocumentTexts& words = texts.documentTexts();
    // The names are set too: screen readers hear of a change of name, not of a new text.
    const auto label = [](QPushButton* button, const QString& text) {
        // Without this check, a screen reader would be told of a new name at every position
        // report.
        if (button->text() != text) {
            button->setText(text);
            button->setAccessibleName(text);
            QAccessibleEvent renamed(button, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    };
    label(play_, playing_ ? words.video_pause() : words.video_play());
    label(mute_, player_->isMuted() ? words.video_unmute() : words.video_mute());
    label(fullscreen_, isFullscreen() ? words.video_exit_fullscreen() : words.video_fullscreen());
    const std::chrono::milliseconds position = player_->position();
    const std::optional<std::chrono::microseconds> length = player_->duration();
    // An unknown length shows as zero and keeps the seek bar at its start, which also avoids a
    // division by zero below.
    const auto lengthMs = length ? std::chrono::duration_cast<std::chrono::milliseconds>(*length)
                                 : std::chrono::milliseconds(0);
    time_->setText(clockText(position) + QStringLiteral(" / ") + clockText(lengthMs));
    seek_->setFraction(lengthMs.count() > 0 ? double(position.count()) / double(lengthMs.count())
                                            : 0.0);
    // The slider is left alone while the user holds it. Otherwise it takes the player's volume
    // with its signals blocked, so the value is not sent back as a user change.
    if (!volume_->isSliderDown() && volume_->value() != player_->volume()) {
        const QSignalBlocker quiet(volume_);
        volume_->setValue(player_->volume());
    }
}

void VideoDocumentView::retranslate() {
    if (!play_) {
        return;
    }
    const DocumentTexts& words = AppLocalizations::orEnglish(this).documentTexts();
    seek_->setAccessibleName(words.video_position());
    volume_->setAccessibleName(words.video_volume());
    refreshControls();
}

void VideoDocumentView::setFullscreen(bool on) {
    // Entering twice would search for widgets to hide again, so a repeated request does nothing.
    if (on == isFullscreen()) {
        return;
    }
    if (!on) {
        for (const QPointer<QWidget>& widget : std::as_const(hiddenChrome_)) {
            // An entry is null when its widget was destroyed in the meantime, or when it is the
            // placeholder added below.
            if (widget) {
                widget->show();
            }
        }
        hiddenChrome_.clear();
        refreshControls();
        return;
    }
    // Inside the app's window: whatever shares the screen with the video up to the widget
    // that fills the window steps aside; the system window itself is left as it is.
    QWidget* top = window();
    // Climbs from the view towards the window, hiding the siblings at each level: first a toolbar
    // next to the view, say, then a side panel next to their common parent. The view's own
    // controls are its descendants, so they stay.
    for (QWidget* child = this; child && child != top; child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        if (!parent) {
            break;
        }
        for (QObject* object : parent->children()) {
            auto* sibling = qobject_cast<QWidget*>(object);
            // Only visible widgets are recorded, so leaving full screen does not reveal something
            // that was already hidden before. Separate windows such as dialogs are left alone, and
            // watermarks stay over the video.
            if (sibling && sibling != child && !sibling->isWindow() && sibling->isVisible() &&
                !qobject_cast<TiledWatermark*>(sibling)) {
                sibling->hide();
                hiddenChrome_.append(sibling);
            }
        }
        // Checked after the siblings at this level are hidden, since they share the area that
        // fills the window.
        if (parent->size() == top->size()) {
            break;
        }
    }
    if (hiddenChrome_.isEmpty()) {
        // Nothing to hide: already as large as the window allows. Keep a mark so the
        // button reads "Exit full screen".
        hiddenChrome_.append(QPointer<QWidget>());
    }
    refreshControls();
}

void VideoDocumentView::keyPressEvent(QKeyEvent* event) {
    // Outside full screen, Escape goes on to the base class, so a surrounding widget can react to
    // it.
    if (event->key() == Qt::Key_Escape && isFullscreen()) {
        setFullscreen(false);
        return;
    }
    if (event->key() == Qt::Key_Space && player_) {
        togglePlaying();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VideoDocumentView::changeEvent(QEvent* event) {
    // The texts are set from code, so a language switch has to set them again.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
