/*
 * Builds the user's profile sheet: a header card, groups of action tiles, a Google Calendar card
 * and a footer. The constructor creates the widgets with little or no content, then retranslate
 * and the refresh methods fill them from the providers. Later provider, theme and language changes
 * run those same refresh methods, so they must be repeatable and must not run before the widgets
 * exist. Tiles are found by string key, which ties buildTiles and refreshTiles together. Taps open
 * other sheets or start coroutines that hold the sheet as a QPointer, because it can close while
 * they wait.
 */
#include "features/profile/presentation/offered/user_profile_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/scaffold/app_floating_close_button.h"
#include "core/cleaners/clear_cache_notifier.h"
#include "features/attachment/presentation/widgets/data_storage_side_sheet.h"
#include "features/auth/presentation/session_providers.h"
#include "features/calendar/presentation/google_calendar_provider.h"
#include "features/calendar/presentation/widgets/google_calendar_disconnect_sheet.h"
#include "features/company/domain/company.h"
#include "features/notification/presentation/offered/notification_sound_setting_side_sheet.h"
#include "features/notification/presentation/providers/notification_settings_notifier.h"
#include "features/profile/presentation/offered/active_devices_side_sheet.h"
#include "features/profile/presentation/providers/profile_providers.h"
#include "features/profile/presentation/widgets/profile_edit_sidesheet.h"
#include "features/profile/presentation/widgets/profile_text_button.h"
#include "features/settings/presentation/pages/personal_setting_page.h"
#include "features/settings/presentation/settings_providers.h"
#include "features/settings/presentation/widgets/interface_setup_side_sheet.h"
#include "features/settings/presentation/widgets/language_side_sheet.h"
#include "l10n/app_locale_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/profile_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QRgb kBrandBlue = 0xFF1D2AA6;
constexpr QRgb kLinkRed = 0xFFEF4444;

const ProfileTexts& sheetTextsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).profileTexts();
}

// The user shown: the fetched profile, else the session's user.
std::optional<User> shownUser(ProviderContainer& container) {
    // There are two ways to have no fetched user: a null pointer when the provider holds no value,
    // and an empty optional inside a value. Both fall back to the session's user. The result is a
    // copy, so a caller may keep it while the providers change.
    const std::optional<User>* fetched = container.read(fetchProfileProvider).state().valueOrNull();
    if (fetched && *fetched) {
        return **fetched;
    }
    return container.read(sessionProvider).state().user;
}

// Mixes the colour with white and returns an opaque colour: alpha 0 gives white, 1 the colour
// itself. For 0xFF2563EB at 0.18, red goes from 37 to 255 + (37 - 255) * 0.18, about 216; green
// comes to about 227 and blue to 251.
QColor tint(QColor color, qreal alpha) {
    const QColor white(Qt::white);
    return QColor::fromRgbF(white.redF() + (color.redF() - white.redF()) * alpha,
                            white.greenF() + (color.greenF() - white.greenF()) * alpha,
                            white.blueF() + (color.blueF() - white.blueF()) * alpha);
}

// The tile's accent over a gradient from white to its tint; dark shades in the dark theme.
ProfileActionTile::Look accentLook(QColor accent, bool dark, bool ownIconColours = false) {
    // The accent plays no part in the dark theme, where all such tiles look alike. With
    // ownIconColours the icon colour is left invalid; setContent checks for that when it picks the
    // spinner's colour.
    if (dark) {
        return {QColor(0xFF2B2B36), QColor(0xFF1F1F29), ownIconColours ? QColor() : Qt::white,
                Qt::white};
    }
    return {Qt::white, tint(accent, 0.18), ownIconColours ? QColor() : accent, accent};
}

// The theme tile shows the chosen theme rather than the brightness in effect.
struct ThemeTileDisplay {
    QString icon;
    QString value;
    ProfileActionTile::Look look;
};

ThemeTileDisplay themeTileDisplay(AppInterfaceTheme theme, const ProfileTexts& texts) {
    switch (theme) {
    case AppInterfaceTheme::light:
        return {QStringLiteral("assets/svgs/light.svg"),
                texts.profile_light_mode(),
                {Qt::white, QColor(0xFFE7D4FF), QColor(0xFF884FED), QColor(0xFF884FED)}};
    case AppInterfaceTheme::dark:
        return {QStringLiteral("assets/svgs/dark.svg"),
                texts.profile_dark_mode(),
                {QColor(0xFF2C2C2C), QColor(0xFF622AAD), Qt::white, Qt::white}};
    case AppInterfaceTheme::system:
        // Leaves the switch for the return below, which also serves a value outside the three
        // cases.
        break;
    }
    return {QStringLiteral("assets/svgs/system.svg"),
            texts.profile_system_theme(),
            {Qt::white, QColor(0xFFCAF6F6), QColor(0xFF0BBB9F), QColor(0xFF0BBB9F)}};
}

