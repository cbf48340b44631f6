/*
 * Shows the state of a running recording in one row and holds no recording data of its own. Two
 * providers of the same composer key drive it: a change in either runs refresh(), which reads both
 * again and sets the time and the level area. The two buttons only run the callbacks given to the
 * constructor, so ending or dropping the clip is up to the owner. The dot pulses on a timer of its
 * own, apart from refresh().
 */
#include "features/conversation/presentation/widgets/composer/recording_input_bar.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/composer/live_recording_waveform.h"
#include "features/conversation/presentation/providers/audio_recorder_notifier.h"
#include "features/conversation/presentation/widgets/composer/amplitude_visualizer.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/date_time_parser.h"

#include "framework/state/provider_container.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

const QColor kRecordingRed(0xFFEF4444);
// One fade, out or in; a whole pulse takes twice this, 1600 ms.
constexpr std::int64_t kRecordingDotHalfCycleMs = 800;

// A round button of one fill colour.
class RecordingBarButton final : public InkIconButton {
public:
    RecordingBarButton(const QString& icon, QColor fill, QWidget* parent)
        : InkIconButton(icon, parent), fill_(fill) {
        setCircular(true);
        setBoxSize(QSizeF(30, 30));
        setIconSize(16);
    }
    QColor fillColor() const override { return fill_; }

private:
    QColor fill_;
};

// The red recording dot, fading between 1 and 0.3 and back.
class PulsingRecordDot final : public QWidget {
public:
    PulsingRecordDot(TimeSource& time, QWidget* parent) : QWidget(parent), time_(time) {
        setFixedSize(8, 8);
        // The phase counts from here, so a new dot starts fully opaque whatever the clock reads.
        start_ = time_.elapsedMs();
        // The tick only asks for a repaint. The opacity comes from the clock, so a late tick skips
        // ahead and does not slow the pulse.
        frames_ = time_.periodic(40, this, [this] { update(); });
    }
    // The callback captures this, so the timer must end with the dot. The time source is held by
    // reference and has to outlive it.
    ~PulsingRecordDot() override { time_.cancel(frames_); }

    qreal opacity() const {
        // Folds the time into one pulse. At 400 ms the eased progress is 0.5 and the opacity 1 -
        // 0.35 = 0.65; at 800 ms the second half starts from 0.3; at 1200 ms it is back at 0.65.
        const std::int64_t t = (time_.elapsedMs() - start_) % (2 * kRecordingDotHalfCycleMs);
        const bool fading = t < kRecordingDotHalfCycleMs;
        const qreal progress =
            QEasingCurve(QEasingCurve::InOutCubic)
                .valueForProgress(double(fading ? t : t - kRecordingDotHalfCycleMs) /
                                  kRecordingDotHalfCycleMs);
        return fading ? 1.0 - 0.7 * progress : 0.3 + 0.7 * progress;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity());
        painter.setPen(Qt::NoPen);
        painter.setBrush(kRecordingRed);
        painter.drawEllipse(rect());
    }

private:
    TimeSource& time_;
    std::int64_t start_ = 0;
    TimeSource::TimerId frames_ = 0;
};

} // namespace

