/*
 * Lets the user try a light, dark or system theme in a side sheet, then save or drop it. A click
 * on a tile or radio only calls selectTheme on interfaceSetupProvider's notifier; the state change
 * comes back through the listener to render, which marks the chosen pair and arms the update
 * button. Saving runs as a coroutine that closes the sheet on success. Closing calls
 * cancelPreview, both after the route ends and in the destructor, each time only if the notifier's
 * lifetime token still holds.
 */
#include "features/settings/presentation/widgets/interface_setup_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/settings/presentation/settings_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/settings_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// This order is the order of the columns, and its index ties the lists together: tiles_[i] and
// radios_[i] belong to kInterfaceThemes[i] in render and retranslate.
constexpr AppInterfaceTheme kInterfaceThemes[] = {AppInterfaceTheme::light, AppInterfaceTheme::dark,
                                                  AppInterfaceTheme::system};

// The system case leaves the switch for the last return, so a value is returned on every path,
// while leaving out a default lets compilers warn when an enumerator is added.
QString interfaceThemeLabel(const QWidget* context, AppInterfaceTheme theme) {
    const SettingsTexts& texts = AppLocalizations::orEnglish(context).settingsTexts();
    switch (theme) {
    case AppInterfaceTheme::light:
        return texts.settings_light_mode();
    case AppInterfaceTheme::dark:
        return texts.settings_dark_mode();
    case AppInterfaceTheme::system:
        break;
    }
    return texts.settings_system();
}

QString interfaceThemePicture(AppInterfaceTheme theme) {
    switch (theme) {
    case AppInterfaceTheme::light:
        return QStringLiteral("assets/svgs/interface_white_icon.svg");
    case AppInterfaceTheme::dark:
        return QStringLiteral("assets/svgs/interface_dark_icon.svg");
    case AppInterfaceTheme::system:
        break;
    }
    return QStringLiteral("assets/svgs/interface_system_icon.svg");
}

// The 72 px tile with the theme's picture; framed in the accent colour with a check badge
// when chosen.
class InterfaceThemeTile : public QAbstractButton {
public:
    InterfaceThemeTile(QString picture, QWidget* parent)
        : QAbstractButton(parent), picture_(std::move(picture)) {
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(72);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // setChecked keeps the button's own checked state, which accessibility tools read, in step
    // with the painted one. It emits toggled but not clicked, so a call from render can't select a
    // theme again.
    void setChosen(bool chosen) {
        chosen_ = chosen;
        setChecked(chosen);
        update();
    }
    bool isChosen() const { return chosen_; }
    QSize sizeHint() const override { return {110, 72}; }

    // Chosen by the notifier's state, not by the click itself.
    void nextCheckState() override {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        CommonSvg::paint(painter, box.adjusted(6, 6, -6, -6), picture_, QColor());
        // Keyboard focus shows the same ring as a choice; only the badge tells the two apart.
        const bool ring = chosen_ || hasFocus();
        painter.setPen(
            QPen(ring ? theme.colors.accent : theme.colorScheme.outline(), ring ? 1.5 : 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 8, 8);
        if (chosen_) {
            // Overlaps the top right corner without leaving the widget: at a width of 110 the
            // badge spans 91 to 109 across and 0 to 18 down.
            const QRectF badge(box.right() - 18, box.top() - 1, 18, 18);
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.colors.accent);
            painter.drawEllipse(badge);
            CommonSvg::paint(painter, badge.adjusted(4, 4, -4, -4),
                             QStringLiteral("assets/svgs/markup_crop_confirm_icon.svg"),
                             QColor(Qt::white));
        }
    }

private:
    QString picture_;
    bool chosen_ = false;
};

// A radio dot and the label under a tile.
class InterfaceThemeRadio : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    void setChosen(bool chosen) {
        chosen_ = chosen;
        update();
    }
    // The label starts at 23 (1 for the offset, 16 for the dot, 6 for the gap), so 24 plus the
    // text width leaves 1 px to spare before the text is elided.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {24 + metrics.horizontalAdvance(text()), qMax(24, metrics.height() + 6)};
    }
    // Lets a narrow sheet squeeze the column down to the dot; the label is then elided.
    QSize minimumSizeHint() const override { return {24, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        const QRectF dot(1, (height() - 16) / 2.0, 16, 16);
        painter.setPen(QPen(chosen_ ? theme.colors.accent : theme.colorScheme.outline(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(dot);
        if (chosen_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.colors.accent);
            painter.drawEllipse(dot.adjusted(4, 4, -4, -4));
        }
        painter.setPen(theme.colorScheme.onSurface);
        painter.setFont(font());
        const QRectF label(dot.right() + 6, 0, width() - dot.right() - 6, height());
        painter.drawText(
            label, Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(label.width())));
    }

private:
    bool chosen_ = false;
};

// The save runs on; the sheet closes after it unless it has gone meanwhile.
QCoro::Task<void> updateInterfaceAndClose(QPointer<QWidget> sheet, ProviderContainer* container) {
    QCoro::Task<bool> saving = container->read(interfaceSetupProvider).update();
    // The sheet can be destroyed during this wait, which is why it is held in a QPointer and
    // tested before use.
    const bool saved = co_await saving;
    // A failed save leaves the sheet open with the choice intact; the listener in the constructor
    // reports an error set in the state.
    if (!saved || !sheet) {
        co_return;
    }
    // Shown before the pop because the text is looked up through the sheet.
    AppToast::show(AppLocalizations::orEnglish(sheet).settingsTexts().settings_interface_updated(),
                   {.isSuccess = true});
    if (Navigator* navigator = Navigator::of(sheet)) {
        navigator->pop();
    }
}

// The sheet closes as its route is popped, before its widgets go: the preview is dropped then.
QCoro::Task<void> showInterfaceSheetUntilClosed(QWidget* context, QWidget* sheet, double width,
                                                LifetimeToken alive, ProviderContainer* container) {
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, {.sheetBorderRadius = 5});
    co_await shown;
    // The token is asked before the raw container pointer is used, as the wait may outlast the
    // session. The sheet's destructor makes the same call, so cancelPreview must bear being called
    // twice.
    if (alive) {
        container->read(interfaceSetupProvider).cancelPreview();
    }
}

} // namespace

