/*
 * Keeps a made-up set of tasks in memory for a fake backend and handles the requests that list,
 * create, edit and move them. The set is built on the first call of of(); later calls find the
 * same object. A write's fields are read by formOf(), one method checks and applies the change,
 * and its Outcome becomes JSON in replyTo(). A list query is checked by checkQuery() and answered
 * by page(). Tasks sit in tasks_ in the order of add(), with index_ giving each id's position.
 * Ticket links and comment threads reach into the DevTicketWorld of the same backend.
 */
#include "dev_task_world.h"

#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_files.h"
#include "dev_paging.h"
#include "dev_pdf.h"
#include "dev_uploads.h"

#include "fake_backend.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>

namespace {

// The accepted values of board_status, for both the list filter and changeStatus(). They are not
// the values of Task::lane, which is "internal" or "external" and is what the "lane" query
// parameter filters on.
const QStringList kLanes = {"pending", "todo", "ongoing", "completed", "rejected"};
const QStringList kPriorities = {"low", "medium", "high", "urgent"};

// The board lanes of each run of twelve tasks: of 120, 40 todo, 30 ongoing, 10 pending, 30
// completed and 10 rejected, so the todo lane has a second page.
const char* const kLanePattern[] = {"todo",      "ongoing", "pending", "todo",
                                    "completed", "ongoing", "todo",    "rejected",
                                    "completed", "todo",    "ongoing", "completed"};
// Seven entries against the twelve lanes: the two lengths share no factor, so every pairing of
// lane and priority turns up within 84 tasks.
const char* const kPriorityPattern[] = {"medium", "high", "low",   "urgent",
                                        "medium", "high", "medium"};
const char* const kVerbs[] = {"Check",   "Count",  "Deliver", "Prepare", "Photograph",
                              "Confirm", "Update", "Collect", "Review",  "Send"};
const char* const kObjects[] = {"the cement stock in Yard B",
                                "the Hlaing Tharyar delivery note",
                                "the steel rebar order",
                                "the monthly price list",
                                "the roofing sheet samples",
                                "the warehouse safety checklist",
                                "the invoice for Mandalay Cement Supply",
                                "the truck schedule for Thursday",
                                "the tile showroom display",
                                "the customer returns log",
                                "the paint colour catalogue",
                                "the site visit report"};

// Takes only the UTC date of the given day and sets the clock time anew, so seeded times do not
// depend on the hour at which the backend was started.
QDateTime atUtc(const QDateTime& day, int hour, int minute = 0) {
    return QDateTime(day.toUTC().date(), QTime(hour, minute), QTimeZone::utc());
}

// A picture without text: the backend runs without a GUI, so no fonts.
QByteArray taskPicture(const QString& id) {
    // The colour comes from the id, so repeated requests for one attachment in a run get the same
    // picture and the size stored by seed() matches the bytes.
    const int hue = int(qHash(id) % 360);
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 90, 225));
    for (int y = 150; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The lower part is cut into eight bands of 40 pixels: x / 40 runs from 0 to 7, so the
            // brightness climbs from 140 to 196 and stays within the 255 that fromHsv() accepts.
            image.setPixel(x, y, QColor::fromHsv(hue, 150, 140 + (x / 40) * 8).rgb());
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A one-page PDF written by hand (Helvetica needs no embedded font).
QByteArray taskPdf(const QString& title) {
    QByteArray line = title.toLatin1();
    // In a PDF, parentheses delimit a text string and a backslash starts an escape, so a title
    // that kept them could end the string early. They become spaces, which leaves the length of
    // the line as it was.
    line.replace('(', ' ').replace(')', ' ').replace('\\', ' ');
    return devOnePagePdf("Shwe Pyi Trading", line, 18, 30);
}

// Optional texts are stored as empty strings but sent as JSON null, so a client can tell "none" by
// the type alone.
QJsonValue orNull(const QString& text) {
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// The date-time of a write ("yyyy-MM-dd HH:mm:ss", UTC); none for an unreadable text.
std::optional<QDateTime> apiTime(const QString& text) {
    // The plain format is tried first, then ISO 8601, which also admits a "T" between date and
    // time and a zone or offset at the end.
    QDateTime time = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!time.isValid()) {
        time = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    }
    if (!time.isValid()) {
        return std::nullopt;
    }
    // A text without a zone is parsed as local time. Setting the zone keeps the clock reading,
    // where toUTC() alone would shift it by the machine's own offset. So 10:30:00 without a zone
    // stays 10:30 UTC, while 10:30:00+06:30 skips this step and becomes 04:00 UTC.
    if (time.timeSpec() == Qt::LocalTime) {
        time.setTimeZone(QTimeZone::utc()); // written in UTC without saying so
    }
    return time.toUTC();
}

// A missing key and an empty value both come back as an empty string, and the filters treat both
// as not set. Of a repeated key the first value counts.
QString queryValue(const QUrlQuery& query, const QString& key) {
    return query.queryItemValue(key, QUrl::FullyDecoded).trimmed();
}

// Every value of a list parameter, written "lane[]" (or "lane[0]", or plain "lane").
QStringList queryList(const QUrlQuery& query, const QString& key) {
    QStringList values;
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        // The bracket is part of the prefix test, so "lanes[]" does not match the key "lane".
        // Empty values are kept, so "lane[]=" reaches checkQuery() as an empty lane and is refused
        // there.
        if (name == key || (name.startsWith(key + u'[') && name.endsWith(u']'))) {
            values.append(value.trimmed());
        }
    }
    return values;
}

// The first field of that name wins. The fallback stands in only for a missing field, not for an
// empty one: create() takes a missing priority as "medium" but refuses an empty one.
QString formValue(const DevTaskWorld::Form& form, const QString& key,
                  const QString& fallback = {}) {
    for (const auto& [name, value] : form) {
        if (name == key) {
            return value;
        }
    }
    return fallback;
}

// Tells a field sent empty from one not sent at all. edit() relies on this: an empty due_date
// clears the date, a missing one leaves it alone.
bool formHas(const DevTaskWorld::Form& form, const QString& key) {
    return std::any_of(form.begin(), form.end(),
                       [&](const auto& pair) { return pair.first == key; });
}

// The values of "key[0]", "key[1]", … in index order.
QStringList formList(const DevTaskWorld::Form& form, const QString& key) {
    // The digits may be missing, so "key[]" matches as well as "key[3]". A plain "key" without
    // brackets does not match, unlike in queryList().
    static const QRegularExpression indexed(QStringLiteral("^(.+)\\[(\\d*)\\]$"));
    QList<QPair<int, QString>> items;
    for (const auto& [name, value] : form) {
        const QRegularExpressionMatch match = indexed.match(name);
        if (match.hasMatch() && match.captured(1) == key) {
            // An entry without an index takes the number of entries found so far, so a run of
            // "key[]" fields keeps the order it was sent in. With "key[1]=102" before "key[0]=101"
            // the result is 101, 102; the stable sort leaves entries with equal indexes in their
            // order of arrival.
            items.append(
                {match.captured(2).isEmpty() ? int(items.size()) : match.captured(2).toInt(),
                 value.trimmed()});
        }
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList values;
    for (const auto& item : items) {
        // Blank entries are dropped, so a list of blanks counts as empty. Duplicates stay: an
        // assignee named twice in create() gets two tasks.
        if (!item.second.isEmpty()) {
            values.append(item.second);
        }
    }
    return values;
}

// An Outcome holds either a task or a refusal: here the task is null, and the methods that succeed
// return a task with no refusal. replyTo() relies on this when it dereferences the task.
DevTaskWorld::Outcome refused(int status, const QString& key) {
    return DevTaskWorld::Outcome{nullptr, DevTaskWorld::Refusal{status, key}};
}

} // namespace

