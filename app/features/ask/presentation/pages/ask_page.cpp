/*
 * Runs the assistant page through its stages: no company, start-up, start-up error, and the
 * resolved chat. The company decides whether an AsyncValueWidget for personalChatInitProvider
 * exists at all; onStartChanged() feeds that widget and, once the start has succeeded, a Resolved
 * page is built inside it. Resolved owns the bar, the sidebar and one content widget, and picks
 * the content from the selected provider or chat slug. The model menu doesn't touch the content
 * directly: it writes the selection to the providers, and Resolved's listeners then swap the view.
 * Crossing the mobile width rebuilds the bars but leaves an open chat in place.
 */
#include "features/ask/presentation/pages/ask_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/views/async_value_widget.h"
#include "core/logging/dev_log.h"
#include "core/socket/families/llm_chat_history_socket_provider.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/offered/ai_provider_bottom_sheet.h"
#include "features/ask/presentation/pages/ask_cleanup_flow.h"
#include "features/ask/presentation/pages/ask_model_menu.h"
#include "features/ask/presentation/pages/ask_page_resources.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/personal_chat_providers.h"
#include "features/ask/presentation/widgets/ask_chat_parts.h"
#include "features/ask/presentation/widgets/ask_chat_view.h"
#include "features/ask/presentation/widgets/bot_behavior_selector_side_sheet.h"
#include "features/ask/presentation/widgets/llm_chat_history_sidebar.h"
#include "features/ask/presentation/widgets/llm_chat_view.h"
#include "features/auth/presentation/session_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <variant>