// Equal stretch gives equal thirds only because the cells ignore their own width hints. At a width
// of 328 the two gaps take 16 and each column gets 104.
QGridLayout* threeColumns() {
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < 3; ++i) {
        grid->setColumnStretch(i, 1);
    }
    return grid;
}

// Columns beyond a row's tiles stay empty but keep their third (and their gap).
void fillEmptyColumns(QGridLayout* grid, int used, QWidget* parent) {
    // With one column used, fillers go into columns 1 and 2; with three used, the loop does not
    // run. Only row 0 is filled, so a grid passed here is expected to have a single row.
    for (int column = used; column < 3; ++column) {
        auto* empty = new QWidget(parent);
        empty->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(empty, 0, column);
    }
}

// The header card's diagonal gradient: light blue to brand blue, deep purples when dark.
class ProfileHeaderCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 16, 16);
        QLinearGradient gradient(0, 0, width(), height());
        // The theme is read at each paint, so a repaint is enough to show the other gradient.
        if (ThemeController::themeOf(this).isDark()) {
            gradient.setColorAt(0, QColor(0xFF3B1D6E));
            gradient.setColorAt(1, QColor(0xFF1E0F3C));
        } else {
            gradient.setColorAt(0, QColor(0xFF7FA8FF));
            gradient.setColorAt(1, QColor(kBrandBlue));
        }
        painter.fillPath(shape, gradient);
    }
};

// The framed tile of the Google Calendar card; its status badge sits at the top right corner
// and its spinner in the middle, wherever the tile is laid out.
class ToolTileFrame : public QWidget {
public:
    using QWidget::QWidget;
    // Both widgets are children of the frame but in no layout. Their positions are set in
    // resizeEvent, so this has to be called before the frame gets its size.
    void place(QWidget* badge, QWidget* spinner) {
        badge_ = badge;
        spinner_ = spinner;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (badge_) {
            // In a frame 100 px wide a 16 px badge lands at x = 78, which leaves 6 px to the right
            // edge. raise keeps it above the logo.
            badge_->move(width() - badge_->width() - 6, 6);
            badge_->raise();
        }
        if (spinner_) {
            spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
            spinner_->raise();
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors(this).subtleBorder, 1));
        painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    QWidget* badge_ = nullptr;
    QWidget* spinner_ = nullptr;
};

CommonInkWell* roundIconButton(const QString& icon, QWidget* parent) {
    auto* svg = new CommonSvg(icon, 16, 16, Qt::white);
    auto* button = new CommonInkWell(svg, {}, parent);
    button->setBackgroundColor(QColor(255, 255, 255, 50));
    // Half of the button's side (a 16 px icon with 8 px padding all round makes 32), so the square
    // becomes a circle. No tap handler is set here; that is up to the caller.
    button->setBorderRadius(16);
    button->setPadding(QMargins(8, 8, 8, 8));
    return button;
}

QLabel* whiteLabel(QWidget* parent, const AppTextStyle& style) {
    auto* label = new QLabel(parent);
    applyTextStyle(label, style);
    // Qt reads eight hex digits as alpha first, so this is opaque white. It is fixed for both
    // themes, as the header's gradient is coloured in both.
    label->setStyleSheet(QStringLiteral("color: #FFFFFFFF;"));
    return label;
}

} // namespace

