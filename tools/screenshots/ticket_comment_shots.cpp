/*
 * Shows the comment sheet and the edit history sheet over a made-up thread and hands the window to
 * the save callback in every look of kShotLooks. Each round builds its own ProviderContainer in
 * which the comment repository is replaced by ShotThread, so what the providers load comes from
 * shotThread and shotHistory in the look's language. The sheets load asynchronously, so the code
 * waits for them to report that loading is over before it goes on. The comment ids and their order
 * in shotThread are relied on elsewhere: the history entries name c-1 and c-2, and the save
 * function picks comments by position.
 */
#include "ticket_comment_shots.h"

#include "shot_settle.h"

#include "core/session/app_keys.h"
#include "features/request_ticket/domain/repositories/record_comment_repository.h"
#include "features/request_ticket/presentation/providers/record_comment_composer_notifier.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QScrollBar>

namespace {

// Both texts arrive as raw UTF-8 bytes and only the chosen one is converted. fromLatin1 would turn
// each byte of a Burmese letter into a character of its own.
QString pick(bool myanmar, const char* english, const char* burmese) {
    return myanmar ? QString::fromUtf8(burmese) : QString::fromUtf8(english);
}

// Sets the fields that the comments and replies share; ownership, edits, deletion, files and
// replies are added by shotThread where a case needs them.
RecordComment shotComment(const char* id, const QString& author, const QString& content,
                          QDateTime at) {
    RecordComment comment;
    comment.id = QString::fromLatin1(id);
    comment.authorName = author;
    comment.content = content;
    comment.createdAt = std::move(at);
    return comment;
}

// Three top-level comments a day apart, one for each state to be drawn: an edited one by the
// current user, a deleted one with a file, and a plain one with three replies. The function can be
// called again for the same language to get equal comments, and the save function does so instead
// of reading them back from the sheet.
QList<RecordComment> shotThread(bool myanmar) {
    const QDateTime day(QDate(2026, 3, 2), QTime(9, 15));
    const QString aye = pick(myanmar, "Aye Chan", "အေးချမ်း");
    const QString min = pick(myanmar, "Min Thu", "မင်းသူ");
    const QString su = pick(myanmar, "Su Su", "စုစု");
    RecordComment quote =
        shotComment("c-1", aye,
                    pick(myanmar, "The vendor's quote is attached; <b>please</b> check the totals.",
                         "ရောင်းချသူ၏ ဈေးနှုန်းကို ပူးတွဲထားပါသည်။ <b>စုစုပေါင်း</b> ကို စစ်ဆေးပေးပါ။"),
                    day);
    quote.isMine = true;
    // Two edits go with the three versions of c-1 in shotHistory, the first of which is the
    // original text; change the two together.
    quote.editCount = 2;
    // Offsets are in seconds from 09:15, so the replies fall at 09:45 and 10:15.
    quote.replies = {shotComment("r-1", min, pick(myanmar, "Looks fine to me.", "ကောင်းပါတယ်။"),
                                 day.addSecs(1800)),
                     shotComment("r-2", su, pick(myanmar, "Which delivery date?", "ဘယ်နေ့ ပို့မလဲ။"),
                                 day.addSecs(3600))};
    // A deleted comment has no text here but keeps its attachment, so the file row is drawn
    // without a message.
    RecordComment gone = shotComment("c-2", min, QString(), day.addDays(1));
    gone.isDeleted = true;
    RequestTicketAttachment invoice;
    invoice.id = QStringLiteral("f-1");
    invoice.name = QStringLiteral("invoice.pdf");
    invoice.sizeLabel = QStringLiteral("47.1 KB");
    // The size in bytes agrees with the label: 48200 / 1024 is about 47.1.
    invoice.size = 48200;
    gone.attachments = {invoice};
    RecordComment plan =
        shotComment("c-3", su,
                    pick(myanmar, "Delivery moves to Thursday; the loading bay is free from nine.",
                         "ပို့ဆောင်မှုကို ကြာသပတေးနေ့သို့ ရွှေ့ပါမည်။ ကိုးနာရီမှစ၍ ကုန်တင်နေရာ လွတ်ပါသည်။"),
                    day.addDays(2));
    plan.replies = {
        shotComment("r-3", aye, pick(myanmar, "Thanks, noted.", "ကျေးဇူးပါ၊ မှတ်ထားပါပြီ။"),
                    day.addDays(2).addSecs(900)),
        shotComment("r-4", min, pick(myanmar, "I will be there.", "ကျွန်တော် ရောက်ပါမယ်။"),
                    day.addDays(2).addSecs(1800)),
        shotComment("r-5", su, pick(myanmar, "Good.", "ကောင်းပါပြီ။"), day.addDays(2).addSecs(2700))};
    return {quote, gone, plan};
}

// The entries cover the whole thread, not one comment, so commentId is what ties an entry to its
// comment. The last version of c-1 has the same text as that comment in shotThread.
QList<RecordCommentHistoryEntry> shotHistory(bool myanmar) {
    const QDateTime day(QDate(2026, 3, 2), QTime(9, 15));
    const QString aye = pick(myanmar, "Aye Chan", "အေးချမ်း");
    QList<RecordCommentHistoryEntry> entries;
    const char* versions[][2] = {
        {"The vendor's quote is attached.", "ရောင်းချသူ၏ ဈေးနှုန်းကို ပူးတွဲထားပါသည်။"},
        {"The vendor's quote is attached; check the totals.",
         "ရောင်းချသူ၏ ဈေးနှုန်းကို ပူးတွဲထားပါသည်။ စစ်ဆေးပေးပါ။"},
        {"The vendor's quote is attached; <b>please</b> check the totals.",
         "ရောင်းချသူ၏ ဈေးနှုန်းကို ပူးတွဲထားပါသည်။ <b>စုစုပေါင်း</b> ကို စစ်ဆေးပေးပါ။"}};
    // Counts minutes from 09:15 and grows by 25 after each version, which puts the three at 09:15,
    // 09:40 and 10:05.
    int minutes = 0;
    for (const auto& version : versions) {
        RecordCommentHistoryEntry entry;
        entry.commentId = QStringLiteral("c-1");
        entry.actorName = aye;
        entry.contentAfter = pick(myanmar, version[0], version[1]);
        entry.createdAt = day.addSecs(60 * minutes);
        minutes += 25;
        entries.append(entry);
    }
    // An entry of another comment, a deletion without actor, time or text, so that the list given
    // to the history sheet is a mixed one.
    RecordCommentHistoryEntry other;
    other.commentId = QStringLiteral("c-2");
    other.isDeletion = true;
    entries.append(other);
    return entries;
}

// The thread as the shots show it, without a network.
class ShotThread final : public RecordCommentRepository {
public:
    // The language is fixed at construction, which is why every look gets a new instance.
    explicit ShotThread(bool myanmar) : myanmar_(myanmar) {}
    // The thread argument is ignored: whichever thread is asked for, the same comments come back,
    // and nothing is awaited on the way.
    QCoro::Task<Result<QList<RecordComment>>> getComments(RecordCommentThread) override {
        co_return Result<QList<RecordComment>>(Success<QList<RecordComment>>{shotThread(myanmar_)});
    }
    // The shots write a draft but never send it, so posting, like editing below, just answers with
    // a failure.
    QCoro::Task<Result<RecordComment>> postComment(RecordCommentThread, QString,
                                                   std::optional<QString>, QStringList) override {
        co_return Result<RecordComment>(Failure{QStringLiteral("not in the shots")});
    }
    QCoro::Task<Result<RecordComment>> editComment(RecordCommentThread, QString, QString) override {
        co_return Result<RecordComment>(Failure{QStringLiteral("not in the shots")});
    }
    QCoro::Task<Result<QList<RecordCommentHistoryEntry>>> getHistory(RecordCommentThread) override {
        co_return Result<QList<RecordCommentHistoryEntry>>(
            Success<QList<RecordCommentHistoryEntry>>{shotHistory(myanmar_)});
    }

private:
    bool myanmar_;
};

} // namespace

