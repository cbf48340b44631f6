/*
 * Builds the page that shows the feed's memories as bubbles and keeps it in step with
 * coreMemoryListProvider. State flows one way: the notifier changes, onState copies memories,
 * deleting ids and the loading flag into members, and the list's delegate reads those members when
 * it is reloaded. User actions flow back through the same provider: a confirmed delete and paging
 * call the notifier, and their outcome returns through onState. The dialogs and side sheets are
 * opened from coroutines, which guard the page with a QPointer wherever they use it after a wait.
 * Bubbles depend on the size class, so crossing the desktop threshold reloads the list.
 */
#include "features/conversation/presentation/core_memory/pages/core_memory_detail_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/overlays/common_tooltip.h"
#include "common_widget/permission/permission_gate.h"
#include "features/conversation/presentation/chat/widgets/message_action_bottom_sheet.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_attachments_section.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_detail_sheet.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_pending_list_side_sheet.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_type_helpers.h"
#include "features/conversation/presentation/core_memory/widgets/create_core_memory_side_sheet.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/format/date_time_parser.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include <QClipboard>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Opaque ARGB red, shared by the trash icon, the spinner of a row being deleted, and the title and
// confirm button of the delete dialog.
constexpr QRgb kDeleteRed = 0xFFEF4444;
// Kinds handed to the list so that a loading row and a bubble are told apart when a widget is
// recycled. buildRow gives a recycled loading row back unchanged, so the two must stay different.
constexpr int kLoadingKind = 1;
constexpr int kBubbleKind = 0;

// One action of a bubble: a tooltip with the label around the tapped icon.
QWidget* bubbleAction(const QString& icon, const QString& label, const QColor& color, qreal size,
                      std::function<void()> onTap, QWidget* parent) {
    // The box is 8 wider and taller than the icon: an icon of 16 sits in a 24 by 24 box, one of 20
    // in 28 by 28. The label is part of the object name, so the name changes with the language.
    auto* button = new InkIconButton(icon, label);
    button->setObjectName(QStringLiteral("coreMemoryBubbleAction:") + label);
    button->setIconSize(size);
    button->setBoxSize(QSizeF(size + 8, size + 8));
    button->setIconColor(color);
    button->setOnTap(std::move(onTap));
    return new CommonTooltip(label, button, TooltipDirection::up, parent);
}