DevTaskWorld& DevTaskWorld::of(FakeBackend& backend) {
    // The world is found again by its type among the backend's direct children, so each backend
    // has a world of its own and no global variable is needed.
    if (auto* existing = backend.findChild<DevTaskWorld*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    auto* world = new DevTaskWorld(backend);
    // Seeding waits until the constructor has finished. The object is already a child of the
    // backend by then, so a call of of() during the seeding would find this world and not start a
    // second one.
    world->seed();
    return *world;
}

// The backend is the QObject parent, so it deletes this world along with itself; the world must
// not be deleted by anyone who got it from of().
DevTaskWorld::DevTaskWorld(FakeBackend& backend) : QObject(&backend), backend_(backend) {
}

QString DevTaskWorld::isoText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Null for an unknown id. The pointer leads into tasks_, so it holds only until add() next appends
// a task; keep the id where a task is needed for longer.
const DevTaskWorld::Task* DevTaskWorld::task(const QString& id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &tasks_[*it];
}

DevTaskWorld::Task* DevTaskWorld::find(const QString& id) {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &tasks_[*it];
}

// Null for anyone outside people_. Callers then fall back on the ticket world's name or on the
// bare id, so an unknown assignee does not stop a request.
const DevTaskWorld::Person* DevTaskWorld::person(const QString& id) const {
    for (const Person& p : people_) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

DevTicketWorld::Ticket* DevTaskWorld::ticket(const QString& id) const {
    return DevTicketWorld::of(backend_).ticket(QLatin1String(companyId), id);
}

// Codes are compared without regard to case, so a code typed in lower case still finds its ticket.
// Null when the company has no ticket with that code.
DevTicketWorld::Ticket* DevTaskWorld::ticketByCode(const QString& trackingCode) const {
    for (DevTicketWorld::Ticket& t :
         DevTicketWorld::of(backend_).tickets(QLatin1String(companyId))) {
        if (t.trackingCode.compare(trackingCode, Qt::CaseInsensitive) == 0) {
            return &t;
        }
    }
    return nullptr;
}

// Changes both sides: the task takes over the ticket's client, lane and department, and the ticket
// gains the task's assignee unless it lists him already. The assignee must therefore be set before
// the call. The ticket's openTaskCount is left alone; create() raises it itself.
void DevTaskWorld::tieToTicket(Task& task, DevTicketWorld::Ticket& ticket, int stepNo) const {
    task.ticketId = ticket.id;
    task.stepNo = stepNo;
    task.source = QStringLiteral("work_request");
    task.clientName = ticket.clientName;
    // Internal needs both conditions: no client name and no external requester. A ticket from an
    // external requester without a client name still gives an external task.
    task.lane = ticket.clientName.isEmpty() && !ticket.externalRequester
                    ? QStringLiteral("internal")
                    : QStringLiteral("external");
    task.departmentName = ticket.departmentName;
    if (!ticket.taskAssigneeIds.contains(task.assigneeId)) {
        ticket.taskAssigneeIds.append(task.assigneeId);
    }
}

// Direct children only, in the order they were added. taskJson() reaches the deeper levels by
// calling itself for each child.
QList<const DevTaskWorld::Task*> DevTaskWorld::childrenOf(const QString& id) const {
    QList<const Task*> children;
    for (const Task& t : tasks_) {
        if (t.parentId == id) {
            children.append(&t);
        }
    }
    return children;
}

// The write methods answer 404 when this fails, and 403 only to someone who can see the task but
// lacks the role for the change. A stranger so cannot tell a hidden task from one that does not
// exist.
bool DevTaskWorld::visibleTo(const Task& task, const QString& userId) const {
    return task.assigneeId == userId || task.createdBy == userId;
}

QDateTime DevTaskWorld::tick() {
    QDateTime now = QDateTime::currentDateTimeUtc();
    // Times handed out here strictly increase, even when two writes fall into one millisecond or
    // the system clock is set back. If the last tick ended in .250 and the clock still reads .250,
    // this one returns .251, so a history sorted by time keeps the order of the writes.
    if (lastTick_.isValid() && now <= lastTick_) {
        now = lastTick_.addMSecs(1);
    }
    lastTick_ = now;
    return now;
}

// One counter serves both the edit history and the status history, so an entry's id is unique
// across the two lists and across tasks.
QString DevTaskWorld::nextStamp() {
    return QString::number(nextEntryId_++);
}

// The one way into tasks_: it sets the id and the tracking code, overwriting whatever the caller
// put there. The returned reference holds until the next add(), which may move the whole list.
DevTaskWorld::Task& DevTaskWorld::add(Task task) {
    task.id = QString::number(nextId_++);
    // The number is padded to five digits, so 42 gives TSK-00042. A longer number is not cut.
    task.trackingCode = QStringLiteral("TSK-%1").arg(nextCode_++, 5, 10, QLatin1Char('0'));
    if (!task.updatedAt.isValid()) {
        task.updatedAt = task.createdAt;
    }
    // The size before the append is the position the new task will take, so this line has to come
    // first. Nothing here removes or reorders tasks, which is why the stored positions stay right.
    index_.insert(task.id, tasks_.size());
    tasks_.append(std::move(task));
    return tasks_.last();
}

void DevTaskWorld::seed() {
    // Shwe Pyi's roster (seed_member.cpp): the owner, the chat colleagues, the roster-only
    // people and some of the generated staff, with the positions the roster gives them.
    // The roster has photos for odd ids and for two of every three generated staff.
    people_ = {
        {"1", "Aung Min Thu", "Director"},
        {"101", "Kyaw Zin Htet", "Sales Executive"},
        {"102", "Thandar Aye", "Sales Executive"},
        {"103", "Min Khant Ko", "Sales Executive"},
        {"104", "Hnin Wai Phyo", "Sales Executive"},
        {"105", "Khin Thida Win", "Accountant"},
        {"106", "Ye Yint Aung", "Warehouse Supervisor"},
        {"107", "Joanna Myint", "Designer"},
        {"108", "Phyo Wai Lin", "Driver"},
        {"300", "Aye Chan", "Sales Executive"},
        {"301", QString::fromUtf8("အောင်ကျော်မင်း"), "Accountant"},
        {"302", "Bo Bo Han", "Driver"},
        {"303", QString::fromUtf8("မြင့်မြင့်ချို"), "Warehouse Clerk"},
        {"304", "Chit Su", "Site Engineer"},
        {"306", "Daw Mya", "HR Officer"},
        {"308", "Ei Mon", ""},
        {"310", "Hein Htet", "Accountant"},
    };
    // Everyone but the owner, sixteen people. The factors 5 and 7 used below share no divisor with
    // 16, so assignees and creators pass through all of them before repeating.
    QStringList others;
    for (const Person& p : people_) {
        if (p.id != QLatin1String("1")) {
            others.append(p.id);
        }
    }

    // One start time, cut to the minute, is the base for all seeded dates, so a clock that passes
    // midnight during the seeding cannot split the set over two days.
    seededAt_ = QDateTime::currentDateTimeUtc();
    seededAt_.setTime(QTime(seededAt_.time().hour(), seededAt_.time().minute()));
    const QString me = QLatin1String(companyOwner);
    const int mineCount = 120;
    const int createdCount = 60;

    // Builds the nth task from remainders of a counter instead of random numbers, so each start
    // gives the same mix. The tasks the user gave out run three steps ahead of his own, so the two
    // lists do not begin with the same lanes and titles.
    auto base = [&](int n, bool mine) {
        Task t;
        const int k = mine ? n : n + 3;
        t.boardStatus = QString::fromLatin1(kLanePattern[k % 12]);
        // The completed places in the pattern are 4, 8 and 11, so two of three get the status
        // "completed" and the third "verified". In the other lanes the status is not touched, so
        // rejected tasks do not count as done.
        if (t.boardStatus == QLatin1String("completed")) {
            t.status = k % 2 == 0 ? QStringLiteral("completed") : QStringLiteral("verified");
        }
        t.priority = QString::fromLatin1(kPriorityPattern[k % 7]);
        t.assigneeId = mine ? me : others[(n * 5 + 3) % others.size()];
        // Every tenth of the user's own tasks is one he made for himself, so the list also has
        // tasks whose creator and assignee are the same person.
        t.createdBy = mine ? (n % 10 == 9 ? me : others[(n * 7) % others.size()]) : me;
        // Ten verbs against twelve objects, walked in steps of 7, give 60 different titles before
        // one repeats. For k = 1 the verb is entry 1 and the object entry 7.
        t.title = QStringLiteral("%1 %2").arg(QString::fromLatin1(kVerbs[k % 10]),
                                              QString::fromLatin1(kObjects[(k * 7) % 12]));
        if (k % 4 != 3) {
            t.description =
                QStringLiteral("Please %1 and note anything unusual.\nTask %2 of the %3 list.")
                    .arg(t.title.toLower())
                    .arg(n + 1)
                    .arg(mine ? QStringLiteral("team") : QStringLiteral("week's"));
        }
        t.requiresProof = mine ? n % 4 == 1 : n % 5 == 2;
        // The age lies between 10 and 89 days: k = 1 gives 47 days before the start, at 03:13 UTC.
        // Ten days at least leave room for the subtasks, which start later than their parents, and
        // for the status steps added further down.
        t.createdAt = atUtc(seededAt_.addDays(-(10 + (k * 37) % 80)), 2 + k % 8, (k * 13) % 60);
        // A third of the tasks is overdue, a third due in the future and a third has no date, so
        // each case of the list and of summary() occurs. k = 3 was due four days ago, k = 4 is due
        // in five days, k = 5 has no due date.
        switch (k % 3) {
        case 0:
            t.dueAt = atUtc(seededAt_.addDays(-(1 + k % 9)), 10, 30);
            break;
        case 1:
            t.dueAt = atUtc(seededAt_.addDays(1 + k % 11), 10, 30);
            break;
        default:
            break;
        }
        if (k % 5 == 0) {
            t.projectName = QStringLiteral("Yangon Warehouse Expansion");
        } else if (k % 5 == 3) {
            t.projectName = QStringLiteral("Mandalay Branch Opening");
        }
        t.departmentName = DevTicketWorld::of(backend_).departmentsOf(t.assigneeId).value(0).name;
        if (k % 13 == 6) {
            t.lane = QStringLiteral("external");
            t.clientName = QStringLiteral("Mandalay Cement Supply");
        }
        if (t.boardStatus == QLatin1String("rejected")) {
            t.rejectRemark = k % 2 == 0 ? QStringLiteral("Not in this month's budget.")
                                        : QStringLiteral("The supplier has closed this order.");
        }
        if (k % 17 == 8 && t.status == QLatin1String("open") &&
            (t.boardStatus == QLatin1String("ongoing") || t.boardStatus == QLatin1String("todo"))) {
            t.round = 2;
            t.reopenRemark = QStringLiteral("The photos were blurry; please take them again.");
        }
        // 12 and 30 are multiples of 6, so the PDF and the purged picture only come on top of the
        // first picture. n = 0 has all three, n = 6 just the picture, n = 30 the picture and the
        // purged one.
        if (n % 6 == 0) {
            // The size is left out here and filled in at the end of seed(). Attachment ids come
            // from one counter, so they depend on the order in which base() is called.
            t.attachments.append({QStringLiteral("task-file-%1").arg(nextAttachmentId_++),
                                  QStringLiteral("image"),
                                  QStringLiteral("site-photo-%1.png").arg(n + 1)});
            if (n % 12 == 0) {
                t.attachments.append({QStringLiteral("task-file-%1").arg(nextAttachmentId_++),
                                      QStringLiteral("file"),
                                      QStringLiteral("delivery-note-%1.pdf").arg(n + 1)});
            }
            if (n % 30 == 0) {
                // Cleaned up by the server: still listed, its file gone.
                t.attachments.append({QStringLiteral("task-file-%1").arg(nextAttachmentId_++),
                                      QStringLiteral("image"),
                                      QStringLiteral("old-photo-%1.jpg").arg(n + 1), 48213, true});
            }
        }
        return t;
    };

    QList<Task> mine;
    QList<Task> created;
    for (int i = 0; i < mineCount; ++i) {
        mine.append(base(i, true));
    }
    for (int j = 0; j < createdCount; ++j) {
        created.append(base(j, false));
    }
    // One to-do task of the user's that asks for proof has a title of its own, so a person
    // (or a scenario) finds it at once.
    mine[21].title = QStringLiteral("Photograph the loading bay for the audit");

    // Tasks made for steps of the ticket world's tickets: open ones for tickets whose tasks
    // are open, done ones for tickets whose tasks are done. Every ninth of the user's tasks,
    // and five of those he gave out (to the ticket's own task assignee).
    QList<DevTicketWorld::Ticket*> withOpenTasks;
    QList<DevTicketWorld::Ticket*> withDoneTasks;
    for (DevTicketWorld::Ticket& ticket :
         DevTicketWorld::of(backend_).tickets(QLatin1String(companyId))) {
        // The link below uses the step of the ticket's last approval, and last() must not be
        // called on an empty list.
        if (ticket.approvals.isEmpty()) {
            continue;
        }
        if (ticket.status == QLatin1String("task_open")) {
            withOpenTasks.append(&ticket);
        } else if (ticket.status == QLatin1String("task_done")) {
            withDoneTasks.append(&ticket);
        }
    }
    // The pool follows the task's own status, so an open task is not tied to a ticket whose tasks
    // are done. With no matching ticket the task stays as it was. The number n wraps around the
    // pool, so a few tickets can serve more tasks.
    auto forTicket = [&](Task& t, int n, bool givenOut) {
        const QList<DevTicketWorld::Ticket*>& pool =
            t.status == QLatin1String("open") ? withOpenTasks : withDoneTasks;
        if (pool.isEmpty()) {
            return;
        }
        DevTicketWorld::Ticket& ticket = *pool[n % pool.size()];
        // This copy is taken before tieToTicket() can add to the ticket's list. The owner is
        // removed because these tasks are meant for others; if nobody else remains, the assignee
        // from base() stays.
        QStringList colleagues = ticket.taskAssigneeIds;
        colleagues.removeAll(QLatin1String(companyOwner));
        if (givenOut && !colleagues.isEmpty()) {
            t.assigneeId = colleagues[n % colleagues.size()];
        }
        const int stepNo = ticket.approvals.last().stepNo;
        tieToTicket(t, ticket, stepNo);
        t.title =
            QStringLiteral("%1 step %2: %3").arg(ticket.trackingCode).arg(stepNo).arg(t.title);
    };
    // These five become parents further down, and makeParent() would wipe a ticket link. The loop
    // steps 4, 13, 22 and so on up to 112 and meets just one of them, 85, which leaves twelve
    // linked tasks.
    const QList<int> mineParents = {5, 25, 45, 65, 85};
    for (int i = 4; i < mineCount; i += 9) {
        if (!mineParents.contains(i)) {
            forTicket(mine[i], i / 9, false);
        }
    }
    // Starts at 22 because the first fifteen of this list become subtasks or parents below. That
    // gives five tasks: 22, 31, 40, 49 and 58.
    for (int j = 22; j < createdCount; j += 9) {
        forTicket(created[j], j / 9 + 3, true);
    }

    // Everything is added in one order, so ids and tracking codes are the same every start.
    QList<qsizetype> mineAt;
    QList<qsizetype> createdAt;
    for (Task& t : mine) {
        mineAt.append(tasks_.size());
        add(std::move(t));
    }
    for (Task& t : created) {
        createdAt.append(tasks_.size());
        add(std::move(t));
    }

    // A task with open parts cannot be finished itself, so the parent is put back to open and
    // ongoing whatever lane base() gave it. The ticket link goes too. The source depends on
    // parentId, so a part that is split again must go through makeChild() first and then stays a
    // "subtask".
    auto makeParent = [this](qsizetype at) {
        Task& parent = tasks_[at];
        parent.status = QStringLiteral("open");
        parent.boardStatus = QStringLiteral("ongoing");
        parent.rejectRemark.clear();
        parent.ticketId.clear();
        parent.stepNo = 0;
        parent.source =
            parent.parentId.isEmpty() ? QStringLiteral("standalone") : QStringLiteral("subtask");
    };
    // The parent's assignee becomes the creator, as it is he who splits the task. Lane, client and
    // project are copied from the parent as it stands now, so the upper level has to be linked
    // before the lower one. The title quotes the parent's tracking code, which exists only after
    // add().
    auto makeChild = [this](qsizetype at, qsizetype parentAt) {
        Task& child = tasks_[at];
        const Task& parent = tasks_[parentAt];
        child.parentId = parent.id;
        child.createdBy = parent.assigneeId;
        child.source = QStringLiteral("subtask");
        child.ticketId.clear();
        child.stepNo = 0;
        child.lane = parent.lane;
        child.clientName = parent.clientName;
        child.projectName = parent.projectName;
        child.createdAt = parent.createdAt.addDays(1);
        child.title = QStringLiteral("Part of %1: %2").arg(parent.trackingCode, child.title);
    };
    // The user split five of his tasks for colleagues; the first of each pair split its part
    // again, back to him (two levels below the task).
    for (int k = 0; k < mineParents.size(); ++k) {
        const qsizetype parentAt = mineAt[mineParents[k]];
        makeParent(parentAt);
        makeChild(createdAt[2 * k], parentAt);
        makeChild(createdAt[2 * k + 1], parentAt);
        makeParent(createdAt[2 * k]);
        makeChild(mineAt[mineParents[k] + 1], createdAt[2 * k]);
    }
    // Five colleagues split the tasks the user gave them, a part back to him each.
    for (int k = 0; k < 5; ++k) {
        const qsizetype parentAt = createdAt[10 + k];
        makeParent(parentAt);
        makeChild(mineAt[100 + 2 * k], parentAt);
    }

    // Histories, from each task's life as the seed left it.
    for (Task& t : tasks_) {
        t.history.append(
            {nextStamp(), QStringLiteral("created"), t.createdBy, {}, {}, {}, t.createdAt});
        // The id picks which edits a task has had, so they are the same at each start. An edit of
        // a due date needs one to exist; without it the task goes on to the next tests.
        const int n = t.id.toInt();
        if (n % 8 == 3 && t.dueAt) {
            t.history.append({nextStamp(), QStringLiteral("edited"), t.createdBy,
                              QStringList{QStringLiteral("due_date")},
                              isoText(t.dueAt->addDays(-3)), isoText(*t.dueAt),
                              t.createdAt.addSecs(3600)});
        } else if (n % 8 == 5) {
            t.history.append({nextStamp(), QStringLiteral("edited"), t.createdBy,
                              QStringList{QStringLiteral("priority")}, QStringLiteral("medium"),
                              t.priority, t.createdAt.addSecs(5400)});
        } else if (n % 11 == 2) {
            t.history.append({nextStamp(),
                              QStringLiteral("edited"),
                              t.createdBy,
                              QStringList{QStringLiteral("title"), QStringLiteral("description")},
                              {},
                              {},
                              t.createdAt.addSecs(7200)});
        }
        QDateTime at = t.createdAt;
        // Each call moves the time on by 3 to 22 hours and adds one entry, so the entries are in
        // order. No seeded task takes more than five steps, which is 110 hours at most and ends
        // well before the start of the backend.
        auto step = [&](const QString& from, const QString& to, const QString& actor,
                        const QString& fromStatus = {}, const QString& toStatus = {}) {
            at = at.addSecs(3600L * (3 + n % 20));
            t.statusHistory.append({nextStamp(), actor, from, to, fromStatus, toStatus, at});
        };
        // The first entry has no lane to come from, which taskJson() sends as null. Its actor is
        // the creator; the later moves belong to the assignee, except reopening and verifying.
        step({}, QStringLiteral("pending"), t.createdBy);
        const QString lane = t.boardStatus;
        if (lane == QLatin1String("rejected")) {
            step(QStringLiteral("pending"), lane, t.assigneeId);
        } else if (lane != QLatin1String("pending")) {
            step(QStringLiteral("pending"), QStringLiteral("todo"), t.assigneeId);
            if (lane == QLatin1String("ongoing") || lane == QLatin1String("completed")) {
                step(QStringLiteral("todo"), QStringLiteral("ongoing"), t.assigneeId);
            }
            // A second round means the task was completed once and sent back, so the creator's
            // step reverses the status as well as the lane.
            if (t.round > 1) {
                step(QStringLiteral("ongoing"), QStringLiteral("completed"), t.assigneeId,
                     QStringLiteral("open"), QStringLiteral("completed"));
                step(QStringLiteral("completed"), QStringLiteral("ongoing"), t.createdBy,
                     QStringLiteral("completed"), QStringLiteral("open"));
            }
            if (lane == QLatin1String("completed")) {
                step(QStringLiteral("ongoing"), lane, t.assigneeId, QStringLiteral("open"),
                     QStringLiteral("completed"));
                if (t.status == QLatin1String("verified")) {
                    // Verifying leaves the board lane as it is; only the status goes from
                    // "completed" to "verified", which is why both lanes are the same.
                    step(lane, lane, t.createdBy, QStringLiteral("completed"),
                         QStringLiteral("verified"));
                }
            }
        }
        t.updatedAt = std::max(at, t.createdAt);
        if (t.requiresProof && t.status != QLatin1String("open")) {
            t.proofNote = QStringLiteral("Done; photos attached.");
        }
    }
    // Sizes are measured last because the PDF carries the tracking code and the title, which
    // add(), forTicket() and makeChild() have settled only by now. Purged files have no bytes to
    // measure and keep the size written in base().
    for (Task& t : tasks_) {
        for (Attachment& a : t.attachments) {
            if (!a.purged) {
                a.size = fileBytes(a.id).value_or(std::pair<QByteArray, QByteArray>()).first.size();
            }
        }
    }
    seedComments();
}

void DevTaskWorld::seedComments() {
    // The ticket world keeps the comment threads of tasks too (seed_ticket_comments.cpp).
    DevTicketWorld& threads = DevTicketWorld::of(backend_);
    // Writes each comment twice, to the thread and to its history, as a real write would leave it.
    // The id is returned so that a reply can name its parent; an empty parentId starts a new
    // thread of talk.
    auto add = [&threads](const Task& t, const QString& parentId, const QString& authorId,
                          const QString& content, int minutesAfter) {
        DevTicketWorld::Comment c;
        c.id = threads.nextCommentId();
        c.parentId = parentId;
        c.authorId = authorId;
        c.content = content;
        c.createdAt = t.createdAt.addSecs(60L * minutesAfter);
        DevTicketWorld::Thread& thread = threads.thread(QStringLiteral("tasks"), t.id);
        thread.comments.append(c);
        thread.history.append(QJsonObject{{"comment_id", c.id},
                                          {"content_after", content},
                                          {"actor_id", authorId},
                                          {"is_deletion", false},
                                          {"created_at", isoText(c.createdAt)}});
        return c.id;
    };
    // A question answered on the user's first task, and a word from a subtask's maker.
    const Task& first = tasks_.first();
    const QString question =
        add(first, {}, first.createdBy, QStringLiteral("Are the photos of Yard B in yet?"), 30);
    add(first, question, first.assigneeId, QStringLiteral("Uploading them this afternoon."), 45);
    const QString note =
        add(first, {}, first.createdBy, QStringLiteral("Please add the delivery note too."), 90);
    // That last one was corrected once: the thread shows it edited, its history both texts.
    DevTicketWorld::Thread& firstThread = threads.thread(QStringLiteral("tasks"), first.id);
    for (DevTicketWorld::Comment& c : firstThread.comments) {
        if (c.id == note) {
            const QString corrected = QStringLiteral("Please add the signed delivery note too.");
            c.content = corrected;
            c.editCount = 1;
            firstThread.history.append(
                QJsonObject{{"comment_id", c.id},
                            {"content_after", corrected},
                            {"actor_id", c.authorId},
                            {"is_deletion", false},
                            {"created_at", isoText(c.createdAt.addSecs(300))}});
        }
    }
    for (const Task& t : tasks_) {
        // Only the first match gets the note. It is a part handed back to the user, so its creator
        // is the colleague who split it off and the comment is in his name.
        if (!t.parentId.isEmpty() && t.assigneeId == QLatin1String(companyOwner)) {
            add(t, {}, t.createdBy,
                QStringLiteral("I split this off; shout if anything is unclear."), 20);
            break;
        }
    }
}

// The bytes and their content type, made anew on each call and not stored. Nothing comes back for
// an unknown id, for a purged file, or for an upload, which has a URL of its own that taskJson()
// sends instead.
std::optional<std::pair<QByteArray, QByteArray>>
DevTaskWorld::fileBytes(const QString& attachmentId) const {
    for (const Task& t : tasks_) {
        for (const Attachment& a : t.attachments) {
            if (a.id != attachmentId || a.purged || !a.uploadUrl.isEmpty()) {
                continue;
            }
            if (a.kind == QLatin1String("image")) {
                return std::pair{taskPicture(a.id), QByteArrayLiteral("image/png")};
            }
            return std::pair{taskPdf(t.trackingCode + u' ' + t.title),
                             QByteArrayLiteral("application/pdf")};
        }
    }
    return std::nullopt;
}

// Gives two fields whose names start with the prefix, such as assignee_name and assignee_profile,
// so one method serves assignee, creator and actor. The name comes from people_ first, then from
// the ticket world.
QJsonObject DevTaskWorld::personFields(const QString& prefix, const QString& id,
                                       const QString& host) const {
    const Person* p = person(id);
    bool numeric = false;
    const int number = id.toInt(&numeric);
    // Odd ids have a photo; from 300 on, so do even ones unless (id - 300) % 3 is 2. So 105 and
    // 304 have one, 104 and 302 have none, and 305 has one because it is odd. An id that is not a
    // number has none.
    const bool photo = numeric && (number % 2 == 1 || (number >= 300 && (number - 300) % 3 != 2));
    const QString name = p ? p->name : DevTicketWorld::of(backend_).personName(id);
    return {
        {prefix + QStringLiteral("_name"), name},
        {prefix + QStringLiteral("_profile"),
         photo ? QJsonValue(QStringLiteral("http://%1/dev-avatars/%2.png").arg(host, id))
               : QJsonValue(QJsonValue::Null)},
    };
}

// Builds the whole task, its subtasks included, by calling itself for each child. This ends
// because parent links cannot form a loop: create() only accepts a parent that already exists, and
// edit() does not touch the link.
QJsonObject DevTaskWorld::taskJson(const Task& t, const QString& host) const {
    QJsonObject json{
        {"id", t.id},
        {"tracking_code", t.trackingCode},
        {"title", t.title},
        {"description", t.description},
        {"status", t.status},
        {"board_status", t.boardStatus},
        {"priority", t.priority},
        {"assignee_id", t.assigneeId},
        {"created_by", t.createdBy},
        {"due_date", t.dueAt ? QJsonValue(isoText(*t.dueAt)) : QJsonValue(QJsonValue::Null)},
        {"round", t.round},
        {"reopen_remark", orNull(t.reopenRemark)},
        {"reject_remark", orNull(t.rejectRemark)},
        {"requires_proof", t.requiresProof},
        {"parent_id", orNull(t.parentId)},
        {"project_name", orNull(t.projectName)},
        {"source", t.source},
        {"created_at", isoText(t.createdAt)},
        {"updated_at", isoText(t.updatedAt)},
        {"client_name", orNull(t.clientName)},
        {"department_name", orNull(t.departmentName)},
    };
    const QJsonObject assignee = personFields(QStringLiteral("assignee"), t.assigneeId, host);
    const QJsonObject creator = personFields(QStringLiteral("creator"), t.createdBy, host);
    for (const QJsonObject& fields : {assignee, creator}) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            json.insert(it.key(), it.value());
        }
    }
    // The ticket world's positions where it has them, so both worlds name people alike.
    QString position = DevTicketWorld::of(backend_).positionOf(t.assigneeId);
    // The roster's position is used only when the ticket world has none; if both are empty the
    // field is null.
    if (const Person* p = person(t.assigneeId); position.isEmpty() && p) {
        position = p->position;
    }
    json.insert("position_name", orNull(position));

    const QList<const Task*> children = childrenOf(t.id);
    QJsonArray subtasks;
    int completed = 0;
    int verified = 0;
    for (const Task* child : children) {
        subtasks.append(taskJson(*child, host));
        // "completed" counts every child that is no longer open, verified ones included. With one
        // child open, one completed and one verified, the progress is total 3, completed 2,
        // verified 1. Only direct children count.
        completed += child->status != QLatin1String("open") ? 1 : 0;
        verified += child->status == QLatin1String("verified") ? 1 : 0;
    }
    json.insert("subtasks", subtasks);
    json.insert("group_progress", children.isEmpty()
                                      ? QJsonValue(QJsonValue::Null)
                                      : QJsonValue(QJsonObject{{"total", int(children.size())},
                                                               {"completed", completed},
                                                               {"verified", verified}}));

    // The ticket's title and status are looked up now rather than copied into the task, so they
    // show its present state. If the ticket cannot be found, source_ticket is null while the id is
    // still sent.
    const DevTicketWorld::Ticket* source = t.ticketId.isEmpty() ? nullptr : ticket(t.ticketId);
    json.insert("work_request_id", orNull(t.ticketId));
    json.insert("work_request_step_no",
                t.ticketId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t.stepNo));
    json.insert("source_ticket",
                source ? QJsonValue(QJsonObject{{"id", source->id},
                                                {"tracking_code", source->trackingCode},
                                                {"title", source->title},
                                                {"status", source->status}})
                       : QJsonValue(QJsonValue::Null));

    QJsonArray statusHistory;
    for (const StatusChange& s : t.statusHistory) {
        QJsonObject entry{
            {"id", s.id},
            {"actor_name", personFields("actor", s.actorId, host)["actor_name"]},
            {"actor_profile", personFields("actor", s.actorId, host)["actor_profile"]},
            {"from_board_status", orNull(s.fromBoard)},
            {"to_board_status", s.toBoard},
            {"created_at", isoText(s.at)}};
        // moveTo() fills the two statuses only when the status changed, so a plain move between
        // lanes has no "changes" object.
        if (!s.toStatus.isEmpty()) {
            entry.insert("changes", QJsonObject{{"from", s.fromStatus}, {"to", s.toStatus}});
        }
        statusHistory.append(entry);
    }
    json.insert("status_history", statusHistory);
    QJsonArray history;
    for (const HistoryEntry& h : t.history) {
        QJsonObject entry{
            {"id", h.id},
            {"action", h.action},
            {"actor_name", personFields("actor", h.actorId, host)["actor_name"]},
            {"actor_profile", personFields("actor", h.actorId, host)["actor_profile"]},
            {"created_at", isoText(h.at)}};
        if (!h.keys.isEmpty()) {
            QJsonObject changes{{"keys", QJsonArray::fromStringList(h.keys)}};
            // An edit of several fields carries keys alone. An edit of one field has its old and
            // new text, and a value that was added or cleared shows as null on the empty side.
            if (!h.from.isEmpty() || !h.to.isEmpty()) {
                changes.insert("from", orNull(h.from));
                changes.insert("to", orNull(h.to));
            }
            entry.insert("changes", changes);
        }
        history.append(entry);
    }
    json.insert("history", history);

    QJsonArray attachments;
    for (const Attachment& a : t.attachments) {
        // The file name is percent-encoded because it may hold spaces, slashes or non-Latin
        // letters, which would break the path. An uploaded file keeps the URL its upload gave it.
        const QString url =
            !a.uploadUrl.isEmpty()
                ? a.uploadUrl
                : QStringLiteral("http://%1/dev-files/tasks/%2/%3")
                      .arg(host, a.id, QString::fromLatin1(QUrl::toPercentEncoding(a.fileName)));
        QJsonObject attachment{{"id", a.id},
                               {"data_type", a.kind},
                               {"file_url", url},
                               {"file_name", a.fileName},
                               {"size", double(a.size)},
                               {"is_purged", a.purged},
                               {"is_spotlight", false}};
        // There is no smaller version, so the full picture's URL is sent again. A purged picture
        // gets no such field, as its file is gone.
        if (a.kind == QLatin1String("image") && !a.purged) {
            attachment.insert("file_resize_url", url);
        }
        attachments.append(attachment);
    }
    json.insert("attachments", attachments);
    return json;
}

