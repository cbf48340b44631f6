/*
 * Shows one report conversation: a header, an error banner, the message list under a drop overlay,
 * and a write bar. The page widget forwards to a State object, which builds the widgets once,
 * subscribes to providers for the conversation's slug, and loads messages on a later event-loop
 * turn. Message states arrive in onMessageState(), which picks between a body refresh and a
 * refresh of changed rows. Switching conversation keeps the page's widgets but replaces the
 * subscriptions, the remembered state and the date pill. The loading coroutines recheck page and
 * slug after the load, since either may have changed.
 */
#include "features/conversation/presentation/report/pages/report_detail_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/views/empty_state_view.h"
#include "core/socket/families/new_conversation_route.h"
#include "core/socket/families/socket_family_signals.h"
#include "core/socket/reverb_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"
#include "features/conversation/presentation/chat/sheets/message_search_side_sheet.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/pages/report_detail_page_state.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/report/widgets/sub_report_pending_list_side_sheet.h"
#include "features/conversation/presentation/widgets/chat_page/chat_opacity_fade.h"
#include "features/conversation/presentation/widgets/chat_page/floating_date_pill.h"
#include "features/conversation/presentation/widgets/chat_page/scroll_to_latest_button.h"
#include "features/conversation/presentation/widgets/message_list/message_list_view.h"
#include "features/member/presentation/offered/members_side_sheet.h"
#include "features/member/presentation/profile_card_providers.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

// A stack whose layers are placed by a function on every resize; a drop target only while
// it is given a drop handler.
class ReportBodyArea : public QWidget {
public:
    explicit ReportBodyArea(QWidget* parent = nullptr) : QWidget(parent) {}

    std::function<void(const QSize&)> placeLayers;
    std::function<void(bool)> onDragging;
    // Setting or clearing this turns drop handling on and off. A drop handler needs onDragging set
    // too, because dragEnterEvent() calls it directly.
    std::function<void(const QList<QUrl>&)> onDrop;

    // For callers that change a layer without a resize, such as listenToSources() after it makes a
    // new date pill.
    void relayout() {
        if (placeLayers) {
            placeLayers(size());
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        relayout();
    }
    // Qt sends move and drop events only to a widget that accepted the enter event, so leaving a
    // drag without URLs unaccepted keeps it from reaching dropEvent().
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (onDrop && event->mimeData()->hasUrls()) {
            event->acceptProposedAction();
            onDragging(true);
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (onDrop && event->mimeData()->hasUrls()) {
            event->acceptProposedAction();
        }
    }
    void dragLeaveEvent(QDragLeaveEvent* event) override {
        QWidget::dragLeaveEvent(event);
        if (onDragging) {
            onDragging(false);
        }
    }
    void dropEvent(QDropEvent* event) override {
        event->acceptProposedAction();
        // Qt sends no leave event when a drag ends in a drop, so the dragging state is ended here,
        // before the handler opens the editor.
        if (onDragging) {
            onDragging(false);
        }
        if (onDrop) {
            onDrop(event->mimeData()->urls());
        }
    }
};

namespace {

QWidget* makeReportDropOverlay(QWidget* parent) {
    auto* overlay = new QWidget(parent);
    overlay->setObjectName(QStringLiteral("report-drop-overlay"));
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(overlay);
    layout->addStretch();
    const QColor accent = overlay->palette().color(QPalette::Highlight);
    layout->addWidget(
        new CommonSvg(QStringLiteral("assets/icons/lucide/upload.svg"), 56, 56, accent, overlay), 0,
        Qt::AlignHCenter);
    // Its text is set by the page's retranslate().
    auto* label = new QLabel(overlay);
    // buildUi() looks the label up by this name to fill dropLabel_, which retranslate() uses
    // without a null test; both strings have to stay equal.
    label->setObjectName(QStringLiteral("report-drop-label"));
    applyTextStyle(label, appTextTheme(label).bodyLargeSemiBold);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, accent);
    label->setPalette(palette);
    layout->addSpacing(12);
    layout->addWidget(label);
    layout->addStretch();
    return overlay;
}

// The bordered "Write your report..." box; a tap anywhere on it opens the editor.
class ReportWriteBar : public QFrame {
public:
    ReportWriteBar(std::function<void()> onTap, QWidget* parent)
        : QFrame(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("report-write-bar"));
        setCursor(Qt::PointingHandCursor);
        // The rule selects by object name, so the border is drawn on the box itself and not
        // repeated on the label inside, which is a QFrame too.
        setStyleSheet(QStringLiteral(
            "#report-write-bar { border: 1px solid palette(mid); border-radius: 10px; }"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 10, 10);
        hint_ = new QLabel(this);
        hint_->setObjectName(QStringLiteral("report-write-hint"));
        QPalette palette = hint_->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        hint_->setPalette(palette);
        row->addWidget(hint_, 1);
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/message_send_icon.svg"), 22, 22,
                                     QColor(), this));
        retranslate();
    }

