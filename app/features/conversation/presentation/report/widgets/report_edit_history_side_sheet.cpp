/*
 * Shows the edit log of one report: a fixed header and sender row above a scrolling body. The
 * constructor lays out the fixed part once, subscribes to the edit history provider under the
 * report's id, and then passes the current state through onState. From then on onState takes the
 * old items out of the body's column and fills it for one of four cases, loading, error, empty or
 * list, noting the case in bodyKind_. The sheet does not close itself: the close button runs the
 * callback given to the constructor, and open supplies one that pops the navigator of the page it
 * was opened from.
 */
#include "features/conversation/presentation/report/widgets/report_edit_history_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/images/common_cached_avatar.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_text_scale.h"
#include "utils/format/util_date_time_parser.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Share of the window's width: a window 1600 pixels wide gives a sheet of 1600 * 0.35 = 560.
constexpr double kEditHistoryDesktopShare = 0.35;

// Callers pass unscaled pixel sizes; AppTextScale is applied here and nowhere else in the sheet.
// The font starts as a copy of the label's own, so its family is kept.
QLabel* editHistoryLabel(const QString& text, QWidget* parent, int pixelSize, bool bold = false) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(AppTextScale::scaled(pixelSize));
    if (bold) {
        font.setWeight(QFont::DemiBold);
    }
    label->setFont(font);
    return label;
}

} // namespace

ReportEditHistorySideSheet::ReportEditHistorySideSheet(ProviderContainer& container,
                                                       ChatMessage report,
                                                       std::function<void()> onClose,
                                                       QWidget* parent)
    : QWidget(parent), container_(container), report_(std::move(report)),
      onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("reportEditHistorySideSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);

    auto* header = new QHBoxLayout();
    QLabel* title = editHistoryLabel(texts.action_edit_history(), this, 16, true);
    title->setObjectName(QStringLiteral("edit-history-title"));
    header->addWidget(title, 1);
    auto* close = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close->setObjectName(QStringLiteral("edit-history-close"));
    close->setAccessibleName(texts.cancel());
    close->setOnTap([this] {
        // Calling an empty std::function throws, and the constructor accepts an empty onClose, so
        // the tap tests it first.
        if (onClose_) {
            onClose_();
        }
    });
    header->addWidget(close);
    column->addLayout(header);

    auto* sender = new QHBoxLayout();
    sender->addWidget(new CommonCachedAvatar(container_, report_.senderAvatar.value_or(QString()),
                                             16, report_.senderName, this));
    QLabel* name = editHistoryLabel(report_.senderName, this, 14, true);
    name->setObjectName(QStringLiteral("edit-history-sender"));
    sender->addWidget(name, 1);
    column->addLayout(sender);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // body_ and bodyColumn_ live as long as the sheet while the items in the column come and go.
    // They must exist before the first onState call at the end of the constructor.
    body_ = new QWidget(scroll);
    bodyColumn_ = new QVBoxLayout(body_);
    bodyColumn_->setContentsMargins(0, 0, 0, 0);
    bodyColumn_->setSpacing(12);
    scroll->setWidget(body_);
    column->addWidget(scroll, 1);

    container_.listen(editHistoryProvider(report_.id), this,
                      [this](const EditHistoryState& state) { onState(state); });
    // Fills the body from the state the provider holds now, so the sheet has content before a
    // change is reported.
    onState(container_.read(editHistoryProvider(report_.id)).state());
}

ReportEditHistorySideSheet::~ReportEditHistorySideSheet() = default;

QCoro::Task<void> ReportEditHistorySideSheet::open(QWidget* context, ProviderContainer& container,
                                                   ChatMessage report) {
    // The close callback can run long after this point. A QPointer turns null when the page is
    // deleted, so a late tap then does nothing; the navigator is also looked up at the tap, not
    // stored.
    QPointer<QWidget> page(context);
    auto* sheet = new ReportEditHistorySideSheet(container, std::move(report), [page] {
        if (page) {
            if (Navigator* navigator = Navigator::of(page)) {
                navigator->pop();
            }
        }
    });
    AdaptiveSheetOptions options;
    // The window is reached through context, so context must be a live widget here.
    options.desktopWidth = context->window()->width() * kEditHistoryDesktopShare;
    QCoro::Task<QVariant> shown = AppSideSheet::adaptive(context, sheet, options);
    co_await shown;
}

