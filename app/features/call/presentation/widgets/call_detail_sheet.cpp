/*
 * Fills a sheet that shows one of two pages: a caller with their call list, or one chosen call
 * with its recordings. CallDetailSheet listens to openedCallProvider and swaps the page when that
 * value changes; a tapped card stores its call there and the back button clears it. The first page
 * loads a peer's log through peerCallLogsProvider and feeds it to CallList, while the second loads
 * callDetailProvider and hands the recordings to CallRecordingsSection. The recording rows follow
 * one audio player, which the section asks to stop its clips once it is destroyed.
 */
#include "features/call/presentation/widgets/call_detail_sheet.h"

#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/scaffold/app_floating_close_button.h"
#include "common_widget/tables/paginated_list_view.h"
#include "common_widget/views/async_value_widget.h"
#include "core/audio/audio_playback_failure_message.h"
#include "core/audio/audio_player_notifier.h"
#include "features/call/presentation/call_log_providers.h"
#include "features/call/presentation/call_peer_chat_providers.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/widgets/active_call_view.h"
#include "features/call/presentation/widgets/call_action_disc.h"
#include "features/call/presentation/widgets/call_dial_rule.h"
#include "features/call/presentation/widgets/call_direction_line.h"
#include "features/call/presentation/widgets/caller_initial.h"
#include "features/contact_book/presentation/offered/contact_sheet.h"
#include "features/contact_book/presentation/offered/contact_sheet_header.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "framework/state/value_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/date_time_parser.h"
#include "utils/format/util_date_time_parser.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The call whose page is open; none shows the first page. Released with the sheet.
const NotifierProvider<ValueNotifier<std::optional<CallLogEntry>>>
    openedCallProvider({.name = "callDetailOpenedCall", .autoDispose = true});

constexpr int kDetailSidePadding = 20;
constexpr int kCallCardGap = 12;

QLabel* detailCaption(const QString& text, const AppTextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    applyTextStyle(label, style);
    return label;
}

// Rows as high as their widget wants at the list's width.
class CallCardDelegate : public QStyledItemDelegate {
public:
    explicit CallCardDelegate(QListView* view) : QStyledItemDelegate(view), view_(view) {}

    // The height comes from the cell that appendCard() sets, so a row without a widget yet counts
    // as 1 px high until the list is laid out again. The width follows the viewport, so the cards
    // fit it without scrolling sideways.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        QWidget* row = view_->indexWidget(index);
        return QSize(view_->viewport()->width(), std::max(1, row ? row->sizeHint().height() : 1));
    }
    // Left empty because the index widget covers the row and draws everything in it.
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}

private:
    QListView* view_;
};

// A rounded card on the tinted surface that reports a click.
class CallCard : public QWidget {
public:
    CallCard(std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppSemanticColors& colors = appColors(this);
        painter.setPen(QPen(colors.subtleBorder, 1));
        painter.setBrush(colors.brandTintBg);
        // The 1-px pen is centred on its path, so the rectangle moves in by half a pixel: on a
        // 100-px wide card the path runs from 0.5 to 99.5 and the stroke fills 0 to 100 without
        // being clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
    // Acts on release and only inside the card, so dragging off before letting go cancels the tap.
    // The action may replace the page that holds this card, so nothing here touches the card after
    // it.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (onTap_ && event->button() == Qt::LeftButton &&
            rect().contains(event->position().toPoint())) {
            onTap_();
        }
    }

private:
    std::function<void()> onTap_;
};

// A chevron in a 30-px circle.
QWidget* chevronDisc(QWidget* parent) {
    auto* disc = new QWidget(parent);
    disc->setFixedSize(30, 30);
    const AppSemanticColors& colors = appColors(parent);
    disc->setStyleSheet(QStringLiteral("background: %1; border-radius: 15px;")
                            .arg(ThemeController::themeOf(parent).colorScheme.surface.name()));
    auto* layout = new QVBoxLayout(disc);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/chevron_right_icon.svg"), 16, 16,
                                    colors.accent, disc),
                      0, Qt::AlignCenter);
    return disc;
}