protected:
    void changeEvent(QEvent* event) override {
        QFrame::changeEvent(event);
        // Built without a parent: the page's language is known once it is placed.
        if (event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange) {
            retranslate();
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QFrame::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && onTap_) {
            onTap_();
        }
    }

private:
    void retranslate() {
        hint_->setText(AppLocalizations::orEnglish(this).conversationTexts().report_editor_hint());
    }

    std::function<void()> onTap_;
    QLabel* hint_ = nullptr;
};

// The header buttons show an icon alone, so the label goes both to screen readers and to the
// tooltip. retranslate() calls this again for a new language.
void labelHeaderButton(QWidget* button, const QString& label) {
    button->setAccessibleName(label);
    button->setToolTip(label);
}

InkIconButton* reportHeaderButton(const QString& name, const QString& icon, const QString& label,
                                  std::function<void()> onTap, QWidget* parent) {
    auto* button = new InkIconButton(icon, parent);
    button->setObjectName(name);
    button->setIconSize(20);
    button->setMinimumSize(30, 30);
    labelHeaderButton(button, label);
    button->setOnTap(std::move(onTap));
    return button;
}

} // namespace

// Copies the part of the message state that decides whether the body is refreshed:
// onMessageState() compares two of these. If the body comes to depend on another field, it has to
// be added here as well, or a change in it alone triggers no refreshBody().
ReportPageFacts ReportPageFacts::of(const MessageState& state) {
    ReportPageFacts facts;
    facts.listShape = state.listShape();
    facts.error = state.error;
    facts.hasMore = state.hasMore;
    facts.isJumped = state.mode == ChatMode::jumped;
    facts.isLoading = state.isLoading;
    facts.isSilentRefreshing = state.isSilentRefreshing;
    facts.lastSeen = state.lastSeen;
    return facts;
}

// ---- ReportDetailPage ----

ReportDetailPage::ReportDetailPage(ProviderContainer& container, QString slug,
                                   bool isChatRoleParticipant,
                                   std::optional<Conversation> conversation, QWidget* parent)
    : QWidget(parent), state_(new State(*this, container, std::move(slug), isChatRoleParticipant,
                                        std::move(conversation))) {
    setObjectName(QStringLiteral("reportDetailPage"));
    state_->startAvatarPrewarm(container);
    state_->writeActiveChatSlug();
    // Order matters: listenToSources() puts the date pill into listHost_ and its callbacks use
    // listView_, both made by buildUi(), and refreshPage() fills widgets that must already exist.
    state_->buildUi();
    state_->listenToSources();
    state_->refreshPage();
    State* s = state_;
    // Loading starts on a later event-loop turn, after the constructor has returned. The task is
    // not kept: a QCoro coroutine runs on after its task object is gone.
    s->afterFrame([s] { QCoro::Task<void> starting = s->runStartUp(); });
}

ReportDetailPage::~ReportDetailPage() {
    // State goes here, before QWidget's destructor deletes the child widgets, so its teardown can
    // still use the list and the page.
    delete state_;
}

void ReportDetailPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A route shows its page before the navigator lists the route.
    State* s = state_;
    s->afterFrame([s] {
        // shown_ stays empty while no company or conversation is known, and the header is then
        // left alone. The refresh matters for the back button, whose visibility depends on the
        // page's route.
        if (s->shown_) {
            s->refreshHeader();
        }
    });
}

void ReportDetailPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        state_->retranslate();
    }
}

void ReportDetailPage::setArgs(QString slug, bool isChatRoleParticipant,
                               std::optional<Conversation> conversation) {
    // switchTo() ignores the call when the slug is unchanged, even if the other two arguments
    // differ.
    state_->switchTo(std::move(slug), isChatRoleParticipant, std::move(conversation));
}

const QString& ReportDetailPage::slug() const {
    return state_->slug_;
}

bool ReportDetailPage::isChatRoleParticipant() const {
    return state_->isChatRoleParticipant_;
}

PositionedList* ReportDetailPage::reportList() const {
    return state_->listView_->list();
}

MessageListView* ReportDetailPage::messageListView() const {
    return state_->listView_.get();
}

int ReportDetailPage::rowFillCount() const {
    return state_->listView_->rowFills();
}

int ReportDetailPage::displayItemCount() const {
    return int(state_->listView_->displayItems().size());
}

SubReportSideSheetParams
ReportDetailPage::newReportEditorParams(std::optional<MessageDraft> draft) const {
    return state_->newReportEditorParams(draft);
}

SubReportSideSheetParams ReportDetailPage::editReportEditorParams(const ChatMessage& report) const {
    return state_->editReportEditorParams(report);
}

// ---- State: lifecycle ----

ReportDetailPage::State::State(ReportDetailPage& page, ProviderContainer& container, QString slug,
                               bool isChatRoleParticipant, std::optional<Conversation> conversation)
    : ConversationListBadgeSync(container), MessageListRefreshSync(container), page_(page),
      container_(container), time_(container.timeSource()), slug_(std::move(slug)),
      isChatRoleParticipant_(isChatRoleParticipant), conversation_(std::move(conversation)) {
}

