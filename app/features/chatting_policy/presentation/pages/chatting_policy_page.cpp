/*
 * Shows the policy edit state and sends the user's input back to its notifier; the page changes no
 * policy itself. The constructor builds the widgets once and then listens to the provider: each
 * state is reduced to the values that are drawn, compared with the last drawn ones, and passed on
 * for drawing only if they differ. Errors and successes take a second path and appear as toasts.
 * Cards, toggle and save button call the notifier, and what they change comes back through the
 * same listener. A language change replaces the cards and resets the texts.
 */
#include "features/chatting_policy/presentation/pages/chatting_policy_page.h"

#include "common_widget/admin/policy_option_card.h"
#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_svg.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "features/chatting_policy/presentation/chatting_policy_providers.h"
#include "features/chatting_policy/presentation/widgets/transparency_mode_info_sheet.h"
#include "features/chatting_policy/presentation/widgets/transparency_mode_toggle.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/chatting_policy_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// These two are the cards' own values and what a click hands to selectMode(), so they must equal
// the mode texts of the state, where "non_restrict" is the initial one.
constexpr char kChattingNonRestrict[] = "non_restrict";
constexpr char kChattingRestrict[] = "restrict";
// The option titles read the same in both languages.
constexpr char kChattingNonRestrictTitle[] = "Non-Restrict (Open Communication)";
constexpr char kChattingRestrictTitle[] = "Restrict (Upward Communication)";

// Leaves out the error and success flags, so setting or clearing them causes no redraw. The values
// are listed in the order of Shown's fields, which the braces rely on.
ChattingPolicyPage::Shown chattingPolicyShown(const ChattingPolicyState& state) {
    return {state.mode, state.isTransparencyOn(), state.hasChanges(), state.isFetching,
            state.isSaving};
}

QString chattingIllustrationPath(bool restrict, bool dark) {
    if (restrict) {
        return dark ? QStringLiteral("assets/svgs/chatting_restrict_dark_icon.svg")
                    : QStringLiteral("assets/svgs/chatting_restrict_icon.svg");
    }
    return dark ? QStringLiteral("assets/svgs/chatting_non_restrict_dark_icon.svg")
                : QStringLiteral("assets/svgs/chatting_non_restrict_icon.svg");
}

} // namespace

