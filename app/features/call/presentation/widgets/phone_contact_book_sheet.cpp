/*
 * Shows the company members in a sheet from which one can be called, video called or written to.
 * The sheet listens to companyMemberBookProvider and turns its state into one of four bodies:
 * loading, disconnected, empty or a paged list. Search text goes through a debouncer into
 * contactSearchQueryProvider. List rows are real widgets set on the model's indexes, and a shared
 * provider holds the id of the expanded member, so rows change form on their own while the sheet
 * lays the list out again. An action on a row also closes the sheet.
 */
#include "features/call/presentation/widgets/phone_contact_book_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/tables/paginated_list_view.h"
#include "common_widget/views/disconnected_view.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/widgets/call_accessible.h"
#include "features/call/presentation/widgets/call_action_disc.h"
#include "features/call/presentation/widgets/call_dial_rule.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/offered/contact_avatar.h"
#include "features/contact_book/presentation/offered/contact_book_tab_bar.h"
#include "features/contact_book/presentation/offered/contact_sheet.h"
#include "features/contact_book/presentation/offered/contact_sheet_header.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/call_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/common/debouncer.h"

#include <QAccessible>
#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The member whose row is expanded; released with the sheet.
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    contactExpandedIdProvider({.name = "phoneContactExpandedId", .autoDispose = true});

constexpr int kContactRowGap = 8;
constexpr int kContactSidePadding = 20;

// Rows as high as their widget wants at the list's width; the widgets paint themselves.
class ContactRowDelegate : public QStyledItemDelegate {
public:
    explicit ContactRowDelegate(QListView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        QWidget* row = view_->indexWidget(index);
        // A row is measured through its index widget, which does not exist yet between adding the
        // model row and setting the cell. The height is then 1, and a later layout pass corrects
        // it.
        const int height = row ? row->sizeHint().height() : 1;
        return QSize(view_->viewport()->width(), std::max(1, height));
    }
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}

private:
    QListView* view_;
};

// Returns the label, not the line around it, so callers add its parentWidget() to their layout.
// The object name matters too: detailLines() finds the labels by it.
QLabel* contactDetailLine(QWidget* parent, const QString& icon, const QString& text,
                          const QColor& tint, QHBoxLayout** rowOut = nullptr) {
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new CommonSvg(icon, 16, 16, tint, line));
    auto* label = new QLabel(text, line);
    label->setObjectName(QStringLiteral("contactDetailLine"));
    row->addWidget(label, 1);
    if (rowOut) {
        *rowOut = row;
    }
    return label;
}

// Closes the sheet holding `view` and waits until it is gone; the navigator it was on, or
// null when that went too.
QCoro::Task<QPointer<Navigator>> closeContactSheetOf(QWidget* view) {
    Route* sheet = Route::of(view);
    QPointer<Navigator> navigator = sheet ? sheet->navigator() : nullptr;
    if (!sheet || !navigator) {
        co_return navigator;
    }
    // The result is taken before the route is removed, so the wait cannot miss the closing. After
    // the wait `view` may be gone, which is why the navigator was fetched first and is held by a
    // guarded pointer.
    QCoro::Task<QVariant> closed = sheet->result();
    navigator->removeRoute(sheet);
    co_await closed;
    co_return navigator;
}

} // namespace

void showPhoneContactBookSheet(QWidget* context, ProviderContainer& container) {
    QCoro::Task<QVariant> shown = showContactSheet(new PhoneContactBookSheet(container), context);
    Q_UNUSED(shown);
}

// --- PhoneContactRow ---

PhoneContactRow::PhoneContactRow(ProviderContainer& container, Contact member, QWidget* parent)
    : QWidget(parent), container_(container), member_(std::move(member)),
      column_(new QVBoxLayout(this)) {
    installCallAccessible();
    setObjectName(QStringLiteral("phoneContactRow"));
    column_->setContentsMargins(12, 10, 12, 10);
    column_->setSpacing(10);
    // Read before the first build so that a row recreated by a list refill comes back expanded if
    // its member was.
    expanded_ = container_.read(contactExpandedIdProvider).state() == member_.id;
    rebuild();
    container_.listen(contactExpandedIdProvider, this, [this](const std::optional<QString>& id) {
        // Every row hears every change, but only rows whose own state flips rebuild. When the id
        // goes from A to B, row A collapses and row B expands; for row C both values are false and
        // nothing happens.
        const bool expanded = id == member_.id;
        if (expanded != expanded_) {
            expanded_ = expanded;
            rebuild();
        }
    });
    // A change of the line or the book affects just the discs' actions and busy mark, so the row
    // is not rebuilt for it.
    container_.listen(sipPhoneProvider, this, [this] { refreshDiscs(); });
    container_.listen(companyMemberBookProvider, this, [this] { refreshDiscs(); });
}

