#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class DocumentPreviewErrorView;
class IVideoPlayer;
class ProviderContainer;
class QLabel;
class QPushButton;
class QSlider;
class ScreenSaverInhibitor;
class TiledWatermark;
struct VideoPlaybackState;

// The picture: the player's frames fitted inside, black around them.
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit VideoSurface(QWidget* parent = nullptr);
    void setPlayer(IVideoPlayer* player);
    // Frames painted since the player was set.
    int framesPainted() const { return framesPainted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void askForSize();

    QPointer<IVideoPlayer> player_;
    QImage frame_;
    int framesPainted_ = 0;
};

// Where the video is: the played part and the thumb in the brand colour; a click or a drag
// asks to jump there.
class VideoSeekBar : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb playedColor = 0xFF2437E0;

    explicit VideoSeekBar(QWidget* parent = nullptr);
    // 0–1.
    void setFraction(double fraction);
    double fraction() const { return fraction_; }
    QSize sizeHint() const override { return {200, 24}; }

signals:
    void seekRequested(double fraction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double fractionAt(double x) const;

    double fraction_ = 0;
    bool dragging_ = false;
};

// A video played in the viewer, with its own controls: play and pause, the seek bar, the
// time, volume and mute, and full screen inside the app's window. Pauses when the app goes
// to the background and keeps the display awake while it plays.
class VideoDocumentView : public QWidget {
    Q_OBJECT
public:
    // `source`: what videoSourceOf gave for the attachment (empty when refused).
    VideoDocumentView(ProviderContainer& container, QString source,
                      std::optional<QString> watermarkText, QWidget* parent = nullptr);
    ~VideoDocumentView() override;

    DocumentPreviewErrorView* errorView() const { return error_; }
    QPushButton* playButton() const { return play_; }
    QPushButton* muteButton() const { return mute_; }
    QPushButton* fullscreenButton() const { return fullscreen_; }
    QSlider* volumeSlider() const { return volume_; }
    VideoSeekBar* seekBar() const { return seek_; }
    QLabel* timeLabel() const { return time_; }
    VideoSurface* surface() const { return surface_; }
    TiledWatermark* watermark() const { return watermark_; }
    ScreenSaverInhibitor* inhibitor() const { return inhibitor_; }
    bool isFullscreen() const { return !hiddenChrome_.isEmpty(); }
    void setFullscreen(bool on);
    void togglePlaying();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply(const VideoPlaybackState& state);
    void showError();
    void showPlayer(IVideoPlayer* player);
    void refreshControls();
    void retranslate();

    ProviderContainer& container_;
    QString source_;
    std::optional<QString> watermarkText_;
    QPointer<IVideoPlayer> player_;
    QWidget* playerArea_ = nullptr;
    VideoSurface* surface_ = nullptr;
    QWidget* controls_ = nullptr;
    QPushButton* play_ = nullptr;
    VideoSeekBar* seek_ = nullptr;
    QLabel* time_ = nullptr;
    QPushButton* mute_ = nullptr;
    QSlider* volume_ = nullptr;
    QPushButton* fullscreen_ = nullptr;
    DocumentPreviewErrorView* error_ = nullptr;
    TiledWatermark* watermark_ = nullptr;
    ScreenSaverInhibitor* inhibitor_ = nullptr;
    bool playing_ = false;
    QList<QPointer<QWidget>> hiddenChrome_;
};
