/*
 * Shows archived conversations in two layouts: a list with a detail pane beside it, and a single
 * list that pushes a detail page. Both reuse ArchivedChatListView and take their rows from
 * archivedConversationsProvider; loads are started here without being awaited, and the provider's
 * listeners then redraw list and detail from the new state. In the two-pane layout a tap writes
 * selectedArchivedIdProvider, which both panes read with the same fallback to the first
 * conversation. Each layout asks for page 1 right after it is built; later pages come from
 * scrolling, from a top-up for short lists, or from a retry button.
 */
#include "features/conversation/presentation/archive/pages/archived_chats_section.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/presentation/archive/providers/archived_conversations_notifier.h"
#include "features/conversation/presentation/archive/providers/selected_archived_id_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/delta/delta_text.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/page_pusher.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr QRgb kArchivedListBrand = 0xFF1D2AA6;
constexpr int kArchivedRowHeight = 68;
constexpr int kArchivedAvatarSize = 40;
constexpr int kArchivedListWidth = 360;
constexpr int kArchivedSelectedRole = Qt::UserRole + 1;

// The row's preview line: "You : ", else "<sender> : ", before the last message's text.
QString archivedPreviewLine(const Conversation& row, const QString& userId,
                            const AppLocalizations& texts) {
    // simplified() turns line breaks and runs of spaces into single spaces, so the text fits the
    // one painted line. A body that ends up empty gives no preview at all, not a lone prefix.
    const QString body = deltaToReadableText(row.lastMessage).simplified();
    if (body.isEmpty()) {
        return {};
    }
    // An empty user id is passed as nullopt, so an unknown user is not compared as if it were an
    // id. An undecided answer counts as not mine and falls through to the sender's name.
    if (row.latestMessageIsMine(userId.isEmpty() ? std::nullopt : std::optional(userId))
            .value_or(false)) {
        return texts.conversationTexts().reactor_you() + QStringLiteral(" : ") + body;
    }
    if (row.latestMessage && !row.latestMessage->sender.isEmpty()) {
        return row.latestMessage->sender + QStringLiteral(" : ") + body;
    }
    return body;
}

QFrame* archivedDivider(QWidget* parent, bool vertical) {
    auto* line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    // QWIDGETSIZE_MAX leaves the long side free, so only the thickness of 1 is fixed and the
    // layout stretches the line.
    line->setFixedSize(vertical ? QSize(1, QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, 1));
    line->setStyleSheet(QStringLiteral("background: %1; border: none;")
                            .arg(appColors(parent).divider.name(QColor::HexArgb)));
    return line;
}

} // namespace

// Draws the letter in full brand colour over a circle of the same colour at 12% opacity. The
// painter's state is saved and restored, so the caller's pen, brush and font survive the call.
void paintArchivedAvatar(QPainter& painter, const QRect& box, const QString& letter,
                         const QFont& base) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = QColor::fromRgba(kArchivedListBrand);
    tint.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawEllipse(box);
    const QFont font = withTextStyle(base, appTextTheme().bodyLargeSemiBold);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(kArchivedListBrand));
    painter.drawText(box, Qt::AlignCenter, letter);
    painter.restore();
}

// The rows of the archived list as the column shows them.
class ArchivedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces rows, selection and previews inside one model reset, so the view never reads a
    // half-changed model. Previews are worked out here once per row rather than on each paint, and
    // previews_ keeps the same order and length as rows_, since data() uses one index for both.
    void setRows(QList<Conversation> rows, QString selectedId, QString userId,
                 const AppLocalizations& texts) {
        beginResetModel();
        rows_ = std::move(rows);
        selectedId_ = std::move(selectedId);
        previews_.clear();
        for (const Conversation& row : rows_) {
            previews_.append(archivedPreviewLine(row, userId, texts));
        }
        endResetModel();
    }
    // The index must be below rowCount(); unlike data(), this makes no range check of its own. The
    // reference holds until the next setRows() replaces the rows.
    const Conversation& row(int index) const { return rows_.at(index); }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows_.size()) {
            return {};
        }
        const Conversation& row = rows_.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return row.name.value_or(QString());
        // The preview serves two uses: the view's tooltip, and the text the delegate paints as the
        // second line.
        case Qt::ToolTipRole:
            return previews_.at(index.row());
        case kArchivedSelectedRole:
            // An empty selectedId_ means no selection, so it must not match a row whose id is
            // empty too.
            return !selectedId_.isEmpty() && row.id == selectedId_;
        default:
            return {};
        }
    }