// The child widgets are created without a parent and get one when they are placed in the layouts
// and the ink well. The tile starts with no action, and its texts and colours come later through
// setContent.
ProfileActionTile::ProfileActionTile(QString key, QWidget* parent)
    : QWidget(parent), key_(std::move(key)), well_(new CommonInkWell), icon_(new CommonSvg),
      spinner_(new AppLoadingIndicator(22, 2)), value_(new QLabel), title_(new QLabel) {
    // Uses the member, since the key parameter has already been moved from.
    setObjectName(QStringLiteral("profileTile_") + key_);
    setMinimumHeight(57);
    // A third of the row whatever its texts: they are cut to fit instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    auto* top = new QHBoxLayout();
    top->setSpacing(6);
    icon_->setSize(22, 22);
    top->addWidget(icon_);
    spinner_->hide();
    top->addWidget(spinner_);
    applyTextStyle(value_, appTextTheme(this).bodySmallSemiBold);
    top->addWidget(value_, 1);
    column->addLayout(top);
    column->addStretch(1);
    applyTextStyle(title_, appTextTheme(this).bodyCompactSemiBold);
    column->addWidget(title_);
    for (QLabel* label : {value_, title_}) {
        // Without this a long text would set a minimum width on the label and push the tile beyond
        // its third.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    well_->setChild(content);
    well_->setBorderRadius(12);
    outer->addWidget(well_);
}

// Replaces texts, icon and colours but leaves the action and the busy flag alone, so it can be
// called at any time, even while the tile is busy.
void ProfileActionTile::setContent(const QString& icon, const QString& title, const QString& value,
                                   const Look& look) {
    look_ = look;
    icon_->setIconPath(icon);
    icon_->setColor(look.iconColor);
    // An icon drawn in its own colours has no valid colour to lend, so the spinner takes the
    // title's.
    spinner_->setColor(look.iconColor.isValid() ? look.iconColor : look.titleColor);
    // The whole texts are kept because the labels hold cut ones. elide starts from these each
    // time, so a tile that grows again gets its text back.
    fullTitle_ = title;
    fullValue_ = value;
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(look.titleColor.name(QColor::HexArgb)));
    value_->setVisible(!value.isEmpty());
    elide();
    value_->setStyleSheet(QStringLiteral("color: %1;").arg(look.titleColor.name(QColor::HexArgb)));
    // Screen readers get the uncut text, for example "Theme: Dark", or the title alone when there
    // is no value.
    well_->setAccessibleName(value.isEmpty() ? title : title + QStringLiteral(": ") + value);
    refresh();
    update();
}

void ProfileActionTile::setAction(std::function<void()> action) {
    action_ = std::move(action);
    refresh();
}

// The action is kept while busy; refresh only takes it off the ink well and puts it back
// afterwards.
void ProfileActionTile::setBusy(bool busy) {
    busy_ = busy;
    refresh();
}

QString ProfileActionTile::title() const {
    return fullTitle_;
}

QString ProfileActionTile::value() const {
    return fullValue_;
}

void ProfileActionTile::elide() {
    // The 20 is the content's left and right margin of 10 each; the value also gives up 28 for the
    // 22 px icon and the gap of 6. A tile 120 px wide leaves 100 for the title and 72 for the
    // value. The clamp to 0 covers a tile that is not laid out yet or is very narrow.
    const int room = std::max(0, width() - 20);
    title_->setText(title_->fontMetrics().elidedText(fullTitle_, Qt::ElideRight, room));
    value_->setText(
        value_->fontMetrics().elidedText(fullValue_, Qt::ElideRight, std::max(0, room - 28)));
}

void ProfileActionTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elide();
}

QString ProfileActionTile::icon() const {
    return icon_->iconPath();
}

// Brings the icon, spinner, tap handler, cursor and opacity in line with action_ and busy_. Each
// setter that changes one of these ends here, so the order in which they are called does not
// matter.
void ProfileActionTile::refresh() {
    icon_->setVisible(!busy_);
    spinner_->setVisible(busy_);
    const bool tappable = action_ && !busy_;
    // An empty handler while busy keeps a second tap from starting the same work again.
    well_->setOnTap(tappable ? action_ : std::function<void()>());
    well_->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A tile without an action of its own is drawn faint; a busy one keeps its look.
    if (!action_) {
        // setGraphicsEffect deletes the effect set before, so repeated calls do not pile up
        // effects.
        auto* faint = new QGraphicsOpacityEffect(this);
        faint->setOpacity(0.4);
        setGraphicsEffect(faint);
    } else {
        setGraphicsEffect(nullptr);
    }
}

void ProfileActionTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Inset by half a pixel so that the 1 px border drawn along the same path is not cut off at
    // the edges.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, look_.top);
    gradient.setColorAt(1, look_.bottom);
    painter.fillPath(shape, gradient);
    painter.setPen(QPen(appColors(this).subtleBorder, 1));
    painter.drawPath(shape);
}