ReportDetailPage::State::~State() {
    // Set before anything else, so that badgeSyncContext() gives no page and popIfCurrentRoute()
    // does nothing while the steps below run.
    disposing_ = true;
    // Code waiting on a side sheet holds a token of this guard and tests it before touching State;
    // renewing the guard ends those tokens.
    guard_.renew();
    if (listView_) {
        listView_->dispose();
    }
    slugListeners_.clear();
    positionCard_ = ProviderSubscription();
    // With the container disposed, the channel, trimming and active-slug steps below are skipped,
    // as they all work through it; the avatar prewarm is released on both paths.
    if (container_.isDisposed()) {
        disposeAvatarPrewarm();
        return;
    }
    if (messageNotifier_) {
        messageNotifier_->unsubscribeFromChannel();
        // Trimmed on a later turn: the screen is being torn down now.
        ProviderContainer* container = &container_;
        const QString slug = slug_;
        // The step runs after State is gone, hence the copies of the container pointer and the
        // slug instead of this. The exists() test skips a message list that has been dropped in
        // the meantime.
        QTimer::singleShot(0, [container, slug] {
            if (!container->isDisposed() && container->exists(messageListProvider(slug))) {
                container->read(messageListProvider(slug)).notifier().trimToRecent();
            }
        });
    }
    clearActiveChatSlug();
    disposeAvatarPrewarm();
}

QObject* ReportDetailPage::State::badgeSyncContext() const {
    return disposing_ ? nullptr : &page_;
}

std::optional<QString> ReportDetailPage::State::companyId() const {
    const std::optional<Company>& company = container_.read(currentCompanyProvider);
    if (!company || !company->id || company->id->isEmpty()) {
        return std::nullopt;
    }
    return company->id;
}

QString ReportDetailPage::State::companyRole() const {
    const std::optional<Company>& company = container_.read(currentCompanyProvider);
    if (!company || !company->role) {
        return {};
    }
    return company->role->systemType.value_or(QString());
}

std::optional<Conversation> ReportDetailPage::State::resolveConversation() const {
    if (const std::optional<ConversationListKey> key =
            conversationListKeyOrNull(companyId(), ConversationListType::report)) {
        // The list's row is preferred, because it follows later changes such as a new name or
        // photo; the conversation given to the page is the fallback, for a list not loaded yet or
        // one without this slug.
        for (const Conversation& row :
             container_.read(conversationListProvider(*key)).state().conversations) {
            if (row.slug == slug_) {
                return row;
            }
        }
    }
    return conversation_;
}

QString ReportDetailPage::State::resolveConversationId() const {
    const std::optional<Conversation> conversation =
        companyId() ? resolveConversation() : conversation_;
    return conversation ? conversation->id : QString();
}

const MessageState& ReportDetailPage::State::messageState() const {
    return container_.read(messageListProvider(slug_)).state();
}

QString ReportDetailPage::State::viewerId() const {
    return container_.read(sessionProvider).state().userId();
}

QString ReportDetailPage::State::viewerName() const {
    const std::optional<User>& user = container_.read(sessionProvider).state().user;
    return user ? user->name : QString();
}

std::optional<int> ReportDetailPage::State::fallbackUnreadCount() const {
    // Starting value for the unread seeding: 0 without a conversation, and 0 for a pending
    // participant whatever the conversation says. With an unreadCount of 7, a pending participant
    // gets 0 and any other gets 7.
    if (!conversation_) {
        return 0;
    }
    return conversation_->participantStatus == ParticipantStatus::pending
               ? 0
               : conversation_->unreadCount;
}

void ReportDetailPage::State::afterFrame(std::function<void()> step) {
    // With page_ as context, Qt drops the step if the page is destroyed first, so steps may
    // capture State without a token.
    QTimer::singleShot(0, &page_, std::move(step));
}

QCoro::Task<void> ReportDetailPage::State::runStartUp() {
    // State dies with the page, so after a wait this pointer has to be tested before slug_ or
    // another member is read.
    const QPointer<ReportDetailPage> mounted(&page_);
    if (const std::optional<ConversationListKey> key =
            conversationListKeyOrNull(companyId(), ConversationListType::report)) {
        // Started and not awaited: the messages don't wait for the conversation list. When its row
        // arrives, the list listener in listenToSources() refreshes the page.
        QCoro::Task<void> ensuring = container_.read(conversationListProvider(*key)).ensureLoaded();
    }
    const QString slug = slug_;
    messageNotifier_ = &container_.read(messageListProvider(slug)).notifier();
    seedUnreadFromListBadge(fallbackUnreadCount(), true);
    // A local copy, because switchTo() sets messageNotifier_ to null and may do so while the load
    // is awaited.
    MessageNotifier* notifier = messageNotifier_;
    QCoro::Task<void> loading = notifier->loadMessages(std::nullopt, true);
    co_await loading;
    // If the page switched from A to B meanwhile, slug is A and slug_ is B: the badge is left
    // alone and A's channel, which switchTo() has already left, is not joined again.
    if (!mounted || slug_ != slug) {
        co_return;
    }
    clearListBadgeIfCaughtUp();
    QCoro::Task<bool> subscribing =
        notifier->subscribeToChannel(container_.read(reverbServiceProvider));
    co_await subscribing;
}

