/*
 * Builds the knowledge tags page: a search field and one list area, shown as a table at desktop
 * size and as painted cards at smaller sizes. Tags come from the visible tags provider; every
 * state it reports goes through apply, which picks the spinner, the empty view or the rows and
 * rebuilds the paging footer. Typing, scrolling, pulling and Retry only start work in the filter
 * or the page notifier, and the page changes when the provider reports back. applyLayout moves the
 * shared search field and list area between the two layouts on a size change, and retranslate
 * fills in the texts. Both end in apply, which does nothing until the constructor has set built_.
 */
#include "features/knowledge/presentation/offered/knowledge_tags_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/brand_accent.h"
#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/views/empty_state_view.h"
#include "common_widget/views/list_error_view.h"
#include "features/knowledge/presentation/providers/knowledge_tag_page_notifier.h"
#include "features/knowledge/presentation/providers/knowledge_tag_providers.h"
#include "features/knowledge/presentation/widgets/create_knowledge_tag_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/knowledge_texts.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/common/debouncer.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <chrono>

namespace {
// Distance in pixels from the end of the scroll range at which onScroll asks for the next page.
constexpr int kTagScrollRoom = 200;
constexpr int kTagCardGap = 10;
constexpr int kTagCardPadding = 14;
// Smallest downward drag, in pixels, between press and release that counts as a pull to reload.
constexpr int kTagPull = 64;
// The list margins and the card gap are part of each row's own rectangle: sizeHint adds them and
// paint takes them off again, so both must use the same constants.
constexpr int kTagListSide = 16;
constexpr int kTagListTop = 4;
constexpr int kTagListBottom = 88;

// The desktop page's surface box.
class TagSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The theme is looked up on each paint, so a changed surface colour shows with the next
    // repaint and nothing has to be stored here.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(path, ThemeController::themeOf(this).colorScheme.surface);
    }
};

// sizeHint and paint both take their fonts from here. If one of them used another size or weight,
// the measured row height would no longer fit the drawn text.
QFont tagFont(const QFont& base, int pixels, QFont::Weight weight) {
    QFont font = base;
    font.setPixelSize(AppTextScale::scaled(pixels));
    font.setWeight(weight);
    return font;
}
} // namespace

// An equal list returns before the reset, because a model reset makes the view drop its current
// item and lay out every row again, and apply can run often without new rows.
void KnowledgeTagCardModel::setTags(const QList<KnowledgeTag>& tags) {
    if (tags == tags_) {
        return;
    }
    beginResetModel();
    tags_ = tags;
    endResetModel();
}

// A valid parent means a card is asked for its children; the list is flat, so the answer is 0.
int KnowledgeTagCardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(tags_.size());
}

// Gives the name only, as the display text and for screen readers. The delegate doesn't go through
// here: it takes the whole tag from the model by row, since it also needs the creator and the
// date.
QVariant KnowledgeTagCardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= tags_.size()) {
        return {};
    }
    const KnowledgeTag& tag = tags_.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return tag.name;
    }
    return {};
}

// Row height is the card plus the space around it. With a name line of 18 and a small line of 15,
// a card is 28 + 18 = 46 high, or 46 + 4 + 15 = 65 with a creator. As the first of several rows it
// takes 4 + 65 + 10 = 79, as the last 65 + 88 = 153, and as the only one 4 + 65 + 88 = 157.
QSize KnowledgeTagCardDelegate::sizeHint(const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const KnowledgeTag& tag = model_->tags().at(index.row());
    const QFontMetrics name(tagFont(option.font, 15, QFont::DemiBold));
    const QFontMetrics small(tagFont(option.font, 12, QFont::Normal));
    int height = 2 * kTagCardPadding + name.height();
    if (!tag.creatorName.isEmpty()) {
        height += 4 + small.height();
    }
    const bool last = index.row() + 1 == model_->tags().size();
    const bool first = index.row() == 0;
    // The viewport's width makes a card fill the visible list; the option's rectangle is only the
    // fallback when no item view is behind the option.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    // 4 above the first card and 88 below the last (room for the floating button), scrolling.
    return {width, (first ? kTagListTop : 0) + height + (last ? kTagListBottom : kTagCardGap)};
}