// The order matters: widgets first, then cards, texts and margins, and the listener last, because
// present() uses the cards, which are null until rebuildCards() has run.
ChattingPolicyPage::ChattingPolicyPage(ProviderContainer& container, bool embedded, QWidget* parent)
    : QWidget(parent), container_(container), embedded_(embedded) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* scrolled = new QWidget;
    auto* outerColumn = new QVBoxLayout(scrolled);
    outerColumn->setContentsMargins(0, 0, 0, 0);

    // The indicator and the body share one column, and present() shows one of them at a time. The
    // stretch of 1 gives the indicator the free height, so it sits in the middle.
    progress_ = new QWidget;
    auto* progressBox = new QVBoxLayout(progress_);
    progressBox->setContentsMargins(24, 24, 24, 24);
    progressBox->addWidget(new AppLoadingIndicator(35, 3), 0, Qt::AlignCenter);
    outerColumn->addWidget(progress_, 1);

    body_ = new QWidget;
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    optionsColumn_ = new QVBoxLayout;
    optionsColumn_->setSpacing(0);
    heading_ = new QLabel;
    description_ = new QLabel;
    description_->setWordWrap(true);
    optionsColumn_->addWidget(heading_);
    optionsColumn_->addSpacing(8);
    optionsColumn_->addWidget(description_);
    optionsColumn_->addSpacing(16);
    // A host widget of their own keeps the cards' place between description and toggle, so
    // rebuildCards() can replace them without touching this column.
    cardsHost_ = new QWidget;
    optionsColumn_->addWidget(cardsHost_);
    optionsColumn_->addSpacing(24);
    // The toggle starts as on and not saving, like the defaults of Shown; present() sets the real
    // values.
    toggle_ = new TransparencyModeToggle(
        true, false,
        [this](bool on) { container_.read(chattingPolicyProvider).toggleTransparency(on); },
        [this] {
            // The mode is read at the click, so the sheet explains the choice on the page, saved
            // or not. A QCoro task starts at once and runs on after its Task object is gone, so
            // nothing has to keep it.
            QCoro::Task<void> opening =
                showTransparencyModeInfoSheet(this, shown_.isTransparencyOn);
            Q_UNUSED(opening);
        });
    optionsColumn_->addWidget(toggle_);
    optionsColumn_->addStretch();
    row->addLayout(optionsColumn_, 4);
    illustration_ = new CommonSvg(QString());
    illustration_->setObjectName(QStringLiteral("chattingPolicyIllustration"));
    illustration_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    illustration_->setMinimumHeight(320);
    row->addWidget(illustration_, 5, Qt::AlignTop);
    bodyLayout_->addLayout(row);
    bodyLayout_->addSpacing(24);
    save_ = new CommonButton;
    save_->setObjectName(QStringLiteral("saveChange"));
    save_->setButtonWidth(162);
    save_->setButtonHeight(44);
    bodyLayout_->addWidget(save_, 0, Qt::AlignRight);
    bodyLayout_->addStretch();
    outerColumn->addWidget(body_);
    scroll->setWidget(scrolled);
    scroll->viewport()->setAutoFillBackground(false);
    scrolled->setAutoFillBackground(false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (embedded_) {
        outer->addWidget(scroll);
    } else {
        auto* appBar = new CommonAppBar(AppLocalizations::orEnglish(this).chatting_policy_title());
        appBar->setObjectName(QStringLiteral("chattingPolicyAppBar"));
        outer->addWidget(new CommonScaffold(scroll));
        // Item 0 is the scaffold added one line above, the first item of this layout.
        static_cast<CommonScaffold*>(outer->itemAt(0)->widget())->setAppBar(appBar);
    }

    rebuildCards();
    retranslate();
    refreshLayout();

    container_.listenWithPrevious(
        chattingPolicyProvider, this,
        [this](const ChattingPolicyState& previous, const ChattingPolicyState& state) {
            const Shown next = chattingPolicyShown(state);
            // A state that differs only in its flags equals shown_ and is not drawn again. The
            // redraws_ test makes the first call draw whatever its values are.
            if (!(next == shown_) || redraws_ == 0) {
                present(next);
            }
            // Called even when nothing was redrawn, because the flags it looks at are not part of
            // Shown.
            announce(previous, state);
        },
        true);
}

// Reacts to the step from one state to the next, not to the state alone, so a flag carried through
// several notifications gives one toast. An error goes first and ends the call, so a success in
// the same state is not announced.
void ChattingPolicyPage::announce(const ChattingPolicyState& previous,
                                  const ChattingPolicyState& next) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // From no error to "a" shows a toast, from "a" to "a" does not, and from "a" to "b" shows one
    // again.
    if (next.errorKey && next.errorKey != previous.errorKey) {
        AppToast::show(texts.error_title(),
                       {.isError = true,
                        .subtitle = AppLocalizationsExt::resolve_api_error(texts, *next.errorKey)});
        container_.read(chattingPolicyProvider).clearTransientFlags();
        return;
    }
    if (next.justSucceeded && !previous.justSucceeded) {
        AppToast::show(texts.chattingPolicyTexts().chatting_policy_updated(), {.isSuccess = true});
        container_.read(chattingPolicyProvider).clearTransientFlags();
    }
}

// Stores the values before drawing, because rebuildCards() and the info sheet later take the mode,
// the saving flag and the transparency choice from shown_.
void ChattingPolicyPage::present(const Shown& shown) {
    shown_ = shown;
    ++redraws_;
    progress_->setVisible(shown.isFetching);
    body_->setVisible(!shown.isFetching);
    // Both cards get the same group value and each compares it with its own, so one call per card
    // moves the selection.
    nonRestrictCard_->setGroupValue(shown.mode);
    restrictCard_->setGroupValue(shown.mode);
    // Cards and toggle are locked while saving, so the choice on the page cannot move away from
    // the one being saved.
    nonRestrictCard_->setChoiceDisabled(shown.isSaving);
    restrictCard_->setChoiceDisabled(shown.isSaving);
    toggle_->setValues(shown.isTransparencyOn, shown.isSaving);
    // Only the exact text "restrict" gives the restricted picture; any other mode gets the open
    // one.
    illustration_->setIconPath(chattingIllustrationPath(
        shown.mode == QLatin1String(kChattingRestrict), ThemeController::themeOf(this).isDark()));
    // Bound anew on each draw, since the button gets hasChanges and isSaving as plain values. The
    // handler returns the task of confirmUpdate(), so the running save is handed on and not
    // dropped.
    bindSubmitButton(*save_, shown.hasChanges, shown.isSaving,
                     [this] { return container_.read(chattingPolicyProvider).confirmUpdate(); });
}

