/*
 * Shows the bots a conversation can attach, or a bare empty view for an outside member. The
 * viewer's external flag picks between the two views, and at most one of them exists at a time. In
 * list mode two subscriptions drive the rows: the searched bot list and the toggle state, which
 * supplies running requests and errors. A change in either goes through applyBots, which has the
 * rows built anew from the current provider state.
 */
#include "features/member/presentation/offered/add_bot_tab.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/empty_state_view.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/providers/bot_providers.h"
#include "features/member/presentation/providers/bot_toggle_notifier.h"
#include "features/member/presentation/widgets/bot_avatar.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/member_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr char kAddBotTabBotIcon[] = "assets/svgs/bot_icon.svg";

QWidget* addBotTabEmpty(const AppLocalizations& texts, const QString& subtitle) {
    auto* view = new EmptyStateView(QString::fromLatin1(kAddBotTabBotIcon),
                                    texts.memberTexts().bot_no_bots(), subtitle);
    view->setObjectName(QStringLiteral("addBotTabEmpty"));
    return view;
}

} // namespace

AddBotTab::AddBotTab(ProviderContainer& container, QString slug, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)),
      layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("addBotTab"));
    layout_->setContentsMargins(0, 0, 0, 0);
    // No other call builds the first view, so the tab relies on this listener getting the current
    // value at once. The flag is true while the active members load, so an inside member's tab
    // starts with the empty view and swaps to the list once false arrives.
    container_.listen(
        isCurrentUserExternalProvider(slug_), this,
        [this](bool external) { applyExternal(external); }, true);
}

AddBotTab::~AddBotTab() = default;

void AddBotTab::applyExternal(bool external) {
    if (external) {
        // Dropping the subscriptions lets the bot list and the toggle go: nothing is asked.
        botsSubscription_.close();
        // Both subscriptions are closed before the list widget is deleted, and list_ is then
        // nulled, which applyBots and the accessors test for.
        toggleSubscription_.close();
        delete list_;
        list_ = nullptr;
        if (!external_) {
            external_ = addBotTabEmpty(AppLocalizations::orEnglish(this), QString());
            layout_->addWidget(external_);
        }
        return;
    }
    delete external_;
    external_ = nullptr;
    // A repeated false keeps the existing list and its subscriptions.
    if (list_) {
        return;
    }
    list_ = new AsyncValueWidget(this);
    list_->setObjectName(QStringLiteral("addBotTabList"));
    list_->setSkipLoadingOnRefresh(true);
    list_->setOnRetry([this] { container_.invalidate(conversationBotsProvider(slug_)); });
    layout_->addWidget(list_);
    // The toggle is subscribed before the bots, because the bots listener may build rows at once
    // and buildList reads the toggle's pending ids.
    toggleSubscription_ =
        container_.listen(botToggleProvider(slug_), [this](const BotToggleState& state) {
            if (state.error && state.error != shownError_) {
                // The error is remembered before clearError, since clearing changes the state
                // being listened to and may call this listener again. The state without an error
                // then resets shownError_, so the same error is shown again if a later toggle
                // fails alike.
                shownError_ = state.error;
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *state.error),
                               {.isError = true});
                container_.read(botToggleProvider(slug_)).clearError();
            } else if (!state.error) {
                shownError_.reset();
            }
            // Pending ids live in the toggle state and not in the bot list, so the rows must be
            // rebuilt here for a spinner to appear or go.
            applyBots(container_.read(conversationSheetBotsProvider(slug_)));
        });
    botsSubscription_ = container_.listen(
        conversationSheetBotsProvider(slug_),
        [this](const AsyncValue<QList<ConversationBot>>& bots) { applyBots(bots); }, true);
}

void AddBotTab::applyBots(const AsyncValue<QList<ConversationBot>>& bots) {
    if (!list_) {
        return;
    }
    list_->setValue<QList<ConversationBot>>(
        bots, [this](const QList<ConversationBot>& shown) { return buildList(shown); });
}

