/*
 * Shows one recorded clip and sends the user's taps to the recorder notifier for the same composer
 * key. Data flows one way: a tap calls the notifier, its state changes, and the listener runs
 * refresh(), which sets the icon, waveform, duration and upload widgets anew from that state. No
 * playback or upload state is decided here; the waveform merely keeps a copy of the playing flag
 * for painting. Retry is the exception among the buttons, as it runs the callback given to the
 * constructor.
 */
#include "features/conversation/presentation/widgets/composer/composer_voice_preview.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "features/conversation/presentation/providers/audio_recorder_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "utils/format/date_time_parser.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace {

const QColor kVoicePreviewRed(0xFFEF4444);

class VoiceRemoveButton final : public InkIconButton {
public:
    explicit VoiceRemoveButton(QWidget* parent)
        : InkIconButton(QStringLiteral("assets/svgs/trash_icon.svg"), parent) {
        setCircular(true);
        setBoxSize(QSizeF(30, 30));
        setIconSize(16);
        setIconColor(kVoicePreviewRed);
    }
    // The icon's red at alpha 30 of 255, about 12 percent, so the icon stands out on its own disc.
    QColor fillColor() const override { return QColor(0xEF, 0x44, 0x44, 30); }
};

// The fixed bars; while playing the brand gradient, a third of them 4 px taller by turns.
class VoicePreviewWaveform final : public QWidget {
public:
    VoicePreviewWaveform(bool desktopLayout, TimeSource& time, QWidget* parent)
        : QWidget(parent), desktop_(desktopLayout), time_(time) {
        setFixedHeight(32);
        if (desktop_) {
            // 20 bars at a pitch of 5 px, 100 px in all. barsShown() returns the full count on
            // desktop without looking at the width, so this must grow if bars are added.
            setFixedWidth(20 * 5);
        } else {
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
    }
    void setPlaying(bool playing) {
        playing_ = playing;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QList<int>& bars = ComposerVoicePreview::waveformBars();
        const int shown = ComposerVoicePreview::barsShown(desktop_, width());
        // The clock's milliseconds pick which third of the bars is raised: at 500 ms the remainder
        // is 2, so bars 2, 5, 8 and so on grow. The choice is made afresh at each paint, and
        // nothing in this class schedules repaints beyond setPlaying().
        const std::int64_t lively = time_.now().time().msec() % 3;
        const QColor brand = appColors(this).accent;
        for (int i = 0; i < shown; ++i) {
            const int h = bars[i] + (playing_ && i % 3 == lively ? 4 : 0);
            // Each 5 px slot holds a 3 px bar with 1 px free on both sides. Bars are centred
            // vertically; the tallest, 24 px plus 4 while playing, still fits the 32 px height.
            const QRectF bar(i * 5 + 1, (height() - h) / 2.0, 3, h);
            if (playing_) {
                QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
                gradient.setColorAt(0, brand.lighter(140));
                gradient.setColorAt(1, brand);
                painter.setBrush(gradient);
            } else {
                painter.setBrush(QColor(0xFFCCCCCC));
            }
            painter.drawRoundedRect(bar, 1.5, 1.5);
        }
    }

private:
    bool desktop_;
    TimeSource& time_;
    bool playing_ = false;
};

} // namespace

const QList<int>& ComposerVoicePreview::waveformBars() {
    // Bar heights in pixels. They are decoration and do not come from the recorded sound.
    static const QList<int> bars{4, 8, 12, 16, 20, 24, 20, 16, 12, 8,
                                 4, 8, 12, 20, 16, 12, 8,  4,  12, 16};
    return bars;
}

int ComposerVoicePreview::barsShown(bool desktopLayout, int width) {
    if (desktopLayout) {
        return int(waveformBars().size());
    }
    // Whole slots only: a width of 63 gives 12 bars. The upper bound also keeps the painter's
    // index inside the list.
    return std::clamp(width / 5, 0, int(waveformBars().size()));
}

