/*
 * Turns a record's status changes into history tiles and hands them to a single TileColumn, which
 * paints them. Each sentence starts as the language's table text, is put in NUL form and cut into
 * pieces, and has its placeholder pieces replaced by the label and ink that the page's callback
 * returns. The tiles hold finished text, so a language change rebuilds all of them from the
 * changes kept here.
 */
#include "features/request_ticket/presentation/widgets/history/record_status_history_list.h"

#include "features/request_ticket/presentation/widgets/history/sentence_template.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

// Used both to mark the template and to cut it. A "{from}" or "{to}" in the table text whose name
// is not listed here would stay in the sentence as plain text.
const QStringList kStatusSideNames = {QStringLiteral("from"), QStringLiteral("to")};

} // namespace

QList<record_history::SentenceSpan> recordStatusSentence(const AppLocalizations& texts,
                                                         const QWidget* context,
                                                         const RecordStatusChange& change,
                                                         const RecordStatusSide& side) {
    const QList<sentence_template::Piece> pieces = sentence_template::split(
        sentence_template::fromTable(texts.requestTicketTexts().request_ticket_status_changed(),
                                     kStatusSideNames),
        kStatusSideNames);
    QList<record_history::SentenceSpan> spans;
    for (const sentence_template::Piece& piece : pieces) {
        if (piece.placeholder.isEmpty()) {
            spans.append({piece.text, std::nullopt});
            continue;
        }
        // split() yields no names but the two given to it, so whatever is not "from" is the "to"
        // side. A language whose template puts "to" first gets its spans in that order.
        const TicketStatusSide shown = side(context, change, piece.placeholder == u"from");
        spans.append({shown.label, shown.ink});
    }
    return spans;
}

RecordStatusHistoryList::RecordStatusHistoryList(ProviderContainer& container,
                                                 QList<RecordStatusChange> changes,
                                                 RecordStatusSide side, QWidget* parent)
    : QWidget(parent), container_(container), changes_(std::move(changes)), side_(std::move(side)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    column_ = new record_history::TileColumn(container_, this);
    box->addWidget(column_);
    rebuild();
}

// Needs column_, so the constructor calls it last. Replaces the whole tile list; with no changes
// the column gets an empty one.
void RecordStatusHistoryList::rebuild() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QList<record_history::HistoryTile> tiles;
    tiles.reserve(changes_.size());
    for (const RecordStatusChange& change : changes_) {
        tiles.append({change.actorName, change.actorProfile,
                      UtilDateTimeParser::formatDateBulletAmPm(change.createdAt.toLocalTime()),
                      recordStatusSentence(texts, this, change, side_)});
    }
    column_->setTiles(std::move(tiles));
}

void RecordStatusHistoryList::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
}
