// The contact book of every company: 60 client contacts and 25 archived ones, seeded the first
// time a company's book is asked for, and about 30 townships. Contacts shared with the company
// and the caller's own are listed; a contact linked to an account reads "account_chatted"
// once the caller has a personal chat with that person. Each write prints one "CONTACT …"
// line (ids and statuses only).
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_files.h"
#include "dev_paging.h"
#include "dev_uploads.h"
#include "dev_world.h"

#include "fake_backend.h"
#include "fake_http_reply.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <memory>
#include <optional>

namespace {

// Contacts store an index into the table of these, not a copy, so reordering the table changes the
// townships of seeded contacts. The texts are UTF-8 and have to be read with fromUtf8.
struct DevTownship {
    const char* nameEn;
    const char* nameMm;
    const char* postcode; // empty: none
};

// Two names differ only in case; a few have no postcode.
const DevTownship kDevTownships[] = {
    {"Ahlone", "အလုံ", "11121"},
    {"Bahan", "ဗဟန်း", "11201"},
    {"Botahtaung", "ဗိုလ်တထောင်", "11161"},
    {"Dagon", "ဒဂုံ", "11191"},
    {"Dagon Seikkan", "ဒဂုံဆိပ်ကမ်း", "11441"},
    {"Dala", "ဒလ", ""},
    {"Dawbon", "ဒေါပုံ", "11241"},
    {"Hlaing", "လှိုင်", "11051"},
    {"Hlaingthaya", "လှိုင်သာယာ", "11401"},
    {"Insein", "အင်းစိန်", "11011"},
    {"Kamayut", "ကမာရွတ်", "11041"},
    {"Kyauktada", "ကျောက်တံတား", "11182"},
    {"Kyimyindaing", "ကြည့်မြင်တိုင်", "11101"},
    {"Lanmadaw", "လမ်းမတော်", "11131"},
    {"Latha", "လသာ", "11141"},
    {"Mayangon", "မရမ်းကုန်း", "11061"},
    {"Mingala Taungnyunt", "မင်္ဂလာတောင်ညွန့်", "11221"},
    {"Mingaladon", "မင်္ဂလာဒုံ", "11021"},
    {"North Okkalapa", "မြောက်ဥက္ကလာပ", "11031"},
    {"Pabedan", "ပန်းဘဲတန်း", "11143"},
    {"Pazundaung", "ပုဇွန်တောင်", "11171"},
    {"Sanchaung", "စမ်းချောင်း", "11111"},
    {"SanChaung", "", "11112"},
    {"Seikkan", "ဆိပ်ကမ်း", ""},
    {"Shwepyitha", "ရွှေပြည်သာ", "11411"},
    {"South Okkalapa", "တောင်ဥက္ကလာပ", "11091"},
    {"Tamwe", "တာမွေ", "11211"},
    {"Thaketa", "သာကေတ", "11231"},
    {"Thanlyin", "သန်လျင်", ""},
    {"Thingangyun", "သင်္ဃန်းကျွန်း", "11071"},
    {"Yankin", "ရန်ကင်း", "11081"},
};

// Seeding makes more contacts than there are names here and goes round the list again with a
// number added, so the list may grow or shrink freely.
const char* const kDevContactNames[] = {
    "U Kyaw Min",   "Daw Hla Hla", "Ko Zaw Lin",      "Ma Thandar",   "U Tin Maung", "Daw Nwe Nwe",
    "Ko Aung Ko",   "Ma Su Su",    "Mg Htet Naing",   "Daw Khin May", "U Soe Win",   "Ma Ei Phyu",
    "Ko Min Thant", "Daw Yin Yin", "U Than Htike",    "Ma Hnin Wai",  "Ko Nay Lin",  "Daw Mya Mya",
    "U Ba Swe",     "Ma Cherry",   "Somchai Prasert", "Lin Wei",      "Priya Nair",  "Ko Phyo Ko",
    "Daw Aye Aye",  "U Win Naing", "Ma May Thu",      "Ko Sithu",     "Daw San San", "U Myint Oo",
};

// Seeding indexes this list with a literal % 6, so it must keep at least six entries. The texts
// are read as Latin-1, so a name in another script would come out garbled.
const char* const kDevContactCompanies[] = {"Golden Myanmar Rice", "Irrawaddy Shipping",
                                            "Bagan Textiles",      "Shan Coffee House",
                                            "Mandalay Steel",      "Thai Star Trading"};

// One record for seeded and created contacts alike. An empty text means "no value" and is sent as
// null. What a client sees as status, chat and right to manage is not stored here but worked out
// for the caller in devContactJson.
struct DevContact {
    QString id;
    QString name;
    QString username;
    QString phone;
    QStringList secondaryPhones;
    // Picks the form in which secondaryPhones are sent: objects under "channels" when true, bare
    // strings under "secondary_phones" when false.
    bool phonesAsChannels = true;
    QString email;
    QString companyName;
    // Index into kDevTownships; -1: none. townshipAsText sends the bare name.
    int township = -1;
    bool townshipAsText = false;
    QString address;
    // "no_account" or "invitation_pending"; a linked contact's status follows its chat.
    QString status = QStringLiteral("no_account");
    // The account this contact stands for; empty when there is none. Setting it makes the status
    // depend on chats unless an invitation is pending.
    QString linkedUserId;
    QString slug; // of the chat an invitation opened
    bool shared = false;
    QString ownerId;
    bool manageable = true; // for others than the owner, when shared
    // Just a flag: the picture is drawn from the contact's name and company when it is asked for.
    bool businessCard = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    // Has to agree with the list the contact is in: set in the archived list, empty in the other.
    // The JSON goes by this field, the archive and unarchive routes by the list.
    std::optional<QDateTime> archivedAt;
};

// A contact is in one of the two lists at a time; moving it between them is how it is archived or
// restored.
struct DevContactBook {
    QList<DevContact> contacts;
    QList<DevContact> archived;
};

// The state the contact handlers share. Books are keyed by company id, and refusedUploads
// remembers the uploads that have had their one refusal. nextId serves all companies together and
// starts far above the seeded numbers 1 to 85, so created ids cannot clash with seeded ones.
struct DevContactWorld {
    QHash<QString, std::shared_ptr<DevContactBook>> books;
    QSet<QString> refusedUploads;
    int nextId = 5000;
};

// Gives the same number for the same i, cycling through four ways of writing a phone and none at
// all: 0 gives "09 420000 100", 1 gives "+95 9 780001013", 2 gives "09251000622", 3 gives "+66 81
// 200021" and 4 is empty.
QString devPhoneFor(int i) {
    switch (i % 5) {
    case 0:
        return QStringLiteral("09 %1 %2").arg(420000 + i * 37).arg(100 + i);
    case 1:
        return QStringLiteral("+95 9 %1").arg(780000000 + i * 1013);
    case 2:
        return QStringLiteral("0925%1").arg(1000000 + i * 311);
    case 3:
        return QStringLiteral("+66 81 %1").arg(200000 + i * 7);
    default:
        return QString(); // no phone
    }
}

// The company's people with a sign-in, in the backend's order.
QStringList devCompanyUsers(DevAccounts& accounts, const QString& companyId) {
    QStringList ids;
    for (const DevAccounts::User& user : accounts.users()) {
        // The membership is null for outsiders, and those still pending are skipped too, so
        // neither own seeded contacts.
        if (const DevAccounts::Membership* m = accounts.membership(user.id, companyId);
            m && !m->pending) {
            ids.append(user.id);
        }
    }
    return ids;
}

// Builds the 85 contacts from the index alone, using different remainders for different fields so
// that many combinations of missing and present values turn up. Owners and links come from the
// accounts and chats as they are at the first use of the book; later changes there do not alter
// them.
std::shared_ptr<DevContactBook> devSeedBook(DevAccounts& accounts, DevChatWorld& chats,
                                            const QString& companyId) {
    auto book = std::make_shared<DevContactBook>();
    const QStringList users = devCompanyUsers(accounts, companyId);
    // People the company's users chat with in private, so linked contacts can be "chatted",
    // and colleagues nobody chats with yet.
    QStringList peers;
    for (const QString& id : users) {
        for (DevChatWorld::Conversation* c : chats.conversationsFor(id, {})) {
            if (c->type == QLatin1String("private")) {
                for (const QString& p : c->participantIds) {
                    // The test keeps a person from being listed twice when several users chat with
                    // them, and leaves out the company's own users.
                    if (!peers.contains(p) && !users.contains(p)) {
                        peers.append(p);
                    }
                }
            }
        }
    }
    QStringList strangers;
    for (const DevChatWorld::Person& person : chats.colleaguesOf(companyId)) {
        // These colleagues have no private chat with the company's users at seeding time, so
        // contacts linked to them start out as "account_no_chat".
        if (!peers.contains(person.id) && !users.contains(person.id)) {
            strangers.append(person.id);
        }
    }
    // The users own most contacts; two colleagues own the rest.
    QStringList owners = users;
    // With fewer than two colleagues, mid() gives what there is.
    for (const DevChatWorld::Person& person : chats.colleaguesOf(companyId).mid(0, 2)) {
        owners.append(person.id);
    }
    // A fixed start instead of the current time keeps order and dates the same from run to run;
    // contact i is created 7 * i hours later.
    const QDateTime start(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);
    const int names = int(std::size(kDevContactNames));
    const int townships = int(std::size(kDevTownships));
    for (int i = 0; i < 85; ++i) {
        DevContact c;
        c.id = QStringLiteral("ct-%1-%2").arg(companyId).arg(i + 1);
        // With 30 names, i = 4 has the plain fifth name, i = 34 the same with " (2)" and i = 64
        // with " (3)", so no two seeded names are equal.
        c.name = QString::fromUtf8(kDevContactNames[i % names]) +
                 (i >= names ? QStringLiteral(" (%1)").arg(i / names + 1) : QString());
        c.username = i % 4 == 0 ? QStringLiteral("contact%1").arg(i + 1) : QString();
        c.phone = devPhoneFor(i);
        // Every third contact has a second number, every sixth two. Of these the even ones go out
        // as channels: i = 6 sends two channel objects, i = 3 one bare string under
        // secondary_phones.
        if (i % 3 == 0) {
            c.secondaryPhones = {QStringLiteral("09 77%1").arg(10000 + i)};
            if (i % 6 == 0) {
                c.secondaryPhones.append(QStringLiteral("+66 2 %1").arg(500000 + i));
            }
            c.phonesAsChannels = i % 2 == 0;
        }
        // The remainder is the one for which devPhoneFor gives no number, so these contacts lack
        // both a main phone and an email.
        c.email = i % 5 == 4 ? QString()
                             : QStringLiteral("contact%1@client%2.example").arg(i + 1).arg(i % 6);
        c.companyName = i % 7 == 6 ? QString() : QString::fromLatin1(kDevContactCompanies[i % 6]);
        // The step of 7 spreads neighbours over the 31 townships: i = 5 gives 35 % 31 = 4. Where
        // the index is -1, as for i = 23, townshipAsText has no effect.
        c.township = i % 8 == 7 ? -1 : (i * 7) % townships;
        c.townshipAsText = i % 10 == 3;
        c.address = i % 4 == 1 ? QString()
                               : QStringLiteral("No. %1, %2 Street").arg(i + 10).arg(i % 40 + 1);
        // Every status: unlinked, pending, and linked (chatted or not).
        if (i % 4 == 1) {
            c.status = QStringLiteral("invitation_pending");
        } else if (i % 4 == 2 && !peers.isEmpty()) {
            // i / 4 counts the contacts of this kind, so 2, 6 and 10 take the first, second and
            // third peer before going round. Using i itself would hit the same one again and again
            // when there are four peers. Without peers the contact stays unlinked.
            c.linkedUserId = peers[(i / 4) % peers.size()];
        } else if (i % 4 == 3 && !strangers.isEmpty()) {
            c.linkedUserId = strangers[(i / 4) % strangers.size()];
        }
        // A third of the contacts are private and are shown to their owner alone.
        c.shared = i % 3 != 2;
        // The owners take turns, which gives any one user both contacts of their own and contacts
        // of others.
        c.ownerId = owners.isEmpty() ? QString() : owners[i % owners.size()];
        c.manageable = i % 5 != 0;
        c.businessCard = i % 6 == 1;
        c.createdAt = start.addSecs(3600 * 7 * i);
        c.updatedAt = c.createdAt.addDays(i % 9);
        // Numbers 60 to 84 make up the archived list, with an archive time three days after the
        // last change.
        if (i >= 60) {
            c.archivedAt = c.updatedAt.addDays(3);
            book->archived.append(c);
        } else {
            book->contacts.append(c);
        }
    }
    return book;
}

// Returns the first private conversation that has both people in it, or an empty text. It searches
// afresh on each call, so a chat opened a moment ago is found at once.
QString devPrivateChatSlug(DevChatWorld& chats, const QString& userId, const QString& peerId) {
    for (DevChatWorld::Conversation* c : chats.conversationsFor(userId, {})) {
        if (c->type == QLatin1String("private") && c->participantIds.contains(peerId)) {
            return c->slug;
        }
    }
    return QString();
}

// Names come from the chat world first and from the accounts second. An id known to neither still
// gives an object, with an empty name, while an empty id gives null.
QJsonValue devPerson(DevAccounts& accounts, DevChatWorld& chats, const QString& id,
                     const QString& host) {
    if (id.isEmpty()) {
        return QJsonValue::Null;
    }
    QString name;
    if (const DevChatWorld::Person* person = chats.person(id)) {
        name = person->name;
    } else if (const DevAccounts::User* user = accounts.user(id)) {
        name = user->name;
    }
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"profile", QStringLiteral("http://%1/dev-avatars/%2.png").arg(host, id)}};
}

