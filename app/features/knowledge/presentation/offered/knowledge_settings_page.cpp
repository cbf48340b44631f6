#include "features/knowledge/presentation/offered/knowledge_settings_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/views/list_error_view.h"
#include "features/knowledge/domain/repositories/knowledge_repository.h"
#include "features/knowledge/presentation/pages/knowledge_detail_page.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"
#include "features/knowledge/presentation/widgets/create_knowledge_side_sheet.h"
#include "features/knowledge/presentation/widgets/knowledge_detail_loader.h"
#include "features/knowledge/presentation/widgets/knowledge_detail_panel.h"
#include "features/knowledge/presentation/widgets/knowledge_drafts_sheet.h"
#include "features/knowledge/presentation/widgets/knowledge_empty_state.h"
#include "features/knowledge/presentation/widgets/knowledge_search_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/knowledge_texts.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int kListWidth = 340;
constexpr int kScrollRoom = 200;
constexpr int kDialogMaxWidth = 980;
constexpr double kDialogHeightShare = 0.9;
constexpr int kBadgeOffset = 6;
const QString kCreatePermission = QStringLiteral("create_core_knowledge");
const QString kEditPermission = QStringLiteral("edit_core_knowledge");

// The bordered box of the desktop header.
class HeaderBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(path, theme.colorScheme.surfaceContainerLowest());
        painter.setPen(QPen(theme.colorScheme.outlineVariant(), 1));
        painter.drawPath(path);
    }
};
} // namespace

// ---- the model ----

void KnowledgeListModel::setEntries(const QList<Knowledge>& entries) {
    const qsizetype old = entries_.size();
    const bool appended = old > 0 && entries.size() > old &&
                          std::equal(entries_.cbegin(), entries_.cend(), entries.cbegin());
    if (appended) {
        beginInsertRows({}, int(old), int(entries.size()) - 1);
        entries_ = entries;
        endInsertRows();
        return;
    }
    beginResetModel();
    entries_ = entries;
    endResetModel();
}

void KnowledgeListModel::setFooter(bool shown) {
    if (footer_ == shown) {
        return;
    }
    const int row = int(entries_.size());
    if (shown) {
        beginInsertRows({}, row, row);
        footer_ = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, row, row);
        footer_ = false;
        endRemoveRows();
    }
}

int KnowledgeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size()) + (footer_ ? 1 : 0);
}

const QString& KnowledgeListModel::previewOf(const Knowledge& entry) const {
    auto found = previews_.find(entry.id);
    if (found == previews_.end() || found->content != entry.content) {
        found =
            previews_.insert(entry.id, Preview{entry.content, knowledgeCardPreview(entry.content)});
    }
    return found->text;
}

QVariant KnowledgeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() > entries_.size()) {
        return {};
    }
    if (index.row() == entries_.size()) {
        return role == kFooterRole ? QVariant(true) : QVariant();
    }
    const Knowledge& entry = entries_.at(index.row());
    const QString title = entry.title.value_or(QString());
    switch (role) {
    case Qt::DisplayRole: {
        const QString preview = previewOf(entry).section(u'\n', 0, 1);
        if (title.isEmpty()) {
            return preview;
        }
        return preview.isEmpty() ? title : title + QLatin1Char('\n') + preview;
    }
    case Qt::AccessibleTextRole:
        return title.isEmpty() ? previewOf(entry).section(u'\n', 0, 0) : title;
    case kIdRole:
        return entry.id;
    case kFooterRole:
        return false;
    default:
        return {};
    }
}

// ---- the delegate ----

