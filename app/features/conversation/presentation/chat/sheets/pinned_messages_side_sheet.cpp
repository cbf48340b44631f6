#include "features/conversation/presentation/chat/sheets/pinned_messages_side_sheet.h"
#include "features/conversation/presentation/chat/sheets/sheet_title_label.h"

#include "features/conversation/presentation/chat/sheets/confirm_unpin_message.h"
#include "features/conversation/presentation/providers/pinned_messages_notifier.h"
#include "l10n/app_localizations.h"
#include "shared/delta/delta_text.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kPinnedIdRole = Qt::UserRole + 1;
constexpr double kPinnedSheetWidthFactor = 0.35;

} // namespace

PinnedMessagesSideSheet::PinnedMessagesSideSheet(ProviderContainer& container, QString slug,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)) {
    setObjectName(QStringLiteral("pinnedMessagesSideSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto* header = new QHBoxLayout;
    title_ = makeSheetTitleLabel(this);
    header->addWidget(title_, 1);
    reload_ = new QPushButton(this);
    header->addWidget(reload_);
    column->addLayout(header);
    status_ = new QLabel(this);
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    column->addWidget(status_);
    model_ = new QStandardItemModel(this);
    list_ = new QListView(this);
    list_->setModel(model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(true);
    list_->setUniformItemSizes(false);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(list_, 1);

    connect(reload_, &QPushButton::clicked, this, &PinnedMessagesSideSheet::reload);
    connect(list_, &QListView::activated, this,
            [this](const QModelIndex& index) { jumpTo(index.row()); });
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { jumpTo(index.row()); });
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = list_->indexAt(at);
        if (!index.isValid()) {
            return;
        }
        QMenu menu(this);
        menu.addAction(AppLocalizations::orEnglish(this).unpin(),
                       [this, row = index.row()] { unpin(row); });
        menu.exec(list_->viewport()->mapToGlobal(at));
    });
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { loadMoreWhenAtEnd(); });

    container_.listen(
        pinnedMessagesProvider(slug_), this, [this](const PinnedMessagesState&) { refresh(); },
        true);
}

void PinnedMessagesSideSheet::refresh() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.pinned_messages());
    reload_->setText(texts.reload());
    const PinnedMessagesState& state = container_.read(pinnedMessagesProvider(slug_)).state();
    model_->clear();
    for (const ChatMessage& message : state.messages) {
        const QString body = deltaPreviewText(message.content).simplified();
        auto* item = new QStandardItem(
            message.senderName.isEmpty() ? body : message.senderName + QStringLiteral(": ") + body);
        item->setData(message.id, kPinnedIdRole);
        model_->appendRow(item);
    }
    if (state.messages.isEmpty() && state.error) {
        status_->setText(*state.error);
    } else if (state.messages.isEmpty() && !state.isLoading) {
        status_->setText(texts.no_pinned_messages());
    } else if (state.loadMoreError) {
        status_->setText(*state.loadMoreError);
    } else {
        status_->clear();
    }
    status_->setVisible(!status_->text().isEmpty());
    loadMoreWhenAtEnd();
}

void PinnedMessagesSideSheet::loadMoreWhenAtEnd() {
    PinnedMessagesNotifier& pinned = container_.read(pinnedMessagesProvider(slug_));
    const QScrollBar* bar = list_->verticalScrollBar();
    if (!pinned.state().canLoadMore() || bar->value() < bar->maximum() - 40) {
        return;
    }
    QCoro::Task<void> paging = pinned.loadMore();
    Q_UNUSED(paging);
}

void PinnedMessagesSideSheet::reload() {
    QCoro::Task<void> loading = container_.read(pinnedMessagesProvider(slug_)).load();
    Q_UNUSED(loading);
}

void PinnedMessagesSideSheet::jumpTo(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    const QString id = model_->item(row)->data(kPinnedIdRole).toString();
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop(QVariant(id));
    }
}

void PinnedMessagesSideSheet::unpin(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    QCoro::Task<bool> unpinning = confirmUnpinMessage(
        this, slug_, model_->item(row)->data(kPinnedIdRole).toString(), container_);
    Q_UNUSED(unpinning);
}

void PinnedMessagesSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}

QCoro::Task<std::optional<QString>>
showPinnedMessagesSideSheet(QWidget* context, ProviderContainer& container, QString slug) {
    auto* sheet = new PinnedMessagesSideSheet(container, std::move(slug));
    QVariant result;
    if (ScreenSizeUtil::isDesktopSize(context)) {
        const double width = ScreenSizeUtil::getScreenWidth(context) * kPinnedSheetWidthFactor;
        QCoro::Task<QVariant> showing = AppSideSheet::right(context, sheet, width);
        result = co_await showing;
    } else {
        QCoro::Task<QVariant> showing = AppSideSheet::bottom(context, sheet);
        result = co_await showing;
    }
    co_return sheetResult<QString>(result);
}
