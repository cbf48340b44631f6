/*
 * Builds two pages out of one made-up work request, a detail page of read-only sections and a page
 * of form and comment pieces, and saves a picture of each in every look of kShotLooks. shotDetail
 * is the common source: both page builders call it for the look's language and pass parts of it to
 * the widgets, so a change there shows up in both pictures. Each builder pushes a bare holder,
 * lets it settle and only then creates the content, because controls made inside a window can take
 * their sizes from it. The save function pops one page before it pushes the next.
 */
#include "ticket_detail_shots.h"

#include "shot_settle.h"

#include "core/session/app_keys.h"
#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "features/request_ticket/presentation/widgets/attachments/request_ticket_attachment_list.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_look.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_approval_info_card.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_description_text.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_detail_header.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_due_date_card.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_attachment_field.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_block.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_pieces.h"
#include "features/request_ticket/presentation/widgets/history/record_history_log_list.h"
#include "features/request_ticket/presentation/widgets/history/record_status_history_list.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_review_pieces.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_top_bar.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include "common_widget/common_button.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Takes UTF-8 for both languages and converts just the one in use. Being in an unnamed namespace,
// it does not clash with functions of the same name in other sources.
QString pick(bool myanmar, const char* english, const char* burmese) {
    return myanmar ? QString::fromUtf8(burmese) : QString::fromUtf8(english);
}

// Names its members, so the candidate's remaining ones keep their defaults.
WorkRequestCandidate shotPerson(const char* id, const char* name) {
    return WorkRequestCandidate{.id = QString::fromLatin1(id), .name = QString::fromUtf8(name)};
}

