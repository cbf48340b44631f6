/*
 * Shows one recording as a card with its length, a scrub bar, the position and a play button. The
 * card plays nothing itself: a press calls toggle() on the audio provider keyed by the minute's
 * id, and the provider's state comes back through apply(), which updates the position, bar, glyph,
 * loading look and error toast. The total length comes from the caller's duration and not from the
 * player, so the bar's fraction is measured against that value. The scrub bar only displays
 * progress; it handles no mouse input.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_audio_player.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/format/date_time_parser.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The play triangle or the two pause bars, white.
class AudioPlayGlyph : public QWidget {
public:
    explicit AudioPlayGlyph(QWidget* parent) : QWidget(parent) {
        setFixedSize(18, 18);
        // Lets clicks pass through to the button the glyph sits on.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Called with each state the player reports, so it repaints only when the glyph really
    // changes.
    void setPlaying(bool playing) {
        if (playing_ != playing) {
            playing_ = playing;
            update();
        }
    }
    bool playing() const { return playing_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        if (playing_) {
            painter.drawRoundedRect(QRectF(3, 2, 4, 14), 1, 1);
            painter.drawRoundedRect(QRectF(11, 2, 4, 14), 1, 1);
            return;
        }
        QPainterPath triangle;
        triangle.moveTo(5, 2);
        triangle.lineTo(16, 9);
        triangle.lineTo(5, 16);
        triangle.closeSubpath();
        painter.drawPath(triangle);
    }

private:
    bool playing_ = false;
};

// The light theme uses a fixed tint, the dark one a surface colour of the current scheme. Looked
// up at each paint, so the track needs no copy of the theme.
QColor scrubTrackColor(const QWidget* context) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    if (!theme.isDark()) {
        return QColor::fromRgba(0xFFDFE2FF);
    }
    return theme.colorScheme.surfaceContainerHighest();
}

} // namespace

MeetingMinuteScrubBar::MeetingMinuteScrubBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MeetingMinuteScrubBar::setFraction(double fraction) {
    // Clamped here so that painting can use the fraction as it is: the played part never runs past
    // the track.
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction_ != fraction) {
        fraction_ = fraction;
        update();
    }
}

// Centres the 10 px thumb on the end of the played part but keeps it inside the bar. At a width of
// 200, a fraction of 0.5 gives 95, 0 gives -5 and is raised to 0, and 1 gives 195 and is lowered
// to 190.
double MeetingMinuteScrubBar::thumbLeft() const {
    const double w = width();
    // Below this width the upper bound w - 10 would be negative, and std::clamp requires the lower
    // bound not to exceed the upper one.
    if (w <= 10) {
        return 0;
    }
    return std::clamp(fraction_ * w - 5, 0.0, w - 10);
}

QSize MeetingMinuteScrubBar::sizeHint() const {
    return {200, 8};
}

void MeetingMinuteScrubBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double w = width();
    const double trackTop = (height() - 3) / 2.0;
    painter.setBrush(scrubTrackColor(this));
    // Painted from back to front: the full track, the played part over it, then the thumb.
    painter.drawRoundedRect(QRectF(0, trackTop, w, 3), 1.5, 1.5);
    const QColor played = QColor::fromRgba(playedColor);
    painter.setBrush(played);
    painter.drawRoundedRect(QRectF(0, trackTop, fraction_ * w, 3), 1.5, 1.5);
    painter.drawEllipse(QRectF(thumbLeft(), (height() - 10) / 2.0, 10, 10));
}

MeetingMinuteAudioPlayer::MeetingMinuteAudioPlayer(ProviderContainer& container, QString minuteId,
                                                   QStringList recordingUrls,
                                                   std::chrono::seconds recordingDuration,
                                                   QWidget* parent)
    : QWidget(parent), container_(container), minuteId_(std::move(minuteId)),
      urls_(std::move(recordingUrls)), duration_(recordingDuration) {
    setObjectName(QStringLiteral("meetingMinuteAudioPlayer"));
    // The card's rounded background is drawn in paintEvent(), not by a style sheet.
    setAttribute(Qt::WA_StyledBackground, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(10);

    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    auto* mic = new CommonSvg(QStringLiteral("assets/svgs/microphone_icon.svg"), 18, 18,
                              QColor::fromRgba(buttonColor), this);
    top->addWidget(mic);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("audioPlayerCaption"));
    applyTextStyle(caption_, appTextTheme(caption_).bodyMediumSemiBold);
    top->addWidget(caption_, 1);
    length_ = new QLabel(this);
    length_->setObjectName(QStringLiteral("audioPlayerLength"));
    applyTextStyle(length_, appTextTheme(length_).labelMedium);
    // A negative duration is shown as zero; progressFraction() likewise gives 0 for it.
    length_->setText(formatHmsDuration(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::max(duration_, std::chrono::seconds{0}))));
    top->addWidget(length_);
    column->addLayout(top);

    bar_ = new MeetingMinuteScrubBar(this);
    column->addWidget(bar_);

    auto* bottom = new QHBoxLayout();
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("audioPlayerPosition"));
    applyTextStyle(position_, appTextTheme(position_).labelMedium);
    position_->setMinimumWidth(44);
    // The position and the speaker holder both get stretch 1, which keeps the play button between
    // them near the middle.
    bottom->addWidget(position_, 1, Qt::AlignLeft | Qt::AlignVCenter);
    auto* glyph = new AudioPlayGlyph(nullptr);
    // A second pointer to the glyph inside the button, kept so that apply() can switch it between
    // play and pause.
    glyph_ = glyph;
    play_ = CommonButton::square(glyph, {}, this, 44);
    play_->setObjectName(QStringLiteral("audioPlayerPlayButton"));
    play_->setBgColor(QColor::fromRgba(buttonColor));
    play_->setBorderRadius(CornerRadii::all(8));
    // Without recordings the button gets no press handler, so toggle() is never called with an
    // empty list.
    if (!urls_.isEmpty()) {
        play_->setOnPressed(
            [this] { container_.read(meetingMinuteAudioPlayerProvider(minuteId_)).toggle(urls_); });
    }
    bottom->addWidget(play_, 0, Qt::AlignCenter);
    auto* speakerHolder = new QWidget(this);
    auto* speakerRow = new QHBoxLayout(speakerHolder);
    speakerRow->setContentsMargins(0, 0, 0, 0);
    speakerRow->addStretch(1);
    speakerRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/call_speaker_icon.svg"), 20, 20,
                                        QColor::fromRgba(buttonColor), speakerHolder));
    bottom->addWidget(speakerHolder, 1);
    column->addLayout(bottom);

    retranslate();
    container_.listen(meetingMinuteAudioPlayerProvider(minuteId_), this,
                      [this](const MeetingMinuteAudioPlayerState& state) { apply(state); });
    // A failure from before this card was shown is not reported again.
    const MeetingMinuteAudioPlayerState initial =
        container_.read(meetingMinuteAudioPlayerProvider(minuteId_)).state();
    // Has to be set before apply(), which compares the state's errorGen with it.
    lastErrorGen_ = initial.errorGen;
    apply(initial);
}

// Gives two-digit minutes and seconds, rounded down: 75,400 ms is 75 s and reads 01:15. A negative
// position counts as 0.
QString MeetingMinuteAudioPlayer::minutesSeconds(std::chrono::milliseconds position) {
    const qint64 totalSeconds = std::max<qint64>(position.count(), 0) / 1000;
    const qint64 minutes = (totalSeconds / 60) % 60;
    const qint64 seconds = totalSeconds % 60;
    return QStringLiteral("%1:%2")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

double MeetingMinuteAudioPlayer::progressFraction(std::chrono::milliseconds position,
                                                  std::chrono::seconds recordingDuration) {
    const qint64 total =
        std::chrono::duration_cast<std::chrono::milliseconds>(recordingDuration).count();
    // Avoids dividing by zero when the recording's length is unknown or invalid; the bar then
    // stays at the start.
    if (total <= 0) {
        return 0;
    }
    // 30,000 ms of a 120 s recording gives 0.25. The clamp covers a position beyond the given
    // duration, which can be shorter than the real audio.
    return std::clamp(static_cast<double>(position.count()) / static_cast<double>(total), 0.0, 1.0);
}

bool MeetingMinuteAudioPlayer::showsPause() const {
    // The cast relies on glyph_ being set once, in the constructor, to an AudioPlayGlyph; that
    // type is local to this source file.
    return static_cast<AudioPlayGlyph*>(glyph_)->playing();
}

// Sets each part from the given state alone, so it serves both the first fill and later changes.
// Only the error toast depends on what came before.
void MeetingMinuteAudioPlayer::apply(const MeetingMinuteAudioPlayerState& state) {
    position_->setText(minutesSeconds(state.position));
    bar_->setFraction(progressFraction(state.position, duration_));
    static_cast<AudioPlayGlyph*>(glyph_)->setPlaying(state.status ==
                                                     MeetingMinuteAudioStatus::playing);
    play_->setIsLoading(state.status == MeetingMinuteAudioStatus::loading);
    // A counter tells a new failure from a state that merely repeats the old one: with 3 seen,
    // further states with 3 stay silent and 4 shows the toast once.
    if (state.errorGen > lastErrorGen_) {
        AppToast::show(
            AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_failed_to_play_recording(),
            AppToast::Options{.isError = true});
    }
    // Stored even when the number went down, so after a state that starts again from 0 the next
    // failure is still noticed.
    lastErrorGen_ = state.errorGen;
}

void MeetingMinuteAudioPlayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors(this).brandTintBg);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

void MeetingMinuteAudioPlayer::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Only the caption holds translated text; the two time labels are plain digits and need no update
// on a language change.
void MeetingMinuteAudioPlayer::retranslate() {
    caption_->setText(AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_voice_recording());
}