KnowledgeCardDelegate::KnowledgeCardDelegate(const KnowledgeListModel* model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {
}

void KnowledgeCardDelegate::setLook(bool desktop, int gap, const QString& pickedId) {
    if (desktop != desktop_) {
        layouts_.clear();
    }
    desktop_ = desktop;
    gap_ = gap;
    pickedId_ = pickedId;
}

void KnowledgeCardDelegate::setTexts(const KnowledgeCardTexts& texts) {
    if (texts.draft != texts_.draft || texts.editedOn != texts_.editedOn) {
        layouts_.clear();
    }
    texts_ = texts;
}

const KnowledgeCardLayout& KnowledgeCardDelegate::layoutFor(const Knowledge& entry, int width,
                                                            const QFont& font) const {
    auto found = layouts_.find(entry.id);
    if (found == layouts_.end() || found->layout.width != width ||
        found->content != entry.content || found->updatedAt != entry.updatedAt) {
        ++madeLayouts_;
        Kept kept{entry.content, entry.updatedAt,
                  KnowledgeCardLayout::make(entry, model_->previewOf(entry), width, 3, desktop_,
                                            font, texts_)};
        found = layouts_.insert(entry.id, std::move(kept));
    }
    return found->layout;
}

namespace {
// The width rows get: the viewport's, so no row is wider than what shows.
int rowWidth(const QStyleOptionViewItem& option) {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return std::max(1, view ? view->viewport()->width() : option.rect.width());
}
} // namespace

QSize KnowledgeCardDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const int width = rowWidth(option);
    const bool first = index.row() == 0;
    const int lastRow = model_->rowCount() - 1;
    const int bottom = index.row() == lastRow ? padding_.bottom() : 0;
    const int top = first ? padding_.top() : 0;
    if (index.data(KnowledgeListModel::kFooterRole).toBool()) {
        return {width, top + footerHeight_ + bottom};
    }
    const Knowledge& entry = model_->entries().at(index.row());
    const bool lastCard = index.row() + 1 == model_->entries().size();
    const int cardWidth = std::max(1, width - padding_.left() - padding_.right());
    return {width,
            top + layoutFor(entry, cardWidth, option.font).height + (lastCard ? 0 : gap_) + bottom};
}

void KnowledgeCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    if (index.data(KnowledgeListModel::kFooterRole).toBool()) {
        return;
    }
    const Knowledge& entry = model_->entries().at(index.row());
    const QWidget* view = option.widget;
    const QPoint origin =
        option.rect.topLeft() + QPoint(padding_.left(), index.row() == 0 ? padding_.top() : 0);
    // The width the size hint laid the card out at: the item's rect can be wider (the view
    // stretches rows to its contents), and a second width would lay the card out again on
    // every paint.
    const int cardWidth = std::max(1, rowWidth(option) - padding_.left() - padding_.right());
    const KnowledgeCardLayout& layout = layoutFor(entry, cardWidth, option.font);
    const AppThemeData& theme = ThemeController::themeOf(view);
    const bool selected = desktop_ && entry.id == pickedId_;
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(entry.id)
                            .arg(layout.width)
                            .arg(selected)
                            .arg(theme.isDark())
                            .arg(entry.updatedAt.toMSecsSinceEpoch())
                            .arg(entry.content.size())
                            .arg(ratio)
                            .arg(texts_.draft);
    QPixmap* picture = pictures_.object(key);
    if (!picture) {
        ++drawnCards_;
        auto* drawn = new QPixmap(QSize(layout.width, layout.height) * ratio);
        drawn->setDevicePixelRatio(ratio);
        drawn->fill(Qt::transparent);
        QPainter cardPainter(drawn);
        layout.paint(cardPainter, QPoint(0, 0), theme, selected, option.font, texts_);
        cardPainter.end();
        const int bytes = int(drawn->width()) * int(drawn->height()) * 4;
        if (!pictures_.insert(key, drawn, bytes)) {
            layout.paint(*painter, origin, theme, selected, option.font, texts_);
            return;
        }
        picture = pictures_.object(key);
    }
    painter->drawPixmap(origin, *picture);
}

// ---- the page ----

