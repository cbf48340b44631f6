/*
 * Puts the deposit screens on the window with canned data and passes each to the caller's save
 * function. Both entry points take the current navigator, load the backend with answers,
 * invalidate the datasource providers so the clients are built anew, then push pages in four looks
 * of theme and language. The settle calls between a push and its picture give requests and layout
 * time to finish. One ok flag gathers the results, and a failed picture does not stop the later
 * ones. Theme and locale are shared by the whole app and go back to light English after the looks.
 */
#include "deposit_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/session/app_keys.h"
#include "features/deposit/presentation/offered/deposit_flow_routes.h"
#include "features/deposit/presentation/offered/deposit_result_page.h"
#include "features/deposit/presentation/offered/deposit_waiting_page.h"
#include "features/deposit/presentation/pages/deposit_checkout_page.h"
#include "features/deposit/presentation/pages/deposit_money_page.h"
#include "features/deposit/presentation/pdf/deposit_receipt_pdf_builder.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "features/deposit/presentation/widgets/bank_provider_chip.h"
#include "features/deposit/presentation/widgets/deposit_bank_picker.h"
#include "features/deposit/presentation/widgets/deposit_request_detail_sheet.h"
#include "features/deposit/presentation/widgets/payment_error_dialog.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_scope.h"
#include "l10n/texts/deposit_texts.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/page_pusher.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// The id is sent as the code too. The account is free text, so it can carry the holder's name
// after the number.
QJsonObject stillBank(const char* id, const char* name, const char* type, const char* account) {
    return QJsonObject{
        {"id", id}, {"code", id}, {"name", name}, {"type", type}, {"account_number", account}};
}

// A phone's picture of a transfer receipt, to stand for the member's slip.
QString stillSlip() {
    // The path is fixed: each call overwrites the picture of the one before, and both entry points
    // use the same file.
    const QString path = QDir::temp().filePath(QStringLiteral("kbz-transfer-slip.png"));
    QImage slip(360, 560, QImage::Format_RGB32);
    slip.fill(QColor(0xF4, 0xF6, 0xFB));
    QPainter painter(&slip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1D, 0x4E, 0xD8));
    painter.drawRect(0, 0, 360, 120);
    painter.setBrush(Qt::white);
    // The card starts at y 80 and the blue band ends at 120, so the card has to be painted after
    // the band to lie over it.
    painter.drawRoundedRect(QRectF(24, 80, 312, 440), 18, 18);
    painter.setBrush(QColor(0x22, 0xC5, 0x5E));
    painter.drawEllipse(QRectF(150, 104, 60, 60));
    painter.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({{165, 134}, {176, 145}, {196, 124}}));
    QFont font(QStringLiteral("DejaVu Sans"));
    // The painter keeps its own copy of the font, so each change of size or weight below needs
    // another setFont() to take effect.
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x11, 0x18, 0x27));
    painter.drawText(QRectF(24, 180, 312, 30), Qt::AlignCenter,
                     QStringLiteral("Transfer Successful"));
    font.setPixelSize(30);
    painter.setFont(font);
    painter.drawText(QRectF(24, 220, 312, 40), Qt::AlignCenter, QStringLiteral("50,000 MMK"));
    font.setBold(false);
    font.setPixelSize(15);
    painter.setFont(font);
    const char* rows[][2] = {{"To", "Shwe Pyi Trading"},
                             {"Account", "0123 4567 8901"},
                             {"Date", "02 Mar 2026"},
                             {"Transaction No.", "KBZ2603020917"}};
    // The rows start at 300, 344, 388 and 432, and the last ends at 456, inside the card's lower
    // edge at 520. A fifth row would end at 500 and still fit; a sixth would not.
    int y = 300;
    for (const auto& row : rows) {
        painter.setPen(QColor(0x6B, 0x72, 0x80));
        painter.drawText(QRectF(48, y, 140, 24), Qt::AlignLeft, QString::fromLatin1(row[0]));
        painter.setPen(QColor(0x11, 0x18, 0x27));
        painter.drawText(QRectF(168, y, 144, 24), Qt::AlignRight, QString::fromLatin1(row[1]));
        y += 44;
    }
    painter.end();
    slip.save(path);
    return path;
}