// Fills one request so that its parts agree with each other: the approval chain, the candidates,
// the answers and the two histories refer to the same names, keys and times. Dates are fixed, so
// the stored values do not depend on the day of the run. Some texts, such as remarks, options and
// candidate names, are English in both languages.
WorkRequestDetail shotDetail(bool myanmar) {
    WorkRequestDetail detail;
    // An alias into detail, not a copy: what is set through t is returned with detail, and the
    // history entries below read their actor and time from it.
    WorkRequest& t = detail.request;
    t.id = QStringLiteral("wr-2001");
    t.trackingCode = QStringLiteral("REQ-0176");
    t.title = pick(myanmar, "Fourth floor fit-out", "လေးလွှာ ပြင်ဆင်မှု");
    t.templateName = pick(myanmar, "Purchase request", "ဝယ်ယူရန် တောင်းဆိုချက်");
    t.requesterName = pick(myanmar, "Aung Min Thu", "အောင်မင်းသူ");
    t.kind = QStringLiteral("internal");
    t.boardStatus = WorkRequestBoardStatus::pending;
    t.priority = WorkRequestPriority::high;
    t.createdAt = QDateTime(QDate(2026, 2, 10), QTime(9, 30));
    t.dueDate = QDateTime(QDate(2026, 3, 20), QTime(17, 0));
    // The description is a JSON list of insert operations, with the mention in an operation of its
    // own. In English the pieces join to "Desks and two meeting rooms for @[Ye Yint Aung](106)'s
    // team." and a line end. The doubled backslash leaves an escaped \n for the JSON parser. The
    // texts are put in without escaping, so they must not contain a double quote or a backslash.
    detail.description =
        QStringLiteral(
            "[{\"insert\":\"%1 \"},{\"insert\":\"@[Ye Yint Aung](106)\"},{\"insert\":\"%2\\n\"}]")
            .arg(pick(myanmar, "Desks and two meeting rooms for", "စားပွဲများနှင့် အစည်းအဝေးခန်း နှစ်ခန်း —"),
                 pick(myanmar, "'s team.", " ၏ အဖွဲ့အတွက်။"));
    // Agrees with the approvals below: step 1 has been acted on, step 2 is the current one, step 3
    // is still to come and step 4 is skipped.
    detail.panel.currentStepNo = 2;
    WorkRequestApproval heads;
    heads.stepNo = 1;
    heads.verb = WorkRequestVerb::approve;
    heads.approverName = pick(myanmar, "Ye Yint Aung", "ရဲရင့်အောင်");
    heads.optionLabel = QStringLiteral("Within budget");
    heads.remark = QStringLiteral("Approved for the fourth floor only.");
    heads.actedAt = QDateTime(QDate(2026, 2, 12), QTime(10, 15));
    // Only the step number is set. Having no verb and no acting time is what makes this step, like
    // the director's after it, one that has not been acted on.
    WorkRequestApproval purchase;
    purchase.stepNo = 2;
    WorkRequestApproval director;
    director.stepNo = 3;
    WorkRequestApproval skipped;
    skipped.stepNo = 4;
    skipped.isSkipped = true;
    skipped.skipReason = QStringLiteral("expense_within_limit");
    detail.approvals = {heads, purchase, director, skipped};
    // A long candidate list for step 1, against a single name for steps 2 and 3, so the approval
    // card is given both a crowded and a minimal step. The name doubles as the id, which is enough
    // because the ten names differ.
    QList<WorkRequestCandidate> ten;
    for (const char* name :
         {"Aung", "Kyaw", "Thandar", "Min", "Hnin", "Khin", "Ye", "Joanna", "Phyo", "Zaw"}) {
        ten.append(shotPerson(name, name));
    }
    // Keyed by step number, matching stepNo in the approvals. Step 4, the skipped one, has no
    // entry.
    detail.panel.stepCandidates = {{1, ten},
                                   {2, {shotPerson("105", "Khin Thida Win")}},
                                   {3, {shotPerson("1", "Aung Min Thu")}}};
    // One field for each of four input types. The options stay English in both languages because
    // the answers below name them by their text.
    detail.fields = {
        {.id = "f1",
         .key = "f1",
         .label = pick(myanmar, "Model", "မော်ဒယ်"),
         .type = RequestTicketFieldType::text},
        {.id = "f2",
         .key = "f2",
         .label = pick(myanmar, "First day", "ပထမနေ့"),
         .type = RequestTicketFieldType::date},
        {.id = "f3",
         .key = "f3",
         .label = pick(myanmar, "Condition", "အခြေအနေ"),
         .type = RequestTicketFieldType::radio,
         .options = {"New", "Replacement"}},
        {.id = "f4",
         .key = "f4",
         .label = pick(myanmar, "Extras", "အပိုများ"),
         .type = RequestTicketFieldType::checkbox,
         .options = {"Dock", "Screen", "Bag"}},
    };
    // The keys must equal the field keys, since the field blocks look answers up with
    // answerFor(key). Text, date and radio answers use the first member; the checkbox answer uses
    // the list instead. For f4 the list holds Dock and Screen, so Bag remains unchosen, and the
    // date is written year first.
    detail.answers = {{"f1", {"ThinkPad X1 Carbon", {}}},
                      {"f2", {"2026-03-02", {}}},
                      {"f3", {"New", {}}},
                      {"f4", {QString(), {"Dock", "Screen"}}}};
    RecordHistoryEntry created;
    created.action = RecordHistoryAction::created;
    created.actorName = t.requesterName;
    created.createdAt = t.createdAt;
    // Copied once created is complete, so the actor carries over and only what differs is set
    // again.
    RecordHistoryEntry edited = created;
    edited.action = RecordHistoryAction::edited;
    edited.changedKeys = {QStringLiteral("priority")};
    edited.from = QStringLiteral("medium");
    // The new value agrees with the high priority set on the request above.
    edited.to = QStringLiteral("high");
    // 900 seconds after creation, so 09:45 on the same day.
    edited.createdAt = t.createdAt.addSecs(900);
    detail.history = {created, edited};
    RecordStatusChange change;
    // The approver's name and time are optional; value_or turns a missing one into an empty value
    // instead of failing. Here both are set, so the change carries the name and the time of the
    // first approval, 10:15 on 12 February.
    change.actorName = heads.approverName.value_or(QString());
    change.toBoardStatus = WorkRequestBoardStatus::pending;
    change.from = QStringLiteral("in_review");
    change.to = QStringLiteral("accepted");
    change.createdAt = heads.actedAt.value_or(QDateTime());
    detail.statusHistory = {change};
    return detail;
}