// A memory's bubble with its author below. On desktop sizes the delete action shows while
// the pointer is over it; a row being deleted shows the red spinner on every size.
class CoreMemoryBubbleRow : public QWidget {
public:
    // The row is created without a parent, so texts, theme and size class are looked up through
    // the page instead of through the row. Its layout stays empty until fill gives it a memory.
    CoreMemoryBubbleRow(CoreMemoryDetailPage* page, ProviderContainer& container)
        : QWidget(nullptr), page_(page), container_(container) {
        setObjectName(QStringLiteral("coreMemoryBubbleRow"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 6, 0, 6);
        column->setSpacing(0);
    }

    // Throws the old bubble away and builds a new one, since title, attachments, footer and
    // actions differ from memory to memory. hovered_ is kept on purpose of order: applyHover runs
    // last, so a row refilled under the pointer shows its delete action again.
    void fill(const CoreMemory& memory, bool deleting) {
        memory_ = memory;
        deleting_ = deleting;
        if (shell_) {
            layout()->removeWidget(shell_);
            // deleteLater leaves the old bubble alive until control is back in the event loop, so
            // a refill started from one of its own handlers does not destroy the widget still
            // running.
            shell_->deleteLater();
            shell_ = nullptr;
        }
        // The slot sat inside the bubble just dropped; it is cleared here and set again by build,
        // so applyHover does not reach into the old one.
        deleteSlot_ = nullptr;
        build();
        applyHover();
    }

    const CoreMemory& memory() const { return memory_; }
    // isHidden asks for the slot's own hide flag, so the answer does not depend on whether the row
    // or the page around it is on screen.
    bool showsDelete() const { return deleteSlot_ && !deleteSlot_->isHidden(); }

protected:
    void enterEvent(QEnterEvent* event) override {
        hovered_ = true;
        applyHover();
        QWidget::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        hovered_ = false;
        applyHover();
        QWidget::leaveEvent(event);
    }

private:
    // Decides the slot's visibility from three inputs: a row being deleted shows it on every size,
    // otherwise it needs both desktop size and hover. On a phone an idle row therefore has it
    // hidden, and deleting goes through the long press sheet.
    void applyHover() {
        if (!deleteSlot_) {
            return;
        }
        const bool desktop = ScreenSizeUtil::isDesktopSize(page_);
        deleteSlot_->setVisible(deleting_ || (desktop && hovered_));
    }

    // Assembles the bubble from top to bottom: type and audience, title, body, attachments, then
    // actions with the time. The author goes into the shell's footer. Sets shell_ and deleteSlot_,
    // which fill has reset before.
    void build() {
        const AppLocalizations& texts = AppLocalizations::orEnglish(page_);
        const ConversationTexts& words = texts.conversationTexts();
        const AppThemeData& theme = ThemeController::themeOf(page_);
        const QColor accent = theme.colorScheme.primary;
        const bool desktop = ScreenSizeUtil::isDesktopSize(page_);

        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);

        auto* typeRow = new QHBoxLayout;
        typeRow->setSpacing(6);
        typeRow->addWidget(
            new CommonSvg(CoreMemoryTypeHelpers::typeIcon(memory_.type), 14, 14, accent, content));
        typeRow->addWidget(CoreMemoryTypeHelpers::plainLabel(
            CoreMemoryTypeHelpers::labelFor(memory_.type, texts), 11, QFont::DemiBold,
            theme.colorScheme.onSurface, content));
        typeRow->addStretch(1);
        typeRow->addWidget(CoreMemoryTypeHelpers::audienceBadge(
            memory_.audienceSystemRoles, memory_.audienceMode, accent, 14, content));
        column->addLayout(typeRow);

        const QString title = memory_.title.value_or(QString());
        if (!title.isEmpty()) {
            DeltaContentOptions titleOptions;
            titleOptions.content = title;
            titleOptions.style.setFontPointSize(18);
            titleOptions.style.setFontWeight(QFont::Bold);
            auto* titleView = new DeltaContent(&container_, titleOptions, content);
            titleView->setObjectName(QStringLiteral("coreMemoryBubbleTitle"));
            column->addWidget(titleView);
        }
        // The check trims but the view gets the content as it is: a body of blanks alone gets no
        // view, while leading or trailing blanks around real text are passed on.
        if (!memory_.content.trimmed().isEmpty()) {
            DeltaContentOptions bodyOptions;
            bodyOptions.content = memory_.content;
            auto* bodyView = new DeltaContent(&container_, bodyOptions, content);
            bodyView->setObjectName(QStringLiteral("coreMemoryBubbleContent"));
            column->addWidget(bodyView);
        }
        for (const AttachmentModel& attachment : memory_.attachments) {
            column->addWidget(
                CoreMemoryAttachmentsSection::buildAttachment(container_, attachment, content), 0,
                Qt::AlignLeft);
        }

        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        actions->addStretch(1);
        // Handlers hold a guarded page pointer and their own copy of the memory. They can run
        // after memory_ has been replaced by a later fill, and sheet callbacks after the page is
        // gone.
        const QPointer<CoreMemoryDetailPage> page(page_);
        const CoreMemory item = memory_;
        // Below desktop size there is no detail button in the row; the same action is offered by
        // the long press sheet further down.
        if (desktop) {
            actions->addWidget(bubbleAction(
                QStringLiteral("assets/svgs/search.svg"), words.core_memory_view_detail(), accent,
                20,
                [page, item] {
                    if (page) {
                        page->openDetail(item);
                    }
                },
                content));
        }
        actions->addWidget(bubbleAction(
            QStringLiteral("assets/svgs/copy_icon.svg"), texts.copy(), accent, 16,
            [page, item] {
                if (page) {
                    page->copyMemory(item);
                }
            },
            content));
        // While the delete request runs, the spinner takes the trash button's place, so this row
        // offers no second delete button. The slot is filled in both cases, which lets applyHover
        // treat them alike.
        if (deleting_) {
            deleteSlot_ = new AppLoadingIndicator(16, 2, QColor::fromRgba(kDeleteRed), content);
            deleteSlot_->setObjectName(QStringLiteral("coreMemoryDeleting"));
        } else {
            deleteSlot_ = bubbleAction(
                QStringLiteral("assets/svgs/trash_icon.svg"), texts.delete_item(),
                QColor::fromRgba(kDeleteRed), 16,
                [page, item] {
                    if (page) {
                        page->confirmDelete(item);
                    }
                },
                content);
        }
        actions->addWidget(deleteSlot_);
        auto* time = new QLabel(formatMessageTimestamp(memory_.createdAt));
        time->setObjectName(QStringLiteral("coreMemoryBubbleTime"));
        QFont small = time->font();
        small.setPointSizeF(10);
        time->setFont(small);
        actions->addWidget(
            new CommonTooltip(UtilDateTimeParser::formatDateWithAmPm(memory_.createdAt), time,
                              TooltipDirection::up, content));
        column->addLayout(actions);

        MessageBubbleShell::Inputs inputs;
        inputs.child = content;
        inputs.isMe = false;
        const int side = desktop ? 16 : 8;
        inputs.outerPadding = QMargins(side, 0, side, 0);
        // A memory without an author name gets no footer at all. A missing profile picture is
        // passed as an empty string together with the name.
        if (!memory_.author.name.isEmpty()) {
            auto* footer = new QWidget;
            auto* row = new QHBoxLayout(footer);
            row->setContentsMargins(0, 4, 0, 0);
            row->setSpacing(6);
            row->addWidget(new CommonCachedAvatar(container_,
                                                  memory_.author.profile.value_or(QString()), 14,
                                                  memory_.author.name, footer));
            auto* name = new QLabel(memory_.author.name, footer);
            name->setObjectName(QStringLiteral("coreMemoryBubbleAuthor"));
            QPalette palette = name->palette();
            // The colour is computed from the name, so bubbles of authors with the same name share
            // it.
            palette.setColor(QPalette::WindowText, senderAvatarColor(memory_.author.name));
            name->setPalette(palette);
            row->addWidget(name);
            row->addStretch(1);
            inputs.footer = footer;
        }
        // Long press is set up below desktop size, where hovering does not reveal the delete
        // action; at desktop size the handler stays unset.
        if (!desktop) {
            inputs.onLongPress = [page, item](QPoint topLeft, QSize size) {
                if (!page) {
                    return;
                }
                MessageActionSheetActions sheetActions;
                sheetActions.onViewDetail = [page, item] {
                    if (page) {
                        page->openDetail(item);
                    }
                };
                sheetActions.onCopy = [page, item] {
                    if (page) {
                        page->copyMemory(item);
                    }
                };
                // The sheet is anchored at the middle of the bubble's top edge: a bubble at (20,
                // 300) that is 200 wide gives the point (120, 300).
                showMessageActionBottomSheet(
                    page, topLeft + QPoint(size.width() / 2, 0), false,
                    [page, item] {
                        if (page) {
                            page->confirmDelete(item);
                        }
                    },
                    std::move(sheetActions));
            };
        }
        shell_ = new MessageBubbleShell(std::move(inputs), this);
        layout()->addWidget(shell_);
    }

