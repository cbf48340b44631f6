/*
 * Builds the two collection pop-overs and carries out what is picked in them. Each show function
 * finds a host, lays a full-size barrier over it and puts a card on the barrier, placed by
 * CollectionPopoverPlacement::of(). Picking an entry starts a coroutine that first asks a use
 * case, a dialog or a side sheet, and touches the local caches and notifiers only after success.
 * These coroutines may outlive the pop-over, so they are static or free functions working on
 * copies, and where the card matters a guarded barrier pointer tells whether it is still there.
 * The provider container must outlive them all.
 */
#include "features/collection/presentation/offered/collection_popovers.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "core/logging/dev_log.h"
#include "core/session/app_keys.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/collection/domain/usecases/collection_use_cases.h"
#include "features/collection/presentation/providers/collection_detail_notifier.h"
#include "features/collection/presentation/providers/collection_list_notifier.h"
#include "features/collection/presentation/providers/collection_providers.h"
#include "features/collection/presentation/widgets/create_collection_side_sheet.h"
#include "features/conversation/domain/repositories/conversation_repository.h"
#include "features/conversation/presentation/archive/providers/archive_permission_provider.h"
#include "features/conversation/presentation/archive/widgets/archive_confirm_side_sheet.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/overlay.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QRgb kPopoverDanger = 0xFFEF4444;

struct MoveToCollectionLog {
    static constexpr char logName[] = "MoveToCollection";
};
struct CollectionActionsLog {
    static constexpr char logName[] = "CollectionActions";
};

// The full-screen transparent layer under a pop-over: a tap outside the card closes it.
class PopoverBarrier : public QWidget {
public:
    explicit PopoverBarrier(QWidget* parent = nullptr) : QWidget(parent) {
        setAttribute(Qt::WA_NoSystemBackground);
    }

    // Both hooks may be empty: a missing busy counts as idle, a missing dismiss makes the tap do
    // nothing. The actions pop-over sets only dismiss.
    std::function<bool()> busy;
    std::function<void()> dismiss;
    QWidget* card = nullptr;

protected:
    // The event is left accepted in each branch, so a press on the barrier does not fall through
    // to the page below. While a request is running the pop-over stays open, because a failure
    // enables its rows again.
    void mousePressEvent(QMouseEvent* event) override {
        if (card && card->geometry().contains(event->position().toPoint())) {
            return;
        }
        if (!(busy && busy()) && dismiss) {
            dismiss();
        }
    }
};

// A dashed rounded frame around the create or remove row.
class DashedRow : public QPushButton {
public:
    DashedRow(const QString& text, const QColor& color, const QString& icon, QWidget* parent)
        : QPushButton(text, parent), color_(color) {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(40);
        if (!icon.isEmpty()) {
            setIcon(QIcon(SvgPixmap::render(icon, QSize(16, 16), devicePixelRatioF(), color)));
        }
        QPalette palette = this->palette();
        palette.setColor(QPalette::ButtonText, color);
        setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(color_, 1, Qt::DashLine);
        painter.setPen(pen);
        // A one pixel pen is centred on its path, so the frame is drawn half a pixel inside: in a
        // row 100 wide it runs from 0.5 to 99.5 and no edge is clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

private:
    QColor color_;
};

// Prefers the overlay found from the context and falls back to the top-level window. The result
// may be null, in which case the show functions do nothing.
QWidget* popoverHost(QWidget* context) {
    if (Overlay* overlay = Overlay::of(context)) {
        return overlay;
    }
    return context ? context->window() : nullptr;
}

void insertPopover(QWidget* host, PopoverBarrier* barrier) {
    if (auto* overlay = qobject_cast<Overlay*>(host)) {
        overlay->insert(barrier);
    } else {
        barrier->setParent(host);
    }
    // The order matters: setParent() hides a widget, so show() has to follow it, and the rectangle
    // can be set only once the barrier is in its host. Callers rely on the final size, since they
    // place the card right after.
    barrier->setGeometry(host->rect());
    barrier->show();
    barrier->raise();
}

// Null is accepted because callers pass a QPointer that may have been cleared. A barrier in an
// overlay has to be taken out through the overlay, which keeps its own record of entries; one
// parented to a plain window is hidden at once and deleted later, so a click handler of one of its
// buttons can finish.
void removePopover(QWidget* barrier) {
    if (!barrier) {
        return;
    }
    if (auto* overlay = qobject_cast<Overlay*>(barrier->parentWidget());
        overlay && overlay->contains(barrier)) {
        overlay->remove(barrier);
    } else {
        barrier->hide();
        barrier->deleteLater();
    }
}

// The pop-over's card: the surface colour with rounded corners and a soft shadow.
class PopoverCard : public QWidget {
public:
    PopoverCard(QWidget* parent, int radius) : QWidget(parent), radius_(radius) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(16);
        shadow->setOffset(0, 4);
        shadow->setColor(QColor(0, 0, 0, 60));
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
        painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
    }

private:
    int radius_;
};