void ReportDetailPage::State::switchTo(QString slug, bool isChatRoleParticipant,
                                       std::optional<Conversation> conversation) {
    if (slug == slug_) {
        return;
    }
    // Kept for leaving the old channel below and for trimming the old message list in runSwitch().
    const QString oldSlug = slug_;
    slug_ = std::move(slug);
    isChatRoleParticipant_ = isChatRoleParticipant;
    conversation_ = std::move(conversation);
    writeActiveChatSlug();
    // The old channel goes at once, before the new conversation loads.
    if (container_.exists(messageListProvider(oldSlug))) {
        container_.read(messageListProvider(oldSlug)).notifier().unsubscribeFromChannel();
    }
    // Null until runSwitch() sets the new one on a later turn; onMessageState() and the dismiss
    // button test for that gap.
    messageNotifier_ = nullptr;
    // Forgetting the old state, facts and signature makes the next message state count as the
    // first one of its conversation, and makes refreshPage() build the avatar and position anew
    // instead of comparing with the old header.
    previousState_.reset();
    facts_.reset();
    headerSignature_.clear();
    // The list moves first, because the listeners and refreshPage() below already work on
    // listView_ for the new slug.
    listView_->switchTo(slug_);
    listenToSources();
    refreshPage();
    afterFrame([this, oldSlug] { QCoro::Task<void> switching = runSwitch(oldSlug); });
}

// Does what runStartUp() does for a page already in use. The old message list is trimmed here, a
// turn after the page has let go of it. The slug is taken by value since the coroutine outlives
// the call that passed it.
QCoro::Task<void> ReportDetailPage::State::runSwitch(QString oldSlug) {
    const QPointer<ReportDetailPage> mounted(&page_);
    if (container_.exists(messageListProvider(oldSlug))) {
        container_.read(messageListProvider(oldSlug)).notifier().trimToRecent();
    }
    const QString slug = slug_;
    messageNotifier_ = &container_.read(messageListProvider(slug)).notifier();
    seedUnreadFromListBadge(fallbackUnreadCount(), true);
    MessageNotifier* notifier = messageNotifier_;
    QCoro::Task<void> loading = notifier->loadMessages(std::nullopt, true);
    co_await loading;
    // Overtaken by another switch: that one clears the badge and subscribes.
    if (!mounted || slug_ != slug) {
        co_return;
    }
    clearListBadgeIfCaughtUp();
    QCoro::Task<bool> subscribing =
        notifier->subscribeToChannel(container_.read(reverbServiceProvider));
    co_await subscribing;
}

void ReportDetailPage::State::listenToSources() {
    // Dropping the old subscriptions first makes this callable again on each switch; the callbacks
    // that compare a slug keep their own copy.
    slugListeners_.clear();
    const QString slug = slug_;
    // 1. An archive of this conversation takes a narrow window's pushed page away.
    slugListeners_.push_back(
        container_.listen(conversationArchivedEventProvider,
                          [this, slug](const std::optional<ConversationArchivedEvent>& event) {
                              if (event && event->slug == slug) {
                                  popIfCurrentRoute();
                              }
                          }));
    // 2. Each new translation error is a toast, then cleared.
    translationError_ = container_.read(textTranslationProvider).state().error;
    slugListeners_.push_back(container_.listen(
        textTranslationProvider, [this](const TextTranslationState& translations) {
            // The new error is stored before clearError() runs, because clearing may call this
            // listener again. Error "x" after none is shown and cleared; the cleared state stores
            // none, so a later "x" is shown again.
            const std::optional<QString> previous =
                std::exchange(translationError_, translations.error);
            if (!translations.error || translations.error == previous) {
                return;
            }
            AppToast::show(*translations.error, AppToast::Options{.isError = true});
            container_.read(textTranslationProvider).clearError();
        }));
    // 3. Hidden: no report is marked seen; shown again: what is on screen may be.
    slugListeners_.push_back(
        container_.listen(chatVisibilityProvider(slug), [this](const bool& visible) {
            if (!visible) {
                listView_->cancelSeen();
            } else {
                listView_->onItemPositionsChanged();
            }
        }));
    slugListeners_.push_back(container_.listen(currentCompanyProvider, [this] {
        // The signature doesn't contain the company, so it is cleared to force the header's parts
        // to be rebuilt for the new one.
        headerSignature_.clear();
        refreshPage();
        listView_->refreshAllRows();
    }));
    // 6. The message state.
    slugListeners_.push_back(container_.listen(
        messageListProvider(slug), [this](const MessageState& next) { onMessageState(next); }));
    // 7. The Markdown export's outcome.
    previousExport_ = container_.read(messageMarkdownExportProvider(slug)).state();
    slugListeners_.push_back(container_.listen(
        messageMarkdownExportProvider(slug),
        [this](const MessageMarkdownExportState& next) { onMarkdownExportState(next); }));
    // 8.
    registerMessageListRefreshSync(slug);
    registerListBadgeSync(viewerId());
    // 9. The list's row of this conversation; other rows repaint nothing.
    if (const std::optional<ConversationListKey> key =
            conversationListKeyOrNull(companyId(), ConversationListType::report)) {
        // The last row seen, held through a shared pointer because the callback changes it and a
        // lambda's captures are const by default. It starts with the present row, so only a later
        // difference refreshes the page.
        auto last = std::make_shared<std::optional<Conversation>>(resolveConversation());
        slugListeners_.push_back(container_.listen(conversationListProvider(*key), [this, last] {
            std::optional<Conversation> row = resolveConversation();
            if (row == *last) {
                return;
            }
            *last = row;
            refreshPage();
        }));
    }
    slugListeners_.push_back(
        container_.listen(chatScrollProvider(slug), [this] { listView_->refreshScrollButton(); }));
    slugListeners_.push_back(container_.listen(conversationPermissionPolicyProvider(slug),
                                               [this] { listView_->refreshAllRows(); }));
    slugListeners_.push_back(
        container_.listen(editingMessageProvider, [this] { listView_->refreshAllRows(); }));

    // The pill is bound to one slug, so each switch replaces it.
    if (datePill_) {
        delete datePill_;
    }
    datePill_ = new FloatingDatePill(container_, slug, listHost_);
    // A new pill needs an explicit placing pass: a switch changes no size, so no resize event
    // would call placeLayers.
    listHost_->relayout();
}

