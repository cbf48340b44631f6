/*
 * Holds an in-memory set of request tickets per company for the fake backend, with their comment
 * threads and attachment files. The first access to company "1" through tickets() fills its list;
 * from then on the rule methods (decide, move, close, reopenTask) change tickets in place and
 * append to their histories, and the JSON methods turn the stored state into replies. Seeding
 * drives tickets through most of the same rule methods, so a change to a rule also changes what is
 * seeded. Refused writes return an error key and accepted ones an empty string. Lists stay sorted
 * newest first, which addTicket() takes care of.
 */
#include "dev_ticket_world.h"

#include "dev_accounts.h"
#include "dev_pdf.h"
#include "fake_backend.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <array>

// Names here are prefixed: the dev world builds its files in batches of one unit.
namespace {

// One row of the fixed people table. The pointers refer to string literals, so a row may be copied
// or pointed at for the life of the process.
struct DevTicketPerson {
    // Compared as Latin-1, so ids must stay plain ASCII. Ids made of digits may also get an avatar
    // address in personProfile(); ids such as "cc-1" don't.
    const char* id;
    // Read back as UTF-8 by personName(), so names outside ASCII are fine here.
    const char* name;
    const char* position; // empty: none
    // Ids out of ticketDepartments(). An id that isn't listed there is dropped by departmentsOf(),
    // though departmentMembers() would still match it.
    QStringList departments;
};

// The first company's people as tickets show them: its owner, its chat colleagues and the
// position and department holders of the template world; the client companies' people.
const QList<DevTicketPerson>& ticketPeople() {
    // Built on the first call and constant afterwards, which lets ticketPerson() hand out pointers
    // into it. The order of the rows is the order in which departmentMembers() lists people.
    static const QList<DevTicketPerson> people = {
        {"1", "Aung Min Thu", "Managing Director", {}},
        {"101", "Kyaw Zin Htet", "Sales Executive", {"dep-3"}},
        {"102", "Thandar Aye", "Field Supervisor", {"dep-3"}},
        {"103", "Min Khant Ko", "", {}},
        {"104", "Hnin Wai Phyo", "Site Engineer", {"dep-3"}},
        {"105", "Khin Thida Win", "Accountant", {"dep-1"}},
        {"106", "Ye Yint Aung", "Manager", {"dep-1", "dep-3"}},
        {"107", "Joanna Myint", "Accountant", {"dep-2"}},
        {"108", "Phyo Wai Lin", "IT Officer", {"dep-2"}},
        {"2", "Su Myat Noe", "Owner", {}},
        {"201", "Zaw Myo Naing", "Logistics Coordinator", {}},
        {"202", "Ei Thinzar Maung", "", {}},
        {"203", "Nay Lin Aung", "Warehouse Lead", {}},
        {"c2-1", "Htet Aung Lin", "Purchasing", {}},
        {"c2-2", "May Thu Kyaw", "", {}},
        // The customer care desk: a department of ten, for lists that scroll.
        {"cc-1", "Aye Aye Khaing", "Care Lead", {"dep-4"}},
        {"cc-2", "Bo Bo Han", "Care Agent", {"dep-4"}},
        {"cc-3", "Chaw Su Hlaing", "Care Agent", {"dep-4"}},
        {"cc-4", "Daw Mya Sein", "Care Agent", {"dep-4"}},
        {"cc-5", "Ei Phyu Sin", "Care Agent", {"dep-4"}},
        {"cc-6", "Hla Myo Tun", "Care Agent", {"dep-4"}},
        {"cc-7", "Kaung Htet San", "Care Agent", {"dep-4"}},
        {"cc-8", "Lwin Mar Oo", "Care Agent", {"dep-4"}},
        {"cc-9", "Moe Thet Paing", "Care Agent", {"dep-4"}},
        {"cc-10", "Nilar Win", "", {"dep-4"}},
    };
    return people;
}

// Walks the table from the top and returns null for an id that has no row. Callers need that null:
// personName() goes on to the accounts, positionOf() and departmentsOf() answer with nothing.
const DevTicketPerson* ticketPerson(const QString& id) {
    for (const DevTicketPerson& p : ticketPeople()) {
        if (id == QLatin1String(p.id)) {
            return &p;
        }
    }
    return nullptr;
}

const QList<DevTicketWorld::Option>& ticketDepartments() {
    // The order here decides which department counts as a person's first. User "106" belongs to
    // "dep-1" and "dep-3", so a ticket of theirs is filed under Finance, the earlier of the two.
    static const QList<DevTicketWorld::Option> departments = {
        {"dep-1", "Finance"}, {"dep-2", "IT"}, {"dep-3", "Operations"}, {"dep-4", "Customer Care"}};
    return departments;
}

// Template-field objects as a decision step carries them.
QJsonObject ticketStepField(const QString& key, const QString& type, const QString& label,
                            int sortOrder, bool required, const QStringList& options = {}) {
    // The key doubles as the id, so keys must differ within one step. Without options the
    // "options" entry is an empty array and not absent.
    return {{"id", key},
            {"key", key},
            {"label", label},
            {"type", type},
            {"is_required", required},
            {"sort_order", sortOrder},
            {"options", QJsonArray::fromStringList(options)}};
}

// Makes a step nobody has decided yet: no verb, no actor, no time. The purchase options repeat
// labels out of the approve options, as "Needs purchase" does, and mark which of those answers
// belong to a purchase request.
DevTicketWorld::Approval ticketStep(int number, const QString& name, const QStringList& approvers,
                                    const QStringList& approve, const QStringList& reject,
                                    const QStringList& purchase = {}) {
    DevTicketWorld::Approval a;
    // Unique only within one ticket, since every ticket made from a template starts again at
    // "apr-1". Seeds that need distinct ids put the ticket's id in front instead.
    a.id = QStringLiteral("apr-%1").arg(number);
    a.stepNo = number;
    a.name = name;
    a.approverIds = approvers;
    a.approveOptions = approve;
    a.rejectOptions = reject;
    a.purchaseOptions = purchase;
    return a;
}

// A step that decide() may pass over by amount. Approver "1" is the starting value;
// ticketFromTemplate() puts the company's owner in its place when the company has one.
DevTicketWorld::Approval ticketExpenseStep(int number) {
    DevTicketWorld::Approval a =
        ticketStep(number, QStringLiteral("Expense approval"), {"1"}, {}, {});
    a.expense = true;
    return a;
}

// The limit itself still counts as within: an amount of 500000 passes the expense step over,
// 500001 stops at it. An amount that is empty or no whole number is read as 0 and so passes too.
constexpr qint64 kTicketExpenseLimit = 500000;

// Draws a checkerboard of 12 by 8 squares, each 40 pixels wide, in which the coloured squares
// shade from the first colour at the top to the second at the bottom, and returns it as PNG bytes.
QByteArray ticketPicture(QRgb from, QRgb to) {
    QImage image(480, 320, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Runs from 0.0 on the first row to exactly 1.0 on the last, hence the height less one.
        // The cast comes before the division because an integer division would give 0 for all rows
        // but the last.
        const double t = double(y) / (image.height() - 1);
        const QColor a = QColor::fromRgb(from);
        const QColor b = QColor::fromRgb(to);
        const QRgb row = qRgb(int(a.red() + (b.red() - a.red()) * t),
                              int(a.green() + (b.green() - a.green()) * t),
                              int(a.blue() + (b.blue() - a.blue()) * t));
        for (int x = 0; x < image.width(); ++x) {
            // The square at the top left has 0 + 0 = 0 and is cream; the one to its right starts
            // at x = 40, has 1 + 0 = 1 and takes the row's colour.
            image.setPixel(x, y, (x / 40 + y / 40) % 2 ? row : qRgb(250, 250, 245));
        }
    }
    QByteArray bytes;
    // The buffer writes into `bytes` directly, so `bytes` must be declared first and outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The CRC-32 that zip entries carry. The text "123456789" gives 0xCBF43926 and empty input gives
// 0, which is a quick check after a change here.
quint32 ticketCrc32(const QByteArray& data) {
    // The table holds the effect of each possible byte and is worked out once, on the first call.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) {
                // One round per bit, lowest bit first: a set bit shifts out and mixes the reversed
                // polynomial in, a clear bit only shifts.
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        // The low byte of the running value, combined with the next input byte, picks the table
        // entry; the other three bytes move down to make room.
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Appends the lowest `bytes` bytes of the value, least significant first, as zip wants its
// numbers. 0x04034b50 in 4 bytes becomes 50 4B 03 04, and 0x21 in 2 bytes becomes 21 00. Higher
// bytes are dropped without notice, so the width has to fit the value.
void ticketPutLe(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

// A small real Word document: a zip of stored (uncompressed) entries.
QByteArray ticketDocx(const QString& paragraph) {
    // The parts a Word document can't do without: the list of content types, the relationship that
    // names the main document, and the document itself. The paragraph is escaped, so text with "<"
    // or "&" in it still gives well-formed XML.
    const QList<std::pair<QByteArray, QByteArray>> entries = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
         "Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
         "Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/word/"
         "document.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p>"
         "<w:r><w:t>" +
             paragraph.toHtmlEscaped().toUtf8() + "</w:t></w:r></w:p></w:body></w:document>"},
    };
    QByteArray zip;
    // Directory records gather here while the entries go to `zip`, because the directory has to
    // stand behind the last entry.
    QByteArray central;
    for (const auto& [name, body] : entries) {
        // Taken before this entry is appended, so it points at the start of the entry's own
        // header. The directory record below repeats it, and readers find the entry through it.
        const quint32 offset = quint32(zip.size());
        // Taken over the body alone, without header or name, and written both in the entry and in
        // its directory record; the two must agree.
        const quint32 crc = ticketCrc32(body);
        QByteArray header;
        // Starts the entry's local header. The fields that follow have fixed widths and a fixed
        // order, so a line added, dropped or moved would shift all fields after it.
        ticketPutLe(header, 0x04034b50, 4);
        ticketPutLe(header, 20, 2);   // version needed
        ticketPutLe(header, 0, 2);    // flags
        ticketPutLe(header, 0, 2);    // stored
        ticketPutLe(header, 0, 2);    // time
        // Day 1 in the low five bits, month 1 above them and year 0 on top: 32 + 1 = 0x21. A plain
        // 0 would mean month 0 and day 0, which is no date.
        ticketPutLe(header, 0x21, 2); // date: 1980-01-01
        ticketPutLe(header, crc, 4);
        // Compressed size, then plain size. The two are the same because the body is stored as it
        // is.
        ticketPutLe(header, quint32(body.size()), 4);
        ticketPutLe(header, quint32(body.size()), 4);
        ticketPutLe(header, quint32(name.size()), 2);
        // Length of the extra field: there is none, so the name is followed directly by the body.
        ticketPutLe(header, 0, 2);
        zip += header + name + body;
        // The directory record of the same entry. It repeats the header's values, with one more
        // version field in front and the place of the entry at the end.
        ticketPutLe(central, 0x02014b50, 4);
        ticketPutLe(central, 20, 2);
        ticketPutLe(central, 20, 2);
        ticketPutLe(central, 0, 2);
        ticketPutLe(central, 0, 2);
        ticketPutLe(central, 0, 2);
        ticketPutLe(central, 0x21, 2);
        ticketPutLe(central, crc, 4);
        ticketPutLe(central, quint32(body.size()), 4);
        ticketPutLe(central, quint32(body.size()), 4);
        ticketPutLe(central, quint32(name.size()), 2);
        ticketPutLe(central, 0, 2); // extra
        ticketPutLe(central, 0, 2); // comment
        ticketPutLe(central, 0, 2); // disk
        ticketPutLe(central, 0, 2); // internal attributes
        ticketPutLe(central, 0, 4); // external attributes
        ticketPutLe(central, offset, 4);
        central += name;
    }
    // Has to be read before the directory is appended, since it is the place where the directory
    // begins.
    const quint32 centralOffset = quint32(zip.size());
    zip += central;
    // The closing record, from which readers start: two disk numbers, the entry count for this
    // disk and in total, the size and place of the directory, and an empty comment.
    ticketPutLe(zip, 0x06054b50, 4);
    ticketPutLe(zip, 0, 2);
    ticketPutLe(zip, 0, 2);
    ticketPutLe(zip, quint32(entries.size()), 2);
    ticketPutLe(zip, quint32(entries.size()), 2);
    ticketPutLe(zip, quint32(central.size()), 4);
    ticketPutLe(zip, centralOffset, 4);
    ticketPutLe(zip, 0, 2);
    return zip;
}

// A field as the requester filled it in. The value is text for every type, numbers and dates
// included, and several ticked boxes share one string separated by commas.
QJsonObject ticketSubmitted(const QString& key, const QString& type, const QString& label,
                            const QString& value) {
    return {{"id", key}, {"key", key}, {"label", label}, {"type", type}, {"value", value}};
}

// Sends an empty text as JSON null, so a client can tell "not set" by one test and never sees an
// empty string in these places.
QJsonValue ticketOrNull(const QString& text) {
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// The lane that follows from a status after a decision; move(), close() and reopenTask() set the
// lane themselves. Statuses not named here, such as "in_review" and "awaiting_revision", land in
// "pending".
QString ticketBoardOf(const QString& status) {
    if (status == QLatin1String("accepted") || status == QLatin1String("approved")) {
        return QStringLiteral("todo");
    }
    if (status == QLatin1String("task_open")) {
        return QStringLiteral("ongoing");
    }
    if (status == QLatin1String("task_done") || status == QLatin1String("closed")) {
        return QStringLiteral("completed");
    }
    if (status == QLatin1String("rejected")) {
        return QStringLiteral("rejected");
    }
    return QStringLiteral("pending");
}

} // namespace

// Finds the world among the backend's direct children and makes it on the first call, so every
// caller with the same backend shares one set of tickets.
DevTicketWorld& DevTicketWorld::of(FakeBackend& backend) {
    if (auto* existing =
            backend.findChild<DevTicketWorld*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    // Not leaked: the constructor makes the backend the parent, which deletes the world along with
    // itself.
    return *new DevTicketWorld(backend, DevAccounts::of(backend));
}

// Seeds nothing yet; that waits for the first call of tickets(). The backend and the accounts are
// held by reference and must outlive the world.
DevTicketWorld::DevTicketWorld(FakeBackend& backend, DevAccounts& accounts)
    : QObject(&backend), backend_(backend), accounts_(accounts),
      seededAt_(QDateTime::currentDateTimeUtc()) {
    // Whole seconds, so the seeded times read back as written.
    seededAt_.setTime(QTime(seededAt_.time().hour(), seededAt_.time().minute()));
}

// Writes UTC with six decimals, the last three being literal zeros: "2026-01-05T10:42:00.000000Z".
// An invalid time gives an empty string, so optional times are tested by their callers, which then
// send null.
QString DevTicketWorld::isoText(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000Z"))
                          : QString();
}

// Returns the stored list itself, so changes made through it stay. Company "1" is seeded on its
// first access; other companies start empty.
QList<DevTicketWorld::Ticket>& DevTicketWorld::tickets(const QString& companyId) {
    auto found = byCompany_.find(companyId);
    if (found == byCompany_.end()) {
        // The entry goes in before the seeding, so a nested call for the same company would find
        // it and not seed a second time.
        found = byCompany_.insert(companyId, {});
        if (companyId == QLatin1String("1")) {
            // The order of these four fixes the ids and tracking codes, as each takes the next
            // numbers off shared counters. seedComments() also needs the tickets of the first call
            // to be in place.
            seedFirstCompany(companyId);
            seedComments(companyId);
            seedReviewShowcase(companyId);
            seedReviewDesk(companyId);
        }
    }
    // Looked up again and not through `found`, because the seeding above writes to the same map.
    return byCompany_[companyId];
}

// Null when the company has no such ticket. The pointer goes into the list, so don't keep it
// across an addTicket() or removeTicket() for that company: either may move the tickets.
DevTicketWorld::Ticket* DevTicketWorld::ticket(const QString& companyId, const QString& id) {
    for (Ticket& t : tickets(companyId)) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}

// Answers whether anything was removed, by comparing the list's size before and after; an unknown
// id gives false.
bool DevTicketWorld::removeTicket(const QString& companyId, const QString& id) {
    QList<Ticket>& list = tickets(companyId);
    const auto before = list.size();
    list.removeIf([&id](const Ticket& t) { return t.id == id; });
    return list.size() != before;
}

// Keeps the list sorted by creation time. The new ticket goes in front of the first one that is as
// old or older, so of two with the same time the one added last comes first. The returned
// reference holds until the list changes again.
DevTicketWorld::Ticket& DevTicketWorld::addTicket(Ticket ticket) {
    // Goes past tickets(), so that adding during the seeding doesn't start another one. It also
    // creates the company's entry, after which tickets() takes the company as seeded: call
    // tickets() before adding to company "1" from elsewhere.
    QList<Ticket>& list = byCompany_[ticket.companyId];
    // Newest first.
    auto at = std::find_if(list.begin(), list.end(),
                           [&ticket](const Ticket& t) { return t.createdAt <= ticket.createdAt; });
    return *list.insert(at, std::move(ticket));
}

// One counter serves all companies, so an id names a single ticket across the whole world.
QString DevTicketWorld::nextTicketId() {
    return QStringLiteral("wr-") + QString::number(1000 + nextTicketId_++);
}

// Each company counts for itself, up by one before use. Number 7 gives "SPT-00007" for company "1"
// and "C2-00007" for company "2"; a number over 99999 is written in full.
QString DevTicketWorld::nextTrackingCode(const QString& companyId) {
    const int number = ++nextTracking_[companyId];
    const QString prefix =
        companyId == QLatin1String("1") ? QStringLiteral("SPT") : QStringLiteral("C") + companyId;
    return prefix + QStringLiteral("-") + QString::number(number).rightJustified(5, u'0');
}

// Makes an empty thread the first time a record is asked for. The kind is part of the key, as in
// "work-requests/wr-1005", so records of different kinds may share an id.
DevTicketWorld::Thread& DevTicketWorld::thread(const QString& kind, const QString& recordId) {
    return threads_[kind + u'/' + recordId];
}

// The fixed table wins over the accounts, so a name changed on an account doesn't show for someone
// listed in the table. An id known to neither becomes "Member 42" and the like.
QString DevTicketWorld::personName(const QString& id) const {
    if (const DevTicketPerson* p = ticketPerson(id)) {
        return QString::fromUtf8(p->name);
    }
    if (DevAccounts::User* user = accounts_.user(id)) {
        return user->name;
    }
    return QStringLiteral("Member ") + id;
}

QJsonValue DevTicketWorld::personProfile(const QString& id, const QString& host) const {
    // Every other person has a photo, so both avatar looks show.
    bool number = false;
    // "101" gets an address and "102" none. An id that isn't a number, such as "cc-1", fails the
    // conversion and has no photo either.
    const int value = id.toInt(&number);
    if (!number || value % 2 == 0) {
        return QJsonValue::Null;
    }
    return QStringLiteral("http://%1/dev-avatars/%2.png").arg(host, id);
}

// Empty both for an unknown person and for one without a position; the JSON methods send null for
// the two alike.
QString DevTicketWorld::positionOf(const QString& id) const {
    const DevTicketPerson* p = ticketPerson(id);
    return p ? QString::fromUtf8(p->position) : QString();
}

// The result follows the order of ticketDepartments(), not the order in the person's row. The
// seeds rely on that when they take the first one as the ticket's department.
QList<DevTicketWorld::Option> DevTicketWorld::departmentsOf(const QString& id) const {
    QList<Option> result;
    if (const DevTicketPerson* p = ticketPerson(id)) {
        for (const Option& d : ticketDepartments()) {
            if (p->departments.contains(d.id)) {
                result.append(d);
            }
        }
    }
    return result;
}

QList<DevTicketWorld::Option> DevTicketWorld::departments() const {
    return ticketDepartments();
}

// Members in the order of the people table: "dep-3" gives 101, 102, 104 and 106. An unknown
// department gives an empty list.
QStringList DevTicketWorld::departmentMembers(const QString& departmentId) const {
    QStringList ids;
    for (const DevTicketPerson& p : ticketPeople()) {
        if (p.departments.contains(departmentId)) {
            ids.append(QString::fromLatin1(p.id));
        }
    }
    return ids;
}

QList<DevTicketWorld::Option> DevTicketWorld::clients(const QString& companyId) const {
    if (companyId != QLatin1String("1")) {
        return {};
    }
    return {{"client-1", "Golden Land Logistics"},
            {"client-2", "Irrawaddy Traders"},
            {"client-3", "Mandalay Mills"}};
}

// The people who may stand for a client. "client-3" has none, which covers the empty list on
// purpose-built screens, and an unknown client gives the same answer.
QStringList DevTicketWorld::clientUsers(const QString& clientId) const {
    if (clientId == QLatin1String("client-1")) {
        return {"2", "201", "202", "203"};
    }
    if (clientId == QLatin1String("client-2")) {
        return {"c2-1", "c2-2"};
    }
    return {};
}

// The first user, in the order of the accounts, whose membership in the company has the role
// "owner". Empty when there is none, so callers that put the result in a list of approvers have to
// leave it out.
QString DevTicketWorld::companyOwnerId(const QString& companyId) const {
    for (const DevAccounts::User& user : accounts_.users()) {
        const DevAccounts::Membership* m = accounts_.membership(user.id, companyId);
        if (m && m->role == QLatin1String("owner")) {
            return user.id;
        }
    }
    return {};
}

std::pair<QString, QString> DevTicketWorld::templateField(const QString& templateId,
                                                          const QString& key) const {
    // The fields of the template world's seeded templates, by template number.
    static const QMap<int, QMap<QString, std::pair<QString, QString>>> fields = {
        {1,
         {{"f_1", {"Leave type", "select"}},
          {"f_2", {"Reason", "text"}},
          {"f_3", {"Attachments", "checkbox"}}}},
        {2, {{"f_1", {"Model", "text"}}, {"f_2", {"Condition", "radio"}}}},
        {3, {{"f_1", {"Urgency", "radio"}}, {"f_2", {"What happened?", "text"}}}},
        {4, {{"f_1", {"Photos of the problem", "attachment"}}, {"f_2", {"Where is it?", "text"}}}},
        {5, {{"f_1", {"Amount", "text"}}, {"f_2", {"Receipts", "checkbox"}}}},
        {8, {{"f_1", {"Service", "select"}}}},
    };
    // The third part of the id: "tpl-1-3" gives 3. A template id such as "tpl-1-n4" gives 0, for
    // which there is no entry.
    const int number = templateId.section(u'-', 2).toInt();
    // Two fallbacks in a row: an unknown template gives an empty map, and an unknown key in any
    // map gives the key itself as its label with the type "text".
    return fields.value(number).value(key, {key, QStringLiteral("text")});
}

std::optional<DevTicketWorld::Ticket>
DevTicketWorld::ticketFromTemplate(const QString& companyId, const QString& templateId) const {
    // The result is a draft: kind, steps and people come from the template, while the id, tracking
    // code, requester, times and current step are left for the caller. A template of another
    // company or one with an unknown number gives no ticket.
    const QString prefix = QStringLiteral("tpl-") + companyId + u'-';
    if (!templateId.startsWith(prefix)) {
        return std::nullopt;
    }
    const QString owner = companyOwnerId(companyId);
    // The owner as a list of one or none. Dropping the empty id matters because the list is
    // appended to approvers below, where an empty string would count as a person.
    QStringList ownerAlso{owner};
    ownerAlso.removeAll(QString());
    Ticket t;
    t.companyId = companyId;
    t.templateId = templateId;
    // Text such as "n4" converts to 0 and goes on to the default branch, which tells it apart from
    // an id that is plainly wrong.
    const int number = templateId.mid(prefix.size()).toInt();
    switch (number) {
    case 1: {
        t.templateName = QStringLiteral("Leave request");
        t.kind = QStringLiteral("internal");
        t.approvals = {ticketStep(1, QStringLiteral("Line manager"), {"106"},
                                  {"Approved", "Approved half day"}, {"Busy period"}),
                       ticketStep(2, QStringLiteral("Department head"), {"106"}, {"Approved"},
                                  {"Not enough cover"})};
        t.taskAssigneeIds = {"105"};
        break;
    }
    case 2: {
        t.templateName = QStringLiteral("Laptop purchase");
        t.kind = QStringLiteral("internal");
        Approval first =
            ticketStep(1, QStringLiteral("Budget check"), {"106", "105"},
                       {"Within budget", "Needs purchase"}, {"Too expensive"}, {"Needs purchase"});
        // Questions the approver answers while deciding. decide() looks the labels up here when it
        // adds the answers to the ticket.
        first.fields = QJsonArray{
            ticketStepField("cost_centre", "text", "Cost centre", 0, true),
            ticketStepField("budget_year", "select", "Budget year", 1, false, {"2026", "2027"})};
        // The expense step sits in the middle, so an approval of step 1 moves to step 2 or
        // straight to step 3, depending on the amount.
        t.approvals = {first, ticketExpenseStep(2),
                       ticketStep(3, QStringLiteral("IT order"), {"108"}, {"Ordered"},
                                  {"Out of stock", "Duplicate"})};
        t.taskAssigneeIds = {"107", "108"};
        t.currency = QStringLiteral("MMK");
        break;
    }
    case 3: {
        t.templateName = QStringLiteral("IT support");
        t.kind = QStringLiteral("support");
        // Support tickets have a single step. The desk's person stands first, as the seeds act
        // through the first approver, and the owner is added so that they can take the ticket as
        // well.
        t.approvals = {
            ticketStep(1, QStringLiteral("IT desk"), QStringList{"107"} + ownerAlso, {}, {})};
        // Handlers may move the ticket across the board and make tasks for it, whether or not it
        // is assigned to them.
        t.handlerIds = {"107", "108"};
        t.taskAssigneeIds = {"107", "108"};
        break;
    }
    case 4: {
        t.templateName = QStringLiteral("Facilities request");
        t.kind = QStringLiteral("support");
        t.approvals = {ticketStep(1, QStringLiteral("Facilities desk"),
                                  QStringList{"106"} + ownerAlso, {}, {})};
        t.handlerIds = {"106", "102"};
        t.taskAssigneeIds = {"102", "104"};
        break;
    }
    case 5: {
        t.templateName = QStringLiteral("Expense claim");
        t.kind = QStringLiteral("internal");
        t.approvals = {ticketStep(1, QStringLiteral("Finance review"), {"105", "107"},
                                  {"Receipts ok", "Reimburse"}, {"No receipt"}, {"Reimburse"}),
                       ticketExpenseStep(2)};
        t.currency = QStringLiteral("MMK");
        t.taskAssigneeIds = {"105"};
        break;
    }
    case 6: {
        t.templateName = QStringLiteral("General enquiry");
        t.kind = QStringLiteral("support");
        t.approvals = {
            ticketStep(1, QStringLiteral("Front desk"), QStringList{"106"} + ownerAlso, {}, {})};
        t.handlerIds = {"106"};
        break;
    }
    case 7: {
        t.templateName = QStringLiteral("Travel request");
        t.kind = QStringLiteral("internal");
        t.approvals = {ticketStep(1, QStringLiteral("Manager"), {"106"},
                                  {"Trip approved", "Approved economy only"}, {"No budget"})};
        break;
    }
    case 8: {
        t.templateName = QStringLiteral("Client onboarding");
        t.kind = QStringLiteral("support");
        t.approvals = {
            ticketStep(1, QStringLiteral("Account desk"), QStringList{"105"} + ownerAlso, {}, {})};
        t.handlerIds = {"105", "107"};
        break;
    }
    case 11: {
        t.templateName = QStringLiteral("Bug report");
        t.kind = QStringLiteral("support");
        t.approvals = {
            ticketStep(1, QStringLiteral("IT desk"), QStringList{"107"} + ownerAlso, {}, {})};
        t.handlerIds = {"107"};
        break;
    }
    case 12: {
        t.templateName = QStringLiteral("Client service request");
        t.kind = QStringLiteral("internal");
        t.approvals = {ticketStep(1, QStringLiteral("Account manager"), {"106"}, {"Accepted"},
                                  {"Out of scope"})};
        break;
    }
    default:
        // Only a rest that starts with "n" is taken as a template written at run time. Other rests
        // that are no number, and numbers without a case above, are refused.
        if (number != 0 || !templateId.mid(prefix.size()).startsWith(u'n')) {
            return std::nullopt;
        }
        // A template written since the backend started: its name and steps live in the
        // template world, so the ticket gets one step the owner decides.
        t.templateName = QStringLiteral("Request");
        t.kind = QStringLiteral("internal");
        t.approvals = {
            ticketStep(1, QStringLiteral("Approval"), ownerAlso, {"Approved"}, {"Rejected"})};
        break;
    }
    // Expense steps belong to the owner of the company at hand. With no owner known they keep the
    // approver from ticketExpenseStep().
    if (!ownerAlso.isEmpty()) {
        for (Approval& a : t.approvals) {
            if (a.expense) {
                a.approverIds = ownerAlso;
            }
        }
    }
    return t;
}

// ---------------------------------------------------------------------------------------
// Seeding

void DevTicketWorld::seedFirstCompany(const QString& companyId) {
    // The sample files are made once and their bytes reused for every ticket that carries one.
    const QByteArray photo = ticketPicture(0xFF6FA8DC, 0xFF2B4C7E);
    const QByteArray pdf = devOnePagePdf("Shwe Pyi Trading - Quotation Q-2026-114",
                                         "Attached to a work request", 18, 30);
    const QByteArray docx = ticketDocx(QStringLiteral("Handover notes for the new laptop."));
    // Gives a ticket an attachment and stores its bytes under the attachment's id. A purged one
    // keeps its name and size but stores nothing, so it shows in the list while fileBytes() has no
    // answer for it.
    const auto attach = [this](Ticket& t, const QString& kind, const QString& name,
                               const QByteArray& bytes, const QByteArray& type,
                               bool purged = false) {
        Attachment a{newAttachmentId(), kind, name, bytes.size(), purged};
        if (!purged) {
            storeFile(a.id, bytes, type);
        }
        t.attachments.append(a);
    };

    // Nine requesters, seven priorities and five templates have no common factor, so the cycles
    // drift against each other and the combinations vary instead of repeating every few tickets.
    const QStringList requesters = {"1", "101", "102", "103", "104", "105", "106", "107", "108"};
    const QStringList priorities = {"medium", "high", "low", "urgent", "medium", "high", "medium"};
    // The scenarios each template cycles through, so every status and lane shows.
    const QStringList internalScenarios = {"fresh",    "second",    "revise",    "approved",
                                           "rejected", "task_open", "task_done", "closed"};
    const QStringList supportScenarios = {"fresh",  "accepted", "ongoing",
                                          "closed", "rejected", "overdue"};
    // Indexed by i % 5: three internal templates, then two support ones.
    const int templateOrder[] = {1, 2, 5, 3, 4};
    constexpr int kTickets = 60;
    // Counts down, so the oldest ticket gets the lowest id and tracking code, and i = 0 ends up as
    // the newest ticket at the head of the list.
    for (int i = kTickets - 1; i >= 0; --i) {
        const int templateNumber = templateOrder[i % 5];
        std::optional<Ticket> made = ticketFromTemplate(
            companyId, QStringLiteral("tpl-%1-%2").arg(companyId).arg(templateNumber));
        // Taken without a test, since the template id is built from this same company and the five
        // numbers all have a case in ticketFromTemplate(). A number added to the order above needs
        // a case there first.
        Ticket t = *made;
        t.id = nextTicketId();
        t.trackingCode = nextTrackingCode(companyId);
        // Tickets lie seven hours apart and the newest is half an hour old: i = 10 was created 70
        // and a half hours before the seeding.
        t.createdAt = seededAt_.addSecs(-(qint64(i) * 7 * 3600 + 1800));
        t.requesterId = requesters[i % requesters.size()];
        t.priority = priorities[i % priorities.size()];
        // A third of the tickets is past due, a third due later and a third has no date. i = 9 was
        // due 3 days and an hour ago (9 % 7 + 1), i = 10 is due in 2 days (10 % 10 + 2).
        if (i % 3 == 0) {
            t.dueDate = seededAt_.addDays(-(i % 7 + 1)).addSecs(-3600);
        } else if (i % 3 == 1) {
            t.dueDate = seededAt_.addDays(i % 10 + 2);
        }
        // How many newer tickets share this one's template, 0 to 11. It picks both the variant of
        // the content and the scenario, so the two always go together.
        const int round = i / 5;
        QDateTime at = t.createdAt;
        // Each call moves the ticket's own clock on by 95 minutes and returns it, which keeps the
        // steps of one history in order. `at` holds the last time given out.
        const auto later = [&at] { return at = at.addSecs(95 * 60); };

        switch (templateNumber) {
        case 1: {
            // The rounds cycle through the three types, so Sick, which alone brings a certificate,
            // comes up in rounds 1, 4, 7 and 10.
            static const QStringList types = {"Annual", "Sick", "Unpaid"};
            const QString type = types[round % types.size()];
            t.title = QStringLiteral("%1 leave, %2 days").arg(type).arg(round % 4 + 1);
            t.description = QStringLiteral("Covering colleague: %1.").arg(personName("104"));
            t.fields = QJsonArray{
                ticketSubmitted("f_1", "select", "Leave type", type),
                ticketSubmitted("f_2", "text", "Reason", "Family matters in Mandalay"),
                ticketSubmitted("f_3", "checkbox", "Attachments",
                                type == QLatin1String("Sick") ? "Medical certificate" : ""),
                ticketSubmitted("f_4", "date", "First day",
                                seededAt_.addDays(round + 3).date().toString(Qt::ISODate)),
                ticketSubmitted("f_5", "number", "Days", QString::number(round % 4 + 1))};
            if (type == QLatin1String("Sick")) {
                attach(t, "image", QStringLiteral("medical-certificate.png"), photo, "image/png");
            }
            break;
        }
        case 2: {
            static const QStringList models = {"ThinkPad X1 Carbon", "MacBook Air 13",
                                               "Dell Latitude 7440"};
            t.title = QStringLiteral("Laptop for %1").arg(personName(t.requesterId));
            t.description = QStringLiteral("The current one is five years old.\nBattery lasts "
                                           "under an hour.");
            // From 1850000 in round 0 to 3225000 in round 11, all above the expense limit, so the
            // owner's step is never passed over for a laptop.
            t.amount = QString::number(1850000 + round * 125000);
            t.fields = QJsonArray{
                ticketSubmitted("f_1", "text", "Model", models[round % models.size()]),
                ticketSubmitted("f_2", "radio", "Condition", round % 2 ? "Replacement" : "New"),
                ticketSubmitted("f_3", "textarea", "Justification",
                                "Field visits need a light machine.\nThe old one is shared."),
                ticketSubmitted("f_4", "attachment", "Quotation", "quotation.pdf")};
            // Rounds 0, 3, 6 and 9 carry one of each look: an image, a purged image, a PDF and a
            // Word document.
            if (round % 3 == 0) {
                attach(t, "image", QStringLiteral("current-laptop.png"), photo, "image/png");
                attach(t, "image", QStringLiteral("damaged-screen.jpg"), photo, "image/jpeg", true);
                attach(t, "file", QStringLiteral("quotation-Q-2026-114.pdf"), pdf,
                       "application/pdf");
                attach(t, "file", QStringLiteral("handover-notes.docx"), docx,
                       "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
            } else {
                attach(t, "file", QStringLiteral("quotation.pdf"), pdf, "application/pdf");
            }
            break;
        }
        case 5: {
            // Small claims pass the expense step by its limit; big ones need the owner.
            const qint64 amount = round % 3 == 1 ? 45000 + round * 1500 : 750000 + round * 20000;
            t.title = QStringLiteral("Expense claim: %1")
                          .arg(round % 3 == 1 ? QStringLiteral("taxi and meals")
                                              : QStringLiteral("client visit to Naypyitaw"));
            // Amounts are kept as text. Round 1 gives 46500, within the expense limit, and round 2
            // gives 790000, above it.
            t.amount = QString::number(amount);
            t.fields =
                QJsonArray{ticketSubmitted("f_1", "text", "Amount", QString::number(amount)),
                           ticketSubmitted("f_2", "date", "Spent on",
                                           t.createdAt.addDays(-2).date().toString(Qt::ISODate)),
                           ticketSubmitted("f_3", "checkbox", "Receipts", "Taxi, Meals , ,Hotel"),
                           ticketSubmitted("f_4", "attachment", "Receipt", "receipts.pdf")};
            attach(t, "file", QStringLiteral("receipts.pdf"), pdf, "application/pdf");
            if (round % 4 == 1) {
                attach(t, "image", QStringLiteral("taxi-receipt.png"), photo, "image/png");
            }
            break;
        }
        case 3: {
            static const QStringList problems = {"Printer on floor 2 jams", "VPN drops every hour",
                                                 "Outlook will not sync", "New starter account"};
            t.title = problems[round % problems.size()];
            t.description = QStringLiteral("Started this morning after the update.");
            t.fields = QJsonArray{
                ticketSubmitted("f_1", "radio", "Urgency", round % 2 ? "High" : "Medium"),
                ticketSubmitted("f_2", "text", "What happened?", t.title),
                ticketSubmitted("f_3", "textarea", "Steps so far", "Restarted it twice.")};
            // Rounds 1, 4, 7 and 10. Both requesters are among the users clientUsers() gives for
            // "client-1", so the ticket's client and its requester fit together.
            if (round % 3 == 1) {
                // Raised by the client's people from outside.
                t.requesterId = round % 2 ? QStringLiteral("201") : QStringLiteral("2");
                t.externalRequester = true;
                t.clientId = QStringLiteral("client-1");
                t.clientName = QStringLiteral("Golden Land Logistics");
            }
            if (round % 4 == 2) {
                attach(t, "image", QStringLiteral("error-dialog.png"), photo, "image/png");
            }
            break;
        }
        case 4: {
            static const QStringList asks = {"Air conditioner in meeting room B",
                                             "Replace the yard B gate lock",
                                             "Extra desks for the sales floor"};
            t.title = asks[round % asks.size()];
            t.description = QStringLiteral("Please arrange before the end of the week.");
            t.fields = QJsonArray{
                ticketSubmitted("f_1", "select", "Area", round % 2 ? "Warehouse" : "Office"),
                ticketSubmitted("f_2", "textarea", "Details", "Noticed during the night shift.")};
            // Tied to a client but raised by the company's own people, so unlike the external ones
            // above these keep a department.
            if (round % 4 == 0) {
                t.clientId = QStringLiteral("client-2");
                t.clientName = QStringLiteral("Irrawaddy Traders");
            }
            break;
        }
        default:
            break;
        }
        // i = 10 is a leave request (10 % 5 = 0) in round 2, whose scenario is "revise". The
        // requester has to be set before the history entries and the department below are derived
        // from it.
        if (i == 10) {
            // A leave request the owner raised and was asked to revise.
            t.requesterId = QStringLiteral("1");
        }
        // Picks i = 10, 17, 31, 45 and so on. The colleague is "104", or "102" when "104" is the
        // requester, so nobody raises a request on behalf of themselves.
        if (t.kind == QLatin1String("internal") && i % 7 == 3) {
            // Raised for a colleague.
            t.onBehalfOfId = t.requesterId == QLatin1String("104") ? QStringLiteral("102")
                                                                   : QStringLiteral("104");
        }
        // The department belongs to the person the request is for, and only failing that to the
        // one who raised it.
        const QList<Option> departments =
            departmentsOf(t.onBehalfOfId.isEmpty() ? t.requesterId : t.onBehalfOfId);
        t.departmentName = t.externalRequester     ? QString()
                           : departments.isEmpty() ? QStringLiteral("Operations")
                                                   : departments.first().name;
        // Must come before any decision: currentApproval() finds the step by this number, and with
        // 0 there is no step to act on.
        t.currentStepNo = 1;
        addHistory(t, t.requesterId, QStringLiteral("created"), t.createdAt);
        // With no previous lane or status the entry records only where the ticket began.
        addStatusChange(t, t.requesterId, QString(), QString(), t.createdAt);

        // Approves one step after another until the ticket leaves review or its step lies beyond
        // `upTo`. decide() moves the current step on, so the loop reads it afresh each time.
        const auto approveAll = [&](int upTo) {
            while (t.status == QLatin1String("in_review") && t.currentStepNo > 0 &&
                   t.currentStepNo <= upTo) {
                Approval* a = currentApproval(t);
                // Alternates between the first two approvers by ticket and step number. Where a
                // step has just one, index 1 is out of range and the first is taken.
                const QString actor =
                    a->approverIds.value((i + a->stepNo) % 2, a->approverIds.value(0));
                // Odd rounds of the laptop template ask for the second option, which at the budget
                // check is "Needs purchase".
                const QString option =
                    a->approveOptions.isEmpty()
                        ? QString()
                        : a->approveOptions.value(t.templateId.endsWith("-2") && round % 2 ? 1 : 0);
                // A refusal changes nothing on the ticket, so without the way out below the loop
                // would try the same step for ever.
                if (!decide(t, actor, QStringLiteral("approve"), option,
                            round % 2 ? QStringLiteral("Fine by me.") : QString(), QString(), {},
                            later())
                         .isEmpty()) {
                    break;
                }
            }
        };
        // Round 3 makes an internal ticket "approved" and a support ticket "closed". Twelve rounds
        // go through the six support scenarios twice and through all eight internal ones at least
        // once.
        const QString scenario = t.kind == QLatin1String("support")
                                     ? supportScenarios[round % supportScenarios.size()]
                                     : internalScenarios[round % internalScenarios.size()];
        if (t.kind == QLatin1String("support")) {
            Approval& desk = t.approvals.first();
            // The desk's own person and not the owner, since the template lists them first.
            const QString handler = desk.approverIds.first();
            if (scenario != QLatin1String("fresh")) {
                if (scenario == QLatin1String("rejected")) {
                    decide(t, handler, QStringLiteral("reject"), QString(),
                           QStringLiteral("Not something the desk handles; please ask your "
                                          "landlord."),
                           QString(), {}, later());
                } else {
                    // Accepting sets the assignee to the one who accepted; the line after it then
                    // hands the ticket to its real assignee, so it can't come earlier.
                    decide(t, handler, QStringLiteral("accept"), QString(), QString(), QString(),
                           {}, later());
                    // Every third accepted ticket is the owner's to move.
                    t.assigneeId = round % 3 == 1 ? QStringLiteral("1") : t.handlerIds.first();
                    // move() lets only the assignee, a handler or the owner act, which is why the
                    // assignee is settled before this point.
                    if (scenario == QLatin1String("ongoing") ||
                        scenario == QLatin1String("overdue")) {
                        move(t, t.assigneeId, QStringLiteral("ongoing"), later());
                    } else if (scenario == QLatin1String("closed")) {
                        move(t, t.assigneeId, QStringLiteral("ongoing"), later());
                        move(t, t.assigneeId, QStringLiteral("completed"), later());
                        close(t, t.assigneeId, later());
                    }
                    // Replaces whatever due date the ticket got from its number, so this scenario
                    // is late in every round.
                    if (scenario == QLatin1String("overdue")) {
                        t.dueDate = seededAt_.addDays(-2);
                    }
                }
            }
        } else if (scenario == QLatin1String("second")) {
            // Leaves the ticket waiting at its second step, unless that step is passed over. The
            // expense claim of round 1 asks for 46500, so its one approval also gets it past the
            // expense step and approves the ticket.
            approveAll(1);
        } else if (scenario == QLatin1String("revise")) {
            Approval* a = currentApproval(t);
            // A revision keeps the current step, so the ticket still shows where it was sent back.
            decide(t, a->approverIds.first(), QStringLiteral("revise"), QString(),
                   QStringLiteral("Please add the dates you will be away and who covers."),
                   QString(), {}, later());
        } else if (scenario == QLatin1String("rejected")) {
            Approval* a = currentApproval(t);
            decide(t, a->approverIds.first(), QStringLiteral("reject"), a->rejectOptions.value(0),
                   QStringLiteral("We are at the end of the budget year. Raise it again in "
                                  "January, with the quotation attached, and I will look at it "
                                  "first thing."),
                   QString(), {}, later());
        } else if (scenario != QLatin1String("fresh")) {
            // 99 is simply beyond any step number, so every step gets its approval.
            approveAll(99);
            if (scenario == QLatin1String("task_open") || scenario == QLatin1String("task_done") ||
                scenario == QLatin1String("closed")) {
                // Set by hand, because move() takes support tickets only and these are internal.
                // Status, lane, task count and history must then be kept in step here.
                t.status = QStringLiteral("task_open");
                // Read before the lane is overwritten, for the history entry below.
                const QString from = t.boardStatus;
                t.boardStatus = QStringLiteral("ongoing");
                // Advances the clock; the entry below uses `at`, so the movement and its history
                // entry bear the same time.
                t.movementStartedAt = later();
                t.openTaskCount = 2;
                addStatusChange(t, t.taskAssigneeIds.value(0, "106"), from,
                                QStringLiteral("approved"), at);
                if (scenario != QLatin1String("task_open")) {
                    // The task goes from open to done in a second entry, whose previous lane and
                    // status are the ones set just above.
                    t.status = QStringLiteral("task_done");
                    t.boardStatus = QStringLiteral("completed");
                    t.openTaskCount = 0;
                    addStatusChange(t, t.taskAssigneeIds.value(0, "106"), QStringLiteral("ongoing"),
                                    QStringLiteral("task_open"), later());
                }
                // close() accepts the ticket because its status is "task_done" by now.
                if (scenario == QLatin1String("closed")) {
                    close(t, t.requesterId, later());
                }
            }
        }
        // Hits i = 4, 15, 26, 37, 48 and 59. The entry is dated ten minutes after creation, ahead
        // of the first decision at 95 minutes.
        if (i % 11 == 4) {
            // An edit after raising it: the amount as numbers, or a new title.
            if (!t.amount.isEmpty()) {
                // Real JSON numbers, where decide() writes amounts as text, so a reader of the
                // history meets both forms. The ticket's own amount isn't touched.
                addHistory(t, t.requesterId, QStringLiteral("edited"), t.createdAt.addSecs(600),
                           {"amount"}, 100, 250.5);
            } else {
                addHistory(t, t.requesterId, QStringLiteral("edited"), t.createdAt.addSecs(600),
                           {"title", "f_2"}, QStringLiteral("Request"), t.title);
            }
        }
        // i = 46 is a laptop request in round 9, scenario "second", with an amount of 2975000. It
        // therefore waits at its expense step, and with no approver left panelJson() reports it as
        // stranded.
        if (i == 46 && t.status == QLatin1String("in_review")) {
            // Nobody holds the step's position any more.
            currentApproval(t)->approverIds.clear();
        }
        addTicket(std::move(t));
    }
    // Runs after the sixty, so the backlog gets the higher ids although its tickets are older.
    seedSupportQueue(companyId);
}

void DevTicketWorld::seedSupportQueue(const QString& companyId) {
    // The IT desk's backlog behind the sixty: enough accepted support tickets that a list, a
    // table and a board lane page past page 2. All older than the sixty, so their pages lead.
    static const QStringList asks = {"Monitor flickers on desk %1", "Phone extension %1 is dead",
                                     "Shared drive full on floor %1", "Badge reader %1 beeps red",
                                     "Projector in room %1 has no signal"};
    constexpr int kTodo = 75;
    constexpr int kOngoing = 40;
    // 420 hours before the seeding. The oldest of the sixty was created 413 and a half hours
    // before it, so the whole backlog sorts behind them.
    const QDateTime oldest = seededAt_.addSecs(-qint64(60) * 7 * 3600);
    for (int n = 0; n < kTodo + kOngoing; ++n) {
        std::optional<Ticket> made =
            ticketFromTemplate(companyId, QStringLiteral("tpl-%1-3").arg(companyId));
        if (!made) {
            return;
        }
        Ticket t = *made;
        t.id = nextTicketId();
        t.trackingCode = nextTrackingCode(companyId);
        // Three hours apart, going back in time as n grows. The last one is 765 hours old, about
        // 32 days, and so still newer than the desk and showcase tickets.
        t.createdAt = oldest.addSecs(-qint64(n + 1) * 3 * 3600);
        t.requesterId = QStringList{"101", "102", "103", "104", "105"}.at(n % 5);
        t.priority = n % 4 == 0 ? QStringLiteral("urgent") : QStringLiteral("medium");
        // The count of full cycles, plus two, numbers the thing complained about: n = 7 gives
        // "Shared drive full on floor 3".
        t.title = asks.at(n % asks.size()).arg(n / asks.size() + 2);
        t.description = QStringLiteral("Reported at the front desk.");
        t.fields = QJsonArray{ticketSubmitted("f_1", "radio", "Urgency", "Medium"),
                              ticketSubmitted("f_2", "text", "What happened?", t.title),
                              ticketSubmitted("f_3", "textarea", "Steps so far", "Unplugged it.")};
        if (n % 6 == 2) {
            t.clientId = QStringLiteral("client-1");
            t.clientName = QStringLiteral("Golden Land Logistics");
        }
        const QList<Option> departments = departmentsOf(t.requesterId);
        t.departmentName =
            departments.isEmpty() ? QStringLiteral("Operations") : departments.first().name;
        t.currentStepNo = 1;
        addHistory(t, t.requesterId, QStringLiteral("created"), t.createdAt);
        addStatusChange(t, t.requesterId, QString(), QString(), t.createdAt);
        QDateTime at = t.createdAt.addSecs(40 * 60);
        // The desk's person accepts, which would leave the ticket with them; the next step gives
        // it to the owner instead.
        decide(t, t.approvals.first().approverIds.first(), QStringLiteral("accept"), QString(),
               QString(), QString(), {}, at);
        t.assigneeId = companyOwnerId(companyId);
        // Moving needs an accepted ticket, as one still in the "pending" lane can't be moved.
        if (n >= kTodo) {
            move(t, t.assigneeId, QStringLiteral("ongoing"), at.addSecs(30 * 60));
        }
        if (n == 0) {
            // Its lane follows its task; the board may not move it.
            t.title = QStringLiteral("Server room door needs a new lock");
            t.refusesDirectMove = true;
        }
        addTicket(std::move(t));
    }
}

// Builds one ticket with long content: a formatted description, ten approvers, a long remark, and
// a current step without anybody to decide it. Its steps are written by hand and don't go through
// decide().
void DevTicketWorld::seedReviewShowcase(const QString& companyId) {
    std::optional<Ticket> made =
        ticketFromTemplate(companyId, QStringLiteral("tpl-%1-2").arg(companyId));
    if (!made) {
        return;
    }
    Ticket t = *made;
    t.id = nextTicketId();
    t.trackingCode = nextTrackingCode(companyId);
    // Older than every other ticket: it ends the last page and moves no one's rows.
    t.createdAt = seededAt_.addDays(-120);
    // The requester is also one of the approvers of step 1 and the only one of step 3.
    t.requesterId = QStringLiteral("1");
    t.title = QStringLiteral("Fourth floor fit-out");
    t.amount = QStringLiteral("48500000");
    t.currency = QStringLiteral("MMK");
    // Formatted text as a list of inserts, where "@[name](id)" stands for a mention and attributes
    // carry the bold. The final line break is part of the format.
    const QJsonArray delta = {
        QJsonObject{{"insert", "Fit-out of the fourth floor for "}},
        QJsonObject{{"insert", "@[Ye Yint Aung](106)"}},
        QJsonObject{{"insert", "'s team. "}},
        QJsonObject{{"insert", "The budget"}, {"attributes", QJsonObject{{"bold", true}}}},
        QJsonObject{{"insert", " sits with "}},
        QJsonObject{{"insert", "@[Khin Thida Win](105)"}},
        QJsonObject{{"insert", ".\nDesks, chairs and two meeting rooms.\n"}}};
    // Kept as compact JSON inside the ordinary description string, while the other seeded tickets
    // hold plain text there. A reader has to tell the two forms apart by looking at the content.
    t.description = QString::fromUtf8(QJsonDocument(delta).toJson(QJsonDocument::Compact));
    const QDateTime decided = t.createdAt.addDays(2);
    Approval heads;
    // Carries the ticket's id, so unlike the "apr-1" of the templates it is unique across tickets.
    heads.id = QStringLiteral("%1-step-1").arg(t.id);
    heads.stepNo = 1;
    heads.name = QStringLiteral("Department heads");
    heads.approveOptions = {QStringLiteral("Within budget")};
    heads.rejectOptions = {QStringLiteral("Over budget")};
    heads.approverIds = {"1", "101", "102", "103", "104", "105", "106", "107", "108", "201"};
    // A verb marks the step as decided. Verb, option, actor and time are filled in together, as
    // decide() would have done.
    heads.verb = QStringLiteral("approve");
    heads.optionLabel = QStringLiteral("Within budget");
    heads.remark = QStringLiteral(
        "Approved for the fourth floor only. The quotation covers forty desks, forty chairs, "
        "two meeting rooms with screens and the cabling between them; the kitchen is not in it "
        "and needs a request of its own. Please keep the old furniture until the move is done, "
        "as the third floor still uses it, and ask the landlord for the weekend access form two "
        "weeks ahead. Deliveries go through the loading bay at the back, never the lobby.");
    heads.actedById = QStringLiteral("106");
    heads.actedAt = decided;
    Approval purchase;
    purchase.id = QStringLiteral("%1-step-2").arg(t.id);
    purchase.stepNo = 2;
    purchase.name = QStringLiteral("Purchase approval");
    // An expense step with no approvers. While the ticket is in review here, decide() refuses
    // everybody and panelJson() calls it stranded.
    purchase.expense = true;
    Approval director;
    director.id = QStringLiteral("%1-step-3").arg(t.id);
    director.stepNo = 3;
    director.name = QStringLiteral("Director");
    director.approverIds = {"1"};
    t.approvals = {heads, purchase, director};
    // Has to be set by hand, as step 1 was decided without decide(). The amount is far above the
    // limit, so stopping at the expense step agrees with the rules.
    t.currentStepNo = 2;
    addHistory(t, t.requesterId, QStringLiteral("created"), t.createdAt);
    // Fifteen minutes after creation, with the earlier amount as text; the new value is read off
    // the ticket, so the two can't drift apart.
    addHistory(t, t.requesterId, QStringLiteral("edited"), t.createdAt.addSecs(900),
               {QStringLiteral("amount")}, QStringLiteral("45000000"), t.amount);
    addStatusChange(t, t.requesterId, QString(), QString(), t.createdAt);
    addTicket(std::move(t));
}

void DevTicketWorld::seedReviewDesk(const QString& companyId) {
    // All tickets below are written around user "1" as requester, approver or owner. With another
    // owner the roles wouldn't fit, so none are made.
    if (companyOwnerId(companyId) != QLatin1String("1")) {
        return;
    }
    // Each one a day older than the one before, behind the rest but before the showcase.
    int age = 0;
    const auto make = [&](int templateNumber, const QString& title, const QString& requester) {
        // Taken without a test: the calls below use templates 1, 2, 3 and 7, which all exist. A
        // new call has to name one with a case in ticketFromTemplate().
        Ticket t = *ticketFromTemplate(
            companyId, QStringLiteral("tpl-%1-%2").arg(companyId).arg(templateNumber));
        t.id = nextTicketId();
        t.trackingCode = nextTrackingCode(companyId);
        // The ten calls below give ages of 110 to 119 days, which keeps them ahead of the showcase
        // ticket at 120. From the twelfth ticket on they would sort behind it.
        t.createdAt = seededAt_.addDays(-110 - age++);
        t.requesterId = requester;
        t.title = title;
        t.priority = QStringLiteral("medium");
        t.dueDate = seededAt_.addDays(5);
        const QList<Option> departments = departmentsOf(requester);
        t.departmentName =
            departments.isEmpty() ? QStringLiteral("Operations") : departments.first().name;
        // Set here so that each ticket below can be decided at once.
        t.currentStepNo = 1;
        addHistory(t, t.requesterId, QStringLiteral("created"), t.createdAt);
        addStatusChange(t, t.requesterId, QString(), QString(), t.createdAt);
        return t;
    };
    const auto leaveFields = [](const QString& type, const QString& reason) {
        return QJsonArray{ticketSubmitted("f_1", "select", "Leave type", type),
                          ticketSubmitted("f_2", "text", "Reason", reason)};
    };
    // Two steps: the first user's, then the director's.
    const auto hisStep = [](Ticket& t, const QJsonArray& fields) {
        // Replaces the template's steps altogether. With the expense step gone, approving step 1
        // leads to the director whatever the amount.
        Approval mine =
            ticketStep(1, QStringLiteral("Budget check"), {"1"},
                       {"Within budget", "Needs purchase"}, {"Over budget"}, {"Needs purchase"});
        // The template's "apr-1" would repeat on each of these tickets; the ticket's id in front
        // keeps them distinct.
        mine.id = t.id + QStringLiteral("-step-1");
        mine.fields = fields;
        Approval director =
            ticketStep(2, QStringLiteral("Director"), {"103"}, {"Approved"}, {"Not this year"});
        director.id = t.id + QStringLiteral("-step-2");
        t.approvals = {mine, director};
        t.taskAssigneeIds = {"107", "108"};
    };
    QDateTime at;
    // Three hours after the given ticket's creation, and the same again on a second call for it:
    // this clock doesn't add up. The time also stays in `at` for later steps of the same ticket.
    const auto later = [&at](const Ticket& t) { return at = t.createdAt.addSecs(3 * 3600); };

    // Raised by him, nobody has acted: "Delete" and "Edit".
    Ticket own = make(1, QStringLiteral("Annual leave for the Thingyan week"), "1");
    // No decision and no movement, which is what canEdit() asks for, so the requester may still
    // change it.
    own.fields = leaveFields(QStringLiteral("Annual"), QStringLiteral("Family trip to Bagan"));
    addTicket(std::move(own));

    // Sent back to him: "Resubmit".
    Ticket revised = make(1, QStringLiteral("Leave to visit family in Bago"), "1");
    revised.fields = leaveFields(QStringLiteral("Unpaid"), QStringLiteral("Family matters"));
    // Sent back by "106", the line manager of the leave template.
    decide(revised, currentApproval(revised)->approverIds.first(), QStringLiteral("revise"),
           QString(), QStringLiteral("Please say which days and who covers your desk."), QString(),
           {}, later(revised));
    addTicket(std::move(revised));

    // His step with a required field: "Approve" waits for the cost centre.
    Ticket desks = make(2, QStringLiteral("Standing desks for the design team"), "102");
    desks.amount.clear();
    // The first field is required and the second optional, so one step shows both kinds.
    hisStep(desks, QJsonArray{ticketStepField("cost_centre", "text", "Cost centre", 0, true),
                              ticketStepField("budget_year", "select", "Budget year", 1, false,
                                              {"2026", "2027"})});
    desks.fields = QJsonArray{ticketSubmitted("f_1", "text", "Model", "Flexispot E7"),
                              ticketSubmitted("f_2", "radio", "Condition", "New")};
    addTicket(std::move(desks));

    // His step, with a task a colleague made at it still open: "Approve" waits.
    Ticket shelving = make(2, QStringLiteral("Shelving for the warehouse"), "103");
    shelving.amount.clear();
    hisStep(shelving, {});
    // Reaches the client as "open_task_count" in the panel, where the button takes its cue.
    shelving.openTaskCount = 1;
    shelving.fields = QJsonArray{ticketSubmitted("f_1", "text", "Model", "Rack 4 uprights"),
                                 ticketSubmitted("f_2", "radio", "Condition", "Replacement")};
    addTicket(std::move(shelving));

    // His step, nothing in the way: approving hands it to the director.
    Ticket projector = make(2, QStringLiteral("Projector for the training room"), "104");
    projector.amount.clear();
    hisStep(projector, {});
    projector.fields = QJsonArray{ticketSubmitted("f_1", "text", "Model", "Epson EB-X51"),
                                  ticketSubmitted("f_2", "radio", "Condition", "New")};
    addTicket(std::move(projector));

    // A support ticket waiting for him: "Reject" and "Accept".
    Ticket printer = make(3, QStringLiteral("Printer on floor 3 prints blank pages"), "101");
    // Nobody has accepted it yet. The template puts the owner among the desk's approvers, so
    // isMyTurn() is true for user "1".
    printer.fields = QJsonArray{ticketSubmitted("f_1", "radio", "Urgency", "High"),
                                ticketSubmitted("f_2", "text", "What happened?", "Blank pages")};
    addTicket(std::move(printer));

    // His own support ticket whose task is done: "Reopen Task" and "Close".
    Ticket wifi = make(3, QStringLiteral("Wi-Fi drops in meeting room B"), "1");
    wifi.fields = QJsonArray{ticketSubmitted("f_1", "radio", "Urgency", "Medium"),
                             ticketSubmitted("f_2", "text", "What happened?", "Drops hourly")};
    // Three hours after creation; `at` keeps that time for the move and the entries below, which
    // must run in this order because move() needs the accepted ticket.
    decide(wifi, QStringLiteral("107"), QStringLiteral("accept"), QString(), QString(), QString(),
           {}, later(wifi));
    wifi.assigneeId = QStringLiteral("107");
    move(wifi, wifi.assigneeId, QStringLiteral("ongoing"), at.addSecs(600));
    // Nothing in the rule methods here ends a task, so status and lane are set by hand. With
    // "task_done" on a support ticket isMyTurn() turns to the requester, user "1".
    wifi.status = QStringLiteral("task_done");
    wifi.boardStatus = QStringLiteral("completed");
    wifi.movementStartedAt = at;
    // The previous lane and status are spelled out, since the ticket already holds the new ones.
    addStatusChange(wifi, QStringLiteral("107"), QStringLiteral("ongoing"),
                    QStringLiteral("accepted"), at.addSecs(1200));
    addTicket(std::move(wifi));

    // An accepted support ticket of a single step, his to move: "Change Status".
    Ticket badge = make(3, QStringLiteral("Replace the lobby badge reader"), "105");
    decide(badge, QStringLiteral("107"), QStringLiteral("accept"), QString(), QString(), QString(),
           {}, later(badge));
    badge.assigneeId = QStringLiteral("1");
    addTicket(std::move(badge));

    // Approved for a colleague: he may make its tasks, from the "Create New Task" card.
    const auto trip = [](const QString& destination) {
        return QJsonArray{ticketSubmitted("f_1", "text", "Destination", destination)};
    };
    Ticket chairs = make(7, QStringLiteral("Trip to the Mandalay branch"), "105");
    chairs.fields = trip(QStringLiteral("Mandalay"));
    // Ends because each approval by a rightful approver moves the step on or finishes the review;
    // the travel template has one step, so it runs once. A refused decision would repeat without
    // end, so the actor must come from the current step.
    while (chairs.status == QLatin1String("in_review")) {
        const QString approver = currentApproval(chairs)->approverIds.first();
        decide(chairs, approver, QStringLiteral("approve"), QString(), QString(), QString(), {},
               later(chairs));
    }
    addTicket(std::move(chairs));

    // Approved and his own: the footer's "Create Task".
    Ticket cabling = make(7, QStringLiteral("Trip to the Naypyitaw expo"), "1");
    cabling.fields = trip(QStringLiteral("Naypyitaw"));
    // The same walk as above, with user "1" as the requester. As the owner he passes
    // canCreateTask() once the ticket is approved.
    while (cabling.status == QLatin1String("in_review")) {
        const QString approver = currentApproval(cabling)->approverIds.first();
        decide(cabling, approver, QStringLiteral("approve"), QString(), QString(), QString(), {},
               later(cabling));
    }
    addTicket(std::move(cabling));
}

void DevTicketWorld::seedComments(const QString& companyId) {
    // Reads the map directly, since this runs inside the first tickets() call. The list is sorted
    // newest first, so index 0 is the ticket created half an hour ago.
    QList<Ticket>& list = byCompany_[companyId];
    if (list.size() < 4) {
        return;
    }
    const QByteArray photo = ticketPicture(0xFFB6D7A8, 0xFF38761D);
    // Appends a comment together with its entry in the thread's history, so that the two agree.
    // The reference returned goes to the last element and holds only until the next comment is
    // added.
    const auto add = [this](Thread& thread, const QString& parentId, const QString& authorId,
                            const QString& content, const QDateTime& at) -> Comment& {
        Comment c{nextCommentId(), parentId, authorId, content, false, 0, at, {}};
        thread.comments.append(c);
        thread.history.append(QJsonObject{{"comment_id", c.id},
                                          {"content_after", content},
                                          {"actor_id", authorId},
                                          {"is_deletion", false},
                                          {"created_at", isoText(at)}});
        return thread.comments.last();
    };
    // Changes the text in place, raises the edit count and logs the new text; earlier versions
    // live on in the history alone.
    const auto edit = [this](Thread& thread, Comment& c, const QString& content,
                             const QDateTime& at) {
        c.content = content;
        ++c.editCount;
        thread.history.append(QJsonObject{{"comment_id", c.id},
                                          {"content_after", content},
                                          {"actor_id", c.authorId},
                                          {"is_deletion", false},
                                          {"created_at", isoText(at)}});
    };
    // The newest ticket: a discussion with replies three deep, an edited and a deleted comment.
    const Ticket& first = list.first();
    Thread& thread = this->thread(QStringLiteral("work-requests"), first.id);
    // Three minutes apart, all before the world was seeded.
    QDateTime at = first.createdAt;
    // The ten calls below end 30 minutes after the ticket was created, which is exactly its age.
    // One more would put a comment past the time of seeding.
    const auto later = [&at] { return at = at.addSecs(3 * 60); };
    // Only the id is kept, as a copy, because the next comment added may move this one in memory.
    const QString top =
        add(thread, {}, "106", "Could you attach the quotation from the vendor?", later()).id;
    // Answers the comment above, and the next one answers this, which makes the three levels.
    const QString reply = add(thread, top, first.requesterId, "Attached it just now.", later()).id;
    add(thread, reply, "106", "Thanks, the budget line is fine.", later());
    Comment& edited = add(thread, {}, "1", "Delivery to the Hlaing Tharyar ofice", later());
    // Copied now, as the reference won't survive the comments added further down, and a reply to
    // this one comes last.
    const QString editedId = edited.id;
    edit(thread, edited, "Delivery to the Hlaing Tharyar office", later());
    // The edited comment is still the last in the thread, so this is its second edit.
    edit(thread, thread.comments.last(), "Delivery to the Hlaing Tharyar office, not the yard",
         later());
    Comment& withPhoto = add(thread, {}, "104", "This is the desk it will sit on.", later());
    // The bytes are stored under the same id that goes into the comment, which is how fileBytes()
    // finds them.
    Attachment picture{newAttachmentId(), "image", QStringLiteral("desk.png"), photo.size()};
    storeFile(picture.id, photo, "image/png");
    withPhoto.attachments.append(picture);
    Comment& gone = add(thread, {}, "103", "Wrong ticket, sorry", later());
    // Marked and not taken out, so replies to a deleted comment would keep their parent.
    // commentJson() holds the text back.
    gone.deleted = true;
    // A deletion has no "content_after", unlike the entries for adding and editing.
    thread.history.append(QJsonObject{{"comment_id", gone.id},
                                      {"actor_id", gone.authorId},
                                      {"is_deletion", true},
                                      {"created_at", isoText(later())}});
    add(thread, editedId, "101", "Noted, I will tell the driver.", later());

    // A few more tickets with a short exchange.
    for (int index : {1, 2, 5}) {
        const Ticket& t = list.at(index);
        Thread& other = this->thread(QStringLiteral("work-requests"), t.id);
        // The question comes 20 minutes after the ticket and the requester's answer 15 minutes
        // after that.
        QDateTime when = t.createdAt.addSecs(1200);
        const QString asked = add(other, {}, "106", "Is this still needed?", when).id;
        add(other, asked, t.requesterId, "Yes, please.", when.addSecs(900));
    }
}

// ---------------------------------------------------------------------------------------
// Rules and moves

DevTicketWorld::Approval* DevTicketWorld::currentApproval(Ticket& ticket) {
    // Null when no step carries the current number, as after an accept or the last approval, which
    // both set it to 0. Step numbers therefore have to start at 1.
    for (Approval& a : ticket.approvals) {
        if (a.stepNo == ticket.currentStepNo) {
            return &a;
        }
    }
    return nullptr;
}

// Tells whether the ticket waits for this viewer: normally as an approver of the current step, and
// for finished support work as the requester. Tickets in other states wait for nobody.
bool DevTicketWorld::isMyTurn(const Ticket& ticket, const QString& viewerId) const {
    // A support ticket whose task is done waits for its requester to close or reopen it.
    if (ticket.status == QLatin1String("task_done")) {
        return ticket.kind == QLatin1String("support") && viewerId == ticket.requesterId;
    }
    if (ticket.status != QLatin1String("in_review")) {
        return false;
    }
    // The same search as currentApproval(), on a ticket that can't be changed. No matching step
    // means nobody's turn.
    for (const Approval& a : ticket.approvals) {
        if (a.stepNo == ticket.currentStepNo) {
            return a.approverIds.contains(viewerId);
        }
    }
    return false;
}

// Support tickets move by hand once accepted, and only for their assignee, a handler or the
// company's owner. Internal tickets are never movable, whatever their lane.
bool DevTicketWorld::canChangeStatus(const Ticket& ticket, const QString& viewerId) const {
    const bool movable = ticket.kind == QLatin1String("support") &&
                         ticket.boardStatus != QLatin1String("pending") &&
                         ticket.boardStatus != QLatin1String("rejected");
    return movable && (viewerId == ticket.assigneeId || ticket.handlerIds.contains(viewerId) ||
                       viewerId == companyOwnerId(ticket.companyId));
}

// Open to the same three roles as moving, but decided by status and not by kind, so approved
// internal tickets take tasks too. "task_open" is in the list, so a ticket may get further tasks
// while one is running.
bool DevTicketWorld::canCreateTask(const Ticket& ticket, const QString& viewerId) const {
    static const QStringList open = {"accepted", "approved", "task_open"};
    if (!open.contains(ticket.status)) {
        return false;
    }
    return viewerId == ticket.assigneeId || ticket.handlerIds.contains(viewerId) ||
           viewerId == companyOwnerId(ticket.companyId);
}

// Only the requester may edit, and only before anything has happened. One recorded verb on any
// step is enough to close the ticket to edits, and so is a first movement.
bool DevTicketWorld::canEdit(const Ticket& ticket, const QString& viewerId) const {
    if (viewerId != ticket.requesterId || ticket.movementStartedAt.isValid()) {
        return false;
    }
    return std::none_of(ticket.approvals.cbegin(), ticket.approvals.cend(),
                        [](const Approval& a) { return !a.verb.isEmpty(); });
}

// Call it after the ticket has changed: the new lane and status are read off the ticket, the old
// ones come as arguments. An empty old value means there was none and its key is left out.
void DevTicketWorld::addStatusChange(Ticket& ticket, const QString& actorId,
                                     const QString& fromBoard, const QString& fromStatus,
                                     const QDateTime& at) {
    QJsonObject entry{{"id", nextEntryId()},
                      {"actor_id", actorId},
                      {"to_board_status", ticket.boardStatus},
                      {"created_at", isoText(at)}};
    // A board move that keeps the ticket's status carries no status change.
    if (fromStatus != ticket.status) {
        QJsonObject changes{{"to", ticket.status}};
        if (!fromStatus.isEmpty()) {
            changes.insert("from", fromStatus);
        }
        entry.insert("changes", changes);
    }
    if (!fromBoard.isEmpty()) {
        entry.insert("from_board_status", fromBoard);
    }
    // Appended at the end, so entries stand in the order of the calls, whatever time they carry.
    ticket.statusHistory.append(entry);
}

// Undefined and null differ here: an undefined value leaves its key out, while null is written and
// says that there was no value before. Without keys there is no "changes" object, and `from` and
// `to` are ignored.
void DevTicketWorld::addHistory(Ticket& ticket, const QString& actorId, const QString& action,
                                const QDateTime& at, const QStringList& keys,
                                const QJsonValue& from, const QJsonValue& to) {
    QJsonObject entry{{"id", nextEntryId()},
                      {"action", action},
                      {"actor_id", actorId},
                      {"created_at", isoText(at)}};
    if (!keys.isEmpty()) {
        QJsonObject changes{{"keys", QJsonArray::fromStringList(keys)}};
        if (!from.isUndefined()) {
            changes.insert("from", from);
        }
        if (!to.isUndefined()) {
            changes.insert("to", to);
        }
        entry.insert("changes", changes);
    }
    ticket.history.append(entry);
}

// Records a decision on the current step and moves the ticket on. All checks come before the first
// change, so a returned error key means the ticket is as it was; an empty string means success.
QString DevTicketWorld::decide(Ticket& ticket, const QString& actorId, const QString& verb,
                               const QString& option, const QString& remark, const QString& amount,
                               const QList<std::pair<QString, QString>>& answers,
                               const QDateTime& at) {
    static const QStringList verbs = {"approve", "revise", "reject", "accept"};
    if (!verbs.contains(verb)) {
        return QStringLiteral("work_request_verb_invalid");
    }
    // Support tickets are accepted or rejected; request forms approved, revised or rejected.
    const bool support = ticket.kind == QLatin1String("support");
    // The comparison is true when the verb belongs to the other kind: "accept" on an internal
    // ticket, or "approve" and "revise" on a support one. Reject is let through for both.
    if ((verb == QLatin1String("accept")) != support && verb != QLatin1String("reject")) {
        return QStringLiteral("work_request_verb_invalid");
    }
    // May be null, which is tested together with the status before it is used.
    Approval* a = currentApproval(ticket);
    if (ticket.status != QLatin1String("in_review") || !a) {
        return QStringLiteral("work_request_not_in_review");
    }
    if (!a->approverIds.contains(actorId)) {
        return QStringLiteral("work_request_not_your_turn");
    }
    // Kept from before the change, both for the history entry and to see at the end whether there
    // is anything to record.
    const QString fromBoard = ticket.boardStatus;
    const QString fromStatus = ticket.status;
    a->verb = verb;
    a->optionLabel = option;
    a->remark = remark;
    a->actedById = actorId;
    a->actedAt = at;
    // Done before the next step is chosen, so the corrected amount counts: lowering 750000 to
    // 400000 while approving passes the expense step over. An empty or equal amount leaves no
    // entry.
    if (!amount.isEmpty() && amount != ticket.amount) {
        addHistory(ticket, actorId, QStringLiteral("edited"), at, {"amount"},
                   ticketOrNull(ticket.amount), amount);
        ticket.amount = amount;
    }
    // The answers join the ticket's own fields, under the label of the step's question. A key
    // without a question keeps itself as label.
    for (const auto& [key, value] : answers) {
        QString label = key;
        for (const QJsonValue& field : a->fields) {
            if (field.toObject().value("key").toString() == key) {
                label = field.toObject().value("label").toString();
            }
        }
        ticket.fields.append(ticketSubmitted(key, "text", label, value));
    }
    if (verb == QLatin1String("accept")) {
        ticket.status = QStringLiteral("accepted");
        // No step is current any more, so currentApproval() finds none and the row shows no step
        // name.
        ticket.currentStepNo = 0;
        // Whoever accepts takes the ticket, unless it already belongs to somebody.
        if (ticket.assigneeId.isEmpty()) {
            ticket.assigneeId = actorId;
        }
    } else if (verb == QLatin1String("reject")) {
        // The current step stays where it was, so the row still names the step that turned the
        // request down.
        ticket.status = QStringLiteral("rejected");
    } else if (verb == QLatin1String("revise")) {
        ticket.status = QStringLiteral("awaiting_revision");
    } else {
        // The next step that still needs a decision; an expense step within its limit is
        // passed over.
        int next = 0;
        // Takes the first later step that isn't passed over, so the steps have to be stored in
        // ascending order.
        for (Approval& later : ticket.approvals) {
            if (later.stepNo <= a->stepNo || later.skipped) {
                continue;
            }
            if (later.expense && ticket.amount.toLongLong() <= kTicketExpenseLimit) {
                // The step is marked for good, with a reason that detailJson() passes on, and the
                // search goes on behind it.
                later.skipped = true;
                later.skipReason = QStringLiteral("Amount within the approver's limit");
                continue;
            }
            next = later.stepNo;
            break;
        }
        // For a laptop at 1850000, step 1 leads to step 2; at 400000 step 2 is marked as skipped
        // and step 3 is next. When nothing is left the number is 0 and the ticket is approved.
        ticket.currentStepNo = next;
        if (next == 0) {
            ticket.status = QStringLiteral("approved");
        }
    }
    ticket.boardStatus = ticketBoardOf(ticket.status);
    // An approval that only leads to the next step leaves status and lane alone, so it shows on
    // the step but not in the status history.
    if (ticket.status != fromStatus || ticket.boardStatus != fromBoard) {
        addStatusChange(ticket, actorId, fromBoard, fromStatus, at);
    }
    return {};
}

// Moves a ticket on the board without touching its status. The order of the checks decides which
// error a caller sees when several apply.
QString DevTicketWorld::move(Ticket& ticket, const QString& actorId, const QString& boardStatus,
                             const QDateTime& at) {
    static const QStringList lanes = {"pending", "todo", "ongoing", "completed", "rejected"};
    if (!lanes.contains(boardStatus)) {
        return QStringLiteral("work_request_status_invalid");
    }
    // The viewer's rights come before the lane's, so somebody without them gets "not movable" even
    // for a lane nobody may choose.
    if (!canChangeStatus(ticket, actorId)) {
        return QStringLiteral("work_request_not_movable");
    }
    if (boardStatus != QLatin1String("ongoing") && boardStatus != QLatin1String("completed")) {
        return QStringLiteral("work_request_status_invalid");
    }
    // Tested before the direct-move refusal, so a ticket that refuses moves still answers
    // "unchanged" for its own lane.
    if (boardStatus == ticket.boardStatus) {
        return QStringLiteral("work_request_status_unchanged");
    }
    if (ticket.refusesDirectMove) {
        return QStringLiteral("work_request_not_direct_lane");
    }
    const QString from = ticket.boardStatus;
    ticket.boardStatus = boardStatus;
    // Only the first move sets the time. From then on canEdit() is false.
    if (!ticket.movementStartedAt.isValid()) {
        ticket.movementStartedAt = at;
    }
    // The status is passed as its own previous value, which keeps a status change out of the
    // entry.
    addStatusChange(ticket, actorId, from, ticket.status, at);
    return {};
}

// Ends a ticket that got through review. Tickets still in review, sent back, rejected or already
// closed are refused. The actor is only recorded, so a caller has to check who may close.
QString DevTicketWorld::close(Ticket& ticket, const QString& actorId, const QDateTime& at) {
    if (ticket.status == QLatin1String("closed") || ticket.status == QLatin1String("rejected") ||
        ticket.status == QLatin1String("in_review") ||
        ticket.status == QLatin1String("awaiting_revision")) {
        return QStringLiteral("work_request_not_closable");
    }
    const QString fromBoard = ticket.boardStatus;
    const QString fromStatus = ticket.status;
    ticket.status = QStringLiteral("closed");
    ticket.boardStatus = QStringLiteral("completed");
    // A closed ticket has no open tasks, and reopenTask() relies on raising this again.
    ticket.openTaskCount = 0;
    addStatusChange(ticket, actorId, fromBoard, fromStatus, at);
    return {};
}

// Takes a finished or closed ticket back to "task_open" in the lane "ongoing". As with close(),
// the actor is recorded and not checked.
QString DevTicketWorld::reopenTask(Ticket& ticket, const QString& actorId, const QDateTime& at) {
    if (ticket.status != QLatin1String("task_done") && ticket.status != QLatin1String("closed")) {
        return QStringLiteral("work_request_task_not_done");
    }
    const QString fromBoard = ticket.boardStatus;
    const QString fromStatus = ticket.status;
    ticket.status = QStringLiteral("task_open");
    ticket.boardStatus = QStringLiteral("ongoing");
    // Closing set the count to 0, so it becomes 1; a higher count is kept.
    ticket.openTaskCount = std::max(ticket.openTaskCount, 1);
    // A ticket may be closed without ever having been moved, and then this is its first movement.
    if (!ticket.movementStartedAt.isValid()) {
        ticket.movementStartedAt = at;
    }
    addStatusChange(ticket, actorId, fromBoard, fromStatus, at);
    return {};
}

// ---------------------------------------------------------------------------------------
// Wire forms

QJsonObject DevTicketWorld::candidateJson(const QString& id, const QString& host) const {
    // Departments go out as id and name pairs; a person without any has an empty array and not
    // null.
    QJsonArray departments;
    for (const Option& d : departmentsOf(id)) {
        departments.append(QJsonObject{{"id", d.id}, {"name", d.name}});
    }
    return {{"id", id},
            {"name", personName(id)},
            {"profile", personProfile(id, host)},
            {"position", ticketOrNull(positionOf(id))},
            {"departments", departments}};
}

QJsonObject DevTicketWorld::rowJson(const Ticket& t, const QString& host) const {
    // Stays empty when no step is current, and is then sent as null like the step number.
    QString stepName;
    for (const Approval& a : t.approvals) {
        if (a.stepNo == t.currentStepNo) {
            stepName = a.name;
        }
    }
    // Gives the id, name and photo entries of one person under a common prefix. With an empty id
    // all three are null, so the keys are present in each row and personName() doesn't make up a
    // "Member" without a number.
    const auto person = [&](const char* prefix, const QString& id) {
        const QString key = QString::fromLatin1(prefix);
        // The on-behalf-of person's id is the one key named after the user.
        const QString idKey = key == QLatin1String("on_behalf_of") ? key + "_user_id" : key + "_id";
        return std::array<std::pair<QString, QJsonValue>, 3>{
            std::pair<QString, QJsonValue>{idKey, ticketOrNull(id)},
            {key + "_name", id.isEmpty() ? QJsonValue(QJsonValue::Null) : personName(id)},
            {key + "_profile",
             id.isEmpty() ? QJsonValue(QJsonValue::Null) : personProfile(id, host)}};
    };
    // The flat form of a ticket, used for rows and as the base of detailJson(). Optional texts and
    // times are null when unset, and the currency is null too while there is no amount.
    QJsonObject row{
        {"id", t.id},
        {"tracking_code", t.trackingCode},
        {"title", t.title},
        {"status", t.status},
        {"board_status", t.boardStatus},
        {"priority", t.priority},
        {"due_date",
         t.dueDate.isValid() ? QJsonValue(isoText(t.dueDate)) : QJsonValue(QJsonValue::Null)},
        {"amount", ticketOrNull(t.amount)},
        {"currency", t.amount.isEmpty() ? QJsonValue(QJsonValue::Null) : ticketOrNull(t.currency)},
        {"requester_position", ticketOrNull(positionOf(t.requesterId))},
        {"is_external_requester", t.externalRequester},
        {"department_name", ticketOrNull(t.departmentName)},
        {"client_name", ticketOrNull(t.clientName)},
        {"template_id", t.templateId},
        {"template_name", t.templateName},
        {"kind", t.kind},
        {"current_step_no",
         t.currentStepNo > 0 ? QJsonValue(t.currentStepNo) : QJsonValue(QJsonValue::Null)},
        {"current_step_name", ticketOrNull(stepName)},
        {"step_count", int(t.approvals.size())},
        {"movement_started_at", t.movementStartedAt.isValid()
                                    ? QJsonValue(isoText(t.movementStartedAt))
                                    : QJsonValue(QJsonValue::Null)},
        {"created_at", isoText(t.createdAt)},
    };
    // Adds the person keys afterwards, because their names are put together at run time.
    for (const auto& [key, value] : person("requester", t.requesterId)) {
        row.insert(key, value);
    }
    for (const auto& [key, value] : person("on_behalf_of", t.onBehalfOfId)) {
        row.insert(key, value);
    }
    for (const auto& [key, value] : person("assignee", t.assigneeId)) {
        row.insert(key, value);
    }
    return row;
}

QJsonObject DevTicketWorld::attachmentJson(const Attachment& a, const QString& host) const {
    // Three cases in order: a purged file has no address, one with its own address keeps it, and
    // the rest are served by this backend under the attachment's id. The name is percent-encoded,
    // so "desk plan.png" ends in "desk%20plan.png".
    const QString url =
        a.purged ? QString()
        : !a.url.isEmpty()
            ? a.url
            : QStringLiteral("http://%1/dev-files/tickets/%2/%3")
                  .arg(host, a.id, QString::fromLatin1(QUrl::toPercentEncoding(a.fileName)));
    QJsonObject json{{"id", a.id},
                     {"data_type", a.kind},
                     {"file_url", url},
                     {"file_name", a.fileName},
                     {"size", double(a.size)},
                     {"is_purged", a.purged},
                     {"is_spotlight", false}};
    // The time is worked out from the seeding and not stored, so every purged file shows the day
    // before it. For images the smaller version is the same address as the full one.
    if (a.purged) {
        json.insert("purged_at", isoText(seededAt_.addDays(-1)));
    } else if (a.kind == QLatin1String("image")) {
        json.insert("file_resize_url", url);
    }
    return json;
}

QJsonObject DevTicketWorld::panelJson(const Ticket& t, const QString& viewerId,
                                      const QString& host) const {
    const auto people = [&](const QStringList& ids) {
        QJsonArray list;
        for (const QString& id : ids) {
            list.append(candidateJson(id, host));
        }
        return list;
    };
    // The handlers, with the assignee put in front when not among them. One who is a handler
    // already keeps their place, so nobody appears twice.
    QStringList assignees = t.handlerIds;
    if (!t.assigneeId.isEmpty() && !assignees.contains(t.assigneeId)) {
        assignees.prepend(t.assigneeId);
    }
    QStringList candidates;
    QJsonArray steps;
    bool stranded = false;
    // "steps" lists the approvers of all steps, while "candidates" holds those of the current one
    // and stays empty when there is none.
    for (const Approval& a : t.approvals) {
        steps.append(QJsonObject{{"step_no", a.stepNo}, {"candidates", people(a.approverIds)}});
        if (a.stepNo == t.currentStepNo) {
            candidates = a.approverIds;
            // In review with nobody to decide: such a ticket can't go on through decide() until
            // its step gets an approver.
            stranded = t.status == QLatin1String("in_review") && a.approverIds.isEmpty();
        }
    }
    // The rights in here are worked out for the viewer by the same methods that guard the moves,
    // so the buttons and the refusals agree.
    return {{"current_step_no",
             t.currentStepNo > 0 ? QJsonValue(t.currentStepNo) : QJsonValue(QJsonValue::Null)},
            {"is_direct", t.kind == QLatin1String("support") && t.approvals.size() == 1},
            {"can_change_status", canChangeStatus(t, viewerId)},
            {"assignees", people(assignees)},
            {"candidates", people(candidates)},
            {"task_assignees", people(t.taskAssigneeIds)},
            {"is_stranded", stranded},
            {"is_my_turn", isMyTurn(t, viewerId)},
            {"is_requester", viewerId == t.requesterId},
            {"can_create_task", canCreateTask(t, viewerId)},
            {"open_task_count", t.openTaskCount},
            {"steps", steps}};
}

// The row plus everything only the detail screen needs. Keys inserted here would replace a row's
// key of the same name.
QJsonObject DevTicketWorld::detailJson(const Ticket& t, const QString& viewerId,
                                       const QString& host) const {
    QJsonObject detail = rowJson(t, host);
    detail.insert("description", ticketOrNull(t.description));
    QJsonArray approvals;
    for (const Approval& a : t.approvals) {
        // Approver name and photo belong to the person who acted, not to those who may act; they
        // stay null until the step is decided. The possible approvers are in the panel.
        approvals.append(QJsonObject{
            {"id", a.id},
            {"step_no", a.stepNo},
            {"name", a.name},
            {"is_skipped", a.skipped},
            {"skip_reason", ticketOrNull(a.skipReason)},
            {"approve_options", QJsonArray::fromStringList(a.approveOptions)},
            {"reject_options", QJsonArray::fromStringList(a.rejectOptions)},
            {"purchase_request_options",
             QJsonObject{{"approve", QJsonArray::fromStringList(a.purchaseOptions)}}},
            {"fields", a.fields},
            {"approver_name", a.actedById.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                    : QJsonValue(personName(a.actedById))},
            {"approver_profile", a.actedById.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                       : personProfile(a.actedById, host)},
            {"verb", ticketOrNull(a.verb)},
            {"option_label", ticketOrNull(a.optionLabel)},
            {"remark", ticketOrNull(a.remark)},
            {"acted_at",
             a.actedAt.isValid() ? QJsonValue(isoText(a.actedAt)) : QJsonValue(QJsonValue::Null)}});
    }
    detail.insert("approvals", approvals);
    detail.insert("fields", t.fields);
    QJsonArray attachments;
    for (const Attachment& a : t.attachments) {
        attachments.append(attachmentJson(a, host));
    }
    detail.insert("attachments", attachments);
    detail.insert("panel", panelJson(t, viewerId, host));
    // The entries name their actor by id; the wire carries the name and photo.
    const auto withActor = [&](const QJsonArray& entries) {
        QJsonArray out;
        for (const QJsonValue& value : entries) {
            QJsonObject entry = value.toObject();
            // Takes the id out of a copy of the entry, so the stored history keeps it and the
            // client never sees it.
            const QString actor = entry.take("actor_id").toString();
            entry.insert("actor_name", personName(actor));
            entry.insert("actor_profile", personProfile(actor, host));
            out.append(entry);
        }
        return out;
    };
    detail.insert("history", withActor(t.history));
    detail.insert("status_history", withActor(t.statusHistory));
    return detail;
}

QJsonObject DevTicketWorld::commentJson(const Thread& thread, const Comment& c,
                                        const QString& viewerId, const QString& host) const {
    // Goes through the whole thread for each comment and calls itself for the replies, to any
    // depth. It ends because a reply names a comment that was there before it; parent links must
    // never form a circle.
    QJsonArray replies;
    for (const Comment& reply : thread.comments) {
        if (reply.parentId == c.id) {
            replies.append(commentJson(thread, reply, viewerId, host));
        }
    }
    QJsonArray attachments;
    // A deleted comment is still sent, so that its replies keep their place, but without its text
    // and files.
    if (!c.deleted) {
        for (const Attachment& a : c.attachments) {
            attachments.append(attachmentJson(a, host));
        }
    }
    return {{"id", c.id},
            {"content", c.deleted ? QString() : c.content},
            {"author_name", personName(c.authorId)},
            {"author_profile", personProfile(c.authorId, host)},
            {"is_mine", c.authorId == viewerId},
            {"is_deleted", c.deleted},
            {"attachments", attachments},
            {"replies", replies},
            {"created_at", isoText(c.createdAt)},
            {"edit_count", c.editCount}};
}

QJsonArray DevTicketWorld::threadJson(const Thread& thread, const QString& viewerId,
                                      const QString& host) const {
    QJsonArray comments;
    // Starts from the comments without a parent; the replies come in nested below them. A reply
    // whose parent isn't in the thread doesn't show.
    for (const Comment& c : thread.comments) {
        if (c.parentId.isEmpty()) {
            comments.append(commentJson(thread, c, viewerId, host));
        }
    }
    return comments;
}

std::optional<std::pair<QByteArray, QByteArray>>
DevTicketWorld::fileBytes(const QString& attachmentId) const {
    // Looks up by attachment id alone. Unknown ids and purged seed files, whose bytes were never
    // stored, give no value.
    const auto found = files_.constFind(attachmentId);
    if (found == files_.cend()) {
        return std::nullopt;
    }
    return *found;
}