// Undoes the spacing sizeHint added to get the card's rectangle, then draws the name and the
// optional creator line on the left and the day on the right. The vertical steps repeat those of
// sizeHint, so a change to one needs the same change in the other.
void KnowledgeTagCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const KnowledgeTag& tag = model_->tags().at(index.row());
    const AppThemeData& theme = ThemeController::themeOf(option.widget);
    const bool last = index.row() + 1 == model_->tags().size();
    const bool first = index.row() == 0;
    const QRect card = option.rect.adjusted(kTagListSide, first ? kTagListTop : 0, -kTagListSide,
                                            last ? -kTagListBottom : -kTagCardGap);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half pixel inset puts the centre of the 1 pixel outline in the middle of a pixel, which
    // keeps its straight edges sharp under antialiasing.
    path.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter->fillPath(path, theme.colorScheme.surfaceContainerLowest());
    painter->setPen(QPen(theme.colorScheme.outlineVariant(), 1));
    painter->drawPath(path);
    const QFont smallFont = tagFont(option.font, 12, QFont::Normal);
    const QFontMetrics small(smallFont);
    const QString day = UtilDateTimeParser::formatDateShort(tag.createdAt.toLocalTime());
    // The day is measured first and is never shortened; the name and the creator get what is left
    // and are elided. In a 360 wide list the card is 328, so a day of 70 leaves 328 - 28 - 12 - 70
    // = 218 for the text.
    const int dayWidth = small.horizontalAdvance(day);
    const int left = card.left() + kTagCardPadding;
    const int textWidth = card.width() - 2 * kTagCardPadding - 12 - dayWidth;
    const QFont nameFont = tagFont(option.font, 15, QFont::DemiBold);
    const QFontMetrics name(nameFont);
    int y = card.top() + kTagCardPadding;
    painter->setFont(nameFont);
    painter->setPen(theme.colorScheme.onSurface);
    // This drawText overload takes the baseline rather than the top of the text, hence the added
    // ascent.
    painter->drawText(left, y + name.ascent(),
                      name.elidedText(tag.name, Qt::ElideRight, textWidth));
    painter->setFont(smallFont);
    painter->setPen(theme.colorScheme.onSurfaceVariant());
    if (!tag.creatorName.isEmpty()) {
        painter->drawText(left, y + name.height() + 4 + small.ascent(),
                          small.elidedText(createdBy_ + QLatin1Char(' ') + tag.creatorName,
                                           Qt::ElideRight, textWidth));
    }
    painter->drawText(
        QRect(card.right() - kTagCardPadding - dayWidth, card.top(), dayWidth, card.height()),
        Qt::AlignVCenter | Qt::AlignRight, day);
    painter->restore();
}