    // A plain pointer, used without a check by build and applyHover: the page has to outlive its
    // rows. It does, as rows are handed to the list inside the page.
    CoreMemoryDetailPage* page_;
    ProviderContainer& container_;
    CoreMemory memory_;
    bool deleting_ = false;
    bool hovered_ = false;
    MessageBubbleShell* shell_ = nullptr;
    QWidget* deleteSlot_ = nullptr;
};

} // namespace

// Builds the header and the three stacked views first, then wires the list, and connects to the
// provider last, because onState writes to the count label, the stack and the list. Texts and the
// accent colour are read here once; later theme changes reach the list's background through
// changeEvent.
CoreMemoryDetailPage::CoreMemoryDetailPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("coreMemoryDetailPage"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const ConversationTexts& words = texts.conversationTexts();
    const AppThemeData& theme = ThemeController::themeOf(parent ? parent : this);
    const QColor accent = theme.colorScheme.primary;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("coreMemoryHeader"));
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setSpacing(8);
    back_ = new InkIconButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"), texts.back(),
                              header_);
    back_->setIconSize(20);
    back_->setOnTap([this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->maybePop();
        }
    });
    // Whether the page was pushed as a route is not decided here; showEvent shows the button when
    // it was.
    back_->hide();
    headerRow->addWidget(back_);
    headerRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/core_memory_active_icon.svg"),
                                       28, 28, QColor(), header_));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* title = CoreMemoryTypeHelpers::plainLabel(texts.my_core_memory(), 15, QFont::Bold,
                                                    theme.colorScheme.onSurface, header_);
    title->setObjectName(QStringLiteral("coreMemoryTitle"));
    titles->addWidget(title);
    count_ = new QLabel(words.core_memory_count(QStringLiteral("0")), header_);
    count_->setObjectName(QStringLiteral("coreMemoryCount"));
    titles->addWidget(count_);
    headerRow->addLayout(titles);
    headerRow->addStretch(1);
    pending_ = new InkIconButton(QStringLiteral("assets/svgs/pending_report_icon.svg"),
                                 words.core_memory_pending_open(), header_);
    pending_->setObjectName(QStringLiteral("coreMemoryPendingOpen"));
    pending_->setIconSize(22);
    pending_->setIconColor(accent);
    pending_->setOnTap([this] { openPending(); });
    headerRow->addWidget(new CommonTooltip(words.core_memory_pending_open(), pending_,
                                           TooltipDirection::down, header_));
    // The builder is stored in the gate and may run after the constructor has returned, so accent
    // and label are captured by value. createButton reads the widget back from the gate.
    createGate_ = new PermissionGate(
        container_, QStringLiteral("create_core_memory"),
        [this, accent, label = words.core_memory_create()]() -> QWidget* {
            auto* create =
                new InkIconButton(QStringLiteral("assets/icons/lucide/square-pen.svg"), label);
            create->setObjectName(QStringLiteral("coreMemoryCreate"));
            create->setIconSize(22);
            create->setIconColor(accent);
            create->setOnTap([this] { openEditor(std::nullopt); });
            return create;
        },
        {}, header_);
    headerRow->addWidget(createGate_);
    column->addWidget(header_);

    auto* bodyHolder = new QWidget(this);
    stack_ = new QStackedLayout(bodyHolder);
    spinner_ = new QWidget(bodyHolder);
    spinner_->setObjectName(QStringLiteral("coreMemorySpinner"));
    auto* spinnerColumn = new QVBoxLayout(spinner_);
    spinnerColumn->addWidget(new AppLoadingIndicator(32, 3, QColor(), spinner_), 0,
                             Qt::AlignCenter);
    empty_ = new QWidget(bodyHolder);
    empty_->setObjectName(QStringLiteral("coreMemoryEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new CommonSvg(QStringLiteral("assets/icons/lucide/book-open.svg"), 48,
                                         48, theme.colorScheme.onSurfaceVariant(), empty_),
                           0, Qt::AlignHCenter);
    auto* emptyText = new QLabel(words.core_memory_empty(), empty_);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    list_ = new PositionedList(bodyHolder);
    list_->setObjectName(QStringLiteral("coreMemoryList"));
    // The notifier sorts newest first, so index 0 is the newest memory; reversing the list puts it
    // at the bottom and lets older ones follow upwards.
    list_->setReversed(true);
    // Rows that only move are copied, not painted again.
    list_->setBackgroundColor(theme.colorScheme.surface);
    list_->setScrollController(&scroll_);
    list_->setPositionsListener(&positions_);
    // The delegate's callbacks give the row count, a row's key, its kind and its widget, and read
    // the members at the time of the call. With 20 memories and a page on its way the count is 21,
    // and index 20 is the loading row with the key "loading". Any change to memories_ or
    // showsLoadingRow_ must be followed by a reload, or the list works with an old count.
    list_->setDelegate({
        [this] { return int(memories_.size()) + (showsLoadingRow_ ? 1 : 0); },
        [this](int index) {
            return index < memories_.size() ? memories_.at(index).id : QStringLiteral("loading");
        },
        [this](int index) { return index < memories_.size() ? kBubbleKind : kLoadingKind; },
        [this](int index, QWidget* recycled) { return buildRow(index, recycled); },
    });
    stack_->addWidget(spinner_);
    stack_->addWidget(empty_);
    stack_->addWidget(list_);
    column->addWidget(bodyHolder, 1);
    positions_.addListener(this, [this] { onItemPositionsChanged(); });

    // Listening covers later changes; the direct call below shows the state the provider already
    // holds, such as a list loaded before this page was opened.
    container_.listen(coreMemoryListProvider, this,
                      [this](const CoreMemoryListState& state) { onState(state); });
    onState(container_.read(coreMemoryListProvider).state());
    applyHeaderPadding();
}