void ReportDetailPage::State::onMessageState(const MessageState& next) {
    // Points into previousState_, which is therefore assigned only at the very end, after the last
    // use of this pointer.
    const MessageState* previous = previousState_ ? &*previousState_ : nullptr;
    // (a) A new error is shown once and cleared.
    if (next.error && (!previous || previous->error != next.error)) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(&page_),
                                                              *next.error),
                       AppToast::Options{.isError = true});
        // In the gap after switchTo() there is no notifier to clear with; the state is then
        // handled in full, error included.
        if (messageNotifier_) {
            // clearError publishes a newer state, which this listener handles in full; this
            // one is stale.
            messageNotifier_->clearError();
            return;
        }
    }
    // (b)
    listView_->handleAnchoredWindowOpened(next, previous);
    // (c)
    listView_->handleAnchorMarkerArrival(next, previous);
    // (d) A load or sync just ended: what is on screen may now be marked seen.
    if (previous && (previous->isLoading || previous->syncStatus == MessageSyncStatus::syncing) &&
        !next.isLoading && next.syncStatus != MessageSyncStatus::syncing) {
        // Put off one turn so that the rows for this state, refreshed further down, are in place
        // before their positions are looked at.
        afterFrame([this] { listView_->onItemPositionsChanged(); });
    }
    // (e)
    listView_->handleNewTailMessage(next, previous);

    // The facts choose how much work is done. If isLoading turns false while the shape stays the
    // same, refreshBody() runs and refreshChangedRows() follows for altered messages. With a new
    // shape, refreshBody() alone deals with the rows. With equal facts, the body is left standing
    // and only changed rows are refreshed.
    const ReportPageFacts facts = ReportPageFacts::of(next);
    if (!facts_ || !(*facts_ == facts)) {
        const bool shapeChanged = !facts_ || !(facts_->listShape == facts.listShape);
        facts_ = facts;
        refreshBody();
        if (!shapeChanged && previous) {
            listView_->refreshChangedRows(*previous, next);
        }
    } else if (previous) {
        listView_->refreshChangedRows(*previous, next);
    }
    listView_->refreshScrollButton();
    previousState_ = next;
}

// ---- State: layout ----