// The container and the time source are kept as references, so both must outlive the bar.
RecordingInputBar::RecordingInputBar(ProviderContainer& container, ComposerKey key,
                                     TimeSource& time, QWidget* textContext,
                                     std::function<void()> onStop, std::function<void()> onCancel,
                                     QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)), time_(time),
      textContext_(textContext) {
    setObjectName(QStringLiteral("recording_bar_surface"));
    setMinimumHeight(46);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(10);
    cancel_ = new RecordingBarButton(QStringLiteral("assets/svgs/trash_icon.svg"),
                                     QColor(0xEF, 0x44, 0x44, 30), this);
    cancel_->setObjectName(QStringLiteral("recording_bar_cancel"));
    cancel_->setIconColor(kRecordingRed);
    cancel_->setOnTap(std::move(onCancel));
    row->addWidget(cancel_);
    dot_ = new PulsingRecordDot(time_, this);
    row->addWidget(dot_);
    timer_ = new QLabel(this);
    timer_->setObjectName(QStringLiteral("recording_bar_timer"));
    applyTextStyle(timer_, appTextTheme(timer_).bodyMediumSemiBold);
    row->addWidget(timer_);
    // The placeholder and the meter have the same stretch, and refresh() hides one of them, so the
    // other takes all the spare width between timer and stop button.
    placeholder_ = new LiveRecordingWaveform(AmplitudeVisualizer::heightPx, 3, 3, time_, this);
    placeholder_->setObjectName(QStringLiteral("recording_bar_fallback"));
    row->addWidget(placeholder_, 1);
    visualizer_ = new AmplitudeVisualizer(this);
    visualizer_->setObjectName(QStringLiteral("recording_bar_visualizer"));
    row->addWidget(visualizer_, 1);
    stop_ = new RecordingBarButton(QStringLiteral("assets/svgs/recording_stop_icon.svg"),
                                   kRecordingRed, this);
    stop_->setObjectName(QStringLiteral("recording_bar_stop"));
    stop_->setOnTap(std::move(onStop));
    row->addWidget(stop_);

    container_.listen(audioRecorderNotifierProvider(key_), this, [this] { refresh(); });
    container_.listen(audioLevelsNotifierProvider(key_), this, [this] { refresh(); });
    // Fills in the texts and the current state once, so the bar does not wait for a provider's
    // next change.
    retranslate();
    refresh();
}

QString RecordingInputBar::timerText() const {
    return timer_->text();
}

bool RecordingInputBar::showsPlaceholder() const {
    // isHidden() reads the widget's own flag, so the answer holds even while the bar itself is not
    // on screen; isVisible() would be false then.
    return !placeholder_->isHidden();
}

qreal RecordingInputBar::dotOpacity() const {
    // The cast holds because the constructor puts nothing but a PulsingRecordDot in dot_. The
    // header knows it as a QWidget, as the class is local to this .cpp.
    return static_cast<PulsingRecordDot*>(dot_)->opacity();
}

void RecordingInputBar::refresh() {
    const AudioRecorderState& recorder =
        container_.read(audioRecorderNotifierProvider(key_)).state();
    timer_->setText(formatMsDuration(recorder.duration));
    const QList<double>& levels = container_.read(audioLevelsNotifierProvider(key_)).state();
    // Exactly one of the two is shown: no levels give the placeholder, a single level is enough
    // for the meter.
    placeholder_->setVisible(levels.isEmpty());
    visualizer_->setVisible(!levels.isEmpty());
    // Passed on even when empty, so the hidden meter is also told when the levels are gone.
    visualizer_->setLevels(levels);
}

void RecordingInputBar::retranslate() {
    // textContext_ turns null when its widget is destroyed; the language is then looked up from
    // the bar itself.
    const AppLocalizations& texts =
        AppLocalizations::orEnglish(textContext_ ? textContext_.data() : this);
    cancel_->setToolTip(texts.conversationTexts().recording_discard());
    cancel_->setAccessibleName(texts.conversationTexts().recording_discard());
    stop_->setToolTip(texts.conversationTexts().recording_stop());
    stop_->setAccessibleName(texts.conversationTexts().recording_stop());
}

void RecordingInputBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ThemeController::themeOf(this).isDark();
    QColor tint = kRecordingRed;
    // Alpha is out of 255: the fill is about 16% red on dark and 7% on light, the border below
    // about 78% and 43%.
    tint.setAlpha(dark ? 40 : 18);
    QColor border = kRecordingRed;
    border.setAlpha(dark ? 200 : 110);
    painter.setPen(QPen(border, 1));
    painter.setBrush(tint);
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole stroke inside. At
    // a height of 46 the path runs from 0.5 to 45.5 and the stroke covers 0 to 46.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void RecordingInputBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
