/*
 * Searches the messages belonging to one slug in a sheet with four tabs and hands back the id of
 * the message chosen. Typing updates query_ and starts a pause; when it ends, runEnsureLoaded asks
 * the tab's notifier, whose state changes lead to refresh, which picks one body to show and
 * rebuilds the rows for results. Query and tab are also written to a per-slug provider, from which
 * the next sheet starts. tab_ must be set before the subscription is moved, since the notifier's
 * key is built from it.
 */
#include "features/conversation/presentation/chat/sheets/message_search_side_sheet.h"
#include "features/conversation/presentation/chat/sheets/sheet_title_label.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/views/disconnected_view.h"
#include "core/session/session_scope_controller.h"
#include "features/conversation/presentation/providers/message_search_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/delta/delta_text.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/debouncer.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double kSearchSheetWidthFactor = 0.35;
constexpr int kSearchThumbSide = 48;

QLabel* searchLabel(const QString& text, const AppTextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    applyTextStyle(label, style);
    // Sender and file names are free text; as plain text, a name holding HTML tags is shown as
    // typed instead of being read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString searchTimeText(const ChatMessage& message) {
    // createdAt wins when it is valid and timestamp stands in for it; with neither, the row gets
    // an empty time text.
    const QDateTime at = message.createdAt.isValid() ? message.createdAt : message.timestamp;
    return at.isValid() ? UtilDateTimeParser::formatDateWithAmPm(at.toLocalTime()) : QString();
}

// The veil and play sign over a video's thumbnail.
class SearchVideoVeil : public QWidget {
public:
    explicit SearchVideoVeil(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 64));
        painter.drawRoundedRect(rect(), 8, 8);
        const QPointF c = QRectF(rect()).center();
        QPolygonF play;
        // On a 48 side the centre is (24, 24) and the corners are (18, 15), (34, 24) and (18, 33).
        // The tip reaches 10 to the right but the base 6 to the left, which puts the triangle's
        // centre of mass within a pixel of the middle.
        play << QPointF(c.x() - 6, c.y() - 9) << QPointF(c.x() + 10, c.y())
             << QPointF(c.x() - 6, c.y() + 9);
        painter.setBrush(Qt::white);
        painter.drawPolygon(play);
    }
};

} // namespace

// ---- rows ----

MessageSearchResultRow::MessageSearchResultRow(QString messageId,
                                               std::function<void(const QString&)> onTap,
                                               QWidget* parent)
    : QFrame(parent), messageId_(std::move(messageId)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("messageSearchRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    // The object name in the selector keeps the border and the hover fill off the labels inside,
    // which are QFrames too.
    setStyleSheet(QStringLiteral("#messageSearchRow { border: 1px solid rgba(128,128,128,60); "
                                 "border-radius: 10px; }"
                                 "#messageSearchRow:hover { background: rgba(128,128,128,24); }"));
}

void MessageSearchResultRow::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the row is no tap, so dragging off cancels it. onTap_ is called unchecked
    // here and on keys, so the row must be built with a callback.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        onTap_(messageId_);
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void MessageSearchResultRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        onTap_(messageId_);
        return;
    }
    QFrame::keyPressEvent(event);
}

// ---- sheet ----