// The same contact can read differently for two callers: chat, status and can_manage are worked
// out for callerId.
QJsonObject devContactJson(const DevContact& c, const QString& callerId, DevAccounts& accounts,
                           DevChatWorld& chats, const QString& host) {
    QString status = c.status;
    QString slug = c.slug;
    // A pending invitation outranks the link, so its status is sent as stored. For any other
    // linked contact the stored status is ignored: with a chat it is "account_chatted", without
    // one "account_no_chat".
    if (!c.linkedUserId.isEmpty() && status != QLatin1String("invitation_pending")) {
        if (slug.isEmpty()) {
            slug = devPrivateChatSlug(chats, callerId, c.linkedUserId);
        }
        status =
            slug.isEmpty() ? QStringLiteral("account_no_chat") : QStringLiteral("account_chatted");
    }
    QJsonArray channels;
    for (const QString& phone : c.secondaryPhones) {
        channels.append(QJsonObject{{"type", "phone"}, {"value", phone}});
    }
    // A township goes out in one of three forms, which a client has to tell apart: null, a bare
    // English name, or an object with both names and the postcode.
    QJsonValue township = QJsonValue::Null;
    if (c.township >= 0) {
        const DevTownship& t = kDevTownships[c.township];
        township = c.townshipAsText
                       ? QJsonValue(QString::fromUtf8(t.nameEn))
                       : QJsonValue(QJsonObject{{"name_en", QString::fromUtf8(t.nameEn)},
                                                {"name_mm", QString::fromUtf8(t.nameMm)},
                                                {"postcode_full", QString::fromUtf8(t.postcode)}});
    }
    // Empty texts are turned into null here. The can_manage expression is the same rule the update
    // route applies before it answers 403; change both together, or a client will offer edits that
    // are refused.
    QJsonObject row{
        {"id", c.id},
        {"name", c.name},
        {"username", c.username.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(c.username)},
        {"phone", c.phone.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(c.phone)},
        {"email", c.email.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(c.email)},
        {"company_name",
         c.companyName.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(c.companyName)},
        {"township", township},
        {"address", c.address.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(c.address)},
        {"status", status},
        {"conversation_slug", slug.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(slug)},
        {"is_external", !slug.isEmpty()},
        {"is_internal_user", false},
        {"shared_with_company", c.shared},
        {"owner", devPerson(accounts, chats, c.ownerId, host)},
        {"user", devPerson(accounts, chats, c.linkedUserId, host)},
        {"can_manage", c.ownerId == callerId || (c.shared && c.manageable)},
        {"is_archived", c.archivedAt.has_value()},
        {"archived_at", c.archivedAt ? QJsonValue(c.archivedAt->toString(Qt::ISODate))
                                     : QJsonValue(QJsonValue::Null)},
        {"created_at", c.createdAt.toString(Qt::ISODate)},
        {"updated_at", c.updatedAt.toString(Qt::ISODate)},
    };
    // A row has one of the two keys, never both, and that one may hold an empty array.
    if (c.phonesAsChannels) {
        row.insert("channels", channels);
    } else {
        QJsonArray phones;
        for (const QString& phone : c.secondaryPhones) {
            phones.append(phone);
        }
        row.insert("secondary_phones", phones);
    }
    if (c.businessCard) {
        // The address is built on the host passed in with the request and must match the card.png
        // route below, which serves the picture. Full size and reduced size share one address.
        const QString url =
            QStringLiteral("http://%1/dev-files/contacts/%2/card.png").arg(host, c.id);
        row.insert("business_card", QJsonObject{{"id", QStringLiteral("card-") + c.id},
                                                {"data_type", "image"},
                                                {"file_url", url},
                                                {"file_resize_url", url},
                                                {"file_name", "card.png"},
                                                {"size", 24000},
                                                {"is_purged", false},
                                                {"is_spotlight", false}});
    }
    return row;
}

