/*
 * Draws the chat history column beside the chat: a balance card, a search field, new and clear
 * actions, and the session list of the selected AI provider. Nearly all state lives in providers
 * of the container; controls write to them or call LlmSessionActions, and listeners lead back to
 * refresh(), which recomputes width, body page and rows from scratch. providerChanged() must run
 * whenever another provider is selected, since it moves the subscription to that provider's
 * history. Rows are painted by a delegate, not built as widgets, so clicks are read from the
 * list's viewport and split by position into opening a session and opening its menu.
 */
#include "features/ask/presentation/widgets/llm_chat_history_sidebar.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/styled_label.h"
#include "common_widget/tables/paginated_list_view.h"
#include "core/logging/dev_log.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/presentation/pages/llm_session_actions.h"
#include "features/ask/presentation/providers/llm_chat_histories_notifier.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/llm_sidebar_providers.h"
#include "features/ask/presentation/widgets/balance_amount_label.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace ask {

namespace {

constexpr QRgb kSidebarBrand = 0xFF1D2AA6;
constexpr QRgb kSidebarDanger = 0xFFEF4444;
// Width of the menu zone at a row's right end. The delegate keeps the title out of it,
// rowClicked() tests against it and openRowMenu() anchors the menu to it, so all three must share
// this value.
constexpr int kSidebarDotsWidth = 36;
constexpr int kSidebarButton = 35;

// Starts empty: retranslate() or refresh() sets the text, so a language change needs no new label.
QLabel* sidebarLabel(const QWidget* context, const AppTextStyle& style, const QColor& color) {
    return styledLabel(QString(), style, color, context);
}

InkIconButton* sidebarRoundButton(const QString& icon, std::function<void()> onTap) {
    auto* button = new InkIconButton(icon);
    button->setCircular(true);
    button->setBoxSize(QSizeF(kSidebarButton, kSidebarButton));
    button->setIconSize(18);
    button->setOnTap(std::move(onTap));
    return button;
}

// `value` is the key that travels through the menu to actionLabel() and handleChatAction().
struct LlmSidebarAction {
    const char* value;
    const char* icon;
};

// The order here is the order in the menu. A new entry also needs a branch in actionLabel(), or
// its bare key is shown, and one in handleChatAction(), or a tap just brings up the "coming soon"
// toast.
constexpr LlmSidebarAction kLlmSidebarActions[] = {
    {"share", "assets/svgs/share_icon.svg"},  {"rename", "assets/svgs/rename_icon.svg"},
    {"pin", "assets/svgs/ai_pin_icon.svg"},   {"archive", "assets/svgs/archive_icon.svg"},
    {"delete", "assets/svgs/trash_icon.svg"},
};

} // namespace

// The rows of the session list: title and id, and which one is open.
class LlmSessionRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A further page is inserted and the open row repainted, so the list keeps its place;
    // anything else starts it over.
    void setRows(QList<ChatHistorySessionModel> rows, std::optional<QString> selected) {
        // The size test comes first because std::equal reads as many new rows as there are old
        // ones. From [A, B], the list [A, B, C] counts as appended, while [A] and [A, C] reset the
        // model. An unchanged list counts as appended too and then inserts nothing.
        const bool appended =
            rows.size() >= rows_.size() && std::equal(rows_.cbegin(), rows_.cend(), rows.cbegin());
        if (!appended) {
            beginResetModel();
            rows_ = std::move(rows);
            selected_ = std::move(selected);
            endResetModel();
            return;
        }
        if (rows.size() > rows_.size()) {
            // Both bounds are inclusive and must be announced before rows_ changes: going from 20
            // to 35 rows inserts 20 to 34.
            beginInsertRows({}, int(rows_.size()), int(rows.size()) - 1);
            rows_ = std::move(rows);
            endInsertRows();
        }
        if (selected != selected_) {
            selected_ = std::move(selected);
            if (!rows_.isEmpty()) {
                // Repaints the whole range, which covers both the row that was open and the one
                // that is now, without searching for either.
                emit dataChanged(index(0), index(int(rows_.size()) - 1));
            }
        }
    }
    const QList<ChatHistorySessionModel>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat list: a valid parent is a row, and rows have no children.
        return parent.isValid() ? 0 : int(rows_.size());
    }
    // Besides the title, UserRole carries the session id that rowClicked() reads, and UserRole + 1
    // tells the delegate whether the row is open. With no session selected the optional is empty
    // and equals no id.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows_.size()) {
            return {};
        }
        const ChatHistorySessionModel& row = rows_.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return row.title;
        case Qt::UserRole:
            return row.id;
        case Qt::UserRole + 1:
            return selected_ == row.id;
        default:
            return {};
        }
    }