private:
    QList<Conversation> rows_;
    QStringList previews_;
    QString selectedId_;
};

namespace {

// Avatar, name, preview and the archive date, painted; the selected row tinted.
class ArchivedRowDelegate : public QStyledItemDelegate {
public:
    // The model must be the very one set on the view: paint() takes the view's row number straight
    // into it, so a sorting or filtering proxy in between would paint the wrong conversation.
    ArchivedRowDelegate(ArchivedListModel* model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), kArchivedRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const Conversation& row = model_->row(index.row());
        const QRect box = option.rect;
        painter->save();
        // Selection is tested first, so a selected row under the mouse keeps its stronger tint
        // instead of the hover one.
        if (index.data(kArchivedSelectedRole).toBool()) {
            QColor tint = QColor::fromRgba(kArchivedListBrand);
            tint.setAlphaF(0.10);
            painter->fillRect(box, tint);
        } else if (option.state & QStyle::State_MouseOver) {
            QColor hover = QColor::fromRgba(kArchivedListBrand);
            hover.setAlphaF(0.04);
            painter->fillRect(box, hover);
        }
        // The avatar is centred vertically: in a row 68 high, (68 - 40) / 2 puts it 14 below the
        // top.
        const QRect avatar(box.left() + 16, box.top() + (box.height() - kArchivedAvatarSize) / 2,
                           kArchivedAvatarSize, kArchivedAvatarSize);
        paintArchivedAvatar(*painter, avatar, row.avatarLetter(), option.font);

        // Rows without an archive date fall back to their last update; an invalid time gives an
        // empty string, which takes no width.
        const QDateTime when = row.archivedAt ? *row.archivedAt : row.updatedAt;
        const QString date = when.isValid() ? UtilDateTimeParser::formatDateShort(when) : QString();
        const QFont dateFont = withTextStyle(option.font, appTextTheme().caption);
        const int dateWidth = QFontMetrics(dateFont).horizontalAdvance(date);
        // QRect::right() is the last pixel inside, hence the + 1. For a row starting at 0 the
        // avatar spans 16 to 55 and the text begins at 68.
        const int textLeft = avatar.right() + 1 + 12;
        // The date's width is taken off first, so a long name is cut before it reaches the date.
        // In a row 360 wide with a date 40 wide, right() is 359 and the text ends at 295, which
        // leaves 227 for the name.
        const int textRight = box.right() - 16 - dateWidth - 8;
        const QColor muted = option.palette.color(QPalette::PlaceholderText);

        const QFont nameFont = withTextStyle(option.font, appTextTheme().bodyMediumSemiBold);
        const QString preview = index.data(Qt::ToolTipRole).toString();
        // Without a preview the name gets the full row height and so sits in the middle. With one,
        // the name takes 12 to 33 from the row's top and the preview starts at 35.
        const int nameTop = preview.isEmpty() ? box.top() : box.top() + 12;
        const int nameHeight = preview.isEmpty() ? box.height() : 22;
        painter->setFont(nameFont);
        painter->setPen(option.palette.color(QPalette::Text));
        const QRect nameBox(textLeft, nameTop, textRight - textLeft, nameHeight);
        painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(nameFont).elidedText(row.name.value_or(QString()),
                                                            Qt::ElideRight, nameBox.width()));
        if (!preview.isEmpty()) {
            const QFont previewFont = withTextStyle(option.font, appTextTheme().bodySmall);
            painter->setFont(previewFont);
            painter->setPen(muted);
            const QRect previewBox(textLeft, nameBox.bottom() + 2, textRight - textLeft, 20);
            painter->drawText(
                previewBox, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(previewFont).elidedText(preview, Qt::ElideRight, previewBox.width()));
        }
        painter->setFont(dateFont);
        painter->setPen(muted);
        painter->drawText(QRect(box.right() - 16 - dateWidth, box.top(), dateWidth, box.height()),
                          Qt::AlignRight | Qt::AlignVCenter, date);
        painter->restore();
    }

