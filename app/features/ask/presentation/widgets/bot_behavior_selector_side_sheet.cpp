/*
 * Builds the sheet around the options (avatar, name, token balance, update button) and keeps it in
 * step with the providers it listens to. onProfile() takes the first settled profile and queues
 * applyInitial(), which fills the selection providers and records the initial values.
 * refreshUpdateButton() compares later edits with those values to decide whether the button can be
 * pressed. onUpdate() hands the edits to the save provider, and onSaveState() reports the outcome
 * and closes the sheet after a successful save. The widgets have to exist before the listeners are
 * registered, because the callbacks use them.
 */
#include "features/ask/presentation/widgets/bot_behavior_selector_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/common_divider.h"
#include "common_widget/elided_label.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "common_widget/styled_label.h"
#include "common_widget/views/async_value_widget.h"
#include "features/ai_api/domain/entities/ai_provider.h"
#include "features/ai_api/domain/entities/bot_behavior.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/offered/behavior_chip.h"
#include "features/ai_api/presentation/offered/change_avatar_side_sheet.h"
#include "features/ask/presentation/providers/ai_assistant_providers.h"
#include "features/ask/presentation/widgets/balance_amount_label.h"
#include "features/ask/presentation/widgets/edit_name_side_sheet.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/ask_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/format/token_amount_formatter.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace ask {

namespace {

// Used for the update button's fill and as the right end of the unlimited bar's gradient, in light
// and dark themes alike.
constexpr QRgb kBehaviorAccent = 0xFF1D2AA6;
constexpr QRgb kBehaviorGradientStart = 0xFF6A76E6;
// The bar's unfilled track in the light theme; the dark theme takes a surface colour instead.
constexpr QRgb kBehaviorTrackLight = 0xFFDFE2FF;

// Sets font and text colour and returns the label in its own type, so a caller can style it as it
// creates it. The theme is looked up from the parent, so the label needs one beforehand.
template <typename Label>
Label* styledBehaviorLabel(Label* label, const AppTextStyle& style, const QColor& color) {
    label->setFont(AppTheme::font(ThemeController::themeOf(label->parentWidget()), style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

ElidedLabel* behaviorElided(const QString& text, const AppTextStyle& style, const QColor& color,
                            QWidget* parent) {
    return styledBehaviorLabel(new ElidedLabel(text, parent), style, color);
}

// Empties a layout but leaves the layout itself in place for refilling. Child layouts are emptied
// first, because deleting a layout does not delete the widgets it arranges.
void clearBehaviorLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // The deletion waits for the event loop, so a widget whose own event led here is not
            // destroyed under its handler. Hiding it removes it from view at once.
            widget->hide();
            widget->deleteLater();
        }
        if (QLayout* child = item->layout()) {
            clearBehaviorLayout(child);
        }
        // For a nested layout the item is the layout object itself, so this deletes it as well.
        delete item;
    }
}

// Treats an empty string as missing, so that fallbacks and the initial values have only one form
// of "not set" to handle.
std::optional<QString> presentText(const std::optional<QString>& value) {
    if (value && !value->isEmpty()) {
        return value;
    }
    return std::nullopt;
}

// The 72 × 72 avatar area: the picture at 64 and the camera badge at its lower right.
class BehaviorAvatarHeader : public QWidget {
public:
    static constexpr int side = 72;
    static constexpr int avatar = 64;
    static constexpr int badge = 22;

    BehaviorAvatarHeader(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("behaviorAvatarHeader"));
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
    }