void ReportDetailPage::State::buildUi() {
    const AppLocalizations& l10n = AppLocalizations::orEnglish(&page_);
    pageStack_ = new QStackedLayout(&page_);
    loadingView_ = AppLoadingIndicator::centered(35, &page_);
    body_ = new QWidget(&page_);
    pageStack_->addWidget(loadingView_);
    pageStack_->addWidget(body_);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    header_ = new QFrame(body_);
    header_->setObjectName(QStringLiteral("report-header"));
    header_->setStyleSheet(
        QStringLiteral("#report-header { border-bottom: 1px solid palette(mid); }"));
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(12, 8, 12, 8);
    headerRow->setSpacing(10);
    backButton_ = reportHeaderButton(
        QStringLiteral("report-back"), QStringLiteral("assets/svgs/chevron_left_icon.svg"),
        l10n.cancel(),
        [this] {
            if (Navigator* navigator = Navigator::of(&page_); navigator && navigator->canPop()) {
                navigator->pop();
            }
        },
        header_);
    // An empty holder, like positionHost_ and pendingHost_: refreshHeader() swaps the widget
    // inside, and the place in the header stays.
    avatarHost_ = new QWidget(header_);
    avatarHost_->setLayout(new QHBoxLayout());
    avatarHost_->layout()->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(0);
    title_ = new QLabel(header_);
    title_->setObjectName(QStringLiteral("report-header-title"));
    applyTextStyle(title_, appTextTheme(title_).bodyLargeSemiBold);
    positionHost_ = new QWidget(header_);
    positionHost_->setLayout(new QHBoxLayout());
    positionHost_->layout()->setContentsMargins(0, 0, 0, 0);
    titles->addWidget(title_);
    titles->addWidget(positionHost_);
    headerRow->addWidget(backButton_);
    headerRow->addWidget(avatarHost_);
    headerRow->addLayout(titles, 1);
    searchButton_ = reportHeaderButton(
        QStringLiteral("report-search"), QStringLiteral("assets/svgs/search.svg"),
        l10n.conversationTexts().message_search_title(),
        [this] { QCoro::Task<void> searching = showSearchSideSheet(); }, header_);
    headerRow->addWidget(searchButton_);
    inviteButton_ = reportHeaderButton(
        QStringLiteral("report-invite"), QStringLiteral("assets/svgs/user_plus_icon.svg"),
        l10n.conversationTexts().invite_members_title(),
        [this] {
            // Read at tap time, so the sheet gets the slug and external setting known now. Without
            // a resolved conversation, the page's own slug and false are passed.
            const std::optional<Conversation> shown = resolveConversation();
            QCoro::Task<void> showing = MembersSideSheet::show(
                &page_, container_, shown ? shown->slug : slug_, shown && shown->isExternalEnabled);
        },
        header_);
    headerRow->addWidget(inviteButton_);
    pendingHost_ = new QWidget(header_);
    pendingHost_->setLayout(new QHBoxLayout());
    pendingHost_->layout()->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(pendingHost_);
    column->addWidget(header_);

    // Error banner.
    errorStrip_ = new QFrame(body_);
    errorStrip_->setObjectName(QStringLiteral("report-error-banner"));
    auto* errorRow = new QHBoxLayout(errorStrip_);
    errorRow->setContentsMargins(12, 6, 12, 6);
    errorRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/warning_icon.svg"), 18, 18,
                                      QColor(0xFFD32F2F), errorStrip_));
    errorText_ = new QLabel(errorStrip_);
    errorText_->setWordWrap(true);
    QPalette errorPalette = errorText_->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xFFD32F2F));
    errorText_->setPalette(errorPalette);
    errorDismiss_ = new QPushButton(l10n.chat_error_dismiss(), errorStrip_);
    errorDismiss_->setObjectName(QStringLiteral("report-error-dismiss"));
    errorDismiss_->setFlat(true);
    QObject::connect(errorDismiss_, &QPushButton::clicked, &page_, [this] {
        if (messageNotifier_) {
            messageNotifier_->clearError();
        }
    });
    errorRow->addWidget(errorText_, 1);
    errorRow->addWidget(errorDismiss_);
    errorStrip_->hide();
    column->addWidget(errorStrip_);

    // Body and its layers.
    bodyArea_ = new ReportBodyArea(body_);
    listLayerHost_ = new QWidget(bodyArea_);
    listLayerHost_->setObjectName(QStringLiteral("report-list-layer"));
    fade_ = new ChatOpacityFade(listLayerHost_, time_, 200);
    listLayer_ = new QStackedLayout(listLayerHost_);
    listLoading_ = AppLoadingIndicator::centered(35, listLayerHost_);
    emptyState_ = new EmptyStateView(QStringLiteral("assets/svgs/empty_chat_icon.svg"),
                                     l10n.conversationTexts().no_messages_yet(),
                                     l10n.conversationTexts().send_message_to_start_conversation(),
                                     EmptyStateStyle(), listLayerHost_);
    emptyState_->setObjectName(QStringLiteral("report-empty"));
    listHost_ = new ReportBodyArea(listLayerHost_);
    listLayer_->addWidget(listLoading_);
    listLayer_->addWidget(emptyState_);
    listLayer_->addWidget(listHost_);
    listView_ = std::make_unique<MessageListView>(container_, *this, listHost_, slug_);
    listView_->scrollButton()->setObjectName(QStringLiteral("report-scroll-to-latest"));
    listHost_->placeLayers = [this](const QSize& size) {
        listView_->placeList(size);
        // buildUi() runs before the first pill exists. In an area 600 wide, a pill 120 wide sits
        // at x = 240, 8 pixels from the top. It is raised because the list could otherwise cover
        // it.
        if (datePill_) {
            const QSize pill = datePill_->sizeHint();
            datePill_->setGeometry((size.width() - pill.width()) / 2, 8, pill.width(),
                                   pill.height());
            datePill_->raise();
        }
        listView_->placeScrollButton(size);
    };
    dragOverlay_ = makeReportDropOverlay(bodyArea_);
    dragOverlay_->hide();
    dropLabel_ = dragOverlay_->findChild<QLabel*>(QStringLiteral("report-drop-label"));
    bodyArea_->placeLayers = [this](const QSize& size) {
        const QRect all(QPoint(0, 0), size);
        listLayerHost_->setGeometry(all);
        dragOverlay_->setGeometry(all);
        dragOverlay_->raise();
    };
    bodyArea_->onDragging = [this](bool dragging) { showDragging(dragging); };
    column->addWidget(bodyArea_, 1);

    // Write bar.
    writeBarHost_ = new QWidget(body_);
    auto* writeColumn = new QVBoxLayout(writeBarHost_);
    writeColumn->setContentsMargins(12, 8, 12, 12);
    writeColumn->addWidget(new PermissionGate(
        container_, QStringLiteral("create_message_draft"),
        [this]() -> QWidget* {
            return new ReportWriteBar([this] { showSubReportSideSheet(); }, nullptr);
        },
        {}, writeBarHost_));
    column->addWidget(writeBarHost_);
    retranslate();
}