// Shows only what the user may see; the filters narrow that further and must all hold. With both
// mine and created_by_me set, just the tasks he gave himself remain. An unreadable date counts as
// no filter here, since checkQuery() is where it is refused.
QJsonObject DevTaskWorld::page(const QUrlQuery& query, const QString& userId,
                               const QString& host) const {
    const bool mine = queryValue(query, "mine") == QLatin1String("1");
    const bool createdByMe = queryValue(query, "created_by_me") == QLatin1String("1");
    const QString board = queryValue(query, "board_status");
    const QString search = queryValue(query, "search");
    const QString createdBy = queryValue(query, "created_by");
    const QString assigneeId = queryValue(query, "assignee_id");
    const QString priority = queryValue(query, "priority");
    const QDate from = QDate::fromString(queryValue(query, "created_from"), Qt::ISODate);
    const QDate to = QDate::fromString(queryValue(query, "created_to"), Qt::ISODate);
    const QStringList lanes = queryList(query, "lane");
    const int page = std::max(1, queryValue(query, "page").toInt());
    const int size = std::clamp(queryValue(query, "per_page").toInt(), 1, 100);
    // A missing per_page means the default, anything else the clamped number: "500" gives 100, "0"
    // or a word gives 1. The test for empty is needed because the clamp alone would turn a missing
    // value into 1.
    const int perPageAsked = queryValue(query, "per_page").isEmpty() ? perPage : size;

    QList<const Task*> rows;
    for (const Task& t : tasks_) {
        if (!visibleTo(t, userId) || (mine && t.assigneeId != userId) ||
            (createdByMe && t.createdBy != userId) ||
            (!board.isEmpty() && t.boardStatus != board) ||
            (!createdBy.isEmpty() && t.createdBy != createdBy) ||
            (!assigneeId.isEmpty() && t.assigneeId != assigneeId) ||
            (!priority.isEmpty() && t.priority != priority) ||
            (!lanes.isEmpty() && !lanes.contains(t.lane))) {
            continue;
        }
        // Both ends count, and the day is the UTC day: a task created at 23:30 UTC belongs to that
        // date whatever the user's own zone says.
        const QDate day = t.createdAt.toUTC().date();
        if ((from.isValid() && day < from) || (to.isValid() && day > to)) {
            continue;
        }
        if (!search.isEmpty() && !t.title.contains(search, Qt::CaseInsensitive) &&
            !t.trackingCode.contains(search, Qt::CaseInsensitive) &&
            !t.description.contains(search, Qt::CaseInsensitive)) {
            continue;
        }
        rows.append(&t);
    }
    // Newest first; ids break ties, so pages never shuffle between requests.
    std::sort(rows.begin(), rows.end(), [](const Task* a, const Task* b) {
        // Ids are compared as numbers, since as text "99" would come before "100" in this order.
        return a->createdAt != b->createdAt ? a->createdAt > b->createdAt
                                            : a->id.toInt() > b->id.toInt();
    });
    // Rows are passed as a lookup by index, so a task is turned into JSON, subtasks and histories
    // included, only when devPage() asks for it.
    return devPage(page, perPageAsked, rows.size(), [this, &rows, &host](qsizetype i) {
        return QJsonValue(taskJson(*rows[i], host));
    });
}