    // Creates the picture's holder and the badge on the first call and returns the same holder
    // afterwards. Every call lifts the badge to the top, which is why rebuildAvatar() calls this
    // again after changing the picture.
    QWidget* slot() {
        if (!slot_) {
            slot_ = new QWidget(this);
            // Centres the picture: (72 - 64) / 2 leaves 4 on each side, so it runs from 4 to 68.
            slot_->setGeometry((side - avatar) / 2, (side - avatar) / 2, avatar, avatar);
            // The holder and the badge let mouse events through, so a tap on either reaches the
            // header, the only one with a handler.
            slot_->setAttribute(Qt::WA_TransparentForMouseEvents);
            new QHBoxLayout(slot_);
            slot_->layout()->setContentsMargins(0, 0, 0, 0);
            badge_ = new BadgeMark(this);
            // Its right and bottom edges 2 past the picture's.
            const int at = (side + avatar) / 2 + 2 - badge;
            // (72 + 64) / 2 + 2 - 22 = 48, so the badge covers 48 to 70 in both directions and
            // stays inside the 72 square.
            badge_->setGeometry(at, at, badge, badge);
        }
        badge_->raise();
        return slot_;
    }

protected:
    // The light accent disc the picture sits on, as in the avatar sheet's tiles.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(appColors(this).brandTintBg);
        const qreal inset = (side - avatar) / 2.0;
        painter.drawEllipse(QRectF(inset, inset, avatar, avatar));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release outside the area does nothing, so a press can be cancelled by dragging away.
        if (onTap_ && rect().contains(event->position().toPoint())) {
            onTap_();
        }
    }

private:
    class BadgeMark : public QWidget {
    public:
        explicit BadgeMark(QWidget* parent) : QWidget(parent) {
            setObjectName(QStringLiteral("behaviorAvatarCamera"));
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            const QColor brand = appColors(this).brandText;
            painter.setPen(QPen(brand, 1.5));
            painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
            // The inset is half the pen's width. Without it the outer half of the ring would be
            // cut off at the widget's edge.
            painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
            // For a badge of 22 the icon is 12.1 wide, with 4.95 on each side.
            const qreal icon = width() * 0.55;
            CommonSvg::paint(painter,
                             QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon),
                             QStringLiteral("assets/svgs/camera_plus_icon.svg"), brand);
        }
    };

    std::function<void()> onTap_;
    QWidget* slot_ = nullptr;
    BadgeMark* badge_ = nullptr;
};

// A model the behaviour may use: a plain label on a tinted fill.
} // namespace

QLabel* behaviorText(const QString& text, const AppTextStyle& style, const QColor& color,
                     QWidget* parent) {
    return styledLabel(text, style, color, parent, parent);
}

// Sets the opacity outright and does not multiply it with the one the colour already has. The
// colour is passed by value, so the theme's own stays as it was.
QColor behaviorFaded(QColor color, float alpha) {
    color.setAlphaF(alpha);
    return color;
}

BehaviorBalanceBar::BehaviorBalanceBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("behaviorBalanceBar"));
    setFixedHeight(3);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BehaviorBalanceBar::setUnlimited(bool unlimited) {
    unlimited_ = unlimited;
    update();
}

void BehaviorBalanceBar::setProgress(double progress) {
    // Clamped here so that the painted fill can never be wider than the track.
    progress_ = std::clamp(progress, 0.0, 1.0);
    update();
}

void BehaviorBalanceBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF whole(rect());
    // Without a quota there is no share to show, so the whole bar is filled and the progress value
    // is ignored.
    if (unlimited_) {
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, QColor::fromRgba(kBehaviorGradientStart));
        gradient.setColorAt(1, QColor::fromRgba(kBehaviorAccent));
        painter.setBrush(gradient);
        painter.drawRoundedRect(whole, 2, 2);
        return;
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.setBrush(theme.isDark() ? theme.colorScheme.surfaceContainerHighest()
                                    : QColor::fromRgba(kBehaviorTrackLight));
    painter.drawRoundedRect(whole, 2, 2);
    if (progress_ > 0) {
        painter.setBrush(appColors(this).brandText);
        // The fill lies over the track from the left: at a width of 300 and a progress of 0.25 it
        // is 75 wide. At 0 only the track is painted.
        painter.drawRoundedRect(QRectF(0, 0, width() * progress_, height()), 2, 2);
    }
}