private:
    QList<ChatHistorySessionModel> rows_;
    std::optional<QString> selected_;
};

namespace {

// One painted row: the title cut with an ellipsis, the brand tint when open, the menu dots.
class LlmSessionRowDelegate : public QStyledItemDelegate {
public:
    // The owner serves as parent and as the widget whose theme paint() looks up anew each time, so
    // a theme change needs a repaint and no new delegate.
    explicit LlmSessionRowDelegate(QWidget* owner) : QStyledItemDelegate(owner), owner_(owner) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {0, LlmChatHistorySidebar::kRowHeight};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppThemeData& theme = ThemeController::themeOf(owner_);
        // The view uses one painter for its rows, so font, pen, brush and render hint are put back
        // at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Two pixels off the top and bottom leave a gap of 4 px between the washes of neighbouring
        // rows.
        const QRect row = option.rect.adjusted(0, 2, 0, -2);
        QColor wash;
        // The open tint is tested first, so hovering over the open row does not change it. A row
        // that is neither keeps an invalid colour and gets no background.
        if (index.data(Qt::UserRole + 1).toBool()) {
            wash = QColor::fromRgba(kSidebarBrand);
            wash.setAlphaF(0.08);
        } else if (option.state & QStyle::State_MouseOver) {
            wash = theme.colorScheme.onSurface;
            wash.setAlphaF(0.05);
        }
        if (wash.isValid()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(wash);
            painter->drawRoundedRect(row, 8, 8);
        }
        // The title gives up 12 px on the left and the menu zone on the right: in a row 200 px
        // wide it has 152 px and is cut to that.
        const QRect text = row.adjusted(12, 0, -kSidebarDotsWidth, 0);
        painter->setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.2}));
        painter->setPen(theme.colorScheme.onSurface);
        const QString title = painter->fontMetrics().elidedText(index.data().toString(),
                                                                Qt::ElideRight, text.width());
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, title);
        // Puts the 18 px icon 8 px into the menu zone and centres it vertically. For a row from x
        // 0 to 199 the zone starts at 163 and the icon at 171.
        const QRect dots(row.right() - kSidebarDotsWidth + 8, row.center().y() - 9, 18, 18);
        painter->drawPixmap(dots,
                            SvgPixmap::render(QStringLiteral("assets/svgs/three_dots_icon.svg"),
                                              dots.size(), painter->device()->devicePixelRatioF(),
                                              theme.colorScheme.onSurfaceVariant()));
        painter->restore();
    }

private:
    QWidget* owner_;
};

} // namespace

SidebarBalanceBar::SidebarBalanceBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// No value stands for a bar without a fraction, which paintEvent() fills completely with the
// gradient; 0.0 shows the bare track.
void SidebarBalanceBar::setProgress(std::optional<double> progress) {
    progress_ = progress;
    update();
}

// No quota gives no fraction, and a quota of 0 gives an empty bar before the division can be
// reached. Otherwise 30 used of 120 gives 0.25, and 150 of 100 is held at 1.0 so the fill cannot
// pass the bar's end.
std::optional<double> SidebarBalanceBar::progressFor(std::optional<qint64> quota, qint64 used) {
    if (!quota) {
        return std::nullopt;
    }
    if (*quota == 0) {
        return 0.0;
    }
    return std::clamp(double(used) / double(*quota), 0.0, 1.0);
}

void SidebarBalanceBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient brand(0, 0, width(), 0);
    brand.setColorAt(0, QColor::fromRgba(0xFF6A76E6));
    brand.setColorAt(1, QColor::fromRgba(kSidebarBrand));
    if (!progress_) {
        painter.fillRect(rect(), brand);
        return;
    }
    QColor track = ThemeController::themeOf(this).colorScheme.onSurface;
    track.setAlphaF(0.12);
    painter.fillRect(rect(), track);
    // The fill is cut to whole pixels: a quarter of 201 px is 50 px.
    painter.fillRect(QRect(0, 0, int(width() * *progress_), height()),
                     QColor::fromRgba(kSidebarBrand));
}