bool PhoneContactRow::canDial() const {
    return sipCanDial(container_.read(sipPhoneProvider).state());
}

void PhoneContactRow::toggleExpanded() {
    ValueNotifier<std::optional<QString>>& expanded = container_.read(contactExpandedIdProvider);
    // One id is stored for the whole sheet, so expanding a row collapses the one expanded before.
    // Toggling the expanded row clears the id and leaves none open.
    expanded.set(expanded.state() == member_.id ? std::nullopt
                                                : std::optional<QString>(member_.id));
}

QString PhoneContactRow::accessibleLabel() const {
    QStringList parts{member_.displayName()};
    // The phone number is preferred, with the subtitle standing in when there is none. Empty parts
    // are removed so that no stray comma is read out: a member "Ana" with neither gives just
    // "Ana".
    parts << (member_.phone.isEmpty() ? member_.displaySubtitle() : member_.phone);
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

void PhoneContactRow::setCurrent(bool current) {
    if (current == current_) {
        return;
    }
    current_ = current;
    update();
}

// Reads the texts back from the labels on display, so a collapsed row gives an empty list.
QStringList PhoneContactRow::detailLines() const {
    QStringList lines;
    if (details_) {
        for (const QLabel* label :
             details_->findChildren<QLabel*>(QStringLiteral("contactDetailLine"))) {
            lines << label->text();
        }
    }
    return lines;
}

// Throws away all parts and builds the collapsed or expanded form anew from expanded_. The order
// is old parts out, header, optional details, accessible names, then the disc actions.
void PhoneContactRow::rebuild() {
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once: the deletion waits for the event loop, and the old parts would
            // show through the new ones until then.
            widget->hide();
            // Deferred because a click on the very header being replaced can lead here, and that
            // widget may still be handling its event.
            widget->deleteLater();
        }
        delete item;
    }
    // The old discs live on until the event loop deletes them, so the pointers are cleared now.
    // Those the new form does not create stay null, and the code below and refreshDiscs() test for
    // that.
    headerCall_ = call_ = chat_ = video_ = nullptr;
    details_ = nullptr;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppSemanticColors& colors = appColors(this);
    const AppThemeData& theme = ThemeController::themeOf(this);

    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("phoneContactHeader"));
    header_->setCursor(Qt::PointingHandCursor);
    header_->installEventFilter(this);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(12);
    headerRow->addWidget(new ContactAvatar(container_, member_, 40, 15, header_));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new ElidedLabel(member_.displayName(), header_);
    name->setObjectName(QStringLiteral("phoneContactName"));
    applyTextStyle(name, appTextTheme(name).bodyMediumSemiBold);
    names->addWidget(name);
    auto* subtitle = new ElidedLabel(member_.displaySubtitle(), header_);
    subtitle->setObjectName(QStringLiteral("phoneContactSubtitle"));
    applyTextStyle(subtitle, appTextTheme(subtitle).bodySmall);
    subtitle->setStyleSheet(
        QStringLiteral("color: %1;").arg(colors.mutedText.name(QColor::HexArgb)));
    subtitle->setVisible(!member_.displaySubtitle().isEmpty());
    names->addWidget(subtitle);
    headerRow->addLayout(names, 1);
    // The collapsed row offers its call disc in the header; the expanded one has it among the
    // details instead, so there are never two.
    if (!expanded_) {
        // Made without an action; refreshDiscs() at the end of the rebuild supplies one if the
        // line can dial.
        headerCall_ = new CallActionDisc({QStringLiteral("assets/svgs/call_phone_solid_icon.svg"),
                                          texts.callTexts().call(), 36, 18},
                                         {}, header_);
        headerCall_->setObjectName(QStringLiteral("phoneContactHeaderCall"));
        headerRow->addWidget(headerCall_);
    }
    headerRow->addWidget(new CommonSvg(expanded_
                                           ? QStringLiteral("assets/svgs/chevron_down_icon.svg")
                                           : QStringLiteral("assets/svgs/chevron_right_icon.svg"),
                                       18, 18, theme.hintColor, header_));
    column_->addWidget(header_);
    // Shown now, not on the layout's deferred show: the list measures the row right after a
    // rebuild, and hidden parts would measure as nothing.
    header_->show();

    if (expanded_) {
        details_ = new QWidget(this);
        auto* detail = new QVBoxLayout(details_);
        detail->setContentsMargins(0, 0, 0, 0);
        detail->setSpacing(8);
        auto* divider = new QWidget(details_);
        divider->setFixedHeight(1);
        divider->setStyleSheet(
            QStringLiteral("background: %1;").arg(colors.divider.name(QColor::HexArgb)));
        detail->addWidget(divider);
        // The phone and email lines are left out when empty, so the details may hold no more than
        // the divider and the discs.
        if (!member_.phone.isEmpty()) {
            detail->addWidget(contactDetailLine(details_,
                                                QStringLiteral("assets/svgs/phone_icon.svg"),
                                                member_.phone, colors.accent)
                                  ->parentWidget());
        }
        if (!member_.email.isEmpty()) {
            detail->addWidget(contactDetailLine(details_,
                                                QStringLiteral("assets/svgs/email_icon.svg"),
                                                member_.email, colors.accent)
                                  ->parentWidget());
        }
        auto* actions = new QHBoxLayout;
        actions->setSpacing(14);
        actions->addStretch(1);
        call_ = new CallActionDisc({QStringLiteral("assets/svgs/call_phone_solid_icon.svg"),
                                    texts.callTexts().call(), 36, 18},
                                   {}, details_);
        call_->setObjectName(QStringLiteral("phoneContactCall"));
        chat_ = new CallActionDisc(
            {QStringLiteral("assets/svgs/call_chat_solid_icon.svg"), texts.callTexts().call_chat(),
             36, 18},
            [this] { openChat(); }, details_);
        chat_->setObjectName(QStringLiteral("phoneContactChat"));
        video_ = new CallActionDisc({QStringLiteral("assets/svgs/call_video_solid_icon.svg"),
                                     texts.callTexts().call_video_call(), 36, 18},
                                    {}, details_);
        video_->setObjectName(QStringLiteral("phoneContactVideo"));
        actions->addWidget(call_);
        actions->addWidget(chat_);
        actions->addWidget(video_);
        actions->addStretch(1);
        detail->addLayout(actions);
        column_->addWidget(details_);
        details_->show();
    }
    // Each disc says whom it reaches.
    const QString who = member_.displayName();
    // Pairs each disc with a name that includes the member. Depending on the form either
    // headerCall_ or the other three are null, and those are skipped.
    for (const auto& [disc, name] :
         {std::pair{headerCall_, texts.callTexts().call_contact_name(who)},
          std::pair{call_, texts.callTexts().call_contact_name(who)},
          std::pair{chat_, texts.callTexts().call_chat_name(who)},
          std::pair{video_, texts.callTexts().call_video_call_name(who)}}) {
        if (disc) {
            if (InkIconButton* button = disc->findChild<InkIconButton*>()) {
                button->setAccessibleName(name);
            }
        }
    }
    // Runs last because it needs the new discs: until then the call and video discs have no action
    // and the chat disc no busy state.
    refreshDiscs();
    // The two forms differ in height, so the enclosing layout must drop the size it remembered.
    updateGeometry();
    update();
}

