/*
 * Shows the policy choice as two cards and keeps its widgets in step with the notifier's state. A
 * card press goes to selectMode() and comes back through the container's listener, where
 * showState() updates the widgets and announce() raises toasts. The update button runs
 * handleUpdate(), which asks for confirmation and then lets the notifier save. mode_ and loading_
 * mirror the last state shown, so that rebuildCards() can recreate the cards at any time, as it
 * does on a language change. Layout and fonts are refreshed separately, on resize and on show.
 */
#include "features/ai_usage_policy/presentation/pages/ai_usage_policy_page.h"

#include "common_widget/admin/policy_option_card.h"
#include "common_widget/brand_accent.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "features/ai_usage_policy/presentation/ai_usage_policy_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/ai_usage_policy_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr char kAiUsageCompany[] = "company";
constexpr char kAiUsageIndividual[] = "individual";
// The card titles read in English in both languages.
constexpr char kAiUsageCompanyTitle[] = "Global Policy (Centralized Control)";
constexpr char kAiUsageIndividualTitle[] = "Individual Policy (Decentralized Access)";

// For example, company false and dark true give "assets/svgs/ai_usage_individual_icon_dark.svg".
QString aiUsageIllustrationPath(bool company, bool dark) {
    const QString base = company ? QStringLiteral("assets/svgs/ai_usage_global_icon")
                                 : QStringLiteral("assets/svgs/ai_usage_individual_icon");
    return base + (dark ? QStringLiteral("_dark.svg") : QStringLiteral(".svg"));
}

} // namespace

AiUsagePolicyPage::AiUsagePolicyPage(ProviderContainer& container, bool embedded, QWidget* parent)
    : QWidget(parent), container_(container), embedded_(embedded) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the viewport, so the word-wrapped description breaks its lines
    // instead of needing a horizontal scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    bodyLayout_ = new QVBoxLayout(body);
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    auto* column = new QVBoxLayout;
    column->setSpacing(12);
    title_ = new QLabel;
    description_ = new QLabel;
    description_->setWordWrap(true);
    // A lasting place in the column for the cards: rebuildCards() replaces what is inside it
    // without disturbing the widgets around it.
    cardsHost_ = new QWidget;
    column->addWidget(title_);
    column->addWidget(description_);
    column->addWidget(cardsHost_);
    update_ = new CommonButton;
    update_->setObjectName(QStringLiteral("aiUsageUpdate"));
    update_->setButtonWidth(140);
    update_->setButtonHeight(44);
    // Busy from the press through the confirmation and the save.
    setOnPressedTask(*update_, [this] { return handleUpdate(); });
    column->addWidget(update_, 0, Qt::AlignRight);
    column->addStretch();
    // The stretch factors 4 and 5 divide the row: of 900 pixels to share, the text column gets 400
    // and the illustration 500, minimum sizes permitting. A hidden illustration takes no space,
    // which leaves the whole row to the column.
    row->addLayout(column, 4);
    illustration_ = new CommonSvg(QString());
    illustration_->setObjectName(QStringLiteral("aiUsageIllustration"));
    illustration_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    illustration_->setMinimumHeight(320);
    row->addWidget(illustration_, 5, Qt::AlignTop);
    bodyLayout_->addLayout(row);
    bodyLayout_->addStretch();
    scroll->setWidget(body);
    // Neither the viewport nor the body paints a background, so the colour of whatever holds the
    // page shows through.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (embedded_) {
        outer->addWidget(scroll);
    } else {
        auto* scaffold = new CommonScaffold(scroll);
        scaffold->setAppBar(
            new CommonAppBar(AppLocalizations::orEnglish(this).ai_usage_policy_title()));
        const AppThemeData& theme = ThemeController::themeOf(this);
        scaffold->setBackgroundColor(theme.isDark() ? theme.colorScheme.surface
                                                    : QColor::fromRgba(0xFFF5F5F5));
        outer->addWidget(scaffold);
    }

    // The order matters from here: rebuildCards() reads mode_, and showState() dereferences both
    // cards, so the mode is taken first and the cards exist before the listener is registered.
    const AiUsagePolicyState& initial = container_.read(aiUsagePolicyProvider).state();
    mode_ = initial.mode;
    rebuildCards();
    retranslate();
    refreshLayout();
    container_.listenWithPrevious(
        aiUsagePolicyProvider, this,
        [this](const AiUsagePolicyState& previous, const AiUsagePolicyState& state) {
            // The widgets take this state first, because announce() may set the notifier's state
            // again.
            showState(state);
            announce(previous, state);
        },
        true, std::move(initial));
}

QCoro::Task<void> AiUsagePolicyPage::handleUpdate() {
    // The page can be destroyed while the dialog is open. container_ is reached through the page,
    // so self is tested before anything else after the wait.
    const QPointer<AiUsagePolicyPage> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    CommonConfirmDialogOptions options;
    options.title = texts.aiUsagePolicyTexts().confirm_are_you_sure();
    options.message = texts.confirm_change_message();
    options.confirmText = texts.confirm();
    options.cancelText = texts.cancel();
    QCoro::Task<bool> asking = showCommonConfirmDialog(this, options);
    const bool confirmed = co_await asking;
    if (!self || !confirmed) {
        co_return;
    }
    // The outcome is not read here: it arrives as a state change at the listener. Nothing of the
    // page is touched after this wait, so the page may close during the save.
    QCoro::Task<void> saving = container_.read(aiUsagePolicyProvider).confirmUpdate();
    co_await saving;
}

