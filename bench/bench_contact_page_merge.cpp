// A next page of the contact book on the UI thread: 20 client contacts read from the reply's
// bytes and merged into 2,000 loaded ones without duplicates (the list copied first, as the
// state record is). The goal is under 1 ms for the whole step.

#include "features/contact_book/data/models/contact_model.h"
#include "features/contact_book/presentation/providers/contact_rows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// Every field follows from i alone, so two calls with the same i give equal rows, which is how the
// benchmarks make a repeat. Contact 3 has an account status, the slug dm-3 and is external;
// contact 4 has no account, a null slug and is not external, so reading covers both shapes.
QJsonObject contactJson(int i) {
    return {
        {"id", QStringLiteral("ct-%1").arg(i)},
        {"name", QStringLiteral("Daw Hla Hla %1").arg(i)},
        {"username", QStringLiteral("@hla%1").arg(i)},
        {"phone", QStringLiteral("+95 9 %1").arg(780000000 + i)},
        {"channels", QJsonArray{QJsonObject{{"type", "phone"}, {"value", "09 7700 1234"}},
                                QJsonObject{{"type", "phone"}, {"value", "+66 81 234 567"}}}},
        {"email", QStringLiteral("hla%1@client.example").arg(i)},
        {"company_name", "Golden Myanmar Rice"},
        {"township",
         QJsonObject{{"name_en", "Bahan"}, {"name_mm", "ဗဟန်း"}, {"postcode_full", "11201"}}},
        {"address", "No. 12, Pyay Road"},
        {"status", i % 2 ? "account_chatted" : "no_account"},
        {"conversation_slug", i % 2 ? QJsonValue(QStringLiteral("dm-%1").arg(i)) : QJsonValue()},
        {"is_external", i % 2 == 1},
        {"shared_with_company", true},
        {"owner", QJsonObject{{"id", "u-1"}, {"name", "Aung Min Thu"}, {"profile", "/p/u-1.png"}}},
        {"user", QJsonObject{{"id", QStringLiteral("u-%1").arg(i)}, {"name", "Hla Hla"}}},
        {"can_manage", true},
        {"is_archived", false},
        {"created_at", "2026-06-01T09:00:00.000000Z"},
        {"updated_at", "2026-06-03T09:00:00.000000Z"},
        {"business_card",
         QJsonObject{{"id", "card-1"},
                     {"data_type", "image"},
                     {"file_url", "http://127.0.0.1/dev-files/contacts/1/card.png"},
                     {"file_name", "card.png"},
                     {"size", 24000}}},
    };
}

void BM_ContactNextPageMerge(benchmark::State& state) {
    QList<Contact> loaded;
    for (int i = 0; i < 2000; ++i) {
        loaded.append(ContactModel::fromJson(contactJson(i)));
    }
    // Five rows repeat loaded ones, as a list that shifted on the server does.
    QJsonArray rows;
    // 20 rows, ct-1995 to ct-2014: the first five are in the loaded list and the other 15 are new,
    // so the merge must end at 2000 + 15 = 2015. A change to either range also changes the size
    // checked in the loop.
    for (int i = 1995; i < 2015; ++i) {
        rows.append(contactJson(i));
    }
    // Serialised once before the loop, so the timing holds the parsing of these bytes but not
    // their making.
    const QByteArray reply =
        QJsonDocument(QJsonObject{{"data", rows}}).toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        // Bytes that fail to parse, or an object without a data array, give an empty page rather
        // than an error; the merged list would then stay at 2,000 and fail the size check.
        const QJsonArray page = QJsonDocument::fromJson(reply).object().value("data").toArray();
        QList<Contact> read;
        read.reserve(page.size());
        for (const QJsonValue& row : page) {
            read.append(ContactModel::fromJson(row.toObject()));
        }
        // QList shares its storage on copy, so the elements are copied only when the merge first
        // changes merged. loaded keeps its 2,000 rows for the next iteration.
        QList<Contact> merged = loaded;
        appendUnlistedContacts(merged, read);
        benchmark::DoNotOptimize(merged.size());
        if (merged.size() != 2015) {
            state.SkipWithError("the merge kept a duplicate or lost a row");
        }
    }
}
BENCHMARK(BM_ContactNextPageMerge)->Unit(benchmark::kMicrosecond);

// The two halves of that step, to tell where the time goes.
void BM_ContactPageRead(benchmark::State& state) {
    QJsonArray rows;
    for (int i = 0; i < 20; ++i) {
        rows.append(contactJson(i));
    }
    const QByteArray reply =
        QJsonDocument(QJsonObject{{"data", rows}}).toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        const QJsonArray page = QJsonDocument::fromJson(reply).object().value("data").toArray();
        QList<Contact> read;
        for (const QJsonValue& row : page) {
            read.append(ContactModel::fromJson(row.toObject()));
        }
        benchmark::DoNotOptimize(read.size());
    }
}
BENCHMARK(BM_ContactPageRead)->Unit(benchmark::kMicrosecond);

void BM_ContactListMerge(benchmark::State& state) {
    QList<Contact> loaded;
    for (int i = 0; i < 2000; ++i) {
        loaded.append(ContactModel::fromJson(contactJson(i)));
    }
    QList<Contact> page;
    // The same overlap as in the whole step, but read into contacts before the loop, so only
    // copying and merging are timed.
    for (int i = 1995; i < 2015; ++i) {
        page.append(ContactModel::fromJson(contactJson(i)));
    }
    for (auto _ : state) {
        // The copy has to be made in each iteration: a list kept between rounds would already hold
        // all 20 contacts from the second round on, leaving nothing to append.
        QList<Contact> merged = loaded;
        appendUnlistedContacts(merged, page);
        benchmark::DoNotOptimize(merged.size());
    }
}
BENCHMARK(BM_ContactListMerge)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