// Makes the tail of a picture's name: dark with Myanmar gives "_dark_my", light with English
// "_light_en". Without it the four looks would save under the same name.
QString lookName(AppThemeMode mode, bool myanmar) {
    return (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
           (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
}

} // namespace

// Returns false at once if no navigator is attached, and otherwise true only if each check and
// picture succeeded. A full run makes 22 pictures: five in each of four looks, then two in light
// English. A return added after the hold on uploads would have to release it as well.
bool saveDepositShots(QWidget& window, MyApp& app, ProviderContainer& container,
                      StillBackend& backend,
                      const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // Three of these four entries are of type bank_transfer and one is digital. The two checks of
    // the chip count below expect three, so they have to change together with this list.
    backend.serveJson(
        "/subscription/banks",
        QJsonObject{
            {"data", QJsonArray{stillBank("bank-kbz", "KBZ Bank", "bank_transfer",
                                          "0123 4567 8901 · Shwe Pyi Trading"),
                                stillBank("wallet-kpay", "KBZPay", "digital", "09 4500 12345"),
                                stillBank("bank-aya", "AYA Bank", "bank_transfer",
                                          "2001 3004 5566 · Shwe Pyi Trading"),
                                stillBank("bank-cb", "CB Bank", "bank_transfer",
                                          "0087 6000 1122 · Shwe Pyi Trading")}}});
    backend.serveJson(
        "/deposit/requests/dep-4",
        QJsonObject{{"data", QJsonObject{{"id", "dep-4"},
                                         {"amount", 50000},
                                         {"status", "pending_verification"},
                                         {"bank", QJsonObject{{"name", "KBZ Bank"}}}}}});
    // The slip stays "uploading" in the pictures.
    backend.hold("/api/uploads");
    // The clients were built against the address the tool starts with.
    container.invalidate(depositRemoteDatasourceProvider);
    container.invalidate(paymentProviderRemoteDatasourceProvider);
    // Painted once; each filled checkout reuses the path.
    const QString slip = stillSlip();

    // Reads the page back from the navigator's top route and gives nullptr if that is not a
    // checkout page. The pointer is borrowed: it must not be used after close().
    const auto openCheckout = [&](bool filled) -> DepositCheckoutPage* {
        DepositFlowRoutes::openCheckout(navigator, container);
        auto* route = qobject_cast<PageRoute*>(navigator->currentRoute());
        auto* page = route ? qobject_cast<DepositCheckoutPage*>(route->page()) : nullptr;
        if (!page) {
            return nullptr;
        }
        // The chips depend on the served banks. If they are not there after three seconds the code
        // goes on, and the caller's own count then fails the picture.
        settleUntil([page] { return page->bankPicker()->chips().size() == 3; }, 3000);
        if (filled) {
            // Fills the form through its notifier instead of by clicks. The draft lives in the
            // container, not in the page.
            DepositCheckoutNotifier& draft = container.read(depositCheckoutProvider);
            draft.selectPreset(50000);
            // Counted from the real date, so the date in the picture changes with the day of the
            // run.
            draft.setTransferDate(QDate::currentDate().addDays(-1));
            // Not awaited: uploads are held until the end of the function, so waiting here would
            // block the pictures that are meant to show the upload under way.
            QCoro::Task<void> uploading = draft.setSlipFile(slip);
            Q_UNUSED(uploading);
        }
        settleFor(300);
        return page;
    };
    // Until the pages are gone, so the next one starts from a fresh draft.
    const auto close = [&] {
        // Gathered before the pop, because popped routes can no longer be reached through the
        // navigator. Each QPointer turns null when its page is destroyed, which the wait below
        // tests. The first route stays and is left out; with nothing above it the list is empty
        // and the wait ends at once.
        QList<QPointer<QObject>> pages;
        for (Route* route : navigator->routes()) {
            if (auto* shown = qobject_cast<PageRoute*>(route);
                shown && route != navigator->routes().first()) {
                pages.append(shown->page());
            }
        }
        navigator->popUntilFirst();
        // The tool runs outside an event loop, where deleteLater() waits for this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settleUntil(
            [&pages] {
                return std::all_of(pages.begin(), pages.end(),
                                   [](const QPointer<QObject>& page) { return page.isNull(); });
            },
            3000);
        settleFor(50);
    };

    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    for (const auto& [mode, myanmar] : looks) {
        // Theme and locale are set before a page is pushed, so the page is built in its look from
        // the start.
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        const QString look = lookName(mode, myanmar);

        DepositCheckoutPage* page = openCheckout(true);
        // The old value of ok stands last so that save() still runs after an earlier failure. A
        // missing page or a wrong chip count skips this picture and turns ok false.
        ok = page && page->bankPicker()->chips().size() == 3 &&
             save(window, QStringLiteral("deposit_checkout") + look) && ok;
        // The slip panel, further down: the picture of the slip while it goes up.
        if (auto* scroll = page ? page->findChild<QScrollArea*>() : nullptr) {
            // The maximum is only right once the page has been laid out, which the wait in
            // openCheckout() allows for.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            settleFor(100);
            ok = save(window, QStringLiteral("deposit_checkout_slip") + look) && ok;
        }
        close();

        // The id has to match the request served at the top; its status is still pending, as the
        // waiting page needs.
        DepositFlowRoutes::push(navigator,
                                new DepositWaitingPage(container, QStringLiteral("dep-4")),
                                QString::fromLatin1(DepositFlowRoutes::waiting));
        settleFor(300);
        ok = save(window, QStringLiteral("deposit_waiting") + look) && ok;
        close();

        // The outcome is handed straight to the page rather than read from a served request. The
        // last field is the reason for a refusal, so it stays empty on success.
        const DepositReceipt receipts[] = {
            {DepositOutcome::success, 50000, QStringLiteral("KBZ Bank"), std::nullopt},
            {DepositOutcome::failed, 50000, QStringLiteral("KBZ Bank"),
             QStringLiteral("The slip's amount does not match the top-up.")}};
        for (const DepositReceipt& receipt : receipts) {
            DepositFlowRoutes::push(navigator, new DepositResultPage(container, receipt),
                                    QString::fromLatin1(DepositFlowRoutes::result));
            settleFor(300);
            // Anything but success is saved under the failed name, so a third outcome in the list
            // would overwrite that picture.
            ok = save(window, (receipt.outcome == DepositOutcome::success
                                   ? QStringLiteral("deposit_result_success")
                                   : QStringLiteral("deposit_result_failed")) +
                                  look) &&
                 ok;
            close();
        }
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());

    // The empty form, and the dialog of a refusal over it.
    DepositCheckoutPage* page = openCheckout(false);
    ok = page && save(window, QStringLiteral("deposit_checkout_empty_light_en")) && ok;
    if (page) {
        // Not awaited, since the picture needs the dialog still open. It is opened on the page, so
        // close() has to wait until the picture is taken.
        QCoro::Task<void> telling =
            showPaymentErrorDialog(page, QStringLiteral("deposit_slip_not_claimable"), {});
        Q_UNUSED(telling);
        settleFor(300);
        ok = save(window, QStringLiteral("deposit_payment_error_light_en")) && ok;
    }
    close();
    // Released only after the last page is closed, so that no upload finishes while a checkout is
    // on show. The short wait lets the freed requests run.
    backend.release("/api/uploads");
    settleFor(100);
    return ok;
}

