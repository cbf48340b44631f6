/*
 * Serves token usage answers from a still backend and saves pictures of the usage page, a member's
 * sheet and the policy page. The answers are registered and the data source invalidated before the
 * first page opens, since the pages load through it. The preview picture is written first, from a
 * frame of its own. The looks then share the app's window and container, and pages are popped and
 * deleted between steps so that none stays behind in the next picture. The last shots use a
 * separate narrow window and an applied policy.
 */
#include "token_usage_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/common_button.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "core/session/app_keys.h"
#include "features/token_management/presentation/pages/token_policy_page.h"
#include "features/token_management/presentation/pages/token_usage_page.h"
#include "features/token_management/presentation/providers/token_policy_notifier.h"
#include "features/token_management/presentation/providers/token_usage_list_notifier.h"
#include "features/token_management/presentation/providers/token_usage_providers.h"
#include "features/token_management/presentation/widgets/member_token_usage_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/assets/asset_resolver.h"
#include "shared/theme/theme_controller.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>
#include <tuple>

namespace {

// One member as the answers describe it. The department may be null, which the row builder checks;
// the other texts must be set. The list of usages may be empty.
struct StillTokenMember {
    const char* id;
    const char* name;
    const char* role;
    const char* department;
    // provider, total (negative: unlimited), used
    QList<std::tuple<const char*, qint64, qint64>> usages;
};

// Built once, on the first call, and shared by reference, so the served rows and the row count
// awaited by the pictures cannot differ. The rows cover the cases the table must draw: below the
// limit, near it (190000 of 200000), above it (62000 of 50000), unlimited, a limit of 0 with 5
// used, and no usage at all.
const QList<StillTokenMember>& stillTokenMembers() {
    static const QList<StillTokenMember> members = {
        {"u1",
         "Aung Min",
         "Sales Manager",
         "Sales",
         {{"chatgpt", 100000, 45000}, {"claude", 100000, 30000}}},
        {"u2", "Aye Aye Khaing", "Accountant", "Finance", {{"gemini", 200000, 190000}}},
        {"u3", "Thida Win", "Operations Lead", "Operations", {{"chatgpt", 50000, 62000}}},
        {"u4",
         "Kyaw Zin Htet",
         "Owner",
         nullptr,
         {{"chatgpt", -1, 1250000}, {"claude", 500000, 120000}}},
        {"u5", "Su Mon", "Designer", "Marketing", {}},
        {"u6", "Ko Ko Naing", "Engineer", "Engineering", {{"deepseek", 80000, 12000}}},
        {"u7", "Hnin Ei Phyu", "Sales Executive", "Sales", {{"chatgpt", 60000, 43000}}},
        {"u8", "Zaw Lin Oo", "Engineer", "Engineering", {{"claude", 0, 5}}},
        {"u9", "May Thu Kyaw", "HR Officer", "Operations", {{"gemini", 40000, 8000}}},
        {"u10", "Nay Lin Aung", "Engineer", "Engineering", {{"mimo", 90000, 81500}}},
        {"u11", "Ei Mon Kyaw", "Marketing Lead", "Marketing", {{"chatgpt", 120000, 30500}}},
        {"u12", "Htet Aung", "Driver", "Operations", {{"deepseek", 20000, 1500}}},
        {"u13", "Khin Myo Thu", "Cashier", "Finance", {{"gemini", 30000, 22800}}},
        {"u14", "Min Thant", "Engineer", "Engineering", {{"claude", -1, 86000}}},
        {"u15", "Phyo Wai", "Sales Executive", "Sales", {{"chatgpt", 60000, 9000}}},
    };
    return members;
}

QJsonObject stillTokenRow(const StillTokenMember& member) {
    QJsonArray usages;
    for (const auto& [provider, total, used] : member.usages) {
        QJsonObject usage{{"provider", provider}, {"used", used}};
        // Unlimited is sent as a JSON null, not as a negative number. A total of 0 stays 0, so it
        // remains different from unlimited.
        usage.insert("total", total < 0 ? QJsonValue() : QJsonValue(total));
        usages.append(usage);
    }
    // The part before the @ is the name in lower case without its spaces: "Aung Min" gives
    // "aungmin".
    QString email = QString::fromLatin1(member.name).toLower();
    email.remove(u' ');
    return QJsonObject{
        {"user", QJsonObject{{"id", member.id},
                             {"name", member.name},
                             {"email", email + QStringLiteral("@goldenlotus.mm")}}},
        {"role", member.role},
        {"department", member.department ? QJsonValue(member.department) : QJsonValue()},
        {"usages", usages}};
}

// 30 days of a member's use, ending today: busier on weekdays.
QJsonArray stillConsumption() {
    QJsonArray days;
    const QDate today = QDate::currentDate();
    // Counts down from 29 days ago to today, so the array has 30 entries with the oldest first.
    for (int i = 29; i >= 0; --i) {
        const QDate day = today.addDays(-i);
        const int weekday = day.dayOfWeek();
        // Saturday and Sunday are 6 and 7 in Qt. Weekends give 400 to 670 tokens and weekdays 1800
        // to 3880. For i = 1 on a weekday, 7 % 9 is 7, so 1800 + 260 * 7 = 3620. The figures are
        // not random, but they shift with the day of the run.
        const qint64 tokens = weekday >= 6 ? 400 + 90 * (i % 4) : 1800 + 260 * ((i * 7) % 9);
        days.append(QJsonObject{{"date", day.toString(Qt::ISODate)}, {"tokens", tokens}});
    }
    return days;
}

void serveTokenUsage(StillBackend& backend) {
    QJsonArray rows;
    for (const StillTokenMember& member : stillTokenMembers()) {
        rows.append(stillTokenRow(member));
    }
    // The meta data tells of 40 members at 15 a page, which makes three pages. The rows are the
    // first page, so their number should stay equal to per_page.
    backend.serveJson("/token-usage/members", QJsonObject{{"data", rows},
                                                          {"meta", QJsonObject{{"current_page", 1},
                                                                               {"last_page", 3},
                                                                               {"per_page", 15},
                                                                               {"total", 40}}}});
    // Only the first member gets a detail and a consumption answer, so the sheet has to be opened
    // for that one.
    const StillTokenMember& shown = stillTokenMembers().first();
    const QByteArray detail = QByteArrayLiteral("/token-usage/members/") + shown.id;
    backend.serveJson(detail, QJsonObject{{"data", stillTokenRow(shown)}});
    backend.serveJson(detail + "/consumption", QJsonObject{{"data", stillConsumption()}});
}

// The page's table filled with the members.
bool tableFilled(const QPointer<TokenUsagePage>& page) {
    // The guarded pointer turns null when the page is deleted, so a wait on this ends in false
    // instead of reading a dead page. The model must hold exactly the served rows; a half-filled
    // or empty table does not count.
    return page && page->table() &&
           page->table()->view()->model()->rowCount() == stillTokenMembers().size();
}

// The token usage page as the settings pane frames it, light and in English, at twice the
// size the policy preview's screenshot box (466.4 × 293) shows it.
bool saveTokenPolicyPreviewShot(ProviderContainer& container) {
    const QString dir = AssetResolver::assetsDir();
    if (dir.isEmpty()) {
        return false;
    }
    // Set before the surface colour is read below, or the frame could get the dark one.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    // A top-level widget on the stack. The layout makes the page its child, so the page is
    // destroyed with the frame on return.
    QWidget frame;
    frame.setAutoFillBackground(true);
    QPalette palette = frame.palette();
    palette.setColor(QPalette::Window, ThemeController::themeOf(&frame).colorScheme.surface);
    frame.setPalette(palette);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(24, 20, 24, 20);
    QPointer<TokenUsagePage> page = new TokenUsagePage(container, true);
    layout->addWidget(page);
    // Four thirds of the saved size: 1244 * 3 / 4 is 933, and 782 * 3 / 4 is 586.5, cut to 586.
    // That in turn is twice the 466.4 × 293 box, rounded.
    frame.resize(1244, 782);
    // No caret or focus ring in the search field.
    frame.setFocusPolicy(Qt::StrongFocus);
    frame.show();
    frame.setFocus();
    settleUntil([&page] { return tableFilled(page); }, 3000);
    settleFor(300);
    // The ratio is ignored because the two sizes differ slightly in shape, and the file must be
    // exactly 933 × 586. Scaling works on image pixels, so a high-density screen gives the same
    // size.
    const QImage shot =
        frame.grab().toImage().scaled(933, 586, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    frame.hide();
    // Written into the assets directory itself, over the picture from the run before.
    const QString path = QDir(dir).filePath(QStringLiteral("images/token_policy_preview.png"));
    if (!shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

// Returns false at once without a navigator. A later failure is remembered in the result while the
// remaining pictures are still taken.
bool saveTokenUsageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    serveTokenUsage(backend);
    // The client was built against the address the tool starts with.
    container.invalidate(tokenUsageRemoteDatasourceProvider);

    bool ok = saveTokenPolicyPreviewShot(container);
    // Objects given to deleteLater go only when their event is delivered. Sending those events by
    // hand removes the old widgets now, before the next page is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        const QString suffix = look.suffix();

        QPointer<TokenUsagePage> usage = new TokenUsagePage(container, false);
        navigator->push(new PageRoute(usage));
        // The wait stands before the old result, so it runs even after an earlier failure. If the
        // table does not fill in time, the picture is still saved but the run reports false.
        ok = settleUntil([&usage] { return tableFilled(usage); }, 3000) && ok;
        settleFor(300);
        ok = save(window, QStringLiteral("token_usage_page") + suffix) && ok;
        if (usage) {
            // Started but not awaited: the code must go on to take the picture while the sheet is
            // open. The task is kept until the end of this block.
            QCoro::Task<void> sheet = MemberTokenUsageSideSheet::open(
                usage, container, container.read(tokenUsageListProvider).state().members.value(0));
            Q_UNUSED(sheet);
            settleUntil(
                [&window] {
                    // Looks for the consumption title by object name and not just for the sheet,
                    // because the sheet can be there before its consumption section is.
                    auto* open = window.findChild<MemberTokenUsageSideSheet*>();
                    return open && open->findChild<QWidget*>(
                                       QStringLiteral("memberTokenUsageConsumptionTitle"));
                },
                3000);
            settleFor(400);
            ok = save(window, QStringLiteral("token_usage_member_sheet") + suffix) && ok;
        }
        navigator->popUntilFirst();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settleFor(100);

        QPointer<TokenPolicyPage> policy = new TokenPolicyPage(container, false);
        navigator->push(new PageRoute(policy));
        settleFor(400);
        // The guarded pointer is checked first, so a page that has gone counts as a failure and no
        // picture of whatever lies below it is saved.
        ok = policy && save(window, QStringLiteral("token_policy_page") + suffix) && ok;
        // The other policy chosen: its picture, "Connect" on.
        container.read(tokenPolicyProvider)
            .selectMode(QString::fromLatin1(TokenPolicyState::limited));
        settleFor(300);
        ok = policy && save(window, QStringLiteral("token_policy_page_limited") + suffix) && ok;
        navigator->popUntilFirst();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settleFor(100);
    }
    // A narrow window: the cards alone, "Connect" across the width.
    for (const bool myanmar : {false, true}) {
        // Made here because only the light theme is wanted, in both languages. The suffix still
        // follows the same naming as the other pictures.
        const ShotLook look{AppThemeMode::light, myanmar};
        look.apply(app);
        // A window of its own, destroyed at the end of each round, so the app's window keeps its
        // size.
        Navigator narrow;
        narrow.resize(420, 800);
        narrow.setHome(new TokenPolicyPage(container, false));
        narrow.show();
        settleFor(300);
        container.read(tokenPolicyProvider)
            .selectMode(QString::fromLatin1(TokenPolicyState::limited));
        settleFor(200);
        ok = save(narrow, QStringLiteral("token_policy_page_narrow") + look.suffix()) && ok;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The picture below has "light_en" fixed in its name, so theme and language must match it
    // here.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());

    // An apply, announced (the next module's clock takes the toast down).
    auto* applied = new TokenPolicyPage(container, false);
    navigator->push(new PageRoute(applied));
    settleFor(300);
    // applyPolicy takes no argument, so the choice has to be in the notifier before the call.
    container.read(tokenPolicyProvider).selectMode(QString::fromLatin1(TokenPolicyState::limited));
    container.read(tokenPolicyProvider).applyPolicy();
    settleFor(400);
    ok = save(window, QStringLiteral("token_policy_applied_light_en")) && ok;
    navigator->popUntilFirst();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settleFor(100);
    return ok;
}