// Returns the first problem found, or nothing when the query can be run. Empty values pass, as
// they mean that the filter is not set. User ids and page numbers are not checked; page() copes
// with any of them.
std::optional<DevTaskWorld::Refusal> DevTaskWorld::checkQuery(const QUrlQuery& query) {
    const QString board = queryValue(query, "board_status");
    if (!board.isEmpty() && !kLanes.contains(board)) {
        return Refusal{422, QStringLiteral("The selected board status is invalid.")};
    }
    const QString priority = queryValue(query, "priority");
    if (!priority.isEmpty() && !kPriorities.contains(priority)) {
        return Refusal{422, QStringLiteral("The selected priority is invalid.")};
    }
    for (const QString& lane : queryList(query, "lane")) {
        if (lane != QLatin1String("internal") && lane != QLatin1String("external")) {
            return Refusal{422, QStringLiteral("The selected lane is invalid.")};
        }
    }
    for (const char* key : {"created_from", "created_to"}) {
        const QString text = queryValue(query, key);
        if (!text.isEmpty() && !QDate::fromString(text, Qt::ISODate).isValid()) {
            return Refusal{422, QStringLiteral("The %1 is not a valid date.").arg(key)};
        }
    }
    return std::nullopt;
}

// Counts only tasks assigned to the user, not those he gave out. Tasks without a due date are left
// out of all three numbers unless include_undated is 1.
QJsonObject DevTaskWorld::summary(const QUrlQuery& query, const QString& userId) const {
    const bool undated = queryValue(query, "include_undated") == QLatin1String("1");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int total = 0;
    int done = 0;
    std::optional<QDateTime> next;
    for (const Task& t : tasks_) {
        if (t.assigneeId != userId || (!undated && !t.dueAt)) {
            continue;
        }
        ++total;
        const bool open = t.status == QLatin1String("open");
        done += open ? 0 : 1;
        // The nearest due time that has not passed. Rejected tasks have the status "open" and so
        // count as remaining, but nobody works on them, so they are kept out here; overdue tasks
        // are passed over as well.
        if (open && t.boardStatus != QLatin1String("rejected") && t.dueAt && *t.dueAt >= now &&
            (!next || *t.dueAt < *next)) {
            next = t.dueAt;
        }
    }
    return {{"total", total},
            {"done", done},
            {"remaining", total - done},
            {"next_due_at", next ? QJsonValue(isoText(*next)) : QJsonValue(QJsonValue::Null)}};
}

