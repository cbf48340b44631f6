/*
 * Lists the token usage of members with a search field and a role filter, as a paged table on
 * desktop and as a card list that loads more on smaller windows. User actions go to the list
 * provider, and its state comes back through apply(), which picks a loading, error or empty view
 * or one of the two rosters. showContent() exchanges that view in listArea_ and clears all
 * pointers into the old one. buildBody() leaves the list area empty, so apply() has to follow it.
 */
#include "features/token_management/presentation/pages/token_usage_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/tables/reusable_table.h"
#include "features/role_permission/presentation/offered/position_typeahead.h"
#include "features/token_management/presentation/widgets/member_token_usage_side_sheet.h"
#include "features/token_management/presentation/widgets/token_usage_card.h"
#include "features/token_management/presentation/widgets/token_usage_labels.h"
#include "features/token_management/presentation/widgets/token_usage_meter.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/token_amount_formatter.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const TokenManagementTexts& textsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).tokenManagementTexts();
}

// Without a colour the label keeps its palette. The parent also serves to find the theme.
QLabel* label(const QString& text, int size, int weight, QWidget* parent,
              std::optional<QColor> color = std::nullopt) {
    auto* shown = new QLabel(text, parent);
    const AppThemeData& theme = ThemeController::themeOf(parent);
    shown->setFont(AppTheme::font(theme, AppTextStyle{size, weight, 1.2}));
    if (color) {
        QPalette palette = shown->palette();
        palette.setColor(QPalette::WindowText, *color);
        shown->setPalette(palette);
    }
    return shown;
}

