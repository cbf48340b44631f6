/*
 * Shows the saved sound state as a speaker button and offers the rows that change it, in a popover
 * on desktop sizes and in a bottom sheet otherwise. Both forms are built from
 * NotificationSoundRows, which differs only in its look and in the callback that leads to the
 * sound sheet. State runs in a loop through notificationSettingsProvider: a tap on a row calls the
 * notifier, and the listeners in the icon and the rows then run refresh, which rereads the state
 * and updates the widgets. The container is held by reference, so it must outlive these widgets.
 */
#include "features/notification/presentation/widgets/notification_setting_icon.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/overlays/hover_popover.h"
#include "common_widget/scaffold/scaffold_icon_button.h"
#include "features/notification/presentation/offered/notification_sound_setting_side_sheet.h"
#include "features/notification/presentation/providers/notification_settings_notifier.h"
#include "features/notification/presentation/widgets/sound_radio_dot.h"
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
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QString kSoundOnIcon = QStringLiteral("assets/svgs/sound_on.svg");
const QString kSoundMuteIcon = QStringLiteral("assets/svgs/sound_mute.svg");
const QString kMusicIcon = QStringLiteral("assets/svgs/music_note.svg");
const QString kChevronIcon = QStringLiteral("assets/svgs/chevron_right_icon.svg");

// Takes the error colour of the context's theme; it marks both the muted speaker and the sound-off
// row.
QColor mutedRed(const QWidget* context) {
    return ThemeController::themeOf(context).colorScheme.error;
}

// The bordered card of a row in tile form; the menu's compact rows draw nothing, except
// the sound row's light card.
class SoundRowFrame : public QWidget {
public:
    // The two flags are independent: a tile row has a border without a fill, the compact sound row
    // and a tile's icon backing have a fill without a border, and the other compact rows have
    // neither.
    SoundRowFrame(bool bordered, bool lightCard, QWidget* parent = nullptr)
        : QWidget(parent), bordered_(bordered), lightCard_(lightCard) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!bordered_ && !lightCard_) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel is taken off each side because a 1 px pen is centred on its path; on the
        // bare rect the outer half of the border would be clipped.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(bordered_ ? QPen(appColors(this).subtleBorder, 1) : Qt::NoPen);
        painter.setBrush(lightCard_ ? appColors(this).brandTintBg : QColor(Qt::transparent));
        painter.drawRoundedRect(box, 8, 8);
    }

private:
    bool bordered_;
    bool lightCard_;
};

// The leading icon: bare in the compact form, in a pale circle in the tile form.
QWidget* leadingIcon(const QString& path, const QColor& color, qreal size, bool tile) {
    auto* icon = new CommonSvg(path, size, size, color);
    if (!tile) {
        return icon;
    }
    auto* circle = new SoundRowFrame(false, true);
    // The 16 added here matches the 8 px margin on both sides: a 20 px icon gets a 36 px backing
    // and keeps its full 20 px inside.
    circle->setFixedSize(static_cast<int>(size) + 16, static_cast<int>(size) + 16);
    auto* layout = new QVBoxLayout(circle);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    return circle;
}

struct SoundRow {
    CommonInkWell* well;
    QLabel* label;
    SoundRadioDot* dot;
};

// Builds one row as icon, stretching label and trailing widget, wrapped in an ink well that takes
// the tap. The label stays empty here; refresh fills it. Sizes depend on both flags: a tile has a
// 20 px icon and size 16 text, a compact row 18 and 12, and the compact sound row 14 and 11.
SoundRow makeRow(const QString& iconPath, const QColor& iconColor, bool tile, bool soundRow,
                 QWidget* trailing) {
    auto* frame = new SoundRowFrame(tile, !tile && soundRow);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(tile ? QMargins(12, 12, 12, 12) : QMargins(10, 8, 10, 8));
    row->setSpacing(tile ? 12 : 8);
    const qreal iconSize = tile ? 20 : (soundRow ? 14 : 18);
    row->addWidget(leadingIcon(iconPath, iconColor, iconSize, tile), 0, Qt::AlignVCenter);
    auto* label = new QLabel;
    // A QLabel guesses the format by default, so a text that looks like markup would be rendered
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    applyTextStyle(label, AppTextStyle{tile ? 16 : (soundRow ? 11 : 12), 500});
    applyTextColor(label, AppTextColorRole::onSurface);
    row->addWidget(label, 1, Qt::AlignVCenter);
    // Null for the sound row, whose trailing widget is a chevron and not a radio dot.
    auto* dot = qobject_cast<SoundRadioDot*>(trailing);
    row->addWidget(trailing, 0, Qt::AlignVCenter);
    auto* well = new CommonInkWell(frame);
    well->setBorderRadius(8);
    return {well, label, dot};
}

} // namespace