CoreMemoryDetailPage::~CoreMemoryDetailPage() = default;

QWidget* CoreMemoryDetailPage::backButton() const {
    return back_;
}

QWidget* CoreMemoryDetailPage::pendingButton() const {
    return pending_;
}

// The gate's content is handed out after asking isGranted, so a caller gets null instead of a
// button the user may not use.
QWidget* CoreMemoryDetailPage::createButton() const {
    return createGate_->isGranted() ? createGate_->content() : nullptr;
}

QWidget* CoreMemoryDetailPage::body() const {
    return stack_->currentWidget();
}

// Matches rows by memory id and not by position, since a recycled widget can stand for another
// index than before. Hidden widgets are skipped, and an index past the memories, such as the
// loading row's, gives null.
QWidget* CoreMemoryDetailPage::rowFor(int index) const {
    for (CoreMemoryBubbleRow* row : list_->findChildren<CoreMemoryBubbleRow*>()) {
        if (index < memories_.size() && row->isVisible() &&
            row->memory().id == memories_.at(index).id) {
            return row;
        }
    }
    return nullptr;
}

// Called by the list's delegate. An index at or past the number of memories means the loading row,
// which carries no data and is reused as it is; a bubble is refilled even when it is recycled.
QWidget* CoreMemoryDetailPage::buildRow(int index, QWidget* recycled) {
    if (index >= memories_.size()) {
        if (recycled) {
            return recycled;
        }
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("coreMemoryLoadingRow"));
        auto* center = new QVBoxLayout(row);
        center->addWidget(new AppLoadingIndicator(24, 2, QColor(), row), 0, Qt::AlignCenter);
        return row;
    }
    // The cast gives null both for a missing widget and for one of another type, and either case
    // leads to a new bubble.
    auto* row = dynamic_cast<CoreMemoryBubbleRow*>(recycled);
    if (!row) {
        row = new CoreMemoryBubbleRow(this, container_);
    }
    const CoreMemory& memory = memories_.at(index);
    row->fill(memory, deleting_.contains(memory.id));
    return row;
}

