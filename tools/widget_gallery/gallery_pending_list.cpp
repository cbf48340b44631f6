/*
 * Builds one gallery page with three pending-list sheets side by side: one with cards that is
 * loading more, one empty and one failed. The first sheet gets its cards from sampleCard through a
 * builder callback; the other two set only the fields for their state.
 */
#include "gallery_section.h"

#include "common_widget/pending_list/pending_list_card.h"
#include "common_widget/pending_list/pending_list_side_sheet.h"
#include "common_widget/pending_list/pending_schedule_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Returns the widget it was given, so the call can sit inside addWidget.
QWidget* framed(QWidget* sheet) {
    sheet->setFixedSize(340, 620);
    sheet->setAutoFillBackground(true);
    return sheet;
}

// The index picks the sample: 0 is a full card, 1 is being deleted, and any other is a draft
// without a title.
PendingListCard* sampleCard(int index) {
    PendingListCardParams p;
    // Gives each card its own time: 9:00, 10:05 and 11:10 for 0 to 2. From index 12 on, the
    // minutes reach 60 and QTime is invalid.
    p.timestamp = QDateTime(QDate(2026, 3, 14), QTime(9 + index, 5 * index));
    if (index == 0) {
        auto* meta = new QLabel(QStringLiteral("Daily report · #design"));
        meta->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 12px;"));
        p.metaRow = meta;
        p.title = QStringLiteral("Sprint review notes");
        auto* body = new QLabel(QStringLiteral("Shipped the new calendar; two bugs left for QA."));
        body->setWordWrap(true);
        p.body = body;
        p.schedulePill = new PendingSchedulePill(QDateTime(QDate(2026, 3, 20), QTime(15, 30)),
                                                 QStringLiteral("Scheduled for: 20 Mar 2026"));
    } else if (index == 1) {
        p.title = QStringLiteral("Being deleted");
        p.isDeleting = true;
    } else {
        p.title = QString(); // empty: no title line
        auto* body = new QLabel(QStringLiteral("A draft without a title, its edit button hidden."));
        body->setWordWrap(true);
        p.body = body;
        // A gate without the permission: shows nothing in place of the button.
        p.editWrapper = [](QWidget*) -> QWidget* {
            auto* gate = new QWidget;
            gate->setFixedSize(0, 0);
            return gate;
        };
        p.schedulePill = new PendingSchedulePill(QDateTime(QDate(2026, 12, 31), QTime(23, 45)),
                                                 QStringLiteral("Scheduled for: 31 Dec 2026"));
    }
    p.onEdit = [] {};
    p.onDelete = [] {};
    return new PendingListCard(p);
}

QWidget* pendingPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setSpacing(16);

    PendingListSheetParams list;
    list.title = QStringLiteral("Pending reports");
    // Matches the three samples of sampleCard; a higher count would repeat the untitled draft.
    list.itemCount = 3;
    list.itemBuilder = [](QWidget*, int index) -> QWidget* { return sampleCard(index); };
    list.isLoadingMore = true;
    row->addWidget(framed(new PendingListSideSheet(list)));

    PendingListSheetParams empty;
    empty.title = QStringLiteral("Knowledge drafts");
    empty.emptyTitle = QStringLiteral("No drafts yet");
    empty.emptySubtitle = QStringLiteral("Drafts you save appear here.");
    row->addWidget(framed(new PendingListSideSheet(empty)));

    PendingListSheetParams failed;
    // A message key, not a text to read. The empty retry callback below keeps the sheet in this
    // state.
    failed.error = QStringLiteral("unexpected_error");
    failed.onRetry = [] {};
    row->addWidget(framed(new PendingListSideSheet(failed)));
    return page;
}

} // namespace

QList<GallerySection> pendingListGallerySections() {
    return {
        {QStringLiteral("pending_list"), QStringLiteral("Pending list sheet"), pendingPage},
    };
}