// The order matters: all widgets and tiles are created first, then retranslate fills them, and
// only then are the listeners attached, as their callbacks use those widgets without null checks.
UserProfileSideSheet::UserProfileSideSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("userProfileSideSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    // The floating close button keeps the top right corner to itself.
    column->setContentsMargins(16, 52, 16, 16);
    column->setSpacing(16);

    // The header card.
    header_ = new ProfileHeaderCard(body);
    header_->setObjectName(QStringLiteral("profileHeaderCard"));
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(16, 16, 12, 12);
    headerRow->setSpacing(14);
    // Starts with no picture and a dash as the name; refreshHeader supplies the real ones.
    avatar_ = new CommonCachedAvatar(container_, QString(), 44, QStringLiteral("-"), header_);
    avatar_->setObjectName(QStringLiteral("profileHeaderAvatar"));
    avatar_->setBackgroundColor(Qt::white);
    avatar_->setTextColor(QColor(kBrandBlue));
    headerRow->addWidget(avatar_, 0, Qt::AlignVCenter);
    auto* who = new QVBoxLayout();
    who->setSpacing(6);
    name_ = whiteLabel(header_, appTextTheme(this).sheetHeadline);
    name_->setObjectName(QStringLiteral("profileHeaderName"));
    name_->setWordWrap(true);
    who->addWidget(name_);
    roleRow_ = new QWidget(header_);
    auto* roleLine = new QHBoxLayout(roleRow_);
    roleLine->setContentsMargins(0, 0, 0, 0);
    roleLine->setSpacing(6);
    roleLine->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/id_card_icon.svg"), 16, 16, Qt::white));
    role_ = whiteLabel(roleRow_, appTextTheme(this).bodyMedium);
    role_->setObjectName(QStringLiteral("profileHeaderRole"));
    roleLine->addWidget(role_, 1);
    who->addWidget(roleRow_);
    auto* chip = new QWidget(header_);
    chip->setObjectName(QStringLiteral("profileCompanyChip"));
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    chipRow->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/apartment_icon.svg"), 16, 16, Qt::white));
    company_ = whiteLabel(chip, appTextTheme(this).bodySmallSemiBold);
    company_->setObjectName(QStringLiteral("profileCompanyName"));
    // An unwrapped label otherwise asks for the width of its whole text, and a long company name
    // would widen the card. Any explicit minimum above 0 overrides that; a 0 would count as not
    // set. The tooltip set in refreshHeader carries the whole name.
    company_->setMinimumWidth(1);
    chipRow->addWidget(company_, 1);
    who->addWidget(chip);
    headerRow->addLayout(who, 1);
    auto* buttons = new QVBoxLayout();
    edit_ = roundIconButton(QStringLiteral("assets/svgs/profile_edit_icon.svg"), header_);
    edit_->setObjectName(QStringLiteral("profileHeaderEdit"));
    edit_->setCursor(Qt::PointingHandCursor);
    edit_->setOnTap([this] { openEditSheet(); });
    buttons->addWidget(edit_, 0, Qt::AlignRight | Qt::AlignTop);
    buttons->addStretch(1);
    // The QR code has no action yet: drawn faint, it ignores taps.
    qr_ = roundIconButton(QStringLiteral("assets/svgs/profile_qr_icon.svg"), header_);
    qr_->setObjectName(QStringLiteral("profileHeaderQr"));
    auto* faint = new QGraphicsOpacityEffect(qr_);
    faint->setOpacity(0.4);
    qr_->setGraphicsEffect(faint);
    buttons->addWidget(qr_, 0, Qt::AlignRight | Qt::AlignBottom);
    headerRow->addLayout(buttons);
    column->addWidget(header_);

    buildTiles(column);

    // Link with personal tools.
    linkTitle_ = new QLabel(body);
    linkTitle_->setObjectName(QStringLiteral("profileLinkToolsTitle"));
    applyTextStyle(linkTitle_, appTextTheme(this).bodyLargeBold);
    linkTitle_->setStyleSheet(QStringLiteral("color: #FF5B3FD6;"));
    column->addWidget(linkTitle_);
    QGridLayout* tools = threeColumns();
    auto* card = new QWidget(body);
    // Ignores its own width hint like the tiles, so the card keeps to a third of the row.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(6);
    auto* frame = new ToolTileFrame;
    frame->setFixedHeight(90);
    auto* frameColumn = new QVBoxLayout(frame);
    googleLogo_ =
        new CommonSvg(QStringLiteral("assets/svgs/third_party_integrations/google.svg"), 44, 44);
    frameColumn->addWidget(googleLogo_, 0, Qt::AlignCenter);
    googleBadge_ = new CommonSvg(QString(), 16, 16, QColor(), frame);
    // In no layout: like the badge, it is a child of the frame that the frame itself positions on
    // resize.
    googleSpinner_ = new AppLoadingIndicator(24, 2.5, QColor(kBrandBlue), frame);
    googleSpinner_->setObjectName(QStringLiteral("googleCalendarBusy"));
    frame->place(googleBadge_, googleSpinner_);
    google_ = new CommonInkWell(frame, {}, card);
    google_->setObjectName(QStringLiteral("googleCalendarCard"));
    google_->setBorderRadius(12);
    cardColumn->addWidget(google_);
    googleLabel_ = new QLabel(card);
    googleLabel_->setObjectName(QStringLiteral("googleCalendarLabel"));
    googleLabel_->setAlignment(Qt::AlignHCenter);
    googleLabel_->setWordWrap(true);
    applyTextStyle(googleLabel_, appTextTheme(this).bodySmall);
    // Two lines at most, whatever width the column gets.
    googleLabel_->setMinimumHeight(googleLabel_->fontMetrics().lineSpacing() * 2 + 4);
    cardColumn->addWidget(googleLabel_);
    tools->addWidget(card, 0, 0);
    fillEmptyColumns(tools, 1, body);
    column->addLayout(tools);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // The footer, fixed at the bottom.
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("profileAboutFooter"));
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 8, 16, 12);
    footerRow->setSpacing(4);
    // The footer's texts and the logo's path are set in retranslate.
    footerLead_ = new QLabel(footer);
    applyTextStyle(footerLead_, appTextTheme(this).bodySmall);
    footerRow->addWidget(footerLead_);
    footerRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/love_icon.svg"), 14, 14));
    footerBy_ = new QLabel(footer);
    applyTextStyle(footerBy_, appTextTheme(this).bodySmall);
    footerRow->addWidget(footerBy_);
    footerLogo_ = new CommonSvg(QString(), 56, 16);
    footerRow->addWidget(footerLogo_);
    footerRow->addStretch(1);
    outer->addWidget(footer);

    close_ = new AppFloatingCloseButton([this] { Route::closeRouteOf(this); }, this);
    close_->setObjectName(QStringLiteral("userProfileClose"));
    // The button is in no layout, so nothing else gives it a size; resizeEvent needs its width to
    // place it.
    close_->adjustSize();

    retranslate();
    // The header combines three sources that can change independently, so each of them refreshes
    // it. In the same way the tiles depend on four providers and the theme, and any change
    // refreshes them all.
    container_.listen(fetchProfileProvider, this, [this] { refreshHeader(); });
    container_.listen(sessionProvider, this, [this] { refreshHeader(); });
    container_.listen(auth::currentCompanyProvider, this, [this] { refreshHeader(); });
    container_.listen(notificationSettingsProvider, this, [this] { refreshTiles(); });
    container_.listen(appLocaleProvider, this, [this] { refreshTiles(); });
    container_.listen(clearCacheControllerProvider, this, [this] { refreshTiles(); });
    container_.listen(interfaceSetupProvider, this, [this] { refreshTiles(); });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { refreshTiles(); });
    container_.listenWithPrevious(
        googleCalendarProvider, this,
        [this](const GoogleCalendarState& previous, const GoogleCalendarState& next) {
            refreshGoogle(next);
            // Compared with the previous state, so an error is toasted when it appears and not
            // again at each later change that still carries it.
            if (next.error && next.error != previous.error) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *next.error),
                               {.isError = true});
                // Put off to the next turn of the event loop, so the provider's state is not
                // changed from inside its own change callback. With this as the context object,
                // the timer call is dropped if the sheet is destroyed first.
                QTimer::singleShot(
                    0, this, [this] { container_.read(googleCalendarProvider).clearError(); });
            }
        },
        false, container_.read(googleCalendarProvider).state());
    // Back from the browser: the link's status is read again when a connect is pending.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    QCoro::Task<void> refreshing =
                        container_.read(googleCalendarProvider).refreshAfterReturn();
                    Q_UNUSED(refreshing);
                }
            });
    // retranslate has set the texts, the tiles and the Google card, but not the user's name, role,
    // picture and company.
    refreshHeader();
    refreshTiles();
    refreshGoogle(container_.read(googleCalendarProvider).state());
}

