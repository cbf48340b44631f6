/*
 * Shows the language cards and the Update button, both drawn from the state behind
 * languageProvider. A tap on a card only tells the notifier which language was picked; the change
 * comes back through the listener, and render() then marks the card and arms or disarms the
 * button. Update awaits the notifier's save in a free coroutine, which closes the sheet on success
 * and leaves it open on failure. Texts take a separate path: retranslate() sets them at
 * construction and again when the language changes.
 */
#include "features/settings/presentation/widgets/language_side_sheet.h"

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
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The cards stand on the sheet in this order. Nothing else depends on it, because a card is found
// by its "language" property and not by its position.
constexpr AppLanguageOption kLanguageOptions[] = {AppLanguageOption::international,
                                                  AppLanguageOption::myanmar};

// One language: its icon and its name in large bold type; the chosen one on an accent tint
// with an accent border.
class LanguageCard : public QAbstractButton {
public:
    LanguageCard(QString icon, QWidget* parent) : QAbstractButton(parent), icon_(std::move(icon)) {
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Keeps the painted state and the button's checked state in step. setChecked() works here
    // although nextCheckState() is empty, since that hook is consulted for clicks and not for
    // calls from code.
    void setChosen(bool chosen) {
        chosen_ = chosen;
        setChecked(chosen);
        update();
    }
    bool isChosen() const { return chosen_; }
    QSize sizeHint() const override {
        // Leaves 16 px above and below the text but never falls under 64: a font 24 px high gives
        // 56, so 64 is used, while one 40 px high gives 72.
        return {240, qMax(64, QFontMetrics(labelFont()).height() + 32)};
    }

    // Chosen by the notifier's state, not by the click itself.
    void nextCheckState() override {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor fill = theme.colorScheme.surface;
        QColor text = theme.colorScheme.onSurfaceVariant();
        if (chosen_) {
            fill = theme.colors.accent;
            fill.setAlphaF(0.1);
            text = theme.colors.accent;
        }
        // Keyboard focus borrows the chosen card's border but not its tint, so a focused card can
        // still be told from the chosen one.
        const bool framed = chosen_ || hasFocus();
        painter.setPen(framed ? QPen(theme.colors.accent, 1.5) : QPen(Qt::NoPen));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 10, 10);
        const QRectF icon(16, (height() - 32) / 2.0, 32, 32);
        CommonSvg::paint(painter, icon, icon_, QColor());
        painter.setPen(text);
        painter.setFont(labelFont());
        // The icon ends at x = 48 and the label starts 12 px after it. The 28 taken off is that
        // gap plus a 16 px right margin: a card 240 wide gives a label from 60 to 224, and longer
        // names are elided.
        const QRectF label(icon.right() + 12, 0, width() - icon.right() - 28, height());
        painter.drawText(
            label, Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(this->text(), Qt::ElideRight, int(label.width())));
    }

private:
    QFont labelFont() const { return withTextStyle(font(), appTextTheme(this).bodyLargeBold); }

    QString icon_;
    bool chosen_ = false;
};

// The sheet can be destroyed while the save is pending, so it is held by a QPointer and tested
// again after the await. The container is used only before that await, which is why a plain
// pointer is enough for it. A failed save returns early and keeps the sheet open, with the
// listener showing the error.
QCoro::Task<void> updateLanguageAndClose(QPointer<QWidget> sheet, ProviderContainer* container) {
    QCoro::Task<bool> saving = container->read(languageProvider).update();
    const bool saved = co_await saving;
    if (!saved || !sheet) {
        co_return;
    }
    if (Navigator* navigator = Navigator::of(sheet)) {
        navigator->pop();
    }
}

} // namespace