private:
    ArchivedListModel* model_;
};

} // namespace

// Builds every page once and later only switches between them and refills them. The widgets must
// all exist before retranslate() and refresh() run at the end, since both write to them without
// checking each one.
ArchivedChatListView::ArchivedChatListView(ProviderContainer& container,
                                           std::function<void(const Conversation&)> onTap,
                                           bool highlightSelection, QWidget* parent)
    : QWidget(parent), container_(container), onTap_(std::move(onTap)),
      highlightSelection_(highlightSelection) {
    setObjectName(QStringLiteral("archivedChatListView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* titleRow = new QHBoxLayout();
    titleRow->setContentsMargins(16, 14, 8, 10);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("archivedTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitleBold);
    titleRow->addWidget(title_, 1);
    searchButton_ = new QToolButton(this);
    searchButton_->setObjectName(QStringLiteral("archivedSearchToggle"));
    searchButton_->setAutoRaise(true);
    searchButton_->setCursor(Qt::PointingHandCursor);
    searchButton_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/search.svg"),
                                                   QSize(20, 20), devicePixelRatioF(), QColor())));
    searchButton_->setIconSize(QSize(20, 20));
    connect(searchButton_, &QToolButton::clicked, this, [this] { toggleSearch(); });
    titleRow->addWidget(searchButton_);
    column->addLayout(titleRow);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("archivedSearchField"));
    search_->hide();
    auto* searchRow = new QHBoxLayout();
    searchRow->setContentsMargins(16, 0, 16, 10);
    searchRow->addWidget(search_);
    column->addLayout(searchRow);
    connect(search_, &QLineEdit::textChanged, this, [this] { refresh(); });
    column->addWidget(archivedDivider(this, false));

    body_ = new QStackedWidget(this);
    loading_ = AppLoadingIndicator::centered(35, body_);

    errorState_ = new QWidget(body_);
    auto* errorColumn = new QVBoxLayout(errorState_);
    errorColumn->addStretch();
    errorText_ = new QLabel(errorState_);
    errorText_->setObjectName(QStringLiteral("archivedErrorText"));
    errorText_->setAlignment(Qt::AlignCenter);
    errorText_->setWordWrap(true);
    errorColumn->addWidget(errorText_);
    errorRetry_ = new CommonButton(QString(), errorState_);
    errorRetry_->setObjectName(QStringLiteral("archivedErrorRetry"));
    errorRetry_->setButtonWidth(140);
    errorRetry_->setButtonHeight(50);
    // A QCoro task starts at once and runs on after its handle is dropped, so nothing waits here;
    // the outcome arrives through the provider listener, which calls refresh().
    errorRetry_->setOnPressed([this] {
        QCoro::Task<void> loading = container_.read(archivedConversationsProvider).loadFirstPage();
        Q_UNUSED(loading);
    });
    errorColumn->addWidget(errorRetry_, 0, Qt::AlignHCenter);
    errorColumn->addStretch();

    emptyState_ = new QWidget(body_);
    auto* emptyColumn = new QVBoxLayout(emptyState_);
    emptyColumn->addStretch();
    emptyColumn->addWidget(new CommonSvg(QStringLiteral("assets/svgs/archive_icon.svg"), 40, 40,
                                         QColor(), emptyState_),
                           0, Qt::AlignHCenter);
    emptyText_ = new QLabel(emptyState_);
    emptyText_->setObjectName(QStringLiteral("archivedEmptyText"));
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText_);
    emptyColumn->addStretch();

    noMatch_ = new QLabel(body_);
    noMatch_->setObjectName(QStringLiteral("archivedNoMatch"));
    noMatch_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    noMatch_->setContentsMargins(0, 24, 0, 0);

    rows_ = new QWidget(body_);
    auto* rowsColumn = new QVBoxLayout(rows_);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(0);
    model_ = new ArchivedListModel(this);
    list_ = new QListView(rows_);
    list_->setObjectName(QStringLiteral("archivedRows"));
    list_->setModel(model_);
    list_->setItemDelegate(new ArchivedRowDelegate(model_, list_));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setMouseTracking(true);
    // Lets the view take one row's size for all, which holds because the delegate gives each row
    // the same height. Rows of differing height would need this turned off.
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { tapRow(index.row()); });
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScrolled(); });
    // The range can change without the value moving, for instance when the view is resized or rows
    // arrive, and the end of the list may then already be within paging distance.
    connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { onScrolled(); });
    rowsColumn->addWidget(list_, 1);

    // The spinner and the paging error sit below the list, not inside it, so they stay in sight
    // wherever the list is scrolled.
    footerSpinner_ = AppLoadingIndicator::centered(35, rows_);
    footerSpinner_->setFixedHeight(56);
    rowsColumn->addWidget(footerSpinner_);
    pagingError_ = new QWidget(rows_);
    auto* pagingColumn = new QVBoxLayout(pagingError_);
    pagingErrorText_ = new QLabel(pagingError_);
    pagingErrorText_->setObjectName(QStringLiteral("archivedPagingError"));
    pagingErrorText_->setAlignment(Qt::AlignCenter);
    pagingErrorText_->setWordWrap(true);
    QFont pagingFont = pagingErrorText_->font();
    pagingFont.setPointSizeF(12.5);
    pagingErrorText_->setFont(pagingFont);
    pagingColumn->addWidget(pagingErrorText_);
    pagingRetry_ = new CommonButton(QString(), pagingError_);
    pagingRetry_->setObjectName(QStringLiteral("archivedPagingRetry"));
    pagingRetry_->setButtonWidth(120);
    pagingRetry_->setButtonHeight(34);
    pagingRetry_->setFontSize(13);
    // Repeats the next-page load and leaves the rows alone. Automatic paging stops while a paging
    // error stands, so this button is the way on from here.
    pagingRetry_->setOnPressed([this] {
        QCoro::Task<void> loading = container_.read(archivedConversationsProvider).loadMore();
        Q_UNUSED(loading);
    });
    pagingColumn->addWidget(pagingRetry_, 0, Qt::AlignHCenter);
    rowsColumn->addWidget(pagingError_);

    for (QWidget* page :
         {loading_, errorState_, emptyState_, static_cast<QWidget*>(noMatch_), rows_}) {
        body_->addWidget(page);
    }
    column->addWidget(body_, 1);

    retranslate();
    container_.listen(archivedConversationsProvider, this, [this] { refresh(); });
    // Only a view that highlights a row depends on the selected id; the other has no need to
    // rebuild when it changes.
    if (highlightSelection_) {
        container_.listen(selectedArchivedIdProvider, this, [this] { refresh(); });
    }
    refresh();
}