// Carries out each change of lane or status after the seeding; the callers have checked that it is
// allowed. The order inside matters: the ticket's count and the history entry need the old lane
// and status, so the task's fields are overwritten last.
void DevTaskWorld::moveTo(Task& task, const QString& lane, const QString& status,
                          const QString& actorId) {
    const QDateTime at = tick();
    // The ticket's count drops only at the moment the task leaves "open", so one task cannot lower
    // it twice. It does not go below zero.
    if (task.status == QLatin1String("open") && status != task.status && !task.ticketId.isEmpty()) {
        if (DevTicketWorld::Ticket* source = ticket(task.ticketId)) {
            source->openTaskCount = std::max(0, source->openTaskCount - 1);
        }
    }
    task.statusHistory.append({nextStamp(), actorId, task.boardStatus, lane,
                               status != task.status ? task.status : QString(),
                               status != task.status ? status : QString(), at});
    task.boardStatus = lane;
    task.status = status;
    task.updatedAt = at;
}

void DevTaskWorld::print(const Task& task, const QString& what, const QString& userId) const {
    const Person* actor = person(userId);
    printLine(QStringLiteral("TASK   %1 %2 by %3")
                  .arg(task.trackingCode, what, actor ? actor->name : userId));
}

// A move on the board by the assignee. The checks go from the task to the lane: can he see it,
// does the lane exist, is it his, is it still open, and is the step allowed. Nothing is changed
// until all have passed.
DevTaskWorld::Outcome DevTaskWorld::changeStatus(const QString& id, const QString& lane,
                                                 const std::optional<QString>& remark,
                                                 const QString& userId) {
    Task* t = find(id);
    if (!t || !visibleTo(*t, userId)) {
        return refused(404, QStringLiteral("task_not_found"));
    }
    auto refuse = [&](int status, const QString& key) {
        printLine(
            QStringLiteral("TASK   %1 status %2 refused: %3").arg(t->trackingCode, lane, key));
        return refused(status, key);
    };
    if (!kLanes.contains(lane)) {
        return refuse(422, QStringLiteral("The selected status is invalid."));
    }
    if (t->assigneeId != userId) {
        return refuse(403, QStringLiteral("permission_denied_for_task"));
    }
    if (t->status != QLatin1String("open") || t->boardStatus == QLatin1String("rejected")) {
        return refuse(422, QStringLiteral("task_not_open"));
    }
    if (t->boardStatus == lane) {
        return refuse(422, QStringLiteral("task_already_moved"));
    }
    const bool early =
        t->boardStatus == QLatin1String("pending") || t->boardStatus == QLatin1String("todo");
    const bool toCompleted = lane == QLatin1String("completed");
    if (lane == QLatin1String("pending") || lane == QLatin1String("todo") ||
        (!toCompleted && !early)) {
        return refuse(422, QStringLiteral("task_status_not_allowed"));
    }
    // This route carries no note, so a task that asks for proof has to be finished through
    // complete().
    if (toCompleted && t->requiresProof) {
        return refuse(422, QStringLiteral("proof_required"));
    }
    if (toCompleted) {
        for (const Task* child : childrenOf(t->id)) {
            // Every direct part must have left "open". Rejecting a part does not change its
            // status, so a rejected one holds the task back too.
            if (child->status == QLatin1String("open")) {
                return refuse(422, QStringLiteral("task_subtasks_open"));
            }
        }
    }
    // moveTo() overwrites the lane, so the old one is copied first for the printed line.
    const QString from = t->boardStatus;
    if (lane == QLatin1String("rejected")) {
        t->rejectRemark = remark.value_or(QString()).trimmed();
    }
    // Only a move to completed changes the status. Starting or rejecting a task passes its present
    // status on, and moveTo() then records a change of lane alone.
    moveTo(*t, lane, toCompleted ? QStringLiteral("completed") : t->status, userId);
    print(*t, QStringLiteral("moved %1 to %2").arg(from, lane), userId);
    return {t, std::nullopt};
}