QWidget* popoverCard(QWidget* parent, int radius) {
    return new PopoverCard(parent, radius);
}

// A flat row of a pop-over: its label at the left, no frame of its own.
void flattenPopoverRow(QPushButton* button, const std::optional<QColor>& color = std::nullopt) {
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The text colour is spliced into the sheet only when given: the danger red yields "color:
    // #ef4444;", and no colour yields an empty string, which leaves the rule without one. name()
    // drops the alpha.
    const QString ink = color ? QStringLiteral(" color: %1;").arg(color->name()) : QString();
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 6px; "
                                         "border: none; background: transparent;%1 }"
                                         "QPushButton:hover { background: rgba(128, 128, 128, "
                                         "0.12); border-radius: 4px; }")
                              .arg(ink));
}

QLabel* popoverSectionHeader(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text.toUpper(), parent);
    QFont font = withTextStyle(label->font(), AppTextStyle{10, 600});
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    label->setFont(font);
    return label;
}

// Places the card on the barrier as the placement says.
void placeCard(QWidget* card, const CollectionPopoverPlacement& placement) {
    card->setFixedWidth(placement.width);
    card->adjustSize();
    int height = card->sizeHint().height();
    if (placement.maxHeight) {
        height = std::min(height, *placement.maxHeight);
    }
    // The edge is the side of the card nearest the anchor. Opening upwards from 700 with a height
    // of 90 gives a top of 610; downwards the top is 700 itself.
    const int top = placement.upwards ? placement.edge - height : placement.edge;
    card->setGeometry(placement.left, top, placement.width, height);
}

QString failureText(const AppLocalizations& texts, const Failure& failure) {
    return failure.message.isEmpty()
               ? texts.conversationTexts().collection_unexpected_error()
               : AppLocalizationsExt::resolve_api_error(texts, failure.message);
}

// Files the conversation in the cache and drops it from the flat lists, without waiting for
// the socket.
QCoro::Task<void> categorizeConversation(ProviderContainer& container, QString conversationId,
                                         QString collectionId) {
    // Without a current company there is no cache to file into, so nothing happens, and that is no
    // error.
    const QString companyId = container.read(collectionCompanyIdProvider);
    if (companyId.isEmpty()) {
        co_return;
    }
    const std::shared_ptr<ConversationRepository> conversations =
        container.read(conversationRepositoryProvider);
    QCoro::Task<void> moving =
        conversations->moveCachedConversationToCollection(collectionId, companyId, conversationId);
    // The cache is settled before the rows go, so a list that rebuilds from it afterwards does not
    // bring the conversation back.
    co_await std::move(moving);
    for (const ConversationListType type :
         {ConversationListType::chat, ConversationListType::client, ConversationListType::report}) {
        // The client list is keyed with an empty company id, the other two with the current one.
        // The key has to match the one the list was opened with, or another list would be changed.
        const ConversationListKey key{type == ConversationListType::client ? QString() : companyId,
                                      type};
        container.read(conversationListProvider(key)).removeConversationById(conversationId);
    }
}