// Creates the titled tile groups and gives each tile its action. The groups must stay in the order
// of the titles in retranslate, which are matched by index, and a group may hold at most three
// keys because the grid has three columns.
void UserProfileSideSheet::buildTiles(QVBoxLayout* column) {
    struct Group {
        QStringList keys;
    };
    const Group groups[] = {{{"interface", "language", "display"}},
                            {{"chat", "sound"}},
                            {{"autoDownload", "clearCache"}},
                            {{"accessLogs"}}};
    QWidget* body = column->parentWidget();
    for (const Group& group : groups) {
        auto* title = new QLabel(body);
        applyTextStyle(title, appTextTheme(this).bodyLargeBold);
        groupTitles_.append(title);
        column->addWidget(title);
        QGridLayout* row = threeColumns();
        for (qsizetype i = 0; i < group.keys.size(); ++i) {
            auto* tile = new ProfileActionTile(group.keys.at(i), body);
            tiles_.append(tile);
            row->addWidget(tile, 0, int(i));
        }
        fillEmptyColumns(row, int(group.keys.size()), body);
        rows_.append(row);
        column->addLayout(row);
    }
    // What each tile opens; the sheet stays open beneath it.
    const auto open = [this](const char* key, std::function<void()> action) {
        // The tile is used without a null check, so each key here must also appear in the groups
        // above, and the tiles must exist before this runs. The same holds for the keys in
        // refreshTiles.
        tile(QString::fromLatin1(key))->setAction(std::move(action));
    };
    open("interface", [this] { showInterfaceSetupSideSheet(this, container_); });
    open("language", [this] { showLanguageSideSheet(this, container_); });
    open("display",
         [this] { showPersonalSettingPage(this, PersonalSettingSection::displaySetting); });
    open("chat", [this] { showPersonalSettingPage(this, PersonalSettingSection::chatSetting); });
    open("sound", [this] {
        QCoro::Task<void> shown = NotificationSoundSettingSideSheet::show(this, container_);
        Q_UNUSED(shown);
    });
    open("autoDownload", [this] {
        QCoro::Task<void> shown = showDataStorageSideSheet(this, container_);
        Q_UNUSED(shown);
    });
    open("clearCache", [this] {
        // this becomes a QPointer in the call, which lets the coroutine notice that the sheet has
        // closed.
        QCoro::Task<void> clearing = clearCache(this);
        Q_UNUSED(clearing);
    });
    open("accessLogs", [this] { showActiveDevicesSideSheet(this, container_); });
}