// Finishes a task in one step from any lane but rejected, pending included. The note is required
// only when the task asks for proof, and blanks do not count as a note, but one given without need
// is stored as well.
DevTaskWorld::Outcome DevTaskWorld::complete(const QString& id, const QString& note,
                                             const QString& userId) {
    Task* t = find(id);
    if (!t || !visibleTo(*t, userId)) {
        return refused(404, QStringLiteral("task_not_found"));
    }
    auto refuse = [&](int status, const QString& key) {
        printLine(QStringLiteral("TASK   %1 complete refused: %2").arg(t->trackingCode, key));
        return refused(status, key);
    };
    if (t->assigneeId != userId) {
        return refuse(403, QStringLiteral("permission_denied_for_task"));
    }
    if (t->status != QLatin1String("open") || t->boardStatus == QLatin1String("rejected")) {
        return refuse(422, QStringLiteral("task_not_open"));
    }
    if (t->requiresProof && note.trimmed().isEmpty()) {
        return refuse(422, QStringLiteral("proof_required"));
    }
    for (const Task* child : childrenOf(t->id)) {
        if (child->status == QLatin1String("open")) {
            return refuse(422, QStringLiteral("task_subtasks_open"));
        }
    }
    t->proofNote = note.trimmed();
    moveTo(*t, QStringLiteral("completed"), QStringLiteral("completed"), userId);
    print(*t,
          t->proofNote.isEmpty() ? QStringLiteral("completed")
                                 : QStringLiteral("completed with proof \"%1\"").arg(t->proofNote),
          userId);
    return {t, std::nullopt};
}