// Fills the column anew for each state instead of patching it. The order of the tests is the rule:
// loading wins over an error and an error wins over entries, so a state with both an error and
// older entries shows the error alone.
void ReportEditHistorySideSheet::onState(const EditHistoryState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // takeAt returns null once the column is empty, which ends the loop. It hands over the layout
    // item, and deleting that item does not delete the widget it points to, so the widget is dealt
    // with separately.
    while (QLayoutItem* item = bodyColumn_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater waits for the event loop, so without hide the old widget could still be
            // painted over the new content for a moment.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (state.isLoading) {
        bodyKind_ = QStringLiteral("loading");
        bodyColumn_->addWidget(AppLoadingIndicator::centered(35, body_), 1);
        return;
    }
    if (state.error) {
        bodyKind_ = QStringLiteral("error");
        // This stretch and the one after the retry row share the spare height equally, which
        // centres the message and the button.
        bodyColumn_->addStretch(1);
        // The repository's own text: not a server key.
        QLabel* message = editHistoryLabel(*state.error, body_, 13);
        message->setObjectName(QStringLiteral("edit-history-error"));
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        bodyColumn_->addWidget(message);
        auto* retry = new CommonOutlinedButton(texts.retry(), body_);
        retry->setObjectName(QStringLiteral("edit-history-retry"));
        // Nothing is awaited: the outcome of the reload comes back through the subscription to
        // onState.
        QObject::connect(retry, &QAbstractButton::clicked, this, [this] {
            container_.read(editHistoryProvider(report_.id)).loadEditLogs();
        });
        auto* retryRow = new QHBoxLayout();
        retryRow->addStretch(1);
        retryRow->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/refresh_icon.svg"), 16, 16, QColor(), body_));
        retryRow->addWidget(retry);
        retryRow->addStretch(1);
        bodyColumn_->addLayout(retryRow);
        bodyColumn_->addStretch(1);
        return;
    }
    if (state.entries.isEmpty()) {
        bodyKind_ = QStringLiteral("empty");
        QLabel* empty =
            editHistoryLabel(texts.conversationTexts().report_edit_history_empty(), body_, 13);
        empty->setObjectName(QStringLiteral("edit-history-empty"));
        empty->setAlignment(Qt::AlignCenter);
        bodyColumn_->addWidget(empty);
        bodyColumn_->addStretch(1);
        return;
    }
    bodyKind_ = QStringLiteral("list");
    MentionProfiles profiles;
    // The avatars come as plain strings, empty when there is none, while DeltaContent takes
    // optionals, so an empty string becomes nullopt. The map is built once per rebuild and shared
    // by the cards.
    for (const auto& [id, avatar] : replyQuoteMentionProfiles(report_.mentions).asKeyValueRange()) {
        profiles.insert(id, avatar.isEmpty() ? std::nullopt : std::optional<QString>(avatar));
    }
    // The cards keep the order of state.entries; nothing is sorted here.
    for (const EditLogEntry& entry : state.entries) {
        auto* card = new QFrame(body_);
        card->setObjectName(QStringLiteral("edit-history-entry"));
        // The id selector keeps the border on the card itself. A rule without a selector would
        // pass down to the labels and the pill inside it.
        card->setStyleSheet(QStringLiteral(
            "#edit-history-entry { border: 1px solid palette(mid); border-radius: 10px; }"));
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(12, 10, 12, 10);
        // The text before the edit may be unset. Unset and whitespace-only text are treated alike:
        // the card then holds just the pill with editor and time. The trimmed copy serves the test
        // alone, the untrimmed text is displayed.
        const QString before = entry.from.value_or(QString());
        if (!before.trimmed().isEmpty()) {
            DeltaContentOptions options;
            options.content = before;
            options.mentionProfiles = profiles;
            auto* content = new DeltaContent(&container_, options, card);
            content->setObjectName(QStringLiteral("edit-history-before"));
            cardColumn->addWidget(content);
        }
        auto* pill = new QFrame(card);
        pill->setObjectName(QStringLiteral("edit-history-pill"));
        auto* pillRow = new QHBoxLayout(pill);
        pillRow->setContentsMargins(8, 4, 8, 4);
        pillRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/edit_history_icon.svg"), 14,
                                         14, QColor(), pill));
        QLabel* who = editHistoryLabel(
            texts.conversationTexts().report_edit_history_edited_at(entry.editor.name), pill, 12);
        who->setObjectName(QStringLiteral("edit-history-editor"));
        // Ignored drops the label's width hint, so a long editor name cannot widen the card. With
        // stretch 1 the label gets the width that the icon and the time leave over.
        who->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        pillRow->addWidget(who, 1);
        QLabel* when =
            editHistoryLabel(UtilDateTimeParser::formatDateWithAmPm(entry.createdAt), pill, 12);
        when->setObjectName(QStringLiteral("edit-history-time"));
        pillRow->addWidget(when);
        cardColumn->addWidget(pill);
        bodyColumn_->addWidget(card);
    }
    // Takes up the spare height, so one or two cards stay at the top instead of being spread out.
    bodyColumn_->addStretch(1);
}