// Takes the conversation out of the collection it came from, if that one is loaded. Moving from A
// to B removes it from A; picking A again, or moving a conversation that was in no collection,
// changes nothing. The exists() check keeps read() from creating a notifier just for this.
void removeFromShownDetail(ProviderContainer& container, const std::optional<QString>& current,
                           const QString& target, const QString& conversationId) {
    if (current && *current != target &&
        container.exists(collectionDetailNotifierProvider(*current))) {
        container.read(collectionDetailNotifierProvider(*current))
            .removeConversationLocal(conversationId);
    }
}

// The move-to-collection pop-over's card and actions.
class MoveToCollectionOverlay : public QObject {
public:
    // The barrier is the QObject parent, so this object and its connections end with it and nobody
    // else needs to hold it. The barrier must already be inserted and sized, because build()
    // measures against it.
    MoveToCollectionOverlay(ProviderContainer& container, PopoverBarrier* barrier,
                            Conversation conversation, std::optional<QString> current,
                            QPoint anchor)
        : QObject(barrier), container_(container), barrier_(barrier),
          conversation_(std::move(conversation)), current_(std::move(current)), anchor_(anchor) {
        barrier_->busy = [this] { return busy_; };
        barrier_->dismiss = [this] { dismiss(); };
        build();
    }

private:
    void build() {
        const AppLocalizations& texts = AppLocalizations::orEnglish(barrier_);
        const auto& words = texts.conversationTexts();
        card_ = popoverCard(barrier_, 8);
        card_->setObjectName(QStringLiteral("moveToCollectionPopover"));
        barrier_->card = card_;
        auto* layout = new QVBoxLayout(card_);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(8);
        const QColor accent = ThemeController::themeOf(barrier_).colorScheme.primary;
        // A conversation outside any collection can be put into a new one; one that is already
        // filed gets the remove row instead. Both are recorded in actionRows_ so that setBusy()
        // can lock them.
        if (!current_) {
            auto* create = new DashedRow(words.collection_create_new(), accent, QString(), card_);
            create->setText(QStringLiteral("+  ") + words.collection_create_new());
            create->setAccessibleName(words.collection_create_new());
            create->setObjectName(QStringLiteral("collectionCreateNew"));
            QObject::connect(create, &QPushButton::clicked, this, [this] { handleCreateNew(); });
            layout->addWidget(create);
            actionRows_.append(create);
        } else {
            auto* remove =
                new DashedRow(words.collection_remove_from(), QColor::fromRgba(kPopoverDanger),
                              QStringLiteral("assets/svgs/trash_icon.svg"), card_);
            remove->setObjectName(QStringLiteral("collectionRemoveFrom"));
            QObject::connect(remove, &QPushButton::clicked, this, [this] { runRemove(); });
            layout->addWidget(remove);
            actionRows_.append(remove);
        }
        layout->addWidget(popoverSectionHeader(words.collection_move_to(), card_));
        auto* scroll = new QScrollArea(card_);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        rows_ = new QWidget(scroll);
        rowsLayout_ = new QVBoxLayout(rows_);
        rowsLayout_->setContentsMargins(0, 0, 0, 0);
        rowsLayout_->setSpacing(2);
        scroll->setWidget(rows_);
        layout->addWidget(scroll, 1);
        scroll_ = scroll;

        // Read once while building: the row does not appear or vanish if the permission changes
        // later. A conversation without a creator id is asked about with an empty one.
        const bool mayArchive = container_.read(
            canArchiveConversationProvider(conversation_.creatorId.value_or(QString())));
        if (mayArchive) {
            const bool desktop = ScreenSizeUtil::isDesktopSize(barrier_);
            if (desktop) {
                auto* line = new QFrame(card_);
                line->setFrameShape(QFrame::HLine);
                layout->addWidget(line);
            }
            auto* archive = desktop
                                ? new QPushButton(words.collection_archive_conversation(), card_)
                                : new DashedRow(words.collection_archive_conversation(),
                                                QColor::fromRgba(kPopoverDanger), QString(), card_);
            archive->setObjectName(QStringLiteral("collectionArchiveConversation"));
            if (desktop) {
                flattenPopoverRow(archive, QColor::fromRgba(kPopoverDanger));
            }
            archive->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/archive_icon.svg"),
                                                     QSize(16, 16), archive->devicePixelRatioF(),
                                                     QColor::fromRgba(kPopoverDanger))));
            QPalette palette = archive->palette();
            palette.setColor(QPalette::ButtonText, QColor::fromRgba(kPopoverDanger));
            archive->setPalette(palette);
            QObject::connect(archive, &QPushButton::clicked, this, [this] { handleArchive(); });
            layout->addWidget(archive);
            archive_ = archive;
        }

        // Subscribed last, since showCollections() needs the scroll area and measures the finished
        // card. The card is first shown by place() at the end of that callback, so it stays hidden
        // until a list state arrives.
        listSubscription_ = container_.listen(
            collectionListNotifierProvider,
            [this](const AsyncValue<CollectionRows>& value) { showCollections(value); }, true);
    }

    void showCollections(const AsyncValue<CollectionRows>& value) {
        const auto& words = AppLocalizations::orEnglish(barrier_).conversationTexts();
        // takeAt() releases only the layout item, so the widget is deleted along with it; the
        // closing stretch has no widget, and deleting null is harmless. The rows go at once, not
        // later, so collectionRows_ must be cleared with them or setBusy() would reach deleted
        // widgets.
        while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        collectionRows_.clear();
        // An old value wins over a running reload, so the rows stay visible. Loading is shown only
        // if there is no value yet, and an error without a value reads the same as an empty list.
        if (!value.hasValue() && value.isLoading()) {
            rowsLayout_->addWidget(new QLabel(words.collection_loading(), rows_));
        } else if (!value.hasValue() || value.value().collections.isEmpty()) {
            rowsLayout_->addWidget(new QLabel(words.chat_report_no_collections(), rows_));
        } else {
            for (const Collection& collection : value.value().collections) {
                addCollectionRow(collection);
            }
        }
        rowsLayout_->addStretch(1);
        place();
    }

    void addCollectionRow(const Collection& collection) {
        auto* row = new QWidget(rows_);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(4, 2, 4, 2);
        auto* button =
            new QPushButton(collection.icon + QStringLiteral("  ") + collection.title, row);
        flattenPopoverRow(button);
        button->setAccessibleName(collection.title);
        rowLayout->addWidget(button, 1);
        if (collection.conversationsCount) {
            auto* count = new QLabel(QString::number(*collection.conversationsCount), row);
            QPalette palette = count->palette();
            QColor faded = palette.color(QPalette::WindowText);
            faded.setAlphaF(0.5);
            palette.setColor(QPalette::WindowText, faded);
            count->setPalette(palette);
            rowLayout->addWidget(count);
        }
        auto* radio = new QRadioButton(row);
        radio->setAccessibleName(collection.title);
        // The mark says where the conversation is, not what was clicked, so exclusivity between
        // buttons is switched off and the state is set by hand.
        radio->setAutoExclusive(false);
        // Only the collection it is shown in; an unfiled conversation checks none.
        radio->setChecked(current_ && *current_ == collection.id);
        rowLayout->addWidget(radio);
        QObject::connect(button, &QPushButton::clicked, this,
                         [this, collection] { runMove(collection); });
        QObject::connect(radio, &QRadioButton::clicked, this, [this, collection, radio] {
            // The click has already toggled the button, so the mark is put back first; it stays
            // right if the move fails.
            radio->setChecked(current_ && *current_ == collection.id);
            runMove(collection);
        });
        rowsLayout_->addWidget(row);
        collectionRows_.append(row);
    }

    void place() {
        const QSize screen = barrier_->size();
        const QPoint local = barrier_->mapFromGlobal(anchor_);
        const CollectionPopoverPlacement placement =
            CollectionPopoverPlacement::of(screen, local, 280, 200, true);
        rows_->adjustSize();
        CollectionPopoverPlacement inLocal = placement;
        card_->setFixedWidth(inLocal.width);
        card_->adjustSize();
        // The card's hint counts the scroll area at its own hint, so that part is swapped for the
        // full height of the rows. With a card of 300, a scroll area of 100 and rows of 400 the
        // natural height is 600; a limit of 560 cuts it to 560 and the rest scrolls.
        const int natural =
            card_->sizeHint().height() - scroll_->sizeHint().height() + rows_->sizeHint().height();
        const int height = std::min(natural, inLocal.maxHeight.value_or(natural));
        const int top = inLocal.upwards ? inLocal.edge - height : inLocal.edge;
        card_->setGeometry(inLocal.left, top, inLocal.width, height);
        card_->show();
    }

    void setBusy(bool busy) {
        busy_ = busy;
        for (QWidget* row : actionRows_) {
            row->setEnabled(!busy);
        }
        for (QWidget* row : collectionRows_) {
            row->setEnabled(!busy);
        }
        if (archive_) {
            archive_->setEnabled(!busy);
            // setGraphicsEffect() deletes the effect installed before, so making a new one each
            // time leaks nothing.
            auto* effect = new QGraphicsOpacityEffect(archive_);
            effect->setOpacity(busy ? 0.5 : 1.0);
            archive_->setGraphicsEffect(effect);
        }
    }

    void dismiss() { removePopover(barrier_); }

    void runMove(const Collection& target) {
        // The flag is raised before the coroutine starts, so a second click is dropped while the
        // request is under way. Letting the Task go does not cancel it: QCoro runs the coroutine
        // on to its end.
        if (busy_) {
            return;
        }
        setBusy(true);
        QCoro::Task<void> moving = move(container_, QPointer<PopoverBarrier>(barrier_), this,
                                        conversation_, current_, target);
        Q_UNUSED(moving);
    }

    // Static and fed by value, because the pop-over may be deleted during an await. The guarded
    // barrier stands for the whole overlay: self is its child, so self may be used only after the
    // barrier was found non-null.
    static QCoro::Task<void> move(ProviderContainer& container, QPointer<PopoverBarrier> barrier,
                                  MoveToCollectionOverlay* self, Conversation conversation,
                                  std::optional<QString> current, Collection target) {
        const auto add = container.read(addConversationToCollectionUseCaseProvider);
        QCoro::Task<Result<void>> adding = add->call(target.id, conversation.id);
        const Result<void> result = co_await std::move(adding);
        if (!barrier) {
            co_return;
        }
        const AppLocalizations& texts = AppLocalizations::orEnglish(barrier);
        if (const Failure* failure = result.failure()) {
            self->setBusy(false);
            AppToast::show(failureText(texts, *failure));
            co_return;
        }
        devLogAs<MoveToCollectionLog>(QStringLiteral("Moved chat=") + conversation.id +
                                      QStringLiteral(" -> collection=") + target.id);
        if (container.exists(collectionListNotifierProvider)) {
            QCoro::Task<void> refreshing = container.read(collectionListNotifierProvider).refresh();
            Q_UNUSED(refreshing);
        }
        QCoro::Task<void> filing = categorizeConversation(container, conversation.id, target.id);
        co_await std::move(filing);
        removeFromShownDetail(container, current, target.id, conversation.id);
        AppToast::show(texts.conversationTexts().collection_moved_to(target.title),
                       AppToast::Options{.isSuccess = true});
        // Checked again, because the filing above is a second await during which the barrier may
        // have gone.
        if (barrier) {
            removePopover(barrier);
        }
    }

    void runRemove() {
        if (busy_ || !current_) {
            return;
        }
        setBusy(true);
        QCoro::Task<void> removing =
            remove(container_, QPointer<PopoverBarrier>(barrier_), this, conversation_, *current_);
        Q_UNUSED(removing);
    }

    // Follows the same pattern as move(), but with a single await, so the barrier needs no second
    // check before it is removed at the end.
    static QCoro::Task<void> remove(ProviderContainer& container, QPointer<PopoverBarrier> barrier,
                                    MoveToCollectionOverlay* self, Conversation conversation,
                                    QString collectionId) {
        const auto removeUseCase = container.read(removeConversationFromCollectionUseCaseProvider);
        QCoro::Task<Result<void>> removing = removeUseCase->call(collectionId, conversation.id);
        const Result<void> result = co_await std::move(removing);
        if (!barrier) {
            co_return;
        }
        const AppLocalizations& texts = AppLocalizations::orEnglish(barrier);
        if (const Failure* failure = result.failure()) {
            self->setBusy(false);
            AppToast::show(failureText(texts, *failure));
            co_return;
        }
        devLogAs<MoveToCollectionLog>(QStringLiteral("Removed chat=") + conversation.id +
                                      QStringLiteral(" from collection=") + collectionId);
        if (container.exists(collectionDetailNotifierProvider(collectionId))) {
            container.read(collectionDetailNotifierProvider(collectionId))
                .removeConversationLocal(conversation.id);
        }
        if (container.exists(collectionListNotifierProvider)) {
            QCoro::Task<void> refreshing = container.read(collectionListNotifierProvider).refresh();
            Q_UNUSED(refreshing);
        }
        // A move only has to drop the conversation from the flat lists; here it may have to come
        // back into them, so they are signalled to refresh instead of being edited.
        container.read(conversationListSilentRefreshSignalProvider).increment();
        AppToast::show(texts.conversationTexts().collection_removed(),
                       AppToast::Options{.isSuccess = true});
        removePopover(barrier);
    }

    void handleCreateNew() {
        // Copies are taken before dismiss(), which removes the barrier that owns this object;
        // after it no member is touched.
        ProviderContainer& container = container_;
        const std::optional<QString> current = current_;
        const Conversation conversation = conversation_;
        dismiss();
        QCoro::Task<void> creating = createNew(container, conversation, current);
        Q_UNUSED(creating);
    }

    static QCoro::Task<void> createNew(ProviderContainer& container, Conversation conversation,
                                       std::optional<QString> current) {
        Navigator* navigator = navigatorKey.currentState();
        if (!navigator) {
            co_return;
        }
        // The conversation id goes to the sheet with the request, and no separate add call follows
        // here. No collection back means that there is nothing to file, so nothing is changed.
        QCoro::Task<std::optional<Collection>> opening =
            CreateCollectionSideSheet::show(navigator, container, conversation.id, std::nullopt);
        const std::optional<Collection> created = co_await std::move(opening);
        if (!created) {
            co_return;
        }
        devLogAs<MoveToCollectionLog>(QStringLiteral("Created collection=") + created->id +
                                      QStringLiteral(" with chat=") + conversation.id);
        QCoro::Task<void> filing = categorizeConversation(container, conversation.id, created->id);
        co_await std::move(filing);
        if (container.exists(collectionListNotifierProvider)) {
            QCoro::Task<void> syncing =
                container.read(collectionListNotifierProvider).syncFromSocket();
            Q_UNUSED(syncing);
        }
        removeFromShownDetail(container, current, created->id, conversation.id);
        // The navigator is looked up again, since the pointer from before the awaits may be stale.
        AppToast::show(AppLocalizations::orEnglish(navigatorKey.currentState())
                           .conversationTexts()
                           .collection_moved_to(created->title),
                       AppToast::Options{.isSuccess = true});
    }

    void handleArchive() {
        ProviderContainer& container = container_;
        const Conversation conversation = conversation_;
        dismiss();
        if (Navigator* navigator = navigatorKey.currentState()) {
            QCoro::Task<bool> archiving =
                ArchiveConfirmSideSheet::show(navigator, container, conversation);
            Q_UNUSED(archiving);
        }
    }

    ProviderContainer& container_;
    // A plain pointer is enough here, because the barrier is the parent and deletes this object
    // with itself.
    PopoverBarrier* barrier_;
    Conversation conversation_;
    std::optional<QString> current_;
    QPoint anchor_;
    QWidget* card_ = nullptr;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* archive_ = nullptr;
    QList<QWidget*> actionRows_;
    QList<QWidget*> collectionRows_;
    ProviderSubscription listSubscription_;
    bool busy_ = false;
};