// Here the creator acts, not the assignee, and neither the proof nor the parts are looked at. A
// task tied to a ticket is refused, whatever its status.
DevTaskWorld::Outcome DevTaskWorld::forceComplete(const QString& id, const QString& userId) {
    Task* t = find(id);
    if (!t || !visibleTo(*t, userId)) {
        return refused(404, QStringLiteral("task_not_found"));
    }
    auto refuse = [&](int status, const QString& key) {
        printLine(QStringLiteral("TASK   %1 force-complete refused: %2").arg(t->trackingCode, key));
        return refused(status, key);
    };
    if (t->createdBy != userId) {
        return refuse(403, QStringLiteral("task_not_yours_to_verify"));
    }
    if (!t->ticketId.isEmpty()) {
        return refuse(422, QStringLiteral("task_step_task_not_force_completable"));
    }
    if (t->status != QLatin1String("open") || t->boardStatus == QLatin1String("rejected")) {
        return refuse(422, QStringLiteral("task_not_open"));
    }
    // The creator completes it himself: nothing is left to verify.
    moveTo(*t, QStringLiteral("completed"), QStringLiteral("verified"), userId);
    print(*t, QStringLiteral("force-completed"), userId);
    return {t, std::nullopt};
}

// Makes one task for each assignee. All checks come before the first add(), so a refused request
// leaves no task behind and no ticket changed.
DevTaskWorld::Outcome DevTaskWorld::create(const Form& form, const QString& userId) {
    auto refuse = [](int status, const QString& key) {
        printLine(QStringLiteral("TASK   create refused: ") + key);
        return refused(status, key);
    };
    const QString title = formValue(form, "title").trimmed();
    if (title.isEmpty()) {
        return refuse(422, QStringLiteral("The title field is required."));
    }
    const QString priority = formValue(form, "priority", QStringLiteral("medium")).trimmed();
    if (!kPriorities.contains(priority)) {
        return refuse(422, QStringLiteral("The selected priority is invalid."));
    }
    std::optional<QDateTime> due;
    if (const QString text = formValue(form, "due_date").trimmed(); !text.isEmpty()) {
        due = apiTime(text);
        if (!due) {
            return refuse(422, QStringLiteral("task_due_date_invalid"));
        }
        // Both times are in UTC, so the comparison does not depend on the machine's zone. A due
        // time in the past is refused here, though edit() accepts one.
        if (*due < QDateTime::currentDateTimeUtc()) {
            return refuse(422, QStringLiteral("due_time_passed"));
        }
    }
    QStringList assignees = formList(form, "assignee_ids");
    // Without assignees the task goes to the user himself. formOf() gives no fields for an empty
    // JSON array, so that case ends up here as well.
    if (assignees.isEmpty()) {
        assignees = {userId};
    }
    const QString trackingCode = formValue(form, "tracking_code").trimmed();
    const QString stepText = formValue(form, "step_no").trimmed();
    DevTicketWorld::Ticket* linked = nullptr;
    if (!trackingCode.isEmpty() || !stepText.isEmpty()) {
        linked = trackingCode.isEmpty() ? nullptr : ticketByCode(trackingCode);
        // A support ticket has no steps: its tasks go to the ticket itself.
        const bool support = linked && linked->kind == QLatin1String("support");
        if (support && stepText.isEmpty()) {
            // Linked without a step.
        } else if (trackingCode.isEmpty() || stepText.toInt() < 1) {
            return refuse(422, QStringLiteral("work_request_task_on_step_only"));
        } else {
            const bool hasStep =
                linked && std::any_of(linked->approvals.begin(), linked->approvals.end(),
                                      [&](const DevTicketWorld::Approval& approval) {
                                          return approval.stepNo == stepText.toInt();
                                      });
            if (!hasStep) {
                return refuse(422, QStringLiteral("task_step_not_linkable"));
            }
        }
        // Checked only for tasks with a link: a step of a ticket takes one assignee, while other
        // tasks may go to several people at once.
        if (assignees.size() > 1) {
            return refuse(422, QStringLiteral("task_linked_single_assignee"));
        }
    }
    const Task* parent = nullptr;
    if (const QString parentId = formValue(form, "parent_id").trimmed(); !parentId.isEmpty()) {
        parent = task(parentId);
        if (!parent || !visibleTo(*parent, userId)) {
            return refuse(404, QStringLiteral("task_not_found"));
        }
        // Seeing the task is not enough: only its assignee may split it, so the creator of the
        // parent gets 403.
        if (parent->assigneeId != userId) {
            return refuse(403, QStringLiteral("task_parent_not_yours"));
        }
        if (parent->status != QLatin1String("open") ||
            parent->boardStatus == QLatin1String("rejected")) {
            return refuse(422, QStringLiteral("task_parent_not_open"));
        }
        // Two levels below a task at most.
        const Task* grand = parent->parentId.isEmpty() ? nullptr : task(parent->parentId);
        // Suppose A has the part B, and B has the part C. A new part of B passes, because B's
        // parent A has no parent. A new part of C is refused, because C's parent B has one.
        if (grand && !grand->parentId.isEmpty()) {
            return refuse(422, QStringLiteral("task_parent_is_subtask"));
        }
    }
    QList<Attachment> attachments;
    DevUploads& uploads = DevUploads::of(backend_);
    for (const QString& uploadId : formList(form, "attachment_ids")) {
        // One upload that is missing or unfinished refuses the whole request. The tasks made from
        // it share the same attachments, ids included.
        const DevUploads::Stored* stored = uploads.stored(uploadId);
        if (!stored) {
            return refuse(422, QStringLiteral("upload_not_completed"));
        }
        attachments.append({stored->id,
                            stored->type.startsWith(QLatin1String("image"))
                                ? QStringLiteral("image")
                                : QStringLiteral("file"),
                            stored->name, stored->size, false, stored->url});
    }
    const QString flag = formValue(form, "requires_proof").trimmed();
    const QString projectId = formValue(form, "project_id").trimmed();

    QString firstId;
    QStringList codes;
    QStringList names;
    for (const QString& assignee : assignees) {
        Task t;
        t.title = title;
        t.description = formValue(form, "description").trimmed();
        t.priority = priority;
        t.assigneeId = assignee;
        t.createdBy = userId;
        t.dueAt = due;
        // "1" is how a form says yes, and "true" is what formOf() makes of a JSON boolean.
        // Anything else, or nothing, means no proof is asked for.
        t.requiresProof = flag == QLatin1String("1") || flag == QLatin1String("true");
        t.attachments = attachments;
        t.projectName =
            projectId == QLatin1String("1")   ? QStringLiteral("Yangon Warehouse Expansion")
            : projectId == QLatin1String("2") ? QStringLiteral("Mandalay Branch Opening")
                                              : QString();
        // The ticket link comes first: when a parent is given as well, it is checked above but the
        // task is tied to the ticket alone. A support ticket without a step gets step 0, which is
        // what toInt() gives for an empty text.
        if (linked) {
            tieToTicket(t, *linked, stepText.toInt());
            ++linked->openTaskCount;
        } else if (parent) {
            t.parentId = parent->id;
            t.source = QStringLiteral("subtask");
            t.lane = parent->lane;
            t.clientName = parent->clientName;
            t.projectName = parent->projectName;
        }
        // Each task gets a tick of its own, so tasks from one request differ in creation time and
        // the list sorts them in a fixed order.
        t.createdAt = tick();
        t.history.append({nextStamp(), QStringLiteral("created"), userId, {}, {}, {}, t.createdAt});
        t.statusHistory.append(
            {nextStamp(), userId, {}, QStringLiteral("pending"), {}, {}, t.createdAt});
        Task& added = add(std::move(t));
        const Person* who = person(assignee);
        codes.append(added.trackingCode);
        names.append(who ? who->name : DevTicketWorld::of(backend_).personName(assignee));
        if (firstId.isEmpty()) {
            firstId = added.id;
        }
    }
    // Looked up by id once the loop is done, because each add() may move the earlier tasks. The
    // reply shows this first task only; the codes of the others appear in the printed line.
    const Task* first = task(firstId);
    print(
        *first,
        QStringLiteral("created \"%1\" for %2%3%4")
            .arg(first->title, names.join(QStringLiteral(", ")),
                 codes.size() > 1
                     ? QStringLiteral(" (also ") + codes.mid(1).join(QStringLiteral(", ")) + u')'
                     : QString(),
                 linked
                     ? QStringLiteral(" on %1 step %2").arg(linked->trackingCode).arg(first->stepNo)
                     : QString()),
        userId);
    return {first, std::nullopt};
}