// Takes over a new provider state: toasts first, then the count, then the copied members, the
// visible view and the list. The constructor also calls it directly with the current state.
void CoreMemoryDetailPage::onState(const CoreMemoryListState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The toast appears when the error differs from the one seen last, so other state changes
    // arriving before it is cleared do not repeat it. The cleared state then resets lastError_,
    // and the same error can be shown again later.
    if (state.error && state.error != lastError_) {
        AppToast::Options toast;
        toast.isError = true;
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.error), toast);
        // Clearing changes the provider's state, so it waits for the event loop instead of running
        // inside the notification of that state. With this as the context object, the timer is
        // dropped if the page is destroyed first.
        QTimer::singleShot(0, this,
                           [this] { container_.read(coreMemoryListProvider).clearError(); });
    }
    lastError_ = state.error;
    if (state.successMessageKey && state.successMessageKey != lastSuccess_) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.successMessageKey));
        QTimer::singleShot(
            0, this, [this] { container_.read(coreMemoryListProvider).consumeSuccessMessage(); });
    }
    lastSuccess_ = state.successMessageKey;
    count_->setText(texts.conversationTexts().core_memory_count(QString::number(state.total)));

    // Compared before the members are overwritten. A change in total or isLoading alone leaves the
    // rows as they are, so the list is not reloaded for it.
    const bool changed = memories_ != state.memories || deleting_ != state.deletingIds ||
                         showsLoadingRow_ != state.isLoadingMore;
    memories_ = state.memories;
    deleting_ = state.deletingIds;
    showsLoadingRow_ = state.isLoadingMore;
    // The spinner is for loading with nothing to show. Loading while rows exist keeps the list in
    // view, and an empty list that is not loading gets the empty view.
    if (state.isLoading && memories_.isEmpty()) {
        stack_->setCurrentWidget(spinner_);
    } else if (memories_.isEmpty()) {
        stack_->setCurrentWidget(empty_);
    } else {
        stack_->setCurrentWidget(list_);
    }
    if (changed) {
        list_->reload();
    }
}

