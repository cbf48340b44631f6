/*
 * Keeps the canvas state and moves it to and from Markdown files. Edits build new lists from the
 * current state and pass through one helper that marks the canvas unsaved before publishing it.
 * Fresh ids come from two counters, which are recomputed from the ids present whenever a whole
 * canvas is loaded. Export and import are coroutines that may outlive the notifier, so each takes
 * a lifetime token before its first await and checks it before touching members again. Their
 * failures come back as result values, with caught exceptions logged.
 */
#include "features/business_infra/presentation/providers/business_infra_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/business_infra/domain/markdown/business_infra_markdown.h"
#include "utils/files/file_picker.h"
#include "utils/files/save_file_util.h"
#include "utils/format/date_time_context.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <limits>

namespace {

constexpr DevLogger kBusinessInfraLog = devLoggerOf<BusinessInfraNotifier>();

// The run of digits at the very end of an id; 0 when there is none or it does not fit.
int numericSuffix(const QString& id) {
    qsizetype start = id.size();
    // Walks back from the end over ASCII digits only, since isDigit() also accepts digits of other
    // scripts. "n12" gives 12; "n" leaves an empty string, and "n99999999999" does not fit an int,
    // so both give 0.
    while (start > 0 && id.at(start - 1).isDigit() && id.at(start - 1).unicode() < 128) {
        --start;
    }
    bool ok = false;
    const int value = id.mid(start).toInt(&ok);
    return ok ? value : 0;
}

int nextAfter(int largest) {
    // Stays at the largest int, because adding one there would be signed overflow, which is
    // undefined.
    return largest == std::numeric_limits<int>::max() ? largest : largest + 1;
}

} // namespace

BusinessInfraState BusinessInfraNotifier::build(Ref&) {
    BusinessInfraState initial;
    initCounters(initial);
    return initial;
}

// Sets each counter one past the largest number found: cards "n3" and "n7" make the next card 8.
// Only the trailing digits count, whatever stands before them, and an empty list gives 1.
void BusinessInfraNotifier::initCounters(const BusinessInfraState& canvas) {
    int card = 0;
    int link = 0;
    for (const BusinessCard& c : canvas.cards) {
        card = std::max(card, numericSuffix(c.id));
    }
    for (const BusinessConnection& c : canvas.connections) {
        link = std::max(link, numericSuffix(c.id));
    }
    nextCardNumber_ = nextAfter(card);
    nextLinkNumber_ = nextAfter(link);
}

void BusinessInfraNotifier::edited(BusinessInfraState next) {
    // Set before the state is published, so whoever reacts to the new state already finds the flag
    // raised.
    hasUnsavedChanges_ = true;
    setState(std::move(next));
}

QString BusinessInfraNotifier::insertCard(const BusinessCard& card) {
    // Checked before an id is taken, so a refused card uses up no number and leaves the unsaved
    // flag as it was.
    if (state().cards.size() >= kMaxCards) {
        kBusinessInfraLog(QStringLiteral("insertCard refused: %1 cards").arg(kMaxCards));
        return {};
    }
    const QString id = QStringLiteral("n%1").arg(nextCardNumber_);
    nextCardNumber_ = nextAfter(nextCardNumber_);
    QList<BusinessCard> cards = state().cards;
    // The id the caller's card came with is replaced; callers must use the returned one.
    cards.append(card.copyWith({.id = id}));
    edited(state().withCards(std::move(cards)));
    kBusinessInfraLog(QStringLiteral("insertCard ") + id);
    return id;
}

void BusinessInfraNotifier::updateCard(const BusinessCard& card) {
    QList<BusinessCard> cards = state().cards;
    for (BusinessCard& c : cards) {
        // The card is replaced as a whole, position included, so callers pass a complete card. An
        // id that matches nothing leaves the list as it was.
        if (c.id == card.id) {
            c = card;
        }
    }
    edited(state().withCards(std::move(cards)));
    kBusinessInfraLog(QStringLiteral("updateCard ") + card.id);
}

void BusinessInfraNotifier::moveCards(const QHash<QString, QPointF>& positions) {
    QList<BusinessCard> cards = state().cards;
    for (BusinessCard& c : cards) {
        // Cards missing from the map keep their place, and the whole group moves in one state
        // change.
        if (const auto found = positions.constFind(c.id); found != positions.cend()) {
            c.position = *found;
        }
    }
    edited(state().withCards(std::move(cards)));
}

void BusinessInfraNotifier::deleteCard(const QString& id) {
    QList<BusinessCard> cards;
    for (const BusinessCard& c : state().cards) {
        if (c.id != id) {
            cards.append(c);
        }
    }
    QList<BusinessConnection> links;
    for (const BusinessConnection& c : state().connections) {
        // Links touching the card at either end go with it. Cards and links are published
        // together, so no state shows a link to the deleted card.
        if (c.fromId != id && c.toId != id) {
            links.append(c);
        }
    }
    edited({std::move(cards), std::move(links)});
    kBusinessInfraLog(QStringLiteral("deleteCard ") + id);
}