void ReportDetailPage::State::retranslate() {
    const AppLocalizations& l10n = AppLocalizations::orEnglish(&page_);
    labelHeaderButton(backButton_, l10n.cancel());
    labelHeaderButton(searchButton_, l10n.conversationTexts().message_search_title());
    labelHeaderButton(inviteButton_, l10n.conversationTexts().invite_members_title());
    // The pending button is built by its permission gate and may not exist at the moment; one that
    // is built later gets its label then.
    if (auto* pending =
            pendingHost_->findChild<QWidget*>(QStringLiteral("report-pending-drafts"))) {
        labelHeaderButton(pending, l10n.conversationTexts().report_pending_drafts());
    }
    errorDismiss_->setText(l10n.chat_error_dismiss());
    emptyState_->setTexts(l10n.conversationTexts().no_messages_yet(),
                          l10n.conversationTexts().send_message_to_start_conversation());
    labelHeaderButton(listView_->scrollButton(),
                      l10n.conversationTexts().scroll_to_latest_messages());
    dropLabel_->setText(l10n.conversationTexts().drop_files_here_to_upload());
}

void ReportDetailPage::State::refreshPage() {
    // Nothing else is updated without a company; the listener on the current company calls this
    // again when one arrives.
    if (!companyId()) {
        pageStack_->setCurrentWidget(loadingView_);
        return;
    }
    pageStack_->setCurrentWidget(body_);
    shown_ = resolveConversation();
    refreshHeader();
    // Without the write bar nothing takes a drop: no overlay promises an upload.
    writeBarHost_->setVisible(isChatRoleParticipant_);
    // The page is kept across switches, so both branches set both values; otherwise a
    // non-participant would inherit the drop handler of the conversation before.
    if (isChatRoleParticipant_) {
        bodyArea_->setAcceptDrops(true);
        bodyArea_->onDrop = [this](const QList<QUrl>& files) { dropFiles(files); };
    } else {
        bodyArea_->setAcceptDrops(false);
        bodyArea_->onDrop = nullptr;
    }
    refreshBody();
}