// A business card picture with the contact's name on it.
QByteArray devBusinessCardPng(const QString& name, const QString& company) {
    QImage card(378, 230, QImage::Format_RGB32);
    card.fill(QColor(0xF4, 0xF1, 0xEA));
    QPainter painter(&card);
    painter.fillRect(QRect(0, 0, 14, 230), QColor(0x24, 0x37, 0xE0));
    QFont font = painter.font();
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x22, 0x22, 0x22));
    // The text is not wrapped; what does not fit the box of 330 pixels is cut off.
    painter.drawText(QRect(36, 60, 330, 40), Qt::AlignLeft | Qt::AlignVCenter, name);
    font.setPixelSize(16);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(36, 110, 330, 30), Qt::AlignLeft | Qt::AlignVCenter, company);
    // Ends the painting before the image is saved, so the painter is done with it by then.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    card.save(&buffer, "PNG");
    return bytes;
}

int devTownshipByPostcode(const QString& postcode) {
    for (int i = 0; i < int(std::size(kDevTownships)); ++i) {
        // Without the test for an empty postcode, a contact sent without one would be given the
        // first township that has none. An unknown postcode gives -1 as well, so it is dropped
        // without an error.
        if (!postcode.isEmpty() && postcode == QString::fromUtf8(kDevTownships[i].postcode)) {
            return i;
        }
    }
    return -1;
}

