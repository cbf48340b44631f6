/*
 * Searches chats, clients and reports at once and shows the hits as three titled sections on one
 * scrolling page. Typed text is stored in a query holder and sent to one search notifier per list;
 * any change of the query or of a search state leads to rebuild(), which picks the single face to
 * show. Titles, models, list views and keys share the index order chat, client, report, and the
 * code relies on it throughout. A tapped row opens as a pushed page through the navigator.
 */
#include "features/conversation/presentation/pages/chat_search_page.h"

#include "common_widget/images/image_cache_provider.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_avatar_images.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/conversation/presentation/pages/chat_report_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/conversation_confidentiality_notifier.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/providers/conversation_search_notifier.h"
#include "features/conversation/presentation/report/pages/report_detail_page.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_item.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_model.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_views.h"
#include "features/conversation/presentation/widgets/invitation_accept_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

// Holds the text exactly as typed; rebuild() trims it before use.
const NotifierProvider<ValueNotifier<QString>> chatSearchQueryProvider({.name = "chatSearchQuery",
                                                                        .autoDispose = true});

namespace {

// Opaque ARGB values; the alpha byte is masked off where they are written into the style sheet.
constexpr QRgb kChatSearchSectionText = 0xFF1D2AA6;
constexpr QRgb kChatSearchSectionBand = 0xFFEBEDFF;

} // namespace

ChatSearchPage::ChatSearchPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("chatSearchPage"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const AppThemeData& theme = ThemeController::themeOf(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CommonAppBar(texts.search(), this));
    field_ = new CommonSearchField(this);
    field_->setHintText(texts.search());
    field_->setOnChanged([this](const QString& text) { onSearchChanged(text); });
    auto* fieldBox = new QWidget(this);
    auto* fieldLayout = new QVBoxLayout(fieldBox);
    fieldLayout->setContentsMargins(16, 12, 16, 12);
    fieldLayout->addWidget(field_);
    column->addWidget(fieldBox);
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    // A plain QWidget paints no background of its own, so the palette colour set below would not
    // show without this.
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, theme.colors.divider);
    divider->setPalette(palette);
    column->addWidget(divider);

    auto* bodyHost = new QWidget(this);
    // Holds the faces of the page, of which one is visible at a time. The error view is not among
    // the ones added here, as rebuild() creates it when first needed.
    body_ = new QStackedLayout(bodyHost);
    column->addWidget(bodyHost, 1);
    const QColor hint = theme.colorScheme.onSurfaceVariant();
    idle_ = new QWidget(bodyHost);
    auto* idleLayout = new QVBoxLayout(idle_);
    idleLayout->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/search.svg"), 56, 56, hint, idle_), 0,
        Qt::AlignCenter);
    body_->addWidget(idle_);
    loading_ = AppLoadingIndicator::centered(35, bodyHost);
    body_->addWidget(loading_);
    noResults_ = new QWidget(bodyHost);
    auto* noneLayout = new QVBoxLayout(noResults_);
    noneLayout->addStretch(1);
    noneLayout->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/search_off.svg"), 56, 56, hint, noResults_), 0,
        Qt::AlignHCenter);
    noneLayout->addSpacing(16);
    auto* none = new QLabel(texts.storage_no_results(), noResults_);
    none->setAlignment(Qt::AlignCenter);
    none->setFont(AppTheme::font(theme, AppTextStyle{15, 400, 1.2}));
    noneLayout->addWidget(none);
    noneLayout->addStretch(1);
    body_->addWidget(noResults_);

    auto* scroll = new QScrollArea(bodyHost);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the host follow the width of the viewport, while its height comes from the sections, so
    // long results scroll here as one column.
    scroll->setWidgetResizable(true);
    results_ = scroll;
    auto* resultsHost = new QWidget(scroll);
    resultsLayout_ = new QVBoxLayout(resultsHost);
    resultsLayout_->setContentsMargins(0, 0, 0, 0);
    resultsLayout_->setSpacing(0);
    const std::array<QString, 3> titles{texts.conversationTexts().chat_search_all_chats(),
                                        texts.conversationTexts().chat_search_all_clients(),
                                        texts.conversationTexts().chat_search_all_reports()};
    for (int i = 0; i < 3; ++i) {
        auto* title = new QLabel(titles[i], resultsHost);
        title->setObjectName(QStringLiteral("chatSearchSection"));
        title->setContentsMargins(16, 12, 16, 6);
        title->setFont(AppTheme::font(theme, AppTextStyle{12, 600, 1.2}));
        // The mask and the six-digit, zero-padded format produce #RRGGBB: 0xFF1D2AA6 becomes
        // 1d2aa6. Without the padding a colour with a small red part would lose its leading
        // digits.
        title->setStyleSheet(QStringLiteral("QLabel { color: #%1; background: #%2; }")
                                 .arg(kChatSearchSectionText & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                 .arg(kChatSearchSectionBand & 0xFFFFFF, 6, 16, QLatin1Char('0')));
        titles_[i] = title;
        resultsLayout_->addWidget(title);
        models_[i] = new ConversationListModel(this);
        // Index 2 is the report section, as in keys(); the tap handler below uses the same test.
        models_[i]->setReportMode(i == 2);
        models_[i]->setLabels(texts.conversationTexts().reactor_you(),
                              texts.conversationTexts().chat_report_new_invitation());
        auto* rows = new QListView(resultsHost);
        rows->setModel(models_[i]);
        auto* delegate = new ConversationListItem(rows);
        // Created in the first pass and shared by the three lists, with the page as its parent.
        if (!avatarImages_) {
            avatarImages_ = new ConversationAvatarImages(container_.read(imageCacheProvider), this);
        }
        delegate->setAvatarImages(avatarImages_);
        // Rows are painted by the delegate and are not widgets, so an image that arrives later
        // shows only after the viewport is repainted. qOverload<>() picks the update() without
        // arguments.
        connect(avatarImages_, &ConversationAvatarImages::changed, rows->viewport(),
                qOverload<>(&QWidget::update));
        rows->setItemDelegate(delegate);
        rows->setFrameShape(QFrame::NoFrame);
        rows->setUniformItemSizes(true);
        // Rows are only tapped, never kept selected; clicked() is still emitted without selection.
        rows->setSelectionMode(QAbstractItemView::NoSelection);
        // The lists must not scroll by themselves: rebuild() gives each the full height of its
        // rows and the surrounding scroll area does the moving.
        rows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(rows, &QListView::clicked, this, [this, i](const QModelIndex& index) {
            if (index.isValid()) {
                onTap(models_[i]->at(index.row()), i == 2);
            }
        });
        sections_[i] = rows;
        resultsLayout_->addWidget(rows);
    }
    resultsLayout_->addStretch(1);
    // Comes after the host has its layout, as QScrollArea requires; the scroll area then owns the
    // host.
    scroll->setWidget(resultsHost);
    body_->addWidget(results_);

    // Each search reports on its own, so one typed text can cause several rebuilds; the loading
    // face stays until the last of the three has settled.
    for (const ConversationListKey& key : keys()) {
        container_.listen(conversationSearchProvider(key), this,
                          [this](const ConversationSearchState&) { rebuild(); });
    }
    container_.listen(chatSearchQueryProvider, this, [this](const QString&) { rebuild(); });
    // The set is read once, as it stands while the page is being built.
    const QSet<QString>& confidential =
        container_.read(conversationConfidentialityProvider).state();
    for (ConversationListModel* model : models_) {
        model->setConfidentialSlugs(confidential);
    }
    // The loaded lists are what an offline search filters.
    QTimer::singleShot(0, this, [this] {
        // Runs on the next turn of the event loop, after the constructor has returned, and not at
        // all if the page is destroyed before that.
        for (const ConversationListKey& key : keys()) {
            QCoro::Task<void> loading =
                container_.read(conversationListProvider(key)).ensureLoaded();
            Q_UNUSED(loading);
        }
    });
    // Sets the first face, as the listeners above act on changes.
    rebuild();
}