BotBehaviorSelectorSideSheet::BotBehaviorSelectorSideSheet(ProviderContainer& container,
                                                           QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("botBehaviorSelectorSheet"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(20, 12, 16, 0);
    closeRow->addStretch(1);
    auto* close = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close->setObjectName(QStringLiteral("botBehaviorClose"));
    close->setIconSize(20);
    close->setBoxSize(QSizeF(28, 28));
    close->setCircular(true);
    close->setOnTap([this] { Route::closeRouteOf(this); });
    closeRow->addWidget(close);
    column->addLayout(closeRow);

    // Identity: avatar, name and balance.
    auto* identity = new QVBoxLayout;
    identity->setContentsMargins(20, 4, 20, 20);
    identity->setSpacing(0);
    auto* header = new BehaviorAvatarHeader(
        [this] {
            // The coroutine starts with the call and goes on after this handle is destroyed, so
            // the callback returns without waiting for the picker.
            QCoro::Task<void> tap = onAvatarTap();
            Q_UNUSED(tap);
        },
        this);
    avatarHeader_ = header;
    avatarHeader_->setAccessibleName(AppLocalizations::orEnglish(this).ai_avatar_change_title());
    // slot() also creates the badge. rebuildAvatar() needs this holder, so it must be set before
    // the first call at the end of the constructor.
    avatarSlot_ = header->slot();
    identity->addWidget(avatarHeader_, 0, Qt::AlignHCenter);
    identity->addSpacing(10);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    // One stretch before and one after keep the name and the edit button together in the middle.
    nameRow->addStretch(1);
    nameLabel_ =
        behaviorElided(QString(), AppTextStyle{18, 700, 1.3}, theme.colorScheme.onSurface, this);
    nameLabel_->setObjectName(QStringLiteral("botBehaviorName"));
    nameRow->addWidget(nameLabel_, 0);
    editName_ = new InkIconButton(QStringLiteral("assets/svgs/edit.svg"), this);
    editName_->setObjectName(QStringLiteral("botBehaviorEditName"));
    editName_->setIconSize(16);
    editName_->setBoxSize(QSizeF(24, 24));
    editName_->setCircular(true);
    editName_->setIconColor(theme.colorScheme.onSurface);
    editName_->setAccessibleName(AppLocalizations::orEnglish(this).askTexts().ask_edit_name());
    editName_->setOnTap([this] {
        QCoro::Task<void> editing = onEditName();
        Q_UNUSED(editing);
    });
    nameRow->addWidget(editName_);
    nameRow->addStretch(1);
    identity->addLayout(nameRow);
    balanceHost_ = new QWidget(this);
    balanceHost_->setObjectName(QStringLiteral("botBehaviorBalance"));
    auto* balanceColumn = new QVBoxLayout(balanceHost_);
    balanceColumn->setContentsMargins(0, 16, 0, 0);
    balanceColumn->setSpacing(0);
    balanceHost_->hide();
    identity->addWidget(balanceHost_);
    column->addLayout(identity);
    auto* divider = new CommonDivider(this);
    divider->setThickness(1.5);
    divider->setColor(appColors(this).divider);
    column->addWidget(divider);

    // Options: a spinner while the profile loads, then the sections.
    bodyHost_ = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(bodyHost_);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    spinner_ = AppLoadingIndicator::centered(35);
    spinner_->setObjectName(QStringLiteral("botBehaviorLoading"));
    bodyColumn->addWidget(spinner_);
    options_ = new AsyncValueWidget(bodyHost_);
    options_->setObjectName(QStringLiteral("botBehaviorOptions"));
    // Only the options are loaded again on retry; the profile and the choices made so far are
    // kept.
    options_->setOnRetry([this] { container_.invalidate(botBehaviorOptionsProvider); });
    bodyColumn->addWidget(options_);
    options_->hide();
    column->addWidget(bodyHost_, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 20);
    update_ = new CommonButton(QString(), this);
    update_->setObjectName(QStringLiteral("botBehaviorUpdate"));
    update_->setButtonHeight(50);
    update_->setBgColor(QColor::fromRgba(kBehaviorAccent));
    update_->setTextColor(Qt::white);
    footer->addWidget(update_);
    column->addLayout(footer);

    // From here on each provider is tied to the part of the sheet that depends on it. Both
    // selection providers lead to onSelection(), since either can change the marked chips and the
    // button.
    container_.listen(
        botBehaviorResponseProvider, this, [this] { onProfile(); }, false);
    container_.listen(
        botBehaviorOptionsProvider, this, [this] { rebuildBody(); }, false);
    container_.listen(
        selectedBehaviorsProvider, this, [this] { onSelection(); }, false);
    container_.listen(
        selectedTonesProvider, this, [this] { onSelection(); }, false);
    container_.listen(
        aiKeyModeProvider, this,
        [this] {
            // The mode decides which sections can be chosen from and whether working style and
            // tone count as edits, so the body and the button both follow it. The initial values
            // are not taken over a second time.
            rebuildBody();
            refreshUpdateButton();
        },
        false);
    // onSaveState() acts on transitions, so the state found at opening is handed over as well.
    container_.listenWithPrevious(
        botBehaviorSaveProvider, this,
        [this](const BotBehaviorSaveState& previous, const BotBehaviorSaveState& next) {
            onSaveState(previous, next);
        },
        false, container_.read(botBehaviorSaveProvider).state());
    update_->setText(AppLocalizations::orEnglish(this).update());
    // The profile may have been loaded before the sheet was opened, so its present state is
    // applied here without waiting for a change.
    onProfile();
    rebuildAvatar();
    rebuildName();
}

BotBehaviorSelectorSideSheet::~BotBehaviorSelectorSideSheet() = default;

// Any other mode value counts as company mode.
bool BotBehaviorSelectorSideSheet::individualMode() const {
    return container_.read(aiKeyModeProvider) == QLatin1String("individual");
}

// Null while there is no value, and also when loading ended without a profile. The pointer leads
// into the provider's state, so use it at once and do not keep it across a change of that state.
const BotBehaviorResponse* BotBehaviorSelectorSideSheet::profile() const {
    const AsyncValue<std::optional<BotBehaviorResponse>>& value =
        container_.read(botBehaviorResponseProvider).state();
    return value.hasValue() && value.value() ? &*value.value() : nullptr;
}

void BotBehaviorSelectorSideSheet::onProfile() {
    const BotBehaviorResponse* response = profile();
    // A reload still running would initialise from the profile it replaces.
    const bool settled = !container_.read(botBehaviorResponseProvider).state().isLoading();
    if (response && settled && !initialized_) {
        // Set before the call is queued, so a second notification in between cannot queue another
        // one and overwrite edits. rebuildBody() below also relies on it to leave the spinner
        // state.
        initialized_ = true;
        std::optional<QString> workingStyle;
        QStringList tones;
        if (individualMode()) {
            workingStyle = response->botBehavior.workingStyle;
            tones = response->botBehavior.tone;
        } else {
            // In company mode the assigned behaviour comes first and the user's own fills the
            // gaps. An empty working style in the former falls through to the latter, and an empty
            // tone list is treated the same way.
            workingStyle = response->gem ? presentText(response->gem->workingStyle) : std::nullopt;
            if (!workingStyle) {
                workingStyle = response->botBehavior.workingStyle;
            }
            tones = response->gem && !response->gem->tone.isEmpty() ? response->gem->tone
                                                                    : response->botBehavior.tone;
        }
        // The rest waits for the current pass to end, as long as the sheet is open.
        const BotBehaviorResponse copy = *response;
        // The profile is copied because the provider may replace its state before the queued call
        // runs. Naming the sheet as context object drops the call if the sheet has been destroyed
        // by then.
        QMetaObject::invokeMethod(
            this, [this, copy, workingStyle, tones] { applyInitial(copy, workingStyle, tones); },
            Qt::QueuedConnection);
    }
    rebuildBalance();
    rebuildBody();
    refreshUpdateButton();
}

void BotBehaviorSelectorSideSheet::applyInitial(const BotBehaviorResponse& response,
                                                std::optional<QString> workingStyle,
                                                QStringList tones) {
    const QString name = response.botBehavior.name.value_or(QString()).trimmed();
    // With no usable name in the profile both fields keep their values, and the sheet shows the
    // default name.
    if (!name.isEmpty()) {
        name_ = name;
        initialName_ = name;
    }
    if (response.botBehavior.profile && !response.botBehavior.profile->url.isEmpty()) {
        avatarUrl_ = response.botBehavior.profile->url;
        profileId_ = response.botBehavior.profileId;
        profileType_ = response.botBehavior.profileType;
        // Recorded together with the current id, so the avatar counts as changed only after
        // another one has been picked.
        initialProfileId_ = profileId_;
    }
    QHash<QString, std::optional<QString>> initial;
    if (const std::optional<QString> gender = presentText(response.botBehavior.gender)) {
        initial.insert(QString::fromLatin1(genderKey), gender);
    }
    if (const std::optional<QString> style = presentText(workingStyle)) {
        initial.insert(QString::fromLatin1(workingStyleKey), style);
    }
    if (!initial.isEmpty()) {
        // Merged into the existing selection: keys the profile says nothing about keep their value
        // in the provider.
        BehaviorSelection selected = container_.read(selectedBehaviorsProvider).state();
        for (auto it = initial.cbegin(); it != initial.cend(); ++it) {
            selected.insert(it.key(), it.value());
        }
        container_.read(selectedBehaviorsProvider).set(std::move(selected));
    }
    if (!tones.isEmpty()) {
        container_.read(selectedTonesProvider).set(tones);
    }
    // Recorded after the providers were filled. A refresh triggered by filling them compares with
    // the older values, so the one at the end of this method is needed to settle the button.
    initialBehaviors_ = initial;
    initialTones_ = tones;
    rebuildAvatar();
    rebuildName();
    rebuildBody();
    refreshUpdateButton();
}

void BotBehaviorSelectorSideSheet::rebuildAvatar() {
    clearBehaviorLayout(avatarSlot_->layout());
    QWidget* visual = nullptr;
    // Starts from the default and is replaced only when the wanted picture could be built, so this
    // field always names what is drawn.
    avatarSource_ = QString::fromLatin1(defaultAvatar);
    // Vector pictures are line drawings and sit inside the disc; photos fill it.
    const auto sizeFor = [](const QString& path) {
        const bool vector =
            path.startsWith(QLatin1String("assets/")) || path.endsWith(QLatin1String(".svg"));
        // A path under assets/ or ending in .svg gets 64 * 2 / 3 = 42 in whole numbers; any other,
        // such as an uploaded .png, gets the full 64.
        return vector ? BehaviorAvatarHeader::avatar * 2 / 3 : BehaviorAvatarHeader::avatar;
    };
    if (avatarUrl_ && !avatarUrl_->isEmpty()) {
        // Only an asset, an http address or the upload picked in this sheet is drawn; any
        // other path from the server falls back to the default avatar.
        visual = ChangeAvatarSideSheet::buildAvatarVisual(container_, *avatarUrl_,
                                                          sizeFor(*avatarUrl_), pickedLocalPath_);
        if (visual) {
            avatarSource_ = *avatarUrl_;
        }
    }
    if (!visual) {
        const int size = sizeFor(avatarSource_);
        auto* svg = new CommonSvg(avatarSource_, size, size);
        svg->setFit(CommonSvgFit::contain);
        visual = svg;
    }
    visual->setObjectName(QStringLiteral("behaviorAvatarVisual"));
    visual->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatarSlot_->layout()->addWidget(visual);
    // Has to follow addWidget(), because the layout sets an alignment only for a widget it already
    // holds.
    avatarSlot_->layout()->setAlignment(visual, Qt::AlignCenter);
    // Called for its side effect of lifting the badge above the new picture. The cast holds
    // because the constructor assigns this field a BehaviorAvatarHeader.
    static_cast<BehaviorAvatarHeader*>(avatarHeader_)->slot();
}

// A name of nothing but spaces counts as empty and shows the default. The default is for display
// only: name_ stays as it is, so it is never sent as the user's name.
QString BotBehaviorSelectorSideSheet::shownName() const {
    const QString name = name_.trimmed();
    return name.isEmpty() ? AppLocalizations::orEnglish(this).askTexts().ask_my_agent() : name;
}

void BotBehaviorSelectorSideSheet::rebuildName() {
    nameLabel_->setFullText(shownName());
}

void BotBehaviorSelectorSideSheet::setName(const QString& name) {
    // Stored as entered; trimming happens where the name is shown, compared or saved.
    name_ = name;
    rebuildName();
    refreshUpdateButton();
}

void BotBehaviorSelectorSideSheet::rebuildBalance() {
    // The column layout created in the constructor survives and is filled again below, so repeated
    // calls do not pile up rows.
    clearBehaviorLayout(balanceHost_->layout());
    const BotBehaviorResponse* response = profile();
    // The balance belongs to the assigned behaviour, so without one the whole block disappears.
    if (!response || !response->gem) {
        balanceHost_->hide();
        return;
    }
    const ActiveAiBehavior& gem = *response->gem;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor brand = appColors(this).brandText;
    auto* column = static_cast<QVBoxLayout*>(balanceHost_->layout());

    const bool unlimited = !gem.quota;
    // The share already used; a quota of 0 shows an empty bar.
    double progress = 1;
    if (!unlimited) {
        // 250 used of 1000 gives 0.25, and 1200 of 1000 is held at 1. The check for 0 avoids a
        // division by zero.
        progress =
            *gem.quota == 0 ? 0.0 : std::clamp(double(gem.used) / double(*gem.quota), 0.0, 1.0);
    }
    std::optional<QDateTime> reset = gem.restartAt;
    if (!reset) {
        // An explicit restart time wins; the period key is tried only without one and may also
        // yield no date.
        reset = ActiveAiBehavior::parsePeriodResetDate(gem.periodKey);
    }

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(new CommonSvg(QStringLiteral("assets/svgs/tk_count_icon.svg"), 16, 16, brand,
                                 balanceHost_));
    top->addWidget(behaviorElided(texts.askTexts().ask_balance_token_count(),
                                  AppTextStyle{12, 400, 1.3},
                                  behaviorFaded(theme.colorScheme.onSurface, 0.7F), balanceHost_),
                   1);
    // The label is given what remains while the bar shows what is used, so the two move in
    // opposite directions. The container's clock drives the label's animation frames.
    balanceLabel_ = new BalanceAmountLabel(gem.quota, gem.remaining,
                                           BalanceAmountLabel::Style{22, 13, 800, 600},
                                           balanceHost_, &container_.timeSource());
    top->addWidget(balanceLabel_);
    column->addLayout(top);
    column->addSpacing(5);
    balanceBar_ = new BehaviorBalanceBar(balanceHost_);
    balanceBar_->setUnlimited(unlimited);
    balanceBar_->setProgress(progress);
    column->addWidget(balanceBar_);
    // The row below the bar is left out only when there is neither a quota nor a reset date.
    if (!unlimited || reset) {
        auto* footer = new QHBoxLayout;
        footer->setContentsMargins(0, 6, 0, 0);
        footer->setSpacing(8);
        const QColor muted = behaviorFaded(theme.colorScheme.onSurface, 0.5F);
        if (reset) {
            resetLabel_ = behaviorElided(texts.askTexts().ask_usage_reset_on() +
                                             UtilDateTimeParser::formatDateShort(*reset),
                                         AppTextStyle{10, 400, 1.3}, muted, balanceHost_);
            resetLabel_->setObjectName(QStringLiteral("botBehaviorReset"));
            footer->addWidget(resetLabel_, 1);
        } else {
            // Without a reset date the stretch takes its place and keeps the quota at the right
            // edge.
            footer->addStretch(1);
        }
        if (gem.quota) {
            quotaLabel_ =
                behaviorText(TokenAmountFormatter::compact(*gem.quota) + QStringLiteral(" Tk"),
                             AppTextStyle{10, 400, 1.3}, muted, balanceHost_);
            quotaLabel_->setObjectName(QStringLiteral("botBehaviorQuota"));
            footer->addWidget(quotaLabel_);
        }
        column->addLayout(footer);
    }
    balanceHost_->show();
}

BalanceAmountLabel* BotBehaviorSelectorSideSheet::balanceLabel() const {
    return balanceLabel_;
}

BehaviorBalanceBar* BotBehaviorSelectorSideSheet::balanceBar() const {
    return balanceBar_;
}

QString BotBehaviorSelectorSideSheet::resetText() const {
    return resetLabel_ ? static_cast<ElidedLabel*>(resetLabel_.data())->fullText() : QString();
}

QString BotBehaviorSelectorSideSheet::quotaText() const {
    return quotaLabel_ ? quotaLabel_->text() : QString();
}

bool BotBehaviorSelectorSideSheet::showsFooter() const {
    return resetLabel_ || quotaLabel_;
}

bool BotBehaviorSelectorSideSheet::showsBodySpinner() const {
    // Asks for the explicit hidden flag and not for visibility, so the answer is also right while
    // the sheet itself is not on screen.
    return !spinner_->isHidden();
}

namespace {

// Working style and tones are kept apart from the other changes because they count only in
// individual mode.
struct BehaviorChanges {
    bool avatar = false;
    bool gender = false;
    bool workingStyle = false;
    bool tones = false;
    bool name = false;
};

} // namespace

// Decides whether the button reacts. It has to run after every change to the name, avatar,
// selection, mode, initial values or save state, since the button does not look at them itself.
void BotBehaviorSelectorSideSheet::refreshUpdateButton() {
    const BehaviorSelection& selected = container_.read(selectedBehaviorsProvider).state();
    const QStringList& tones = container_.read(selectedTonesProvider).state();
    const BotBehaviorSaveState& save = container_.read(botBehaviorSaveProvider).state();
    BehaviorChanges changes;
    changes.avatar = profileId_ != initialProfileId_;
    // A key missing on both sides gives two empty values, which are equal, so a gender that was
    // never set is not a change.
    changes.gender = selected.value(QString::fromLatin1(genderKey)) !=
                     initialBehaviors_.value(QString::fromLatin1(genderKey));
    changes.workingStyle = selected.value(QString::fromLatin1(workingStyleKey)) !=
                           initialBehaviors_.value(QString::fromLatin1(workingStyleKey));
    // The order of the tones does not matter: x, y against y, x is no change, while x against y is
    // one.
    changes.tones = tones.size() != initialTones_.size() ||
                    std::any_of(tones.cbegin(), tones.cend(), [this](const QString& tone) {
                        return !initialTones_.contains(tone);
                    });
    const QString name = name_.trimmed();
    changes.name = name != initialName_;
    // In company mode a different working style or tone does not enable the button, as onUpdate()
    // would not send either.
    const bool counted = changes.avatar || changes.gender || changes.name ||
                         (individualMode() && (changes.workingStyle || changes.tones));
    update_->setIsLoading(save.isSaving);
    // Taking the handler away during a save keeps a second press from starting another one. An
    // empty name blocks the update even when something else has changed.
    if (!name.isEmpty() && counted && !save.isSaving) {
        update_->setOnPressed([this] { onUpdate(); });
    } else {
        update_->clearOnPressed();
    }
}

// Runs only through the handler set by refreshUpdateButton(), so the trimmed name is not empty
// here. The tests for changes repeat the ones made there; alter both together, or the button could
// be enabled with nothing to send.
void BotBehaviorSelectorSideSheet::onUpdate() {
    const BehaviorSelection& selected = container_.read(selectedBehaviorsProvider).state();
    const QStringList tones = container_.read(selectedTonesProvider).state();
    const bool individual = individualMode();
    const std::optional<QString> gender = selected.value(QString::fromLatin1(genderKey));
    const std::optional<QString> workingStyle =
        selected.value(QString::fromLatin1(workingStyleKey));
    const bool genderChanged = gender != initialBehaviors_.value(QString::fromLatin1(genderKey));
    const bool workingStyleChanged =
        workingStyle != initialBehaviors_.value(QString::fromLatin1(workingStyleKey));
    const bool tonesChanged =
        tones.size() != initialTones_.size() ||
        std::any_of(tones.cbegin(), tones.cend(),
                    [this](const QString& tone) { return !initialTones_.contains(tone); });
    const QString name = name_.trimmed();
    QCoro::Task<void> saving =
        container_.read(botBehaviorSaveProvider)
            .save(genderChanged ? gender : std::nullopt,
                  name != initialName_ ? std::optional<QString>(name) : std::nullopt, profileId_,
                  profileType_,
                  individual && tonesChanged ? std::optional<QStringList>(tones) : std::nullopt,
                  individual && workingStyleChanged ? workingStyle : std::nullopt);
    Q_UNUSED(saving);
}

void BotBehaviorSelectorSideSheet::onSaveState(const BotBehaviorSaveState& previous,
                                               const BotBehaviorSaveState& next) {
    // Comes first so that the button's loading state is updated on success and on failure alike.
    refreshUpdateButton();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Reacts to the step from unsaved to saved. Looking at the new state alone would show the
    // toast and close the route again on each later notification.
    if (next.isSaved && !previous.isSaved) {
        AppToast::show(texts.askTexts().ask_bot_behavior_saved(), {.isSuccess = true});
        Route::closeRouteOf(this);
        return;
    }
    // An error that is merely carried over from the previous state is not shown again.
    if (next.error && next.error != previous.error) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *next.error),
                       {.isError = true});
    }
}