ArchivedChatListView::~ArchivedChatListView() = default;

// Keeps the rows whose name contains the trimmed query in any letter case, in their given order: "
// Ann " finds "Joanna". A blank query returns all rows, while a row without a name drops out as
// soon as there is a query.
QList<Conversation> ArchivedChatListView::filtered(const QList<Conversation>& rows,
                                                   const QString& query) {
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty()) {
        return rows;
    }
    QList<Conversation> shown;
    for (const Conversation& row : rows) {
        if (row.name.value_or(QString()).toLower().contains(needle)) {
            shown.append(row);
        }
    }
    return shown;
}

void ArchivedChatListView::toggleSearch() {
    if (search_->isVisible()) {
        // The text is cleared before hiding, as a filter left behind a hidden field would keep
        // rows out with nothing on screen to show why.
        search_->clear();
        search_->hide();
    } else {
        search_->show();
    }
    refresh();
}

// Sets the fixed texts, then calls refresh(), because the previews' "You" prefix and the resolved
// error messages are also in the current language and are produced there.
void ArchivedChatListView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.conversationTexts().archived_chats_title());
    search_->setPlaceholderText(texts.conversationTexts().archived_search_chat());
    searchButton_->setToolTip(texts.search());
    searchButton_->setAccessibleName(texts.search());
    emptyText_->setText(texts.conversationTexts().archived_no_chats());
    noMatch_->setText(texts.conversationTexts().archived_no_chats());
    errorRetry_->setText(texts.retry());
    pagingRetry_->setText(texts.retry());
    refresh();
}