// Brings the existing discs in line with the phone and book state. Call and video get an empty
// action while the line cannot dial; chat does not depend on the line, and is busy while a chat
// with this very member is being started.
void PhoneContactRow::refreshDiscs() {
    const bool dial = canDial();
    const auto callAction = [this, dial]() -> std::function<void()> {
        if (!dial) {
            return {};
        }
        return [this] { call(); };
    };
    if (headerCall_) {
        headerCall_->setOnTap(callAction());
    }
    if (call_) {
        call_->setOnTap(callAction());
    }
    if (video_) {
        video_->setOnTap(dial ? std::function<void()>([this] { videoCall(); })
                              : std::function<void()>());
    }
    if (chat_) {
        chat_->setBusy(container_.read(companyMemberBookProvider).state().startingChatUserId ==
                       member_.id);
    }
}

void PhoneContactRow::call() {
    // The member book sends phones as people typed them; the line dials digits only.
    QString number;
    // Keeps digits, and a plus only while nothing has been kept before it. "+1 (555) 010-20"
    // becomes "+155501020", and "00+49" becomes "0049".
    for (const QChar c : member_.phone) {
        if (c.isDigit() || (c == u'+' && number.isEmpty())) {
            number.append(c);
        }
    }
    QCoro::Task<void> calling =
        container_.read(phonePanelProvider).callMember(member_.displayName(), number, member_.id);
    Q_UNUSED(calling);
    // Closing comes after the call is started, because it can take this row and its member_ away
    // with the sheet.
    Route::closeRouteOf(this);
}