// Builds both the folded strip and the open column once; refresh() later switches between them.
// Widgets come before the listeners because the callbacks use them.
LlmChatHistorySidebar::LlmChatHistorySidebar(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("llmChatHistorySidebar"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* stack = new QStackedWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(stack);

    // Folded.
    strip_ = new QWidget;
    auto* stripColumn = new QVBoxLayout(strip_);
    stripColumn->setContentsMargins(6, 12, 6, 12);
    // The buttons do not touch the layout. They set the provider, and its listener runs refresh(),
    // so a fold triggered elsewhere takes the same path.
    expand_ = sidebarRoundButton(QStringLiteral("assets/svgs/chevron_right_icon.svg"),
                                 [this] { container_.read(sidebarCollapsedProvider).set(false); });
    expand_->setObjectName(QStringLiteral("sidebarExpand"));
    stripColumn->addWidget(expand_, 0, Qt::AlignHCenter);
    stripColumn->addStretch(1);
    stack->addWidget(strip_);

    // Open.
    expanded_ = new QWidget;
    auto* column = new QVBoxLayout(expanded_);
    column->setContentsMargins(12, 12, 12, 8);
    column->setSpacing(10);

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("sidebarBalanceCard"));
    card->setStyleSheet(
        QStringLiteral("#sidebarBalanceCard { border: 1px solid rgba(128,128,128,70);"
                       " border-radius: 12px; }"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(12, 10, 12, 10);
    cardColumn->setSpacing(8);
    auto* cardRow = new QHBoxLayout;
    cardRow->setSpacing(8);
    cardRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/tk_count_icon.svg"), 18, 18,
                                     QColor::fromRgba(kSidebarBrand)));
    // Cut with an ellipsis: the infinity animation beside it takes 40 px.
    balanceTitle_ = new ElidedLabel;
    balanceTitle_->setFont(AppTheme::font(theme, AppTextStyle{13, 500, 1.2}));
    applyTextColor(balanceTitle_, AppTextColorRole::onSurfaceVariant);
    cardRow->addWidget(balanceTitle_, 1);
    balance_ = new BalanceAmountLabel(std::nullopt, std::nullopt, BalanceAmountLabel::Style{},
                                      nullptr, &container_.timeSource());
    cardRow->addWidget(balance_);
    cardColumn->addLayout(cardRow);
    bar_ = new SidebarBalanceBar;
    cardColumn->addWidget(bar_);
    column->addWidget(card);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    search_ = new CommonSearchField;
    search_->setFieldHeight(38);
    search_->setOnChanged(
        [this](const QString& text) { container_.read(chatSearchQueryProvider).set(text); });
    // Starts with the query the provider already holds, so the field agrees with the filter that
    // refresh() applies.
    search_->setText(container_.read(chatSearchQueryProvider).state());
    searchRow->addWidget(search_, 1);
    collapse_ = sidebarRoundButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"),
                                   [this] { container_.read(sidebarCollapsedProvider).set(true); });
    collapse_->setObjectName(QStringLiteral("sidebarCollapse"));
    searchRow->addWidget(collapse_);
    column->addLayout(searchRow);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/edit.svg"), 18, 18,
                                     theme.colorScheme.onSurface));
        newChatLabel_ = sidebarLabel(this, AppTextStyle{14, 500, 1.2}, theme.colorScheme.onSurface);
        row->addWidget(newChatLabel_);
        auto* well =
            new CommonInkWell(content, [this] { LlmSessionActions::handleNewChat(container_); });
        well->setBorderRadius(8);
        well->setPadding(QMargins(8, 6, 10, 6));
        well->setObjectName(QStringLiteral("sidebarNewChat"));
        newChat_ = well;
        actions->addWidget(newChat_);
    }
    actions->addStretch(1);
    {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/trash_icon.svg"), 14, 14,
                                     QColor::fromRgba(kSidebarDanger)));
        clearPillLabel_ =
            sidebarLabel(this, AppTextStyle{12, 500, 1.2}, QColor::fromRgba(kSidebarDanger));
        row->addWidget(clearPillLabel_);
        auto* well = new CommonInkWell(content, [this] {
            // The task object goes away at the end of the handler while the coroutine runs on. It
            // gets a QPointer because the sidebar may be deleted before the flow ends.
            QCoro::Task<void> flow =
                LlmSessionActions::handleClearSession(container_, QPointer<QWidget>(this));
        });
        well->setBorderRadius(14);
        well->setPadding(QMargins(10, 5, 10, 5));
        auto* pill = new QFrame;
        pill->setObjectName(QStringLiteral("sidebarClearSession"));
        pill->setStyleSheet(QStringLiteral("#sidebarClearSession { background: rgba(239,68,68,24);"
                                           " border-radius: 14px; }"));
        auto* pillLayout = new QHBoxLayout(pill);
        pillLayout->setContentsMargins(0, 0, 0, 0);
        pillLayout->addWidget(well);
        clearPill_ = pill;
        clearPillButton_ = well;
        actions->addWidget(clearPill_);
    }
    column->addLayout(actions);

    heading_ = sidebarLabel(this, AppTextStyle{12, 600, 1.2}, theme.colorScheme.onSurfaceVariant());
    column->addWidget(heading_);

    // Three pages, one visible at a time: the loader, a centred message and the list. refresh()
    // chooses, and bodyMessage(), showsBodyLoader() and shownSessionIds() answer from the page
    // that is current.
    body_ = new QStackedWidget;
    bodyLoader_ = AppLoadingIndicator::centered(30);
    body_->addWidget(bodyLoader_);
    bodyText_ =
        sidebarLabel(this, AppTextStyle{13, 400, 1.3}, theme.colorScheme.onSurfaceVariant());
    bodyText_->setAlignment(Qt::AlignCenter);
    bodyText_->setWordWrap(true);
    body_->addWidget(bodyText_);
    list_ = new PaginatedListView;
    list_->setLoadMoreThreshold(kLoadMoreThreshold);
    model_ = new LlmSessionRowsModel(this);
    list_->setModel(model_);
    list_->view()->setItemDelegate(new LlmSessionRowDelegate(this));
    // Reports moves without a pressed button, which the delegate's hover wash depends on.
    list_->view()->setMouseTracking(true);
    // The open row comes from selectedLlmSessionProvider through the model; a selection kept by
    // the view would be a second, competing state.
    list_->view()->setSelectionMode(QAbstractItemView::NoSelection);
    list_->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An item view gets its mouse events on the viewport, so a filter on the view itself would
    // miss the clicks.
    list_->view()->viewport()->installEventFilter(this);
    list_->view()->viewport()->setAutoFillBackground(false);
    list_->view()->setAttribute(Qt::WA_TranslucentBackground);
    list_->view()->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    list_->setOnLoadMore([this] {
        // A search shows only what is loaded; no further page is fetched meanwhile.
        if (!providerKey_ ||
            !container_.read(chatSearchQueryProvider).state().trimmed().isEmpty()) {
            return;
        }
        auto& entry = container_.read(llmChatHistoriesProvider(*providerKey_));
        QCoro::Task<void> more = entry.notifier().loadMoreSessions();
    });
    // Retries for the provider selected at that moment. During a search refresh() clears the load
    // error, so the retry belongs to the unfiltered list.
    list_->setOnRetry([this] {
        if (providerKey_) {
            auto& entry = container_.read(llmChatHistoriesProvider(*providerKey_));
            QCoro::Task<void> retry = entry.notifier().retryLoadMore();
        }
    });
    body_->addWidget(list_);
    column->addWidget(body_, 1);
    stack->addWidget(expanded_);

    // A new provider needs providerChanged() because the history to listen to changes with it; for
    // the fold, the query and the open session a plain refresh() is enough.
    container_.listen(selectedAiProviderIdProvider, this,
                      [this](const std::optional<QString>&) { providerChanged(); });
    container_.listen(sidebarCollapsedProvider, this, [this](bool) { refresh(); });
    container_.listen(chatSearchQueryProvider, this, [this](const QString& text) {
        // Typing comes back here through the provider. Setting the text only when it differs keeps
        // that echo from rewriting the field under the cursor, while a query set elsewhere still
        // appears.
        if (search_->text() != text) {
            search_->setText(text);
        }
        refresh();
    });
    container_.listen(selectedLlmSessionProvider, this,
                      [this](const std::optional<QString>&) { refresh(); });
    container_.listen(
        botBehaviorResponseProvider, this,
        [this](const AsyncValue<std::optional<BotBehaviorResponse>>&) { refreshBalance(); });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
    retranslate();
    // Reads the current provider, subscribes to its history and does the first fill of balance and
    // list.
    providerChanged();
}