MessageSearchSideSheet::MessageSearchSideSheet(ProviderContainer& container, QString slug,
                                               AvatarColorOf avatarColor, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)),
      avatarColor_(std::move(avatarColor)),
      debouncer_(std::make_unique<Debouncer>(std::chrono::milliseconds(debounceMs),
                                             container.timeSource())) {
    setObjectName(QStringLiteral("messageSearchSideSheet"));
    const LastSearchView last = container_.read(lastSearchViewProvider(slug_)).state();
    query_ = last.query;
    // Reopening with the same slug restores query and tab. The tab is clamped because it indexes
    // the four tabs made below; a stored 7 would open tab 3.
    tab_ = std::clamp(last.tab, 0, 3);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    title_ = makeSheetTitleLabel(this);
    header->addWidget(title_, 1);
    auto* close = new InkIconButton(QStringLiteral("assets/icons/lucide/x.svg"), this);
    close->setObjectName(QStringLiteral("messageSearchClose"));
    close->setIconSize(22);
    close->setOnTap([this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    close_ = close;
    header->addWidget(close);
    column->addLayout(header);

    field_ = new CommonSearchField(this, &container_.timeSource());
    field_->setText(query_);
    field_->setOnChanged([this](const QString& text) { performSearch(text); });
    field_->setOnSubmitted([this](const QString&) { submit(); });
    field_->setOnClear([this] { clearSearch(); });
    column->addWidget(field_);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("messageSearchTabs"));
    tabs_->setExpanding(true);
    tabs_->setDocumentMode(true);
    tabs_->setDrawBase(false);
    for (int i = 0; i < 4; ++i) {
        tabs_->addTab(QString());
    }
    // Set before the connection, so restoring the stored tab doesn't run selectTab.
    tabs_->setCurrentIndex(tab_);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { selectTab(index); });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { styleTabs(); });
    styleTabs();
    column->addWidget(tabs_);

    status_ = new QWidget(this);
    auto* statusColumn = new QVBoxLayout(status_);
    statusColumn->addStretch(1);
    statusIcon_ = new CommonSvg(QString(), 40, 40, QColor(), status_);
    statusColumn->addWidget(statusIcon_, 0, Qt::AlignHCenter);
    statusTitle_ = searchLabel(QString(), appTextTheme(status_).sheetTitleBold, status_);
    statusTitle_->setAlignment(Qt::AlignCenter);
    statusColumn->addWidget(statusTitle_);
    statusText_ = searchLabel(QString(), appTextTheme(status_).bodyMedium, status_);
    statusText_->setAlignment(Qt::AlignCenter);
    statusText_->setWordWrap(true);
    statusColumn->addWidget(statusText_);
    statusColumn->addStretch(2);
    column->addWidget(status_, 1);

    spinner_ = AppLoadingIndicator::centered(35, this);
    column->addWidget(spinner_, 1);

    disconnected_ = new DisconnectedView(
        [this] {
            // The retry uses the query and tab current when it is pressed. A QCoro task starts at
            // once and runs on after its handle is dropped, so nothing here waits for it; the
            // outcome arrives through the listener.
            QCoro::Task<void> retrying = active().search(query_);
            Q_UNUSED(retrying);
        },
        false, this);
    column->addWidget(disconnected_, 1);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("messageSearchResults"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rowsHost = new QWidget(scroll_);
    rowsLayout_ = new QVBoxLayout(rowsHost);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(8);
    // The layout holds the rows, then this spinner, then the stretch. rebuildRows relies on that
    // order: it inserts at the row count, which is the spinner's place.
    footerSpinner_ = AppLoadingIndicator::centered(24, rowsHost);
    footerSpinner_->setMinimumHeight(40);
    rowsLayout_->addWidget(footerSpinner_);
    rowsLayout_->addStretch(1);
    scroll_->setWidget(rowsHost);
    column->addWidget(scroll_, 1);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });

    // Both come last because retranslate ends in refresh, which touches the status, spinner,
    // disconnected and scroll widgets built above.
    listenToActive();
    retranslate();
    // After the first frame: a reopened sheet shows its last tab and query with results.
    QMetaObject::invokeMethod(
        this, [this] { runEnsureLoaded(tab_, query_); }, Qt::QueuedConnection);
}

MessageSearchSideSheet::~MessageSearchSideSheet() {
    debouncer_->dispose();
}

MessageSearchNotifier& MessageSearchSideSheet::active() {
    // The key holds tab_, so the notifier returned changes with the tab; take it anew after a
    // switch instead of keeping the reference.
    return container_.read(messageSearchProvider(MessageSearchKey{slug_, tab_}));
}

void MessageSearchSideSheet::listenToActive() {
    // Call this after tab_ changes. The member holds one subscription, so the new tab's listener
    // takes the old one's place and a tab left behind no longer refreshes the sheet.
    activeSubscription_ = container_.listen(messageSearchProvider(MessageSearchKey{slug_, tab_}),
                                            [this](const MessageState&) { refresh(); });
}

void MessageSearchSideSheet::runEnsureLoaded(int tab, const QString& query) {
    MessageSearchNotifier& search =
        container_.read(messageSearchProvider(MessageSearchKey{slug_, tab}));
    // The search drops a query asked for while it loads; ask once more when it is done,
    // so the results follow what was typed last.
    followUpTab_.reset();
    // Example: "a" is loading when "ab" is asked for, so the tab is noted here; when loading ends,
    // refresh sees the note and runs this again with query_, now "ab". The reset above ends the
    // cycle once a call finds no load running, and drops a note for a tab since left.
    if (search.state().isLoading) {
        followUpTab_ = tab;
    }
    QCoro::Task<void> loading = search.ensureLoaded(query);
    Q_UNUSED(loading);
    // waiting_ belongs to the sheet and no notifier reports it, so callers that just cleared it
    // need this update.
    refresh();
}

