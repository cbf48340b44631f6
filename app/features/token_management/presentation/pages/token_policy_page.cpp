/*
 * Lets the user choose between unlimited tokens and a limit, and apply the choice. The choice
 * lives in the provider: a card sends its mode there, and the listener brings the new state back
 * to showState(), which updates cards, preview and button. buildBody() makes the controls anew for
 * another layout or language and has to be followed by showState(), which gives the Connect button
 * its action. desktop_ must be set before buildBody() reads it.
 */
#include "features/token_management/presentation/pages/token_policy_page.h"

#include "common_widget/admin/policy_option_card.h"
#include "common_widget/admin/screenshot_preview.h"
#include "common_widget/common_button.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "features/token_management/presentation/providers/token_policy_notifier.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The preview: 471 : 464, the screenshot of the token usage page in its lower part.
constexpr QSizeF kPreviewSize(471, 464);
constexpr ScreenshotPreview::ShotRect kPreviewShot{2, 169, 466.4, 293, 14};

const TokenManagementTexts& policyTextsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).tokenManagementTexts();
}

} // namespace

// body_ is made once and stays in its place; later rebuilds exchange only what is inside it. The
// app bar exists only when the page is not embedded.
TokenPolicyPage::TokenPolicyPage(ProviderContainer& container, bool embedded, QWidget* parent)
    : QWidget(parent), container_(container), embedded_(embedded) {
    setObjectName(QStringLiteral("tokenPolicyPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("tokenPolicyBody"));
    if (embedded_) {
        outer->addWidget(body_);
    } else {
        auto* scaffold = new CommonScaffold(body_);
        appBar_ = new CommonAppBar(policyTextsOf(this).token_policy_title());
        scaffold->setAppBar(appBar_);
        outer->addWidget(scaffold);
    }
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    buildBody();
    // A copy, so that the state drawn now and the one handed to the listener are the same even if
    // the provider moves on.
    const TokenPolicyState initial = container_.read(tokenPolicyProvider).state();
    showState(initial);
    container_.listenWithPrevious(
        tokenPolicyProvider, this,
        [this](const TokenPolicyState& previous, const TokenPolicyState& state) {
            // Drawn before announcing, because announce() changes the provider's state again and
            // may bring a further notification.
            showState(state);
            announce(previous, state);
        },
        false, initial);
}

// Anything other than the unlimited mode, an unknown one included, gets the limit illustration.
QString TokenPolicyPage::illustrationFor(const QString& mode) {
    return mode == QLatin1String(TokenPolicyState::unlimited)
               ? QStringLiteral("assets/svgs/token_policy_unlimited_illustration.svg")
               : QStringLiteral("assets/svgs/token_policy_limit_illustration.svg");
}

void TokenPolicyPage::buildBody() {
    // A new body for a new layout or language: the old controls go with the old one.
    delete body_->layout();
    // deleteLater() leaves the list of children unchanged during the loop, which a direct delete
    // would not. Hiding keeps the old controls from showing until the event loop removes them.
    for (QObject* child : body_->children()) {
        if (child->isWidgetType()) {
            static_cast<QWidget*>(child)->hide();
            child->deleteLater();
        }
    }
    // These two are made on desktop only. Left as they were, they would point at deleted widgets
    // after a change to the small layout.
    title_ = nullptr;
    preview_ = nullptr;
    const TokenManagementTexts& texts = policyTextsOf(this);
    const QString mode = container_.read(tokenPolicyProvider).state().mode;

    // Possible only because the former layout was deleted above: a widget keeps its first layout
    // and refuses a second one.
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(embedded_ ? 0 : 16, embedded_ ? 0 : 12, embedded_ ? 0 : 16,
                               embedded_ ? 0 : 16);
    layout->setSpacing(16);
    auto* scroll = new QScrollArea(body_);
    scroll->setObjectName(QStringLiteral("tokenPolicyScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* scrolled = new QWidget;
    scrolled->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(scrolled);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Tells only the provider. The cards take on the new mode when the listener calls showState().
    const auto select = [this](const QString& value) {
        container_.read(tokenPolicyProvider).selectMode(value);
    };
    auto* cards = new QWidget(scrolled);
    auto* cardsColumn = new QVBoxLayout(cards);
    cardsColumn->setContentsMargins(0, 0, 0, 0);
    cardsColumn->setSpacing(16);
    unlimited_ = new PolicyOptionCard(QString::fromLatin1(TokenPolicyState::unlimited), mode,
                                      select, texts.token_unlimited_token(), {},
                                      {.description = texts.token_unlimited_token_description()});
    unlimited_->setObjectName(QStringLiteral("tokenPolicyUnlimitedCard"));
    limited_ = new PolicyOptionCard(QString::fromLatin1(TokenPolicyState::limited), mode, select,
                                    texts.token_set_limit(), {},
                                    {.description = texts.token_set_limit_description()});
    limited_->setObjectName(QStringLiteral("tokenPolicyLimitedCard"));
    cardsColumn->addWidget(unlimited_);
    cardsColumn->addWidget(limited_);
    // Keeps the cards at the top when the preview makes the row taller than they are.
    cardsColumn->addStretch(1);

    if (desktop_) {
        title_ = new QLabel(texts.token_usage_policy(), scrolled);
        title_->setObjectName(QStringLiteral("tokenPolicyTitle"));
        title_->setWordWrap(true);
        column->addWidget(title_);
        column->addSpacing(20);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(previewGap);
        // The shares are stretch factors for what is left after the gap: in a row 911 wide, 911 -
        // 31 = 880 is split into 418 for the cards and 462 for the preview, as long as minimum
        // sizes allow it.
        row->addWidget(cards, cardsShare);
        auto* previewSlot = new QWidget(scrolled);
        auto* slotLayout = new QVBoxLayout(previewSlot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        preview_ = new ScreenshotPreview(kPreviewSize, kPreviewShot,
                                         QStringLiteral("assets/images/token_policy_preview.png"),
                                         illustrationFor(mode), previewSlot);
        preview_->setObjectName(QStringLiteral("tokenPolicyPreview"));
        slotLayout->addWidget(preview_, 0, Qt::AlignTop | Qt::AlignLeft);
        row->addWidget(previewSlot, previewShare);
        column->addLayout(row);
    } else {
        column->addWidget(cards);
    }
    column->addStretch(1);
    scroll->setWidget(scrolled);
    // The scroll area takes the spare height, and the button is added below it, so Connect stays
    // in view while the cards scroll.
    layout->addWidget(scroll, 1);

    connect_ = new CommonButton(texts.token_connect(), body_);
    connect_->setObjectName(QStringLiteral("tokenPolicyConnect"));
    connect_->setButtonHeight(connectHeight);
    connect_->setFontSize(16);
    connect_->setBorderRadius(CornerRadii::all(5));
    // A fixed width at the right edge on desktop, the full width of the column otherwise.
    if (desktop_) {
        connect_->setButtonWidth(connectWidth);
        layout->addWidget(connect_, 0, Qt::AlignRight);
    } else {
        layout->addWidget(connect_);
    }
    restyle();
}

void TokenPolicyPage::restyle() {
    if (title_) {
        title_->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{16, 600, 1.3}));
    }
}

// Needs a finished buildBody(), since cards and button are used without a null check; the preview
// is checked because the small layout has none.
void TokenPolicyPage::showState(const TokenPolicyState& state) {
    unlimited_->setGroupValue(state.mode);
    limited_->setGroupValue(state.mode);
    if (preview_) {
        preview_->setIllustrationPath(illustrationFor(state.mode));
    }
    // With unlimited applied, choosing the limit gives the button its action; going back to
    // unlimited takes it away again.
    if (state.hasChanges()) {
        connect_->setOnPressed([this] { container_.read(tokenPolicyProvider).applyPolicy(); });
    } else {
        connect_->clearOnPressed();
    }
}

// Reacts to the step of justApplied from false to true, so other changes while the flag is set
// show no second toast.
void TokenPolicyPage::announce(const TokenPolicyState& previous, const TokenPolicyState& next) {
    if (!next.justApplied || previous.justApplied) {
        return;
    }
    AppToast::show(policyTextsOf(this).token_policy_updated(), {.isSuccess = true});
    // Lowers the flag so that the next apply is a new step from false to true. The change this
    // causes is stopped by the check above.
    container_.read(tokenPolicyProvider).clearTransientFlags();
}

void TokenPolicyPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // Rebuilding on each resize would throw the controls away all the time, so it happens only
    // when the layout kind changes.
    if (desktop != desktop_) {
        desktop_ = desktop;
        buildBody();
        showState(container_.read(tokenPolicyProvider).state());
    }
}

void TokenPolicyPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window decides the layout; the style sheet of the first show replaces fonts set
    // before it.
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    if (desktop != desktop_) {
        desktop_ = desktop;
        buildBody();
        showState(container_.read(tokenPolicyProvider).state());
    }
    // Needed even when nothing was rebuilt, because the title's font has to be set again after the
    // style sheet.
    restyle();
}

// The chosen mode survives the rebuild because it is read back from the provider. body_ is null
// until the constructor has made it.
void TokenPolicyPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && body_) {
        if (appBar_) {
            // The app bar lies outside body_, so buildBody() does not renew its title.
            appBar_->setTitle(policyTextsOf(this).token_policy_title());
        }
        buildBody();
        showState(container_.read(tokenPolicyProvider).state());
    }
    QWidget::changeEvent(event);
}
