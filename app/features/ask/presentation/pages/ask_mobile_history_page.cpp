/*
 * Shows the loaded chat sessions of the selected provider, narrows them by a title search and
 * opens the tapped one. The provider's state is copied into sessions_, its titles go lower-cased
 * into the filter, and the positions the filter returns pick the ids and titles handed to the
 * painted list. Those positions only fit while the filter and sessions_ hold the same sessions in
 * the same order, so reload() refills both before it filters. A tap comes back as a session id,
 * not as a position, and the page closes its own route after handling it.
 */
#include "features/ask/presentation/pages/ask_mobile_history_page.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"
#include "features/ai_api/domain/entities/chat_history_session.h"
#include "features/ask/presentation/pages/llm_session_actions.h"
#include "features/ask/presentation/providers/llm_chat_histories_notifier.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/widgets/ask_mobile_rows.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace ask {

namespace {

// A row plus the one-pixel divider under it. Painting, hit testing and the scroll range all count
// in this unit, so a change of the divider's height has to be made here and in rowAt() and
// paintEvent().
constexpr int kHistoryRowStride = HistorySessionRow::kHeight + 1;

// The label has no parent yet, so the theme is looked up through the context widget. The caller's
// layout takes ownership.
QLabel* mobileHistoryLabel(const QWidget* context, const AppTextStyle& style, const QColor& color) {
    auto* label = new QLabel;
    label->setFont(AppTheme::font(ThemeController::themeOf(context), style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

// ---- filter ----

void HistorySessionFilter::setTitles(const QStringList& titles) {
    // Replaces the former titles. Index i here is index i of the given list, which is what makes
    // the result of filter() usable on the caller's sessions.
    lowered_.clear();
    lowered_.reserve(titles.size());
    for (const QString& title : titles) {
        lowered_.append(title.toLower());
    }
}

// With the titles "Trip Plan" and "Budget", the query " PLAN " becomes "plan" and gives {0}; a
// query of spaces becomes empty and gives {0, 1}. The positions rise, so the shown sessions keep
// their loaded order.
QList<int> HistorySessionFilter::filter(const QString& query) const {
    const QString needle = query.trimmed().toLower();
    QList<int> out;
    out.reserve(lowered_.size());
    for (int i = 0; i < lowered_.size(); ++i) {
        if (needle.isEmpty() || lowered_[i].contains(needle)) {
            out.append(i);
        }
    }
    return out;
}

// ---- list ----

HistorySessionListView::HistorySessionListView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("historySessionList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events arrive only while a button is held, and the hover wash would
    // not follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::PointingHandCursor);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(kHistoryRowStride);
}

// The two lists run in parallel: painting is bounded by the number of ids but reads titles_ at the
// same index, so both must have the same length.
void HistorySessionListView::setRows(QStringList ids, QStringList titles) {
    ids_ = std::move(ids);
    titles_ = std::move(titles);
    // The old index may now point at another session or past the end; the next mouse move finds
    // the row again.
    hovered_ = -1;
    updateScrollRange();
    viewport()->update();
}

void HistorySessionListView::updateScrollRange() {
    // The last row has no divider, so one pixel is taken off: three rows need three heights and
    // two dividers. An empty list gives 0, not -1.
    const int content = int(ids_.size()) * kHistoryRowStride - (ids_.isEmpty() ? 0 : 1);
    verticalScrollBar()->setPageStep(viewport()->height());
    // Content shorter than the viewport gives the range 0 to 0. Setting the range also pulls the
    // current value into it, so a list that a search has shortened does not stay scrolled past its
    // end.
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

QRect HistorySessionListView::rowRect(int index) const {
    if (index < 0 || index >= ids_.size()) {
        return {};
    }
    // In viewport coordinates: a row scrolled off the top gets a negative y.
    return {0, index * kHistoryRowStride - verticalScrollBar()->value(), viewport()->width(),
            HistorySessionRow::kHeight};
}

int HistorySessionListView::rowAt(int y) const {
    const int content = y + verticalScrollBar()->value();
    // While a button is held, moves above the viewport still arrive with a negative y. Integer
    // division rounds toward zero, so without this test -5 would count as row 0.
    if (content < 0) {
        return -1;
    }
    const int index = content / kHistoryRowStride;
    // The divider below a row belongs to no row.
    if (index >= ids_.size() || content % kHistoryRowStride >= HistorySessionRow::kHeight) {
        return -1;
    }
    return index;
}

void HistorySessionListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect dirty = event->rect();
    const int offset = verticalScrollBar()->value();
    // Only the rows that meet the dirty rectangle are drawn. Scrolled by three strides with a
    // dirty top of 0, the loop starts at row 3. For an empty list the last index is -1 and the
    // loop does not run.
    const int first = std::max(0, (dirty.top() + offset) / kHistoryRowStride);
    const int last = std::min(int(ids_.size()) - 1, (dirty.bottom() + offset) / kHistoryRowStride);
    const QColor divider = ThemeController::themeOf(this).dividerColor;
    lastPainted_ = 0;
    for (int i = first; i <= last; ++i) {
        const QRect row = rowRect(i);
        if (i == hovered_) {
            QColor wash = ThemeController::themeOf(this).colorScheme.onSurface;
            wash.setAlphaF(0.05);
            painter.fillRect(row, wash);
        }
        HistorySessionRow::paint(painter, row, titles_[i], this);
        // The last row gets no divider, which matches the pixel left out in updateScrollRange().
        if (i + 1 < ids_.size()) {
            painter.fillRect(QRect(0, row.bottom() + 1, row.width(), 1), divider);
        }
        ++lastPainted_;
    }
}

void HistorySessionListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Page step and scroll maximum both depend on the viewport's height.
    updateScrollRange();
}

void HistorySessionListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int index = rowAt(event->position().toPoint().y());
    if (index >= 0 && onTap_) {
        // Runs from a local copy, because the handler may close the page that owns this list and
        // its onTap_.
        const auto onTap = onTap_;
        onTap(ids_[index]);
    }
}

void HistorySessionListView::mouseMoveEvent(QMouseEvent* event) {
    const int index = rowAt(event->position().toPoint().y());
    // Moves within one row cause no repaint. Over a divider or below the last row the index is -1,
    // which clears the wash.
    if (index != hovered_) {
        hovered_ = index;
        viewport()->update();
    }
}

void HistorySessionListView::leaveEvent(QEvent* event) {
    // No further move event comes once the pointer has left, so the wash is cleared here.
    hovered_ = -1;
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

// ---- page ----

AskMobileHistoryPage::AskMobileHistoryPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("askMobileHistoryPage"));
    // A plain child widget does not fill its background, and what lies behind the page would show
    // through.
    setAutoFillBackground(true);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor brandText = appColors(this).brandText;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.colorScheme.surface);
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    title_ = mobileHistoryLabel(this, AppTextStyle{18, 700, 1.3}, brandText);
    header->addWidget(title_, 1);
    auto* close = new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 20,
                                                  20, theme.colorScheme.onSurface),
                                    [this] { Route::closeRouteOf(this); });
    close->setObjectName(QStringLiteral("historyPageClose"));
    close->setBorderRadius(16);
    close->setPadding(QMargins(6, 6, 6, 6));
    header->addWidget(close);
    column->addLayout(header);

    search_ = new CommonSearchField;
    search_->setFieldHeight(42);
    CommonTextField* field = search_->field();
    field->setFillColor(theme.colorScheme.surfaceContainerLow());
    field->setBorderColor(theme.dividerColor);
    field->setBorderRadius(8);
    field->setSuffixIcon(new CommonSvg(QStringLiteral("assets/svgs/search.svg"), 18, 18,
                                       theme.colorScheme.onSurfaceVariant()));
    // Every change of the text filters at once, typed or set.
    connect(search_->lineEdit(), &QLineEdit::textChanged, this, [this] { applyFilter(); });
    column->addWidget(search_);

    newChat_ = new HistoryActionRow(
        new CommonSvg(QStringLiteral("assets/svgs/edit.svg"), 20, 20, theme.colorScheme.onSurface),
        [this] { tapNewChat(); });
    newChat_->setObjectName(QStringLiteral("historyNewChat"));
    column->addWidget(newChat_);
    deepResearch_ =
        new HistoryActionRow(new CommonSvg(QStringLiteral("assets/svgs/deep_research_icon.svg"), 20,
                                           20, theme.colorScheme.onSurface),
                             [this] { tapDeepResearch(); });
    deepResearch_->setObjectName(QStringLiteral("historyDeepResearch"));
    column->addWidget(deepResearch_);

    heading_ = mobileHistoryLabel(this, AppTextStyle{14, 700, 1.3}, brandText);
    column->addWidget(heading_);

    // The list and the empty text share one place in a stack; applyFilter() decides which of them
    // is in front.
    auto* body = new QWidget;
    auto* stack = new QStackedLayout(body);
    list_ = new HistorySessionListView;
    list_->setOnTap([this](const QString& id) { tapSession(id); });
    stack->addWidget(list_);
    empty_ =
        mobileHistoryLabel(this, AppTextStyle{14, 400, 1.3}, theme.colorScheme.onSurfaceVariant());
    empty_->setObjectName(QStringLiteral("historyEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    stack->addWidget(empty_);
    column->addWidget(body, 1);

    // Without a selected provider there is no history to listen to, and reload() leaves the list
    // empty.
    const std::optional<QString> key = container_.read(selectedAiProviderIdProvider).state();
    if (key) {
        container_.listen(llmChatHistoriesProvider(*key), this,
                          [this](const LlmChatHistoriesState&) { reload(); });
    }
    retranslate();
    // Shows the sessions that are already loaded, without waiting for the next change.
    reload();
}

void AskMobileHistoryPage::reload() {
    const std::optional<QString> key = container_.read(selectedAiProviderIdProvider).state();
    sessions_ = key ? container_.read(llmChatHistoriesProvider(*key)).state().sessions
                    : QList<ChatHistorySessionModel>();
    QStringList titles;
    titles.reserve(sessions_.size());
    for (const ChatHistorySessionModel& session : sessions_) {
        titles.append(session.title);
    }
    // The filter must have the new titles before applyFilter() runs, as its positions index into
    // the new sessions_.
    filter_.setTitles(titles);
    applyFilter();
}

// Runs on each change of the search text and after each reload, so a search in progress survives
// newly loaded sessions.
void AskMobileHistoryPage::applyFilter() {
    QStringList ids;
    QStringList titles;
    for (int at : filter_.filter(search_->text())) {
        ids.append(sessions_[at].id);
        titles.append(sessions_[at].title);
    }
    // Has to be read before the ids are moved into the list.
    const bool empty = ids.isEmpty();
    list_->setRows(std::move(ids), std::move(titles));
    // The stack is reached as the layout of the list's parent, so the list must stay a direct
    // child of the widget that holds the stack.
    static_cast<QStackedLayout*>(list_->parentWidget()->layout())
        ->setCurrentWidget(empty ? static_cast<QWidget*>(empty_) : list_);
}

QStringList AskMobileHistoryPage::shownSessionIds() const {
    return list_->ids();
}

// Asks the list and not the label, because the label keeps its text while it is hidden behind the
// list.
QString AskMobileHistoryPage::emptyText() const {
    return list_->ids().isEmpty() ? empty_->text() : QString();
}

void AskMobileHistoryPage::tapSession(const QString& sessionId) {
    // Stays empty when the id is not among the loaded sessions; the session is opened by its id
    // all the same.
    QString title;
    for (const ChatHistorySessionModel& session : sessions_) {
        if (session.id == sessionId) {
            title = session.title;
            break;
        }
    }
    // Selects the session and loads it in the provider's chat behind the page, which closes
    // at once.
    QCoro::Task<bool> opening =
        LlmSessionActions::openSession(container_, QPointer<QWidget>(this), sessionId, title);
    // The opening is not awaited. It got the page as a QPointer, which turns null when the page is
    // destroyed, so closing now leaves it no dangling pointer.
    Route::closeRouteOf(this);
}

void AskMobileHistoryPage::tapNewChat() {
    LlmSessionActions::handleNewChat(container_);
    Route::closeRouteOf(this);
}

void AskMobileHistoryPage::tapDeepResearch() {
    // There is no deep research to start: the row only closes the page.
    Route::closeRouteOf(this);
}

// Sets every fixed text of the page, both at construction and on a language change. Session titles
// are data and stay as they are.
void AskMobileHistoryPage::retranslate() {
    const AppLocalizations& l = AppLocalizations::orEnglish(this);
    title_->setText(l.askTexts().ask_history());
    search_->setHintText(l.search());
    newChat_->setLabel(l.askTexts().ask_new_chat());
    deepResearch_->setLabel(l.askTexts().ask_deep_research());
    heading_->setText(l.askTexts().ask_chat_history());
    empty_->setText(l.no_data_available());
}

void AskMobileHistoryPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

} // namespace ask