// Redraws the whole view from provider state: filter, selection, rows, then the page to show and
// the paging footer. It changes no provider state directly, but ends by scheduling a top-up, which
// may start a load.
void ArchivedChatListView::refresh() {
    // Search and language changes can call in before the constructor has made the model.
    if (!model_) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const ArchivedConversationsState& state =
        container_.read(archivedConversationsProvider).state();
    const QString query = search_->text().trimmed();
    const QList<Conversation> shown = filtered(state.conversations, query);
    QString selectedId;
    // The selection is resolved against the full list, not the filtered one. With a, b and c
    // loaded and b chosen, a search that hides b highlights nothing rather than jumping to a; if b
    // leaves the list, a is highlighted, the same row refreshDetail() falls back to.
    if (highlightSelection_ && !state.conversations.isEmpty()) {
        const std::optional<QString> chosen = container_.read(selectedArchivedIdProvider).state();
        const bool matches =
            chosen && std::any_of(state.conversations.begin(), state.conversations.end(),
                                  [&](const Conversation& row) { return row.id == *chosen; });
        selectedId = matches ? *chosen : state.conversations.first().id;
    }
    // A model reset can send the list back to the top, so the offset is put back afterwards; the
    // scroll bar clamps it if the range has become shorter.
    const int scroll = list_->verticalScrollBar()->value();
    model_->setRows(shown, selectedId, container_.read(sessionProvider).state().userId(), texts);
    list_->verticalScrollBar()->setValue(scroll);

    // Loading and error pages appear only while there are no conversations. Once rows exist, a
    // reload or its failure leaves them on screen.
    if (state.conversations.isEmpty()) {
        if (state.isLoading) {
            body_->setCurrentWidget(loading_);
        } else if (state.error) {
            errorText_->setText(AppLocalizationsExt::resolve_api_error(texts, *state.error));
            body_->setCurrentWidget(errorState_);
        } else if (state.isEmpty()) {
            body_->setCurrentWidget(emptyState_);
        } else {
            // No rows, no load running, no error and not yet reported empty, as before the first
            // load: the spinner avoids claiming that there are no chats.
            body_->setCurrentWidget(loading_);
        }
    } else if (!query.isEmpty() && shown.isEmpty()) {
        body_->setCurrentWidget(noMatch_);
    } else {
        body_->setCurrentWidget(rows_);
    }
    pagingError_->setVisible(state.pagingError.has_value());
    if (state.pagingError) {
        pagingErrorText_->setText(
            AppLocalizationsExt::resolve_api_error(texts, *state.pagingError));
    }
    // A paging error takes the spinner's place, and during a search the spinner stays hidden even
    // if a page is loading.
    footerSpinner_->setVisible(!state.pagingError && state.isLoadingMore && query.isEmpty());
    scheduleTopUp();
}

// Loads the next page once the bar is within kPagingDistance of its end. A maximum of 0 means the
// rows fit without scrolling, a case left to scheduleTopUp(). A search text does not stop paging
// here, as long as the matches overflow the view.
void ArchivedChatListView::onScrolled() {
    const ArchivedConversationsState& state =
        container_.read(archivedConversationsProvider).state();
    const QScrollBar* bar = list_->verticalScrollBar();
    if (state.pagingError || bar->maximum() <= 0 || model_->rowCount() == 0) {
        return;
    }
    if (bar->value() >= bar->maximum() - kPagingDistance) {
        QCoro::Task<void> loading = container_.read(archivedConversationsProvider).loadMore();
        Q_UNUSED(loading);
    }
}