QWidget* whenAndDirection(const CallLogEntry& call, QWidget* parent, Qt::Alignment align) {
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* when = detailCaption(callEntryWhen(call), appTextTheme(block).labelMedium, block);
    when->setObjectName(QStringLiteral("callWhen"));
    when->setAlignment(align);
    column->addWidget(when);
    column->addWidget(new CallDirectionLine(call, block));
    return block;
}

void closeDetailSheet(QWidget* view) {
    Route::closeRouteOf(view);
}

} // namespace

// The sheet is made without a parent and handed to showContactSheet(). The returned task is not
// awaited: a QCoro coroutine runs on after its Task object is dropped, and the result is not used
// here.
void showCallDetailSheet(QWidget* context, ProviderContainer& container, CallLogEntry entry) {
    QCoro::Task<QVariant> shown =
        showContactSheet(new CallDetailSheet(container, std::move(entry)), context, false);
    Q_UNUSED(shown);
}

// Takes the first text there is: the name, then the number as stored, then unknownCaller. An entry
// with no name and the number 5551234 is titled 5551234, without digit grouping.
QString callEntryTitle(const CallLogEntry& entry, const QString& unknownCaller) {
    if (!entry.name.isEmpty()) {
        return entry.name;
    }
    return entry.peerNumber.isEmpty() ? unknownCaller : entry.peerNumber;
}

// A call without a start time gives a lone dash, so the formatters are not handed a missing time.
QString callEntryWhen(const CallLogEntry& entry) {
    if (!entry.hasStart()) {
        return QStringLiteral("—");
    }
    return UtilDateTimeParser::formatDateShort(entry.startedAt) + QStringLiteral("  \u2022  ") +
           UtilDateTimeParser::formatClockTimePaddedAmPm(entry.startedAt);
}

// --- CallList ---