ChatSearchPage::~ChatSearchPage() = default;

// The order is a contract: index 0 is chat, 1 client and 2 report, matching the titles, models and
// sections. The company is read on each call, and only the chat and report keys carry it.
std::array<ConversationListKey, 3> ChatSearchPage::keys() const {
    const QString companyId = container_.read(socketCheckCompanyIdProvider);
    return {ConversationListKey{companyId, ConversationListType::chat},
            ConversationListKey{QString(), ConversationListType::client},
            ConversationListKey{companyId, ConversationListType::report}};
}

// The query is stored before the searches start, so rebuild() measures their states against the
// new text and shows loading until they have caught up. A blank text is passed on to the searches
// too, while the page itself turns idle.
void ChatSearchPage::onSearchChanged(const QString& text) {
    container_.read(chatSearchQueryProvider).set(text);
    runSearch(text);
}

// Leaves the stored query alone, which lets the error view use it to retry.
void ChatSearchPage::runSearch(const QString& text) {
    for (const ConversationListKey& key : keys()) {
        container_.read(conversationSearchProvider(key)).search(text);
    }
}

QStringList ChatSearchPage::sectionTitles() const {
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        // Hidden flags are updated only when results are shown, so under another face they still
        // describe an earlier search; hence the check of the face. isHidden() asks about the
        // label's own flag and also works before the page is on screen, where isVisible() would be
        // false.
        if (face_ == Face::results && !titles_[i]->isHidden()) {
            shown << static_cast<QLabel*>(titles_[i])->text();
        }
    }
    return shown;
}