void MessageSearchSideSheet::performSearch(const QString& text) {
    query_ = text;
    container_.read(lastSearchViewProvider(slug_)).set({query_, tab_});
    debouncer_->dispose();
    // Typing waits for a pause, except for a blank query on the message tab: that shows the prompt
    // and goes straight through. The other tabs wait on a blank query as well, since they can show
    // results without one.
    if (!query_.trimmed().isEmpty() || tab_ != int(MessageSearchTab::message)) {
        // Shows loading during the pause, or the footer spinner under rows still listed, and holds
        // back paging and the follow-up search.
        waiting_ = true;
        refresh();
        const QPointer<MessageSearchSideSheet> self(this);
        // The tab is fixed at typing time while the query is read when the pause ends. selectTab
        // cancels the pause, so the two still belong together.
        const int tab = tab_;
        debouncer_->run([self, tab] {
            if (!self) {
                return;
            }
            self->waiting_ = false;
            self->runEnsureLoaded(tab, self->query_);
        });
        return;
    }
    waiting_ = false;
    runEnsureLoaded(tab_, query_);
}

void MessageSearchSideSheet::submit() {
    // Enter searches at once instead of waiting for the pause.
    debouncer_->dispose();
    waiting_ = false;
    runEnsureLoaded(tab_, query_);
}

void MessageSearchSideSheet::clearSearch() {
    debouncer_->dispose();
    waiting_ = false;
    // query_ and the stored view are emptied before the notifier is cleared, because its state
    // change can run refresh, which reads query_.
    query_.clear();
    field_->setText(QString());
    container_.read(lastSearchViewProvider(slug_)).set({QString(), tab_});
    active().clearSearch();
    runEnsureLoaded(tab_, QString());
}

void MessageSearchSideSheet::selectTab(int tab) {
    if (tab == tab_ || tab < 0 || tab > 3) {
        return;
    }
    debouncer_->dispose();
    waiting_ = false;
    tab_ = tab;
    if (tabs_->currentIndex() != tab) {
        // Reached when the switch doesn't come from the bar itself. Blocking its signal keeps
        // currentChanged from calling back into selectTab.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(tab);
    }
    container_.read(lastSearchViewProvider(slug_)).set({query_, tab_});
    listenToActive();
    runEnsureLoaded(tab_, query_);
}

void MessageSearchSideSheet::onScroll() {
    // During the pause query_ is newer than the rows on screen, so a further page would be asked
    // for with a query they don't belong to.
    if (waiting_) {
        return;
    }
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // A value of 0 is the top, or a list too short to scroll, and doesn't page. With a maximum of
    // 900, paging starts at 900 minus the slack.
    if (bar->value() > 0 && bar->value() >= bar->maximum() - loadMoreSlackPx) {
        QCoro::Task<void> paging = active().loadMore(query_);
        Q_UNUSED(paging);
    }
}

void MessageSearchSideSheet::choose(const QString& messageId) {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop(QVariant(messageId));
    }
}

// Judges by the suffix alone, after lower-casing and cutting at "?": "Clip.MP4?v=1.2" becomes
// "clip.mp4" and counts as a video. No dot, or a dot at the end as in "clip.", gives false.
bool MessageSearchSideSheet::isVideoName(const QString& nameOrUrl) {
    QString name = nameOrUrl.toLower();
    if (const qsizetype query = name.indexOf(QLatin1Char('?')); query >= 0) {
        name.truncate(query);
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1) {
        return false;
    }
    static const QStringList videos{"mp4", "mov", "avi", "mkv", "webm", "m4v", "3gp"};
    return videos.contains(name.mid(dot + 1));
}

QString MessageSearchSideSheet::statusTitle() const {
    return statusTitle_->text();
}

QString MessageSearchSideSheet::statusText() const {
    return statusText_->text();
}

QStringList MessageSearchSideSheet::rowMessageIds() const {
    QStringList ids;
    for (const MessageSearchResultRow* row : rows_) {
        ids.append(row->messageId());
    }
    return ids;
}