// Builds the row from left to right, then subscribes and fills it. The order of the addWidget
// calls is the order on screen.
ComposerVoicePreview::ComposerVoicePreview(ProviderContainer& container, ComposerKey key,
                                           TimeSource& time, bool desktopLayout,
                                           QWidget* textContext, std::function<void()> onRetry,
                                           QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)), textContext_(textContext) {
    setObjectName(QStringLiteral("composerVoicePreview"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(8);
    play_ = new InkIconButton(QStringLiteral("assets/svgs/audio_player_icon.svg"), this);
    play_->setObjectName(QStringLiteral("voicePreviewPlay"));
    play_->setCircular(true);
    play_->setBoxSize(QSizeF(32, 32));
    play_->setIconSize(24);
    play_->setOnTap([this] {
        // A QCoro task starts at once and runs on after its Task object is gone, so dropping it
        // here does not stop the toggle. The outcome comes back through the listener.
        QCoro::Task<void> toggling =
            container_.read(audioRecorderNotifierProvider(key_)).togglePlayback();
        Q_UNUSED(toggling);
    });
    row->addWidget(play_);
    waveform_ = new VoicePreviewWaveform(desktopLayout, time, this);
    // On a narrow layout the waveform takes the spare width; on desktop it is fixed and the
    // stretch added later pushes the remove button to the far end.
    row->addWidget(waveform_, desktopLayout ? 0 : 1);
    duration_ = new QLabel(this);
    row->addWidget(duration_);
    progress_ = new QProgressBar(this);
    progress_->setFixedSize(48, 4);
    progress_->setTextVisible(false);
    progress_->setRange(0, 100);
    row->addWidget(progress_);
    retry_ = new InkIconButton(QStringLiteral("assets/svgs/refresh_icon.svg"), this);
    retry_->setObjectName(QStringLiteral("voicePreviewRetry"));
    retry_->setIconColor(kVoicePreviewRed);
    retry_->setCircular(true);
    retry_->setBoxSize(QSizeF(28, 28));
    retry_->setIconSize(18);
    retry_->setOnTap(std::move(onRetry));
    row->addWidget(retry_);
    if (desktopLayout) {
        row->addStretch(1);
    }
    remove_ = new VoiceRemoveButton(this);
    remove_->setObjectName(QStringLiteral("voicePreviewRemove"));
    remove_->setOnTap([this] {
        QCoro::Task<void> removing =
            container_.read(audioRecorderNotifierProvider(key_)).removeRecording();
        Q_UNUSED(removing);
    });
    row->addWidget(remove_);
    container_.listen(audioRecorderNotifierProvider(key_), this, [this] { refresh(); });
    // Both calls use the child widgets, so they come after all of them exist. refresh() is called
    // directly to show the state the recorder already has, without waiting for a change.
    retranslate();
    refresh();
}

QString ComposerVoicePreview::durationText() const {
    return duration_->text();
}

bool ComposerVoicePreview::showsProgress() const {
    // Asks whether the bar itself was hidden, not whether it is on screen, so the answer also
    // holds before the card or its window is shown.
    return !progress_->isHidden();
}

void ComposerVoicePreview::refresh() {
    const AudioRecorderState& recorder =
        container_.read(audioRecorderNotifierProvider(key_)).state();
    const bool playing = recorder.status == AudioRecorderStatus::playing;
    play_->setIconPath(playing ? QStringLiteral("assets/svgs/pause_circle_icon.svg")
                               : QStringLiteral("assets/svgs/audio_player_icon.svg"));
    // The header knows the waveform just as a QWidget, because its class is local to this file.
    // The cast holds as long as the constructor creates that type.
    static_cast<VoicePreviewWaveform*>(waveform_)->setPlaying(playing);
    duration_->setText(formatMsDuration(recorder.duration));
    const bool uploading = recorder.uploadStatus == UploadStatus::uploading;
    progress_->setVisible(uploading);
    if (recorder.uploadProgress > 0) {
        // The range is set again each time because an earlier pass may have left it at 0 to 0,
        // Qt's busy indicator. The progress is a fraction: 0.426 becomes 43.
        progress_->setRange(0, 100);
        progress_->setValue(int(std::lround(recorder.uploadProgress * 100)));
    } else {
        // Indeterminate until the first progress arrives.
        progress_->setRange(0, 0);
    }
    // Retry and progress hang on the same status value, so they are not shown together.
    retry_->setVisible(recorder.uploadStatus == UploadStatus::failed);
}

void ComposerVoicePreview::retranslate() {
    // The QPointer turns null when the context widget is destroyed; the card then looks up the
    // language from itself.
    const AppLocalizations& texts =
        AppLocalizations::orEnglish(textContext_ ? textContext_.data() : this);
    retry_->setToolTip(texts.tap_to_retry());
    retry_->setAccessibleName(texts.tap_to_retry());
    remove_->setToolTip(texts.conversationTexts().voice_preview_remove());
    remove_->setAccessibleName(texts.conversationTexts().voice_preview_remove());
}

void ComposerVoicePreview::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