bool saveTicketCommentShots(QWidget& window, MyApp& app,
                            const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    bool ok = true;
    // One key for the subscription, the composer and both sheets; a different value in one of them
    // would address another thread.
    const RecordCommentThread thread{RecordCommentKind::workRequest, QStringLiteral("wr-shot")};
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        ProviderContainer container({recordCommentRepositoryProvider.overrideWithValue(
            std::make_shared<ShotThread>(look.myanmar))});
        // Keeps the comments provider listened to for the whole round. It is declared after the
        // container and is therefore released before it.
        const ProviderSubscription held = container.listen(recordCommentsProvider(thread), [] {});
        showRecordCommentSideSheet(navigator, container, thread);
        // Filled in by the polling lambda and null if no sheet was found, hence the checks below.
        record_comment_sheet::CommentSheet* sheet = nullptr;
        settleUntil(
            [&] {
                sheet = navigator->findChild<record_comment_sheet::CommentSheet*>();
                return sheet && !sheet->isLoading();
            },
            2000);
        settleFor(200);
        if (sheet) {
            // The third card opened, and a reply being written under its first reply.
            const RecordComment plan = shotThread(look.myanmar).at(2);
            // Read from the container the sheet was given, so the draft and the reply target are
            // set on the composer of that sheet's thread.
            RecordCommentComposerNotifier& composer =
                container.read(recordCommentComposerProvider(thread));
            composer.setDraft(
                pick(look.myanmar, "I can meet the truck at nine.", "ကိုးနာရီမှာ ကားကို ကြိုပါမယ်။"));
            composer.beginReply(plan.replies.first());
            settleFor(300);
            // Done after the reply has settled, so the picture starts at the top of the thread
            // wherever opening the reply left the scroll position.
            sheet->threadView()->verticalScrollBar()->setValue(0);
            settleFor(150);
        }
        // Without a sheet nothing is saved and the result turns false. With one, save runs even if
        // an earlier picture failed.
        ok = sheet && save(window, QStringLiteral("ticket_comment_sheet") + look.suffix()) && ok;
        // Opens on top of the comment sheet, for c-1, the comment that has three versions.
        showRecordCommentHistorySideSheet(navigator, container, shotThread(look.myanmar).first(),
                                          thread);
        settleUntil(
            [&] {
                auto* history = navigator->findChild<record_comment_sheet::HistorySheet*>();
                return history && !history->isLoading();
            },
            2000);
        settleFor(300);
        ok = save(window, QStringLiteral("ticket_comment_history") + look.suffix()) && ok;
        // Takes both sheets down while this round's container is still alive; it goes out of scope
        // at the end of the loop body.
        navigator->popUntilFirst();
        settleFor(400);
    }
    kShotLooks[0].apply(app);
    return ok;
}
