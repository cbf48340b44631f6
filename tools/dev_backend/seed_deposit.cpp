/*
 * Builds an in-memory deposit wallet for a company the first time one of its members asks for it,
 * and answers the app's deposit requests from it. The handlers share one DevDepositWorld, which
 * ties the signed-in user to the current company and its wallet. Reading handlers filter the
 * wallet's lists and turn them into JSON, cutting the longer ones into pages. A filed top-up
 * passes a chain of checks and waits as a pending request without touching the balance. Settling
 * it through the debug route changes the request, and on approval also the ledger and the balance,
 * before the events go out.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_uploads.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

// The deposit wallet of each company: three bank transfers and one digital wallet to pay by,
// a balance, a ledger of 30 rows (top-ups, each with its approved request, expenses and one
// admin grant) and top-up requests in all three states, one approved without invoice number;
// the approved ones carry a slip this backend serves. Golden Land has a small wallet of its
// own. POST "/deposit" checks
// a top-up as the server does and refuses a slip uploaded less than half a second ago with
// "deposit_slip_not_claimable", so the app's one retry shows. POST "/debug/deposits" (loopback
// only) settles a pending request and pushes the wallet's events on
// "private-deposit.<company id>".
namespace {

// Both limits are inclusive and count whole Ks: 1000 and 10000000 pass, 999 and 10000001 are
// refused.
constexpr qint64 kDevDepositMin = 1000;
constexpr qint64 kDevDepositMax = 10000000;
// Measured from the modification time of the stored slip file: a slip written 200 ms ago is
// refused, one written 500 ms ago is accepted.
constexpr qint64 kDevDepositSlipSettleMs = 500;

// Plain Latin-1 text, so the table needs no set-up at run time. The type decides whether a top-up
// may name this entry: devDepositRefusal takes only "bank_transfer".
struct DevDepositBank {
    const char* id;
    const char* code;
    const char* name;
    const char* type;
    const char* account;
};

// The order here is the order the app gets, since "sort_order" is counted from the position. The
// seeded wallets refer to these ids by text, so renaming one here without changing it there turns
// the "bank" of those requests into null.
const DevDepositBank kDevDepositBanks[] = {
    {"bank-kbz", "KBZ", "KBZ Bank", "bank_transfer", "0123 4567 8901"},
    {"bank-aya", "AYA", "AYA Bank", "bank_transfer", "2000 3000 4000"},
    {"bank-cb", "CB", "CB Bank", "bank_transfer", "0005 6001 7002"},
    {"wallet-kpay", "KPAY", "KBZPay", "digital", "09 420 000 111"},
};

// Looks for an exact, case-sensitive match. The result points into the static table and stays
// valid for the whole run; an empty or unknown id gives nullptr, which callers must check.
const DevDepositBank* devDepositBank(const QString& id) {
    for (const DevDepositBank& bank : kDevDepositBanks) {
        if (id == QLatin1String(bank.id)) {
            return &bank;
        }
    }
    return nullptr;
}

// Converts to UTC, so the text ends in "Z" whatever zone the machine is in. An invalid time gives
// empty text, which is why approvedAt is tested before it comes here.
QString devDepositTime(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODate);
}

// One line of the ledger. The three entry types share this struct, and only entryType tells
// whether the money came in or went out.
struct DevDepositRow {
    QString id;
    QString entryType; // "topup", "expense" or "admin_grant"
    QString description;
    // Kept positive for expenses too; the minus sign is added when the row is summed or written as
    // JSON. Storing a negative expense would turn it into income in both places.
    qint64 amount = 0;
    QDateTime createdAt;
    // Links a top-up to the id of its request, so the app can find the receipt. Expenses leave it
    // empty, and the JSON then has no "source_id" at all.
    QString sourceId;
};

// A top-up as the customer filed it. It starts as "pending_verification" and moves once, to
// "approved" or "rejected"; the debug route skips requests in any other state, so none is credited
// twice there.
struct DevDepositRequest {
    QString id;
    // May be empty, and is then sent as empty text, unlike the transaction number, slip and reject
    // reason, which are sent as null when empty.
    QString invoiceNo;
    qint64 amount = 0;
    QString status; // "pending_verification", "approved", "rejected"
    QString bankId;
    QDate transferDate;
    QString transactionNo;
    QString slipUrl;
    QString rejectReason;
    // Stays invalid until approval and is sent as null until then.
    QDateTime approvedAt;
    QDateTime createdAt;
};

// An expense of 17500 becomes "-17500.00" and a top-up of 100000 becomes "100000.00". The ".00" is
// simply appended, as amounts are whole numbers.
QJsonObject devDepositRowJson(const DevDepositRow& row) {
    QJsonObject json{
        {"id", row.id},
        {"entry_type", row.entryType},
        {"description", row.description},
        // Amounts come as decimal text, as the real server sends them; an
        // expense takes money out, so it is negative.
        {"amount",
         QString::number(row.entryType == QLatin1String("expense") ? -row.amount : row.amount) +
             QStringLiteral(".00")},
        {"created_at", devDepositTime(row.createdAt)}};
    if (!row.sourceId.isEmpty()) {
        json.insert("source_id", row.sourceId);
    }
    return json;
}

// Here the amount is a JSON number, not decimal text as in a ledger row. Fields that have no value
// yet are sent as null rather than left out, so the object has the same keys in all three states.
QJsonObject devDepositRequestJson(const DevDepositRequest& r) {
    const DevDepositBank* bank = devDepositBank(r.bankId);
    const auto orNull = [](const QString& text) {
        return text.isEmpty() ? QJsonValue() : QJsonValue(text);
    };
    return QJsonObject{
        {"id", r.id},
        {"invoice_no", r.invoiceNo},
        {"amount", r.amount},
        {"status", r.status},
        {"bank", bank ? QJsonValue(QJsonObject{{"id", QString::fromLatin1(bank->id)},
                                               {"name", QString::fromLatin1(bank->name)}})
                      : QJsonValue()},
        {"transfer_date", r.transferDate.isValid()
                              ? QJsonValue(r.transferDate.toString(Qt::ISODate))
                              : QJsonValue()},
        {"transaction_no", orNull(r.transactionNo)},
        {"slip_url", orNull(r.slipUrl)},
        {"reject_reason", orNull(r.rejectReason)},
        {"approved_at",
         r.approvedAt.isValid() ? QJsonValue(devDepositTime(r.approvedAt)) : QJsonValue()},
        {"created_at", devDepositTime(r.createdAt)}};
}

// Everything one company owns here. The balance is stored on its own and not worked out from the
// rows, so code that adds a row must change the balance in the same step.
struct DevDepositWallet {
    qint64 balance = 0;
    QList<DevDepositRow> rows;         // newest first
    QList<DevDepositRequest> requests; // newest first
    // The number for the next "dep-" id and invoice, counted separately in each wallet: 4 gives
    // "dep-4" and "INV-DEV-0004". Raise it after each use, or two requests share an id and a
    // lookup finds only the first.
    int nextId = 1;
};

// A picture of a bank slip, served for the approved seeded request.
QByteArray devDepositSlipPng() {
    // Drawing text needs a running QGuiApplication for its fonts, so this must not be called
    // before one exists.
    QImage image(360, 540, QImage::Format_RGB32);
    image.fill(QColor(0xF8, 0xFA, 0xFC));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 360, 90), QColor(0x1D, 0x4E, 0xD8));
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 360, 90), Qt::AlignCenter, QStringLiteral("KBZ Bank transfer"));
    painter.setPen(QColor(0x33, 0x41, 0x55));
    const char* const lines[] = {"Amount: 500,000 Ks", "To: Velmora Deposit", "Ref: DEV-0001"};
    int y = 140;
    for (const char* line : lines) {
        painter.drawText(QRect(24, y, 312, 30), Qt::AlignLeft, QString::fromLatin1(line));
        y += 50;
    }
    // The painter must let go of the image before it is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The approved request behind a seeded top-up row, so its receipt can be made.
DevDepositRequest devDepositApprovedFor(const DevDepositRow& row, const char* bank,
                                        const QString& slipUrl) {
    // Works backwards from the row: the approval time is the row's own time, and the request was
    // filed two hours earlier. The id is the row's sourceId, so the receipt link from ledger to
    // request holds.
    DevDepositRequest r;
    r.id = row.sourceId;
    // Drops the four characters of "dep-" and pads the rest with zeros: "dep-50" gives
    // "INV-DEV-0050". An id with other text after the prefix, such as "dep-gl-1", is not turned
    // into a number, so that caller sets its own invoice number.
    r.invoiceNo = QStringLiteral("INV-DEV-") + row.sourceId.mid(4).rightJustified(4, u'0');
    r.amount = row.amount;
    r.status = QStringLiteral("approved");
    r.bankId = QString::fromLatin1(bank);
    r.createdAt = row.createdAt.addSecs(-2 * 3600);
    r.transferDate = r.createdAt.date();
    r.transactionNo = QStringLiteral("TXN-") + row.sourceId.toUpper();
    r.slipUrl = slipUrl;
    r.approvedAt = row.createdAt;
    return r;
}

// Fills the ledger from today backwards, so the rows come out newest first without sorting. Times
// are relative to the moment of the call, which keeps the data recent on each run.
DevDepositWallet devSeedDepositWallet(const QString& baseUrl) {
    DevDepositWallet wallet;
    const QDateTime now = QDateTime::currentDateTime();
    const QString slipUrl = baseUrl + QStringLiteral("/dev-files/deposit-slip.png");
    static const char* const expenses[] = {"AI tokens", "Storage plan", "Cloud PBX minutes",
                                           "Meeting minutes"};
    static const char* const banks[] = {"bank-kbz", "bank-aya", "bank-cb"};
    // Sums the rows as they are made, so the shown balance rests on the ledger.
    qint64 balance = 0;
    // Held back until the three hand-made requests are in place, because those have to come first
    // in the list.
    QList<DevDepositRequest> settled;
    for (int i = 0; i < 30; ++i) {
        DevDepositRow row;
        row.id = QStringLiteral("txn-%1").arg(100 + i);
        // One row a day, so a date filter counts the same whatever the hour.
        row.createdAt = QDateTime(now.date().addDays(-i), QTime(9 + i % 5, 15));
        // Day 7 is not a multiple of 3, so the grant takes the place of an expense. That leaves
        // ten top-ups, nineteen expenses and one grant.
        if (i == 7) {
            row.entryType = QStringLiteral("admin_grant");
            row.description = QStringLiteral("Welcome credit");
            row.amount = 200000;
            row.sourceId = QStringLiteral("grant-1"); // a grant offers no receipt
        } else if (i % 3 == 0) {
            row.entryType = QStringLiteral("topup");
            row.description = QStringLiteral("Bank transfer top-up");
            // Grows with age, so amounts are easy to tell apart: day 0 gives 100000, day 3 gives
            // 200000 and day 27 gives 1000000. The bank on the request below rotates with the same
            // i / 3.
            row.amount = 100000 * (i / 3 + 1);
            row.sourceId = QStringLiteral("dep-%1").arg(50 + i);
            DevDepositRequest request = devDepositApprovedFor(row, banks[(i / 3) % 3], slipUrl);
            // This is "dep-56", for 300000. It lets the app be tried against an approved request
            // with empty invoice text and a null transaction number.
            if (i == 6) {
                // One approved request without invoice or transaction number.
                request.invoiceNo.clear();
                request.transactionNo.clear();
            }
            settled.append(request);
        } else {
            row.entryType = QStringLiteral("expense");
            row.description = QString::fromLatin1(expenses[i % 4]);
            row.amount = 15000 + 2500 * i;
        }
        balance += row.entryType == QLatin1String("expense") ? -row.amount : row.amount;
        wallet.rows.append(row);
    }
    // The added amount stands for money from before the 30 rows. The rows give 5500000 in top-ups
    // plus 200000 granted less 1017500 spent, which is 4682500, so the wallet opens at 5932500.
    wallet.balance = qMax<qint64>(balance, 0) + 1250000;

    // Takes the next id, appends the request and returns a pointer to it for the details that
    // differ by state. The next append may move the list's storage, so finish with one pointer
    // before calling this again.
    const auto request = [&](const char* status, qint64 amount, const char* bank, int daysAgo) {
        DevDepositRequest r;
        r.id = QStringLiteral("dep-%1").arg(wallet.nextId);
        r.invoiceNo = QStringLiteral("INV-DEV-%1").arg(wallet.nextId, 4, 10, QLatin1Char('0'));
        ++wallet.nextId;
        r.amount = amount;
        r.status = QString::fromLatin1(status);
        r.bankId = QString::fromLatin1(bank);
        r.createdAt = now.addDays(-daysAgo);
        r.transferDate = r.createdAt.date();
        wallet.requests.append(r);
        return &wallet.requests.last();
    };
    // The calls run from oldest to newest and use up ids 1 to 3, so the first top-up the app files
    // in this wallet becomes "dep-4".
    DevDepositRequest* approved = request("approved", 500000, "bank-kbz", 3);
    approved->transactionNo = QStringLiteral("KBZ-TXN-778812");
    approved->slipUrl = slipUrl;
    approved->approvedAt = approved->createdAt.addSecs(5400);
    DevDepositRequest* rejected = request("rejected", 75000, "bank-aya", 2);
    rejected->rejectReason = QStringLiteral("The slip does not show the transfer amount.");
    request("pending_verification", 300000, "bank-cb", 1);
    // Turns the list newest first. From here on the pointers above name other positions in the
    // list and must not be used.
    std::reverse(wallet.requests.begin(), wallet.requests.end());
    // Newest first: the three above, then the ledger's top-ups from the newest.
    wallet.requests.append(settled);
    return wallet;
}

// Golden Land's own small wallet: one top-up, two expenses and a pending request.
DevDepositWallet devSeedSmallDepositWallet(const QString& baseUrl) {
    // Written out by hand instead of looped, so its figures are easy to check by eye while
    // switching companies.
    DevDepositWallet wallet;
    const QDateTime now = QDateTime::currentDateTime();
    DevDepositRow topUp{QStringLiteral("txn-gl-1"),
                        QStringLiteral("topup"),
                        QStringLiteral("Bank transfer top-up"),
                        100000,
                        QDateTime(now.date().addDays(-5), QTime(10, 30)),
                        QStringLiteral("dep-gl-1")};
    wallet.rows = {
        {QStringLiteral("txn-gl-3"), QStringLiteral("expense"), QStringLiteral("SMS fees"), 2500,
         QDateTime(now.date().addDays(-1), QTime(15, 0)), QString()},
        {QStringLiteral("txn-gl-2"), QStringLiteral("expense"), QStringLiteral("AI tokens"), 12500,
         QDateTime(now.date().addDays(-3), QTime(11, 45)), QString()},
        topUp,
    };
    // Must agree with the three rows above: 100000 - 12500 - 2500 = 85000. Change it together with
    // them.
    wallet.balance = 85000;
    DevDepositRequest pending;
    pending.id = QStringLiteral("dep-gl-2");
    pending.invoiceNo = QStringLiteral("INV-GL-0002");
    pending.amount = 50000;
    pending.status = QStringLiteral("pending_verification");
    pending.bankId = QStringLiteral("bank-aya");
    pending.createdAt = now.addDays(-1);
    pending.transferDate = pending.createdAt.date();
    DevDepositRequest approved = devDepositApprovedFor(
        topUp, "bank-kbz", baseUrl + QStringLiteral("/dev-files/deposit-slip.png"));
    approved.invoiceNo = QStringLiteral("INV-GL-0001");
    wallet.requests = {pending, approved};
    // New requests start at "dep-1", which cannot clash with the seeded "dep-gl-" ids.
    wallet.nextId = 1;
    return wallet;
}

// Owns the wallets and finds the right one for a request. A wallet lives only in memory, so filed
// and settled top-ups are gone when the backend stops.
class DevDepositWorld {
public:
    // Keeps references to the backend and its accounts, so both must outlive this object.
    explicit DevDepositWorld(FakeBackend& backend)
        : backend_(backend), accounts_(DevAccounts::of(backend)) {}

    // The current company's wallet and its id; the 401 or 403 reply when there is none.
    DevDepositWallet* walletFor(const FakeHttpRequest& request, FakeHttpReply* failure,
                                QString* companyId = nullptr) {
        // Checks sign-in first, then membership: no user gives 401, and a missing or still pending
        // membership in the current company gives 403. The failure reply is written only when the
        // result is nullptr, so callers must test the pointer before using either; failure itself
        // must not be null.
        DevAccounts::User* user = accounts_.signedInUser(request);
        if (!user) {
            *failure = DevAccounts::unauthenticated();
            return nullptr;
        }
        const DevAccounts::Membership* m = accounts_.membership(user->id, user->currentCompanyId);
        if (!m || m->pending) {
            *failure = DevAccounts::error(403, QStringLiteral("No current company."));
            return nullptr;
        }
        if (companyId) {
            *companyId = user->currentCompanyId;
        }
        return walletOf(user->currentCompanyId);
    }

    // Seeds the wallet on first use and returns the same one afterwards. The base URL is read at
    // that moment and stays in the seeded slip links. An unknown company gets the full wallet.
    // Adding a wallet can move the others inside the hash, so don't keep the pointer beyond one
    // request.
    DevDepositWallet* walletOf(const QString& companyId) {
        auto found = byCompany_.find(companyId);
        if (found == byCompany_.end()) {
            const DevAccounts::Company* company = accounts_.company(companyId);
            const bool small = company && company->name.startsWith(QLatin1String("Golden Land"));
            found = byCompany_.insert(companyId,
                                      small ? devSeedSmallDepositWallet(backend_.httpBaseUrl())
                                            : devSeedDepositWallet(backend_.httpBaseUrl()));
        }
        return &found.value();
    }

    // Holds only the companies whose wallet has been asked for so far. The debug route goes
    // through it because it acts without a signed-in user.
    QHash<QString, DevDepositWallet>& wallets() { return byCompany_; }

private:
    FakeBackend& backend_;
    DevAccounts& accounts_;
    QHash<QString, DevDepositWallet> byCompany_;
};

// Expects the list already filtered, so "total" counts the matches and not the whole wallet. Page
// numbers outside the range are pulled to the nearest valid one instead of failing.
FakeHttpReply devDepositPage(const QJsonArray& all, int page, int perPage) {
    // Text that is missing or not a number reaches this as 0 and becomes 1, for the page as well
    // as the page size.
    perPage = qBound(1, perPage, 100);
    // Rounds up: 30 rows at 7 a page give (30 + 6) / 7 = 5 pages, and page 5 holds rows 28 and 29.
    // An empty list still has one page, so the bounds for the page number stay valid.
    const int lastPage = qMax(1, int((all.size() + perPage - 1) / perPage));
    page = qBound(1, page, lastPage);
    QJsonArray rows;
    for (int i = (page - 1) * perPage; i < qMin(int(all.size()), page * perPage); ++i) {
        rows.append(all[i]);
    }
    return FakeHttpReply::json(200, QJsonObject{{"data", rows},
                                                {"meta", QJsonObject{{"current_page", page},
                                                                     {"last_page", lastPage},
                                                                     {"per_page", perPage},
                                                                     {"total", int(all.size())}}}});
}

// The reply to POST "/deposit" when the top-up is not acceptable, else nothing.
std::optional<FakeHttpReply> devDepositRefusal(FakeBackend& backend, const QJsonObject& body) {
    const auto refuse = [](const char* key, const char* field) {
        return DevAccounts::error(422, QString::fromLatin1(key), QString::fromLatin1(field));
    };
    const QJsonValue amount = body.value("amount");
    if (amount.isUndefined() || amount.isNull()) {
        return refuse("amount_required", "amount");
    }
    // An amount sent as text, such as "5000", fails here, and so does 1500.5. A number written as
    // 5000.0 is whole and passes.
    if (!amount.isDouble() || amount.toDouble() != std::trunc(amount.toDouble())) {
        return refuse("amount_invalid", "amount");
    }
    if (amount.toInteger() < kDevDepositMin) {
        return refuse("amount_min", "amount");
    }
    if (amount.toInteger() > kDevDepositMax) {
        return refuse("amount_max", "amount");
    }
    const QJsonValue bankId = body.value("bank_id");
    if (bankId.isUndefined() || bankId.isNull() || bankId.toString().isEmpty()) {
        return refuse("bank_id_required", "bank_id");
    }
    if (!bankId.isString()) {
        return refuse("bank_id_invalid", "bank_id");
    }
    const DevDepositBank* bank = devDepositBank(bankId.toString());
    if (!bank) {
        return refuse("bank_not_found", "bank_id");
    }
    // The digital wallet is in the bank list the app receives but ends here, so this error can be
    // tried with a real choice.
    if (QLatin1String(bank->type) != QLatin1String("bank_transfer")) {
        return refuse("deposit_bank_not_supported", "bank_id");
    }
    const QString dateText = body.value("transfer_date").toString();
    if (dateText.isEmpty()) {
        return refuse("transfer_date_required", "transfer_date");
    }
    const QDate date = QDate::fromString(dateText, Qt::ISODate);
    if (!date.isValid()) {
        return refuse("transfer_date_invalid", "transfer_date");
    }
    // Today is still allowed, judged by the local date of the machine that runs the backend.
    if (date > QDate::currentDate()) {
        return refuse("transfer_date_future", "transfer_date");
    }
    const QString slip = body.value("slip").toString();
    if (slip.isEmpty()) {
        return refuse("slip_required", "slip");
    }
    // The slip is the key of an earlier upload, not the picture itself, so the upload has to be
    // finished before the top-up is filed.
    const DevUploads::Stored* stored = DevUploads::of(backend).stored(slip);
    if (!stored) {
        return refuse("slip_invalid", "slip");
    }
    // A just-finished upload is not registered yet, as on the real server.
    const QDateTime written = QFileInfo(stored->path).lastModified();
    if (written.isValid() &&
        written.msecsTo(QDateTime::currentDateTime()) < kDevDepositSlipSettleMs) {
        return refuse("deposit_slip_not_claimable", "slip");
    }
    return std::nullopt;
}

} // namespace

// Registers the routes once. The handlers hold the world through a shared pointer, which keeps the
// wallets alive after this function returns.
void seedDeposit(FakeBackend& backend) {
    auto world = std::make_shared<DevDepositWorld>(backend);
    // Captured as a plain pointer by the handlers that read uploads or push events, so the backend
    // must live as long as they can be called.
    FakeBackend* server = &backend;

    backend.on("GET", QStringLiteral("/dev-files/deposit-slip.png"), [](const FakeHttpRequest&) {
        // Drawn on the first request for it and reused after that.
        static const QByteArray png = devDepositSlipPng();
        return FakeHttpReply::bytes(200, png, "image/png");
    });

    backend.on(
        "GET", QStringLiteral("/subscription/banks"), [world](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            // The list is the same for each company, but the call still demands sign-in and a
            // current company. It also seeds that company's wallet if this is its first request.
            if (!world->walletFor(request, &failure)) {
                return failure;
            }
            QJsonArray rows;
            int order = 0;
            for (const DevDepositBank& bank : kDevDepositBanks) {
                rows.append(QJsonObject{{"id", QString::fromLatin1(bank.id)},
                                        {"code", QString::fromLatin1(bank.code)},
                                        {"name", QString::fromLatin1(bank.name)},
                                        {"type", QString::fromLatin1(bank.type)},
                                        {"account_number", QString::fromLatin1(bank.account)},
                                        {"sort_order", ++order}});
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        });

    backend.on("GET", QStringLiteral("/deposit/balance"), [world](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        DevDepositWallet* wallet = world->walletFor(request, &failure);
        if (!wallet) {
            return failure;
        }
        return FakeHttpReply::json(
            200, QJsonObject{{"data", QJsonObject{{"balance", QString::number(wallet->balance) +
                                                                  QStringLiteral(".00")},
                                                  {"currency", "MMK"}}}});
    });

    backend.on(
        "GET", QStringLiteral("/deposit/transactions"), [world](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            DevDepositWallet* wallet = world->walletFor(request, &failure);
            if (!wallet) {
                return failure;
            }
            // Decodes percent escapes and trims spaces, so a search box holding only blanks counts
            // as no search.
            const auto value = [&request](const char* key) {
                return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded)
                    .trimmed();
            };
            const QString type = value("type");
            const QString search = value("search");
            // Text that is missing or not a date gives an invalid date, which leaves that end of
            // the range open.
            const QDate start = QDate::fromString(value("start_date"), Qt::ISODate);
            const QDate end = QDate::fromString(value("end_date"), Qt::ISODate);
            QJsonArray rows;
            for (const DevDepositRow& row : wallet->rows) {
                // Counts the grant as a top-up, so "topup" means all money coming in. A type other
                // than "topup" or "expense" filters nothing.
                const bool topUp = row.entryType != QLatin1String("expense");
                if ((type == QLatin1String("topup") && !topUp) ||
                    (type == QLatin1String("expense") && topUp)) {
                    continue;
                }
                if (!search.isEmpty() && !row.description.contains(search, Qt::CaseInsensitive) &&
                    !row.id.contains(search, Qt::CaseInsensitive)) {
                    continue;
                }
                // Compares whole local days with both ends included: the same start and end date
                // give the rows of that one day.
                const QDate day = row.createdAt.date();
                if ((start.isValid() && day < start) || (end.isValid() && day > end)) {
                    continue;
                }
                rows.append(devDepositRowJson(row));
            }
            return devDepositPage(rows, value("page").toInt(), value("per_page").toInt());
        });

    backend.on("GET", QStringLiteral("/deposit/requests"), [world](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        DevDepositWallet* wallet = world->walletFor(request, &failure);
        if (!wallet) {
            return failure;
        }
        const QString status = request.query.queryItemValue(QStringLiteral("status"));
        QJsonArray rows;
        for (const DevDepositRequest& r : wallet->requests) {
            // The status must match exactly; an unknown one gives an empty page, not an error.
            if (status.isEmpty() || r.status == status) {
                rows.append(devDepositRequestJson(r));
            }
        }
        return devDepositPage(rows, request.query.queryItemValue(QStringLiteral("page")).toInt(),
                              request.query.queryItemValue(QStringLiteral("per_page")).toInt());
    });

    backend.on("GET", QStringLiteral("/deposit/requests/{id}"),
               [world](const FakeHttpRequest& request) {
                   FakeHttpReply failure;
                   DevDepositWallet* wallet = world->walletFor(request, &failure);
                   if (!wallet) {
                       return failure;
                   }
                   // Searches only the caller's current company, so the id of another company's
                   // request gives the same 404 as one that does not exist.
                   for (const DevDepositRequest& r : wallet->requests) {
                       if (r.id == request.param("id")) {
                           return FakeHttpReply::json(
                               200, QJsonObject{{"data", devDepositRequestJson(r)}});
                       }
                   }
                   return DevAccounts::error(404, QStringLiteral("company_deposit_not_found"));
               });

    backend.on("POST", QStringLiteral("/deposit"), [world, server](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        DevDepositWallet* wallet = world->walletFor(request, &failure);
        if (!wallet) {
            return failure;
        }
        const QJsonObject body = request.jsonObject();
        // Must run before the request is built, since the lines below rely on a valid date, a
        // known bank and an existing upload.
        if (std::optional<FakeHttpReply> refusal = devDepositRefusal(*server, body)) {
            printLine(QStringLiteral("DEPOSIT refused: %1")
                          .arg(QString::fromUtf8(refusal->body).left(120)));
            return *refusal;
        }
        DevDepositRequest r;
        r.id = QStringLiteral("dep-%1").arg(wallet->nextId);
        r.invoiceNo = QStringLiteral("INV-DEV-%1").arg(wallet->nextId, 4, 10, QLatin1Char('0'));
        ++wallet->nextId;
        r.amount = body.value("amount").toInteger();
        r.status = QStringLiteral("pending_verification");
        r.bankId = body.value("bank_id").toString();
        r.transferDate = QDate::fromString(body.value("transfer_date").toString(), Qt::ISODate);
        // The stored upload is used without a null test because devDepositRefusal has just found
        // it under the same key.
        r.slipUrl = DevUploads::of(*server).stored(body.value("slip").toString())->url;
        r.createdAt = QDateTime::currentDateTime();
        // Goes to the front to keep the list newest first. The balance and the ledger stay as they
        // are until the request is approved.
        wallet->requests.prepend(r);
        printLine(QStringLiteral("DEPOSIT filed %1: %2 Ks").arg(r.id).arg(r.amount));
        return FakeHttpReply::json(201, QJsonObject{{"data", devDepositRequestJson(r)}});
    });

    // {"id": <request id> (default: the newest pending), "action": "approve" or "reject",
    //  "reason": <text>}
    backend.on(
        "POST", QStringLiteral("/debug/deposits"), [world, server](const FakeHttpRequest& request) {
            // This route has no sign-in and reaches the wallets of all companies seeded so far, so
            // the caller's address is checked before the body is read.
            if (!request.peerAddress.isLoopback()) {
                return DevAccounts::error(403,
                                          QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
            }
            const QJsonObject body = request.jsonObject();
            const QString id = body.value("id").toString();
            // Anything but "reject" approves, including a missing action.
            const bool approve = body.value("action").toString() != QLatin1String("reject");
            for (auto it = world->wallets().begin(); it != world->wallets().end(); ++it) {
                DevDepositWallet& wallet = it.value();
                // Settles the first match and returns, so one call never settles two requests. In
                // each wallet the newest requests come first; the order of the companies is that
                // of the hash, so give an id when several have pending requests.
                for (DevDepositRequest& r : wallet.requests) {
                    if (r.status != QLatin1String("pending_verification") ||
                        (!id.isEmpty() && r.id != id)) {
                        continue;
                    }
                    const QString channel = QStringLiteral("private-deposit.") + it.key();
                    if (approve) {
                        r.status = QStringLiteral("approved");
                        r.approvedAt = QDateTime::currentDateTime();
                        r.transactionNo = QStringLiteral("TXN-%1").arg(r.id);
                        // The balance and the ledger row change together: approving 300000 adds
                        // 300000 to the balance and puts a top-up row of the same amount first.
                        // The row carries the request's id as its source, so the app can open the
                        // receipt.
                        wallet.balance += r.amount;
                        wallet.rows.prepend(
                            {QStringLiteral("txn-%1").arg(r.id), QStringLiteral("topup"),
                             QStringLiteral("Bank transfer top-up"), r.amount, r.approvedAt, r.id});
                    } else {
                        r.status = QStringLiteral("rejected");
                        // The default applies when the reason is missing or not text. An empty
                        // reason is kept, and is then sent as null.
                        r.rejectReason = body.value("reason").toString(
                            QStringLiteral("The slip could not be verified."));
                    }
                    // Pushed only after the request, ledger and balance are updated, so an app
                    // that reloads on the event gets the new state.
                    server->pushEvent(channel,
                                      approve ? QStringLiteral("DepositApproved")
                                              : QStringLiteral("DepositRejected"),
                                      QJsonObject{{"data", devDepositRequestJson(r)}});
                    // A rejection moves no money, so only an approval sends this second event. Its
                    // balance is a plain number, while "/deposit/balance" answers with decimal
                    // text.
                    if (approve) {
                        server->pushEvent(channel, QStringLiteral("BalanceUpdated"),
                                          QJsonObject{{"balance", wallet.balance}});
                    }
                    printLine(QStringLiteral("DEPOSIT debug: %1 %2").arg(r.id, r.status));
                    return FakeHttpReply::json(200,
                                               QJsonObject{{"data", devDepositRequestJson(r)}});
                }
            }
            // Reached when the id is unknown, the request is already settled, or its company's
            // wallet has not been seeded yet because nobody has asked for it.
            return DevAccounts::error(404, QStringLiteral("No pending deposit."));
        });
}