// Only the creator may edit, and only while the status is "open", which still covers a rejected
// task. Fields that were not sent keep their values.
DevTaskWorld::Outcome DevTaskWorld::edit(const QString& id, const Form& form,
                                         const QString& userId) {
    Task* t = find(id);
    if (!t || !visibleTo(*t, userId)) {
        return refused(404, QStringLiteral("task_not_found"));
    }
    auto refuse = [&](int status, const QString& key) {
        printLine(QStringLiteral("TASK   %1 edit refused: %2").arg(t->trackingCode, key));
        return refused(status, key);
    };
    if (t->createdBy != userId) {
        return refuse(403, QStringLiteral("task_not_yours_to_edit"));
    }
    if (t->status != QLatin1String("open")) {
        return refuse(422, QStringLiteral("task_not_open"));
    }
    // The fields are changed on a copy, which replaces the task only at the end. A refusal
    // halfway, say for a bad priority after a good title, so leaves the stored task as it was.
    Task changed = *t;
    QStringList keys;
    QString from;
    QString to;
    // Collects the keys whose value really changed and keeps the texts of the last one. Those
    // texts are used only when there is a single key, so it does not matter that a later change
    // overwrites them.
    auto note = [&](const QString& key, const QString& before, const QString& after) {
        if (before != after) {
            keys.append(key);
            from = before;
            to = after;
        }
    };
    if (formHas(form, "title")) {
        const QString title = formValue(form, "title").trimmed();
        if (title.isEmpty()) {
            return refuse(422, QStringLiteral("The title field is required."));
        }
        note(QStringLiteral("title"), t->title, title);
        changed.title = title;
    }
    if (formHas(form, "description")) {
        changed.description = formValue(form, "description").trimmed();
        note(QStringLiteral("description"), t->description, changed.description);
    }
    if (formHas(form, "priority")) {
        changed.priority = formValue(form, "priority").trimmed();
        if (!kPriorities.contains(changed.priority)) {
            return refuse(422, QStringLiteral("The selected priority is invalid."));
        }
        note(QStringLiteral("priority"), t->priority, changed.priority);
    }
    if (formHas(form, "assignee_id")) {
        changed.assigneeId = formValue(form, "assignee_id").trimmed();
        if (changed.assigneeId.isEmpty()) {
            return refuse(422, QStringLiteral("The assignee id field is required."));
        }
        note(QStringLiteral("assignee_id"), t->assigneeId, changed.assigneeId);
    }
    if (formHas(form, "due_date")) {
        const QString text = formValue(form, "due_date").trimmed();
        // The date is cleared first, so sending an empty text removes it. An unreadable text is
        // refused, and as only the copy was touched the old date survives.
        changed.dueAt = std::nullopt;
        if (!text.isEmpty()) {
            changed.dueAt = apiTime(text);
            if (!changed.dueAt) {
                return refuse(422, QStringLiteral("task_due_date_invalid"));
            }
        }
        note(QStringLiteral("due_date"), t->dueAt ? isoText(*t->dueAt) : QString(),
             changed.dueAt ? isoText(*changed.dueAt) : QString());
    }
    if (!formHas(form, "title") && !formHas(form, "description") && !formHas(form, "priority") &&
        !formHas(form, "assignee_id") && !formHas(form, "due_date")) {
        return refuse(422, QStringLiteral("no_fields_to_update"));
    }
    // Sending the values a task already has succeeds, but leaves no history entry and does not
    // move updatedAt. Changing only the priority from low to high records the key with both texts;
    // changing the title too records two keys without texts.
    if (!keys.isEmpty()) {
        changed.updatedAt = tick();
        // One changed value is told with its old and new text; several by their keys only.
        changed.history.append({nextStamp(), QStringLiteral("edited"), userId, keys,
                                keys.size() == 1 ? from : QString(),
                                keys.size() == 1 ? to : QString(), changed.updatedAt});
    }
    *t = std::move(changed);
    print(*t,
          keys.isEmpty() ? QStringLiteral("edited (no change)")
                         : QStringLiteral("edited: ") + keys.join(QStringLiteral(", ")),
          userId);
    return {t, std::nullopt};
}

// Brings the three kinds of body to one list of names and values, so create() and edit() need not
// know which was sent. Multipart is tried first, then a JSON object, then a URL-encoded form.
DevTaskWorld::Form DevTaskWorld::formOf(const FakeHttpRequest& request) {
    Form form;
    const QList<FakeHttpPart> parts = request.multipartParts();
    if (!parts.isEmpty()) {
        for (const FakeHttpPart& part : parts) {
            form.append({part.name, QString::fromUtf8(part.body)});
        }
        return form;
    }
    const QJsonValue json = request.json();
    if (json.isObject()) {
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.value().isArray()) {
                const QJsonArray items = it.value().toArray();
                for (qsizetype i = 0; i < items.size(); ++i) {
                    // Array items are written as "key[0]", "key[1]" and so on, the form that
                    // formList() reads. A JSON null becomes an empty text, so "due_date": null
                    // clears the date in edit().
                    form.append({QStringLiteral("%1[%2]").arg(it.key()).arg(i),
                                 items[i].toVariant().toString()});
                }
            } else {
                form.append({it.key(), it.value().toVariant().toString()});
            }
        }
        return form;
    }
    for (const auto& [name, value] : request.form().queryItems(QUrl::FullyDecoded)) {
        form.append({name, value});
    }
    return form;
}

// The given status is used for success only; a refusal brings its own. The task is turned into
// JSON from the stored entry, so the reply shows it as it stands after the change, history
// included.
FakeHttpReply DevTaskWorld::replyTo(const Outcome& outcome, const FakeHttpRequest& request,
                                    int okStatus) const {
    if (outcome.refusal) {
        return DevAccounts::error(outcome.refusal->status, outcome.refusal->key);
    }
    return FakeHttpReply::json(
        okStatus, QJsonObject{{"data", taskJson(*outcome.task, devRequestHost(request))}});
}