// The fields of a create (multipart) or update (JSON) into `c`; the name is required.
std::optional<FakeHttpReply> devReadContactFields(const FakeHttpRequest& request, DevContact& c,
                                                  QString* uploadId) {
    // Both body formats are collected here first and c is written at the end, so a refusal leaves
    // c and uploadId untouched.
    QHash<QString, QString> fields;
    QStringList phones;
    bool shared = false;
    // The body itself decides the format, not the route: a JSON object is read as such, anything
    // else as multipart.
    if (request.json().isObject()) {
        const QJsonObject body = request.jsonObject();
        for (auto it = body.begin(); it != body.end(); ++it) {
            // Values that are not strings are skipped, so {"name": 5} is refused as a missing
            // name.
            if (it.value().isString()) {
                fields.insert(it.key(), it.value().toString());
            }
        }
        // The type of a channel is not looked at; its value is taken as a phone number, and an
        // entry without a value adds an empty one.
        for (const QJsonValue& channel : body.value("channels").toArray()) {
            phones.append(channel.toObject().value("value").toString());
        }
        shared = body.value("shared_with_company").toBool();
    } else {
        QHash<int, QString> channelValues;
        for (const FakeHttpPart& part : request.multipartParts()) {
            const QString value = QString::fromUtf8(part.body);
            if (part.name.startsWith(QLatin1String("channels[")) &&
                part.name.endsWith(QLatin1String("[value]"))) {
                // The 9 is the length of "channels[". In "channels[2][value]" the first "]" is at
                // 10, which leaves one character, "2". Other parts, such as "channels[2][type]",
                // land in fields and are not read.
                channelValues.insert(part.name.mid(9, part.name.indexOf(']') - 9).toInt(), value);
            } else {
                fields.insert(part.name, value);
            }
        }
        // Numbers are taken from 0 up to the first gap, whatever order the parts came in: with 0,
        // 1 and 3 present the third phone is left out.
        for (int i = 0; channelValues.contains(i); ++i) {
            phones.append(channelValues.value(i));
        }
        shared = fields.value("shared_with_company") == QLatin1String("1");
    }
    if (fields.value("name").trimmed().isEmpty()) {
        return DevAccounts::error(422, QStringLiteral("The name field is required."), "name");
    }
    // From here on every editable field is overwritten, also those the request left out: an update
    // that sends the name alone clears phone, email, address and township.
    c.name = fields.value("name").trimmed();
    c.phone = fields.value("phone");
    c.username = fields.value("username");
    c.email = fields.value("email");
    c.companyName = fields.value("company_name");
    c.township = devTownshipByPostcode(fields.value("postcode"));
    c.townshipAsText = false;
    c.address = fields.value("address");
    c.secondaryPhones = phones;
    // A contact written by a client takes the usual forms, so an edited seed contact loses its
    // bare phone strings and its township as text.
    c.phonesAsChannels = true;
    c.shared = shared;
    *uploadId = fields.value("business_card_upload_id");
    return std::nullopt;
}

} // namespace