// Two lines, each cut with an ellipsis: the first in the text colour, the second muted.
void paintTwoLines(QPainter& painter, const QRectF& rect, const QString& first,
                   const QString& second, const AppThemeData& theme) {
    const QFont top = AppTheme::font(theme, AppTextStyle{14, 500, 1.0});
    const QFont bottom = AppTheme::font(theme, AppTextStyle{12, 400, 1.0});
    const QFontMetricsF topMetrics(top);
    const QFontMetricsF bottomMetrics(bottom);
    // The pair is centred as one block: with line heights of 17 and 15 the total is 17 + 4 + 15 =
    // 36, so in a rect 58 high the first line starts 11 below the top.
    const double total = topMetrics.height() + 4 + bottomMetrics.height();
    const double y = rect.top() + (rect.height() - total) / 2;
    painter.setFont(top);
    painter.setPen(theme.colorScheme.onSurface);
    painter.drawText(QRectF(rect.left(), y, rect.width(), topMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     topMetrics.elidedText(first, Qt::ElideRight, rect.width()));
    painter.setFont(bottom);
    painter.setPen(token_colors::tokenMutedTextColor(theme));
    painter.drawText(
        QRectF(rect.left(), y + topMetrics.height() + 4, rect.width(), bottomMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        bottomMetrics.elidedText(second, Qt::ElideRight, rect.width()));
}

} // namespace

// desktop_ is set before buildBody() reads it, and the body is built before the listener starts,
// since apply() needs listArea_.
TokenUsagePage::TokenUsagePage(ProviderContainer& container, bool embedded, QWidget* parent)
    : QWidget(parent), container_(container), embedded_(embedded) {
    setObjectName(QStringLiteral("tokenUsagePage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("tokenUsageBody"));
    if (embedded_) {
        outer->addWidget(body_);
    } else {
        auto* scaffold = new CommonScaffold(body_);
        scaffold->setAppBar(new CommonAppBar(textsOf(this).token_usage_title()));
        outer->addWidget(scaffold);
    }
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    buildBody();
    list_ = container_.listen(tokenUsageListProvider,
                              [this](const TokenUsageListState& state) { apply(state); });
    // Draws the state the provider already has, without waiting for a change.
    apply(container_.read(tokenUsageListProvider).state());
}

TokenUsagePage::~TokenUsagePage() = default;

// Null while the phone list or a loading, error or empty view is shown. showDesktop() takes null
// as the sign that it has to build the table.
ReusableTable* TokenUsagePage::table() const {
    if (!content_) {
        return nullptr;
    }
    return content_->findChild<ReusableTable*>(QStringLiteral("tokenUsageTable"));
}

void TokenUsagePage::buildBody() {
    // A new body: the old one's controls and the list go with it.
    delete body_->layout();
    // deleteLater() keeps the list of children stable during the loop, and hiding covers the time
    // until the event loop deletes them.
    for (QObject* child : body_->children()) {
        if (child->isWidgetType()) {
            child->deleteLater();
            static_cast<QWidget*>(child)->hide();
        }
    }
    // The old content goes with the old body. With these cleared, the next apply() finds neither
    // table nor card list and builds a new one.
    content_ = nullptr;
    pagination_ = nullptr;
    roster_ = nullptr;
    shownGeneration_ = -1;
    shown_.clear();
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(embedded_ ? 0 : 16, embedded_ ? 0 : 12, embedded_ ? 0 : 16, 0);
    layout->setSpacing(0);
    const TokenManagementTexts& texts = textsOf(this);
    auto* heading = new QWidget(body_);
    auto* headingLayout = new QVBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    headingLayout->setSpacing(4);
    // The title is left out only on a small pushed page, where the app bar already carries it.
    if (desktop_ || embedded_) {
        QLabel* title = label(texts.token_usage_title(), 16, 600, heading);
        title->setObjectName(QStringLiteral("tokenUsageTitle"));
        headingLayout->addWidget(title);
    }
    QLabel* subtitle = label(texts.token_usage_subtitle(), 12, 400, heading);
    subtitle->setObjectName(QStringLiteral("tokenUsageSubtitle"));
    subtitle->setWordWrap(true);
    headingLayout->addWidget(subtitle);
    QWidget* filters = buildFilterBar();
    // On desktop the heading takes the width left beside a filter bar of fixed width; otherwise
    // the two are stacked.
    if (desktop_) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(heading, 1, Qt::AlignVCenter);
        filters->setFixedWidth(filterBarWidth);
        row->addWidget(filters, 0, Qt::AlignBottom);
        layout->addLayout(row);
    } else {
        layout->addWidget(heading);
        layout->addSpacing(12);
        layout->addWidget(filters);
    }
    layout->addSpacing(16);
    // Holds the one view that showContent() exchanges, so heading and filters stay untouched when
    // the list changes.
    listArea_ = new QVBoxLayout;
    listArea_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(listArea_, 1);
}

QWidget* TokenUsagePage::buildFilterBar() {
    auto* bar = new QWidget(body_);
    bar->setObjectName(QStringLiteral("tokenUsageFilterBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    search_ = new CommonTextField(bar);
    search_->setObjectName(QStringLiteral("tokenUsageSearch"));
    search_->setHintText(textsOf(this).token_search_name());
    search_->setAccessibleName(textsOf(this).token_search_name());
    search_->setPrefixIcon(new CommonSvg(QStringLiteral("assets/svgs/search.svg"), 18, 18));
    search_->setFieldHeight(40);
    connect(search_, &CommonTextField::changed, this,
            [this](const QString& text) { container_.read(tokenUsageListProvider).search(text); });
    PositionTypeaheadOptions options;
    options.showLabel = true;
    options.height = 40;
    // Clearing sends nullopt, which stands for no role filter, whereas a pick sends the role's id.
    options.onCleared = [this] {
        container_.read(tokenUsageListProvider).selectRole(std::nullopt);
    };
    position_ = new PositionTypeahead(
        container_,
        [this](const QString& roleId) {
            container_.read(tokenUsageListProvider).selectRole(roleId);
        },
        options, bar, &container_.timeSource());
    position_->setObjectName(QStringLiteral("tokenUsagePositionFilter"));
    // Stretch factors: a bar 429 wide less the gap of 4 leaves 425, which gives 230 to the search
    // and 195 to the position, minimum sizes permitting.
    row->addWidget(search_, 230, Qt::AlignBottom);
    row->addWidget(position_, 195, Qt::AlignBottom);
    return bar;
}

// Callers must set pagination_, roster_ and cards_ after this call, because it clears them.
void TokenUsagePage::showContent(QWidget* content) {
    if (content_ == content) {
        return;
    }
    // The change may start from a click on a retry button inside the old content. Deferred
    // deletion keeps that button alive until its handler has returned.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    pagination_ = nullptr;
    roster_ = nullptr;
    cards_ = nullptr;
    footer_ = nullptr;
    // With no cards and generation -1, the next phone list counts as new and is filled from the
    // start.
    shownCards_ = 0;
    shownGeneration_ = -1;
    if (content_) {
        listArea_->addWidget(content_, 1);
    }
}

// Loading, error and empty views appear only when there are no members. With members at hand the
// roster stays on screen during a reload.
void TokenUsagePage::apply(const TokenUsageListState& state) {
    const TokenManagementTexts& texts = textsOf(this);
    if (state.members.isEmpty()) {
        shown_.clear();
        auto* centre = new QWidget;
        auto* layout = new QVBoxLayout(centre);
        layout->setAlignment(Qt::AlignCenter);
        // Loading comes before an error, and an error before the empty text, so a retry shows the
        // indicator even if an old error is still set.
        if (state.isLoading) {
            centre->setObjectName(QStringLiteral("tokenUsageLoading"));
            layout->addWidget(new AppLoadingIndicator(35, 3), 0, Qt::AlignCenter);
        } else if (state.error) {
            centre->setObjectName(QStringLiteral("tokenUsageError"));
            // The page is the parent just for the theme; addWidget() moves the label into the
            // centre widget, with which it is deleted.
            QLabel* message = label(*state.error, 13, 400, this,
                                    ThemeController::themeOf(this).colorScheme.error);
            message->setAlignment(Qt::AlignCenter);
            message->setWordWrap(true);
            layout->addWidget(message);
            layout->addSpacing(8);
            auto* retry = new QPushButton(texts.token_retry());
            retry->setObjectName(QStringLiteral("tokenUsageRetry"));
            retry->setFlat(true);
            connect(retry, &QPushButton::clicked, this,
                    [this] { container_.read(tokenUsageListProvider).refresh(); });
            layout->addWidget(retry, 0, Qt::AlignCenter);
        } else {
            centre->setObjectName(QStringLiteral("tokenUsageEmpty"));
            // Tells a search or filter without a match apart from a list that has no members at
            // all.
            QLabel* empty = label(state.isFiltered() ? texts.token_no_members_match()
                                                     : texts.token_no_members_yet(),
                                  14, 400, this);
            empty->setObjectName(QStringLiteral("tokenUsageEmptyText"));
            empty->setAlignment(Qt::AlignCenter);
            layout->addWidget(empty);
        }
        showContent(centre);
        return;
    }
    if (desktop_) {
        showDesktop(state);
    } else {
        showMobile(state);
    }
}

// Builds table and pager once and afterwards only feeds them, so a new page of members does not
// replace the widgets.
void TokenUsagePage::showDesktop(const TokenUsageListState& state) {
    ReusableTable* shownTable = table();
    if (!shownTable) {
        const TokenManagementTexts& texts = textsOf(this);
        auto* roster = new QWidget;
        roster->setObjectName(QStringLiteral("tokenUsageDesktopRoster"));
        auto* layout = new QVBoxLayout(roster);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        QList<HorizontalHeaderModel> headers;
        const struct {
            QString title;
            int flex;
            Qt::Alignment alignment;
        } columns[] = {
            {texts.token_column_no(), 7, Qt::AlignCenter},
            {texts.token_column_member(), 20, Qt::AlignLeft | Qt::AlignVCenter},
            {texts.token_column_role_department(), 24, Qt::AlignLeft | Qt::AlignVCenter},
            {texts.token_usage_title(), 20, Qt::AlignLeft | Qt::AlignVCenter},
            {texts.token_column_monthly_limit(), 18, Qt::AlignLeft | Qt::AlignVCenter},
            {texts.token_column_action(), 14, Qt::AlignCenter},
        };
        for (const auto& column : columns) {
            HorizontalHeaderModel header;
            header.title = column.title;
            header.isExpanded = true;
            header.flex = column.flex;
            header.alignment = column.alignment;
            headers.append(header);
        }
        // The row builder reads shown_ when it is called, so new members need only a refresh and
        // no new table.
        shownTable = new ReusableTable(
            headers,
            [this](int row) {
                QList<TableCell> cells;
                // An index outside shown_ gives a row without cells instead of an access past the
                // end.
                if (row < 0 || row >= shown_.size()) {
                    return cells;
                }
                // A copy, because the paint and tap callbacks below live on after shown_ has been
                // replaced.
                const MemberTokenUsage member = shown_[row];
                const AppThemeData& theme = ThemeController::themeOf(this);
                const TokenManagementTexts& texts = textsOf(this);
                const TokenUsageListState& now = container_.read(tokenUsageListProvider).state();
                // Numbering runs on across pages: with a startIndex of 21 the first row reads
                // "21." and the third "23.".
                TableCell number = TableCell::ofText(QString::number(now.startIndex + row) + u'.');
                number.alignment = Qt::AlignCenter;
                cells.append(number);
                TableCell who;
                // The painted name may be cut with an ellipsis, and the tooltip gives it in full.
                who.tooltip = member.name;
                who.paint = [this, member](QPainter& painter, const QRectF& rect) {
                    // Looked up at paint time, so the cell follows a theme change without being
                    // built again.
                    const AppThemeData& theme = ThemeController::themeOf(this);
                    paintTwoLines(painter, rect, member.name, member.email, theme);
                };
                cells.append(who);
                TableCell role;
                const QString department = member.department.value_or(texts.token_no_department());
                role.paint = [this, member, department](QPainter& painter, const QRectF& rect) {
                    const AppThemeData& theme = ThemeController::themeOf(this);
                    paintTwoLines(painter, rect, member.role, department, theme);
                };
                cells.append(role);
                TableCell meter;
                // Unlimited is tested first, then the quota: 42 percent used reads "42%", and a
                // member with neither gets the no-quota text.
                const QString pill =
                    member.isUnlimited()
                        ? texts.token_unlimited()
                        : (member.hasQuota() ? QString::number(member.usedPercent()) + u'%'
                                             : texts.token_no_quota());
                meter.paint = [this, member, pill](QPainter& painter, const QRectF& rect) {
                    const AppThemeData& theme = ThemeController::themeOf(this);
                    // A member with a quota or without limit needs 17 more than one with no quota.
                    // If the first part is 21, the meter is 38 high and starts 10 below the top of
                    // a cell of 58.
                    const double height =
                        TokenUsageMeter::rowHeightFor(theme, true) +
                        (TokenUsageMeter::kindOf(member) == TokenUsageMeter::Kind::noQuota ? 0
                                                                                           : 17);
                    TokenUsageMeter::paintMeter(painter,
                                                QRectF(rect.left(),
                                                       rect.top() + (rect.height() - height) / 2,
                                                       rect.width(), height),
                                                member, true, theme, pill);
                };
                cells.append(meter);
                TableCell limit;
                const std::optional<qint64> monthly = member.monthlyLimit();
                if (member.isUnlimited()) {
                    limit.text = texts.token_unlimited();
                } else if (!monthly || *monthly < 1) {
                    limit.text = texts.token_no_quota();
                    limit.textColor = token_colors::noQuotaTextColor(theme);
                } else {
                    limit.text = TokenAmountFormatter::compact(*monthly);
                }
                limit.alignment = Qt::AlignRight | Qt::AlignVCenter;
                cells.append(limit);
                TableCell action;
                action.alignment = Qt::AlignCenter;
                // Without a detail to open, the cell stays empty, but it is still appended so that
                // the row keeps six cells for its six headers.
                if (memberHasTokenDetail(member)) {
                    TableIconAction view;
                    view.iconPath = QStringLiteral("assets/svgs/search.svg");
                    view.tooltip = texts.token_view_detail();
                    view.onTap = [this, member] { openMember(member); };
                    action.actions.append(view);
                }
                cells.append(action);
                return cells;
            },
            0, roster);
        shownTable->setObjectName(QStringLiteral("tokenUsageTable"));
        shownTable->setHeaderHeight(37);
        shownTable->setRowHeight(58);
        layout->addWidget(shownTable, 1);
        auto* pager = new CommonPaginationBar(roster);
        pager->setObjectName(QStringLiteral("tokenUsagePagination"));
        pager->setOnPageChanged(
            [this](int page) { container_.read(tokenUsageListProvider).goToPage(page); });
        layout->addWidget(pager, 0, Qt::AlignRight);
        showContent(roster);
        // Set after showContent(), which has just cleared it.
        pagination_ = pager;
    }
    // Comes before the row count and the refresh, since the row builder reads shown_. The refresh
    // is needed as well: going from one page of 10 to another leaves the count as it was.
    shown_ = state.members;
    shownTable->setRowCount(int(shown_.size()));
    shownTable->refreshRows();
    // Without page data or with a total of 0 there is nothing to page through, so the bar is
    // hidden.
    if (state.meta && state.meta->total > 0) {
        pagination_->setPagination(int(state.meta->currentPage), int(state.meta->lastPage),
                                   int(state.meta->total), int(state.meta->perPage));
        pagination_->show();
    } else {
        pagination_->hide();
    }
}

// Keeps one scrolling list and adds cards to it. Cards already shown stay as they are while the
// generation is the same and the list has not become shorter.
void TokenUsagePage::showMobile(const TokenUsageListState& state) {
    if (!roster_) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("tokenUsageMobileRoster"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        // This stretch remains the last item of the column. It pushes the cards to the top, and
        // the code below counts on it when removing cards and placing the footer.
        column->addStretch(1);
        scroll->setWidget(inner);
        // Scrolling alone is not enough: if the first page is shorter than the window, the value
        // never changes. The range signal also covers a layout that has just grown or shrunk.
        connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { maybeLoadMore(); });
        connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                [this] { maybeLoadMore(); });
        // Has to run before roster_ and cards_ are set, because it clears both.
        showContent(scroll);
        roster_ = scroll;
        cards_ = column;
    }
    // A new first page rebuilds the cards and goes back to the top; an appended page adds
    // its cards below.
    const bool fresh = state.generation != shownGeneration_ || state.members.size() < shownCards_;
    // With 20 cards shown and 40 members of the same generation, nothing is removed and the loop
    // below adds 20 to 39. Another generation, or fewer members than cards, starts again from
    // zero.
    if (fresh) {
        // Stops at 1 to spare the stretch. takeAt() hands over the layout item but does not delete
        // its widget, so both are released here.
        while (cards_->count() > 1) {
            QLayoutItem* item = cards_->takeAt(0);
            if (item->widget()) {
                item->widget()->deleteLater();
            }
            delete item;
        }
        shownCards_ = 0;
        // The footer was among the widgets removed, so its pointer must go before the code below
        // uses it.
        footer_ = nullptr;
    }
    for (int i = shownCards_; i < state.members.size(); ++i) {
        const MemberTokenUsage member = state.members[i];
        auto* card = new TokenUsageCard(container_, member, state.startIndex + i,
                                        [this, member] { openMember(member); });
        // At index i the card lands behind the earlier cards and before a footer that is still
        // there from the last call.
        cards_->insertWidget(i, card);
    }
    shownCards_ = int(state.members.size());
    shown_ = state.members;
    // The footer is made anew for each state, which takes it away once loading is over and moves
    // it below added cards.
    if (footer_) {
        footer_->deleteLater();
        footer_ = nullptr;
    }
    if (state.isLoadingMore || state.loadMoreError) {
        auto* footer = new QWidget;
        footer->setObjectName(QStringLiteral("tokenUsageLoadMoreFooter"));
        auto* layout = new QVBoxLayout(footer);
        layout->setAlignment(Qt::AlignCenter);
        // An error takes the place of the indicator if both are set.
        if (state.loadMoreError) {
            QLabel* message = label(*state.loadMoreError, 12, 400, this,
                                    ThemeController::themeOf(this).colorScheme.error);
            message->setAlignment(Qt::AlignCenter);
            message->setWordWrap(true);
            layout->addWidget(message);
            layout->addSpacing(8);
            auto* retry = new QPushButton(textsOf(this).token_retry());
            retry->setObjectName(QStringLiteral("tokenUsageLoadMoreRetry"));
            retry->setFlat(true);
            connect(retry, &QPushButton::clicked, this, [this] {
                // Nothing waits for the task; what comes of it reaches the page as a new state
                // through apply().
                QCoro::Task<void> retrying =
                    container_.read(tokenUsageListProvider).retryLoadMore();
                Q_UNUSED(retrying);
            });
            layout->addWidget(retry, 0, Qt::AlignCenter);
        } else {
            layout->setContentsMargins(0, 20, 0, 20);
            layout->addWidget(new AppLoadingIndicator(35, 3), 0, Qt::AlignCenter);
        }
        // The place just before the stretch: with 20 cards the count is 21, so the footer goes in
        // at 20.
        cards_->insertWidget(cards_->count() - 1, footer);
        footer_ = footer;
    }
    // Only a new list goes back to the top; added cards leave the scroll position to the user.
    if (fresh) {
        shownGeneration_ = state.generation;
        roster_->verticalScrollBar()->setValue(0);
    }
}

// Asks for more once the rest below the view is no longer than loadMoreDistance. It can run many
// times in a row, as both scroll bar signals lead here.
void TokenUsagePage::maybeLoadMore() {
    // The signals are connected before roster_ is set, and showContent() clears it while the old
    // list still waits to be deleted.
    if (!roster_) {
        return;
    }
    const QScrollBar* bar = roster_->verticalScrollBar();
    // With a maximum of 2000 and a value of 1900, 100 remain. If all cards fit, maximum and value
    // are equal and 0 remain.
    if (bar->maximum() - bar->value() <= loadMoreDistance) {
        QCoro::Task<void> loading = container_.read(tokenUsageListProvider).loadMore();
        Q_UNUSED(loading);
    }
}

// Opens the side sheet over this page for both rosters, without waiting for it to close.
void TokenUsagePage::openMember(const MemberTokenUsage& member) {
    QCoro::Task<void> shown = MemberTokenUsageSideSheet::open(this, container_, member);
    Q_UNUSED(shown);
}

void TokenUsagePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    if (desktop != desktop_) {
        desktop_ = desktop;
        buildBody();
        // Redraws from the state the provider holds, as the new body starts with an empty list
        // area.
        apply(container_.read(tokenUsageListProvider).state());
    }
}

void TokenUsagePage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && search_) {
        // Read before buildBody() replaces the search field, and put back before the list is
        // drawn, so a change of language keeps what was typed.
        const QString typed = search_->text();
        buildBody();
        search_->setText(typed);
        apply(container_.read(tokenUsageListProvider).state());
    }
    QWidget::changeEvent(event);
}