LlmChatHistorySidebar::~LlmChatHistorySidebar() = default;

void LlmChatHistorySidebar::setOnSessionOpened(std::function<void()> onOpened) {
    onOpened_ = std::move(onOpened);
}

void LlmChatHistorySidebar::providerChanged() {
    providerKey_ = container_.read(selectedAiProviderIdProvider).state();
    // Lets go of the old history before any new one is taken, so with no provider selected no
    // earlier subscription is left to call refresh().
    historiesSub_ = ProviderSubscription();
    if (providerKey_) {
        historiesSub_ = container_.listen(llmChatHistoriesProvider(*providerKey_),
                                          [this](const LlmChatHistoriesState&) { refresh(); });
    }
    refreshBalance();
    refresh();
}

void LlmChatHistorySidebar::refreshBalance() {
    std::optional<BotBehaviorProvider> entry;
    const auto& response = container_.read(botBehaviorResponseProvider).state();
    // Two layers can be empty: the request may have no value yet, and its value may itself be an
    // empty optional. In both cases, and when no entry matches the provider, label and bar get no
    // numbers.
    if (providerKey_ && response.hasValue() && response.value()) {
        for (const BotBehaviorProvider& p : response.value()->providers) {
            if (p.provider == *providerKey_) {
                entry = p;
                break;
            }
        }
    }
    balance_->setBalance(entry ? entry->quota : std::nullopt,
                         entry ? entry->remaining : std::nullopt);
    bar_->setProgress(entry ? SidebarBalanceBar::progressFor(entry->quota, entry->used)
                            : std::nullopt);
}

