/*
 * Shows one of five faces in a stacked layout, chosen by two sources: the selected collection and
 * the state of the collection list. A selection puts a detail view on top and closes the list
 * subscription; clearing it drops that view and subscribes again through watchList(), whose
 * callback picks loading, error, empty or rows. Clicks on a row do not switch faces directly: they
 * set the selection provider, and the change comes back through onSelected(). The event filter
 * adds right click, long press and wheel reload to the list.
 */
#include "features/collection/presentation/offered/collection_list_view.h"

#include "common_widget/views/empty_list_placeholder.h"
#include "common_widget/views/list_error_view.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/collection/presentation/offered/collection_popovers.h"
#include "features/collection/presentation/providers/collection_list_notifier.h"
#include "features/collection/presentation/providers/collection_providers.h"
#include "features/collection/presentation/widgets/collection_detail_view.h"
#include "features/collection/presentation/widgets/collection_list_rows.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"

#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int kCollectionLongPressMs = 500;

} // namespace

CollectionListView::CollectionListView(ProviderContainer& container, OpenChat openChat,
                                       QWidget* parent)
    : QWidget(parent), container_(container), openChat_(std::move(openChat)) {
    setObjectName(QStringLiteral("collectionListView"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    loading_ = new QWidget(this);
    stack_->addWidget(loading_);

    error_ = new QWidget(this);
    auto* errorLayout = new QVBoxLayout(error_);
    errorText_ = new QLabel(error_);
    errorText_->setAlignment(Qt::AlignCenter);
    errorText_->setWordWrap(true);
    errorLayout->addStretch(1);
    errorLayout->addWidget(new ListErrorView(
        QString(), [this] { container_.invalidate(collectionListNotifierProvider); }, true,
        error_));
    errorLayout->addWidget(errorText_);
    errorLayout->addStretch(1);
    stack_->addWidget(error_);

    empty_ = new EmptyListPlaceholder(
        AppLocalizations::orEnglish(parent).conversationTexts().chat_report_no_collections(),
        nullptr, this);
    empty_->setObjectName(QStringLiteral("collectionEmptyView"));
    stack_->addWidget(empty_);

    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("collectionRows"));
    list_->setAccessibleName(QStringLiteral("Collections"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    model_ = new CollectionListModel(list_);
    delegate_ = new CollectionListItem(list_);
    list_->setModel(model_);
    list_->setItemDelegate(delegate_);
    // Mouse and wheel events of a scroll area go to its viewport, so the filter has to sit there
    // and not on the list itself.
    list_->viewport()->installEventFilter(this);
    list_->setMouseTracking(true);
    stack_->addWidget(list_);

    longPress_.setSingleShot(true);
    longPress_.setInterval(kCollectionLongPressMs);
    // Clearing pressRow_ after opening the actions tells the event filter that the coming release
    // belongs to the long press and must not become a click.
    connect(&longPress_, &QTimer::timeout, this, [this] {
        if (pressRow_ >= 0) {
            openActions(pressRow_, pressPos_);
            pressRow_ = -1;
        }
    });
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            openCollection(model_->at(index.row()));
        }
    });

    retranslate();
    // Comes last because onSelected() uses the stack, the model and the faces built above.
    container_.listen(
        selectedCollectionProvider, this,
        [this](const std::optional<Collection>& selected) { onSelected(selected); }, true);
}

CollectionListView::~CollectionListView() = default;

CollectionDetailView* CollectionListView::detail() const {
    return detail_;
}

void CollectionListView::onSelected(const std::optional<Collection>& selected) {
    if (selected) {
        // Nothing watches the list while a collection is open. The last opened id stays
        // watched, so its row is still highlighted on the way back.
        listSubscription_.close();
        // A new value for the open collection, such as an edited title, updates the view in place;
        // another id replaces it with a new view.
        const bool same = detail_ && detail_->collection().id == selected->id;
        if (detail_ && same) {
            detail_->setCollection(*selected);
        } else {
            if (detail_) {
                stack_->removeWidget(detail_);
                // Deletion waits for the event loop, since the selection may have been changed
                // from a handler of the very view being dropped.
                detail_->deleteLater();
            }
            detail_ = new CollectionDetailView(container_, *selected, openChat_, this);
            stack_->addWidget(detail_);
        }
        showFace(Face::detail);
        return;
    }
    if (detail_) {
        stack_->removeWidget(detail_);
        detail_->deleteLater();
        // Cleared by hand, because the QPointer would go null only once the deferred deletion
        // runs, and detail() must not return a discarded view until then.
        detail_ = nullptr;
    }
    watchList();
}