void MessageSearchSideSheet::refresh() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const MessageState& state = active().state();
    const QString trimmed = query_.trimmed();
    // Runs the search noted in runEnsureLoaded once the load is over. During a pause it is left
    // alone, as the pause ends in a search anyway. It is queued so that the notifier isn't asked
    // again from inside its own state change, and the query is read when the call runs.
    if (followUpTab_ == tab_ && !state.isLoading && !waiting_) {
        followUpTab_.reset();
        QMetaObject::invokeMethod(
            this, [this] { runEnsureLoaded(tab_, query_); }, Qt::QueuedConnection);
    }
    const bool busy = waiting_ || state.isLoading;
    const bool listsFiles =
        tab_ == int(MessageSearchTab::file) || tab_ == int(MessageSearchTab::media);
    bool hasRows = !state.messages.isEmpty();
    // On the file and media tabs a row stands for an attachment, so messages without attachments
    // give no rows and must count as empty.
    if (hasRows && listsFiles) {
        hasRows = std::any_of(state.messages.begin(), state.messages.end(),
                              [](const ChatMessage& m) { return !m.attachments.isEmpty(); });
    }

    // The order matters. The prompt comes first, so a blank message query hides whatever the
    // notifier still holds. Loading and error take over the body only while there are no messages,
    // so rows already found stay visible during a new load or after a failed one. An error that
    // DisconnectedView recognises gets the view with the retry; others show their text.
    if (tab_ == int(MessageSearchTab::message) && trimmed.isEmpty()) {
        body_ = Body::prompt;
    } else if (busy && state.messages.isEmpty()) {
        body_ = Body::loading;
    } else if (state.error && state.messages.isEmpty()) {
        body_ = DisconnectedView::matches(*state.error) ? Body::disconnected : Body::error;
    } else if (!hasRows) {
        body_ = Body::empty;
    } else {
        body_ = Body::results;
    }

    QString icon;
    QColor iconColor;
    statusTitle_->clear();
    statusText_->clear();
    QPalette statusPalette = palette();
    switch (body_) {
    case Body::prompt:
        icon = QStringLiteral("assets/icons/lucide/search.svg");
        statusText_->setText(texts.conversationTexts().message_search_prompt());
        break;
    case Body::error:
        icon = QStringLiteral("assets/icons/lucide/circle-alert.svg");
        iconColor = theme.colorScheme.error;
        statusText_->setText(*state.error);
        statusPalette.setColor(QPalette::WindowText, theme.colorScheme.error);
        break;
    case Body::empty: {
        statusTitle_->setText(texts.conversationTexts().message_search_no_data());
        const QString quoted = QStringLiteral("\"%1\"").arg(query_);
        // A blank query gets here from the file, media or link tab, since the message tab shows
        // the prompt; quoting it would name nothing.
        if (trimmed.isEmpty()) {
            statusText_->setText(texts.conversationTexts().message_search_no_results());
        } else if (tab_ == int(MessageSearchTab::file)) {
            statusText_->setText(
                texts.conversationTexts().message_search_no_files_for().arg(quoted));
        } else if (tab_ == int(MessageSearchTab::media)) {
            statusText_->setText(
                texts.conversationTexts().message_search_no_media_for().arg(quoted));
        } else {
            statusText_->setText(
                texts.conversationTexts().message_search_no_messages_for().arg(quoted));
        }
        break;
    }
    default:
        break;
    }
    status_->setPalette(statusPalette);
    statusIcon_->setIconPath(icon);
    statusIcon_->setColor(iconColor);
    statusIcon_->setVisible(!icon.isEmpty());
    statusTitle_->setVisible(!statusTitle_->text().isEmpty());
    status_->setVisible(body_ == Body::prompt || body_ == Body::error || body_ == Body::empty);
    spinner_->setVisible(body_ == Body::loading);
    disconnected_->setVisible(body_ == Body::disconnected);
    scroll_->setVisible(body_ == Body::results);
    if (body_ == Body::results) {
        rebuildRows(state);
    } else if (!rows_.isEmpty()) {
        // rowsKey_ must go with the rows: were it kept, the same results coming back would match
        // it and rebuildRows would return with nothing in the list.
        qDeleteAll(rows_);
        rows_.clear();
        rowsKey_.reset();
    }
    footerSpinner_->setVisible(body_ == Body::results && busy);
}