QCoro::Task<void> editCollection(ProviderContainer& container, Collection collection) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        co_return;
    }
    QCoro::Task<std::optional<Collection>> opening =
        CreateCollectionSideSheet::show(navigator, container, std::nullopt, collection);
    const std::optional<Collection> saved = co_await std::move(opening);
    if (!saved) {
        co_return;
    }
    if (container.exists(collectionDetailNotifierProvider(saved->id))) {
        container.read(collectionDetailNotifierProvider(saved->id)).replaceCollection(*saved);
    }
    auto& selected = container.read(selectedCollectionProvider);
    // The selection may have moved on while the sheet was open, so it is replaced only if it is
    // still this collection. The list view then updates its detail in place, as the id is
    // unchanged.
    if (selected.state() && selected.state()->id == saved->id) {
        selected.set(*saved);
    }
}

QCoro::Task<void> deleteCollection(ProviderContainer& container, Collection collection) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        co_return;
    }
    const auto& words = AppLocalizations::orEnglish(navigator).conversationTexts();
    CommonConfirmDialogOptions options;
    options.title = words.collection_delete_title();
    options.titleColor = QColor::fromRgba(kPopoverDanger);
    options.message = words.collection_delete_message(collection.title);
    options.confirmText = words.collection_delete_confirm();
    options.cancelText = words.collection_cancel();
    options.confirmBgColor = QColor::fromRgba(kPopoverDanger);
    QCoro::Task<std::optional<bool>> asking = showCommonConfirmDialogOrNull(navigator, options);
    const std::optional<bool> confirmed = co_await std::move(asking);
    if (!confirmed || !*confirmed) {
        co_return;
    }
    const auto remove = container.read(deleteCollectionUseCaseProvider);
    QCoro::Task<Result<void>> deleting = remove->call(collection.id);
    const Result<void> result = co_await std::move(deleting);
    // The repository is asked before anything local changes, so a failure has nothing to roll
    // back.
    if (const Failure* failure = result.failure()) {
        AppToast::show(failure->message.isEmpty()
                           ? AppLocalizations::orEnglish(navigatorKey.currentState())
                                 .conversationTexts()
                                 .collection_unexpected_error()
                           : failure->message);
        co_return;
    }
    devLogAs<CollectionActionsLog>(QStringLiteral("Collection deleted: ") + collection.id);
    // The row is dropped before the selection is cleared, because clearing it brings the list back
    // on screen.
    if (container.exists(collectionListNotifierProvider)) {
        container.read(collectionListNotifierProvider).removeLocal(collection.id);
    }
    auto& selected = container.read(selectedCollectionProvider);
    if (selected.state() && selected.state()->id == collection.id) {
        selected.set(std::nullopt);
    }
    AppToast::show(AppLocalizations::orEnglish(navigatorKey.currentState())
                       .conversationTexts()
                       .collection_deleted(),
                   AppToast::Options{.isSuccess = true});
}

} // namespace