// Two files with a remote model behind them and one without model or size, so the attachment list
// is drawn with both kinds of row.
QList<RequestTicketAttachment> shotAttachments() {
    const auto attachment = [](const char* id, const char* name, const char* size, bool remote) {
        RequestTicketAttachment a;
        a.id = QString::fromLatin1(id);
        a.name = QString::fromLatin1(name);
        a.sizeLabel = QString::fromLatin1(size);
        if (remote) {
            Attachment file;
            file.id = a.id;
            file.fileName = a.name;
            // The name is appended as it stands, which works because the names contain no
            // characters that need escaping in a URL. The host is under a reserved example domain,
            // so there is no real file behind the row.
            file.fileUrl = QStringLiteral("https://files.example/") + a.name;
            a.attachment = AttachmentModel(file);
        }
        return a;
    };
    return {attachment("a1", "quotation.pdf", "182 KB", true),
            attachment("a2", "handover.docx", "24 KB", true),
            attachment("a3", "old-photo.png", "", false)};
}

// Wraps a finished widget for a column that may be taller than the window. The scroll area takes
// ownership of content and is itself returned without a parent; the layout it is added to supplies
// one.
QWidget* scrolled(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the viewport. Without it the cards would keep their own
    // size hint and leave the column partly empty or cut off.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

// Puts the request's sections on a page under a top bar: the request itself in the wide column,
// its approvals, status changes and task card in the narrow one. The function only pushes; taking
// the page down again is up to the caller.
QWidget* pushDetailSections(Navigator& navigator, ProviderContainer& container, bool myanmar) {
    auto* holder = new QWidget;
    holder->setAutoFillBackground(true);
    navigator.push(new PageRoute(holder, QStringLiteral("ticketDetailShots")));
    settleFor(50);
    const WorkRequestDetail detail = shotDetail(myanmar);
    auto* page = new QVBoxLayout(holder);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new RequestTicketTopBar(QStringLiteral("Tickets Detail"), holder));
    // Gets holder as parent straight away, since nearly every card below is created with body as
    // its parent and so already sits inside the window.
    auto* body = new QWidget(holder);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(24, 12, 24, 20);
    columns->setSpacing(24);

    QList<QWidget*> left;
    // The list order is the order handed to CardColumn. The description may be dereferenced
    // without a check because shotDetail always sets it. The field block gets no handlers here,
    // while pushFormPieces gives it ones that do nothing; apart from the parent, that is the only
    // difference between the two calls.
    left << new RequestTicketCard(new RequestTicketDetailHeader(container, detail.request, body))
         << new RequestTicketDueDateCard(detail.request, body)
         << new RequestTicketCard(
                new RequestTicketDescriptionText(container, *detail.description, body))
         << new RequestTicketSectionCard(
                pick(myanmar, "Request Information", "တောင်းဆိုချက် အချက်အလက်"), QString(),
                new RequestTicketFieldBlock(
                    detail.fields, [&detail](const QString& key) { return detail.answerFor(key); },
                    {}, {}, body))
         << new RequestTicketSectionCard(
                pick(myanmar, "Attachments", "ပူးတွဲဖိုင်များ"), QString(),
                new RequestTicketAttachmentList(container, shotAttachments(), body))
         << new RequestTicketSectionCard(pick(myanmar, "History Log", "ပြောင်းလဲမှု မှတ်တမ်း"), QString(),
                                         new RecordHistoryLogList(container, detail.history, body));
    // Three parts against two for the right column: of 1200 free pixels, 720 and 480. The columns
    // scroll separately, so a long history does not push the approvals out of the picture.
    columns->addWidget(scrolled(new request_ticket_review::CardColumn(left)), 3);

    QList<QWidget*> right;
    // Placed unconditionally and ahead of the approval card, so the note is part of the picture
    // whatever state the request is in.
    right << new approval_steps::StrandedNote(body)
          << new RequestTicketApprovalInfoCard(container, detail, {}, body)
          << new RequestTicketSectionCard(
                 pick(myanmar, "Status Change History", "အခြေအနေ ပြောင်းလဲမှု မှတ်တမ်း"), QString(),
                 new RecordStatusHistoryList(
                     container, detail.statusHistory,
                     [](const QWidget* context, const RecordStatusChange& change, bool isFrom) {
                         return ticketStatusSide(context, change, isFrom);
                     },
                     body))
          << new request_ticket_review::CreateTaskCard(detail, {}, body);
    columns->addWidget(scrolled(new request_ticket_review::CardColumn(right)), 2);
    // The bar keeps its own height and the body takes the rest of the page.
    page->addWidget(body, 1);
    return holder;
}

