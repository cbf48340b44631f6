/*
 * Opens the real review page over a ticket and a comment held in memory, then saves it wide and
 * narrow, with the decision sheet added on the wide pass. Each look fills `shotDetail` in its
 * language and builds its own provider container, whose overrides replace the ticket's loader and
 * the comment repository. Pages read through that container, so they have to be gone before it is
 * destroyed at the end of the look. The window's size limits are loosened first, and its size and
 * the first look are put back last.
 */
#include "ticket_review_shots.h"

#include "shot_settle.h"

#include "common_widget/views/async_value_widget.h"
#include "core/session/app_keys.h"
#include "features/request_ticket/data/models/work_request_detail_model.h"
#include "features/request_ticket/domain/repositories/record_comment_repository.h"
#include "features/request_ticket/presentation/pages/request_ticket_review_page.h"
#include "features/request_ticket/presentation/providers/request_ticket_decision_notifier.h"
#include "features/request_ticket/presentation/providers/request_ticket_review_notifier.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_decision_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLayout>

namespace {

// Chooses the text for the look's language. Both variants are decoded as UTF-8, which the Burmese
// literals need.
QString pick(bool myanmar, const char* english, const char* burmese) {
    return myanmar ? QString::fromUtf8(burmese) : QString::fromUtf8(english);
}

// A laptop request at the user's step: a required step field, one decided step before it.
QJsonObject shotTicket(bool myanmar) {
    const auto text = [myanmar](const char* english, const char* burmese) {
        return QJsonValue(pick(myanmar, english, burmese));
    };
    // The parts have to agree with one another. `panel` says it is the user's turn at step 2, so
    // step 1 carries a verb and an `acted_at` time, while steps 2 and 3 carry neither. "Needs
    // purchase" is matched as text, so it must be spelled alike in `approve_options` and
    // `purchase_request_options`.
    return QJsonObject{
        {"id", "wr-shot"},
        {"tracking_code", "SPT-00042"},
        {"title", text("Standing desks for the design team", "ဒီဇိုင်းအဖွဲ့အတွက် မတ်တပ်စားပွဲများ")},
        {"status", "in_review"},
        {"board_status", "pending"},
        {"priority", "high"},
        {"kind", "internal"},
        {"template_name", text("Laptop purchase", "လက်ပ်တော့ ဝယ်ယူမှု")},
        {"requester_name", text("Khin Thida Win", "ခင်သီတာဝင်း")},
        {"created_at", "2026-03-02T02:30:00Z"},
        {"due_date", "2026-03-20T09:00:00Z"},
        {"description", text("Six desks for the new studio on the fourth floor.",
                             "လေးလွှာရှိ စတူဒီယိုအသစ်အတွက် စားပွဲ ခြောက်လုံး။")},
        {"approvals",
         QJsonArray{
             QJsonObject{{"id", "ap-1"},
                         {"step_no", 1},
                         {"name", text("Line manager", "တာဝန်ခံမန်နေဂျာ")},
                         {"approver_name", text("Ye Yint Aung", "ရဲယဉ့်အောင်")},
                         {"verb", "approve"},
                         {"option_label", "Within budget"},
                         {"remark", text("Fine by me.", "ကောင်းပါတယ်။")},
                         {"acted_at", "2026-03-02T04:00:00Z"}},
             QJsonObject{
                 {"id", "ap-2"},
                 {"step_no", 2},
                 {"name", text("Budget check", "ဘတ်ဂျက် စစ်ဆေးခြင်း")},
                 {"approve_options", QJsonArray{"Within budget", "Needs purchase"}},
                 {"reject_options", QJsonArray{"Over budget"}},
                 {"purchase_request_options",
                  QJsonObject{{"approve", QJsonArray{"Needs purchase"}}}},
                 {"fields", QJsonArray{QJsonObject{{"id", "sf-1"},
                                                   {"key", "cost_centre"},
                                                   {"label", text("Cost centre", "ကုန်ကျစရိတ်ဌာန")},
                                                   {"type", "text"},
                                                   {"is_required", true}}}}},
             QJsonObject{
                 {"id", "ap-3"}, {"step_no", 3}, {"name", text("Director", "ညွှန်ကြားရေးမှူး")}}}},
        {"fields", QJsonArray{QJsonObject{{"id", "f-1"},
                                          {"key", "f_1"},
                                          {"label", text("Model", "မော်ဒယ်")},
                                          {"type", "text"},
                                          {"value", "Flexispot E7"}},
                              QJsonObject{{"id", "f-2"},
                                          {"key", "f_2"},
                                          {"label", text("Condition", "အခြေအနေ")},
                                          {"type", "radio"},
                                          {"value", "New"}}}},
        {"attachments", QJsonArray{}},
        {"panel", QJsonObject{{"is_my_turn", true}, {"current_step_no", 2}}},
        {"history", QJsonArray{QJsonObject{{"id", "h-1"},
                                           {"action", "created"},
                                           {"actor_name", text("Khin Thida Win", "ခင်သီတာဝင်း")},
                                           {"created_at", "2026-03-02T02:30:00Z"}}}},
        {"status_history",
         QJsonArray{QJsonObject{{"id", "sh-1"},
                                {"actor_name", text("Khin Thida Win", "ခင်သီတာဝင်း")},
                                {"to_board_status", "pending"},
                                {"changes", QJsonObject{{"to", "in_review"}}},
                                {"created_at", "2026-03-02T02:30:00Z"}}}}};
}

// Shared between the loop, which writes it, and `ShotDetail`, whose factory receives only an id.
// It must be set before a page asks for the ticket.
WorkRequestDetail shotDetail;

// Stands in for the notifier that loads a ticket: `build` finishes without waiting and returns a
// copy of `shotDetail`, whatever id was asked for.
class ShotDetail final : public RequestTicketDetailNotifier {
public:
    explicit ShotDetail(QString id) : RequestTicketDetailNotifier(std::move(id)) {}

protected:
    QCoro::Task<WorkRequestDetail> build(Ref&) override { co_return shotDetail; }
};

// One comment on the ticket, without a network.
class ShotComments final : public RecordCommentRepository {
public:
    explicit ShotComments(bool myanmar) : myanmar_(myanmar) {}
    // Answers every thread with the same single comment, in the language fixed at construction.
    QCoro::Task<Result<QList<RecordComment>>> getComments(RecordCommentThread) override {
        RecordComment comment;
        comment.id = QStringLiteral("c-1");
        comment.authorName = pick(myanmar_, "Ye Yint Aung", "ရဲယဉ့်အောင်");
        comment.content =
            pick(myanmar_, "The quote covers six desks.", "ဈေးနှုန်းတွင် စားပွဲ ခြောက်လုံး ပါဝင်သည်။");
        // Built without a time zone, so it is 11:00 local time on any machine, unlike the ticket's
        // own times, which are given in UTC.
        comment.createdAt = QDateTime(QDate(2026, 3, 2), QTime(11, 0));
        co_return Result<QList<RecordComment>>(Success<QList<RecordComment>>{{comment}});
    }
    QCoro::Task<Result<RecordComment>> postComment(RecordCommentThread, QString,
                                                   std::optional<QString>, QStringList) override {
        // Posting and editing return a failure, since these shots only read comments.
        co_return Result<RecordComment>(Failure{QStringLiteral("not in the shots")});
    }
    QCoro::Task<Result<RecordComment>> editComment(RecordCommentThread, QString, QString) override {
        co_return Result<RecordComment>(Failure{QStringLiteral("not in the shots")});
    }
    // An empty history counts as success, not as an error.
    QCoro::Task<Result<QList<RecordCommentHistoryEntry>>> getHistory(RecordCommentThread) override {
        co_return Result<QList<RecordCommentHistoryEntry>>(
            Success<QList<RecordCommentHistoryEntry>>{{}});
    }

private:
    bool myanmar_;
};

} // namespace

