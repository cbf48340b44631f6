/*
 * Turns history entries into translated sentences and hands them as tiles to a TileColumn. The
 * list keeps the entries, not the sentences, so rebuild can write everything anew when the
 * language changes. Each rebuild makes a fresh RecordHistorySentences, which splits its templates
 * once and then fills them entry by entry.
 */
#include "features/request_ticket/presentation/widgets/history/record_history_log_list.h"

#include "features/request_ticket/presentation/widgets/history/record_history_tile.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

// sentenceOf passes its values to fill in this same order: key, from, to.
const QStringList kChangedNames = {QStringLiteral("key"), QStringLiteral("from"),
                                   QStringLiteral("to")};
const QStringList kEditedNames = {QStringLiteral("keys")};
constexpr char16_t kAbsentValue[] = u"—";

} // namespace

// Two changed keys give false even with values at hand, because from and to can describe only one
// key.
bool hasValueChange(const RecordHistoryEntry& entry) {
    return entry.changedKeys.size() == 1 && (entry.from.has_value() || entry.to.has_value());
}

// Keeps a reference to texts, which must outlive this object.
RecordHistorySentences::RecordHistorySentences(const AppLocalizations& texts)
    : texts_(texts),
      changed_(sentence_template::split(
          sentence_template::fromTable(texts.requestTicketTexts().request_ticket_history_changed(),
                                       kChangedNames),
          kChangedNames)),
      edited_(sentence_template::split(
          sentence_template::fromTable(texts.requestTicketTexts().request_ticket_history_edited(),
                                       kEditedNames),
          kEditedNames)) {
}

QString RecordHistorySentences::keyLabel(const QString& key) const {
    const RequestTicketTexts& t = texts_.requestTicketTexts();
    if (key == u"title") {
        return t.request_ticket_key_title();
    }
    if (key == u"description") {
        return t.request_ticket_key_description();
    }
    if (key == u"priority") {
        return t.request_ticket_key_priority();
    }
    if (key == u"due_date") {
        return t.request_ticket_key_due_date();
    }
    if (key == u"amount") {
        return t.request_ticket_key_amount();
    }
    if (key == u"attachments") {
        return t.request_ticket_key_attachments();
    }
    QString label = key;
    // Replaces every underscore, so "start_date_time" reads "start date time".
    return label.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString RecordHistorySentences::shownValue(const QString& key,
                                           const std::optional<QString>& value) const {
    if (!value || value->isEmpty()) {
        return QString::fromUtf16(kAbsentValue);
    }
    if (key == u"due_date") {
        // The day can differ from the one in the stored text: 23:30 UTC is already the next day at
        // UTC+2. A value that does not parse is shown as it is.
        const QDateTime moment = UtilDateTimeParser::parseIso8601(*value);
        if (moment.isValid()) {
            return UtilDateTimeParser::formatDateShort(moment.toLocalTime());
        }
    }
    return *value;
}

// Goes from the most telling sentence to the plainest. An edit of "priority" from "low" to nothing
// fills the changed template with the priority label, "low" and "—". With neither value, or with
// several keys, only the labels are listed; an edit without keys ends at the general updated
// sentence.
QString RecordHistorySentences::sentenceOf(const RecordHistoryEntry& entry) const {
    const RequestTicketTexts& t = texts_.requestTicketTexts();
    if (entry.action == RecordHistoryAction::created) {
        return t.request_ticket_history_created();
    }
    if (entry.action == RecordHistoryAction::edited && hasValueChange(entry)) {
        const QString& key = entry.changedKeys.constFirst();
        return sentence_template::fill(
            changed_, kChangedNames,
            {keyLabel(key), shownValue(key, entry.from), shownValue(key, entry.to)});
    }
    if (entry.action == RecordHistoryAction::edited && !entry.changedKeys.isEmpty()) {
        QStringList labels;
        labels.reserve(entry.changedKeys.size());
        for (const QString& key : entry.changedKeys) {
            labels.append(keyLabel(key));
        }
        return sentence_template::fill(edited_, kEditedNames, {labels.join(QStringLiteral(", "))});
    }
    return t.request_ticket_history_updated();
}

RecordHistoryLogList::RecordHistoryLogList(ProviderContainer& container,
                                           QList<RecordHistoryEntry> entries, QWidget* parent)
    : QWidget(parent), container_(container), entries_(std::move(entries)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    column_ = new record_history::TileColumn(container_, this);
    box->addWidget(column_);
    // Needs column_, so it comes after the column is made.
    rebuild();
}

void RecordHistoryLogList::rebuild() {
    const RecordHistorySentences sentences(AppLocalizations::orEnglish(this));
    QList<record_history::HistoryTile> tiles;
    tiles.reserve(entries_.size());
    for (const RecordHistoryEntry& entry : entries_) {
        // The sentence is a single span without a colour, so it takes the column's normal text
        // colour.
        tiles.append({entry.actorName,
                      entry.actorProfile,
                      UtilDateTimeParser::formatDateBulletAmPm(entry.createdAt.toLocalTime()),
                      {{sentences.sentenceOf(entry), std::nullopt}}});
    }
    // Replacing the tiles also drops a text selection the user had made.
    column_->setTiles(std::move(tiles));
}

void RecordHistoryLogList::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
}