// Recomputes everything shown except the balance and the fixed texts, so any listener may call it
// in any order. The width is 0 outside desktop sizes or without a provider, which hides the
// sidebar while the widget itself stays alive and keeps listening.
void LlmChatHistorySidebar::refresh() {
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    int width = 0;
    if (desktop && providerKey_) {
        width =
            container_.read(sidebarCollapsedProvider).state() ? kCollapsedWidth : kExpandedWidth;
    }
    // Touches the layout only on a real change, since this also runs on each window resize and
    // each letter typed in the search.
    if (width != width_) {
        width_ = width;
        setFixedWidth(width);
        // QStackedWidget makes its pages its children, so the parent of expanded_ is the stack
        // made in the constructor. Wrapping expanded_ in another widget would break this cast.
        auto* stack = static_cast<QStackedWidget*>(expanded_->parentWidget());
        stack->setCurrentWidget(width == kCollapsedWidth ? strip_ : expanded_);
        stack->setVisible(width > 0);
    }
    // Without a key there is no history to read. The rows are cleared so that those of the
    // previous provider do not come back when the sidebar reappears.
    if (!providerKey_) {
        model_->setRows({}, std::nullopt);
        return;
    }
    const LlmChatHistoriesState& state =
        container_.read(llmChatHistoriesProvider(*providerKey_)).state();
    // Trimmed and in lower case on both sides of the match: " Foo " finds "Seafood list", and a
    // query of spaces filters nothing.
    const QString query = container_.read(chatSearchQueryProvider).state().trimmed().toLower();
    QList<ChatHistorySessionModel> shown;
    for (const ChatHistorySessionModel& session : state.sessions) {
        if (query.isEmpty() || session.title.toLower().contains(query)) {
            shown << session;
        }
    }
    // Depends on all loaded sessions, not on the matches, so a search without hits does not take
    // the clear action away.
    clearPill_->setVisible(!state.sessions.isEmpty());
    const AppLocalizations& l = AppLocalizations::orEnglish(this);
    // Loader and error take the body only while no session is loaded; a reload or a failure with
    // sessions present leaves the list in view. After that an empty result means either no chats
    // at all or none that match.
    if (state.isLoading && state.sessions.isEmpty()) {
        body_->setCurrentWidget(bodyLoader_);
        bodyText_->clear();
    } else if (state.error && state.sessions.isEmpty()) {
        bodyText_->setText(*state.error);
        bodyText_->setFont(
            AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 400, 1.3}));
        applyTextColor(bodyText_, AppTextColorRole::error);
        body_->setCurrentWidget(bodyText_);
    } else if (shown.isEmpty()) {
        bodyText_->setText(state.sessions.isEmpty() ? l.askTexts().ask_no_chats_yet()
                                                    : l.askTexts().ask_no_matching_chats());
        applyTextColor(bodyText_, AppTextColorRole::onSurfaceVariant);
        body_->setCurrentWidget(bodyText_);
    } else {
        bodyText_->clear();
        body_->setCurrentWidget(list_);
    }
    model_->setRows(shown, container_.read(selectedLlmSessionProvider).state());
    // No page is fetched during a search, so the list's loading and error marks are taken off and
    // return from the state once the query is empty.
    if (query.isEmpty()) {
        list_->setIsLoadingMore(state.isLoadingMore);
        list_->setLoadMoreError(state.loadMoreError.value_or(QString()));
    } else {
        list_->setIsLoadingMore(false);
        list_->clearLoadMoreError();
    }
}