// Creates the three rows, then subscribes and fills them. The members and the opacity effect must
// be in place before the first refresh, which uses them without null checks.
NotificationSoundRows::NotificationSoundRows(ProviderContainer& container,
                                             std::function<void()> open, bool tile, QWidget* parent)
    : QWidget(parent), container_(container), open_(std::move(open)), tile_(tile) {
    setObjectName(QStringLiteral("notificationSoundRows"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(tile ? QMargins() : QMargins(4, 4, 4, 4));
    column->setSpacing(tile ? 10 : 2);
    NotificationSettingsNotifier& settings = container_.read(notificationSettingsProvider);

    const SoundRow on = makeRow(kSoundOnIcon, appColors(this).accent, tile, false,
                                new SoundRadioDot(SoundRadioDot::Look::brand));
    on.well->setObjectName(QStringLiteral("soundOnRow"));
    // The tap only tells the notifier; the dots are not touched here but follow when the listener
    // below runs refresh.
    on.well->setOnTap([&settings] { settings.setSoundOn(true); });
    const SoundRow off = makeRow(kSoundMuteIcon, mutedRed(this), tile, false,
                                 new SoundRadioDot(SoundRadioDot::Look::brand));
    off.well->setObjectName(QStringLiteral("soundOffRow"));
    off.well->setOnTap([&settings] { settings.setSoundOn(false); });
    const SoundRow sound =
        makeRow(kMusicIcon, appColors(this).accent, tile, true,
                new CommonSvg(kChevronIcon, tile ? 16 : 12, tile ? 16 : 12,
                              ThemeController::themeOf(this).colorScheme.onSurfaceVariant()));
    sound.well->setObjectName(QStringLiteral("selectedSoundRow"));
    on_ = on.well;
    off_ = off.well;
    sound_ = sound.well;
    for (CommonInkWell* well : {on_, off_, sound_}) {
        column->addWidget(well);
    }
    // The widget takes ownership of the effect. It is installed once, and refresh later changes
    // only its opacity.
    sound_->setGraphicsEffect(new QGraphicsOpacityEffect(sound_));
    container_.listen(notificationSettingsProvider, this,
                      [this](const NotificationSettingsState&) { refresh(); });
    refresh();
}

// Answers from the provider's state, the same value refresh uses to enable the row, and not from
// the widget.
bool NotificationSoundRows::selectedSoundRowEnabled() const {
    return container_.read(notificationSettingsProvider).state().soundOn;
}

// Rewrites texts, accessible names, dots and the sound row from the current state, so it can be
// run at any time after construction. With sound off, the first dot is cleared, the second
// selected, and the sound row loses its tap handler, is disabled and drops to 0.5 opacity.
void NotificationSoundRows::refresh() {
    const NotificationSettingsState& state = container_.read(notificationSettingsProvider).state();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Finds the first QLabel below the well, so a row must not gain another label ahead of its
    // text.
    const auto labelOf = [](CommonInkWell* well) { return well->findChild<QLabel*>(); };
    const auto dotOf = [](CommonInkWell* well) { return well->findChild<SoundRadioDot*>(); };
    labelOf(on_)->setText(texts.shellTexts().notification_sound_on());
    labelOf(off_)->setText(texts.shellTexts().notification_sound_off());
    labelOf(sound_)->setText(state.sound.label(texts));
    on_->setAccessibleName(texts.shellTexts().notification_sound_on());
    off_->setAccessibleName(texts.shellTexts().notification_sound_off());
    sound_->setAccessibleName(state.sound.label(texts));
    dotOf(on_)->setSelected(state.soundOn);
    dotOf(off_)->setSelected(!state.soundOn);
    if (state.soundOn) {
        sound_->setOnTap([this] {
            // Calling an empty std::function would throw, so a missing callback makes the tap do
            // nothing.
            if (open_) {
                open_();
            }
        });
    } else {
        sound_->setOnTap({});
    }
    sound_->setEnabled(state.soundOn);
    // The static cast relies on the constructor having installed a QGraphicsOpacityEffect; another
    // effect type on this row would make it invalid.
    static_cast<QGraphicsOpacityEffect*>(sound_->graphicsEffect())
        ->setOpacity(state.soundOn ? 1.0 : 0.5);
}

void NotificationSoundRows::changeEvent(QEvent* event) {
    // The texts are plain strings set by refresh, so a new language shows only after they are set
    // again.
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}

// The button wraps the icon, so icon_ has to stay declared before button_: members are initialised
// in declaration order. The popover needs the finished button and is therefore created in the
// body.
NotificationSettingIcon::NotificationSettingIcon(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), icon_(new CommonSvg(kSoundOnIcon, 22, 22)),
      button_(new CommonInkWell(icon_)), popover_(nullptr) {
    setObjectName(QStringLiteral("notificationSettingIcon"));
    button_->setObjectName(QStringLiteral("notificationSettingButton"));
    button_->setPadding(QMargins(8, 8, 8, 8));
    // The icon's 22 px plus 8 px padding on both sides make 38, and half of that rounds the button
    // into a circle.
    button_->setBorderRadius(19);
    button_->setOnTap([this] { onTap(); });
    popover_ = new HoverPopover(
        button_,
        [this]() -> QWidget* {
            auto* menu = new QWidget;
            menu->setObjectName(QStringLiteral("notificationSettingMenu"));
            menu->setFixedWidth(kMenuWidth);
            auto* column = new QVBoxLayout(menu);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(new NotificationSoundRows(
                container_, [this] { openSoundSheet(); }, false));
            return menu;
        },
        HoverPopoverOptions{.direction = TooltipDirection::down,
                            .padding = QMargins(0, 0, 0, 0),
                            .tapToToggle = false,
                            .showOnHover = false});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The popover goes into the layout in place of the button, which was handed to it as its
    // anchor.
    layout->addWidget(popover_);
    container_.listen(notificationSettingsProvider, this,
                      [this](const NotificationSettingsState&) { refresh(); });
    // The icon's colour is set explicitly in refresh, so a theme change has to run it again.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &NotificationSettingIcon::refresh);
    refresh();
}

QString NotificationSettingIcon::iconPath() const {
    return icon_->iconPath();
}

QWidget* NotificationSettingIcon::menu() const {
    // The content is asked for only once the popover has a card; until then the result is null.
    return popover_->card() ? popover_->content() : nullptr;
}

bool NotificationSettingIcon::isMenuOpen() const {
    return popover_->isShown();
}

void NotificationSettingIcon::refresh() {
    const bool on = container_.read(notificationSettingsProvider).state().soundOn;
    icon_->setIconPath(on ? kSoundOnIcon : kSoundMuteIcon);
    icon_->setColor(on ? appColors(this).accent : mutedRed(this));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    button_->setAccessibleName(texts.shellTexts().notification_setting_title());
    // The name and tooltip stay the same in both states, so the description is what tells a screen
    // reader whether sound is on.
    button_->setAccessibleDescription(on ? texts.shellTexts().notification_sound_on()
                                         : texts.shellTexts().notification_sound_off());
    button_->setToolTip(texts.shellTexts().notification_setting_title());
}

void NotificationSettingIcon::onTap() {
    // Checked at each tap, so a window resized in between gets the form that fits its present
    // size.
    if (!ScreenSizeUtil::isDesktopSize(this)) {
        openSoundBottomSheet();
        return;
    }
    popover_->toggleTap();
}

void NotificationSettingIcon::openSoundSheet() {
    // The menu is closed first, so it does not stay open over the sheet it leads to.
    popover_->hardHide();
    QCoro::Task<void> showing = NotificationSoundSettingSideSheet::show(this, container_);
    Q_UNUSED(showing);
}

// Opens the tile form of the rows in a modal sheet. The builder and its callbacks can run after
// this call has returned, so the icon and the sheet are held through QPointers and checked before
// use. The container is captured on its own, which lets the rows be built without going through
// the icon.
void NotificationSettingIcon::openSoundBottomSheet() {
    const QPointer<NotificationSettingIcon> self(this);
    ProviderContainer* container = &container_;
    const auto builder = [self, container](QWidget* sheet) -> QWidget* {
        const AppLocalizations& texts = AppLocalizations::orEnglish(sheet);
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("notificationSettingBottomSheet"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(16, 16, 16, 24);
        column->setSpacing(0);
        auto* header = new QHBoxLayout;
        auto* title = new QLabel(texts.shellTexts().notification_setting_title());
        title->setTextFormat(Qt::PlainText);
        applyTextStyle(title, AppTextStyle{16, 700});
        applyTextColor(title, AppTextColorRole::onSurface);
        header->addWidget(title, 1);
        const QPointer<QWidget> sheetAlive(sheet);
        header->addWidget(makeRoundIconButton(QStringLiteral("assets/svgs/cross_icon.svg"),
                                              texts.close(), 12, 8, [sheetAlive] {
                                                  if (!sheetAlive) {
                                                      return;
                                                  }
                                                  if (Navigator* nav = Navigator::of(sheetAlive)) {
                                                      nav->pop();
                                                  }
                                              }));
        column->addLayout(header);
        column->addSpacing(16);
        column->addWidget(new NotificationSoundRows(
            *container,
            [self, sheetAlive, container] {
                // The bottom sheet is popped before the sound sheet opens; in the other order the
                // pop could take away the sheet just opened.
                if (sheetAlive) {
                    if (Navigator* nav = Navigator::of(sheetAlive)) {
                        nav->pop();
                    }
                }
                // The icon is the context the sound sheet is shown from, so if it has gone, the
                // tap only closes the bottom sheet.
                if (self) {
                    QCoro::Task<void> showing =
                        NotificationSoundSettingSideSheet::show(self, *container);
                    Q_UNUSED(showing);
                }
            },
            true));
        return content;
    };
    // The result is dropped because the rows apply their changes at once, leaving nothing to save
    // when the sheet closes.
    QCoro::Task<QVariant> shown = AppSideSheet::modal(
        this, builder,
        ModalSheetOptions{.backgroundColor = ThemeController::themeOf(this).colorScheme.surface,
                          .isScrollControlled = true,
                          .topCornerRadius = 16});
    Q_UNUSED(shown);
}

void NotificationSettingIcon::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}