bool BusinessInfraNotifier::addConnection(const QString& fromId, const QString& toId) {
    if (fromId == toId) {
        return false;
    }
    for (const BusinessConnection& c : state().connections) {
        if (c.linksSamePair(fromId, toId)) {
            return false;
        }
    }
    // The number is taken only after both refusals above, so a refused link leaves the counter
    // alone.
    const QString id = QStringLiteral("c%1").arg(nextLinkNumber_);
    nextLinkNumber_ = nextAfter(nextLinkNumber_);
    QList<BusinessConnection> links = state().connections;
    links.append({id, fromId, toId});
    edited(state().withConnections(std::move(links)));
    kBusinessInfraLog(QStringLiteral("addConnection ") + fromId + QStringLiteral("->") + toId);
    return true;
}

void BusinessInfraNotifier::removeConnection(const QString& id) {
    QList<BusinessConnection> links;
    for (const BusinessConnection& c : state().connections) {
        if (c.id != id) {
            links.append(c);
        }
    }
    edited(state().withConnections(std::move(links)));
    kBusinessInfraLog(QStringLiteral("removeConnection ") + id);
}

QString BusinessInfraNotifier::exportMarkdown(const BusinessInfraCanvasTransform& transform) const {
    return BusinessInfraMarkdown::exportText(state(), DateTimeContext::now(), transform);
}

QCoro::Task<BusinessInfraIoResult>
BusinessInfraNotifier::exportToFile(BusinessInfraCanvasTransform transform) {
    // Taken before the await, while the notifier surely exists.
    const LifetimeToken alive = guard();
    try {
        // The text is fixed here, before the wait, so edits made during the write do not reach the
        // file.
        const QByteArray bytes = exportMarkdown(transform).toUtf8();
        auto saving = SaveFileUtil::saveFileSilently(bytes, QStringLiteral("md"),
                                                     QStringLiteral("business-infra-canvas"));
        const bool written = co_await saving;
        // The notifier is gone, so the outcome is reported from the local value alone and no
        // member is touched.
        if (!alive) {
            co_return written ? BusinessInfraIoResult::exported : BusinessInfraIoResult::failed;
        }
        if (!written) {
            co_return BusinessInfraIoResult::failed;
        }
        // What is recorded is the canvas as it is when the write completes.
        hasUnsavedChanges_ = false;
        lastExportedState_ = state();
        co_return BusinessInfraIoResult::exported;
    } catch (const std::exception&) {
        kBusinessInfraLog(QStringLiteral("exportToFile failed: ") +
                          exceptionText(std::current_exception()));
    } catch (...) {
        kBusinessInfraLog(QStringLiteral("exportToFile failed"));
    }
    co_return BusinessInfraIoResult::failed;
}

QCoro::Task<BusinessInfraImportOutcome> BusinessInfraNotifier::importFromFile() {
    const LifetimeToken alive = guard();
    try {
        auto picking = FilePicker::instance().pickFiles({QStringLiteral("md")});
        const QList<PickedFile> picked = co_await picking;
        // A cancelled pick and a file without a local path both end as a cancelled import, and the
        // canvas stays as it is.
        if (picked.isEmpty() || picked.first().path.isEmpty()) {
            co_return BusinessInfraImportOutcome{BusinessInfraIoResult::importCancelled, {}};
        }
        QFile file(picked.first().path);
        if (!file.open(QIODevice::ReadOnly)) {
            kBusinessInfraLog(QStringLiteral("importFromFile failed: ") + file.errorString());
            co_return BusinessInfraImportOutcome{BusinessInfraIoResult::failed, {}};
        }
        // Malformed UTF-8 becomes replacement characters; it is never a failure.
        const QString text = QString::fromUtf8(file.readAll());
        // Must come before importMarkdown(), which writes to members.
        if (!alive) {
            co_return BusinessInfraImportOutcome{BusinessInfraIoResult::failed, {}};
        }
        const std::optional<BusinessInfraImportData> data = importMarkdown(text);
        if (!data) {
            co_return BusinessInfraImportOutcome{BusinessInfraIoResult::importEmpty, {}};
        }
        co_return BusinessInfraImportOutcome{BusinessInfraIoResult::imported, data->transform};
    } catch (const std::exception&) {
        kBusinessInfraLog(QStringLiteral("importFromFile failed: ") +
                          exceptionText(std::current_exception()));
    } catch (...) {
        kBusinessInfraLog(QStringLiteral("importFromFile failed"));
    }
    co_return BusinessInfraImportOutcome{BusinessInfraIoResult::failed, {}};
}

std::optional<BusinessInfraImportData> BusinessInfraNotifier::importMarkdown(const QString& text) {
    std::optional<BusinessInfraImportData> data = BusinessInfraMarkdown::parse(text);
    // Parsing comes first, so unusable text leaves the state, counters and flag untouched.
    if (!data) {
        return std::nullopt;
    }
    setState(data->state);
    // Counts from the ids just loaded, so new ones do not clash with them: a file whose highest
    // card is "n5" makes the next card "n6".
    initCounters(data->state);
    // Set directly instead of going through edited(), which would mark the fresh import as
    // unsaved. The last exported state is not changed by an import.
    hasUnsavedChanges_ = false;
    kBusinessInfraLog(QStringLiteral("importMarkdown %1 cards").arg(data->state.cards.size()));
    return data;
}

bool BusinessInfraNotifier::hasExportedCurrentState() const {
    // False until a first export has succeeded; after that the contents are compared, not the
    // unsaved flag.
    return lastExportedState_ && *lastExportedState_ == state();
}