QString LlmChatHistorySidebar::bodyMessage() const {
    return body_->currentWidget() == bodyText_ ? bodyText_->text() : QString();
}

bool LlmChatHistorySidebar::showsBodyLoader() const {
    return body_->currentWidget() == bodyLoader_;
}

QStringList LlmChatHistorySidebar::shownSessionIds() const {
    QStringList ids;
    // The model may hold rows while another page is in front, so ids are reported just for a
    // visible list.
    if (body_->currentWidget() != list_) {
        return ids;
    }
    for (const ChatHistorySessionModel& row : model_->rows()) {
        ids << row.id;
    }
    return ids;
}

// The rectangle is in viewport coordinates. An id that is not among the shown rows gives a null
// rectangle, which openRowMenu() checks for.
QRect LlmChatHistorySidebar::rowRect(const QString& sessionId) const {
    const auto& rows = model_->rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].id == sessionId) {
            return list_->view()->visualRect(model_->index(i));
        }
    }
    return {};
}

// The title is looked up among the shown rows and stays empty for an id that is not there; the
// session is opened all the same.
void LlmChatHistorySidebar::tapRow(const QString& sessionId) {
    QString title;
    for (const ChatHistorySessionModel& row : model_->rows()) {
        if (row.id == sessionId) {
            title = row.title;
        }
    }
    QPointer<LlmChatHistorySidebar> self(this);
    // Captures nothing on purpose: captures live in the lambda object, which is gone when tapRow()
    // returns, while parameters taken by value are kept in the coroutine. The container is passed
    // by reference and must outlive the opening.
    auto open = [](ProviderContainer& container, QPointer<LlmChatHistorySidebar> sidebar,
                   QString id, QString title) -> QCoro::Task<void> {
        QCoro::Task<bool> opening =
            LlmSessionActions::openSession(container, QPointer<QWidget>(sidebar), id, title);
        const bool opened = co_await opening;
        // The sidebar may have been deleted during the wait, so the pointer is tested again before
        // the callback is used.
        if (opened && sidebar && sidebar->onOpened_) {
            sidebar->onOpened_();
        }
    };
    QCoro::Task<void> task = open(container_, self, sessionId, title);
}

// Closes a menu that is still open, so one row menu is up at a time, and returns the new one.
CommonPopupMenu* LlmChatHistorySidebar::openRowMenu(const QString& sessionId) {
    if (menu_) {
        menu_->close();
    }
    const QRect row = rowRect(sessionId);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* menu = new CommonPopupMenu(8, this);
    for (const LlmSidebarAction& action : kLlmSidebarActions) {
        const QString value = QString::fromLatin1(action.value);
        const QColor color = value == QLatin1String("delete") ? QColor::fromRgba(kSidebarDanger)
                                                              : theme.colorScheme.onSurface;
        menu->addItem(new CommonPopupMenuItem(color, actionLabel(this, value),
                                              QString::fromLatin1(action.icon), value, color));
    }
    // The id is captured by value because the rows can change while the menu is open; a row number
    // could then point at another session.
    connect(menu, &CommonPopupMenu::selected, this, [this, sessionId](const QVariant& value) {
        handleChatAction(value.toString(), sessionId);
    });
    connect(menu, &CommonPopupMenu::closed, menu, &QObject::deleteLater);
    menu_ = menu;
    // Opens below the row at the left edge of its menu zone, or at the viewport's top left corner
    // when the row is not shown.
    const QPoint anchor =
        row.isValid() ? QPoint(row.right() - kSidebarDotsWidth, row.bottom()) : QPoint(0, 0);
    menu->popupAt(list_->view()->viewport()->mapToGlobal(anchor));
    return menu;
}

