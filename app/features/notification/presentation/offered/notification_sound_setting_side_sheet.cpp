/*
 * Lets the user switch notification sounds on or off and pick one, working on drafts that reach
 * the settings only on confirm. Taps change a draft, start or stop the preview, then call
 * refresh(), which redraws the controls from the drafts, the saved settings and the preview state.
 * Changes in either provider lead to the same refresh(). Closing the sheet without confirming
 * leaves the saved settings as they were.
 */
#include "features/notification/presentation/offered/notification_sound_setting_side_sheet.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/notification/presentation/providers/notification_settings_notifier.h"
#include "features/notification/presentation/providers/sound_preview_notifier.h"
#include "features/notification/presentation/widgets/sound_radio_dot.h"
#include "features/notification/presentation/widgets/sound_waveform.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A sound tile's card: a thin border, and the pale highlight while it is the draft.
class SoundTileFrame : public QWidget {
public:
    using QWidget::QWidget;
    void setSelected(bool selected) {
        selected_ = selected;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors(this).subtleBorder, 1));
        painter.setBrush(selected_ ? appColors(this).brandTintBg : QColor(Qt::transparent));
        // A one-pixel pen is centred on its path, so the half-pixel inset keeps the border inside
        // the widget: at width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    bool selected_ = false;
};

// The music note in its circle.
class NoteDisc : public QWidget {
public:
    explicit NoteDisc(QWidget* parent = nullptr) : QWidget(parent) {
        setFixedSize(36, 36);
        auto* layout = new QVBoxLayout(this);
        // Margins of 8 on both sides of a 36-pixel disc leave exactly the 20 pixels the icon
        // takes.
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/music_note.svg"), 20, 20,
                                        appColors(this).accent));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(appColors(this).brandTintBg);
        painter.drawEllipse(QRectF(rect()));
    }
};

// Returns a label without text or parent: the layout it is added to gives it a parent, and
// retranslate() or refresh() fills it. Plain text format keeps markup in a translation from being
// interpreted.
QLabel* plainLabel(const AppTextStyle& style) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    applyTextStyle(label, style);
    applyTextColor(label, AppTextColorRole::onSurface);
    return label;
}

// "Sound On" or "Sound Off": dot, icon, label.
CommonInkWell* modeOption(const QString& iconPath, const QColor& iconColor) {
    // The row must hold a SoundRadioDot and a QLabel, because refresh() and retranslate() look
    // them up by type and dereference the result unchecked.
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(8, 10, 8, 10);
    row->setSpacing(8);
    row->addWidget(new SoundRadioDot(SoundRadioDot::Look::accent), 0, Qt::AlignVCenter);
    row->addWidget(new CommonSvg(iconPath, 20, 20, iconColor), 0, Qt::AlignVCenter);
    row->addWidget(plainLabel(AppTextStyle{14, 500}), 1, Qt::AlignVCenter);
    auto* well = new CommonInkWell(body);
    well->setBorderRadius(8);
    return well;
}

} // namespace