// update_ is created without a parent and gets the sheet as its parent when the body layout joins
// the column, which is already installed on the sheet.
LanguageSideSheet::LanguageSideSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), subscriptions_(new QObject(this)),
      header_(new SideSheetBackHeader(QString(), {}, nullptr, this)), update_(new CommonButton()) {
    setObjectName(QStringLiteral("languageSideSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    auto* body = new QVBoxLayout();
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(12);
    for (const AppLanguageOption option : kLanguageOptions) {
        auto* card = new LanguageCard(option == AppLanguageOption::myanmar
                                          ? QStringLiteral("assets/svgs/my_language_icon.svg")
                                          : QStringLiteral("assets/svgs/eng_language_icon.svg"),
                                      this);
        card->setProperty("language", int(option));
        // The click changes no card directly. It goes through the notifier, so two cards cannot
        // end up marked by their own clicks.
        connect(card, &QAbstractButton::clicked, this,
                [this, option] { container_.read(languageProvider).select(option); });
        body->addWidget(card);
        cards_ << card;
    }
    body->addSpacing(8);
    update_->setObjectName(QStringLiteral("languageUpdate"));
    update_->setButtonWidth(140);
    update_->setButtonHeight(50);
    body->addWidget(update_, 0, Qt::AlignRight);
    body->addStretch(1);
    column->addLayout(body, 1);
    container_.listenWithPrevious(
        languageProvider, subscriptions_,
        [this](const LanguageState& previous, const LanguageState& next) {
            render();
            // The comparison with the previous state shows an error once: a later change that
            // still carries the same error, such as picking another card, raises no second toast.
            if (next.error && next.error != previous.error) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *next.error),
                               {.isError = true});
            }
        },
        false, container_.read(languageProvider).state());
    // The first texts and marks are set by hand here; afterwards LanguageChange events and the
    // listener bring the updates.
    retranslate();
    render();
}

// Deleting the object here, before the base class deletes its children, ends the subscription
// while the cards list still exists, so no late notification can run render() on a half-destroyed
// sheet. The deleted object also leaves the child list, so it is not deleted twice.
LanguageSideSheet::~LanguageSideSheet() {
    // The choice ends with the sheet: the next opening starts from the current language.
    delete subscriptions_;
}

// Returns null for an option that has no card, so callers must check when they pass a value
// outside kLanguageOptions.
QAbstractButton* LanguageSideSheet::card(AppLanguageOption option) const {
    for (QAbstractButton* card : cards_) {
        if (card->property("language").toInt() == int(option)) {
            return card;
        }
    }
    return nullptr;
}

void LanguageSideSheet::render() {
    const LanguageState& state = container_.read(languageProvider).state();
    for (QAbstractButton* card : cards_) {
        // The static_cast holds because the constructor puts nothing but LanguageCard objects into
        // cards_. LanguageCard has no Q_OBJECT, so qobject_cast is not available for it.
        static_cast<LanguageCard*>(card)->setChosen(card->property("language").toInt() ==
                                                    int(state.selected));
    }
    update_->setIsLoading(state.isLoading);
    // Update has a handler only while there is something to save. With international as the
    // initial language, picking myanmar installs it, and picking international again removes it.
    if (state.selected != state.initial) {
        update_->setOnPressed([this] {
            QCoro::Task<void> updating = updateLanguageAndClose(this, &container_);
            // Nobody awaits the task; the coroutine runs on by itself and reports through the
            // sheet and the notifier.
            Q_UNUSED(updating);
        });
    } else {
        update_->clearOnPressed();
    }
}

void LanguageSideSheet::retranslate() {
    const SettingsTexts& texts = AppLocalizations::orEnglish(this).settingsTexts();
    header_->setTitle(texts.settings_language());
    for (QAbstractButton* card : cards_) {
        const bool myanmar = card->property("language").toInt() == int(AppLanguageOption::myanmar);
        const QString label =
            myanmar ? texts.settings_myanmar_language() : texts.settings_international_language();
        card->setText(label);
        card->setAccessibleName(label);
        card->updateGeometry();
    }
    update_->setText(texts.settings_update());
}

void LanguageSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void showLanguageSideSheet(QWidget* context, ProviderContainer& container) {
    // A desktop window 1600 px wide gives a sheet of 480 px.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? ScreenSizeUtil::getScreenWidth(context) * 0.3
                             : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, new LanguageSideSheet(container),
                                                      width, {.sheetBorderRadius = 5});
    Q_UNUSED(shown);
}