// Builds both layouts once, leaving the search field and the list area without a parent until
// applyLayout places them. The texts stay blank until retranslate. The debouncer runs on the
// container's time source.
KnowledgeTagsPage::KnowledgeTagsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      debouncer_(std::make_unique<Debouncer>(std::chrono::seconds(1), container.timeSource())),
      root_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("knowledgeTagsPage"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent ? parent : this);

    search_ = new CommonSearchField;
    search_->setObjectName(QStringLiteral("knowledgeTagSearch"));
    search_->setFieldHeight(46);
    search_->setOnChanged([this](const QString& text) { onSearchChanged(text); });

    // The list area, moved between the two layouts.
    listArea_ = new QStackedWidget;
    spinner_ = new QWidget(listArea_);
    spinner_->setObjectName(QStringLiteral("knowledgeTagsLoading"));
    (new QVBoxLayout(spinner_))
        ->addWidget(new AppLoadingIndicator(35, 3, QColor(), spinner_), 0, Qt::AlignCenter);
    emptyHost_ = new QWidget(listArea_);
    emptyHost_->setObjectName(QStringLiteral("knowledgeTagsEmpty"));
    auto* emptyColumn = new QVBoxLayout(emptyHost_);
    empty_ = new EmptyStateView(QStringLiteral("assets/svgs/empty_tag_icon.svg"), QString(),
                                QString(), EmptyStateStyle(), emptyHost_);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(empty_, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    // The empty view has no scroll area of its own, so its host is watched to let a pull reload
    // there as well.
    emptyHost_->installEventFilter(this);
    rows_ = new QWidget(listArea_);
    rows_->setObjectName(QStringLiteral("knowledgeTagRows"));
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    QList<HorizontalHeaderModel> headers;
    table_ = new ReusableTable(
        {},
        [this](int row) {
            // The table asks for rows by index into tableRows_, so that list has to be replaced
            // before the table is told its new row count.
            const KnowledgeTag& tag = tableRows_.at(row);
            TableCell action;
            TableIconAction edit;
            edit.iconPath = QStringLiteral("assets/svgs/edit.svg");
            edit.tooltip = AppLocalizations::orEnglish(this).edit_item();
            // Captures a copy of the tag, not the reference into tableRows_, because the action
            // may be tapped after apply has replaced that list.
            edit.onTap = [this, tag] { openTagSheet(tag); };
            action.actions = {edit};
            return QList<TableCell>{
                TableCell::ofText(UtilDateTimeParser::formatDate(tag.createdAt.toLocalTime())),
                TableCell::ofText(tag.name),
                TableCell::ofText(tag.creatorName.isEmpty() ? QStringLiteral("-")
                                                            : tag.creatorName),
                action};
        },
        0, rows_);
    table_->setObjectName(QStringLiteral("knowledgeTagTable"));
    table_->setShowRowNumber(true);
    table_->setContinuousNumbering(true);
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { onScroll(value, table_->verticalScrollBar()->maximum()); });
    cards_ = new QListView(rows_);
    cards_->setObjectName(QStringLiteral("knowledgeTagCards"));
    cardModel_ = new KnowledgeTagCardModel(this);
    cardDelegate_ = new KnowledgeTagCardDelegate(cardModel_, this);
    cards_->setModel(cardModel_);
    cards_->setItemDelegate(cardDelegate_);
    cards_->setFrameShape(QFrame::NoFrame);
    cards_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    cards_->setSelectionMode(QAbstractItemView::NoSelection);
    cards_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cards_->setResizeMode(QListView::Adjust);
    cards_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cards_->setStyleSheet(QStringLiteral("QListView{background:transparent;}"));
    // In an item view, mouse and wheel events arrive at the viewport, so the filter is installed
    // there and not on the view itself.
    cards_->viewport()->installEventFilter(this);
    connect(cards_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() < cardModel_->tags().size()) {
            openTagSheet(cardModel_->tags().at(index.row()));
        }
    });
    connect(cards_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { onScroll(value, cards_->verticalScrollBar()->maximum()); });
    // Table and cards share one column and applyLayout shows just one of them; the paging footer
    // is added below, so it serves both.
    rowsLayout_->addWidget(table_, 1);
    rowsLayout_->addWidget(cards_, 1);
    listArea_->addWidget(spinner_);
    listArea_->addWidget(emptyHost_);
    listArea_->addWidget(rows_);

    // Desktop: the surface box.
    desktopRoot_ = new TagSurface(root_);
    desktopLayout_ = new QVBoxLayout(desktopRoot_);
    desktopLayout_->setContentsMargins(20, 20, 20, 20);
    desktopLayout_->setSpacing(0);
    title_ = new QLabel(desktopRoot_);
    title_->setFont(tagFont(title_->font(), 18, QFont::Medium));
    desktopLayout_->addWidget(title_);
    desktopLayout_->addSpacing(16);
    desktopToolbar_ = new QWidget(desktopRoot_);
    toolbarRow_ = new QHBoxLayout(desktopToolbar_);
    toolbarRow_->setContentsMargins(0, 0, 0, 0);
    auto* createIcon =
        new CommonSvg(QStringLiteral("assets/svgs/tag_create_icon.svg"), 22, 22, Qt::white);
    auto* create = CommonButton::square(
        createIcon, [this] { openTagSheet(std::nullopt); }, desktopToolbar_, 46);
    create->setObjectName(QStringLiteral("knowledgeTagCreate"));
    create->setFixedSize(46, 46);
    create->setBgColor(QColor::fromRgba(kBrandColor));
    createButton_ = create;
    toolbarRow_->addStretch(1);
    toolbarRow_->addWidget(create);
    desktopLayout_->addWidget(desktopToolbar_);
    desktopLayout_->addSpacing(20);
    root_->addWidget(desktopRoot_);

    // Smaller sizes: the scaffold with the floating button.
    mobileBody_ = new QWidget;
    mobileLayout_ = new QVBoxLayout(mobileBody_);
    mobileLayout_->setContentsMargins(0, 0, 0, 0);
    mobileLayout_->setSpacing(0);
    mobileToolbar_ = new QVBoxLayout;
    mobileToolbar_->setContentsMargins(16, 12, 16, 8);
    mobileLayout_->addLayout(mobileToolbar_);
    appBar_ = new CommonAppBar;
    appBar_->setContainer(&container_);
    fab_ = new CommonFloatingActionButton(
        [this] { openTagSheet(std::nullopt); },
        new CommonSvg(QStringLiteral("assets/svgs/tag_create_icon.svg"), 22, 22, Qt::white));
    fab_->setObjectName(QStringLiteral("knowledgeTagCreateFab"));
    scaffold_ = new CommonScaffold(mobileBody_, root_);
    scaffold_->setAppBar(appBar_);
    scaffold_->setFloatingActionButton(fab_);
    root_->addWidget(scaffold_);
    Q_UNUSED(texts);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(root_);

    // The search query isn't part of the page state, yet apply chooses the empty view's texts by
    // it. A query change therefore has to run apply even if the visible tags stay the same.
    container_.listen(knowledgeTagFilterProvider, this,
                      [this] { apply(container_.read(visibleKnowledgeTagsProvider)); });
    container_.listen(visibleKnowledgeTagsProvider, this,
                      [this](const KnowledgeTagPageState& state) { apply(state); });
    // Every change to an error is toasted; the error is left as it is.
    auto lastError = std::make_shared<std::optional<QString>>();
    // The last error is held through a shared pointer so that it persists between calls of the
    // listener. The same error reported in several states is toasted once; after a state without
    // an error, it is toasted again.
    container_.listen(
        visibleKnowledgeTagsProvider, this, [this, lastError](const KnowledgeTagPageState& state) {
            if (state.error != *lastError) {
                *lastError = state.error;
                if (state.error) {
                    AppToast::show(AppLocalizationsExt::resolve_api_error(
                                       AppLocalizations::orEnglish(this), *state.error),
                                   AppToast::Options{.isError = true});
                }
            }
        });
    built_ = true;
    // Set to the opposite of the current size, so that the applyLayout call below sees a change
    // and does the first placement. built_ must already be true, or the apply inside it would
    // return at once.
    desktop_ = !ScreenSizeUtil::isDesktopSize(this);
    applyLayout();
    retranslate();
}