CollectionPopoverPlacement CollectionPopoverPlacement::of(QSize screen, QPoint anchor,
                                                          int preferredWidth, int minBelow,
                                                          bool limitHeight) {
    CollectionPopoverPlacement placement;
    // Keeps 8 pixels free on both sides: a screen 360 wide takes the preferred 280, one of 250
    // leaves 234.
    placement.width = std::min(screen.width() - 16, preferredWidth);
    // The card starts at the anchor unless it would run out on the right. On a screen 360 wide
    // with a card of 280 the largest left is 72, so an anchor at 200 moves to 72 and one at 3 to
    // 8.
    placement.left = std::clamp(anchor.x(), 8, std::max(8, screen.width() - placement.width - 8));
    const int below = screen.height() - anchor.y() - 8;
    const int above = anchor.y() - 8;
    // Opens upwards only if the space below is too small and the space above is larger. With 800
    // high, 200 wanted and the anchor at 700, below is 92 and above 692, so it goes up. On a
    // screen 320 high with the anchor at 150, 162 below beats 142 above and it stays down.
    placement.upwards = below < minBelow && below < above;
    placement.edge = anchor.y();
    if (limitHeight) {
        const int room = placement.upwards ? above : below;
        // The limit is the free room, but at least 200 and at most 70 percent of the screen. On
        // 800 high, 692 of room is cut to 560. The inner max keeps the bounds in order on low
        // screens, as std::clamp requires: 70 percent of 240 is 168, which becomes 200.
        const int most = std::max(200, int(0.7 * screen.height()));
        placement.maxHeight = std::clamp(room, 200, most);
    }
    return placement;
}