void MessageSearchSideSheet::rebuildRows(const MessageState& state) {
    // The key is the tab followed by the message ids. The tab is part of it because the same
    // messages are laid out differently from tab to tab.
    QStringList key{QString::number(tab_)};
    for (const ChatMessage& message : state.messages) {
        key.append(message.id);
    }
    if (rowsKey_ == key) {
        return;
    }
    // A further page only adds rows below: the rows shown stay, and so does the scroll.
    qsizetype firstNew = 0;
    if (rowsKey_ && key.size() > rowsKey_->size() && key.mid(0, rowsKey_->size()) == *rowsKey_) {
        // The key's first entry is the tab, so its size less one is the number of messages already
        // handled: from [0, a, b] to [0, a, b, c], building starts at index 2, message c.
        firstNew = rowsKey_->size() - 1;
    } else {
        qDeleteAll(rows_);
        rows_.clear();
    }
    rowsKey_ = key;

    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QWidget* host = scroll_->widget();
    const auto onTap = [this](const QString& id) { choose(id); };
    // Counted in rows, not messages: a message with three attachments has three rows on the file
    // tab, so firstNew would be the wrong place.
    int at = int(rows_.size());
    const auto add = [&](MessageSearchResultRow* row) {
        rowsLayout_->insertWidget(at++, row);
        rows_.append(row);
    };
    const auto colourOf = [this](const QString& name) {
        return avatarColor_ ? avatarColor_(name) : QColor();
    };

    for (qsizetype i = firstNew; i < state.messages.size(); ++i) {
        const ChatMessage& message = state.messages.at(i);
        const QString when = searchTimeText(message);
        if (tab_ == int(MessageSearchTab::message) || tab_ == int(MessageSearchTab::link)) {
            auto* row = new MessageSearchResultRow(message.id, onTap, host);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(10, 10, 10, 10);
            line->setSpacing(10);
            auto* avatar = new CommonCachedAvatar(
                container_, message.senderAvatar.value_or(QString()), 18, message.senderName, row);
            if (const QColor colour = colourOf(message.senderName); colour.isValid()) {
                avatar->setBackgroundColor(colour);
            }
            line->addWidget(avatar, 0, Qt::AlignTop);
            auto* text = new QVBoxLayout;
            text->setSpacing(4);
            auto* top = new QHBoxLayout;
            QLabel* name =
                searchLabel(message.senderName, appTextTheme(row).bodyCompactSemiBold, row);
            if (const QColor colour = colourOf(message.senderName); colour.isValid()) {
                QPalette named = name->palette();
                named.setColor(QPalette::WindowText, colour);
                name->setPalette(named);
            }
            top->addWidget(name, 1);
            top->addWidget(searchLabel(when, appTextTheme(row).caption, row));
            text->addLayout(top);
            DeltaContentOptions options;
            options.content = message.content;
            options.maxLines = 2;
            options.overflow = DeltaOverflow::ellipsis;
            options.selectable = false;
            auto* content = new DeltaContent(&container_, options, row);
            applyTextStyle(content, appTextTheme(content).bodyCompact);
            content->setAttribute(Qt::WA_TransparentForMouseEvents);
            text->addWidget(content);
            line->addLayout(text, 1);
            row->setAccessibleName(message.senderName + QStringLiteral(": ") +
                                   deltaPreviewText(message.content).simplified());
            add(row);
            continue;
        }
        for (const Attachment& attachment : message.attachments) {
            auto* row = new MessageSearchResultRow(message.id, onTap, host);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(10, 8, 10, 8);
            line->setSpacing(10);
            QString fileName = attachment.fileName.value_or(QString());
            if (tab_ == int(MessageSearchTab::file)) {
                line->addWidget(new CommonSvg(QStringLiteral("assets/icons/lucide/file-text.svg"),
                                              20, 20, QColor(), row));
                if (fileName.isEmpty()) {
                    fileName = texts.conversationTexts().message_search_file_fallback();
                }
            } else {
                const QString source = attachment.fileResizeUrl.value_or(attachment.fileUrl);
                auto* thumb = new CommonCachedImage(container_, source, row);
                thumb->setWidth(kSearchThumbSide);
                thumb->setHeight(kSearchThumbSide);
                thumb->setFixedSize(kSearchThumbSide, kSearchThumbSide);
                thumb->setFit(CommonSvgFit::cover);
                thumb->setBorderRadius(CornerRadii::all(8));
                // Asks the file name, or the original address when there is none, not the resized
                // source above, whose suffix may be that of a picture.
                const bool video = isVideoName(fileName.isEmpty() ? attachment.fileUrl : fileName);
                if (video) {
                    auto* veil = new SearchVideoVeil(thumb);
                    veil->setGeometry(0, 0, kSearchThumbSide, kSearchThumbSide);
                }
                line->addWidget(thumb);
                if (fileName.isEmpty()) {
                    fileName = video ? texts.conversationTexts().message_search_video_fallback()
                                     : texts.conversationTexts().message_search_image_fallback();
                }
            }
            auto* text = new QVBoxLayout;
            text->setSpacing(2);
            QLabel* who = searchLabel(message.senderName + QStringLiteral(" · ") + when,
                                      appTextTheme(row).caption, row);
            text->addWidget(who);
            QLabel* name = searchLabel(fileName, appTextTheme(row).bodyCompactSemiBold, row);
            // An explicit minimum overrides the label's text width, so a long file name is cut
            // instead of widening the row; the list has no horizontal scroll bar.
            name->setMinimumWidth(1);
            text->addWidget(name);
            line->addLayout(text, 1);
            row->setAccessibleName(message.senderName + QStringLiteral(": ") + fileName);
            add(row);
        }
    }
}