// Looks for the oldest item on screen and asks for the next page when it is near the end of what
// is loaded. It reads the provider's state directly, so a page that has just arrived counts at
// once.
void CoreMemoryDetailPage::onItemPositionsChanged() {
    const QList<ItemPosition> positions = positions_.positions();
    if (positions.isEmpty()) {
        return;
    }
    const CoreMemoryListState& state = container_.read(coreMemoryListProvider).state();
    if (state.isLoading || !state.hasMore || state.memories.isEmpty()) {
        return;
    }
    int largest = -1;
    // Items whose leading edge is at 1.0 or beyond are left out, so a row that is laid out but not
    // yet in view does not start paging. If none qualifies, largest stays -1 and nothing happens.
    for (const ItemPosition& position : positions) {
        if (position.itemLeadingEdge < 1.0) {
            largest = std::max(largest, position.index);
        }
    }
    if (largest < 0) {
        return;
    }
    // With 20 memories and a distance of 5, paging starts once index 15 is visible. This runs
    // again on further position changes; loadMore returns at once while a load is running, so they
    // do not fetch the page twice. The task can be dropped because a QCoro task starts at the call
    // and runs on without its handle.
    if (largest >= int(state.memories.size()) - kLoadMoreDistance) {
        QCoro::Task<void> paging = container_.read(coreMemoryListProvider).loadMore();
        Q_UNUSED(paging);
    }
}

// Tells a delta list from plain text by its first character and by parsing it. [{"insert":"Hi
// "},{"insert":{"image":"x"}},{"insert":"there\n"}] gives "Hi there": the object insert is skipped
// and the trailing line break is cut. "[draft] call" starts with a bracket but is no JSON, so it
// is returned unchanged.
QString CoreMemoryDetailPage::copyText(const QString& content) {
    if (!content.startsWith(QLatin1Char('['))) {
        return content;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return content;
    }
    QString text;
    for (const QJsonValue& value : document.array()) {
        const QJsonValue insert = value.toObject().value(QStringLiteral("insert"));
        if (insert.isString() && !insert.toString().isEmpty()) {
            text += insert.toString();
        }
    }
    // Cuts white space at the end alone; blanks at the start and between inserts stay. Plain
    // content returned earlier is not trimmed.
    while (!text.isEmpty() && text.back().isSpace()) {
        text.chop(1);
    }
    return text;
}

void CoreMemoryDetailPage::copyMemory(const CoreMemory& memory) {
    QGuiApplication::clipboard()->setText(copyText(memory.content));
    AppToast::show(AppLocalizations::orEnglish(this).message_copied());
}