// Builds a fresh widget for each value and hands it back without a parent; applyBots passes it on
// to the list view.
QWidget* AddBotTab::buildList(const QList<ConversationBot>& bots) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (bots.isEmpty()) {
        // The hint to try another search is given only when a search is active. With no search
        // text an empty list means there are no bots to show, and the subtitle stays empty.
        const bool searching =
            !container_.read(memberSheetSearchProvider(slug_)).state().debounced.isEmpty();
        return addBotTabEmpty(texts,
                              searching ? texts.chat_report_try_different_search() : QString());
    }
    const QSet<QString> pending = container_.read(botToggleProvider(slug_)).state().pending;
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("addBotTabRows"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);
    for (const ConversationBot& bot : bots) {
        auto* tile = new QWidget(body);
        tile->setObjectName(QStringLiteral("botTile_") + bot.id);
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(8, 6, 8, 6);
        row->setSpacing(10);
        row->addWidget(new BotAvatar(container_, bot.profile, std::nullopt, 40, tile));
        auto* names = new QVBoxLayout();
        names->setSpacing(2);
        names->addWidget(new ElidedLabel(bot.name, tile));
        auto* state = new QLabel(bot.isAttached ? texts.memberTexts().bot_status_active()
                                                : texts.memberTexts().bot_add_to_active(),
                                 tile);
        state->setObjectName(QStringLiteral("botTileState"));
        applyTextColor(state,
                       bot.isAttached ? AppTextColorRole::success : AppTextColorRole::mutedText);
        names->addWidget(state);
        row->addLayout(names, 1);
        // A running request wins over the button: a pending bot shows the spinner whatever its
        // other flags say. A bot that is neither pending nor attached gets the add button only if
        // canAttach is set; an attached one gets nothing at the end of its row.
        if (pending.contains(bot.id)) {
            auto* spinner = new AppLoadingIndicator(18, 2, QColor(), tile);
            spinner->setObjectName(QStringLiteral("botTileProgress"));
            row->addWidget(spinner);
        } else if (!bot.isAttached && bot.canAttach) {
            auto* add = new InkIconButton(QStringLiteral("assets/svgs/chat_add.svg"), tile);
            add->setObjectName(QStringLiteral("botTileAdd"));
            add->setIconSize(20);
            add->setToolTip(texts.memberTexts().bot_add());
            add->setCursor(Qt::PointingHandCursor);
            // The bot is captured by value because the button outlives the list passed to this
            // call. Dropping the task does not stop the coroutine; its outcome comes back through
            // the toggle listener.
            add->setOnTap([this, bot] {
                QCoro::Task<void> toggling = container_.read(botToggleProvider(slug_)).toggle(bot);
                Q_UNUSED(toggling);
            });
            row->addWidget(add);
        }
        column->addWidget(tile);
    }
    // The scroll area stretches its body to the viewport, so this takes up the spare height and
    // keeps a few rows at the top.
    column->addStretch();
    scroll->setWidget(body);
    return scroll;
}

QWidget* AddBotTab::emptyView() const {
    if (external_) {
        return external_;
    }
    // The list's own empty view is recognised by the object name that addBotTabEmpty sets, so the
    // two must stay in step.
    if (list_ && list_->content() &&
        list_->content()->objectName() == QLatin1String("addBotTabEmpty")) {
        return list_->content();
    }
    return nullptr;
}

QList<QWidget*> AddBotTab::tiles() const {
    QList<QWidget*> found;
    if (!list_ || !list_->content()) {
        return found;
    }
    for (QWidget* child : list_->content()->findChildren<QWidget*>()) {
        // The underscore matters: "botTile_7" is the row of bot 7, while the labels, spinners and
        // buttons inside it, such as "botTileState", do not match.
        if (child->objectName().startsWith(QLatin1String("botTile_"))) {
            found.append(child);
        }
    }
    return found;
}