// The cards take their texts when they are created, so a new language needs new cards. They start
// with the mode and saving flag from shown_, which keeps an unsaved choice across the change.
void ChattingPolicyPage::rebuildCards() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const auto select = [this](const QString& value) {
        container_.read(chattingPolicyProvider).selectMode(value);
    };
    auto* nonRestrict = new PolicyOptionCard(
        QString::fromLatin1(kChattingNonRestrict), shown_.mode, select,
        QString::fromLatin1(kChattingNonRestrictTitle),
        {{texts.policy_logic(), texts.chattingPolicyTexts().chatting_non_restrict_logic()},
         {texts.policy_access(), texts.chattingPolicyTexts().chatting_non_restrict_access()},
         {texts.policy_best_for(), texts.chattingPolicyTexts().chatting_non_restrict_best()}},
        {.disabled = shown_.isSaving});
    auto* restrict = new PolicyOptionCard(
        QString::fromLatin1(kChattingRestrict), shown_.mode, select,
        QString::fromLatin1(kChattingRestrictTitle),
        {{texts.policy_logic(), texts.chattingPolicyTexts().chatting_restrict_logic()},
         {texts.policy_access(), texts.chattingPolicyTexts().chatting_restrict_access()},
         {texts.policy_best_for(), texts.chattingPolicyTexts().chatting_restrict_best()}},
        {.disabled = shown_.isSaving});
    nonRestrict->setObjectName(QStringLiteral("nonRestrictCard"));
    restrict->setObjectName(QStringLiteral("restrictCard"));
    // The old layout has to go first, because a QWidget that has a layout does not accept a second
    // one. Deleting a layout leaves its widgets alive, so the cards are deleted separately. On the
    // first call all three pointers are null and the deletes do nothing.
    delete cardsHost_->layout();
    delete nonRestrictCard_;
    delete restrictCard_;
    auto* cards = new QVBoxLayout(cardsHost_);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);
    cards->addWidget(nonRestrict);
    cards->addWidget(restrict);
    nonRestrictCard_ = nonRestrict;
    restrictCard_ = restrict;
}

// A hidden widget takes no room in a box layout, so below desktop size the options column gets the
// whole row instead of its 4 : 5 share.
void ChattingPolicyPage::refreshLayout() {
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    illustration_->setVisible(desktop_);
    if (desktop_) {
        bodyLayout_->setContentsMargins(20, 15, 20, 15);
    } else {
        bodyLayout_->setContentsMargins(16, 16, 16, 16);
    }
}

// Sets the fonts together with the texts, so that showEvent() can restore both with one call. The
// cards are not covered here; rebuildCards() renews them.
void ChattingPolicyPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    heading_->setText(texts.chatting_policy_title());
    heading_->setFont(AppTheme::font(theme, AppTextStyle{16, 700, 1.3}));
    description_->setText(texts.chattingPolicyTexts().chatting_policy_description());
    description_->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.6}));
    save_->setText(texts.chattingPolicyTexts().save_change());
}

// Resizing can cross the desktop limit in either direction, so the illustration and margins are
// decided again each time.
void ChattingPolicyPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refreshLayout();
}

void ChattingPolicyPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window it is shown in decides the layout; the style sheet applied on the first
    // show replaces fonts set before it.
    refreshLayout();
    retranslate();
}

void ChattingPolicyPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        rebuildCards();
        retranslate();
    }
    QWidget::changeEvent(event);
}