// Goes through every look twice, wide then narrow. Returns false without a navigator, if a page
// never appeared, or if any save failed.
bool saveTicketReviewShots(QWidget& window, MyApp& app,
                           const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // Remembered for the wide pass of every look and for restoring the window at the end.
    const QSize wide = window.size();
    // A layout can hold a top-level window at its own minimum size, and an explicit minimum does
    // the same. Both are lifted here, otherwise the 760-pixel width could be refused. Only the
    // size is restored afterwards.
    if (window.layout()) {
        window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    }
    window.setMinimumSize(0, 0);
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        // Comes before the container and the page, because the notifier copies this value when it
        // builds.
        shotDetail = WorkRequestDetailModel(shotTicket(look.myanmar)).toEntity();
        // Local to the loop body, so no ticket or comment state from one language reaches the
        // next. It also dies there, which is why deferred deletions are flushed at the bottom of
        // the loop.
        ProviderContainer container(
            {requestTicketDetailProvider.overrideWith(
                 [](const QString& id) { return std::make_unique<ShotDetail>(id); }),
             recordCommentRepositoryProvider.overrideWithValue(
                 std::make_shared<ShotComments>(look.myanmar))});
        for (const bool narrow : {false, true}) {
            window.resize(narrow ? QSize(760, 1000) : wide);
            settleFor(150);
            openRequestTicketReview(navigator, container, QStringLiteral("wr-shot"));
            RequestTicketReviewPage* page = nullptr;
            // Looks the page up again on each check, as it may not exist at first. The wait ends
            // once the body shows data and the history card is there, so that neither a loading
            // state nor a half-built page is saved.
            settleUntil(
                [&] {
                    page = navigator->findChild<RequestTicketReviewPage*>();
                    return page && page->body()->shown() == AsyncValueWidget::Shown::data &&
                           page->card(QStringLiteral("historyLog"));
                },
                2000);
            settleFor(300);
            // With no page found, nothing is saved and the result turns false. Otherwise the save
            // runs even if an earlier one failed, because `ok` is tested last.
            ok = page &&
                 save(window, (narrow ? QStringLiteral("ticket_review_narrow")
                                      : QStringLiteral("ticket_review")) +
                                  look.suffix()) &&
                 ok;
            // The sheet is taken on the wide pass only, over the page just saved.
            if (!narrow && page) {
                RequestTicketDecisionArgs args;
                args.title = QStringLiteral("Approve Remark");
                args.options = {QStringLiteral("Within budget"), QStringLiteral("Needs purchase")};
                // Must repeat an entry of `options` word for word; it is also the option selected
                // below.
                args.purchaseOptions = {QStringLiteral("Needs purchase")};
                args.reasonLabel = pick(look.myanmar, "Approve Reason", "အတည်ပြုရသည့် အကြောင်းရင်း");
                args.needsAmount = true;
                // Not awaited, because nobody submits the sheet and its result would not come. The
                // task is kept in a variable while the sheet is set up and saved.
                QCoro::Task<std::optional<RequestTicketDecisionResult>> opening =
                    showRequestTicketDecisionSideSheet(page, container, std::move(args));
                Q_UNUSED(opening);
                settleUntil(
                    [&] {
                        return navigator->findChild<
                                   request_ticket_sheets::RequestTicketDecisionSideSheet*>() !=
                               nullptr;
                    },
                    2000);
                // The reason is chosen through the notifier instead of a click, and only after
                // waiting for the sheet to exist. It uses the same container the sheet was given.
                container.read(requestTicketDecisionNotifierProvider)
                    .setOption(QStringLiteral("Needs purchase"));
                settleFor(350);
                ok = save(window, QStringLiteral("ticket_decision") + look.suffix()) && ok;
            }
            // Closes the sheet and the page together, so the next width starts from the first
            // route.
            navigator->popUntilFirst();
            settleFor(300);
        }
        // The pages and sheets go before the container they read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settleFor(100);
    }
    // The last pass was narrow, so the window goes back to its starting size before the first look
    // is applied.
    window.resize(wide);
    settleFor(150);
    kShotLooks[0].apply(app);
    return ok;
}