InkIconButton* KnowledgeSettingsPage::headerIcon(const QString& icon, const QString& name,
                                                 std::function<void()> onTap, QWidget* parent) {
    auto* button = new InkIconButton(icon, parent);
    button->setObjectName(name);
    button->setIconSize(22);
    button->setThemeTinted(true);
    button->setFixedSize(32, 32);
    button->setOnTap(std::move(onTap));
    button->installEventFilter(this);
    return button;
}

KnowledgeSettingsPage::KnowledgeSettingsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), root_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("knowledgeSettingsPage"));

    // The list area, moved between the two layouts.
    listArea_ = new QStackedWidget;
    listArea_->setObjectName(QStringLiteral("knowledgeListStates"));
    spinner_ = new QWidget(listArea_);
    spinner_->setObjectName(QStringLiteral("knowledgeLoading"));
    auto* spinnerColumn = new QVBoxLayout(spinner_);
    spinnerColumn->addWidget(new AppLoadingIndicator(35, 3, QColor(), spinner_), 0,
                             Qt::AlignCenter);
    errorHost_ = new QWidget(listArea_);
    errorHost_->setObjectName(QStringLiteral("knowledgeListError"));
    new QVBoxLayout(errorHost_);
    empty_ = new KnowledgeEmptyState(false, listArea_);
    listWrap_ = new QWidget(listArea_);
    listWrap_->setObjectName(QStringLiteral("knowledgeListArea"));
    auto* wrap = new QVBoxLayout(listWrap_);
    wrap->setContentsMargins(0, 0, 0, 0);
    list_ = new QListView(listWrap_);
    list_->setObjectName(QStringLiteral("knowledgeList"));
    model_ = new KnowledgeListModel(this);
    delegate_ = new KnowledgeCardDelegate(model_, this);
    list_->setModel(model_);
    list_->setItemDelegate(delegate_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setUniformItemSizes(false);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setResizeMode(QListView::Adjust);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView{background:transparent;}"));
    wrap->addWidget(list_);
    listArea_->addWidget(spinner_);
    listArea_->addWidget(errorHost_);
    listArea_->addWidget(empty_);
    listArea_->addWidget(listWrap_);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        const QString id = index.data(KnowledgeListModel::kIdRole).toString();
        if (id.isEmpty()) {
            return;
        }
        if (desktop_) {
            container_.read(selectedKnowledgeIdProvider).set(id);
        } else {
            openDetailPage(id);
        }
    });
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });

    // Desktop: the header over the list, the pane beside.
    desktopRoot_ = new QWidget(root_);
    leftColumn_ = new QWidget(desktopRoot_);
    leftLayout_ = new QVBoxLayout(leftColumn_);
    leftLayout_->setContentsMargins(0, 0, 0, 0);
    leftLayout_->setSpacing(8);
    auto* header = new HeaderBox(leftColumn_);
    header->setObjectName(QStringLiteral("knowledgeListHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 10, 12, 10);
    headerRow->setSpacing(8);
    title_ = new QLabel(header);
    QFont titleFont = title_->font();
    titleFont.setPixelSize(AppTextScale::scaled(18));
    titleFont.setWeight(QFont::Medium);
    title_->setFont(titleFont);
    headerRow->addWidget(title_, 1);
    search_ = headerIcon(
        QStringLiteral("assets/svgs/search.svg"), QStringLiteral("knowledgeSearchButton"),
        [this] { openSearchSheet(); }, header);
    drafts_ = headerIcon(
        QStringLiteral("assets/svgs/pending_report_icon.svg"),
        QStringLiteral("knowledgeDraftsButton"), [this] { openDraftsSheet(); }, header);
    write_ = headerIcon(
        QStringLiteral("assets/svgs/write_icon.svg"), QStringLiteral("knowledgeWriteButton"),
        [this] { openCreateSheet(); }, header);
    headerRow->addWidget(search_);
    headerRow->addWidget(drafts_);
    headerRow->addWidget(write_);
    leftLayout_->addWidget(header);
    paneHost_ = new QWidget(desktopRoot_);
    paneHost_->setObjectName(QStringLiteral("knowledgeDetailPane"));
    paneLayout_ = new QVBoxLayout(paneHost_);
    paneLayout_->setContentsMargins(0, 0, 0, 0);
    auto* desktopRow = new QHBoxLayout(desktopRoot_);
    desktopRow->setContentsMargins(0, 0, 0, 0);
    desktopRow->setSpacing(8);
    desktopRow->addWidget(leftColumn_);
    desktopRow->addWidget(paneHost_, 1);
    root_->addWidget(desktopRoot_);

    // Smaller sizes: the page scaffold.
    mobileBody_ = new QWidget;
    mobileLayout_ = new QVBoxLayout(mobileBody_);
    mobileLayout_->setContentsMargins(0, 0, 0, 0);
    appBar_ = new CommonAppBar;
    appBar_->setContainer(&container_);
    mobileSearch_ = headerIcon(
        QStringLiteral("assets/svgs/search.svg"), QStringLiteral("knowledgeSearchButton"),
        [this] { openSearchSheet(); }, nullptr);
    mobileDrafts_ = headerIcon(
        QStringLiteral("assets/svgs/pending_report_icon.svg"),
        QStringLiteral("knowledgeDraftsButton"), [this] { openDraftsSheet(); }, nullptr);
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 16, 0);
    actionRow->setSpacing(16);
    actionRow->addWidget(mobileSearch_);
    actionRow->addWidget(mobileDrafts_);
    appBar_->setActions({actions});
    fab_ = new CommonFloatingActionButton(
        [this] { openCreateSheet(); },
        new CommonSvg(QStringLiteral("assets/svgs/write_icon.svg"), 24, 24, Qt::white));
    fab_->setObjectName(QStringLiteral("knowledgeWriteFab"));
    scaffold_ = new CommonScaffold(mobileBody_, root_);
    scaffold_->setAppBar(appBar_);
    scaffold_->setFloatingActionButton(fab_);
    root_->addWidget(scaffold_);

    badge_ = new QLabel(this);
    badge_->setObjectName(QStringLiteral("knowledgeDraftBadge"));
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setMinimumWidth(16);
    badge_->setFixedHeight(16);
    badge_->setStyleSheet(QStringLiteral("background:#EF4444;color:white;border-radius:8px;"
                                         "font-size:10px;font-weight:600;padding:0 4px;"));
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge_->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(root_);

    container_.listen(knowledgeListProvider, this,
                      [this](const KnowledgeListState& next) { apply(next); });
    container_.listen(selectedKnowledgeIdProvider, this, [this](const std::optional<QString>&) {
        apply(container_.read(knowledgeListProvider).state());
    });
    for (const QString& slug : {kCreatePermission, kEditPermission}) {
        container_.listen(hasPermissionProvider(slug), this,
                          [this](bool) { apply(container_.read(knowledgeListProvider).state()); });
    }
    built_ = true;
    desktop_ = !ScreenSizeUtil::isDesktopSize(this);
    applyLayout();
    retranslate();
}