InterfaceSetupSideSheet::InterfaceSetupSideSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), subscriptions_(new QObject(this)),
      header_(new SideSheetBackHeader(QString(), {}, nullptr, this)),
      sectionLabel_(new QLabel(this)), note_(new QLabel(this)), update_(new CommonButton()),
      previewAlive_(container.read(interfaceSetupProvider).lifetime()) {
    setObjectName(QStringLiteral("interfaceSetupSideSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    auto* body = new QVBoxLayout();
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(12);
    sectionLabel_->setObjectName(QStringLiteral("interfaceSetupSectionLabel"));
    applyTextStyle(sectionLabel_, appTextTheme(this).bodySmallSemiBold);
    applyTextColor(sectionLabel_, AppTextColorRole::onSurfaceVariant);
    body->addWidget(sectionLabel_);
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    for (const AppInterfaceTheme theme : kInterfaceThemes) {
        auto* cell = new QVBoxLayout();
        cell->setSpacing(8);
        auto* tile = new InterfaceThemeTile(interfaceThemePicture(theme), this);
        // The key by which tile() finds this button.
        tile->setProperty("theme", int(theme));
        auto* radio = new InterfaceThemeRadio(this);
        // The tile alone takes focus, so Tab stops once for each theme instead of twice.
        radio->setFocusPolicy(Qt::NoFocus);
        radio->setCursor(Qt::PointingHandCursor);
        applyTextStyle(radio, appTextTheme(this).bodyCompactMedium);
        // The theme is captured by value because the loop variable is gone by the time of a click.
        // The lambda doesn't mark the tile itself; that waits for the state change.
        const auto pick = [this, theme] {
            container_.read(interfaceSetupProvider).selectTheme(theme);
        };
        connect(tile, &QAbstractButton::clicked, this, pick);
        connect(radio, &QAbstractButton::clicked, this, pick);
        cell->addWidget(tile);
        cell->addWidget(radio);
        row->addLayout(cell, 1);
        tiles_ << tile;
        radios_ << radio;
    }
    body->addLayout(row);
    note_->setWordWrap(true);
    applyTextStyle(note_, appTextTheme(this).bodySmall);
    applyTextColor(note_, AppTextColorRole::onSurfaceVariant);
    body->addWidget(note_);
    body->addStretch(1);
    update_->setObjectName(QStringLiteral("interfaceSetupUpdate"));
    update_->setButtonHeight(50);
    body->addWidget(update_);
    column->addLayout(body, 1);
    // The listener hangs on subscriptions_ instead of the sheet, so the destructor can end it
    // ahead of everything else.
    container_.listenWithPrevious(
        interfaceSetupProvider, subscriptions_,
        [this](const InterfaceSetupState& previous, const InterfaceSetupState& next) {
            render();
            // A toast appears only when the error is new: a theme change that leaves the same
            // error in the state stays silent, while an error that was cleared and came back is
            // shown again.
            if (next.error && next.error != previous.error) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *next.error),
                               {.isError = true});
            }
        },
        false, container_.read(interfaceSetupProvider).state());
    // First fill of texts and state. Both calls walk tiles_ and radios_, so they must come after
    // the loop above.
    retranslate();
    render();
}