void PhoneContactRow::videoCall() {
    QCoro::Task<void> dialing =
        container_.read(sipPhoneProvider).dial(member_.id, member_.displayName(), true);
    Q_UNUSED(dialing);
    Route::closeRouteOf(this);
}

void PhoneContactRow::openChat() {
    // The coroutine outlives both this function and, usually, the row. Everything it needs is
    // therefore a parameter, which is kept in the coroutine's own frame; captures would die with
    // the local lambda at the first suspension. The member is a copy and the row a guarded
    // pointer, while the container is a reference and must outlive the whole run.
    const auto open = [](QPointer<PhoneContactRow> row, ProviderContainer& container,
                         Contact member) -> QCoro::Task<void> {
        QString slug = member.conversationSlug.value_or(QString());
        bool external = member.isExternal;
        // A member who already has a conversation skips the request. Otherwise the started chat
        // supplies both the slug and the external flag, replacing the flag of the copied member.
        if (slug.isEmpty()) {
            QCoro::Task<std::optional<Contact>> starting =
                container.read(companyMemberBookProvider).startChat(member.id);
            const std::optional<Contact> started = co_await starting;
            if (started) {
                slug = started->conversationSlug.value_or(QString());
                external = started->isExternal;
            }
        }
        // Stops when no chat could be started, or when the row vanished during the wait, for
        // example because the sheet was closed. No conversation then opens unasked.
        if (slug.isEmpty() || row.isNull()) {
            co_return;
        }
        // The sheet goes first and the conversation opens on the navigator that held it. From here
        // on the row may be deleted, so just the parameters and locals are used.
        QCoro::Task<QPointer<Navigator>> closing = closeContactSheetOf(row);
        const QPointer<Navigator> navigator = co_await closing;
        if (navigator.isNull()) {
            co_return;
        }
        QCoro::Task<void> opening = openConversationBySlug(container, navigator, slug, std::nullopt,
                                                           std::nullopt, external);
        co_await opening;
    };
    QCoro::Task<void> opening = open(QPointer<PhoneContactRow>(this), container_, member_);
    Q_UNUSED(opening);
}