namespace {

// Amounts are signed, with money spent below zero, and travel as text with two decimals: -12500
// becomes "-12500.00". The time is 09:15 local, counted back in days from today and sent in UTC.
QJsonObject stillLedgerRow(int n, const char* type, const char* description, qint64 amount,
                           int daysAgo, const char* source = nullptr) {
    QJsonObject row{{"id", QStringLiteral("txn-%1").arg(n)},
                    {"entry_type", type},
                    {"description", description},
                    {"amount", QString::number(amount) + QStringLiteral(".00")},
                    {"created_at", QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(9, 15))
                                       .toUTC()
                                       .toString(Qt::ISODate)}};
    // Without a source the key is left out altogether, not sent as null.
    if (source) {
        row.insert("source_id", source);
    }
    return row;
}

// The status decides the extra fields: approved adds an approval time and a transaction number,
// rejected adds a reason, and other values add nothing.
QJsonObject stillRequest(const char* id, const char* invoice, qint64 amount, const char* status,
                         const char* bank, int daysAgo) {
    const QDateTime created(QDate::currentDate().addDays(-daysAgo), QTime(10, 30));
    QJsonObject json{{"id", id},
                     {"invoice_no", invoice},
                     {"amount", amount},
                     {"status", status},
                     {"bank", QJsonObject{{"name", bank}}},
                     {"transfer_date", created.date().toString(Qt::ISODate)},
                     {"created_at", created.toUTC().toString(Qt::ISODate)}};
    if (QLatin1String(status) == QLatin1String("approved")) {
        // 5400 seconds are 90 minutes, so a request made at 10:30 is approved at 12:00 the same
        // day.
        json.insert("approved_at", created.addSecs(5400).toUTC().toString(Qt::ISODate));
        json.insert("transaction_no", QStringLiteral("KBZ-TXN-778812"));
    }
    if (QLatin1String(status) == QLatin1String("rejected")) {
        json.insert("reject_reason", "The slip does not show the transfer amount.");
    }
    return json;
}