// A waiting search callback holds a pointer to this page, so the debouncer is disposed before the
// members are destroyed.
KnowledgeTagsPage::~KnowledgeTagsPage() {
    debouncer_->dispose();
}

// Runs on every resize and show, and returns early unless the size class changed. On a change,
// adding the search field and the list area to the other layout also takes them out of the old
// one, so the typed text and the scroll widgets are kept rather than built anew.
void KnowledgeTagsPage::applyLayout() {
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    if (desktop == desktop_ && listArea_->parentWidget()) {
        return;
    }
    desktop_ = desktop;
    if (desktop_) {
        search_->setFieldWidth(244);
        search_->setFixedWidth(244);
        // Index 0 puts the field before the stretch and the create button that the constructor
        // added, which keeps the button at the right edge.
        toolbarRow_->insertWidget(0, search_);
        desktopLayout_->addWidget(listArea_, 1);
        root_->setCurrentWidget(desktopRoot_);
    } else {
        search_->setFieldWidth(std::nullopt);
        // Lifts the fixed width of 244 that the desktop branch sets as both minimum and maximum;
        // otherwise the field couldn't fill the narrow page.
        search_->setMinimumWidth(0);
        search_->setMaximumWidth(QWIDGETSIZE_MAX);
        mobileToolbar_->addWidget(search_);
        mobileLayout_->addWidget(listArea_, 1);
        root_->setCurrentWidget(scaffold_);
        const AppThemeData& theme = ThemeController::themeOf(this);
        scaffold_->setBackgroundColor(
            theme.isDark() ? std::nullopt
                           : std::optional<QColor>(theme.colorScheme.surfaceContainerLow()));
    }
    table_->setVisible(desktop_);
    cards_->setVisible(!desktop_);
    apply(container_.read(visibleKnowledgeTagsProvider));
}

