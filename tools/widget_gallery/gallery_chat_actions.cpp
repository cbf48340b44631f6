/*
 * Builds two gallery pages that hold chat widgets in fixed states, with no real conversation
 * behind them. The list at the end pairs an id and a title with a page function, passed uncalled,
 * so the widgets are made only when that function runs. Each page lays its samples out in a row,
 * with a caption above each one. The callbacks are empty lambdas, so what sets the samples apart
 * is which callbacks, flags and counts they are given.
 */
#include "gallery_section.h"

#include "features/conversation/presentation/chat/widgets/message_action_bottom_sheet.h"
#include "features/conversation/presentation/chat/widgets/message_reactors_view.h"
#include "features/conversation/presentation/chat/widgets/message_selection_action_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The box's layout reparents both the label and the content, so the box owns them; the box itself
// has no parent until the caller adds it to a layout. The closing stretch takes up spare height,
// so samples of different heights in one row still start at the top.
QWidget* captioned(const QString& caption, QWidget* content) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(6);
    auto* label = new QLabel(caption);
    label->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 12px;"));
    column->addWidget(label);
    column->addWidget(content);
    column->addStretch();
    return box;
}

QWidget* actionSheets() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setSpacing(24);
    const auto none = [] {};

    // Another member's message as the chat page offers it.
    MessageActionSheetActions others;
    others.onQuickReact = [](const QString&) {};
    others.onEmojiPickerTap = [](QPoint) {};
    others.onReply = none;
    others.onForward = none;
    others.onPin = none;
    others.onTranslate = none;
    others.onSelect = none;
    auto* othersSheet = new MessageActionSheetBody(QPoint(), false, {}, others, none);
    othersSheet->setFixedWidth(360);
    // A child widget does not fill its background by default, so without this the page could show
    // through wherever the sheet paints nothing itself.
    othersSheet->setAutoFillBackground(true);
    row->addWidget(captioned(QStringLiteral("Another member's message"), othersSheet));

    // An own pinned message.
    MessageActionSheetActions own;
    own.onReply = none;
    own.onBuzz = none;
    own.onForward = none;
    own.onPin = none;
    own.onTranslate = none;
    own.onEdit = none;
    own.onSelect = none;
    auto* ownSheet = new MessageActionSheetBody(QPoint(), true, none, own, none);
    ownSheet->setFixedWidth(360);
    ownSheet->setAutoFillBackground(true);
    row->addWidget(captioned(QStringLiteral("Own pinned message"), ownSheet));

    // Retry is the only action set, which shows the sheet with the other actions left at their
    // defaults.
    MessageActionSheetActions failed;
    failed.onRetry = none;
    auto* failedSheet = new MessageActionSheetBody(QPoint(), false, none, failed, none);
    failedSheet->setFixedWidth(360);
    failedSheet->setAutoFillBackground(true);
    row->addWidget(captioned(QStringLiteral("Failed send"), failedSheet));
    return page;
}

QWidget* reactorsAndSelection() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setSpacing(24);
    // Four people but three different emoji: the thumbs up occurs twice and the other two once
    // each, so the sample covers both a shared and a single reaction.
    const QList<MessageReactor> reactors = {
        {QStringLiteral("Aye Aye"), QStringLiteral("👍"), true, {}},
        {QStringLiteral("Bo Bo"), QStringLiteral("❤️"), false, {}},
        {QStringLiteral("Cy Thant"), QStringLiteral("👍"), false, {}},
        {QStringLiteral("Daw Hla"), QStringLiteral("🙏"), false, {}},
    };
    auto* popup = new ReactorsSurface(reactors, false, ReactorsPopupGeometry::kMaxHeight);
    // The surface is built with the popup's maximum height, then held at 260 pixels, because a
    // fixed height sets both the minimum and the maximum and the row cannot stretch it.
    popup->setFixedHeight(260);
    row->addWidget(captioned(QStringLiteral("Reactors popup"), popup));

    auto* bars = new QWidget;
    auto* column = new QVBoxLayout(bars);
    column->setSpacing(12);
    const auto none = [] {};
    auto* ready = new MessageSelectionActionBar(
        {.selectedCount = 3, .onDelete = none, .onCopy = none, .onForward = none, .onClose = none});
    ready->setFixedWidth(520);
    column->addWidget(captioned(QStringLiteral("Selection bar"), ready));
    // Copy and forward are left out of the initialiser and keep their defaults. Apart from the
    // count, that is all that makes this bar the confidential one.
    auto* confidential =
        new MessageSelectionActionBar({.selectedCount = 2, .onDelete = none, .onClose = none});
    confidential->setFixedWidth(520);
    column->addWidget(
        captioned(QStringLiteral("Confidential conversation: no copy or forward"), confidential));
    // Same input as the bar above plus the busy flag, so any visible difference comes from that
    // flag.
    auto* busy = new MessageSelectionActionBar(
        {.selectedCount = 2, .onDelete = none, .onClose = none, .isBusy = true});
    busy->setFixedWidth(520);
    column->addWidget(captioned(QStringLiteral("Deleting"), busy));
    column->addStretch();
    row->addWidget(bars);
    return page;
}

} // namespace

QList<GallerySection> chatActionsGallerySections() {
    return {
        {QStringLiteral("chat_action_sheet"), QStringLiteral("Message action sheet"), actionSheets},
        {QStringLiteral("chat_reactors_selection"), QStringLiteral("Reactors and selection bar"),
         reactorsAndSelection},
    };
}