void MessageSearchSideSheet::styleTabs() {
    // Four equal tabs; the current one in the brand colour over a 2-pixel underline.
    const QString brand = ThemeController::themeOf(this).colorScheme.primary.name();
    // The colour is written into the style text, hence the call on a theme change. Both states
    // carry a 2-pixel bottom border, transparent when unselected, so selecting a tab doesn't
    // change its height.
    tabs_->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: transparent; border: none; "
                       "border-bottom: 2px solid transparent; padding: 8px 4px; "
                       "font-weight: 400; }"
                       "QTabBar::tab:selected { color: %1; border-bottom: 2px solid %1; "
                       "font-weight: 600; }")
            .arg(brand));
}

void MessageSearchSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.conversationTexts().message_search_title());
    close_->setAccessibleName(texts.close());
    close_->setToolTip(texts.close());
    field_->setHintText(texts.conversationTexts().message_search_title());
    tabs_->setTabText(0, texts.message());
    tabs_->setTabText(1, texts.conversationTexts().message_search_tab_file());
    // "&" would mark a shortcut letter in a tab's text.
    tabs_->setTabText(
        2, QString(texts.conversationTexts().message_search_tab_media()).replace('&', "&&"));
    tabs_->setTabText(3, texts.conversationTexts().message_search_tab_link());
    // Forces a rebuild: the ids don't change with the language, but the fallback file names do,
    // and with a matching key rebuildRows would keep the old ones.
    rowsKey_.reset();
    refresh();
}

void MessageSearchSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void MessageSearchSideSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus is taken on the first show, so hiding and showing the sheet again doesn't pull it back
    // to the field.
    if (!focusedOnce_) {
        focusedOnce_ = true;
        field_->setFocus();
    }
}

QCoro::Task<std::optional<QString>>
showMessageSearchSideSheet(QWidget* context, ProviderContainer& container, QString slug,
                           MessageSearchSideSheet::AvatarColorOf avatarColor) {
    auto* sheet = new MessageSearchSideSheet(container, std::move(slug), std::move(avatarColor));
    QVariant result;
    if (ScreenSizeUtil::isDesktopSize(context)) {
        // On a 1600 wide screen this gives 560. The bottom sheet below is given no width.
        const double width = ScreenSizeUtil::getScreenWidth(context) * kSearchSheetWidthFactor;
        QCoro::Task<QVariant> showing = AppSideSheet::right(context, sheet, width);
        result = co_await showing;
    } else {
        QCoro::Task<QVariant> showing = AppSideSheet::bottom(context, sheet);
        result = co_await showing;
    }
    // choose pops the id wrapped in a QVariant, which is unpacked here; the close button pops
    // without a value.
    co_return sheetResult<QString>(result);
}

QCoro::Task<std::optional<QString>>
showMessageSearchSideSheet(QWidget* context, QString slug,
                           MessageSearchSideSheet::AvatarColorOf avatarColor) {
    ProviderContainer* container = currentSessionContainer();
    // Without a session there is no container to search in, so this returns nullopt and opens no
    // sheet. The sheet keeps a reference to the container, which must therefore live until the
    // sheet is gone.
    if (!container) {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> showing =
        showMessageSearchSideSheet(context, *container, std::move(slug), std::move(avatarColor));
    const std::optional<QString> picked = co_await showing;
    co_return picked;
}