// Brings the whole list area in line with one state and may be called repeatedly with the same
// one. The spinner appears only while there are no rows: a reload that keeps its rows leaves them
// on screen.
void KnowledgeTagsPage::apply(const KnowledgeTagPageState& state) {
    if (!built_) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const KnowledgeTexts& knowledge = texts.knowledgeTexts();
    const bool searching =
        !container_.read(knowledgeTagFilterProvider).state().searchQuery.isEmpty();
    if (state.isLoading && state.rows.isEmpty()) {
        listArea_->setCurrentWidget(spinner_);
    } else if (state.rows.isEmpty()) {
        if (searching) {
            empty_->setTexts(texts.no_data_here(), knowledge.knowledge_try_different_search());
        } else {
            empty_->setTexts(knowledge.knowledge_no_tags(), knowledge.knowledge_no_tags_subtitle());
        }
        listArea_->setCurrentWidget(emptyHost_);
    } else {
        listArea_->setCurrentWidget(rows_);
    }
    // tableRows_ is assigned first because the table's row builder reads from it. Equal rows skip
    // the refresh, so a state that only changes the footer leaves table and cards alone.
    if (tableRows_ != state.rows) {
        tableRows_ = state.rows;
        table_->setRowCount(int(tableRows_.size()));
        table_->refreshRows();
        cardModel_->setTags(state.rows);
    }
    // The paging footer: a spinner while a page loads, the error with "Retry" after a failure.
    if (footer_) {
        // Deletion waits for the event loop, since this can be reached from the Retry handler of
        // the very footer being replaced.
        footer_->deleteLater();
        footer_ = nullptr;
    }
    if (state.isLoadingMore || state.loadMoreError) {
        footer_ = new QWidget(rows_);
        footer_->setObjectName(QStringLiteral("knowledgeTagFooter"));
        auto* column = new QVBoxLayout(footer_);
        column->setContentsMargins(0, 12, 0, 12);
        // The error takes precedence: if a state carries both an error and a running load, the
        // error view is shown.
        if (state.loadMoreError) {
            column->addWidget(new ListErrorView(
                *state.loadMoreError,
                [this] {
                    QCoro::Task<void> retry = knowledgeTagPageNotifier(container_).retryLoadMore();
                    Q_UNUSED(retry);
                },
                true, footer_));
        } else {
            column->addWidget(new AppLoadingIndicator(35, 3, QColor(), footer_), 0,
                              Qt::AlignCenter);
        }
        rowsLayout_->addWidget(footer_);
    }
}

// The text passed in is ignored; the callback reads the field when it fires, so the query is what
// the field holds then and not what it held at the keystroke.
void KnowledgeTagsPage::onSearchChanged(const QString& text) {
    Q_UNUSED(text);
    debouncer_->run([this] {
        // Only for the page on screen; a closed page's search is dropped with it.
        if (shown_) {
            container_.read(knowledgeTagFilterProvider).setSearchQuery(search_->text());
        }
    });
}

// With a maximum of 1000, loading starts at 800. With a maximum of 150 the limit is -50, so any
// scroll movement triggers it. Every value change inside the zone calls loadMore again; repeated
// calls aren't filtered here.
void KnowledgeTagsPage::onScroll(int value, int maximum) {
    if (value >= maximum - kTagScrollRoom) {
        QCoro::Task<void> more = knowledgeTagPageNotifier(container_).loadMore();
        Q_UNUSED(more);
    }
}

void KnowledgeTagsPage::refresh() {
    // Calling the coroutine starts it. Nothing awaits the task; the local variable only takes the
    // returned value, as in the other notifier calls of this page.
    QCoro::Task<void> loading = knowledgeTagPageNotifier(container_).loadFirstPage();
    Q_UNUSED(loading);
}

// Without a tag the sheet creates one, with a tag it edits that one. The tag is taken by value and
// moved on, because the sheet goes on after this call has returned and the list may change
// meanwhile.
void KnowledgeTagsPage::openTagSheet(std::optional<KnowledgeTag> existing) {
    QCoro::Task<void> sheet = CreateKnowledgeTagSheet::open(this, container_, std::move(existing));
    Q_UNUSED(sheet);
}

QWidget* KnowledgeTagsPage::shownBody() const {
    return listArea_->currentWidget();
}

QWidget* KnowledgeTagsPage::createButton() const {
    return desktop_ ? createButton_ : static_cast<QWidget*>(fab_);
}