// Shows the controls for filling in a ticket on the left and the pieces of a comment sheet on the
// right. The handlers are empty lambdas, so a click would change nothing; the page exists to be
// drawn.
QWidget* pushFormPieces(Navigator& navigator, ProviderContainer& container, bool myanmar) {
    auto* holder = new QWidget;
    holder->setAutoFillBackground(true);
    navigator.push(new PageRoute(holder, QStringLiteral("ticketFormShots")));
    settleFor(50);
    const WorkRequestDetail detail = shotDetail(myanmar);
    auto* columns = new QHBoxLayout(holder);
    columns->setContentsMargins(24, 20, 24, 20);
    columns->setSpacing(24);

    // Parented at once: the controls take their widths from the window they are made in.
    auto* form = new QWidget(holder);
    auto* formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(16);
    formColumn->addWidget(new request_ticket_form::Header(
        pick(myanmar, "Create Ticket", "လက်မှတ် ဖန်တီးရန်"), [] {}, form));
    auto* apps = new QWidget;
    auto* appRow = new QHBoxLayout(apps);
    appRow->setContentsMargins(0, 0, 0, 0);
    // One chip is passed true and two false, so both states can be compared side by side.
    appRow->addWidget(new request_ticket_form::AppChip(
        QStringLiteral("Web"), true, [] {}, apps));
    appRow->addWidget(new request_ticket_form::AppChip(
        QStringLiteral("iOS"), false, [] {}, apps));
    appRow->addWidget(new request_ticket_form::AppChip(
        QStringLiteral("Android"), false, [] {}, apps));
    appRow->addStretch(1);
    formColumn->addWidget(new request_ticket_form::Labelled(
        pick(myanmar, "Affected App", "သက်ရောက်သော အက်ပ်"), apps, true, true,
        pick(myanmar, "Where did it happen?", "ဘယ်မှာ ဖြစ်ခဲ့သလဲ။"), form));
    formColumn->addWidget(new RequestTicketFieldBlock(
        detail.fields, [&detail](const QString& key) { return detail.answerFor(key); },
        [](const QString&, const QString&) {}, [](const QString&, const QString&) {}, form));
    // A file as it looks when picked for upload. 182 * 1024 is 186368 bytes, the same 182 KB that
    // shotAttachments gives for this name. Nothing here creates a file at that path; the entry
    // only carries its name and size.
    UploadedFile uploading;
    uploading.id = QStringLiteral("u1");
    uploading.filePath = QStringLiteral("/tmp/quotation.pdf");
    uploading.fileName = QStringLiteral("quotation.pdf");
    uploading.fileSize = 182 * 1024;
    formColumn->addWidget(new RequestTicketAttachmentField({uploading}, {}, true, form));
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    // The colours are written as alpha, red, green, blue. This QColor constructor ignores the
    // alpha byte and makes an opaque colour, so the first is 198, 13, 13 and the second 29, 42,
    // 166. The flag after the handler also differs, which shows both variants of the button.
    actions->addWidget(request_ticket_review::makeAction(
        pick(myanmar, "Reject", "ပယ်ချရန်"), QColor(0xFFC60D0D), [] {}, true, form));
    actions->addWidget(request_ticket_review::makeAction(
        pick(myanmar, "Approve", "အတည်ပြုရန်"), QColor(0xFF1D2AA6), [] {}, false, form));
    formColumn->addLayout(actions);
    // Collects the spare height at the bottom; otherwise the layout would spread it among the
    // pieces above.
    formColumn->addStretch(1);
    columns->addWidget(scrolled(form), 3);

    using namespace record_comment_pieces;
    auto* comments = new QWidget(holder);
    auto* commentColumn = new QVBoxLayout(comments);
    commentColumn->setContentsMargins(0, 0, 0, 0);
    commentColumn->setSpacing(12);
    commentColumn->addWidget(new SheetHeader(
        QStringLiteral("Comments"), QStringLiteral("4 Comments"), [] {}, {}, comments));
    commentColumn->addWidget(new ReplyBanner(
        pick(myanmar, "Khin Thida Win", "ခင်သီတာဝင်း"), [] {}, comments));
    // The bubble is created without a parent and gets one from the layout, whose widget is already
    // inside the holder.
    commentColumn->addWidget(new Bubble(
        new QLabel(pick(myanmar, "The quotation is attached.", "ဈေးနှုန်းစာရင်းကို ပူးတွဲထားပါသည်။"))));
    // The builder makes a label for an index and adds one to it, so index 0 reads "Reply 1". It
    // holds myanmar by copy and uses the parent it is handed, so it depends on no local variable
    // of this function whenever it is called.
    commentColumn->addWidget(new CommentReplies(
        3,
        [myanmar](int index, QWidget* parent) {
            return new QLabel(pick(myanmar, "Reply", "ပြန်ကြားချက်") +
                                  QStringLiteral(" %1").arg(index + 1),
                              parent);
        },
        comments));
    // Added to commentColumn as a nested row; the stretch at its end keeps both links at the left,
    // while the buttons further down have theirs in front and sit at the right.
    auto* links = new QHBoxLayout;
    links->addWidget(new LinkAction(
        pick(myanmar, "Reply", "ပြန်ကြားရန်"), [] {}, comments));
    links->addWidget(new PillAction(
        pick(myanmar, "Edit History", "ပြင်ဆင်မှု မှတ်တမ်း"), [] {}, comments));
    links->addStretch(1);
    commentColumn->addLayout(links);
    commentColumn->addWidget(new AttachLine(
        RecordCommentLook::ticket, [] {}, comments));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(makeTicketCancel(
        pick(myanmar, "Cancel", "မလုပ်တော့ပါ"), [] {}, comments));
    buttons->addWidget(makeTicketComment(
        pick(myanmar, "Comment", "မှတ်ချက်ပေးရန်"), false, [] {}, comments));
    commentColumn->addLayout(buttons);
    commentColumn->addStretch(1);
    // Not wrapped in a scroll area like the form beside it, so this column has to fit the height
    // of the window.
    columns->addWidget(new RequestTicketCard(comments), 2);
    return holder;
}

} // namespace

// Needs the app's navigator and returns false without one, before any look is applied. The
// container is the caller's and serves both pages in every look. The result is true only if all
// saves succeeded.
bool saveTicketDetailShots(QWidget& window, MyApp& app, ProviderContainer& container,
                           const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        // The look is applied before the page is built, so widgets that read theme or language
        // when created see the new one. The returned holder is not needed, as no sheet opens from
        // it.
        pushDetailSections(*navigator, container, look.myanmar);
        settleFor(300);
        // Calling save before testing ok makes sure that a failed picture does not stop the
        // following ones from being written.
        ok = save(window, QStringLiteral("ticket_detail_sections") + look.suffix()) && ok;
        // Back to the first route before the form page is pushed, so the two pages are never
        // stacked.
        navigator->popUntilFirst();
        settleFor(150);
        pushFormPieces(*navigator, container, look.myanmar);
        settleFor(300);
        ok = save(window, QStringLiteral("ticket_form_pieces") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(150);
    }
    // Puts the first look back, so whatever runs next does not start in the last one of the table.
    kShotLooks[0].apply(app);
    return ok;
}