// The answer always claims to be page 1. The counts are not worked out from the rows, so callers
// must keep them consistent: 28 entries at 6 a page make 5 pages, and 14 at 10 make 2.
QJsonObject stillPage(const QJsonArray& rows, int lastPage, int perPage, int total) {
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", 1},
                                            {"last_page", lastPage},
                                            {"per_page", perPage},
                                            {"total", total}}}};
}

// The receipt as a reader shows it: the PDF rendered at twice 72 dpi on white.
QImage stillReceiptPicture(const QByteArray& pdf) {
    // Declared before the document so that it is destroyed after it; the document reads from this
    // device and must not outlive it.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    // Data that could not be loaded has no pages. The null image returned here is what the caller
    // counts as a failure.
    if (document.pageCount() < 1) {
        return {};
    }
    // The page size is in points, 72 to the inch. Doubled, a page of 595 by 842 points becomes
    // 1190 by 1684 pixels.
    const QSize size = (document.pagePointSize(0) * 2).toSize();
    QImage page = document.render(0, size);
    QImage shown(size, QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    painter.drawImage(0, 0, page);
    return shown;
}

} // namespace

// A full run makes 18 pictures: the page and three sheets in each of four looks, then the receipt
// in two languages. Like the function above, it returns false without a navigator.
bool saveDepositMoneyShots(QWidget& window, MyApp& app, ProviderContainer& container,
                           StillBackend& backend,
                           const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    backend.serveJson("/deposit/balance",
                      QJsonObject{{"data", QJsonObject{{"balance", "2450000.00"}}}});
    // Six rows, to match the page size of 6 given with them. The source of the first is dep-50,
    // the approved request served below.
    const QJsonArray rows{
        stillLedgerRow(1, "topup", "Bank transfer top-up", 500000, 0, "dep-50"),
        stillLedgerRow(2, "expense", "SMS fees", -12500, 1),
        stillLedgerRow(3, "expense", "AI tokens", -45000, 2),
        stillLedgerRow(4, "topup", "Bank transfer top-up", 300000, 4, "dep-51"),
        stillLedgerRow(5, "expense", "ADS token for the business page", -80000, 5),
        stillLedgerRow(6, "topup", "Welcome credit", 200000, 7),
    };
    backend.serveJson("/deposit/transactions", stillPage(rows, 5, 6, 28));
    const QJsonArray requests{
        stillRequest("dep-52", "INV-DEV-0052", 300000, "pending_verification", "CB Bank", 0),
        stillRequest("dep-50", "INV-DEV-0050", 500000, "approved", "KBZ Bank", 1),
        stillRequest("dep-49", "", 150000, "approved", "AYA Bank", 6),
        stillRequest("dep-48", "INV-DEV-0048", 75000, "rejected", "AYA Bank", 9),
    };
    backend.serveJson("/deposit/requests", stillPage(requests, 2, 10, 14));
    // Same values as the dep-50 row in the list, so the list and the detail agree; only the slip's
    // address is added.
    QJsonObject detail = stillRequest("dep-50", "INV-DEV-0050", 500000, "approved", "KBZ Bank", 1);
    // The base address is read from the environment, and the path after it must equal the one
    // served below or the slip will not load.
    detail.insert("slip_url", QString::fromUtf8(qgetenv("DEFAULT_URL")) +
                                  QStringLiteral("/still-files/deposit-slip.png"));
    backend.serveJson("/deposit/requests/dep-50", QJsonObject{{"data", detail}});
    QFile slipFile(stillSlip());
    slipFile.open(QIODevice::ReadOnly);
    backend.serveFile("/still-files/deposit-slip.png", slipFile.readAll(), "image/png");
    container.invalidate(depositRemoteDatasourceProvider);

    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        const QString look = lookName(mode, myanmar);
        // The QPointer turns null if the page is destroyed during a wait, so the checks below see
        // a lost page instead of a dangling pointer.
        QPointer<DepositMoneyPage> page = new DepositMoneyPage(container, false);
        pagePusher(navigator, page);
        settleFor(600);
        ok = page && save(window, QStringLiteral("deposit_money") + look) && ok;
        if (page) {
            page->openRequests();
            settleFor(600);
            ok = save(window, QStringLiteral("deposit_requests") + look) && ok;
            // Each sheet is popped before the next one opens, so a picture shows a single sheet
            // over the page.
            navigator->pop();
            settleFor(200);
            // Not awaited: the sheet has to stay open for its picture, and the pop below closes
            // it.
            QCoro::Task<void> detailShown =
                DepositRequestDetailSheet::open(page, container, QStringLiteral("dep-50"));
            Q_UNUSED(detailShown);
            settleFor(900);
            ok = save(window, QStringLiteral("deposit_request_detail") + look) && ok;
            navigator->pop();
            settleFor(200);
            page->openPolicy();
            settleFor(500);
            ok = save(window, QStringLiteral("deposit_policy") + look) && ok;
            navigator->pop();
            settleFor(200);
        }
        navigator->popUntilFirst();
        // Carries out the deletions that the pop put off, so the old page is gone before the next
        // look begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settleFor(100);
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());

    // The receipt of the approved request, as saved, in both languages.
    DepositRequest approved;
    // Filled by hand with the values of the served dep-50: transferred yesterday at 10:30,
    // approved 90 minutes later. A change to one belongs in the other, or the receipt and the
    // detail sheet would disagree.
    approved.id = QStringLiteral("dep-50");
    approved.invoiceNo = QStringLiteral("INV-DEV-0050");
    approved.amount = 500000;
    approved.status = DepositRequestStatus::approved;
    approved.bankName = QStringLiteral("KBZ Bank");
    approved.transferDate = QDateTime(QDate::currentDate().addDays(-1), QTime(10, 30));
    approved.createdAt = approved.transferDate;
    approved.approvedAt = approved.createdAt->addSecs(5400);
    approved.transactionNo = QStringLiteral("KBZ-TXN-778812");
    for (const bool myanmar : {false, true}) {
        // Made on the first pass and kept for the second. The receipt takes its language from
        // these texts, not from the app's locale, which stays English here.
        static const AppLocalizationsEn en;
        static const AppLocalizationsMy my;
        const auto built = runTask(
            DepositReceiptPdfBuilder::build(
                QStringLiteral("Golden Lotus Trading"),
                DepositReceiptTexts::of(myanmar ? my.depositTexts() : en.depositTexts()), approved),
            20000);
        // A receipt that was not built leaves the picture null, and the check below then fails
        // without saving.
        const QImage picture = built ? stillReceiptPicture(*built) : QImage();
        // save() takes a widget, so the picture goes into a label of exactly its size.
        QLabel shown;
        shown.setPixmap(QPixmap::fromImage(picture));
        shown.resize(picture.size());
        ok = !picture.isNull() &&
             save(shown, myanmar ? QStringLiteral("deposit_receipt_my")
                                 : QStringLiteral("deposit_receipt_en")) &&
             ok;
    }
    return ok;
}