InterfaceSetupSideSheet::~InterfaceSetupSideSheet() {
    // Must go first: cancelPreview below can change the state, and a live listener would then call
    // render on a sheet that is being torn down.
    delete subscriptions_;
    // However the sheet closed: an unsaved preview gives way to the saved theme. Not when the
    // session it belonged to has gone.
    if (previewAlive_) {
        container_.read(interfaceSetupProvider).cancelPreview();
    }
}

// Returns null when no tile carries the value.
QAbstractButton* InterfaceSetupSideSheet::tile(AppInterfaceTheme theme) const {
    for (QAbstractButton* tile : tiles_) {
        if (tile->property("theme").toInt() == int(theme)) {
            return tile;
        }
    }
    return nullptr;
}

// Copies the state into the controls and may run any number of times. The casts rely on the
// constructor putting only InterfaceThemeTile in tiles_ and InterfaceThemeRadio in radios_, one of
// each per theme.
void InterfaceSetupSideSheet::render() {
    const InterfaceSetupState& state = container_.read(interfaceSetupProvider).state();
    for (qsizetype i = 0; i < tiles_.size(); ++i) {
        const bool chosen = kInterfaceThemes[i] == state.theme;
        static_cast<InterfaceThemeTile*>(tiles_[i])->setChosen(chosen);
        static_cast<InterfaceThemeRadio*>(radios_[i])->setChosen(chosen);
    }
    update_->setIsLoading(state.isLoading);
    // The button has a handler only while the choice differs from the baseline: with light as
    // baseline, picking dark sets it and going back to light clears it.
    if (state.theme != state.baselineTheme) {
        update_->setOnPressed([this] { onUpdate(); });
    } else {
        update_->clearOnPressed();
    }
}

void InterfaceSetupSideSheet::onUpdate() {
    // A QCoro task starts at once and runs on after its Task object is dropped, so returning here
    // doesn't stop the save.
    QCoro::Task<void> updating = updateInterfaceAndClose(this, &container_);
    Q_UNUSED(updating);
}

// Runs at construction and at each language change, so a text set elsewhere would stay in the old
// language.
void InterfaceSetupSideSheet::retranslate() {
    const SettingsTexts& texts = AppLocalizations::orEnglish(this).settingsTexts();
    header_->setTitle(texts.settings_interface_setup());
    sectionLabel_->setText(texts.settings_theme().toUpper());
    for (qsizetype i = 0; i < tiles_.size(); ++i) {
        const QString label = interfaceThemeLabel(this, kInterfaceThemes[i]);
        tiles_[i]->setAccessibleName(label);
        radios_[i]->setText(label);
        radios_[i]->setAccessibleName(label);
    }
    note_->setText(texts.settings_theme_note());
    update_->setText(texts.settings_update());
}

void InterfaceSetupSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void showInterfaceSetupSideSheet(QWidget* context, ProviderContainer& container) {
    // A desktop screen 1600 wide gives a sheet of 480; other sizes use the full width.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? ScreenSizeUtil::getScreenWidth(context) * 0.3
                             : ScreenSizeUtil::getScreenWidth(context);
    // The token is taken now, while the notifier exists, and travels with the coroutine, which
    // runs on after this function returns.
    QCoro::Task<void> showing = showInterfaceSheetUntilClosed(
        context, new InterfaceSetupSideSheet(container), width,
        container.read(interfaceSetupProvider).lifetime(), &container);
    Q_UNUSED(showing);
}
