/*
 * Builds the narrow-window page where a clean-up option is picked as a tile and then confirmed.
 * rebuild derives the tiles from the selected provider and runs again when that changes, choose
 * marks one tile and gives the confirm button its action, and confirmChosen closes the page and
 * passes the option to the callback. offered_ and tiles_ run in parallel, so an index means the
 * same option in both and they must be filled together.
 */
#include "features/ask/presentation/pages/ask_mobile_cleanup_page.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/widgets/ask_mobile_rows.h"
#include "features/ask/presentation/widgets/cleanup_schedule_side_sheet.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ask {

namespace {

constexpr QRgb kMobileCleanupRed = 0xFFEF4444;

} // namespace

AskMobileCleanupPage::AskMobileCleanupPage(ProviderContainer& container, Action action,
                                           QWidget* parent)
    : QWidget(parent), container_(container), action_(std::move(action)) {
    setObjectName(QStringLiteral("askMobileCleanupPage"));
    setAutoFillBackground(true);
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.colorScheme.surface);
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 20);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    headerIcon_ = new CommonSvg(QString(), 20, 20, QColor::fromRgba(kMobileCleanupRed));
    headerIcon_->hide();
    header->addWidget(headerIcon_);
    title_ = new QLabel;
    title_->setFont(AppTheme::font(theme, AppTextStyle{18, 700, 1.3}));
    applyTextColor(title_, AppTextColorRole::brandText);
    header->addWidget(title_, 1);
    close_ = new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 20, 20,
                                             theme.colorScheme.onSurface),
                               [this] { Route::closeRouteOf(this); });
    close_->setObjectName(QStringLiteral("cleanupPageClose"));
    close_->setBorderRadius(16);
    close_->setPadding(QMargins(6, 6, 6, 6));
    header->addWidget(close_);
    column->addLayout(header);
    column->addSpacing(8);

    tileColumn_ = new QVBoxLayout;
    tileColumn_->setSpacing(12);
    column->addLayout(tileColumn_);
    column->addStretch(1);

    confirm_ = new CommonButton;
    confirm_->setObjectName(QStringLiteral("cleanupPageConfirm"));
    confirm_->setBgColor(QColor::fromRgba(kMobileCleanupRed));
    confirm_->setTextColor(Qt::white);
    confirm_->setButtonHeight(50);
    // No action until a tile is chosen: the button stays disabled (and looks it) till then.
    column->addWidget(confirm_);

    container_.listen(selectedAiProviderIdProvider, this, [this] { rebuild(); });
    // Needs the header icon, the title, the tile column and the confirm button, so it can only run
    // once they exist.
    rebuild();
    retranslate();
}

void AskMobileCleanupPage::rebuild() {
    const bool assistantMode = !container_.read(selectedAiProviderIdProvider).state();
    const CleanupOption inForce = container_.read(cleanupOptionProvider).state();
    const bool scheduled =
        assistantMode && (inForce == CleanupOption::week || inForce == CleanupOption::month);
    // The schedule in force is preselected on the first run only; later runs keep the user's own
    // choice. With week in force the page opens with the week tile marked and the button ready.
    if (!initialised_) {
        initialised_ = true;
        if (scheduled) {
            chosen_ = inForce;
        }
    }
    headerIconPath_ = scheduled ? CleanupOptionLook::buttonIcon(inForce) : QString();
    headerIcon_->setIconPath(headerIconPath_);
    headerIcon_->setVisible(scheduled);

    // Deleting a widget also takes it out of its layout, so the column needs no clearing; the list
    // does, or it would keep dangling pointers.
    for (CleanupChoiceTile* tile : tiles_) {
        delete tile;
    }
    tiles_.clear();
    offered_.clear();
    if (assistantMode) {
        offered_ << CleanupOption::week << CleanupOption::month;
    }
    offered_ << CleanupOption::now;
    // Example: month is chosen and a provider then gets selected. Only now is offered, so the
    // choice is dropped and the button loses its action below.
    if (chosen_ && !offered_.contains(*chosen_)) {
        chosen_.reset();
    }
    for (CleanupOption option : offered_) {
        auto* tile = new CleanupChoiceTile(CleanupOptionLook::entryIcon(option),
                                           [this, option] { choose(option); });
        tile->setObjectName(QStringLiteral("cleanupTile_") + CleanupOptionLook::entryLabel(option));
        tiles_ << tile;
        tileColumn_->addWidget(tile);
    }
    // The tiles were created without texts, which are filled in here.
    retranslate();
    if (chosen_) {
        choose(*chosen_);
    } else {
        confirm_->clearOnPressed();
    }
}

void AskMobileCleanupPage::choose(CleanupOption option) {
    // An option that is not offered changes nothing; otherwise the index found also picks the
    // tile.
    const qsizetype at = offered_.indexOf(option);
    if (at < 0) {
        return;
    }
    chosen_ = option;
    for (int i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->setSelected(i == at);
    }
    // The action reads chosen_ when pressed, so one set earlier serves later choices too.
    if (!confirm_->hasAction()) {
        confirm_->setOnPressed([this] { QCoro::Task<void> running = confirmChosen(); });
    }
}

QCoro::Task<void> AskMobileCleanupPage::confirmChosen() {
    if (!chosen_) {
        co_return;
    }
    // The page goes first; the flow then continues on the assistant page.
    const CleanupOption option = *chosen_;
    // Copied into the coroutine frame because closing the route may delete this page and action_
    // with it. The callback may itself be a coroutine lambda, whose captures live in the function
    // object, so that object has to last until the await is over.
    const Action action = action_;
    Route::closeRouteOf(this);
    if (action) {
        QCoro::Task<void> running = action(option);
        co_await running;
    }
}

QString AskMobileCleanupPage::title() const {
    return title_->text();
}

QString AskMobileCleanupPage::headerIcon() const {
    return headerIconPath_;
}

void AskMobileCleanupPage::retranslate() {
    const AppLocalizations& l = AppLocalizations::orEnglish(this);
    title_->setText(l.askTexts().ask_delete());
    confirm_->setText(l.askTexts().ask_cleanup_confirm());
    for (int i = 0; i < tiles_.size() && i < offered_.size(); ++i) {
        switch (offered_[i]) {
        case CleanupOption::week:
            tiles_[i]->setTexts(l.askTexts().ask_delete_after_week(),
                                l.askTexts().ask_cleanup_week_tile());
            break;
        case CleanupOption::month:
            tiles_[i]->setTexts(l.askTexts().ask_delete_after_month(),
                                l.askTexts().ask_cleanup_month_tile());
            break;
        case CleanupOption::now:
            tiles_[i]->setTexts(l.askTexts().ask_clean_now(), l.askTexts().ask_cleanup_now_tile());
            break;
        case CleanupOption::none:
            break;
        }
    }
}

void AskMobileCleanupPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event when a translator is installed or removed; only the texts are set again,
    // so the chosen tile stays marked.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

} // namespace ask