void seedContacts(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevChatWorld& chats = DevChatWorld::of(backend);
    // The handlers hold copies of this pointer, which keeps the books alive after this function
    // has returned.
    auto world = std::make_shared<DevContactWorld>();
    // The caller's company book, seeded on first use.
    const auto bookOf = [world, &accounts, &chats](const DevAccounts::User& user) {
        // The lookup adds an empty entry for a new company, and the reference lets the next lines
        // fill it in place. The book follows the current company, so after a switch the same user
        // works on another one.
        std::shared_ptr<DevContactBook>& book = world->books[user.currentCompanyId];
        if (!book) {
            book = devSeedBook(accounts, chats, user.currentCompanyId);
        }
        return book;
    };
    // Listing and finding by id both go through this test, so a contact missing from a user's
    // lists cannot be reached by its id either.
    const auto visible = [](const DevContact& c, const QString& callerId) {
        return c.shared || c.ownerId == callerId;
    };
    const auto matches = [](const DevContact& c, const QString& search) {
        if (search.isEmpty()) {
            return true;
        }
        for (const QString& text : {c.name, c.email, c.phone, c.companyName, c.username}) {
            if (text.contains(search, Qt::CaseInsensitive)) {
                return true;
            }
        }
        // A second try on the digits alone: "0942" is not in "09 420000 100" as written but is in
        // "09420000100". The search text is not stripped, so "09-42" finds nothing this way.
        // Secondary phones are not searched.
        QString digits = c.phone;
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        return !digits.isEmpty() && digits.contains(search);
    };
    // Builds the handler for one of the two lists; the flag is fixed when the route is registered.
    const auto list = [&accounts, &chats, bookOf, visible, matches](bool archived) {
        return accounts.signedIn([&accounts, &chats, bookOf, visible, matches, archived](
                                     const FakeHttpRequest& request, DevAccounts::User& user) {
            const std::shared_ptr<DevContactBook> book = bookOf(user);
            const QString search =
                request.query.queryItemValue("search", QUrl::FullyDecoded).trimmed();
            // A page that is missing or not a number reads as 0 and becomes 1.
            const int page = std::max(1, request.query.queryItemValue("page").toInt());
            // The same reading applies here: without per_page the page holds one row, and 500 is
            // cut to 100.
            const int perPage =
                std::clamp(request.query.queryItemValue("per_page").toInt(), 1, 100);
            // The pointers go into the book's list, so nothing may add or remove contacts until
            // the reply is built.
            QList<const DevContact*> rows;
            for (const DevContact& c : archived ? book->archived : book->contacts) {
                if (visible(c, user.id) && matches(c, search)) {
                    rows.append(&c);
                }
            }
            const QString host = devRequestHost(request);
            // The count handed over is the one after filtering, so the paging tells the caller
            // nothing about contacts hidden from them.
            return FakeHttpReply::json(200, devPage(page, perPage, rows.size(), [&](qsizetype i) {
                                           return devContactJson(*rows[i], user.id, accounts, chats,
                                                                 host);
                                       }));
        });
    };
    backend.on("GET", QStringLiteral("/contacts"), list(false));
    backend.on("GET", QStringLiteral("/contacts/archived"), list(true));

    // A contact of the caller's book by id, with the list it is in; null when there is none
    // the caller may see.
    struct Found {
        // List and index are kept rather than a contact, because moving needs to know where to
        // remove it. Both hold only until that list changes.
        QList<DevContact>* list = nullptr;
        qsizetype index = -1;
        DevContact* contact() const { return list ? &(*list)[index] : nullptr; }
    };
    // Looks in both lists, so an archived contact can still be edited or invited. The result
    // points into the book, which the world keeps alive after the local pointer is gone.
    const auto find = [bookOf, visible](DevAccounts::User& user, const QString& id) {
        const std::shared_ptr<DevContactBook> book = bookOf(user);
        for (QList<DevContact>* list : {&book->contacts, &book->archived}) {
            for (qsizetype i = 0; i < list->size(); ++i) {
                if ((*list)[i].id == id && visible((*list)[i], user.id)) {
                    return Found{list, i};
                }
            }
        }
        return Found{};
    };
    const auto notFound = [] {
        return DevAccounts::error(404, QStringLiteral("Contact not found."));
    };
    const auto reply = [&accounts, &chats](int status, const DevContact& c,
                                           const DevAccounts::User& user,
                                           const FakeHttpRequest& request) {
        return FakeHttpReply::json(status,
                                   QJsonObject{{"data", devContactJson(c, user.id, accounts, chats,
                                                                       devRequestHost(request))}});
    };

    backend.on(
        "POST", QStringLiteral("/contacts"),
        accounts.signedIn([&backend, world, bookOf, reply](const FakeHttpRequest& request,
                                                           DevAccounts::User& user) {
            DevContact c;
            QString uploadId;
            if (auto refused = devReadContactFields(request, c, &uploadId)) {
                return *refused;
            }
            // A card uploaded less than a second ago is not registered yet, once.
            if (const DevUploads::Stored* card = DevUploads::of(backend).stored(uploadId);
                card && !world->refusedUploads.contains(uploadId) &&
                QFileInfo(card->path).lastModified().msecsTo(QDateTime::currentDateTime()) < 1000) {
                // Noting the id is what lets the retry through, even within the same second. A
                // refused create uses up no contact id, as nextId is taken further down.
                world->refusedUploads.insert(uploadId);
                printLine(
                    QStringLiteral("CONTACT create: upload %1 not registered yet").arg(uploadId));
                return FakeHttpReply::json(422, QJsonObject{{"message", "upload_not_completed"}});
            }
            c.id = QStringLiteral("ct-%1-%2").arg(user.currentCompanyId).arg(world->nextId++);
            c.ownerId = user.id;
            // Any upload id that is not blank turns the card on, whether or not the upload server
            // holds it.
            c.businessCard = !uploadId.isEmpty();
            c.createdAt = QDateTime::currentDateTimeUtc();
            c.updatedAt = c.createdAt;
            // New contacts go to the front and so appear at the top of the first page.
            bookOf(user)->contacts.prepend(c);
            printLine(QStringLiteral("CONTACT created %1").arg(c.id));
            return reply(201, c, user, request);
        }));

    backend.on("POST", QStringLiteral("/contacts/{id}"),
               accounts.signedIn([find, notFound, reply](const FakeHttpRequest& request,
                                                         DevAccounts::User& user) {
                   const Found found = find(user, request.param("id"));
                   DevContact* c = found.contact();
                   if (!c) {
                       return notFound();
                   }
                   // The caller can see this contact, hence a 403 and not the 404 for one that is
                   // hidden.
                   if (c->ownerId != user.id && !(c->shared && c->manageable)) {
                       return DevAccounts::error(403, QStringLiteral("Permission denied"));
                   }
                   // Works on a copy so that a refused update leaves the stored contact alone. The
                   // copy also carries over what the request cannot set: id, owner, link, status,
                   // card and creation time.
                   DevContact edited = *c;
                   QString uploadId;
                   if (auto refused = devReadContactFields(request, edited, &uploadId)) {
                       return *refused;
                   }
                   edited.updatedAt = QDateTime::currentDateTimeUtc();
                   *c = edited;
                   printLine(QStringLiteral("CONTACT updated %1").arg(c->id));
                   return reply(200, *c, user, request);
               }));

    // Builds the archive and the unarchive handler from one body; the flag decides which list is
    // the source and which the target.
    const auto move = [find, notFound, reply, bookOf](bool archive) {
        return [find, notFound, reply, bookOf, archive](const FakeHttpRequest& request,
                                                        DevAccounts::User& user) {
            const Found found = find(user, request.param("id"));
            DevContact* c = found.contact();
            const std::shared_ptr<DevContactBook> book = bookOf(user);
            QList<DevContact>& from = archive ? book->contacts : book->archived;
            // The contact must be in the source list, so archiving the same one twice answers 404
            // the second time.
            if (!c || found.list != &from) {
                return notFound();
            }
            // The copy comes first because c points into the list, and removeAt makes it and the
            // index invalid. From here on the code uses moved.
            DevContact moved = *c;
            from.removeAt(found.index);
            // Restoring clears the time, which keeps the field in step with the list. The update
            // time is not touched.
            moved.archivedAt =
                archive ? std::optional<QDateTime>(QDateTime::currentDateTimeUtc()) : std::nullopt;
            (archive ? book->archived : book->contacts).prepend(moved);
            printLine(
                QStringLiteral("CONTACT %1 %2").arg(archive ? "archived" : "restored", moved.id));
            return reply(200, moved, user, request);
        };
    };
    backend.on("POST", QStringLiteral("/contacts/{id}/archive"), accounts.signedIn(move(true)));
    backend.on("POST", QStringLiteral("/contacts/{id}/unarchive"), accounts.signedIn(move(false)));

    // An invitation: a person with an account gets a personal chat at once; anyone else an
    // invitation that waits.
    backend.on("POST", QStringLiteral("/contacts/{id}/invite-chat"),
               accounts.signedIn([&backend, &chats, &accounts, find, notFound,
                                  reply](const FakeHttpRequest& request, DevAccounts::User& user) {
                   // The search result is a temporary, but the pointer taken from it goes into the
                   // book and stays good while the lists are unchanged.
                   DevContact* c = find(user, request.param("id")).contact();
                   if (!c) {
                       return notFound();
                   }
                   // A contact linked to the caller is treated like one without an account, as a
                   // personal chat needs a second person.
                   if (c->linkedUserId.isEmpty() || c->linkedUserId == user.id) {
                       c->status = QStringLiteral("invitation_pending");
                       printLine(
                           QStringLiteral("CONTACT invited %1 -> invitation_pending").arg(c->id));
                       return reply(200, *c, user, request);
                   }
                   QString slug = devPrivateChatSlug(chats, user.id, c->linkedUserId);
                   // An existing chat is used again, so inviting twice opens no second one; the
                   // answer is 201 in both cases.
                   if (slug.isEmpty()) {
                       DevChatWorld::Conversation fresh;
                       const DevChatWorld::Person* person = chats.person(c->linkedUserId);
                       const DevAccounts::User* account = accounts.user(c->linkedUserId);
                       // The name comes from the chat world, then from the account, and last from
                       // the contact as the caller wrote it.
                       fresh.name = person ? person->name : account ? account->name : c->name;
                       fresh.companyId = user.currentCompanyId;
                       fresh.creatorId = user.id;
                       fresh.participantIds = {user.id, c->linkedUserId};
                       DevChatWorld::Conversation& chat = chats.createPrivate(std::move(fresh));
                       slug = chat.slug;
                       // The event goes to each participant's own channel, with the conversation
                       // as seen by that participant, so the JSON is built anew for each id.
                       for (const QString& id : chats.accountParticipants(chat)) {
                           backend.pushEvent(QStringLiteral("private-App.Models.User.") + id,
                                             QStringLiteral("ConversationModified"),
                                             chats.conversationJson(chat, id));
                       }
                   }
                   // Clears a pending state from an earlier invitation, which would otherwise hide
                   // the chat. Clients do not see this value: devContactJson finds the link and
                   // the chat and sends "account_chatted".
                   c->status = QStringLiteral("no_account");
                   printLine(QStringLiteral("CONTACT invited %1 -> account_chatted").arg(c->id));
                   return reply(201, *c, user, request);
               }));

    backend.on("POST", QStringLiteral("/contacts/{id}/invite-chat/resend"),
               accounts.signedIn([find, notFound, reply](const FakeHttpRequest& request,
                                                         DevAccounts::User& user) {
                   DevContact* c = find(user, request.param("id")).contact();
                   if (!c) {
                       return notFound();
                   }
                   // Resending changes nothing in the contact; it needs a pending invitation and
                   // otherwise answers 422.
                   if (c->status != QLatin1String("invitation_pending")) {
                       return DevAccounts::error(422,
                                                 QStringLiteral("The invitation is not pending."));
                   }
                   printLine(QStringLiteral("CONTACT invitation resent %1").arg(c->id));
                   return reply(200, *c, user, request);
               }));

    // This route asks for no sign-in, so an image can be loaded by its address alone. Without a
    // user there is no current company, and the books seeded so far are all searched.
    backend.on("GET", QStringLiteral("/dev-files/contacts/{id}/card.png"),
               [world](const FakeHttpRequest& request) {
                   const QString id = request.param("id");
                   for (const std::shared_ptr<DevContactBook>& book : world->books) {
                       for (const QList<DevContact>* list : {&book->contacts, &book->archived}) {
                           for (const DevContact& c : *list) {
                               // A contact without a card ends in the 404 below. The picture is
                               // drawn from the current name, so a renamed contact has a new card
                               // at the same address.
                               if (c.id == id && c.businessCard) {
                                   return FakeHttpReply::bytes(
                                       200, devBusinessCardPng(c.name, c.companyName), "image/png");
                               }
                           }
                       }
                   }
                   return FakeHttpReply::notFound();
               });

    // Sends the whole table in its own order, the same for any caller. Clients pass the postcode
    // of a row back when they save a contact.
    backend.on("GET", QStringLiteral("/locations/townships"),
               accounts.signedIn([](const FakeHttpRequest&, DevAccounts::User&) {
                   QJsonArray rows;
                   for (const DevTownship& t : kDevTownships) {
                       rows.append(QJsonObject{{"name_en", QString::fromUtf8(t.nameEn)},
                                               {"name_mm", QString::fromUtf8(t.nameMm)},
                                               {"postcode_full", QString::fromUtf8(t.postcode)}});
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               }));
}