// Builds the widgets first, then subscribes, and fills in texts and states last, since
// retranslate() and refresh() dereference nearly everything created here. The container is kept by
// reference and must outlive the sheet.
NotificationSoundSettingSideSheet::NotificationSoundSettingSideSheet(ProviderContainer& container,
                                                                     QWidget* parent)
    : QWidget(parent), container_(container), subscriptions_(new QObject(this)) {
    setObjectName(QStringLiteral("notificationSoundSettingSideSheet"));
    const NotificationSettingsState& saved = container_.read(notificationSettingsProvider).state();
    // The drafts are copied once, here. A later change of the saved settings triggers refresh()
    // but does not overwrite what the user has picked.
    soundOnDraft_ = saved.soundOn;
    soundDraft_ = saved.sound;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);
    column->addWidget(new SideSheetBackHeader(texts.shellTexts().notification_setting_title()));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 16, 20, 0);
    body->setSpacing(0);
    auto* modes = new QHBoxLayout;
    modes->setSpacing(8);
    onOption_ = modeOption(QStringLiteral("assets/svgs/sound_on.svg"), appColors(this).accent);
    onOption_->setObjectName(QStringLiteral("soundOnOption"));
    onOption_->setOnTap([this] { setSoundOnDraft(true); });
    offOption_ = modeOption(QStringLiteral("assets/svgs/sound_mute.svg"),
                            ThemeController::themeOf(this).colorScheme.error);
    offOption_->setObjectName(QStringLiteral("soundOffOption"));
    offOption_->setOnTap([this] { setSoundOnDraft(false); });
    modes->addWidget(onOption_, 1);
    modes->addWidget(offOption_, 1);
    body->addLayout(modes);
    body->addSpacing(20);

    heading_ = plainLabel(AppTextStyle{14, 700});
    body->addWidget(heading_);
    body->addSpacing(12);

    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("soundList"));
    auto* tiles = new QVBoxLayout(list_);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(8);
    // Tiles are appended in the order of NotificationSound::values(); refresh() and soundTile()
    // rely on index i meaning the same sound in both lists.
    for (const NotificationSound sound : NotificationSound::values()) {
        auto* frame = new SoundTileFrame;
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        row->addWidget(new NoteDisc, 0, Qt::AlignVCenter);
        QLabel* label = plainLabel(AppTextStyle{16, 500});
        label->setObjectName(QStringLiteral("soundLabel"));
        row->addWidget(label, 1, Qt::AlignVCenter);
        auto* wave = new SoundWaveform;
        row->addWidget(wave, 0, Qt::AlignVCenter);
        row->addSpacing(8);
        row->addWidget(new SoundRadioDot(SoundRadioDot::Look::accent), 0, Qt::AlignVCenter);
        // The frame has to be the well's direct child: refresh() casts child() to SoundTileFrame
        // without a check.
        auto* tile = new CommonInkWell(frame);
        tile->setBorderRadius(8);
        tile->setObjectName(QStringLiteral("soundTile_") + sound.id());
        tile->setOnTap([this, sound] { pickSound(sound); });
        tiles->addWidget(tile);
        tiles_.append(tile);
    }
    // The widget takes ownership of the effect. It stays installed, and refresh() only changes its
    // opacity, so the whole list fades as one.
    list_->setGraphicsEffect(new QGraphicsOpacityEffect(list_));
    body->addWidget(list_);
    body->addStretch(1);

    confirm_ = new CommonButton(texts.confirm());
    confirm_->setObjectName(QStringLiteral("soundConfirmButton"));
    confirm_->setButtonWidth(184);
    confirm_->setButtonHeight(46);
    confirm_->setBgColor(brandAccent(this));
    confirm_->setTextColor(Qt::white);
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(confirm_);
    body->addLayout(footer);
    column->addLayout(body, 1);

    // Keeps the preview for as long as the sheet is open; its end releases the player.
    container_.listen(soundPreviewProvider, subscriptions_,
                      [this](const std::optional<NotificationSound>&) { refresh(); });
    // Saved settings decide whether confirming is possible, so a change made elsewhere must update
    // the button as well.
    container_.listen(notificationSettingsProvider, subscriptions_,
                      [this](const NotificationSettingsState&) { refresh(); });
    retranslate();
    refresh();
}

// Members such as tiles_ are destroyed before the QWidget base deletes its children,
// subscriptions_ among them. Ending the subscriptions first keeps a provider callback from running
// refresh() on a half-destroyed sheet.
NotificationSoundSettingSideSheet::~NotificationSoundSettingSideSheet() {
    // Before the widgets go: the preview ends with its provider.
    delete subscriptions_;
}

SoundPreviewNotifier& NotificationSoundSettingSideSheet::preview() const {
    return container_.read(soundPreviewProvider);
}

std::optional<NotificationSound> NotificationSoundSettingSideSheet::previewing() const {
    return preview().state();
}

// Finds the tile by the sound's position in values(); null when the sound is not listed, or when
// no tile exists at that index.
CommonInkWell* NotificationSoundSettingSideSheet::soundTile(NotificationSound sound) const {
    for (int i = 0; i < static_cast<int>(NotificationSound::values().size()); ++i) {
        if (NotificationSound::values()[i] == sound) {
            return tiles_.value(i);
        }
    }
    return nullptr;
}

// True while a draft differs from the saved settings, compared afresh on each call. Picking
// another sound and then the saved one again makes it false, as does switching off and back on.
bool NotificationSoundSettingSideSheet::canConfirm() const {
    const NotificationSettingsState& saved = container_.read(notificationSettingsProvider).state();
    return soundOnDraft_ != saved.soundOn || !(soundDraft_ == saved.sound);
}