QString LlmChatHistorySidebar::actionLabel(const QWidget* context, const QString& action) {
    const AppLocalizations& l = AppLocalizations::orEnglish(context);
    if (action == QLatin1String("share")) {
        return l.share();
    }
    if (action == QLatin1String("rename")) {
        return l.askTexts().ask_rename();
    }
    if (action == QLatin1String("pin")) {
        return l.askTexts().ask_pin_chat();
    }
    if (action == QLatin1String("archive")) {
        return l.askTexts().ask_archive();
    }
    if (action == QLatin1String("delete")) {
        return l.askTexts().ask_delete();
    }
    // An unknown key is returned as it is, so a menu entry is not left blank.
    return action;
}

// Delete alone starts a flow, with a confirmation. The other keys answer with a toast made of the
// action's label and the "coming soon" suffix.
void LlmChatHistorySidebar::handleChatAction(const QString& action, const QString& sessionId) {
    devLog(QStringLiteral("Chat action: ") + action + QStringLiteral(" for session ") + sessionId,
           LlmSessionActions::logName);
    if (action == QLatin1String("delete")) {
        QCoro::Task<void> flow =
            LlmSessionActions::confirmDeleteSession(container_, QPointer<QWidget>(this), sessionId);
        return;
    }
    AppToast::show(actionLabel(this, action) +
                   AppLocalizations::orEnglish(this).askTexts().ask_coming_soon_suffix());
}

void LlmChatHistorySidebar::rowClicked(const QPoint& viewportPos) {
    const QModelIndex index = list_->view()->indexAt(viewportPos);
    if (!index.isValid()) {
        return;
    }
    const QString id = index.data(Qt::UserRole).toString();
    const QRect rect = list_->view()->visualRect(index);
    // For a row from x 0 to 199, a click at 163 or beyond opens the menu and one at 162 opens the
    // session, which matches where the painted title ends.
    if (viewportPos.x() >= rect.right() - kSidebarDotsWidth) {
        openRowMenu(id);
    } else {
        tapRow(id);
    }
}

bool LlmChatHistorySidebar::eventFilter(QObject* watched, QEvent* event) {
    // The desktop test in refresh() depends on the window's size, and this widget gets no event of
    // its own when just the window grows or shrinks.
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        refresh();
    } else if (watched == list_->view()->viewport() &&
               event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            rowClicked(mouse->position().toPoint());
            // Stops the release here, so the view does not handle the same click as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Moves the resize filter to the window the sidebar now sits in. The early return spares a refresh
// on each Show within the same window; the old filter is removed so that a former window no longer
// triggers one.
void LlmChatHistorySidebar::watchWindow() {
    QWidget* top = window();
    if (top == watchedWindow_) {
        return;
    }
    if (watchedWindow_) {
        watchedWindow_->removeEventFilter(this);
    }
    watchedWindow_ = top;
    // While the sidebar is itself the top-level widget there is no other window to watch.
    if (top && top != this) {
        top->installEventFilter(this);
    }
    refresh();
}

bool LlmChatHistorySidebar::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // ParentChange reaches just the widget whose own parent changed. Show also covers the case
    // where an ancestor was moved into another window.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        watchWindow();
    }
    return handled;
}

void LlmChatHistorySidebar::paintEvent(QPaintEvent*) {
    if (width_ <= 0) {
        return;
    }
    QPainter painter(this);
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    painter.fillRect(rect(), scheme.surface);
    QColor line = scheme.outlineVariant();
    line.setAlphaF(scheme.isDark() ? 0.25 : 0.15);
    // A hairline one pixel wide on the right edge separates the sidebar from the chat.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), line);
}

// Sets the fixed texts. The body message is not among them, because refresh() picks it from the
// state; a language change therefore needs both calls.
void LlmChatHistorySidebar::retranslate() {
    const AppLocalizations& l = AppLocalizations::orEnglish(this);
    balanceTitle_->setFullText(l.askTexts().ask_balance_token_count());
    search_->setHintText(l.search());
    collapse_->setToolTip(l.askTexts().ask_collapse_sidebar());
    expand_->setToolTip(l.askTexts().ask_expand_sidebar());
    newChatLabel_->setText(l.askTexts().ask_new_chat());
    clearPillLabel_->setText(l.askTexts().ask_clear_session());
    heading_->setText(l.askTexts().ask_chat_history());
}

void LlmChatHistorySidebar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        refresh();
    }
}

} // namespace ask