void KnowledgeSettingsPage::applyLayout() {
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    if (desktop == desktop_ && listArea_->parentWidget()) {
        return;
    }
    desktop_ = desktop;
    if (desktop_) {
        leftLayout_->addWidget(listArea_, 1);
        root_->setCurrentWidget(desktopRoot_);
        delegate_->setPadding(QMargins(4, 4, 4, 4));
        scaffold_->setBackgroundColor(std::nullopt);
    } else {
        mobileLayout_->addWidget(listArea_, 1);
        root_->setCurrentWidget(scaffold_);
        const AppThemeData& theme = ThemeController::themeOf(this);
        // The light theme's low surface behind the cards; the dark scaffold keeps its own.
        scaffold_->setBackgroundColor(
            theme.isDark() ? std::nullopt
                           : std::optional<QColor>(theme.colorScheme.surfaceContainerLow()));
    }
    apply(container_.read(knowledgeListProvider).state());
}

void KnowledgeSettingsPage::apply(const KnowledgeListState& state) {
    if (!built_) {
        return;
    }
    const bool canCreate = container_.read(hasPermissionProvider(kCreatePermission));
    // Editors reach their drafts without being able to start a new entry.
    const bool canOpenComposer =
        canCreate || container_.read(hasPermissionProvider(kEditPermission));
    write_->setVisible(canCreate);
    fab_->setVisible(!desktop_ && canCreate);
    drafts_->setVisible(canOpenComposer);
    mobileDrafts_->setVisible(canOpenComposer);
    const int count = canOpenComposer ? state.draftCount : 0;
    badgeCount_ = count;
    badge_->setText(count > 99 ? QStringLiteral("99+") : QString::number(count));
    badge_->adjustSize();
    placeBadge();

    if (!desktop_) {
        // Room under the last card for the floating button when there is one.
        delegate_->setPadding(QMargins(16, 8, 16, canCreate ? 88 : 16));
    }
    empty_->setCanCreate(canCreate);
    const bool emptyList = state.items.isEmpty();
    leftColumn_->setMaximumWidth(emptyList ? QWIDGETSIZE_MAX : kListWidth);
    leftColumn_->setMinimumWidth(emptyList ? 0 : kListWidth);
    paneHost_->setVisible(!emptyList);
    if (emptyList && state.isLoading) {
        listArea_->setCurrentWidget(spinner_);
    } else if (emptyList && state.error) {
        QLayout* layout = errorHost_->layout();
        while (QLayoutItem* item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        layout->addWidget(new ListErrorView(
            *state.error,
            [this] {
                QCoro::Task<void> loading = container_.read(knowledgeListProvider).load();
                Q_UNUSED(loading);
            },
            false, errorHost_));
        listArea_->setCurrentWidget(errorHost_);
    } else if (state.isEmptyResult()) {
        listArea_->setCurrentWidget(empty_);
    } else {
        listArea_->setCurrentWidget(listWrap_);
    }
    if (emptyList) {
        if (pane_) {
            pane_->deleteLater();
            pane_ = nullptr;
        }
        model_->setFooter(false);
        model_->setEntries({});
        return;
    }
    const QString picked =
        state.selectedOrFirstId(container_.read(selectedKnowledgeIdProvider).state());
    delegate_->setLook(desktop_, desktop_ ? 2 : 10, desktop_ ? picked : QString());
    // The footer row goes while the entries change so its widget is set once per kind.
    const int kind = state.loadMoreError ? 2 : (state.isLoadingMore ? 1 : 0);
    if (model_->entries() != state.items) {
        model_->setFooter(false);
        footerKind_ = 0;
        model_->setEntries(state.items);
    }
    if (kind != footerKind_) {
        model_->setFooter(false);
        footerKind_ = kind;
        if (kind != 0) {
            model_->setFooter(true);
            footer_ = new QWidget;
            footer_->setObjectName(QStringLiteral("knowledgeListFooter"));
            auto* column = new QVBoxLayout(footer_);
            column->setContentsMargins(0, 12, 0, 12);
            if (kind == 1) {
                column->addWidget(new AppLoadingIndicator(35, 3, QColor(), footer_), 0,
                                  Qt::AlignCenter);
            } else {
                column->addWidget(new ListErrorView(
                    *state.loadMoreError,
                    [this] {
                        QCoro::Task<void> retry =
                            container_.read(knowledgeListProvider).retryLoadMore();
                        Q_UNUSED(retry);
                    },
                    true, footer_));
            }
            delegate_->setFooterHeight(footer_->sizeHint().height());
            list_->setIndexWidget(model_->index(model_->rowCount() - 1), footer_);
        } else {
            footer_ = nullptr;
        }
    }
    list_->viewport()->update();
    if (desktop_) {
        showPane(picked);
    } else if (pane_) {
        pane_->deleteLater();
        pane_ = nullptr;
    }
}

void KnowledgeSettingsPage::showPane(const QString& id) {
    if (pane_ && pane_->id() == id) {
        return;
    }
    if (pane_) {
        pane_->hide();
        pane_->deleteLater();
    }
    QPointer<KnowledgeSettingsPage> self(this);
    pane_ = new KnowledgeDetailLoader(
        container_, id,
        [self, id](const Knowledge& entry) -> QWidget* {
            if (!self) {
                return nullptr;
            }
            return new KnowledgeDetailPanel(
                self->container_, entry,
                [self, entry] {
                    if (self) {
                        self->openCreateSheet(entry);
                    }
                },
                [self, id] {
                    if (self) {
                        QCoro::Task<void> dialog = self->openDetailDialog(id);
                        Q_UNUSED(dialog);
                    }
                },
                {}, self->paneHost_);
        },
        paneHost_);
    paneLayout_->addWidget(pane_);
}

void KnowledgeSettingsPage::onScroll() {
    QScrollBar* bar = list_->verticalScrollBar();
    if (bar->value() >= bar->maximum() - kScrollRoom) {
        QCoro::Task<void> more = container_.read(knowledgeListProvider).loadMore();
        Q_UNUSED(more);
    }
}

void KnowledgeSettingsPage::placeBadge() {
    InkIconButton* icon = draftsButton();
    // Shown with its icon, and only for a count.
    const bool shown = badgeCount_ != 0 && icon->isVisibleTo(this);
    badge_->setVisible(shown);
    if (!shown) {
        return;
    }
    // 6 px above and to the right of the icon's top-right corner, over whatever is there.
    const QPoint corner = icon->mapTo(this, QPoint(icon->width(), 0));
    badge_->move(corner.x() + kBadgeOffset - badge_->width(), corner.y() - kBadgeOffset);
    badge_->raise();
}

bool KnowledgeSettingsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == drafts_ || watched == mobileDrafts_) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) {
            placeBadge();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KnowledgeSettingsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
    placeBadge();
}

void KnowledgeSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyLayout();
    placeBadge();
}

InkIconButton* KnowledgeSettingsPage::searchButton() const {
    return desktop_ ? search_ : mobileSearch_;
}

InkIconButton* KnowledgeSettingsPage::draftsButton() const {
    return desktop_ ? drafts_ : mobileDrafts_;
}

QWidget* KnowledgeSettingsPage::writeButton() const {
    return desktop_ ? static_cast<QWidget*>(write_) : static_cast<QWidget*>(fab_);
}

QLabel* KnowledgeSettingsPage::detailTitle() const {
    if (!pane_) {
        return nullptr;
    }
    auto* panel = qobject_cast<KnowledgeDetailPanel*>(pane_->content());
    return panel ? panel->title() : nullptr;
}

QWidget* KnowledgeSettingsPage::shownBody() const {
    return listArea_->currentWidget();
}

QMargins KnowledgeSettingsPage::listPadding() const {
    return delegate_->padding();
}

void KnowledgeSettingsPage::openDetailPage(const QString& id) {
    pagePusher(this, new KnowledgeDetailPage(container_, id));
}

QCoro::Task<void> KnowledgeSettingsPage::openDetailDialog(QString id) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("knowledgeDetailDialog"));
    auto* margin = new QVBoxLayout(holder);
    margin->setContentsMargins(24, 24, 24, 24);
    QPointer<QWidget> guard(holder);
    ProviderContainer& container = container_;
    margin->addWidget(new KnowledgeDetailLoader(
        container_, id,
        [guard, &container](const Knowledge& entry) -> QWidget* {
            return new KnowledgeDetailPanel(
                container, entry, {}, {},
                [guard] {
                    if (guard) {
                        if (Navigator* nav = Navigator::of(guard)) {
                            nav->pop();
                        }
                    }
                },
                guard);
        },
        holder));
    const QWidget* window = this->window();
    holder->setFixedSize(std::min(kDialogMaxWidth, window->width() - 48),
                         int(window->height() * kDialogHeightShare));
    auto* route = new DialogRoute(holder, QStringLiteral("knowledge_detail_dialog"));
    navigator->push(route);
    auto pending = route->result();
    co_await pending;
}