CallList::CallList(QList<CallLogEntry> calls, std::function<void(const CallLogEntry&)> onOpen,
                   std::optional<Paging> paging, QWidget* parent)
    : QWidget(parent), onOpen_(std::move(onOpen)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    empty_ = new QLabel(AppLocalizations::orEnglish(this).callTexts().call_history_empty(), this);
    empty_->setObjectName(QStringLiteral("callListEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    column->addWidget(empty_);
    list_ = new PaginatedListView(this);
    model_ = new QStandardItemModel(0, 1, list_);
    QListView* view = list_->view();
    view->setItemDelegate(new CallCardDelegate(view));
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    view->setResizeMode(QListView::Adjust);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->setAutoFillBackground(false);
    view->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    list_->setModel(model_);
    column->addWidget(list_);
    setCalls(std::move(calls), std::move(paging));
}

// Updates the list in place. When the old calls are an unchanged beginning of the new ones, as
// after loading a further page, only the extra cards are added: going from 20 calls to 40 with the
// same first 20 builds 20 cards. Any other change, such as a new call on top, rebuilds them all.
// An empty old list counts as an unchanged beginning.
void CallList::setCalls(QList<CallLogEntry> calls, std::optional<Paging> paging) {
    // The size check has to come first: std::equal reads as many new entries as there are old ones
    // and would run past the end of a shorter list.
    const bool extends =
        calls.size() >= calls_.size() && std::equal(calls_.cbegin(), calls_.cend(), calls.cbegin());
    const QList<CallLogEntry> before = calls_;
    calls_ = std::move(calls);
    empty_->setVisible(calls_.isEmpty());
    list_->setVisible(!calls_.isEmpty());
    if (paging) {
        list_->setOnLoadMore(paging->onLoadMore);
        list_->setOnRetry(paging->onRetry);
        list_->setIsLoadingMore(paging->isLoadingMore);
        list_->setLoadMoreError(paging->loadMoreError);
    }
    if (!extends) {
        // Rows and cards_ must be emptied together. The loop below starts at the size of cards_,
        // so leftover entries there would make it skip that many calls.
        model_->setRowCount(0);
        cards_.clear();
    }
    for (int index = int(cards_.size()); index < calls_.size(); ++index) {
        appendCard(index);
    }
    // appendCard() inserts a row before its cell exists, so the view may have measured it at 1 px.
    // Laying out again picks up the real heights before checkLoadMore() runs.
    list_->view()->doItemsLayout();
    if (paging) {
        list_->checkLoadMore();
    }
}

// Builds the card for calls_[index] and adds it as the last row. The index must equal both the row
// count and the size of cards_, which the loop in setCalls() ensures, so that row, card and call
// share one position.
void CallList::appendCard(int index) {
    QListView* view = list_->view();
    model_->insertRow(index);
    auto* cell = new QWidget;
    auto* cellLayout = new QVBoxLayout(cell);
    // The cell around the card carries the spacing: 20 px at each side and 12 px below, which
    // makes the gap between two cards.
    cellLayout->setContentsMargins(kDetailSidePadding, 0, kDetailSidePadding, kCallCardGap);
    // The card remembers its position, not a copy of the call. That stays right because setCalls()
    // either leaves the earlier calls unchanged or rebuilds the cards.
    auto* card = new CallCard([this, index] { open(index); }, cell);
    card->setObjectName(QStringLiteral("callCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(whenAndDirection(calls_.at(index), card, Qt::AlignLeft), 1);
    row->addWidget(chevronDisc(card));
    cellLayout->addWidget(card);
    cards_ << card;
    // The view takes ownership of the cell, so it goes away when its row is removed.
    view->setIndexWidget(model_->index(index, 0), cell);
}

void CallList::open(int index) {
    if (index >= 0 && index < calls_.size() && onOpen_) {
        onOpen_(calls_.at(index));
    }
}

// --- CallDetailPage ---

CallDetailPage::CallDetailPage(ProviderContainer& container, CallLogEntry entry, QWidget* parent)
    : QWidget(parent), container_(container), entry_(std::move(entry)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Unlike the title, this has no unknown-caller text to fall back on, so it is empty when the
    // entry has neither name nor number. refreshActions() builds the name it dials with in the
    // same way.
    const QString shownName = entry_.name.isEmpty() ? entry_.peerNumber : entry_.name;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);
    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(kDetailSidePadding, 0, 12, 0);
    auto* header = new ContactSheetHeader(texts.callTexts().call_detail_title(), {}, nullptr, this);
    // The row lays out the close button itself.
    header->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(header, 1);
    auto* close = new AppFloatingCloseButton([this] { closeDetailSheet(this); }, this);
    close->setObjectName(QStringLiteral("callDetailClose"));
    close_ = close;
    headerRow->addWidget(close);
    column->addLayout(headerRow);
    column->addSpacing(16);

    column->addWidget(new CallerInitial(container_, {shownName, 120, 48, QString(), true}, this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(12);
    title_ = new ElidedLabel(callEntryTitle(entry_, texts.unknown_caller()), this);
    title_->setObjectName(QStringLiteral("callDetailTitle"));
    title_->setAlignment(Qt::AlignHCenter);
    applyTextStyle(title_, appTextTheme(title_).sheetTitle);
    column->addWidget(title_);
    number_ = detailCaption(ActiveCallView::groupDigits(entry_.peerNumber),
                            appTextTheme(this).bodyMedium, this);
    number_->setObjectName(QStringLiteral("callDetailNumber"));
    number_->setAlignment(Qt::AlignHCenter);
    number_->setVisible(entry_.hasNumber());
    column->addWidget(number_);
    column->addSpacing(16);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(14);
    actions->addStretch(1);
    // The three discs start without actions and so look dimmed; refreshActions() at the end of the
    // constructor gives them what the entry and the phone state allow.
    call_ = new CallActionDisc(
        {QStringLiteral("assets/svgs/call_phone_solid_icon.svg"), texts.callTexts().call(), 36, 18},
        {}, this);
    call_->setObjectName(QStringLiteral("callDetailCall"));
    chat_ = new CallActionDisc({QStringLiteral("assets/svgs/call_chat_solid_icon.svg"),
                                texts.callTexts().call_chat(), 36, 18},
                               {}, this);
    chat_->setObjectName(QStringLiteral("callDetailChat"));
    video_ = new CallActionDisc({QStringLiteral("assets/svgs/call_video_solid_icon.svg"),
                                 texts.callTexts().call_video_call(), 36, 18},
                                {}, this);
    video_->setObjectName(QStringLiteral("callDetailVideo"));
    actions->addWidget(call_);
    actions->addWidget(chat_);
    actions->addWidget(video_);
    actions->addStretch(1);
    column->addLayout(actions);
    column->addSpacing(20);

    auto* label =
        detailCaption(texts.callTexts().call_history(), appTextTheme(this).subtitle, this);
    label->setContentsMargins(kDetailSidePadding, 0, kDetailSidePadding, 8);
    column->addWidget(label);
    calls_ = new AsyncValueWidget(this);
    calls_->setObjectName(QStringLiteral("callDetailCalls"));
    calls_->setSkipLoadingOnRefresh(false);
    calls_->setSkipLoadingOnReload(true);
    calls_->setSkipError(false);
    column->addWidget(calls_, 1);

    const auto openCall = [this](const CallLogEntry& call) {
        container_.read(openedCallProvider).set(call);
    };
    // Without a peer id there is no log to load, so the list holds just this entry. The
    // placeholder 0 puts calls_ into its data state, which lets both cases share one host widget.
    if (entry_.peerId.isEmpty()) {
        single_ = new CallList({entry_}, openCall);
        calls_->setValue<int>(AsyncValue<int>::data(0),
                              [this](const int&) -> QWidget* { return single_; });
    } else {
        const auto peer = peerCallLogsProvider(entry_.peerId);
        calls_->setOnRetry([this] { container_.invalidate(peerCallLogsProvider(entry_.peerId)); });
        container_.listen(
            peer, this,
            [this, openCall](const AsyncValue<CallLogListState>& value) {
                calls_->setValue<CallLogListState>(
                    value, [this, openCall](const CallLogListState& state) -> QWidget* {
                        const QString peerId = entry_.peerId;
                        CallList::Paging paging{
                            [this, peerId] {
                                QCoro::Task<void> loading =
                                    container_.read(peerCallLogsProvider(peerId)).loadMore();
                                Q_UNUSED(loading);
                            },
                            [this, peerId] {
                                QCoro::Task<void> loading =
                                    container_.read(peerCallLogsProvider(peerId)).retryLoadMore();
                                Q_UNUSED(loading);
                            },
                            state.isLoadingMore, state.loadMoreError.value_or(QString())};
                        // A list that is already showing is updated in place, which keeps its
                        // cards when a further page arrives. After a loading or error view there
                        // is no such list, and a new one is built.
                        if (auto* shown = callList();
                            shown && calls_->shown() == AsyncValueWidget::Shown::data) {
                            shown->setCalls(state.entries, paging);
                            return shown;
                        }
                        return new CallList(state.entries, openCall, paging);
                    });
            },
            true);
    }

    container_.listen(sipPhoneProvider, this, [this] { refreshActions(); });
    container_.listen(callPeerChatProvider, this, [this] { refreshActions(); });
    refreshActions();
}

// Dialling needs both a phone that can dial now and a peer id. A bare number is not enough, so
// such an entry leaves call and video dimmed.
bool CallDetailPage::canDial() const {
    return sipCanDial(container_.read(sipPhoneProvider).state()) && !entry_.peerId.isEmpty();
}

// Sets the three actions afresh from the phone, the chat state and the entry, so it can run any
// number of times. Call and video share the canDial() test; chat needs only a peer id and stays
// available while the phone cannot dial.
void CallDetailPage::refreshActions() {
    const QString shownName = entry_.name.isEmpty() ? entry_.peerNumber : entry_.name;
    if (canDial()) {
        call_->setOnTap([this, shownName] {
            // The call is started first and the sheet closed after it, because closing can take
            // this page with it, along with the entry_ and container_ used here.
            QCoro::Task<void> calling =
                container_.read(phonePanelProvider)
                    .callMember(shownName, entry_.peerNumber, entry_.peerId);
            Q_UNUSED(calling);
            closeDetailSheet(this);
        });
        video_->setOnTap([this, shownName] {
            QCoro::Task<void> dialing =
                container_.read(sipPhoneProvider).dial(entry_.peerId, shownName, true);
            Q_UNUSED(dialing);
            closeDetailSheet(this);
        });
    } else {
        call_->setOnTap({});
        video_->setOnTap({});
    }
    if (entry_.peerId.isEmpty()) {
        chat_->setOnTap({});
    } else {
        chat_->setOnTap([this] {
            QCoro::Task<void> opening = openPeerChat(this, container_, entry_, true);
            Q_UNUSED(opening);
        });
    }
    // The disc spins only while the chat being opened belongs to this entry. A busy disc has no
    // action, so a second tap in that time starts nothing.
    chat_->setBusy(container_.read(callPeerChatProvider).state().startingCallId == entry_.id &&
                   !entry_.peerId.isEmpty());
}

QString CallDetailPage::title() const {
    return title_->fullText();
}

// isVisibleTo() tells whether the number itself was hidden, even before the page is on screen.
// isVisible() would be false until then and make a present number look absent.
QString CallDetailPage::numberText() const {
    return number_->isVisibleTo(this) ? number_->text() : QString();
}

CallList* CallDetailPage::callList() const {
    return qobject_cast<CallList*>(calls_->content());
}

// --- CallRecordingRow ---

std::chrono::milliseconds CallRecordingRow::totalOf(const AudioClipView& view,
                                                    std::chrono::milliseconds length) {
    // The player's own duration wins once it is above zero; until then the length passed in stands
    // in for it. With a duration of 0 and a length of 65000 ms the total is 65000 ms.
    return view.duration > std::chrono::milliseconds(0) ? view.duration : length;
}

// A clip that is not playing and sits at its start shows only the total. Otherwise the position
// comes first, so a clip paused in the middle still shows how far it got.
QString CallRecordingRow::timeLabel(const AudioClipView& view, std::chrono::milliseconds length) {
    const std::chrono::milliseconds total = totalOf(view, length);
    if (!view.isPlaying && view.position == std::chrono::milliseconds(0)) {
        return formatMsDuration(total);
    }
    return formatMsDuration(view.position) + QStringLiteral(" / ") + formatMsDuration(total);
}

// The played share of the clip, from 0 to 1. A position of 15000 ms in 60000 gives 0.25, while
// 66000 would give 1.1 and is clamped to 1, as the position can pass a total that came from the
// passed length.
double CallRecordingRow::progressOf(const AudioClipView& view, std::chrono::milliseconds length) {
    const std::chrono::milliseconds total = totalOf(view, length);
    // A zero total must not reach the division, so such a clip shows an empty bar.
    if (total < std::chrono::milliseconds(1)) {
        return 0;
    }
    return std::clamp(double(view.position.count()) / double(total.count()), 0.0, 1.0);
}

namespace {

// A 4-px bar with round ends, filled to the row's progress.
class RecordingProgressBar : public QWidget {
public:
    // The bar keeps no copy of the progress but reads the row's number through the pointer at each
    // paint. The row is its parent and owns that number, and has to call update() after changing
    // it.
    RecordingProgressBar(const double* progress, QWidget* parent)
        : QWidget(parent), progress_(progress) {
        setFixedHeight(4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const AppSemanticColors& colors = appColors(this);
        painter.setBrush(colors.divider);
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
        if (*progress_ > 0) {
            painter.setBrush(colors.accent);
            painter.drawRoundedRect(QRectF(0, 0, width() * *progress_, height()), 2, 2);
        }
    }

private:
    const double* progress_;
};

} // namespace

CallRecordingRow::CallRecordingRow(ProviderContainer& container, CallRecordingFile recording,
                                   QString title, QWidget* parent)
    : QWidget(parent), container_(container), recording_(std::move(recording)) {
    setObjectName(QStringLiteral("callRecordingRow"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    play_ = new CallActionDisc(
        {QStringLiteral("assets/svgs/play_solid_icon.svg"), texts.callTexts().call_play(), 32, 20},
        {}, this);
    play_->setObjectName(QStringLiteral("callRecordingPlay"));
    row->addWidget(play_, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* name = new ElidedLabel(title, this);
    applyTextStyle(name, appTextTheme(name).labelLarge);
    column->addWidget(name);
    auto* captionRow = new QHBoxLayout;
    caption_ = new ElidedLabel(QString(), this);
    caption_->setObjectName(QStringLiteral("callRecordingCaption"));
    QFont small = withTextStyle(caption_->font(), appTextTheme(caption_).bodySmall);
    caption_->setFont(small);
    captionRow->addWidget(caption_, 1);
    time_ = new QLabel(this);
    time_->setObjectName(QStringLiteral("callRecordingTime"));
    time_->setFont(small);
    captionRow->addWidget(time_);
    column->addLayout(captionRow);
    bar_ = new RecordingProgressBar(&progress_, this);
    bar_->setObjectName(QStringLiteral("callRecordingBar"));
    column->addWidget(bar_);
    row->addLayout(column, 1);

    // A recording that cannot be played keeps its row, but its play disc stays dimmed and without
    // an action.
    if (recording_.isPlayable()) {
        play_->setOnTap([this] {
            // A failed clip is idle again, so the same call starts it from the beginning.
            QCoro::Task<void> toggling = container_.read(audioPlayerProvider)
                                             .toggle(AudioClip{recording_.id, recording_.fileUrl});
            Q_UNUSED(toggling);
        });
    }
    // The player has one state for all clips, and viewFor() picks the part for this recording's
    // id, so each row shows its own clip.
    container_.listen(
        audioPlayerProvider, this,
        [this](const AudioPlayerState& state) { refresh(state.viewFor(recording_.id)); }, true);
}

// Brings the whole row in line with one snapshot of the player. The glyph is set even while the
// disc is busy, since setGlyph() works on the hidden button, so the right face is there when the
// spinner goes.
void CallRecordingRow::refresh(const AudioClipView& view) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    play_->setBusy(view.isLoading);
    if (view.isPlaying) {
        play_->setGlyph(QStringLiteral("assets/svgs/pause_solid_icon.svg"),
                        texts.callTexts().call_pause());
    } else {
        play_->setGlyph(QStringLiteral("assets/svgs/play_solid_icon.svg"),
                        texts.callTexts().call_play());
    }
    // One line serves two texts: the failure message in the error colour, or the start date in the
    // muted colour, left empty when the recording has none. captionIsError_ records which of them
    // is shown.
    captionIsError_ = view.failure.has_value();
    if (view.failure) {
        caption_->setFullText(AudioPlaybackFailureMessage::localizedMessage(*view.failure, texts));
    } else {
        caption_->setFullText(recording_.startedAt
                                  ? UtilDateTimeParser::formatDateShortAmPm(*recording_.startedAt)
                                  : QString());
    }
    applyTextColor(caption_, view.failure ? AppTextColorRole::error : AppTextColorRole::mutedText);
    time_->setText(timeLabel(view, recording_.length));
    progress_ = progressOf(view, recording_.length);
    bar_->update();
}

QString CallRecordingRow::caption() const {
    return caption_->fullText();
}

QString CallRecordingRow::time() const {
    return time_->text();
}

// --- CallRecordingsSection ---

CallRecordingsSection::CallRecordingsSection(ProviderContainer& container,
                                             QList<CallRecordingFile> recordings, QString title,
                                             QWidget* parent)
    : QWidget(parent), recordings_(std::move(recordings)),
      player_(&container.read(audioPlayerProvider)),
      playerAlive_(
          std::make_shared<ProviderSubscription>(container.listen(audioPlayerProvider, [] {}))) {
    // The player pointer and the subscription are taken at construction for use by the destructor,
    // as the section keeps no container. The listener itself does nothing; the subscription is
    // held for its isActive() answer.
    setObjectName(QStringLiteral("callRecordings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kDetailSidePadding, 0, kDetailSidePadding, 0);
    column->setSpacing(4);
    // With no recordings the section stays an empty, hidden widget, so not even the caption
    // appears.
    if (recordings_.isEmpty()) {
        setVisible(false);
        return;
    }
    column->addWidget(
        detailCaption(AppLocalizations::orEnglish(this).callTexts().call_recorded_calls(),
                      appTextTheme(this).subtitle, this));
    for (const CallRecordingFile& recording : recordings_) {
        auto* row = new CallRecordingRow(container, recording, title, this);
        rows_ << row;
        column->addWidget(row);
    }
    column->addStretch(1);
}

// Asks the player to stop if its active clip is one of this section's. A clip from elsewhere is
// not in the id set and is left alone.
CallRecordingsSection::~CallRecordingsSection() {
    QSet<QString> ids;
    for (const CallRecordingFile& recording : recordings_) {
        ids.insert(recording.id);
    }
    if (ids.isEmpty()) {
        return;
    }
    // After the current frame: the page is gone by then, whatever closed it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [player = player_, alive = playerAlive_, ids] {
            // The section is gone by now, which is why the lambda holds copies. The shared
            // subscription outlives it and tells whether the player is still there, so the raw
            // pointer is used only after this check.
            if (alive->isActive()) {
                QCoro::Task<void> stopping = player->stopIfActive(ids);
                Q_UNUSED(stopping);
            }
        },
        Qt::QueuedConnection);
}

// --- CallHistoryDetailPage ---

CallHistoryDetailPage::CallHistoryDetailPage(ProviderContainer& container, CallLogEntry call,
                                             QWidget* parent)
    : QWidget(parent), container_(container), call_(std::move(call)), cardHost_(new QVBoxLayout),
      below_(new AsyncValueWidget(this)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(16);
    auto* header = new ContactSheetHeader(
        texts.callTexts().call_history_detail_title(),
        [this] { container_.read(openedCallProvider).set(std::nullopt); }, nullptr, this);
    header->setContentsMargins(kDetailSidePadding - 8, 0, kDetailSidePadding, 0);
    header_ = header;
    column->addWidget(header);
    cardHost_->setContentsMargins(kDetailSidePadding, 0, kDetailSidePadding, 0);
    column->addLayout(cardHost_);
    below_->setObjectName(QStringLiteral("callRecordingsHost"));
    below_->setSkipLoadingOnRefresh(false);
    below_->setSkipError(false);
    // A blank widget is enough while loading, because the header card above already shows the
    // call.
    below_->setLoadingBuilder([] { return new QWidget; });
    column->addWidget(below_, 1);
    showCard(call_);

    const QString title = callEntryTitle(call_, texts.unknown_caller());
    // A call without an id has no detail to ask for, so the empty section is shown straight away,
    // and neither a retry nor a listener is set up.
    if (call_.id.isEmpty()) {
        below_->setValue<int>(AsyncValue<int>::data(0), [this, title](const int&) -> QWidget* {
            return new CallRecordingsSection(container_, {}, title);
        });
        return;
    }
    below_->setOnRetry([this] { container_.invalidate(callDetailProvider(call_.id)); });
    container_.listen(
        callDetailProvider(call_.id), this,
        [this, title](const AsyncValue<CallDetail>& value) {
            // A value can still be present while a reload runs, so the card waits for the settled
            // one instead of being set from an earlier result.
            if (value.hasValue() && !value.isLoading()) {
                showCard(value.value().call);
            }
            below_->setValue<CallDetail>(
                value, [this, title](const CallDetail& detail) -> QWidget* {
                    return new CallRecordingsSection(container_, detail.recordings, title);
                });
        },
        true);
}

// Shows the call in the header card, first as passed to the page and then as loaded with the
// detail. If the two are equal the card stays; otherwise it is replaced as a whole.
void CallHistoryDetailPage::showCard(const CallLogEntry& call) {
    if (card_ && call == shown_) {
        return;
    }
    shown_ = call;
    if (card_) {
        // Taking the card out of the layout neither hides nor deletes it, so it is hidden at once;
        // otherwise it could show beside the new card until deleteLater() takes effect.
        cardHost_->removeWidget(card_);
        card_->hide();
        card_->deleteLater();
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* card = new CallCard({}, this);
    card->setObjectName(QStringLiteral("callHeaderCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    const QString shownName = call.name.isEmpty() ? call.peerNumber : call.name;
    row->addWidget(new CallerInitial(container_, {shownName, 56, 24, QString(), false}, card));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* title = new ElidedLabel(callEntryTitle(call, texts.unknown_caller()), card);
    title->setObjectName(QStringLiteral("callHeaderTitle"));
    applyTextStyle(title, appTextTheme(title).subtitle);
    names->addWidget(title);
    if (call.hasNumber()) {
        names->addWidget(detailCaption(ActiveCallView::groupDigits(call.peerNumber),
                                       appTextTheme(card).bodySmall, card));
    }
    row->addLayout(names, 1);
    row->addWidget(whenAndDirection(call, card, Qt::AlignRight));
    card_ = card;
    cardHost_->addWidget(card);
}

QWidget* CallHistoryDetailPage::backButton() const {
    // Found by object name among the header's children, and null when no child has that name.
    return static_cast<ContactSheetHeader*>(header_)->findChild<QWidget*>(
        QStringLiteral("contactSheetBack"));
}

QString CallHistoryDetailPage::cardTitle() const {
    if (auto* title =
            card_ ? card_->findChild<ElidedLabel*>(QStringLiteral("callHeaderTitle")) : nullptr) {
        return title->fullText();
    }
    return QString();
}

CallRecordingsSection* CallHistoryDetailPage::recordings() const {
    // Null while loading and after a failed load, when the host shows another kind of widget.
    return qobject_cast<CallRecordingsSection*>(below_->content());
}

QWidget* CallHistoryDetailPage::errorView() const {
    // The state is checked first because content() also returns the recordings or the blank
    // loading widget.
    return below_->shown() == AsyncValueWidget::Shown::error ? below_->content() : nullptr;
}

// --- CallDetailSheet ---

CallDetailSheet::CallDetailSheet(ProviderContainer& container, CallLogEntry entry, QWidget* parent)
    : QWidget(parent), container_(container), entry_(std::move(entry)),
      host_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("callDetailSheet"));
    host_->setContentsMargins(0, 0, 0, 0);
    // Cleared before listening, so a call left open earlier cannot bring up the second page at the
    // start.
    container_.read(openedCallProvider).set(std::nullopt);
    // No other code builds the first page, so this listener has to run once when it is registered;
    // the last argument asks for that.
    container_.listen(
        openedCallProvider, this,
        [this](const std::optional<CallLogEntry>& opened) { showPage(opened); }, true);
}

// Pages are not kept for later: each switch builds a new one, so going back makes a fresh first
// page from entry_ instead of returning to the old widgets.
void CallDetailSheet::showPage(const std::optional<CallLogEntry>& opened) {
    if (page_) {
        host_->removeWidget(page_);
        // Later: the tap that got here may come from inside the page.
        page_->hide();
        page_->deleteLater();
    }
    if (opened) {
        page_ = new CallHistoryDetailPage(container_, *opened, this);
    } else {
        page_ = new CallDetailPage(container_, entry_, this);
    }
    host_->addWidget(page_);
}

CallDetailPage* CallDetailSheet::firstPage() const {
    // Null while the other page is shown; the cast also accepts a page_ that is null.
    return qobject_cast<CallDetailPage*>(page_.data());
}

CallHistoryDetailPage* CallDetailSheet::callPage() const {
    return qobject_cast<CallHistoryDetailPage*>(page_.data());
}