void ReportDetailPage::State::refreshHeader() {
    const Conversation shown = shown_.value_or(Conversation{});
    // These three are cheap and follow each call. The avatar, position and pending button below
    // are rebuilt only when the signature changes, so a list update that leaves it alone keeps
    // their widgets and the card subscription.
    backButton_->setVisible(isPushedRoute(&page_));
    title_->setText(shown.name.value_or(QString()));
    inviteButton_->setVisible(isManager());

    // Slug r1, photo p.png, letter A, reporter u7 and a participant give "r1|p.png|A|u7|p". A
    // value newly used to build the parts below has to be added, or its change goes unnoticed.
    const QString signature =
        QStringList{slug_, shown.photo.value_or(QString()), shown.avatarLetter(),
                    shown.reporterId.value_or(QString()), shown.isChatRoleParticipant ? "p" : "-"}
            .join(QLatin1Char('|'));
    if (signature == headerSignature_) {
        return;
    }
    headerSignature_ = signature;
    auto replaceIn = [](QWidget* host, QWidget* next) {
        while (QLayoutItem* item = host->layout()->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                // Hidden at once, because deleteLater() removes the widget only when control is
                // back in the event loop; deleting directly could destroy a widget that is still
                // handling an event. Deleting the item frees the layout's entry, not the widget.
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        if (next) {
            host->layout()->addWidget(next);
        }
    };
    auto* avatar = new CommonCachedAvatar(container_, shown.photo.value_or(QString()), 18,
                                          shown.name.value_or(shown.avatarLetter()));
    avatar->setObjectName(QStringLiteral("report-header-avatar"));
    replaceIn(avatarHost_, avatar);

    // The reporter's position, from their profile card; the last label stays while a new
    // card loads or when it fails.
    positionCard_ = ProviderSubscription();
    auto* position = new QLabel();
    position->setObjectName(QStringLiteral("report-reporter-position"));
    applyTextStyle(position, appTextTheme(position).bodySmall);
    // An ignored width hint keeps a long position from widening the header; the label takes the
    // width it is given and apply() elides the text to it.
    position->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    position->hide();
    replaceIn(positionHost_, position);
    const QString reporter = shown.reporterId.value_or(QString());
    if (!reporter.isEmpty() && !slug_.isEmpty()) {
        const ProfileCardKey key{slug_, reporter};
        // A replaced label is deleted while a callback may still hold it; the guarded pointer then
        // reads as null and apply() returns.
        QPointer<QLabel> label(position);
        auto apply = [this, key, label] {
            if (!label) {
                return;
            }
            const auto& card = container_.read(profileCardProvider(key)).state();
            const std::optional<QString> text =
                card.valueOrNull() ? card.valueOrNull()->positionLabel() : std::nullopt;
            if (text && !text->isEmpty()) {
                // At least 60 pixels are assumed, because the label may not have its real width
                // yet: at 20 wide the text is cut for 60, at 200 for 200. The tooltip carries the
                // whole text.
                label->setText(label->fontMetrics().elidedText(*text, Qt::ElideRight,
                                                               qMax(60, label->width())));
                label->setToolTip(*text);
                label->show();
            } else if (label->text().isEmpty()) {
                label->hide();
            }
        };
        positionCard_ = container_.listen(profileCardProvider(key), apply);
        // A card already loaded may bring no further change to listen for, so it is shown by hand
        // once.
        apply();
    }

    // Pending drafts: for the conversation's participants as the list has it now, with the
    // permission to view drafts.
    QWidget* pending = nullptr;
    // This flag comes from the resolved conversation, while the write bar and drops follow
    // isChatRoleParticipant_, which was given to the page; the two can differ.
    if (shown.isChatRoleParticipant) {
        // Labelled when built: the gate builds it again when the permission comes back.
        pending = new PermissionGate(container_, QStringLiteral("view_message_draft"), [this] {
            return reportHeaderButton(
                QStringLiteral("report-pending-drafts"),
                QStringLiteral("assets/svgs/clock_outline.svg"),
                AppLocalizations::orEnglish(&page_).conversationTexts().report_pending_drafts(),
                [this] { showPendingListSideSheet(); }, nullptr);
        });
    }
    // Passing null empties the holder, so a button from an earlier conversation doesn't stay.
    replaceIn(pendingHost_, pending);
}

void ReportDetailPage::State::refreshBody() {
    const MessageState& state = messageState();
    // After construction or a switch, refreshPage() gets here before onMessageState() has stored
    // any facts, so they are taken from the present state.
    if (!facts_) {
        facts_ = ReportPageFacts::of(state);
    }
    errorStrip_->setVisible(facts_->error.has_value());
    if (facts_->error) {
        errorText_->setText(*facts_->error);
    }
    // An empty list shows the spinner while loading and the empty view otherwise. The rows are
    // cleared as well, so none from before are left in the hidden list layer.
    if (state.messages.isEmpty()) {
        listLayer_->setCurrentWidget(state.isLoading ? listLoading_ : emptyState_);
        listView_->clear();
        listView_->refreshScrollButton();
        return;
    }
    listLayer_->setCurrentWidget(listHost_);
    listView_->rebuild(state);
}

void ReportDetailPage::State::showDragging(bool dragging) {
    // The drop event and dropFiles() both report the end of the same drag; the repeat stops here,
    // so the fade isn't started again.
    if (isDragging_ == dragging) {
        return;
    }
    isDragging_ = dragging;
    fade_->fadeTo(dragging ? draggingOpacity : 1.0);
    dragOverlay_->setVisible(dragging);
    dragOverlay_->raise();
}

void ReportDetailPage::State::dropFiles(const QList<QUrl>& files) {
    showDragging(false);
    QList<QUrl> local;
    for (const QUrl& url : files) {
        // Of a dropped file and a web link only the file is passed on; with web links alone no
        // editor opens.
        if (url.isLocalFile()) {
            local.append(url);
        }
    }
    if (!local.isEmpty()) {
        showSubReportSideSheet(std::nullopt, local);
    }
}

void ReportDetailPage::State::popIfCurrentRoute() {
    if (disposing_ || ScreenSizeUtil::isDesktopSize(&page_)) {
        return;
    }
    Navigator* navigator = Navigator::of(&page_);
    Route* route = Route::of(&page_);
    // The page leaves only if its own route is on top: pop() takes the top route, so with another
    // route above it the wrong one would close.
    if (!navigator || !navigator->canPop() || !route || !route->isCurrent()) {
        return;
    }
    navigator->pop();
}

QCoro::Task<void> ReportDetailPage::State::showSearchSideSheet() {
    // Taken before the wait: the page can go while the sheet is open, and the token is how the
    // code after co_await learns that State is gone. Without a target there is nothing to scroll
    // to.
    const LifetimeToken alive = guard_.token();
    QCoro::Task<std::optional<QString>> showing =
        showMessageSearchSideSheet(&page_, container_, slug_, senderAvatarColor);
    const std::optional<QString> target = co_await showing;
    if (alive && target) {
        scrollToMessageById(*target);
    }
}

void ReportDetailPage::State::showPendingListSideSheet() {
    // The callback can be called after the page is gone, so State is used only behind the token. A
    // chosen draft is handed on to the report editor.
    const LifetimeToken alive = guard_.token();
    QCoro::Task<void> showing = SubReportPendingListSideSheet::open(
        &page_, container_, slug_, [this, alive](const MessageDraft& draft) {
            if (alive) {
                showSubReportSideSheet(draft);
            }
        });
}