void AiUsagePolicyPage::announce(const AiUsagePolicyState& previous,
                                 const AiUsagePolicyState& next) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Comparing with the previous state makes a toast appear once per new flag, not on each later
    // state that still carries it.
    if (next.errorKey && next.errorKey != previous.errorKey) {
        AppToast::show(texts.error_title(),
                       {.isError = true,
                        .subtitle = AppLocalizationsExt::resolve_api_error(texts, *next.errorKey)});
        // Clearing makes a repeated error count as new. Two presses without a company both give
        // "no_active_company_found"; if the first stayed in the state, the second would equal it
        // and show no toast. The cleared state has neither flag, so it raises no toast itself.
        container_.read(aiUsagePolicyProvider).clearTransientFlags();
        return;
    }
    if (next.justSucceeded && !previous.justSucceeded) {
        AppToast::show(texts.aiUsagePolicyTexts().ai_usage_policy_updated(), {.isSuccess = true});
        container_.read(aiUsagePolicyProvider).clearTransientFlags();
    }
}

// Mode and loading are also stored in the page, since cards rebuilt later start from these two
// values.
void AiUsagePolicyPage::showState(const AiUsagePolicyState& state) {
    mode_ = state.mode;
    loading_ = state.isLoading;
    companyCard_->setGroupValue(state.mode);
    individualCard_->setGroupValue(state.mode);
    companyCard_->setChoiceDisabled(state.isLoading);
    individualCard_->setChoiceDisabled(state.isLoading);
    // During a save the chosen mode still differs from the baseline, so the button stays visible
    // and can show its loading state. A successful save makes the two equal and hides it.
    update_->setVisible(state.hasChanges());
    update_->setIsLoading(state.isLoading);
    // Any mode other than "company" gets the individual illustration.
    illustration_->setIconPath(aiUsageIllustrationPath(state.mode == QLatin1String(kAiUsageCompany),
                                                       ThemeController::themeOf(this).isDark()));
}

// The cards receive their texts in the constructor, so a new language means new cards.
void AiUsagePolicyPage::rebuildCards() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The handler changes nothing in the page: the new selection appears only when the notifier's
    // state reaches showState().
    const auto select = [this](const QString& value) {
        container_.read(aiUsagePolicyProvider).selectMode(value);
    };
    auto* company = new PolicyOptionCard(
        QString::fromLatin1(kAiUsageCompany), mode_, select,
        QString::fromLatin1(kAiUsageCompanyTitle),
        {{texts.policy_logic(), texts.aiUsagePolicyTexts().ai_usage_global_logic()},
         {texts.policy_access(), texts.aiUsagePolicyTexts().ai_usage_global_access()},
         {texts.policy_best_for(), texts.aiUsagePolicyTexts().ai_usage_global_best()}},
        {.disabled = loading_});
    auto* individual = new PolicyOptionCard(
        QString::fromLatin1(kAiUsageIndividual), mode_, select,
        QString::fromLatin1(kAiUsageIndividualTitle),
        {{texts.policy_logic(), texts.aiUsagePolicyTexts().ai_usage_individual_logic()},
         {texts.policy_access(), texts.aiUsagePolicyTexts().ai_usage_individual_access()},
         {texts.policy_best_for(), texts.aiUsagePolicyTexts().ai_usage_individual_best()}},
        {.disabled = loading_});
    company->setObjectName(QStringLiteral("companyKeysCard"));
    individual->setObjectName(QStringLiteral("individualKeysCard"));
    // A widget accepts a new layout only when it has none, so the old one goes first. Deleting a
    // layout leaves its widgets alive, hence the separate deletes of the cards. On the first call
    // all three pointers are null and the deletes do nothing.
    delete cardsHost_->layout();
    delete companyCard_;
    delete individualCard_;
    auto* cards = new QVBoxLayout(cardsHost_);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);
    // Adding a card to the layout makes cardsHost_ its parent and owner.
    cards->addWidget(company);
    cards->addWidget(individual);
    companyCard_ = company;
    individualCard_ = individual;
}

// Runs from the constructor, on each resize and on show, so crossing the desktop size limit
// switches the illustration and the margins at once.
void AiUsagePolicyPage::refreshLayout() {
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    illustration_->setVisible(desktop_);
    bodyLayout_->setContentsMargins(desktop_ ? 20 : 16, desktop_ ? 15 : 16, desktop_ ? 20 : 16,
                                    desktop_ ? 15 : 16);
}

void AiUsagePolicyPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    title_->setText(texts.ai_usage_policy_title());
    title_->setFont(AppTheme::font(theme, AppTextStyle{16, 700, 1.3}));
    // Starts from the label's own palette, so only the text colour changes.
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, brandAccent(this));
    title_->setPalette(palette);
    description_->setText(texts.aiUsagePolicyTexts().ai_usage_policy_description());
    description_->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.6}));
    update_->setText(texts.update());
}

void AiUsagePolicyPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refreshLayout();
}

void AiUsagePolicyPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window it is shown in decides the layout; the style sheet applied on the first
    // show replaces fonts set before it.
    refreshLayout();
    retranslate();
}

void AiUsagePolicyPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The new cards take their selection and disabled state from mode_ and loading_, so a
        // language change loses neither an unsaved choice nor a running save.
        rebuildCards();
        retranslate();
    }
    QWidget::changeEvent(event);
}