// Loads more when the rows are too few to scroll, since onScrolled() could then never ask for the
// next page. For example, 10 rows of 68 fill 680 of a view 900 high, so another page is fetched;
// 20 rows need 1360, the bar gets a range, and the top-up stops.
void ArchivedChatListView::scheduleTopUp() {
    const ArchivedConversationsState& state =
        container_.read(archivedConversationsProvider).state();
    const auto allowed = [this](const ArchivedConversationsState& now) {
        return search_->text().trimmed().isEmpty() && now.hasNext && !now.isLoading &&
               !now.isLoadingMore && !now.pagingError;
    };
    const int count = int(state.conversations.size());
    // One top-up per row count: if a load brings no new rows, the count stays the same and the
    // refresh that follows does not start another.
    if (!allowed(state) || toppedUpAt_ == count) {
        return;
    }
    // Deferred to the event loop so the list can lay out the new rows before its range is read.
    // State may change in the meantime, so the conditions are tested again inside.
    QTimer::singleShot(0, this, [this, allowed] {
        const ArchivedConversationsState& now =
            container_.read(archivedConversationsProvider).state();
        // A view that is not on screen may not have its final size yet, so its scroll range says
        // nothing about whether the rows fill it.
        if (!isVisible() || !allowed(now) || list_->verticalScrollBar()->maximum() > 0) {
            return;
        }
        // Noted before the load starts, because loadMore() runs at once and may trigger a refresh,
        // which must already find this count as used.
        toppedUpAt_ = int(now.conversations.size());
        QCoro::Task<void> loading = container_.read(archivedConversationsProvider).loadMore();
        Q_UNUSED(loading);
    });
}

// Gives the names in display order, after filtering, and nothing while another page covers the
// rows. A row without a name yields an empty string, so positions still match the rows.
QStringList ArchivedChatListView::shownNames() const {
    QStringList names;
    if (body_->currentWidget() != rows_) {
        return names;
    }
    for (int row = 0; row < model_->rowCount(); ++row) {
        names << model_->row(row).name.value_or(QString());
    }
    return names;
}

// Reads the message of whichever page is current; the loading and rows pages have none and give an
// empty string.
QString ArchivedChatListView::placeholderText() const {
    if (body_->currentWidget() == errorState_) {
        return errorText_->text();
    }
    if (body_->currentWidget() == emptyState_) {
        return emptyText_->text();
    }
    if (body_->currentWidget() == noMatch_) {
        return noMatch_->text();
    }
    return {};
}

bool ArchivedChatListView::showsSpinner() const {
    // isHidden() reports an explicit hide, whereas isVisible() would also be false while the
    // window itself is not shown. The footer counts only on the rows page, as its own flag says
    // nothing about that page being current.
    return body_->currentWidget() == loading_ ||
           (body_->currentWidget() == rows_ && !footerSpinner_->isHidden());
}

bool ArchivedChatListView::showsPagingError() const {
    return !pagingError_->isHidden();
}

// On any page but the error page this returns the paging button, even if it is hidden;
// showsPagingError() tells whether it is in use.
CommonButton* ArchivedChatListView::retryButton() const {
    return body_->currentWidget() == errorState_ ? errorRetry_ : pagingRetry_;
}

void ArchivedChatListView::tapRow(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    // Copied, not referenced: the callback may change provider state, and the refresh that follows
    // replaces the model's rows while the callback is still using this one.
    const Conversation tapped = model_->row(row);
    if (onTap_) {
        onTap_(tapped);
    }
}

void ArchivedChatListView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

namespace {

// Each visit of the archive reloads page 1 once after its first frame, keeping the rows.
void autoLoadArchivedAfterFrame(QWidget* screen, ProviderContainer& container) {
    QPointer<QWidget> guard(screen);
    // The timer is tied to the screen, so it does not fire once the screen is destroyed. The
    // container is captured by reference and must still be alive when it does fire.
    QTimer::singleShot(0, screen, [guard, &container] {
        if (guard) {
            QCoro::Task<void> loading =
                container.read(archivedConversationsProvider).loadFirstPage();
            Q_UNUSED(loading);
        }
    });
}

} // namespace