// `index` runs from 0 to 2 in the order of keys(). Gives null when the section has no hits or the
// page shows another face.
QListView* ChatSearchPage::section(int index) const {
    return face_ == Face::results && !sections_.at(index)->isHidden() ? sections_.at(index)
                                                                      : nullptr;
}

QWidget* ChatSearchPage::currentView() const {
    return body_->currentWidget();
}

// Picks the face in a fixed order: idle for a blank query, loading until the three searches have
// settled, then error, no results or results. The order matters, since a later test relies on the
// earlier ones having failed: "no results" is only true once nothing is still running.
void ChatSearchPage::rebuild() {
    const QString query = container_.read(chatSearchQueryProvider).state().trimmed();
    if (query.isEmpty()) {
        face_ = Face::idle;
        body_->setCurrentWidget(idle_);
        return;
    }
    std::array<const ConversationSearchState*, 3> states{};
    const std::array<ConversationListKey, 3> listKeys = keys();
    bool settled = true;
    bool anyResults = false;
    std::optional<QString> firstError;
    for (int i = 0; i < 3; ++i) {
        states[i] = &container_.read(conversationSearchProvider(listKeys[i])).state();
        // A state counts only if it belongs to the current query. After typing " ann " the query
        // is "ann"; a finished search that still holds "an" keeps the page loading, so hits for
        // the older text are not shown as an answer to the new one.
        settled = settled && states[i]->query == query && !states[i]->isSearching;
        anyResults = anyResults || !states[i]->results.isEmpty();
        // Keeps the first error in the order chat, client, report; later ones are dropped.
        if (!firstError && states[i]->error) {
            firstError = states[i]->error;
        }
    }
    if (!settled) {
        face_ = Face::loading;
        body_->setCurrentWidget(loading_);
        return;
    }
    // An error takes the page only when no list has a hit. If the chat search fails but two
    // clients match, the client section is shown and the error is not.
    if (!anyResults && firstError) {
        face_ = Face::error;
        if (!error_ || errorShown_ != *firstError) {
            delete error_;
            errorShown_ = *firstError;
            error_ = new ConversationErrorView(
                *firstError, [this, query] { runSearch(query); }, body_->parentWidget());
            body_->addWidget(error_);
        }
        body_->setCurrentWidget(error_);
        return;
    }
    if (!anyResults) {
        face_ = Face::noResults;
        body_->setCurrentWidget(noResults_);
        return;
    }
    face_ = Face::results;
    for (int i = 0; i < 3; ++i) {
        models_[i]->setRows(states[i]->results);
        // A section without hits disappears together with its title, so no heading stands above an
        // empty list.
        const bool shown = !states[i]->results.isEmpty();
        titles_[i]->setVisible(shown);
        sections_[i]->setVisible(shown);
        // Makes room for exactly its rows, so five hits give five times kRowHeight and nothing is
        // left for the list to scroll. This relies on the delegate drawing each row at that
        // height.
        sections_[i]->setFixedHeight(int(states[i]->results.size()) *
                                     ConversationListItem::kRowHeight);
    }
    body_->setCurrentWidget(results_);
}

// The report test comes first, so a report opens its detail page even when the participant status
// is pending; a pending chat or client leads to the invitation instead. The selection holders of
// the chat section are not written here: the conversation is handed to the page directly.
void ChatSearchPage::onTap(const Conversation& conversation, bool report) {
    QWidget* page = nullptr;
    if (report) {
        page = new ReportDetailPage(container_, conversation.slug,
                                    conversation.isChatRoleParticipant, conversation);
    } else if (conversation.participantStatus == ParticipantStatus::pending) {
        page = new InvitationAcceptView(
            container_, conversation,
            InvitationAcceptView::chatListKeyFor(container_.read(socketCheckCompanyIdProvider),
                                                 conversation));
    } else {
        // Goes through the factory provider, so the detail is made the same way as in the chat
        // section; pushedAsRoute tells it that it stands on the stack as a page of its own.
        page = container_.read(chatDetailPaneFactoryProvider)
                   .create(container_,
                           ChatDetailPage::Args{.slug = conversation.slug,
                                                .isExternal = conversation.isExternalEnabled,
                                                .conversation = conversation,
                                                .collectionId = conversation.collectionId,
                                                .pushedAsRoute = true},
                           nullptr);
    }
    // The page was made without a parent, so when there is no navigator to take it, it has to be
    // deleted here or it would leak.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->push(new PageRoute(page, QStringLiteral("chat-search-result")));
    } else {
        delete page;
    }
}