QCoro::Task<void> BotBehaviorSelectorSideSheet::onAvatarTap() {
    // The sheet can be destroyed while the picker is open. After the wait this guard must be
    // checked before any member is touched, which is why it comes first in the condition below.
    const QPointer<BotBehaviorSelectorSideSheet> self(this);
    QCoro::Task<std::optional<ChangeAvatarResult>> picking =
        ChangeAvatarSideSheet::show(this, container_, profileId_, avatarUrl_, profileType_);
    const std::optional<ChangeAvatarResult> result = co_await picking;
    // Picking the avatar already in use changes nothing, so an unchanged picture does not enable
    // the button.
    if (!self || !result || std::optional<QString>(result->path) == avatarUrl_) {
        co_return;
    }
    avatarUrl_ = result->path;
    profileId_ = result->id;
    profileType_ = result->profileType;
    if (result->profileType == BotProfileType::attachment) {
        // Kept even when another avatar is chosen later, so the uploaded picture can still be
        // drawn if the user returns to it.
        pickedLocalPath_ = result->path;
    }
    rebuildAvatar();
    refreshUpdateButton();
}

QCoro::Task<void> BotBehaviorSelectorSideSheet::onEditName() {
    const QPointer<BotBehaviorSelectorSideSheet> self(this);
    // The sheet for the name gets the stored name and not the default text, so the default cannot
    // be saved by confirming it unchanged.
    QCoro::Task<std::optional<QString>> editing = EditNameSideSheet::show(this, name_);
    const std::optional<QString> result = co_await editing;
    if (!self || !result) {
        co_return;
    }
    setName(*result);
}

void BotBehaviorSelectorSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The button is the last of these widgets to be built, so its presence means that the others
    // exist too. An event arriving during construction is passed over.
    if (event->type() == QEvent::LanguageChange && update_) {
        update_->setText(AppLocalizations::orEnglish(this).update());
        rebuildName();
        // The balance and the sections contain translated texts that are set when they are built,
        // so they are built again.
        rebuildBalance();
        rebuildBody();
    }
}

QCoro::Task<void> BotBehaviorSelectorSideSheet::show(QWidget* context,
                                                     ProviderContainer& container) {
    // On a desktop-sized screen the sheet takes 30 % of the width, for example 480 of 1600;
    // otherwise it covers the full width.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? ScreenSizeUtil::getScreenWidth(context) * 0.3
                             : ScreenSizeUtil::getScreenWidth(context);
    // Created without a parent and handed to the side sheet route, which shows it; the sheet
    // closes itself through the route that contains it.
    auto* sheet = new BotBehaviorSelectorSideSheet(container);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, RightSheetOptions{.sheetBorderRadius = 5});
    co_await shown;
}

} // namespace ask