// Puts the list at a fixed width beside a detail pane that takes the rest. Both panes are filled
// from the state already at hand, and only then is the reload queued, so known rows show at once.
ArchivedChatSection::ArchivedChatSection(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("archivedChatSection"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    list_ = new ArchivedChatListView(
        container_,
        [this](const Conversation& tapped) {
            // The tap only stores the id; the listeners on that provider then move the highlight
            // in the list and switch the detail, so neither pane calls the other.
            container_.read(selectedArchivedIdProvider).set(tapped.id);
        },
        true, this);
    list_->setFixedWidth(kArchivedListWidth);
    row->addWidget(list_);
    row->addWidget(archivedDivider(this, true));
    detailStack_ = new QStackedWidget(this);
    noDetail_ = new QWidget(detailStack_);
    detailStack_->addWidget(noDetail_);
    row->addWidget(detailStack_, 1);
    container_.listen(archivedConversationsProvider, this, [this] { refreshDetail(); });
    container_.listen(selectedArchivedIdProvider, this, [this] { refreshDetail(); });
    refreshDetail();
    autoLoadArchivedAfterFrame(this, container_);
}

// Returns null while the blank page is showing, even though an earlier detail view may still be
// kept in the stack for later use.
ArchivedDetailView* ArchivedChatSection::detail() const {
    return detailStack_->currentWidget() == detail_ ? detail_ : nullptr;
}

void ArchivedChatSection::refreshDetail() {
    const ArchivedConversationsState& state =
        container_.read(archivedConversationsProvider).state();
    if (state.conversations.isEmpty()) {
        detailStack_->setCurrentWidget(noDetail_);
        return;
    }
    const std::optional<QString> chosen = container_.read(selectedArchivedIdProvider).state();
    // Starts from the first conversation and moves only if the chosen id is found, so a missing or
    // outdated choice still shows something. The pointer goes into the provider's list and is used
    // only within this call.
    const Conversation* shown = &state.conversations.first();
    for (const Conversation& row : state.conversations) {
        if (chosen && row.id == *chosen) {
            shown = &row;
            break;
        }
    }
    // One detail view is made on first need and then reused. It gets a conversation only when that
    // differs from the one it holds, so a refresh that changed nothing leaves it alone.
    if (!detail_) {
        detail_ = new ArchivedDetailView(container_, *shown, false, detailStack_);
        detailStack_->addWidget(detail_);
    } else if (detail_->conversation() != *shown) {
        detail_->setConversation(*shown);
    }
    detailStack_->setCurrentWidget(detail_);
}

ArchivedChatMobileList::ArchivedChatMobileList(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("archivedChatMobileList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    list_ = new ArchivedChatListView(
        container_,
        [this](const Conversation& tapped) {
            // Only the id is handed over; the page looks the conversation up itself and so follows
            // later changes to it. This list is built without highlighting, since a tap opens a
            // page instead of selecting.
            pagePusher(this, new ArchivedDetailPage(container_, tapped.id));
        },
        false, this);
    column->addWidget(list_);
    autoLoadArchivedAfterFrame(this, container_);
}

ArchivedDetailPage::ArchivedDetailPage(ProviderContainer& container, QString conversationId,
                                       QWidget* parent)
    : QWidget(parent), container_(container), conversationId_(std::move(conversationId)) {
    setObjectName(QStringLiteral("archivedDetailPage"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    container_.listen(archivedConversationsProvider, this, [this] { refresh(); });
    refresh();
}

// Looks the conversation up by id on each provider change. While it is found, the detail view is
// created or updated as needed; once it is gone from the list, the detail is hidden and the page
// closes.
void ArchivedDetailPage::refresh() {
    const ArchivedConversationsState& state =
        container_.read(archivedConversationsProvider).state();
    const auto found =
        std::find_if(state.conversations.begin(), state.conversations.end(),
                     [&](const Conversation& row) { return row.id == conversationId_; });
    if (found != state.conversations.end()) {
        if (!detail_) {
            detail_ = new ArchivedDetailView(container_, *found, true, this);
            layout()->addWidget(detail_);
        } else if (detail_->conversation() != *found) {
            detail_->setConversation(*found);
        }
        return;
    }
    // Restored here or on another device: the page shows nothing and closes itself.
    if (detail_) {
        detail_->hide();
    }
    // Further provider changes can arrive before the timer fires; the flag keeps them from queuing
    // a second pop, which could take away the page underneath.
    if (closing_) {
        return;
    }
    closing_ = true;
    QPointer<ArchivedDetailPage> self(this);
    // The constructor calls refresh() too, before the page can have been placed in a route, so the
    // lookup of navigator and route waits for the event loop. The page may be destroyed by then,
    // hence the guarded pointer.
    QTimer::singleShot(0, this, [self] {
        if (!self) {
            return;
        }
        Navigator* navigator = Navigator::of(self);
        Route* route = Route::of(self);
        // pop() removes the top route, so it runs only while this page's own route is the current
        // one and there is something to go back to.
        if (navigator && navigator->canPop() && route && route->isCurrent()) {
            navigator->pop();
        }
    });
}