void showMoveToCollectionPopover(ProviderContainer& container, QWidget* context,
                                 const Conversation& conversation, QPoint anchor,
                                 std::optional<QString> currentCollectionId) {
    QWidget* host = popoverHost(context);
    if (!host) {
        return;
    }
    auto* barrier = new PopoverBarrier;
    barrier->setObjectName(QStringLiteral("moveToCollectionBarrier"));
    insertPopover(host, barrier);
    // Not stored, because the barrier owns it. It comes after insertPopover(), which gives the
    // barrier the size and position that the placement is worked out from.
    new MoveToCollectionOverlay(container, barrier, conversation, std::move(currentCollectionId),
                                anchor);
}

void showCollectionActionsPopover(ProviderContainer& container, const Collection& collection,
                                  QWidget* context, QPoint anchor) {
    QWidget* host = popoverHost(context);
    if (!host) {
        return;
    }
    auto* barrier = new PopoverBarrier;
    barrier->setObjectName(QStringLiteral("collectionActionsBarrier"));
    insertPopover(host, barrier);
    // The dismiss hook and the click handlers hold a guarded pointer, so a removal that comes late
    // finds null and does nothing.
    QPointer<PopoverBarrier> guardBarrier(barrier);
    barrier->dismiss = [guardBarrier] { removePopover(guardBarrier); };
    QWidget* card = popoverCard(barrier, 5);
    card->setObjectName(QStringLiteral("collectionActionsPopover"));
    barrier->card = card;
    const auto& words = AppLocalizations::orEnglish(context).conversationTexts();
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* edit = new QPushButton(words.collection_edit_action(), card);
    flattenPopoverRow(edit);
    edit->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/edit.svg"), QSize(16, 16),
                                          edit->devicePixelRatioF())));
    auto* remove = new QPushButton(words.collection_delete_action(), card);
    flattenPopoverRow(remove, QColor::fromRgba(kPopoverDanger));
    remove->setIcon(
        QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/trash_icon.svg"), QSize(16, 16),
                                remove->devicePixelRatioF(), QColor::fromRgba(kPopoverDanger))));
    QPalette palette = remove->palette();
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(kPopoverDanger));
    remove->setPalette(palette);
    layout->addWidget(edit);
    layout->addWidget(remove);
    ProviderContainer* shared = &container;
    // The barrier is the context object, so the connection ends with it. The pop-over closes first
    // and the coroutine works on its own copy of the collection.
    QObject::connect(edit, &QPushButton::clicked, barrier, [guardBarrier, shared, collection] {
        removePopover(guardBarrier);
        QCoro::Task<void> editing = editCollection(*shared, collection);
        Q_UNUSED(editing);
    });
    QObject::connect(remove, &QPushButton::clicked, barrier, [guardBarrier, shared, collection] {
        removePopover(guardBarrier);
        QCoro::Task<void> deleting = deleteCollection(*shared, collection);
        Q_UNUSED(deleting);
    });
    // Placed only after the layout is filled, since the height comes from the size hint. The card
    // has just two rows and gets no height limit; it turns upwards when less than 100 is left
    // below and there is more room above.
    placeCard(card, CollectionPopoverPlacement::of(barrier->size(), barrier->mapFromGlobal(anchor),
                                                   220, 100, false));
    card->show();
}
