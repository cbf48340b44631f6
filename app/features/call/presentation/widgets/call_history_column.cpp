/*
 * Shows the call history as a column: a header that switches between a title and a search field,
 * and below it either the rows or an empty text. The header only writes the search state to
 * providers; the column listens to the log provider and passes each new state to the list. The
 * list turns mouse and keyboard input into a row and a part of that row and hands both to the
 * column through onActivate. The column checks again that the part is available before it calls,
 * chats or opens the detail sheet. Phone, peer status, chat and member changes reach the painted
 * rows through one context that is rebuilt as a whole.
 */
#include "features/call/presentation/widgets/call_history_column.h"

#include "features/call/presentation/widgets/call_accessible.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/buttons/search_close_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/tables/paginated_list_view.h"
#include "common_widget/views/async_value_widget.h"
#include "features/call/presentation/call_log_providers.h"
#include "features/call/presentation/call_peer_chat_providers.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/widgets/call_detail_sheet.h"
#include "features/call/presentation/widgets/call_dial_rule.h"
#include "features/call/presentation/widgets/call_log_list_model.h"
#include "features/call/presentation/widgets/call_log_tile.h"
#include "features/call/presentation/widgets/phone_contact_book_sheet.h"
#include "features/member/domain/entities/member_identity.h"
#include "features/member/presentation/providers/member_lookup_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/call_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QAccessible>
#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

using TilePart = CallLogTile::Part;

} // namespace

// --- CallHistoryHeader ---

CallHistoryHeader::CallHistoryHeader(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("callHistoryHeader"));
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the content off the last pixel row, where paintEvent draws the
    // divider.
    row->setContentsMargins(16, 0, 12, 1);
    // The row is still empty at this point; whatever it holds is built by showExpanded, which this
    // listener calls.
    container_.listen(
        callLogSearchExpandedProvider, this,
        [this](const bool& expanded) { showExpanded(expanded); }, true);
}

void CallHistoryHeader::showExpanded(bool expanded) {
    // Without content the call must go through even if the flag already matches, or the first
    // build would be skipped. After that a repeated value is dropped, so the field being typed in
    // is not replaced.
    if (content_ && expanded == expanded_) {
        return;
    }
    expanded_ = expanded;
    if (content_) {
        // A tap on a button inside the old content is what leads here, so the content is hidden
        // and deleted later instead of being destroyed while that button's handler may still be
        // running.
        layout()->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    // These point into the content just given up. They must be null before the new branch fills in
    // its own, because collapseSearch and the focus step below test field_ to learn which form is
    // shown.
    field_ = nullptr;
    searchButton_ = nullptr;
    gate_ = nullptr;
    close_ = nullptr;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    content_ = new QWidget(this);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (expanded) {
        field_ = new CommonTextField(content_);
        field_->setObjectName(QStringLiteral("callHistorySearch"));
        field_->setMaxLines(1);
        field_->setFieldHeight(40);
        field_->setHintText(texts.search());
        field_->setAutofocus(true);
        connect(field_, &CommonTextField::changed, this, [this](const QString& text) {
            container_.read(callLogSearchQueryProvider).set(text);
        });
        row->addWidget(field_, 1);
        auto* close = new SearchCloseButton([this] { collapseSearch(); }, content_);
        close->setObjectName(QStringLiteral("callHistorySearchClose"));
        close_ = close;
        row->addWidget(close);
    } else {
        auto* title = new QLabel(texts.callTexts().call_history_recent(), content_);
        title->setObjectName(QStringLiteral("callHistoryTitle"));
        applyTextStyle(title, appTextTheme(title).bodyLargeSemiBold);
        row->addWidget(title, 1);
        searchButton_ = new InkIconButton(QStringLiteral("assets/svgs/search.svg"), content_);
        searchButton_->setThemeTinted(true);
        searchButton_->setObjectName(QStringLiteral("callHistorySearchButton"));
        searchButton_->setIconSize(20);
        searchButton_->setToolTip(texts.search());
        searchButton_->setCursor(Qt::PointingHandCursor);
        searchButton_->setOnTap(
            [this] { container_.read(callLogSearchExpandedProvider).set(true); });
        row->addWidget(searchButton_);
        gate_ = new PermissionGate(
            container_, QStringLiteral("view_contact"),
            [this]() -> QWidget* {
                auto* book = new InkIconButton(QStringLiteral("assets/svgs/nav/contact_icon.svg"));
                book->setThemeTinted(true);
                book->setObjectName(QStringLiteral("callHistoryContactBook"));
                book->setIconSize(20);
                book->setToolTip(AppLocalizations::orEnglish(this).shellTexts().tab_contact_book());
                book->setCursor(Qt::PointingHandCursor);
                book->setOnTap([this] { showPhoneContactBookSheet(this, container_); });
                return book;
            },
            {}, content_);
        row->addWidget(gate_);
    }
    layout()->addWidget(content_);
    // Showing the content now, rather than waiting for the layout to do it, makes the editor
    // visible before it is given the focus.
    content_->show();
    if (field_) {
        field_->editor()->setFocus(Qt::OtherFocusReason);
    }
}

// The query is cleared as well as the field, so the list does not stay filtered once no field is
// there to show why. The field is emptied before the expanded flag changes, since that change
// replaces it.
void CallHistoryHeader::collapseSearch() {
    if (field_) {
        field_->setText(QString());
    }
    container_.read(callLogSearchQueryProvider).set(QString());
    container_.read(callLogSearchExpandedProvider).set(false);
}

void CallHistoryHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(0, height - 1, width(), 1), appColors(this).divider);
}