// Switching off silences a running preview but keeps soundDraft_, so switching on again shows the
// earlier pick.
void NotificationSoundSettingSideSheet::setSoundOnDraft(bool on) {
    soundOnDraft_ = on;
    if (!on) {
        // A QCoro task starts on the call and keeps running after its handle is dropped, so
        // nothing here waits for the stop to finish.
        QCoro::Task<void> stopping = preview().stop();
        Q_UNUSED(stopping);
    }
    refresh();
}

void NotificationSoundSettingSideSheet::pickSound(NotificationSound sound) {
    // Repeats in code what the disabled list shows: with sound off, a tap neither changes the
    // draft nor plays anything.
    if (!soundOnDraft_) {
        return;
    }
    soundDraft_ = sound;
    QCoro::Task<void> playing = preview().play(sound);
    Q_UNUSED(playing);
    refresh();
}

// Writes both drafts, even if only one changed: switching off after picking a new sound saves that
// sound too. Popping comes last, and nothing touches the sheet afterwards.
void NotificationSoundSettingSideSheet::confirm() {
    if (!canConfirm()) {
        return;
    }
    NotificationSettingsNotifier& settings = container_.read(notificationSettingsProvider);
    settings.setSoundOn(soundOnDraft_);
    settings.selectSound(soundDraft_);
    // Outside a navigator the settings are still saved; the sheet just is not popped.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

// Brings the controls in line with the current state and can be repeated freely, as it changes no
// draft. Each tile must keep its dot, waveform and "soundLabel" child, which are dereferenced
// without a null check.
void NotificationSoundSettingSideSheet::refresh() {
    const auto dotOf = [](QWidget* well) { return well->findChild<SoundRadioDot*>(); };
    dotOf(onOption_)->setSelected(soundOnDraft_);
    dotOf(offOption_)->setSelected(!soundOnDraft_);
    const std::optional<NotificationSound> playing = previewing();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    for (int i = 0; i < tiles_.size(); ++i) {
        const NotificationSound sound = NotificationSound::values()[i];
        CommonInkWell* tile = tiles_[i];
        const bool selected = sound == soundDraft_;
        tile->findChild<QLabel*>(QStringLiteral("soundLabel"))->setText(sound.label(texts));
        tile->setAccessibleName(sound.label(texts));
        dotOf(tile)->setSelected(selected);
        static_cast<SoundTileFrame*>(tile->child())->setSelected(selected);
        // The waveform follows the preview, not the draft: when playback ends the tile stays
        // selected but its waveform hides. Testing `playing` first avoids reading an empty
        // optional.
        tile->findChild<SoundWaveform*>()->setVisible(playing && *playing == sound);
    }
    // Disabling the parent disables every tile in it; the 0.4 opacity makes that visible.
    list_->setEnabled(soundOnDraft_);
    static_cast<QGraphicsOpacityEffect*>(list_->graphicsEffect())
        ->setOpacity(soundOnDraft_ ? 1.0 : 0.4);
    if (canConfirm()) {
        confirm_->setOnPressed([this] { confirm(); });
    } else {
        // Clearing the handler leaves the button with nothing to run while the drafts equal the
        // saved settings.
        confirm_->setOnPressed(nullptr);
    }
}

// Sets the texts that depend on the language alone. Tile labels are left to refresh(), so a
// language change needs both calls.
void NotificationSoundSettingSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    onOption_->findChild<QLabel*>()->setText(texts.shellTexts().notification_sound_on());
    onOption_->setAccessibleName(texts.shellTexts().notification_sound_on());
    offOption_->findChild<QLabel*>()->setText(texts.shellTexts().notification_sound_off());
    offOption_->setAccessibleName(texts.shellTexts().notification_sound_off());
    heading_->setText(texts.shellTexts().notification_choose_sounds());
    confirm_->setText(texts.confirm());
}

void NotificationSoundSettingSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        refresh();
    }
    QWidget::changeEvent(event);
}

// Creates a sheet without a parent and hands it to AppSideSheet, at the fixed desktop width or, on
// smaller screens, the full screen width. The coroutine finishes once the awaited task does, and
// the QVariant result is dropped.
QCoro::Task<void> NotificationSoundSettingSideSheet::show(QWidget* context,
                                                          ProviderContainer& container) {
    auto* sheet = new NotificationSoundSettingSideSheet(container);
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? kDesktopWidth
                             : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, {.sheetBorderRadius = 5});
    co_await shown;
}