namespace ask {

namespace {

const QString kLogName = QStringLiteral("AskPage");

// The bordered pill that opens the behaviour sheet.
class BehaviorButton : public QWidget {
public:
    // Both children are bare icons, so the accessible name is the only text a screen reader gets.
    explicit BehaviorButton(std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("askBehaviorButton"));
        setAccessibleName(AppLocalizations::orEnglish(this).askTexts().ask_overflow_behavior());
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 10, 6);
        row->setSpacing(6);
        auto* head =
            new CommonSvg(QStringLiteral("assets/svgs/ai_head.svg"), 20, 20, QColor(), this);
        head->setUseThemeColor(true);
        auto* chevron = new CommonSvg(QStringLiteral("assets/svgs/chevron_down_icon.svg"), 14, 14,
                                      QColor(), this);
        chevron->setUseThemeColor(true);
        row->addWidget(head);
        row->addWidget(chevron);
        // The icons and margins need 6 + 20 + 6 = 32 px, so the fixed 36 px leaves some slack, and
        // paintEvent() derives the corner radius from this height.
        setFixedHeight(36);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release, and only when the pointer is still inside, so a user can cancel by
        // dragging off the pill before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onTap_) {
            onTap_();
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Read at each paint rather than stored, so a repaint after a theme change picks up the
        // new colour.
        QColor border = ThemeController::themeOf(this).colorScheme.outlineVariant();
        painter.setPen(QPen(border, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole stroke inside
        // the widget. At a height of 36 the box is 35 high and the radius 17.5, which makes the
        // ends full half circles.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }

private:
    std::function<void()> onTap_;
};

// The button comes back without a parent, so the caller must hand it to something that adopts it,
// such as a bar's actions. The container is captured by reference and has to outlive the button;
// the page is held by a QPointer, so a tap after its destruction does nothing.
QWidget* behaviorButtonFor(ProviderContainer& container, QWidget* context) {
    const QPointer<QWidget> page(context);
    return new BehaviorButton([&container, page] {
        if (page) {
            QCoro::Task<void> shown = BotBehaviorSelectorSideSheet::show(page, container);
        }
    });
}

// The start-up bar's title: the assistant icon and "Velmora AI".
QWidget* startupTitle(ProviderContainer& container) {
    // Has no parent until the bar takes it as its title widget.
    auto* title = new QWidget;
    title->setObjectName(QStringLiteral("askStartupTitle"));
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(
        new AskModelIcon(container, QString::fromLatin1(kDefaultAssistantIcon), 30, title));
    auto* label = new QLabel(QStringLiteral("Velmora AI"), title);
    label->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
    row->addWidget(label);
    row->addStretch(1);
    return title;
}

// Word wrap lets long translations break over several lines instead of widening the start-up page.
QLabel* centredLine(const QString& text, const QString& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

} // namespace

// The resolved page: the bar with the model menu and the row of sidebar and content.
class AskPage::Resolved : public QWidget {
public:
    // The order matters: buildBar() needs scaffold_ to put its bar in, and the sidebar has to
    // enter row_ before refreshContent() appends the content, or the two would swap sides.
    Resolved(ProviderContainer& container, AskPage& page)
        : QWidget(&page), container_(container), page_(page) {
        setObjectName(QStringLiteral("askResolvedPage"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        body_ = new QWidget;
        row_ = new QHBoxLayout(body_);
        row_->setContentsMargins(0, 0, 0, 0);
        row_->setSpacing(0);
        scaffold_ = new CommonScaffold(body_, this);
        column->addWidget(scaffold_);
        buildBar();
        if (QWidget* sidebar = buildSidebar()) {
            row_->addWidget(sidebar);
        }
        const auto follow = [this] { refreshContent(); };
        // A change of provider also refreshes the actions in the mobile form, because the history
        // button exists there only while a provider is selected. The desktop actions don't depend
        // on the provider.
        container_.listen(selectedAiProviderIdProvider, this, [this] {
            refreshContent();
            if (mobile_) {
                refreshActions();
            }
        });
        container_.listen(selectedChatProvider, this, follow);
        container_.listen(personalChatSlugProvider, this, follow);
        refreshContent();
    }

    // Runs once from the constructor and again from followWidth() whenever the page crosses the
    // mobile limit. mobile_ is taken first because both the main-tab flag and refreshActions()
    // depend on it.
    void buildBar() {
        mobile_ = ScreenSizeUtil::isMobile(&page_);
        auto* bar = new CommonAppBar;
        bar->setObjectName(QStringLiteral("askAppBar"));
        bar->setContainer(&container_);
        bar->setIsMainTab(mobile_);
        dropdown_ = new AskModelDropdown(
            container_, [this](const QString& key, const QList<AiProvider>& listed) {
                page_.onModelSelected(key, listed);
            });
        bar->setTitleWidget(dropdown_);
        scaffold_->setAppBar(bar);
        // Must be set before refreshActions(), which returns at once while bar_ is null.
        bar_ = bar;
        refreshActions();
    }

    // Desktop: the behaviour and clean-up buttons; narrow: the history button while a
    // provider is selected, then the overflow button.
    void refreshActions() {
        if (!bar_) {
            return;
        }
        AskCleanupFlow& cleanup = page_.cleanupFlow();
        QList<QWidget*> actions;
        // Cleared first so that behavior() returns null in the mobile form, where the button isn't
        // made.
        behavior_ = nullptr;
        if (!mobile_) {
            behavior_ = behaviorButtonFor(container_, &page_);
            actions.append(behavior_);
            actions.append(cleanup.buildCleanupDropdown());
        } else {
            if (container_.read(selectedAiProviderIdProvider).state()) {
                actions.append(cleanup.buildMobileHistoryButton());
            }
            actions.append(cleanup.buildMobileOverflowButton());
        }
        bar_->setActions(actions);
    }

    // The personal chats' history of the selected provider.
    QWidget* buildSidebar() {
        auto* sidebar = new LlmChatHistorySidebar(container_);
        const QPointer<Resolved> self(this);
        // The sidebar's callback looks up content_ when it runs, since the chat may have been
        // replaced in the meantime. The cast gives null for an assistant chat or the greeting, and
        // then nothing scrolls.
        sidebar->setOnSessionOpened([self] {
            if (self) {
                if (auto* chat = qobject_cast<LlmChatView*>(self->content_.data())) {
                    chat->jumpToNewest();
                }
            }
        });
        return sidebar;
    }

    QWidget* buildPersonalChat(const QString& providerKey) {
        // Made inside the page, so it knows its window's width (desktop or mobile) at once.
        return new LlmChatView(container_, page_.resources(), providerKey, page_.richText(), body_);
    }

    // Reduces the selection to one key and rebuilds only when that key changes. A selected
    // provider wins over any chat slug; without one, the selected chat comes first, then the
    // personal chat, then the greeting. The prefixes keep a provider and a slug with the same text
    // apart: "x" gives "provider:x" or "assistant:x".
    void refreshContent() {
        const std::optional<QString>& provider =
            container_.read(selectedAiProviderIdProvider).state();
        QString key;
        if (provider) {
            key = QStringLiteral("provider:") + *provider;
        } else {
            std::optional<QString> slug = container_.read(selectedChatProvider).state();
            // An empty slug counts as none, so it too falls back to the personal chat.
            if (!slug || slug->isEmpty()) {
                slug = container_.read(personalChatSlugProvider).state();
            }
            key = slug && !slug->isEmpty() ? QStringLiteral("assistant:") + *slug
                                           : QStringLiteral("empty");
        }
        // Listeners fire for changes that don't affect the view, such as a new
        // selectedChatProvider value while a provider is selected. Without this check each of them
        // would throw away the open chat and its state. content_ is tested as well, so a widget
        // destroyed elsewhere is made again.
        if (content_ && key == contentKey_) {
            return;
        }
        contentKey_ = key;
        // On the first call content_ is null and the delete does nothing; later, deleting the old
        // widget also takes it out of row_, leaving the place after the sidebar free.
        delete content_;
        QWidget* made = nullptr;
        if (provider) {
            made = buildPersonalChat(*provider);
        } else if (key.startsWith(QLatin1String("assistant:"))) {
            // Cutting the 10 characters of "assistant:" gives the slug back: "assistant:abc"
            // becomes "abc".
            made = new AskChatView(container_, page_.resources(),
                                   key.mid(QStringLiteral("assistant:").size()), page_.richText(),
                                   body_);
        } else {
            made = new AskGreeting(container_);
            made->setObjectName(QStringLiteral("askEmptyChat"));
        }
        content_ = made;
        // The stretch of 1 gives the content the width that the sidebar leaves over.
        row_->addWidget(made, 1);
    }

    // Replaces only the bar. The sidebar and content stay, so resizing the window doesn't discard
    // the open conversation.
    void followWidth() {
        if (ScreenSizeUtil::isMobile(&page_) != mobile_) {
            buildBar();
        }
    }

    CommonAppBar* bar() const { return bar_; }
    AskModelDropdown* dropdown() const { return dropdown_; }
    QWidget* behavior() const { return behavior_; }
    QWidget* content() const { return content_; }

private:
    // Both references must outlive this widget; the page does so as its parent.
    ProviderContainer& container_;
    AskPage& page_;
    CommonScaffold* scaffold_ = nullptr;
    QWidget* body_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    // The bar, its widgets and the content can be destroyed or replaced while this object lives,
    // so they're held by QPointers that turn null instead of dangling.
    QPointer<CommonAppBar> bar_;
    QPointer<AskModelDropdown> dropdown_;
    QPointer<QWidget> behavior_;
    QPointer<QWidget> content_;
    // The key content_ was built for; refreshContent() compares against it.
    QString contentKey_;
    bool mobile_ = false;
};

// The resources, cleanup flow, rich text controller and stack must all exist before
// onCompanyChanged() runs at the end, because that call can lead to a Resolved page, which uses
// them while it's being built.
AskPage::AskPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("askPage"));
    resources_ = new AskPageResources(container_, this);
    cleanup_ = new AskCleanupFlow(container_, this);
    cleanup_->setOnOpenBehavior(
        [this] { QCoro::Task<void> shown = BotBehaviorSelectorSideSheet::show(this, container_); });
    richText_ = new RichTextController(this);
    stack_ = new QStackedLayout(this);
    // English in both languages.
    noCompany_ = new QLabel(QStringLiteral("No company selected"), this);
    noCompany_->setObjectName(QStringLiteral("askNoCompany"));
    noCompany_->setAlignment(Qt::AlignCenter);
    stack_->addWidget(noCompany_);
    mobile_ = ScreenSizeUtil::isMobile(this);

    // The page follows the assistant's name and avatar.
    container_.listen(botBehaviorProvider, this, [] {});
    container_.listen(
        sessionProvider, this,
        [this] {
            const QString userId = container_.read(sessionProvider).state().userId();
            // The session can change without the user changing; the history subscription is then
            // left alone.
            if (userId == historyUserId_) {
                return;
            }
            historyUserId_ = userId;
            // The subscription hangs on its own QObject rather than on the page, so deleting that
            // object ends the previous user's subscription before the next begins. With an empty
            // user id the new object stays without one.
            delete historyWatch_;
            historyWatch_ = new QObject(this);
            if (!userId.isEmpty()) {
                container_.listen(llmChatHistorySocketProvider(userId), historyWatch_, [] {});
            }
        },
        true);
    container_.listen(companyProvider, this, [this] { onCompanyChanged(); });
    // Called once by hand so that the page has its first state without waiting for a company
    // change.
    onCompanyChanged();
}

AskPage::~AskPage() = default;

// Creates the start-up widget when a company appears and removes it when the company goes. A
// missing company, a missing id and an empty id all count as no company.
void AskPage::onCompanyChanged() {
    const std::optional<Company>& company = container_.read(companyProvider);
    if (!company || !company->id || company->id->isEmpty()) {
        // Takes the resolved page inside it along, so a company chosen later begins with a fresh
        // start-up.
        delete start_;
        stack_->setCurrentWidget(noCompany_);
        return;
    }
    // Moving from one company to another keeps the existing widget; from here on its content
    // follows personalChatInitProvider.
    if (start_) {
        return;
    }
    auto* start = new AsyncValueWidget(this);
    start->setObjectName(QStringLiteral("askStart"));
    start->setSkipLoadingOnRefresh(true);
    start->setSkipLoadingOnReload(true);
    start->setSkipError(false);
    start->setLoadingBuilder([this] { return buildStartupScaffold(false); });
    start->setErrorBuilder([this](const AsyncError& error) {
        devLog(QStringLiteral("Personal chat init error: ") + error.message, kLogName);
        return buildStartupScaffold(true);
    });
    // start_ has to be set before the listener below is added, because onStartChanged() shows
    // nothing while it's null.
    start_ = start;
    stack_->addWidget(start);
    stack_->setCurrentWidget(start);
    // Bound to the start widget instead of the page, so each new start widget brings its own
    // listener and the old one goes with the old widget.
    container_.listen(
        personalChatInitProvider, start,
        [this](const AsyncValue<std::optional<QString>>& next) { onStartChanged(next); }, true);
}

// True only for a settled error that followed a retry. While the retry is still loading it's
// false, even if the earlier error is still carried along.
bool AskPage::isFailedRetry(bool retrying, const AsyncValue<std::optional<QString>>& next) {
    return retrying && next.hasError() && !next.isLoading();
}

// First keeps track of retries, then decides whether the screen has to change. For example, a
// first failure sets lastSettledWasError_ and shows the error page without a toast; a retry then
// reports loading, which sets retrying_; a second failure finds retrying_ set and shows the toast.
// A success resets both flags.
void AskPage::onStartChanged(const AsyncValue<std::optional<QString>>& next) {
    if (next.isLoading()) {
        retrying_ = lastSettledWasError_;
    } else {
        // Must be checked before retrying_ is cleared below, or the toast would never appear.
        if (isFailedRetry(retrying_, next)) {
            AppToast::show(AppLocalizations::orEnglish(this).askTexts().ask_start_failed(),
                           {.isError = true});
        }
        retrying_ = false;
        lastSettledWasError_ = next.hasError();
    }
    if (!start_) {
        return;
    }
    // A start-up running again keeps the resolved page on screen.
    if (next.isLoading() && next.hasValue() && resolved_ && start_->content() == resolved_) {
        return;
    }
    // Only a settled success updates resolvedFor_, so loading and error states in between don't
    // lose track of which conversation the page was built for.
    if (next.hasValue() && !next.isLoading() && !next.hasError()) {
        // The same conversation again keeps the shown page and what it holds.
        if (resolved_ && start_->content() == resolved_ && resolvedFor_ == next.value()) {
            return;
        }
        resolvedFor_ = next.value();
    }
    // The builder records the page in resolved_, which the getters and the two early returns above
    // rely on.
    start_->setValue<std::optional<QString>>(next, [this](const std::optional<QString>&) {
        auto* page = new Resolved(container_, *this);
        resolved_ = page;
        return page;
    });
    // While a retry loads, the error page can still be on screen; its button then shows the
    // progress. The button is looked up after setValue() so that it's the one now displayed.
    if (next.isLoading() && start_->shown() == AsyncValueWidget::Shown::error) {
        if (CommonButton* retry = startupRetryButton()) {
            retry->setIsLoading(true);
        }
    }
}

// Builds the loading page or the error page, both under the same start-up bar. The scaffold has no
// parent; the AsyncValueWidget receives it from its builders.
QWidget* AskPage::buildStartupScaffold(bool error) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The form with alpha, #AARRGGBB, is understood by Qt style sheets and keeps a translucent
    // theme colour translucent.
    const QString secondary = theme.colorScheme.onSurfaceVariant().name(QColor::HexArgb);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    // Together with the equal stretch at the end, this centres the body vertically.
    column->addStretch(1);
    if (!error) {
        body->setObjectName(QStringLiteral("askInitializing"));
        column->addWidget(new AppLoadingIndicator(36, 3, QColor(), body), 0, Qt::AlignCenter);
        column->addSpacing(16);
        column->addWidget(centredLine(texts.askTexts().ask_initializing(),
                                      QStringLiteral("font-size: 16px; font-weight: 600;"), body));
        column->addWidget(centredLine(texts.askTexts().ask_creating_chat_room(),
                                      QStringLiteral("font-size: 14px; color: %1;").arg(secondary),
                                      body));
    } else {
        body->setObjectName(QStringLiteral("askStartError"));
        auto* icon = new CommonSvg(QStringLiteral("assets/svgs/warning_icon.svg"), 48, 48,
                                   theme.colorScheme.error, body);
        column->addWidget(icon, 0, Qt::AlignCenter);
        column->addSpacing(12);
        column->addWidget(centredLine(texts.askTexts().ask_start_failed(),
                                      QStringLiteral("font-size: 16px; font-weight: 600;"), body));
        column->addWidget(centredLine(texts.askTexts().ask_check_connection(),
                                      QStringLiteral("font-size: 14px; color: %1;").arg(secondary),
                                      body));
        column->addSpacing(16);
        auto* retry = new CommonButton(texts.retry(), body);
        // startupRetryButton() finds the button by this name, so the two strings must stay the
        // same.
        retry->setObjectName(QStringLiteral("askStartRetry"));
        retry->setButtonWidth(140);
        retry->setOnPressed([this] { retryPersonalChatInit(); });
        column->addWidget(retry, 0, Qt::AlignCenter);
    }
    column->addStretch(1);
    auto* scaffold = new CommonScaffold(body);
    scaffold->setObjectName(QStringLiteral("askStartupScaffold"));
    auto* bar = new CommonAppBar;
    bar->setContainer(&container_);
    bar->setTitleWidget(startupTitle(container_));
    if (ScreenSizeUtil::isMobile(this)) {
        bar->setIsMainTab(true);
    } else {
        bar->setActions({behaviorButtonFor(container_, this)});
    }
    scaffold->setAppBar(bar);
    return scaffold;
}

// Starts nothing by itself: invalidating the provider makes it run again, and the results arrive
// through onStartChanged().
void AskPage::retryPersonalChatInit() {
    container_.invalidate(personalChatInitProvider);
}

// noCompany is checked first because start_ is null in that state. Whatever is neither data nor
// error counts as starting.
AskPage::Shown AskPage::shown() const {
    if (stack_->currentWidget() == noCompany_ || !start_) {
        return Shown::noCompany;
    }
    switch (start_->shown()) {
    case AsyncValueWidget::Shown::data:
        return Shown::resolved;
    case AsyncValueWidget::Shown::error:
        return Shown::error;
    default:
        return Shown::starting;
    }
}

// Like the three getters after it, returns null unless the resolved page is what's on screen, so
// callers must check the result.
CommonAppBar* AskPage::appBar() const {
    return shown() == Shown::resolved && resolved_ ? resolved_->bar() : nullptr;
}

AskModelDropdown* AskPage::modelDropdown() const {
    return shown() == Shown::resolved && resolved_ ? resolved_->dropdown() : nullptr;
}

QWidget* AskPage::behaviorButton() const {
    return shown() == Shown::resolved && resolved_ ? resolved_->behavior() : nullptr;
}

QWidget* AskPage::content() const {
    return shown() == Shown::resolved && resolved_ ? resolved_->content() : nullptr;
}

// Null outside the error page. The search goes through the content because the button is created
// anew with each error scaffold.
CommonButton* AskPage::startupRetryButton() const {
    if (!start_ || start_->shown() != AsyncValueWidget::Shown::error || !start_->content()) {
        return nullptr;
    }
    return start_->content()->findChild<CommonButton*>(QStringLiteral("askStartRetry"));
}

// Called by the model menu with the providers it listed, so the choice is judged against what the
// user saw. An empty key mode is passed on as no mode. Either a connect sheet opens and the
// selection stays as it was, or the choice is committed.
void AskPage::onModelSelected(const QString& key, const QList<AiProvider>& listed) {
    const QString mode = container_.read(aiKeyModeProvider);
    const ModelSelectionResult result = resolveModelSelection(
        mode.isEmpty() ? std::nullopt : std::optional<QString>(mode), listed, key);
    if (const auto* connect = std::get_if<OpenConnectSheetResult>(&result)) {
        QCoro::Task<void> opening = openConnectSideSheet(connect->provider);
        return;
    }
    commitProviderSelection(std::get<CommitSelectionResult>(result).providerKey);
}

// The provider is set last: its listener in Resolved rebuilds the content, and by then the
// previously selected chat and session are already reset. No key means the company assistant.
void AskPage::commitProviderSelection(const std::optional<QString>& key) {
    container_.invalidate(selectedChatProvider);
    container_.read(selectedLlmSessionProvider).set(std::nullopt);
    container_.read(selectedAiProviderIdProvider).set(key);
}

// The provider is taken by value because a coroutine keeps its own copy of such a parameter, while
// a reference into the caller's result could dangle after the first suspension.
QCoro::Task<void> AskPage::openConnectSideSheet(AiProvider provider) {
    // Set before the sheet is created, so the value is already in place when the sheet is built.
    container_.read(expandedProviderIdProvider).set(provider.provider);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // A 1280 px wide desktop window gives a sheet of 448 px; on other sizes it takes the full
    // width.
    const double width = ScreenSizeUtil::getScreenWidth(this) * (desktop ? 0.35 : 1.0);
    RightSheetOptions options;
    options.sheetBorderRadius = 5;
    auto* sheet = new AiProviderBottomSheet(container_);
    co_await AppSideSheet::right(this, sheet, width, options);
}

void AskPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Runs on each resize, not just when the form changes, since the trigger's width is a share of
    // the window's. Until the page is resolved there's no dropdown and the step is skipped.
    if (AskModelDropdown* dropdown = modelDropdown()) {
        dropdown->refreshWidth();
    }
    const bool mobile = ScreenSizeUtil::isMobile(this);
    // The rest is needed only when the mobile limit is crossed; ordinary resizing stops here and
    // rebuilds nothing.
    if (mobile == mobile_) {
        return;
    }
    mobile_ = mobile;
    if (resolved_) {
        resolved_->followWidth();
    }
    if (start_ && start_->shown() != AsyncValueWidget::Shown::data) {
        // The start-up bar's actions follow the width too.
        const AsyncValue<std::optional<QString>> now =
            container_.read(personalChatInitProvider).state();
        start_->setValue<std::optional<QString>>(
            now, [this](const std::optional<QString>&) { return new Resolved(container_, *this); });
    }
}

} // namespace ask