// The memory is taken by value because the coroutine needs its id after the dialog has closed,
// when the caller's object may be gone. The outcome is not handled here: the notifier puts an
// error or a success key into its state and onState shows it.
QCoro::Task<void> CoreMemoryDetailPage::confirmDelete(CoreMemory memory) {
    const QPointer<CoreMemoryDetailPage> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    CommonConfirmDialogOptions options;
    options.title = texts.conversationTexts().core_memory_delete_title();
    options.titleColor = QColor::fromRgba(kDeleteRed);
    options.message = texts.conversationTexts().core_memory_delete_message();
    options.confirmText = texts.delete_item();
    options.confirmBgColor = QColor::fromRgba(kDeleteRed);
    options.cancelText = texts.cancel();
    QCoro::Task<bool> asking = showCommonConfirmDialog(this, options);
    const bool confirmed = co_await asking;
    // The page can be destroyed while the dialog is open, so self is tested before container_ is
    // reached through it.
    if (!confirmed || !self) {
        co_return;
    }
    QCoro::Task<void> deleting =
        self->container_.read(coreMemoryListProvider).deleteMemory(memory.id);
    co_await deleting;
}

// Serves both cases: no value opens the sheet for a new memory, a value opens it for editing that
// one. The type is set to memory either way.
QCoro::Task<void> CoreMemoryDetailPage::openEditor(std::optional<CoreMemory> existing) {
    CreateCoreMemorySideSheet::Params params;
    params.existing = std::move(existing);
    params.type = CoreMemoryType::memory;
    QCoro::Task<void> shown = CreateCoreMemorySideSheet::open(this, container_, std::move(params));
    co_await shown;
}

QCoro::Task<void> CoreMemoryDetailPage::openDetail(CoreMemory memory) {
    const QPointer<CoreMemoryDetailPage> self(this);
    // The edit callback runs while the sheet is open or later, so it carries its own copy of the
    // memory and does nothing once the page is gone.
    QCoro::Task<void> shown = CoreMemoryDetailSheet::open(this, container_, memory, [self, memory] {
        if (self) {
            self->openEditor(memory);
        }
    });
    co_await shown;
}

// A memory picked in the pending list is opened in the same editor that the header and the detail
// sheet use.
QCoro::Task<void> CoreMemoryDetailPage::openPending() {
    const QPointer<CoreMemoryDetailPage> self(this);
    QCoro::Task<void> shown =
        CoreMemoryPendingListSideSheet::open(this, container_, [self](const CoreMemory& memory) {
            if (self) {
                self->openEditor(memory);
            }
        });
    co_await shown;
}

// Checked on each show, because the same page can be pushed on a navigator, where back makes
// sense, or sit in place without one.
void CoreMemoryDetailPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    back_->setVisible(isPushedRoute(this));
    refreshSizeClass();
}

void CoreMemoryDetailPage::refreshSizeClass() {
    // Bubbles built before the page knew its window, or across the desktop threshold, are
    // built again for their size (actions and padding differ).
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // desktop_ starts without a value, which differs from both true and false, so the first call
    // always reloads the list. After that, resizing on one side of the threshold costs no rebuild.
    if (desktop != desktop_) {
        desktop_ = desktop;
        list_->reload();
    }
}

// The list keeps its own background colour for copying moved rows, so it has to be given the new
// surface colour when the theme changes.
void CoreMemoryDetailPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        list_->setBackgroundColor(ThemeController::themeOf(this).colorScheme.surface);
    }
    QWidget::changeEvent(event);
}

void CoreMemoryDetailPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyHeaderPadding();
    refreshSizeClass();
}

// A width of 768 gets 16 at the sides, 767 gets 3; top and bottom stay at 10. It needs the
// header's layout, so the constructor calls it after building the header.
void CoreMemoryDetailPage::applyHeaderPadding() {
    const int side = ScreenSizeUtil::getScreenWidth(this) >= 768 ? 16 : 3;
    header_->layout()->setContentsMargins(side, 10, side, 10);
}