// Returns null for an unknown key.
ProfileActionTile* UserProfileSideSheet::tile(const QString& key) const {
    for (ProfileActionTile* tile : tiles_) {
        if (tile->key() == key) {
            return tile;
        }
    }
    return nullptr;
}

// Can run before any user is known: the texts are then empty and the avatar gets a dash.
void UserProfileSideSheet::refreshHeader() {
    const std::optional<User> user = shownUser(container_);
    const QString name = user ? user->name : QString();
    name_->setText(name);
    avatar_->setPicture(user ? user->profilePhoto.value_or(QString()) : QString(),
                        name.isEmpty() ? QStringLiteral("-") : name);
    const QString role = user ? user->role : QString();
    role_->setText(role);
    // Hides the whole row, as the icon would otherwise stand alone next to an empty role.
    roleRow_->setVisible(!role.isEmpty());
    const AsyncValue<std::optional<Company>>& company =
        container_.read(auth::currentCompanyProvider);
    // Checked from the outside in: the async value must be there, then the company in it, then its
    // name. If any is missing the name shown is empty.
    const QString companyName = company.hasValue() && company.value()
                                    ? company.value()->name.value_or(QString())
                                    : QString();
    company_->setText(companyName);
    company_->setToolTip(companyName);
}

// Sets the content of all the tiles again whatever changed, which spares the listeners from
// knowing which tile depends on which provider.
void UserProfileSideSheet::refreshTiles() {
    const ProfileTexts& texts = sheetTextsOf(this);
    const bool dark = ThemeController::themeOf(this).isDark();
    // The chosen theme (a preview included), not the brightness in effect.
    const ThemeTileDisplay theme =
        themeTileDisplay(container_.read(interfaceSetupProvider).state().theme, texts);
    tile(QStringLiteral("interface"))
        ->setContent(theme.icon, texts.profile_interface_setup(), theme.value, theme.look);
    // "my" is the language code for Burmese. The language tile then gets a different icon, which
    // is passed no colour of its own from accentLook.
    const bool myanmar =
        container_.read(appLocaleProvider).state().languageCode == QLatin1String("my");
    tile(QStringLiteral("language"))
        ->setContent(myanmar ? QStringLiteral("assets/svgs/circle_mm.svg")
                             : QStringLiteral("assets/svgs/language_icon.svg"),
                     texts.profile_language(), QString(),
                     accentLook(QColor(0xFF2563EB), dark, myanmar));
    tile(QStringLiteral("display"))
        ->setContent(QStringLiteral("assets/svgs/display_setting_icon.svg"),
                     texts.profile_display_setting(), QString(),
                     accentLook(QColor(0xFF7C3AED), dark));
    tile(QStringLiteral("chat"))
        ->setContent(QStringLiteral("assets/svgs/chat_setting_icon.svg"),
                     texts.profile_chat_setting(), QString(), accentLook(QColor(0xFF0EA5E9), dark));
    const NotificationSound sound = container_.read(notificationSettingsProvider).state().sound;
    tile(QStringLiteral("sound"))
        ->setContent(QStringLiteral("assets/svgs/nav/notification_icon.svg"),
                     texts.profile_notification_sound(),
                     sound.label(AppLocalizations::orEnglish(this)),
                     accentLook(QColor(0xFFF59E0B), dark));
    tile(QStringLiteral("autoDownload"))
        ->setContent(QStringLiteral("assets/svgs/database.svg"), texts.profile_auto_download(),
                     QString(), accentLook(QColor(0xFF10B981), dark));
    ProfileActionTile* clear = tile(QStringLiteral("clearCache"));
    clear->setContent(QStringLiteral("assets/svgs/cloud_exclamation.svg"),
                      texts.profile_clear_cache(), QString(), accentLook(QColor(0xFFEF4444), dark));
    // The controller's state is the running flag itself. While it is true the tile shows its
    // spinner and takes no taps, so a second clearing cannot be started here.
    clear->setBusy(container_.read(clearCacheControllerProvider).state());
    tile(QStringLiteral("accessLogs"))
        ->setContent(QStringLiteral("assets/svgs/device_manage.svg"), texts.profile_access_logs(),
                     QString(), accentLook(QColor(kBrandBlue), dark));
}