bool PhoneContactRow::eventFilter(QObject* watched, QEvent* event) {
    // The casts are reached only after the type check. A release counts if the pointer is still
    // over the header, so pressing there and dragging away before letting go leaves the row as it
    // was.
    if (watched == header_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        header_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        toggleExpanded();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PhoneContactRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppSemanticColors& colors = appColors(this);
    // Inset by half the pen so that the 1 wide outline stays inside the widget and falls on whole
    // pixels: at a width of 100 the line runs from 0.5 to 99.5 and covers 0 to 100.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (expanded_) {
        painter.setPen(QPen(colors.accent, 1));
        painter.setBrush(colors.brandTintBg);
    } else {
        painter.setPen(QPen(colors.subtleBorder, 1));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, 10, 10);
    // The keyboard mark is drawn over the normal outline, so it shows on expanded and collapsed
    // rows alike. Its pen is 2 wide, hence the inset of 1.
    if (current_) {
        painter.setPen(QPen(ThemeController::themeOf(this).colorScheme.primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
}

// --- PhoneContactBookSheet ---

PhoneContactBookSheet::PhoneContactBookSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      debouncer_(std::make_unique<Debouncer>(std::chrono::milliseconds(searchDebounceMs),
                                             container.timeSource())),
      search_(new CommonTextField(this)), bodyHost_(new QVBoxLayout) {
    // Before the list exists: Qt keeps the first description of an object it is asked for.
    installCallAccessible();
    setObjectName(QStringLiteral("phoneContactBookSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(12);
    auto* header = new ContactSheetHeader(texts.shellTexts().tab_contact_book(), {}, nullptr, this);
    header->setContentsMargins(kContactSidePadding, 0, 64, 0);
    column->addWidget(header);
    auto* tabs = new ContactBookTabBar(this);
    tabs->setObjectName(QStringLiteral("phoneContactTabs"));
    tabs->setFixedTab(ContactBookTab::companyMember);
    tabs->setDisabledTabs({ContactBookTab::clients});
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(kContactSidePadding, 0, kContactSidePadding, 0);
    tabRow->addWidget(tabs);
    column->addLayout(tabRow);

    search_->setObjectName(QStringLiteral("phoneContactSearch"));
    search_->setMaxLines(1);
    search_->setHintText(texts.callTexts().contact_book_search_hint());
    auto* icon = new CommonSvg(QStringLiteral("assets/svgs/search.svg"), 18, 18,
                               ThemeController::themeOf(this).hintColor);
    // Lets clicks on the icon through to the field beneath it.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    search_->setSuffixIcon(icon);
    connect(search_, &CommonTextField::changed, this,
            [this](const QString& text) { onSearchChanged(text); });
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(kContactSidePadding, 0, kContactSidePadding, 0);
    searchRow->addWidget(search_);
    column->addLayout(searchRow);
    bodyHost_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bodyHost_, 1);

    container_.listen(companyMemberBookProvider, this, [this] { refresh(); });
    // Keeps the expansion for the sheet's life.
    container_.listen(contactExpandedIdProvider, this, [] {});
    // Listening reports later changes, so the first body is set up from the present state here.
    refresh();
}

PhoneContactBookSheet::~PhoneContactBookSheet() {
    // Nothing debounced fires once the sheet is gone.
    debouncer_->dispose();
}

void PhoneContactBookSheet::onSearchChanged(const QString& text) {
    // The text is captured by value because the lambda runs later. Trimming makes " ana " and
    // "ana" the same query. The lambda also holds `this`, which is why the destructor disposes the
    // debouncer.
    debouncer_->run(
        [this, text] { container_.read(contactSearchQueryProvider).set(text.trimmed()); });
}

// Loads the first page again with the query in force, so a retry after a lost connection keeps the
// search.
void PhoneContactBookSheet::reload() {
    QCoro::Task<void> loading =
        container_.read(companyMemberBookProvider)
            .loadFirstPage(container_.read(contactSearchQueryProvider).state().trimmed());
    Q_UNUSED(loading);
}

// Maps the book's state to a body and brings it up to date. Members win over everything else: with
// 20 members and isLoading set, the list stays in place. Without members, loading comes before a
// connection error, and that before the empty text.
void PhoneContactBookSheet::refresh() {
    const CompanyMemberBookState& book = container_.read(companyMemberBookProvider).state();
    const bool offline = book.error && DisconnectedView::matches(*book.error);
    Body next = Body::list;
    if (book.members.isEmpty()) {
        next = book.isLoading ? Body::loading : offline ? Body::disconnected : Body::empty;
    }
    const ListStatus status{book.error, book.isLoading, book.isLoadingMore, book.pagingError};
    // The second test is for the first call, when body_ may already equal the wanted body although
    // no widget exists.
    if (next != body_ || !bodyWidget_) {
        setBody(next);
    }
    if (body_ == Body::list) {
        // Refilling recreates every row, so it is done only for a changed member list, not for a
        // mere paging flag. A list just made by setBody() has shownMembers_ cleared and is
        // therefore filled here.
        if (book.members != shownMembers_) {
            fillRows();
        }
        list_->setIsLoadingMore(book.isLoadingMore);
        list_->setLoadMoreError(book.pagingError.value_or(QString()));
    }
    status_ = status;
    showError(book.error);
}

void PhoneContactBookSheet::showError(const std::optional<QString>& error) {
    // The book can report several times with the same error still set; it is shown once. A state
    // without error resets lastError_, so the same error occurring later is shown again.
    if (error == lastError_) {
        return;
    }
    lastError_ = error;
    if (!error) {
        return;
    }
    const CompanyMemberBookState& book = container_.read(companyMemberBookProvider).state();
    // The disconnected body already tells this, so no toast is added. The error also stays set,
    // because refresh() picks that body from it; cleared, the sheet would claim there are no
    // contacts.
    if (book.members.isEmpty() && DisconnectedView::matches(*error)) {
        return;
    }
    AppToast::show(
        AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *error),
        {.isError = true});
    // Comes after lastError_ is stored: if clearing notifies the sheet at once, the nested
    // refresh() finds no error and resets lastError_ for the next one.
    container_.read(companyMemberBookProvider).clearError();
}

void PhoneContactBookSheet::setBody(Body body) {
    body_ = body;
    if (bodyWidget_) {
        bodyHost_->removeWidget(bodyWidget_);
        // Deferred because the change may start inside the old body, for instance from the retry
        // action of the disconnected view.
        bodyWidget_->deleteLater();
    }
    // list_ and model_ belong to the old body. Cleared now, they keep eventFilter() and
    // relayoutRows() from touching a list that is waiting to be deleted.
    list_ = nullptr;
    model_ = nullptr;
    shownMembers_.clear();
    switch (body) {
    case Body::loading:
        bodyWidget_ = AppLoadingIndicator::centered(35, this);
        break;
    case Body::disconnected:
        bodyWidget_ = new DisconnectedView([this] { reload(); }, false, this);
        break;
    case Body::empty: {
        auto* empty = new QLabel(
            AppLocalizations::orEnglish(this).callTexts().contact_book_no_contacts(), this);
        empty->setObjectName(QStringLiteral("phoneContactEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        bodyWidget_ = empty;
        break;
    }
    case Body::list: {
        list_ = new PaginatedListView(this);
        bodyWidget_ = list_;
        // Owned by the list, so it goes together with it when the body changes.
        model_ = new QStandardItemModel(0, 1, list_);
        QListView* view = list_->view();
        view->setObjectName(QStringLiteral("phoneContactList"));
        installCallAccessible();
        view->setItemDelegate(new ContactRowDelegate(view));
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setFocusPolicy(Qt::StrongFocus);
        // Gives the sheet the view's key and focus events, from which it expands rows and draws
        // the current one.
        view->installEventFilter(this);
        view->setResizeMode(QListView::Adjust);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFrameShape(QFrame::NoFrame);
        view->viewport()->setAutoFillBackground(false);
        view->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
        list_->setModel(model_);
        // Connected after the model is set, because a view gets its selection model along with its
        // model.
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current, const QModelIndex& previous) {
                    showCurrent(current, previous);
                });
        list_->setOnLoadMore([this] {
            QCoro::Task<void> loading = container_.read(companyMemberBookProvider).loadMore();
            Q_UNUSED(loading);
        });
        // A failed page is asked for again with the same call that loads the next one.
        list_->setOnRetry([this] {
            QCoro::Task<void> loading = container_.read(companyMemberBookProvider).loadMore();
            Q_UNUSED(loading);
        });
        // An expanded or collapsed row changes its height.
        container_.listen(contactExpandedIdProvider, list_, [this] {
            // Queued so that the rows, which listen to the same provider, have rebuilt before they
            // are measured. The listener is tied to list_ and ends with it; the body may still
            // change before the queued call runs, so relayoutRows() checks list_ again.
            QMetaObject::invokeMethod(
                this, [this] { relayoutRows(); }, Qt::QueuedConnection);
        });
        break;
    }
    }
    bodyHost_->addWidget(bodyWidget_);
}

void PhoneContactBookSheet::fillRows() {
    const CompanyMemberBookState& book = container_.read(companyMemberBookProvider).state();
    QListView* view = list_->view();
    // Emptying the model loses the scroll position, so it is kept here and put back after the new
    // layout. This way a further page does not throw the user back to the top.
    const int scroll = view->verticalScrollBar()->value();
    shownMembers_ = book.members;
    // Emptied first so that all rows are new; setting the new count directly would leave the
    // earlier rows with their old cells.
    model_->setRowCount(0);
    model_->setRowCount(int(book.members.size()));
    for (int index = 0; index < book.members.size(); ++index) {
        auto* cell = new QWidget;
        auto* cellLayout = new QVBoxLayout(cell);
        // The gaps between rows are cell margins. With three members the top margins are 4, 0, 0
        // and the bottom ones 8, 8, 20; a single member gets 4 and 20.
        cellLayout->setContentsMargins(kContactSidePadding, index == 0 ? 4 : 0, kContactSidePadding,
                                       index + 1 == book.members.size() ? 20 : kContactRowGap);
        cellLayout->addWidget(new PhoneContactRow(container_, book.members.at(index), cell));
        // The view takes ownership of the cell and deletes it when the index goes away.
        view->setIndexWidget(model_->index(index, 0), cell);
    }
    // The scroll bar's range follows from the laid out heights, and a value beyond the range is
    // cut off, so the layout has to come before the position is restored.
    view->doItemsLayout();
    view->verticalScrollBar()->setValue(scroll);
    list_->checkLoadMore();
}

bool PhoneContactBookSheet::eventFilter(QObject* watched, QEvent* event) {
    // Also covers events of a former list, since list_ no longer points to it.
    if (!list_ || watched != list_->view()) {
        return QWidget::eventFilter(watched, event);
    }
    QListView* view = list_->view();
    // Reaching the list by keyboard for the first time makes the first row current, so there is
    // something to mark and to expand. Later visits keep the current row.
    if (event->type() == QEvent::FocusIn && !view->currentIndex().isValid() &&
        model_->rowCount() > 0) {
        view->setCurrentIndex(model_->index(0, 0));
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The selection is drawn only while the list has the keyboard.
        showCurrent(view->currentIndex(), QModelIndex());
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Toggles the current row and swallows the key even if there is none, so the view does not
        // act on it too. Other keys, such as the arrows, go on to the view, and a moved current
        // index comes back through showCurrent().
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            if (QWidget* cell = view->indexWidget(view->currentIndex())) {
                if (auto* row = cell->findChild<PhoneContactRow*>()) {
                    row->toggleExpanded();
                }
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Moves the keyboard mark from one row to another. On focus changes it is called with an invalid
// previous index, and then just the current row's mark is switched on or off.
void PhoneContactBookSheet::showCurrent(const QModelIndex& current, const QModelIndex& previous) {
    QListView* view = list_ ? list_->view() : nullptr;
    if (!view) {
        return;
    }
    // Gives null for an invalid index or one without a cell, so both ends of the move may be
    // missing.
    const auto rowAt = [view](const QModelIndex& index) -> PhoneContactRow* {
        QWidget* cell = index.isValid() ? view->indexWidget(index) : nullptr;
        return cell ? cell->findChild<PhoneContactRow*>() : nullptr;
    };
    if (PhoneContactRow* before = rowAt(previous)) {
        before->setCurrent(false);
    }
    PhoneContactRow* now = rowAt(current);
    if (!now) {
        return;
    }
    // Follows the focus rather than being set to true, so the same call removes the mark when the
    // list loses the keyboard.
    now->setCurrent(view->hasFocus());
    // The focus stays on the view while the current row moves, so a screen reader is told
    // explicitly that the row is now the focused item. This is skipped when no assistive client is
    // active.
    if (view->hasFocus() && QAccessible::isActive()) {
        if (QAccessibleInterface* item = QAccessible::queryAccessibleInterface(now)) {
            QAccessibleEvent focus(item, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

// Makes the view ask the delegate for all heights again, after a row has changed its form.
void PhoneContactBookSheet::relayoutRows() {
    if (list_) {
        list_->view()->doItemsLayout();
    }
}

// Rows come in model order. The result is empty while another body than the list is shown, as
// model_ is null then.
QList<PhoneContactRow*> PhoneContactBookSheet::rows() const {
    QList<PhoneContactRow*> result;
    if (!list_) {
        return result;
    }
    for (int index = 0; index < model_->rowCount(); ++index) {
        if (QWidget* cell = list_->view()->indexWidget(model_->index(index, 0))) {
            result << cell->findChild<PhoneContactRow*>();
        }
    }
    return result;
}

PhoneContactRow* PhoneContactBookSheet::rowOf(const QString& memberId) const {
    for (PhoneContactRow* row : rows()) {
        // The row is checked for null because rows() passes on whatever findChild() returned for a
        // cell.
        if (row && row->member().id == memberId) {
            return row;
        }
    }
    return nullptr;
}