void CollectionListView::watchList() {
    lastOpenedSubscription_ = container_.listen(
        lastOpenedCollectionIdProvider,
        [this](const std::optional<QString>& id) {
            model_->setHighlightedId(id.value_or(QString()));
        },
        true);
    listSubscription_ = container_.listen(
        collectionListNotifierProvider,
        [this](const AsyncValue<CollectionRows>& value) {
            // Rows are taken whenever a value is there, even beside an error. A reload that still
            // carries the old value therefore stays on the rows, while a value with an error
            // updates the model but shows the error face.
            if (value.hasValue()) {
                model_->setRows(value.value().collections);
            }
            if (value.hasValue() && !value.hasError()) {
                showFace(value.value().collections.isEmpty() ? Face::empty : Face::rows);
            } else if (value.hasError()) {
                errorText_->setText(value.error().message);
                showFace(Face::error);
            } else {
                showFace(Face::loading);
            }
        },
        true);
}

void CollectionListView::showFace(Face face) {
    face_ = face;
    switch (face) {
    case Face::loading:
        stack_->setCurrentWidget(loading_);
        break;
    case Face::error:
        stack_->setCurrentWidget(error_);
        break;
    case Face::empty:
        stack_->setCurrentWidget(empty_);
        break;
    case Face::rows:
        stack_->setCurrentWidget(list_);
        break;
    case Face::detail:
        stack_->setCurrentWidget(detail_);
        break;
    }
}

void CollectionListView::openCollection(const Collection& collection) {
    // The selected collection is set last, because that change leads to onSelected(), which swaps
    // the list for the detail; the chat is cleared and the id for the highlight recorded by then.
    container_.read(selectedChatProvider).set(std::nullopt);
    container_.read(lastOpenedCollectionIdProvider).set(collection.id);
    container_.read(selectedCollectionProvider).set(collection);
}

void CollectionListView::openActions(int row, QPoint globalPos) {
    // A right click on empty space passes -1, and the list may have shrunk during the long press,
    // so both ends are checked.
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    showCollectionActionsPopover(container_, model_->at(row), this, globalPos);
}

bool CollectionListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex at = list_->indexAt(mouse->position().toPoint());
            if (mouse->button() == Qt::RightButton) {
                openActions(at.isValid() ? at.row() : -1, mouse->globalPosition().toPoint());
                return true;
            }
            pressRow_ = at.isValid() ? at.row() : -1;
            pressPos_ = mouse->globalPosition().toPoint();
            if (pressRow_ >= 0) {
                longPress_.start();
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            // This state also follows a press on empty space, a right click or a drag that
            // cancelled the timer; those releases are swallowed as well. After a short tap on a
            // row the timer still runs, so the view gets the release and emits clicked.
            if (!longPress_.isActive() && pressRow_ < 0) {
                // The long press opened the actions: the release is no tap.
                longPress_.stop();
                return true;
            }
            longPress_.stop();
            pressRow_ = -1;
            break;
        case QEvent::MouseMove:
            // A small tremble is allowed: 4 pixels across and 4 down make 8 and keep the press, 5
            // and 4 make 9 and cancel it.
            if (longPress_.isActive() &&
                (static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - pressPos_)
                        .manhattanLength() > 8) {
                longPress_.stop();
                pressRow_ = -1;
            }
            break;
        case QEvent::Wheel: {
            // Pulling past the top reloads the list.
            auto* wheel = static_cast<QWheelEvent*>(event);
            // The exists() check keeps the read from creating the notifier, and a reload already
            // running is not started twice. The event is not consumed, so the list still handles
            // the wheel.
            if (wheel->angleDelta().y() > 0 &&
                list_->verticalScrollBar()->value() == list_->verticalScrollBar()->minimum() &&
                container_.exists(collectionListNotifierProvider)) {
                CollectionListNotifier& notifier = container_.read(collectionListNotifierProvider);
                if (!notifier.state().isLoading()) {
                    QCoro::Task<void> refreshing = notifier.refresh();
                    Q_UNUSED(refreshing);
                }
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CollectionListView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void CollectionListView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    model_->setChatsLabel(texts.conversationTexts().collection_chats());
    list_->viewport()->update();
}