// --- CallHistoryList ---

CallHistoryList::CallHistoryList(QWidget* parent)
    : QWidget(parent), stack_(new QStackedLayout(this)), empty_(new QLabel(this)),
      list_(new PaginatedListView(this)), model_(new CallLogListModel(this)),
      tile_(new CallLogTile(this)) {
    setObjectName(QStringLiteral("callHistoryList"));
    empty_->setObjectName(QStringLiteral("callHistoryEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    stack_->addWidget(empty_);
    stack_->addWidget(list_);
    QListView* view = list_->view();
    view->setObjectName(QStringLiteral("callHistoryRows"));
    installCallAccessible();
    view->setItemDelegate(tile_);
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    // A Tab stop; a click leaves the focus where it was, as in the conversation list.
    view->setFocusPolicy(Qt::TabFocus);
    // Two filters are needed because Qt delivers keys and focus to the view itself, but mouse
    // events to its viewport. eventFilter tells them apart by the watched object.
    view->installEventFilter(this);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    // Without tracking, moves arrive only while a button is held, and hovering would not light up
    // rows or discs.
    view->setMouseTracking(true);
    view->viewport()->setMouseTracking(true);
    view->viewport()->setAutoFillBackground(false);
    view->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    view->viewport()->installEventFilter(this);
    list_->setModel(model_);
    // The viewport is the connection's context object, so the repaint is disconnected when the
    // viewport goes.
    connect(tile_, &CallLogTile::pictureArrived, view->viewport(),
            [view] { view->viewport()->update(); });
}

QListView* CallHistoryList::view() const {
    return list_->view();
}

// An empty string while the rows are on top, even though the label may still hold a text.
QString CallHistoryList::emptyText() const {
    return stack_->currentWidget() == empty_ ? empty_->text() : QString();
}

QRect CallHistoryList::rowRect(int row) const {
    return list_->view()->visualRect(model_->index(row, 0));
}

void CallHistoryList::showState(const CallLogListState& state, const QString& emptyText) {
    // The model is filled before the paging state is set and checkLoadMore runs, so that the check
    // works on the new rows. Without entries the check is left out, as the list is not the page on
    // top.
    model_->setEntries(state.entries);
    empty_->setText(emptyText);
    stack_->setCurrentWidget(state.entries.isEmpty() ? static_cast<QWidget*>(empty_) : list_);
    list_->setIsLoadingMore(state.isLoadingMore);
    list_->setLoadMoreError(state.loadMoreError.value_or(QString()));
    if (!state.entries.isEmpty()) {
        list_->checkLoadMore();
    }
}

// Row -1 clears the hover. The old row is repainted only if it differs from the new one; the new
// one is repainted even when it is the same row, because the pointer may have moved to another
// part of it.
void CallHistoryList::setHover(int row, int part) {
    const int before = tile_->hoveredRow();
    tile_->setHoveredRow(row);
    tile_->setHoveredPart(TilePart(part));
    QWidget* viewport = list_->view()->viewport();
    if (before != row && before >= 0) {
        viewport->update(rowRect(before));
    }
    if (row >= 0) {
        viewport->update(rowRect(row));
    }
}

int CallHistoryList::keyboardRow() const {
    return tile_->keyboardRow();
}

CallLogTile::Part CallHistoryList::keyboardPart() const {
    return tile_->keyboardPart();
}

// The stops for Left and Right in one row, in the order they are walked. They come from the same
// actionsOf that activate uses, so a disc that would do nothing is not a stop. An entry with call
// and chat but no video gives row, call, chat, detail; a row out of range gives just the row.
QList<TilePart> CallHistoryList::keyboardParts(int row) const {
    QList<TilePart> parts{TilePart::row};
    if (row < 0 || row >= model_->rowCount()) {
        return parts;
    }
    const CallLogEntry& entry = model_->entryAt(row);
    const CallLogTile::Actions actions =
        CallLogTile::actionsOf(entry, tile_->statusOf(entry), tile_->context().canDial);
    if (actions.call) {
        parts << TilePart::call;
    }
    if (actions.chat) {
        parts << TilePart::chat;
    }
    if (actions.video) {
        parts << TilePart::video;
    }
    // The chevron shows on the keyboard's row as on the hovered one.
    parts << TilePart::detail;
    return parts;
}

// Moves the ring, scrolls it into view and repaints both rows. A negative row removes the ring but
// leaves the view's current index alone, which is how a later FocusIn finds its way back to the
// same row.
void CallHistoryList::setKeyboardFocus(int row, TilePart part) {
    QListView* view = list_->view();
    const int before = tile_->keyboardRow();
    tile_->setKeyboardFocus(row, part);
    if (before >= 0) {
        view->viewport()->update(rowRect(before));
    }
    if (row < 0) {
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    if (view->currentIndex() != index) {
        view->setCurrentIndex(index);
    }
    view->scrollTo(index);
    view->viewport()->update(rowRect(row));
    // Screen readers follow the row or the disc (the chevron has no item of its own).
    if (QAccessible::isActive() && view->hasFocus() && part != TilePart::detail) {
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view)) {
            // The order and number of these slots must match the way the view's accessible
            // interface numbers its children, four to a row. Chat in row 2 has slot 2, so the
            // child is 2 * 4 + 2 = 10.
            constexpr TilePart kKeyboardSlots[] = {TilePart::row, TilePart::call, TilePart::chat,
                                                   TilePart::video};
            const int slot =
                int(std::find(std::begin(kKeyboardSlots), std::end(kKeyboardSlots), part) -
                    std::begin(kKeyboardSlots));
            if (QAccessibleInterface* item =
                    face->child(row * int(std::size(kKeyboardSlots)) + slot)) {
                QAccessibleEvent focus(item, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        }
    }
}

bool CallHistoryList::onViewKey(QKeyEvent* key) {
    const int count = model_->rowCount();
    // True means the key is used up here; false leaves it to the view. Keys with Ctrl, Shift or
    // Alt are not handled, but the keypad flag is ignored so that the keypad's Enter and arrows
    // work. The test for zero rows also keeps the clamp below valid, whose upper bound would
    // otherwise be -1.
    if (count == 0 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    // No ring (-1) counts as row 0, and a row past the end, after the list got shorter, counts as
    // the last one.
    const int row = std::clamp(tile_->keyboardRow(), 0, count - 1);
    const TilePart part = tile_->keyboardPart();
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int next = row + (key->key() == Qt::Key_Down ? 1 : -1);
        // At either end the ring stays put and the key is still used up. A move always lands on
        // the row itself, since the neighbour may not offer the same disc.
        if (next >= 0 && next < count) {
            setKeyboardFocus(next, TilePart::row);
        }
        return true;
    }
    case Qt::Key_Home:
        setKeyboardFocus(0, TilePart::row);
        return true;
    case Qt::Key_End:
        setKeyboardFocus(count - 1, TilePart::row);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const QList<TilePart> parts = keyboardParts(row);
        const bool rtl = list_->view()->layoutDirection() == Qt::RightToLeft;
        // Right means forward in a left-to-right layout and back in a right-to-left one. With the
        // parts row, call, chat, detail and the ring on call (1), Right gives 2, chat, or in a
        // right-to-left layout 0, the row.
        const int step = (key->key() == Qt::Key_Right) != rtl ? 1 : -1;
        // A disc can vanish while it has the ring, for example when the line can no longer dial.
        // indexOf then gives -1, which is taken as 0, so the step starts from the row.
        const int at = std::max(0, int(parts.indexOf(part)));
        const int next = std::clamp(at + step, 0, int(parts.size()) - 1);
        setKeyboardFocus(row, parts.at(next));
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (onActivate) {
            onActivate(row, int(part));
        }
        return true;
    case Qt::Key_Escape:
        // Escape works in two steps: from a disc it goes back to the row, and on the row it is
        // passed on so that others can react to it.
        if (part == TilePart::row) {
            return false;
        }
        setKeyboardFocus(row, TilePart::row);
        return true;
    default:
        return false;
    }
}

bool CallHistoryList::eventFilter(QObject* watched, QEvent* event) {
    QListView* view = list_->view();
    if (watched == view) {
        // The ring returns to the view's current row, or to the first one if there is none. Focus
        // events are only observed; the view still gets them.
        if (event->type() == QEvent::FocusIn && model_->rowCount() > 0) {
            const QModelIndex current = view->currentIndex();
            setKeyboardFocus(current.isValid() ? current.row() : 0, TilePart::row);
        } else if (event->type() == QEvent::FocusOut) {
            // A menu or sheet of the row's keeps it; anything else takes the ring away.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                setKeyboardFocus(-1, TilePart::row);
            }
        } else if (event->type() == QEvent::KeyPress && onViewKey(static_cast<QKeyEvent*>(event))) {
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched != view->viewport()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = view->indexAt(point);
        const int row = index.isValid() ? index.row() : -1;
        TilePart part = TilePart::none;
        if (row >= 0) {
            // The chevron shows as soon as the row is hovered.
            const int before = tile_->hoveredRow();
            // Where the chevron can be hit depends on which row is hovered, so the row under the
            // pointer is made the hovered one just for this test. The old value is put back
            // afterwards, because setHover reads it to know which row to repaint.
            tile_->setHoveredRow(row);
            part = tile_->partAt(rowRect(row), point, tile_->showsChevron(row));
            tile_->setHoveredRow(before);
        }
        // Skipped only when the pointer is off the rows and was so before. Within one row it still
        // runs, as the part can change.
        if (row != tile_->hoveredRow() || row >= 0) {
            setHover(row, int(part));
        }
        view->viewport()->setCursor(part == TilePart::none || part == TilePart::row
                                        ? Qt::ArrowCursor
                                        : Qt::PointingHandCursor);
        break;
    }
    case QEvent::Leave:
        setHover(-1, int(TilePart::none));
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Other buttons, and releases below the last row, go on to the view. A left release on a
        // row ends here, whether or not a part was hit.
        if (mouse->button() != Qt::LeftButton) {
            break;
        }
        const QPoint point = mouse->position().toPoint();
        const QModelIndex index = view->indexAt(point);
        if (!index.isValid()) {
            break;
        }
        const TilePart part =
            tile_->partAt(rowRect(index.row()), point, tile_->showsChevron(index.row()));
        if (onActivate && part != TilePart::none) {
            onActivate(index.row(), int(part));
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// --- CallHistoryColumn ---

CallHistoryColumn::CallHistoryColumn(ProviderContainer& container,
                                     std::function<void()> onShowPanel, QWidget* parent)
    : QWidget(parent), container_(container), onShowPanel_(std::move(onShowPanel)),
      header_(new CallHistoryHeader(container, this)), body_(new AsyncValueWidget(this)) {
    // Before the list exists: Qt keeps the first description of an object it is asked for.
    installCallAccessible();
    setObjectName(QStringLiteral("callHistoryColumn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    body_->setObjectName(QStringLiteral("callHistoryBody"));
    body_->setSkipLoadingOnRefresh(false);
    body_->setSkipLoadingOnReload(true);
    body_->setSkipError(false);
    body_->setOnRetry([this] {
        // Set before the provider is invalidated, so that a showList run caused by it already sees
        // the flag and picks the loader.
        retrying_ = true;
        container_.invalidate(callLogsProvider);
    });
    column->addWidget(body_, 1);

    // The panel's state is read at the moment of a tap, so a change needs no work here and the
    // callback is empty.
    container_.listen(phonePanelProvider, this, [] {});
    // Until showList has built a list, refreshContext returns at once, so these listeners may fire
    // in any order before that.
    container_.listen(sipPhoneProvider, this, [this] { refreshContext(); });
    container_.listen(callLogPeerStatusProvider, this, [this] { refreshContext(); });
    container_.listen(companyMemberIndexProvider, this, [this] { refreshContext(); });
    container_.listen(
        callPeerChatProvider, this,
        [this](const CallPeerChatState& state) {
            refreshContext();
            if (state.error) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *state.error),
                               {.isError = true});
                // The error is cleared once shown; otherwise the next change of the chat state
                // would bring up the same toast again.
                container_.read(callPeerChatProvider).clearError();
            }
        },
        true);
    container_.listen(
        callLogsProvider, this, [this] { showList(); }, true);
}

void CallHistoryColumn::showList() {
    const AsyncValue<CallLogListState>& value = container_.read(callLogsProvider).state();
    // Spaces alone do not count as a search, so the text then says that there are no calls rather
    // than no results.
    const bool searching = !container_.read(callLogSearchQueryProvider).state().trimmed().isEmpty();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString emptyText = searching ? texts.callTexts().call_history_no_results()
                                        : texts.callTexts().call_history_empty();
    body_->setValue<CallLogListState>(
        value,
        [this, &emptyText](const CallLogListState& state) -> QWidget* {
            // A list that is on display is kept and only gets the new state, so hover, ring and
            // scroll position are not thrown away with it. After the body has shown something
            // else, such as the loader or an error, a new list is built and all its callbacks are
            // wired again.
            if (!list_ || body_->content() != list_ ||
                body_->shown() != AsyncValueWidget::Shown::data) {
                list_ = new CallHistoryList;
                list_->onActivate = [this](int row, int part) { activate(row, part); };
                list_->list()->setOnLoadMore([this] {
                    // QCoro starts the coroutine at once and lets it run on when its Task is
                    // dropped, so nothing waits here. The outcome comes back through the
                    // provider's state.
                    QCoro::Task<void> loading = container_.read(callLogsProvider).loadMore();
                    Q_UNUSED(loading);
                });
                list_->list()->setOnRetry([this] {
                    QCoro::Task<void> loading = container_.read(callLogsProvider).retryLoadMore();
                    Q_UNUSED(loading);
                });
                list_->tile()->setImageCache(container_.read(imageCacheProvider));
                // A new tile has no statuses, dial state or members yet, and the listeners report
                // only later changes, so the current values are filled in before the rows are
                // shown.
                refreshContext();
            }
            list_->showState(state, emptyText);
            return list_;
        },
        // Only a retry shows the loader over old rows; a new query keeps them until its
        // first page arrives.
        retrying_ ? AsyncValueWidget::LoadingCause::refresh
                  : AsyncValueWidget::LoadingCause::reload);
    // The flag lasts through the loading states of a retry and falls with its result, good or bad,
    // so a later search keeps the old rows again.
    if (!value.isLoading()) {
        retrying_ = false;
    }
}

void CallHistoryColumn::refreshContext() {
    if (!list_) {
        return;
    }
    CallLogTile::Context context;
    const AsyncValue<QMap<QString, CallPeerStatus>>& statuses =
        container_.read(callLogPeerStatusProvider).state();
    // After a failed load the map stays empty, even if an older value is still held, so rows are
    // not drawn with outdated statuses.
    if (statuses.hasValue() && !statuses.hasError()) {
        context.statuses = statuses.value();
    }
    context.canDial = sipCanDial(container_.read(sipPhoneProvider).state());
    context.startingChatCallId = container_.read(callPeerChatProvider).state().startingCallId;
    const CompanyMemberIndex index = container_.read(companyMemberIndexProvider);
    // The index is captured by value, so the lookup does not depend on this function's locals. It
    // answers from that one index until a change calls refreshContext again; without an index, no
    // member is found.
    context.memberOf = [index](const QString& id) -> std::optional<MemberIdentity> {
        if (index) {
            if (const auto found = index->constFind(id); found != index->cend()) {
                return *found;
            }
        }
        return std::nullopt;
    };
    context.chevronOnHoverOnly = ScreenSizeUtil::isDesktopSize(this);
    list_->tile()->setContext(std::move(context));
    list_->view()->viewport()->update();
}

void CallHistoryColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Compares with the value in the tile's context, so the rebuild happens only when the width
    // crosses the desktop limit and not at each step of a resize.
    if (list_ &&
        list_->tile()->context().chevronOnHoverOnly != ScreenSizeUtil::isDesktopSize(this)) {
        refreshContext();
    }
}

void CallHistoryColumn::activate(int row, int part) {
    if (!list_ || row < 0 || row >= list_->model()->rowCount()) {
        return;
    }
    // A copy, because the actions below can change providers and with them the model's rows while
    // the entry is still in use.
    const CallLogEntry entry = list_->model()->entryAt(row);
    // The actions are worked out again from the current context, so a click on a disc that is no
    // longer available does nothing.
    const CallLogTile::Actions actions = CallLogTile::actionsOf(
        entry, list_->tile()->statusOf(entry), list_->tile()->context().canDial);
    switch (TilePart(part)) {
    case TilePart::row:
        tapRow(entry);
        break;
    case TilePart::call:
        if (actions.call) {
            callBack(entry);
        }
        break;
    case TilePart::video:
        if (actions.video) {
            videoCall(entry);
        }
        break;
    case TilePart::chat:
        if (actions.chat) {
            openChat(entry);
        }
        break;
    case TilePart::detail:
        openDetail(entry);
        break;
    case TilePart::none:
        break;
    }
}

void CallHistoryColumn::tapRow(const CallLogEntry& entry) {
    // During a call a tap must not replace what the panel shows, and without a number there is
    // nothing to select. Otherwise the number is only put into the panel; no call is placed.
    if (container_.read(phonePanelProvider).state().call || !entry.hasNumber()) {
        return;
    }
    container_.read(phonePanelProvider).selectNumber(entry.peerNumber);
    if (onShowPanel_) {
        onShowPanel_();
    }
}

void CallHistoryColumn::callBack(const CallLogEntry& entry) {
    // The panel is brought up first, so it is already visible when the call starts.
    if (onShowPanel_) {
        onShowPanel_();
    }
    QCoro::Task<void> calling = container_.read(phonePanelProvider).callBack(entry);
    Q_UNUSED(calling);
}

void CallHistoryColumn::videoCall(const CallLogEntry& entry) {
    if (onShowPanel_) {
        onShowPanel_();
    }
    QCoro::Task<void> dialing =
        container_.read(sipPhoneProvider).dial(entry.peerId, entry.displayName(), true);
    Q_UNUSED(dialing);
}

// Leaves the panel as it is. While a chat is being started, the row is marked through
// startingCallId in the context, and an error in the chat state appears as a toast from the
// listener in the constructor.
void CallHistoryColumn::openChat(const CallLogEntry& entry) {
    QCoro::Task<void> opening = openPeerChat(this, container_, entry, false);
    Q_UNUSED(opening);
}

void CallHistoryColumn::openDetail(const CallLogEntry& entry) {
    showCallDetailSheet(this, container_, entry);
}