// Text of a table cell as shown, counting the row number as column 0. The builder's cells are thus
// shifted by one: its first cell, the date, is column 1 here. The action column and columns
// outside the table give an empty string, as does a row out of range.
QString KnowledgeTagsPage::cellText(int row, int column) const {
    if (row < 0 || row >= tableRows_.size()) {
        return {};
    }
    if (column == 0) {
        return QString::number(table_->rowNumber(row));
    }
    const KnowledgeTag& tag = tableRows_.at(row);
    switch (column) {
    case 1:
        return UtilDateTimeParser::formatDate(tag.createdAt.toLocalTime());
    case 2:
        return tag.name;
    case 3:
        return tag.creatorName.isEmpty() ? QStringLiteral("-") : tag.creatorName;
    default:
        return {};
    }
}

// Watches without consuming: the event goes on to the base class, so clicks and scrolling still
// work. A drag is judged only on release, so a press at y 20 released at 90 pulls 70 and reloads,
// while a release at 80 pulls 60 and does not.
bool KnowledgeTagsPage::eventFilter(QObject* watched, QEvent* event) {
    // Pulling the cards (or the empty state) down from the top loads page 1 again.
    const bool pullable = !desktop_ && (watched == cards_->viewport() || watched == emptyHost_);
    if (pullable) {
        const bool atTop = watched == emptyHost_ || cards_->verticalScrollBar()->value() == 0;
        // The start is stored only if the list was at its top on the press. A drag that begins
        // further down and ends at the top therefore has no start and can't reload.
        if (event->type() == QEvent::MouseButtonPress && atTop) {
            pullFrom_ = int(static_cast<QMouseEvent*>(event)->position().y());
        } else if (event->type() == QEvent::MouseButtonRelease && pullFrom_) {
            const int pulled = int(static_cast<QMouseEvent*>(event)->position().y()) - *pullFrom_;
            pullFrom_.reset();
            if (pulled >= kTagPull) {
                refresh();
            }
        } else if (event->type() == QEvent::Wheel && atTop &&
                   static_cast<QWheelEvent*>(event)->angleDelta().y() > 0) {
            refresh();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KnowledgeTagsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

// The layout is checked again here because the size class may have changed since the page was last
// laid out.
void KnowledgeTagsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shown_ = true;
    applyLayout();
}

void KnowledgeTagsPage::hideEvent(QHideEvent* event) {
    shown_ = false;
    QWidget::hideEvent(event);
}

// Qt sends LanguageChange to widgets when a translator is installed or removed; the texts are then
// set anew on the existing widgets.
void KnowledgeTagsPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// The one place that sets the fixed texts of both layouts, so the hidden layout is up to date when
// a resize brings it up. It ends in apply because the empty view's texts depend on the state and
// the query.
void KnowledgeTagsPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const KnowledgeTexts& knowledge = texts.knowledgeTexts();
    title_->setText(knowledge.knowledge_tag_title());
    appBar_->setTitle(knowledge.knowledge_tag_title());
    search_->setHintText(knowledge.knowledge_search_tags());
    createButton_->setToolTip(knowledge.knowledge_create_tag());
    createButton_->setAccessibleName(knowledge.knowledge_create_tag());
    fab_->setTooltip(knowledge.knowledge_create_tag());
    fab_->setAccessibleName(knowledge.knowledge_create_tag());
    cardDelegate_->setCreatedByText(knowledge.knowledge_created_by());
    HorizontalHeaderModel date{knowledge.knowledge_tag_created_date(), 168};
    HorizontalHeaderModel name{knowledge.knowledge_tag_name(), 200};
    name.isExpanded = true;
    HorizontalHeaderModel creator{knowledge.knowledge_created_by(), 206};
    HorizontalHeaderModel action{knowledge.knowledge_tag_action(), 115};
    action.alignment = Qt::AlignCenter;
    // The order must match the cells returned by the row builder in the constructor: date, name,
    // creator, action. The row number column has no entry here.
    table_->setHeaders({date, name, creator, action});
    apply(container_.read(visibleKnowledgeTagsProvider));
}

QWidget* makeKnowledgeTagsPage(ProviderContainer& container, QWidget* parent) {
    return new KnowledgeTagsPage(container, parent);
}