void KnowledgeSettingsPage::openCreateSheet(std::optional<Knowledge> existing) {
    QCoro::Task<void> sheet = showCreateKnowledgeSideSheet(this, container_, std::move(existing));
    Q_UNUSED(sheet);
}

void KnowledgeSettingsPage::openDraftsSheet() {
    QPointer<KnowledgeSettingsPage> self(this);
    QCoro::Task<void> sheet =
        KnowledgeDraftsSheet::open(this, container_, [self](const Knowledge& draft) {
            if (self) {
                QCoro::Task<void> opening = self->openDraftComposer(draft.id);
                Q_UNUSED(opening);
            }
        });
    Q_UNUSED(sheet);
}

QCoro::Task<void> KnowledgeSettingsPage::openDraftComposer(QString id) {
    // The editor starts from the server's copy of the draft, not the sheet's row.
    QPointer<KnowledgeSettingsPage> self(this);
    const std::shared_ptr<KnowledgeRepository> repository =
        container_.read(knowledgeRepositoryProvider);
    QCoro::Task<Result<Knowledge>> call = repository->getKnowledge(id);
    const Result<Knowledge> result = co_await std::move(call);
    if (!self) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        AppToast::show(failure->message, AppToast::Options{.isError = true});
        co_return;
    }
    QCoro::Task<void> sheet =
        showCreateKnowledgeSideSheet(this, container_, result.success()->data);
    Q_UNUSED(sheet);
}