// Stores the connected and busy flags and updates the card from them. tapGoogleCalendar later
// relies on the stored connected flag to choose between connecting and disconnecting.
void UserProfileSideSheet::refreshGoogle(const GoogleCalendarState& state) {
    googleConnected_ = state.isConnected();
    googleBusy_ = state.isLoading || state.isConnecting || state.isDisconnecting;
    // The effect is created on the first call and reused afterwards, with just its opacity
    // changing. The logo is faint until the calendar is connected.
    auto* faded = qobject_cast<QGraphicsOpacityEffect*>(googleLogo_->graphicsEffect());
    if (!faded) {
        faded = new QGraphicsOpacityEffect(googleLogo_);
        googleLogo_->setGraphicsEffect(faded);
    }
    faded->setOpacity(googleConnected_ ? 1.0 : 0.45);
    googleBadge_->setIconPath(googleConnected_
                                  ? QStringLiteral("assets/svgs/link_connected_icon.svg")
                                  : QStringLiteral("assets/svgs/link_strike_icon.svg"));
    googleBadge_->setColor(googleConnected_ ? QColor(0xFF16A34A) : QColor(kLinkRed));
    googleSpinner_->setVisible(googleBusy_);
    // The handler is removed while any request runs, so a tap cannot start a connect or disconnect
    // on top of another.
    google_->setOnTap(googleBusy_ ? std::function<void()>() : [this] {
        QCoro::Task<void> tapping = tapGoogleCalendar(this);
        Q_UNUSED(tapping);
    });
    google_->setCursor(googleBusy_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
    const ProfileTexts& texts = sheetTextsOf(this);
    const QString label = googleConnected_ ? texts.profile_connected_google_calendar()
                                           : texts.profile_connect_google_calendar();
    googleLabel_->setText(label);
    google_->setAccessibleName(label);
}

// Static, with the sheet as a QPointer passed by value, because the sheet may close while the
// dialog is open or the clearing runs. The texts are used before the first wait only; the toast
// looks them up again.
QCoro::Task<void> UserProfileSideSheet::clearCache(QPointer<UserProfileSideSheet> sheet) {
    const ProfileTexts& texts = sheetTextsOf(sheet);
    CommonConfirmDialogOptions options;
    options.title = texts.profile_clear_cache_title();
    options.message = texts.profile_clear_cache_message();
    options.confirmText = texts.profile_clear();
    options.cancelText = AppLocalizations::orEnglish(sheet).cancel();
    QCoro::Task<bool> asking = showCommonConfirmDialog(sheet, std::move(options));
    const bool confirmed = co_await asking;
    // Stops both when the user declined and when the sheet went away while the dialog was open;
    // nothing is cleared in either case.
    if (!confirmed || !sheet) {
        co_return;
    }
    ClearCacheNotifier& clearing = sheet->container_.read(clearCacheControllerProvider);
    try {
        QCoro::Task<void> running = clearing.clear();
        co_await running;
    } catch (...) {
        // The tile becomes tappable again; the failure was logged by the cleaners.
        co_return;
    }
    // Reached only if the clearing did not throw. If the sheet has closed meanwhile, the cache is
    // cleared without a toast.
    if (sheet) {
        AppToast::show(sheetTextsOf(sheet).profile_cache_cleared(), {.isSuccess = true});
    }
}

QCoro::Task<void> UserProfileSideSheet::tapGoogleCalendar(QPointer<UserProfileSideSheet> sheet) {
    // Taken before any wait or close, as the container is needed when the sheet may no longer
    // exist.
    ProviderContainer& container = sheet->container_;
    if (sheet->googleConnected_) {
        // Found while the sheet is still in its route, because on desktop sizes the sheet is
        // closed before the next one opens. On smaller sizes it stays open beneath.
        QPointer<QWidget> context = Navigator::of(sheet);
        if (ScreenSizeUtil::isDesktopSize(sheet)) {
            Route::closeRouteOf(sheet);
        }
        QCoro::Task<void> asking =
            showGoogleCalendarDisconnectSheet(context ? context.data() : sheet.data(), container);
        co_await asking;
        co_return;
    }
    GoogleCalendarNotifier& notifier = container.read(googleCalendarProvider);
    QCoro::Task<bool> connecting = notifier.connect();
    const bool opened = co_await connecting;
    // When the state holds an error, the listener set up in the constructor toasts it. This
    // message is for a connect that returned false without leaving one, so the user does not get
    // two toasts for one failure.
    if (!opened && sheet && !container.read(googleCalendarProvider).state().error) {
        AppToast::show(sheetTextsOf(sheet).profile_google_sign_in_failed(), {.isError = true});
    }
}

void UserProfileSideSheet::openEditSheet() {
    // A copy, so its fields can still be passed on after the sheet's route has been closed.
    // Without a user there is nothing to edit and the tap does nothing.
    const std::optional<User> user = shownUser(container_);
    if (!user) {
        return;
    }
    // The navigator is looked up before the route closes, since the edit sheet is opened from it
    // and not from this sheet.
    QWidget* context = Navigator::of(this);
    ProviderContainer& container = container_;
    Route::closeRouteOf(this);
    showProfileEditSidesheet(
        context ? context : parentWidget(), container,
        {user->name, user->email, user->phone.value_or(QString()), user->profilePhoto});
}

// Runs once from the constructor and again at each language change. The tile and Google card texts
// depend on state as well as language, so they are left to their refresh methods at the end.
void UserProfileSideSheet::retranslate() {
    const ProfileTexts& texts = sheetTextsOf(this);
    const QString titles[] = {texts.profile_appearance_interface(),
                              texts.profile_chat_notifications(), texts.profile_data_storage(),
                              texts.profile_security_privacy()};
    // Index i pairs a title with the group created at that position in buildTiles; a group added
    // there needs a title and a higher bound here.
    for (int i = 0; i < 4; ++i) {
        groupTitles_.at(i)->setText(titles[i]);
    }
    edit_->setAccessibleName(texts.profile_edit_profile());
    qr_->setAccessibleName(texts.profile_qr_code());
    linkTitle_->setText(texts.profile_link_personal_tools());
    // In Myanmar the words come after the heart only.
    footerLead_->setText(texts.profile_create_with());
    footerLead_->setVisible(!isMyanmar(AppLocalizations::orEnglish(this)));
    footerBy_->setText(texts.profile_by());
    footerLogo_->setIconPath(ThemeController::themeOf(this).isDark()
                                 ? QStringLiteral("assets/svgs/tolvik_logo_icon_dark.svg")
                                 : QStringLiteral("assets/svgs/tolvik_logo_icon.svg"));
    refreshTiles();
    refreshGoogle(container_.read(googleCalendarProvider).state());
}

void UserProfileSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void UserProfileSideSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the button 8 px from the top and right edges: with a 400 px sheet and a 32 px button,
    // x is 360. It is raised because it overlaps the scroll area.
    close_->move(width() - close_->width() - 8, 8);
    close_->raise();
    refreshGoogle(container_.read(googleCalendarProvider).state());
}

// Returns as soon as the sheet has been handed over for showing. The task that would deliver its
// result is dropped, so nothing here learns when it closes.
void showUserProfileSideSheet(QWidget* context, ProviderContainer& container) {
    auto* sheet = new UserProfileSideSheet(container);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, profileSheetWidth(context), {.sheetBorderRadius = 5});
    Q_UNUSED(shown);
}