void KnowledgeSettingsPage::openSearchSheet() {
    // Where a result goes is decided now, by the size the page has when the sheet opens.
    const bool desktopAtOpen = ScreenSizeUtil::isDesktopSize(this);
    QPointer<KnowledgeSettingsPage> self(this);
    QCoro::Task<void> sheet =
        KnowledgeSearchSheet::open(this, container_, [self, desktopAtOpen](const Knowledge& entry) {
            if (!self) {
                return;
            }
            if (desktopAtOpen) {
                self->container_.read(selectedKnowledgeIdProvider).set(entry.id);
            } else {
                self->openDetailPage(entry.id);
            }
        });
    Q_UNUSED(sheet);
}

void KnowledgeSettingsPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void KnowledgeSettingsPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const KnowledgeTexts& knowledge = texts.knowledgeTexts();
    title_->setText(knowledge.knowledge_knowledges());
    appBar_->setTitle(knowledge.knowledge_knowledges());
    for (InkIconButton* button : {search_, mobileSearch_}) {
        button->setToolTip(texts.search());
        button->setName(texts.search());
    }
    for (InkIconButton* button : {drafts_, mobileDrafts_}) {
        button->setToolTip(knowledge.knowledge_drafts());
        button->setName(knowledge.knowledge_drafts());
    }
    write_->setToolTip(knowledge.knowledge_tooltip());
    write_->setName(knowledge.knowledge_tooltip());
    fab_->setTooltip(knowledge.knowledge_tooltip());
    fab_->setAccessibleName(knowledge.knowledge_tooltip());
    delegate_->setTexts({knowledge.knowledge_draft(), knowledge.knowledge_edited_on()});
    apply(container_.read(knowledgeListProvider).state());
}

QWidget* makeKnowledgeSettingsPage(ProviderContainer& container, QWidget* parent) {
    return new KnowledgeSettingsPage(container, parent);
}
