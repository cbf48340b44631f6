/*
 * Holds the dev backend's chats in memory: seeds conversations, messages and files, answers
 * look-ups, applies changes and renders the result as JSON for a given viewer. of() creates the
 * world as a child of the backend and seeds it once. Seeding builds on addConversation() and
 * fillMessages(), whose fixed seeds repeat the same content with times relative to the start.
 * Later changes take their times from stamp(), which never repeats, and conversationsFor() sorts
 * its list by them. Who may see a conversation is decided in canAccess() from its participants and
 * the memberships in DevAccounts.
 */
#include "dev_chat_world.h"

#include "dev_accounts.h"

#include "fake_backend.h"

#include <QTimeZone>

#include <algorithm>

namespace {

// A 64 × 48 blue PNG: what every seeded image attachment shows.
const QByteArray kPlaceholderPng = QByteArray::fromHex(
    "89504e470d0a1a0a0000000d49484452000000400000003008020000002e29eb48000000434944415478daedcf41"
    "0900000804b04b6443fb19cb0a7e85c10a2cd5f35a04040404040404040404040404040404040404040404040404"
    "04040404040404040404ae16bcbc6500e23588d80000000049454e44ae426082");

// Small deterministic generator, so the seeded world is the same on every run.
class Dice {
public:
    explicit Dice(quint32 seed) : state_(seed * 2654435761u + 1) {}
    // Gives 0 to bound - 1; bound must be above zero, as it is the divisor. The lowest eight bits
    // are shifted away because they repeat quickly in a generator of this kind. The state moves on
    // by one step whatever the bound is.
    int roll(int bound) {
        state_ = state_ * 1664525u + 1013904223u;
        return int((state_ >> 8) % quint32(bound));
    }

private:
    quint32 state_;
};

// fillMessages() rolls an index below the size of the list it is given, so adding or removing a
// line can change the text of seeded messages all over a conversation, but not their senders or
// times.
const QStringList kWorkLines = {
    QStringLiteral("Good morning, everyone."),
    QStringLiteral("The cement shipment from Thilawa arrives on Thursday."),
    QStringLiteral("Can someone confirm the invoice number for order 2231?"),
    QStringLiteral("The updated price list is at https://example.com/prices, PDF after lunch."),
    QStringLiteral("The customer in Hlaing Tharyar wants 300 bags by Friday."),
    QStringLiteral("Warehouse stock count is done. Numbers match the system."),
    QStringLiteral("Please check the delivery note before signing."),
    QStringLiteral("Meeting moved to 3 PM, same room."),
    QStringLiteral("The truck is stuck in traffic on Pyay Road, about 40 minutes late."),
    QStringLiteral("Thanks, received."),
    QStringLiteral("Who is covering the front desk tomorrow?"),
    QStringLiteral("Payment from Mandalay branch came in this morning."),
    QStringLiteral("Let's keep the discount at 5% for repeat customers."),
    QStringLiteral("Photos of the damaged pallets: https://drive.example.com/pallets"),
    QStringLiteral("OK, noted."),
    QStringLiteral("I'll call the supplier and get back to you."),
    QStringLiteral("Monthly report draft is ready for review."),
    QStringLiteral("Can we move the site visit to next week?"),
    QStringLiteral("မင်္ဂလာပါ။ ဒီနေ့ ပစ္စည်းတွေ ရောက်ပြီလား။"),
    QStringLiteral("ကျေးဇူးတင်ပါတယ်။"),
    QStringLiteral("ဟုတ်ကဲ့၊ စစ်ဆေးပြီးပါပြီ။"),
    QStringLiteral("မနက်ဖြန် အစည်းအဝေး ရှိပါတယ်။"),
    QStringLiteral("ငွေတောင်းခံလွှာ ပို့ပေးပါ။"),
    QStringLiteral("ကားက လမ်းမှာ ပိတ်နေလို့ နောက်ကျမယ်။"),
};

const QStringList kReportLines = {
    QStringLiteral("Daily report: 42 orders taken, 38 delivered, 4 pending."),
    QStringLiteral("Sales today: 12.4 million MMK. Cash 7.1, transfer 5.3."),
    QStringLiteral("Stock alert: steel rods 12 mm below reorder level."),
    QStringLiteral("Visited three shops in Insein; two placed trial orders."),
    QStringLiteral("Delivery route Yangon–Bago completed without issues."),
    QStringLiteral("Two customers asked for credit terms; waiting for approval."),
    QStringLiteral("ယနေ့ အစီရင်ခံစာ - အော်ဒါ ၁၅ ခု ရရှိပါသည်။"),
    QStringLiteral("ကုန်ပစ္စည်း လက်ကျန် စစ်ဆေးပြီးပါပြီ။"),
};

const QStringList kFreightLines = {
    QStringLiteral("Container MSKU 402118 cleared customs at Muse this morning."),
    QStringLiteral("Truck leaves Mandalay at 6 AM, ETA Yangon Saturday evening."),
    QStringLiteral("Please share the packing list for the next consignment."),
    QStringLiteral("Freight rate for 20 tons stays at last month's price."),
    QStringLiteral("We need the import licence copy before loading."),
    QStringLiteral("Received the goods, all 120 bags in good condition."),
    QStringLiteral("Can you arrange a second truck for Tuesday?"),
    QStringLiteral("ကုန်တင်ကား မနက် ၆ နာရီ ထွက်ပါမယ်။"),
    QStringLiteral("ပစ္စည်းအားလုံး ကောင်းမွန်စွာ ရောက်ရှိပါတယ်။"),
};

// Long enough to be cut in lists: a report with its details.
const QStringList kLongLines = {
    QStringLiteral(
        "Weekly summary for the warehouse team. Inbound: 14 containers received, 12 unloaded "
        "and counted, 2 waiting for customs papers at Thilawa. Outbound: 61 deliveries, 57 on "
        "time, 3 late because of the road works on Pyay Road and 1 returned because the "
        "customer was closed. Stock: cement and steel rods are fine for two weeks; tiles and "
        "PVC pipes need reordering before Friday. Staff: two new drivers start on Monday and "
        "need the safety briefing. Please read the attached checklist before the Monday "
        "meeting and add anything I missed below. Questions about the returned delivery go to "
        "Kyaw Zin Htet, who has the driver's notes and the photos of the closed shop."),
    QStringLiteral("ယခုအပတ် အစီရင်ခံစာ - ကုန်ပစ္စည်း ကွန်တိန်နာ ၁၄ လုံး လက်ခံရရှိပြီး ၁၂ လုံးကို ချပြီး "
                   "ရေတွက်ပြီးပါပြီ။ ကျန် ၂ လုံးမှာ အကောက်ခွန် စာရွက်စာတမ်းများ စောင့်ဆိုင်းနေပါသည်။ "
                   "ပို့ဆောင်မှု ၆၁ ကြိမ်အနက် ၅၇ ကြိမ်မှာ အချိန်မီ ရောက်ရှိခဲ့ပြီး ၃ ကြိမ်မှာ လမ်းပြုပြင်နေ၍ "
                   "နောက်ကျခဲ့ပါသည်။ ဘိလပ်မြေနှင့် သံချောင်းများ နှစ်ပတ်စာ လုံလောက်ပါသည်။ ကြွေပြားနှင့် "
                   "ပိုက်များကို သောကြာနေ့မတိုင်မီ ထပ်မှာရန် လိုအပ်ပါသည်။ တနင်္လာနေ့တွင် ယာဉ်မောင်း "
                   "အသစ် ၂ ဦး စတင်မည်ဖြစ်ပြီး ဘေးကင်းရေး သင်တန်း ပေးရန် လိုပါသည်။ တနင်္လာနေ့ "
                   "အစည်းအဝေးမတိုင်မီ စစ်ဆေးရန်စာရင်းကို ဖတ်ရှုပြီး လိုအပ်သည်များ ဖြည့်စွက်ပေးပါ။"),
};

QDateTime utcNowMs() {
    return QDateTime::currentDateTimeUtc();
}

} // namespace

DevChatWorld& DevChatWorld::of(FakeBackend& backend) {
    // The constructor makes the world a direct child of the backend, so the search finds it on
    // later calls, and it is deleted along with the backend.
    if (auto* existing = backend.findChild<DevChatWorld*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    auto* world = new DevChatWorld(backend, DevAccounts::of(backend));
    world->seed();
    return *world;
}

DevChatWorld::DevChatWorld(FakeBackend& backend, DevAccounts& accounts)
    : QObject(&backend), accounts_(accounts) {
}

// --- seeding ---

void DevChatWorld::seed() {
    // person() returns the first match, so account users and colleagues must not share an id. The
    // colleagues' ids begin at 101 and 201, clear of the low account ids.
    for (const DevAccounts::User& user : accounts_.users()) {
        people_.append({user.id, user.name, user.email});
    }
    const QList<Person> shwePyi = {
        {"101", "Kyaw Zin Htet", "kyawzinhtet@shwepyitrading.com.mm"},
        {"102", "Thandar Aye", "thandaraye@shwepyitrading.com.mm"},
        {"103", "Min Khant Ko", "minkhantko@shwepyitrading.com.mm"},
        {"104", "Hnin Wai Phyo", "hninwaiphyo@shwepyitrading.com.mm"},
    };
    const QList<Person> goldenLand = {
        {"201", "Zaw Myo Naing", "zawmyonaing@goldenlandlogistics.com.mm"},
        {"202", "Ei Thinzar Maung", "eithinzar@goldenlandlogistics.com.mm"},
        {"203", "Nay Lin Aung", "naylinaung@goldenlandlogistics.com.mm"},
    };
    people_ += shwePyi;
    people_ += goldenLand;

    const QDateTime now = utcNowMs();
    // The users of DevAccounts own company 1 (Aung Min Thu) and company 3 (Su Myat Noe).
    seedCompany(QStringLiteral("1"), QStringLiteral("1"), shwePyi, now);
    seedCompany(QStringLiteral("3"), QStringLiteral("2"), goldenLand, now);
    seedClientConversation(now);
    seedSharedConversations(now);
    // Last, so the ids of everything seeded before stay as they were.
    seedShowcase(now);
    seedGallery(now);
    seedRendering(now);
    seedChatLists(now);
    seedMedia(now);

    // Lifts lastStamp_ to the newest seeded time. Without this, a first change could get a time
    // before a seeded message and sort below it.
    for (const Conversation& c : conversations_) {
        lastStamp_ = std::max(lastStamp_, c.updatedAt);
        for (const Message& m : c.messages) {
            lastStamp_ = std::max(lastStamp_, m.updatedAt);
        }
    }
}

// Gives a company its standard conversations. Ids are handed out in the order of the
// addConversation() calls, so a new conversation in the middle would shift the ids of all later
// ones. At least three colleagues are needed, since colleagues[2] is read.
void DevChatWorld::seedCompany(const QString& companyId, const QString& userId,
                               const QList<Person>& colleagues, const QDateTime& now) {
    colleagues_.insert(companyId, colleagues);
    QStringList everyone{userId};
    for (const Person& p : colleagues) {
        everyone.append(p.id);
    }
    const QString prefix = companyId == QLatin1String("1") ? QStringLiteral("shwe-pyi")
                                                           : QStringLiteral("golden-land");
    // Company 1 gets the seeds from 101 and company 3 those from 301, so their chats differ
    // although they draw on the same texts.
    const quint32 base = companyId.toUInt() * 100;

    Conversation general;
    general.slug = prefix + QStringLiteral("-general");
    general.name = QStringLiteral("General");
    general.companyId = companyId;
    general.creatorId = userId;
    general.type = QStringLiteral("group");
    general.base = true;
    general.participantIds = everyone;
    general.createdAt = now.addDays(-6);
    fillMessages(addConversation(general), kWorkLines, 56, now.addDays(-6), now.addSecs(-300),
                 base + 1);

    Conversation team;
    team.slug = prefix + QStringLiteral("-operations");
    team.name = companyId == QLatin1String("1") ? QStringLiteral("Sales Team")
                                                : QStringLiteral("Operations");
    team.companyId = companyId;
    team.creatorId = colleagues[0].id;
    team.type = QStringLiteral("group");
    // The account user comes first in everyone, so the cut keeps them. For company 1 this leaves
    // 1, 101, 102 and 103 and drops 104; company 3 has just four people, so all stay.
    team.participantIds = everyone.mid(0, 4);
    team.createdAt = now.addDays(-5);
    fillMessages(addConversation(team), kWorkLines, 42, now.addDays(-5), now.addSecs(-3600 * 3),
                 base + 2);

    Conversation direct;
    direct.slug = prefix + QStringLiteral("-dm-") + colleagues[1].id;
    direct.companyId = companyId;
    direct.creatorId = userId;
    direct.type = QStringLiteral("private");
    direct.participantIds = {userId, colleagues[1].id};
    direct.createdAt = now.addDays(-4);
    fillMessages(addConversation(direct), kWorkLines, 34, now.addDays(-4), now.addSecs(-1800),
                 base + 3);

    // A chat between two colleagues that the user does not take part in.
    Conversation others;
    others.slug = prefix + QStringLiteral("-dm-") + colleagues[0].id + u'-' + colleagues[2].id;
    others.companyId = companyId;
    others.creatorId = colleagues[0].id;
    others.type = QStringLiteral("private");
    others.participantIds = {colleagues[0].id, colleagues[2].id};
    others.createdAt = now.addDays(-3);
    fillMessages(addConversation(others), kWorkLines, 30, now.addDays(-3), now.addSecs(-900),
                 base + 6);

    Conversation report;
    report.slug = prefix + QStringLiteral("-daily-report");
    report.name = QStringLiteral("Daily Sales Report");
    report.companyId = companyId;
    report.creatorId = userId;
    report.type = QStringLiteral("group");
    // conversationsFor() compares this value exactly, so a feed shows in the report list and not
    // among the ordinary chats.
    report.aiAction = QStringLiteral("feed");
    report.participantIds = everyone;
    report.createdAt = now.addDays(-6);
    fillMessages(addConversation(report), kReportLines, 31, now.addDays(-6), now.addSecs(-7200),
                 base + 4);

    if (companyId == QLatin1String("1")) {
        Conversation stock;
        stock.slug = prefix + QStringLiteral("-stock-report");
        stock.name = QStringLiteral("Warehouse Stock Report");
        stock.companyId = companyId;
        stock.creatorId = colleagues[2].id;
        stock.type = QStringLiteral("group");
        stock.aiAction = QStringLiteral("feed");
        stock.participantIds = everyone.mid(0, 3);
        stock.createdAt = now.addDays(-3);
        fillMessages(addConversation(stock), kReportLines, 30, now.addDays(-3),
                     now.addSecs(-3600 * 20), base + 5);
    }
}

void DevChatWorld::seedClientConversation(const QDateTime& now) {
    // Shwe Pyi Trading and its freight forwarder Golden Land share one client conversation.
    Conversation client;
    client.slug = QStringLiteral("shwe-pyi-golden-land-freight");
    client.name = QStringLiteral("Shwe Pyi × Golden Land Freight");
    client.companyId = QStringLiteral("1");
    client.creatorId = QStringLiteral("1");
    client.type = QStringLiteral("group");
    // With this set, canAccess() asks only for participation, so user 2 and colleague 201 need no
    // membership in company 1.
    client.external = true;
    client.participantIds = {"1", "2", "101", "201"};
    client.createdAt = now.addDays(-5);
    fillMessages(addConversation(client), kFreightLines, 45, now.addDays(-5), now.addSecs(-600),
                 777);
}

void DevChatWorld::seedSharedConversations(const QDateTime& now) {
    // None of these conversations is external, so user 1 gets to them only with a membership in
    // company 3 that is not pending.
    const QString company = QStringLiteral("3");

    Conversation history;
    history.slug = QStringLiteral("golden-land-shipment-log");
    history.name = QStringLiteral("Shipment Log");
    history.companyId = company;
    history.creatorId = QStringLiteral("2");
    history.type = QStringLiteral("group");
    history.participantIds = {"2", "1", "201", "202"};
    history.createdAt = now.addDays(-60);
    fillMessages(addConversation(history), kFreightLines, 2000, now.addDays(-60),
                 now.addSecs(-3600 * 26), 901);

    // The newest 200 messages are others' and unread for user 1.
    Conversation backlog;
    backlog.slug = QStringLiteral("golden-land-muse-border");
    backlog.name = QStringLiteral("Muse Border Updates");
    backlog.companyId = company;
    backlog.creatorId = QStringLiteral("201");
    backlog.type = QStringLiteral("group");
    backlog.participantIds = {"201", "1", "2", "203"};
    backlog.createdAt = now.addDays(-2);
    Conversation& unread = addConversation(backlog);
    fillMessages(unread, kFreightLines, 230, now.addDays(-2), now.addSecs(-240), 902);
    // With 230 messages this covers indexes 30 to 229. User 1 has read or written the 30 before
    // them, as fillMessages() leaves at most four unread at the end, so unseenCount() gives
    // exactly 200.
    for (qsizetype i = unread.messages.size() - 200; i < unread.messages.size(); ++i) {
        Message& m = unread.messages[i];
        if (m.senderId == QLatin1String("1")) {
            // The new sender may keep a seen mark from when they were a reader; messageJson()
            // skips the sender, so it never shows.
            m.senderId = QStringLiteral("201");
        }
        m.seenAt.remove(QStringLiteral("1"));
    }

    Conversation direct;
    direct.slug = QStringLiteral("golden-land-dm-1-2");
    direct.companyId = company;
    direct.creatorId = QStringLiteral("1");
    direct.type = QStringLiteral("private");
    direct.participantIds = {"1", "2"};
    direct.createdAt = now.addDays(-10);
    fillMessages(addConversation(direct), kWorkLines, 40, now.addDays(-10), now.addSecs(-5400),
                 903);

    Conversation board;
    board.slug = QStringLiteral("golden-land-board-room");
    board.name = QStringLiteral("Board Room");
    board.companyId = company;
    board.creatorId = QStringLiteral("2");
    board.type = QStringLiteral("group");
    board.confidential = true;
    board.participantIds = {"2", "1", "201"};
    board.createdAt = now.addDays(-8);
    fillMessages(addConversation(board), kWorkLines, 25, now.addDays(-8), now.addSecs(-7000), 904);
}

DevChatWorld::Conversation* DevChatWorld::conversationById(const QString& id) {
    for (Conversation& c : conversations_) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

// The type, creation time, id and slug are set here, whatever the caller filled in; the name,
// company, creator and participants are the caller's to supply. The slug is written last because
// it holds the id: number 40 becomes "group-40".
DevChatWorld::Conversation& DevChatWorld::createGroup(Conversation conversation) {
    conversation.type = QStringLiteral("group");
    conversation.createdAt = stamp();
    Conversation& added = addConversation(std::move(conversation));
    added.slug = QStringLiteral("group-") + added.id;
    return added;
}

// Works as createGroup() does, with a "dm-" slug. It adds a new chat on each call and does not
// look for one the same people already have.
DevChatWorld::Conversation& DevChatWorld::createPrivate(Conversation conversation) {
    conversation.type = QStringLiteral("private");
    conversation.createdAt = stamp();
    Conversation& added = addConversation(std::move(conversation));
    added.slug = QStringLiteral("dm-") + added.id;
    return added;
}

// Hands out the next id and starts updatedAt at the creation time, so a conversation without
// messages still has a place in the sorted list. The reference points into conversations_ and may
// go stale when another conversation is added, so finish with it first.
DevChatWorld::Conversation& DevChatWorld::addConversation(Conversation conversation) {
    conversation.id = QString::number(nextConversationId_++);
    conversation.updatedAt = conversation.createdAt;
    conversations_.append(conversation);
    return conversations_.last();
}

// Appends one message that every other participant has read. The times come from the caller and
// not from stamp(), so calls for one conversation must run from oldest to newest: updatedAt takes
// the time of the latest call, and the last message in the list counts as the newest.
DevChatWorld::Message& DevChatWorld::seedSeenMessage(Conversation& conversation,
                                                     const QString& sender, const QDateTime& at,
                                                     int seenAfterSecs,
                                                     const std::function<void(Message&)>& fill) {
    Message m;
    m.id = nextMessageId();
    m.slug = conversation.slug;
    m.senderId = sender;
    m.createdAt = at;
    m.updatedAt = at;
    // fill runs after the defaults, so it can change any of them. The seen marks below still go by
    // the sender argument, not by a senderId that fill may have set.
    fill(m);
    for (const QString& reader : conversation.participantIds) {
        if (reader != sender) {
            m.seenAt.insert(reader, at.addSecs(seenAfterSecs));
        }
    }
    conversation.messages.append(m);
    conversation.updatedAt = at;
    return conversation.messages.last();
}

// Fills an empty conversation with count messages between from and to. Special ones sit at fixed
// fractions of the count: with 30 messages, the image is at index 10, the invoice at 15, the
// archive at 16, the reply at 20 and the pinned one at 23. A much smaller count would make these
// places collide, and zero would leave no last message to read at the end. There must be at least
// one participant.
void DevChatWorld::fillMessages(Conversation& conversation, const QStringList& lines, int count,
                                const QDateTime& from, const QDateTime& to, quint32 seed) {
    Dice dice(seed);
    // Example: a span of 60000 ms and 10 messages give steps of 6000 ms and a jitter of 0 to 3000
    // ms. Message 1 lands between 6000 and 9000, before message 2 at 12000 or later.
    const qint64 span = from.msecsTo(to);
    const QStringList& who = conversation.participantIds;
    // Everyone has read all but the newest few messages; the number differs per conversation.
    const int unreadTail = dice.roll(5);
    for (int i = 0; i < count; ++i) {
        Message m;
        m.id = nextMessageId();
        m.slug = conversation.slug;
        // Evenly spread with a little jitter, always strictly increasing.
        m.createdAt = from.addMSecs(span * i / count + dice.roll(int(span / count / 2 + 1)));
        m.updatedAt = m.createdAt;
        if (i == 0) {
            m.messageType = QStringLiteral("system");
            m.systemType = QStringLiteral("member_joined");
            m.senderId = who.value(1, who[0]);
        } else {
            // Sender first, then text. Each roll moves the generator on, so a roll added, dropped
            // or swapped here changes the rest of the conversation.
            m.senderId = who[dice.roll(int(who.size()))];
            m.content = lines[dice.roll(int(lines.size()))];
        }
        if (i == count / 3) {
            m.messageType = QStringLiteral("image");
            m.content = QStringLiteral("Site photo");
            m.attachments.append({nextAttachmentId(), QStringLiteral("image"),
                                  QStringLiteral("site-photo-%1.png").arg(m.id),
                                  kPlaceholderPng.size()});
        } else if (i == count / 2) {
            m.messageType = QStringLiteral("file");
            m.content.clear();
            m.attachments.append({nextAttachmentId(), QStringLiteral("file"),
                                  QStringLiteral("invoice-%1.pdf").arg(m.id), 48213});
        } else if (i == count / 2 + 1) {
            m.messageType = QStringLiteral("file");
            m.content.clear();
            m.attachments.append({nextAttachmentId(), QStringLiteral("file"),
                                  QStringLiteral("site-survey-%1.zip").arg(m.id),
                                  50LL * 1024 * 1024});
        } else if (i == count * 2 / 3) {
            // The quoted image is found by index, which holds only if the conversation was empty
            // when the loop began.
            m.replyToId = conversation.messages[count / 3].id;
            m.content = QStringLiteral("About this photo: the left pallet is the damaged one.");
        }
        // Now and then a long text, which lists give cut with "see more".
        if (i % 23 == 11 && m.messageType == QLatin1String("text") && m.replyToId.isEmpty()) {
            // i = 11 takes the English text, 34 the Burmese one and 57 the English one again.
            // Images, files and the reply are left as they are.
            m.content = kLongLines[(i / 23) % kLongLines.size()];
        }
        if (i > 1 && i % 9 == 0) {
            // The reactor moves on by one participant per step: with four people, message 9 gets
            // who[1], 18 who[2], 27 who[3] and 36 who[0]. A sender's reaction to their own message
            // is skipped.
            const QString reactor = who[(i / 9) % who.size()];
            if (reactor != m.senderId) {
                m.reactions.append({nextReactionId(),
                                    i % 2 ? QStringLiteral("👍") : QStringLiteral("❤️"),
                                    reactor});
            }
        }
        if (i == count - 7) {
            m.pinned = true;
            m.pinHistory = true;
            m.pinnedAt = m.createdAt.addSecs(60);
        }
        // With 30 messages and an unread tail of 3, indexes 0 to 26 are read by all but their
        // sender and 27 to 29 by nobody.
        if (i < count - unreadTail) {
            for (const QString& reader : who) {
                if (reader != m.senderId) {
                    m.seenAt.insert(reader, m.createdAt.addSecs(30));
                }
            }
        }
        conversation.messages.append(m);
    }
    conversation.updatedAt = conversation.messages.last().updatedAt;
}

// --- look-ups ---

const DevChatWorld::Person* DevChatWorld::person(const QString& id) const {
    for (const Person& p : people_) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

DevChatWorld::Conversation* DevChatWorld::conversation(const QString& slug) {
    for (Conversation& c : conversations_) {
        if (c.slug == slug) {
            return &c;
        }
    }
    return nullptr;
}

std::pair<DevChatWorld::Conversation*, DevChatWorld::Message*>
DevChatWorld::message(const QString& id) {
    for (Conversation& c : conversations_) {
        if (Message* m = messageIn(c, id)) {
            return {&c, m};
        }
    }
    return {nullptr, nullptr};
}

DevChatWorld::Message* DevChatWorld::messageIn(Conversation& conversation, const QString& id) {
    for (Message& m : conversation.messages) {
        if (m.id == id) {
            return &m;
        }
    }
    return nullptr;
}

// Participation is required in every case. An external conversation asks for nothing more; an
// internal one also needs a membership in its company that is no longer pending, so a pending
// member is refused even as a participant.
bool DevChatWorld::canAccess(const QString& userId, const Conversation& conversation) const {
    if (!conversation.participantIds.contains(userId)) {
        return false;
    }
    if (conversation.external) {
        return true;
    }
    const DevAccounts::Membership* m = accounts_.membership(userId, conversation.companyId);
    return m && !m->pending;
}

QList<DevChatWorld::Conversation*> DevChatWorld::conversationsFor(const QString& userId,
                                                                  const ListFilter& filter) {
    QList<Conversation*> found;
    for (Conversation& c : conversations_) {
        if (!canAccess(userId, c) || c.aiAction != filter.aiAction) {
            continue;
        }
        // The report list takes feed conversations whatever their external flag.
        if (filter.aiAction != QLatin1String("feed") && c.external != filter.external) {
            continue;
        }
        // A client conversation of another company shows in the guest's own company too.
        const bool guest = c.external && !accounts_.membership(userId, c.companyId);
        // Example: user 2 lists company 3 and still gets the external freight chat of company 1,
        // if they have no membership there. A pending membership counts as one here, so it ends
        // the guest case.
        if (!filter.companyId.isEmpty() && c.companyId != filter.companyId && !guest) {
            continue;
        }
        // A chat filed in a collection is left out of the plain list, but a search still finds it.
        // collectionOf may be unset, so it is tested before the call.
        if (filter.aiAction != QLatin1String("feed") && filter.search.isEmpty() && collectionOf &&
            !collectionOf(userId, c.id).isEmpty()) {
            continue;
        }
        // The search runs on the name as the viewer sees it, because a direct chat has no stored
        // name. It comes last, so the whole JSON is built only for chats that passed the other
        // filters.
        if (!filter.search.isEmpty() && !conversationJson(c, userId)
                                             .value(QLatin1String("name"))
                                             .toString()
                                             .contains(filter.search, Qt::CaseInsensitive)) {
            continue;
        }
        found.append(&c);
    }
    // Newest change first. For equal times the higher id wins, so the order is the same on every
    // call.
    std::sort(found.begin(), found.end(), [](const Conversation* a, const Conversation* b) {
        return a->updatedAt != b->updatedAt ? a->updatedAt > b->updatedAt : idLess(b->id, a->id);
    });
    return found;
}

// Picks out the participants who have an account. Of 1, 2, 101 and 201 in the freight chat, 1 and
// 2 remain, as the colleagues are known only to people_.
QStringList DevChatWorld::accountParticipants(const Conversation& conversation) const {
    QStringList ids;
    for (const QString& id : conversation.participantIds) {
        if (accounts_.user(id)) {
            ids.append(id);
        }
    }
    return ids;
}

// --- changes ---

QDateTime DevChatWorld::stamp() {
    const QDateTime now = utcNowMs();
    // Two calls in the same millisecond get times one millisecond apart, and a clock set back does
    // not lead to earlier times. Sorting by updatedAt relies on changes not sharing a time.
    lastStamp_ = now > lastStamp_ ? now : lastStamp_.addMSecs(1);
    return lastStamp_;
}

void DevChatWorld::failNextSends(const QString& slug, int count) {
    if (count <= 0) {
        failingSends_.remove(slug);
    } else {
        failingSends_.insert(slug, count);
    }
}

// Uses up one planned failure. After failNextSends(slug, 2) the calls give true, true and then
// false, when the entry is gone.
bool DevChatWorld::takeSendFailure(const QString& slug) {
    const int left = failingSends_.value(slug);
    if (left <= 0) {
        return false;
    }
    failNextSends(slug, left - 1);
    return true;
}

// Sets id, slug and both times itself, over whatever the caller put there. The conversation takes
// the same time and so moves to the top of the list. The reference may go stale when the next
// message is added.
DevChatWorld::Message& DevChatWorld::addMessage(Conversation& conversation, Message message) {
    message.id = nextMessageId();
    message.slug = conversation.slug;
    message.createdAt = stamp();
    message.updatedAt = message.createdAt;
    conversation.messages.append(message);
    conversation.updatedAt = message.updatedAt;
    return conversation.messages.last();
}

void DevChatWorld::touch(Conversation& conversation, Message& message) {
    message.updatedAt = stamp();
    conversation.updatedAt = message.updatedAt;
}

// Marks everything up to and including upTo that the user neither sent nor has already seen, and
// returns the ids newly marked. If nothing is new, no stamp is taken and updatedAt stays, so
// repeating the call changes nothing.
QStringList DevChatWorld::markSeen(Conversation& conversation, const QString& userId,
                                   const Message& upTo) {
    const QDateTime limit = upTo.createdAt;
    QStringList seen;
    QDateTime when;
    for (Message& m : conversation.messages) {
        if (m.createdAt > limit || m.senderId == userId || m.seenAt.contains(userId)) {
            continue;
        }
        if (!when.isValid()) {
            // All marks of one call share this time, while each message gets its own later
            // updatedAt: with the clock standing at T, three messages get seenAt T and updatedAt
            // T+1, T+2 and T+3 ms.
            when = stamp();
        }
        m.seenAt.insert(userId, when);
        m.updatedAt = stamp();
        conversation.updatedAt = m.updatedAt;
        seen.append(m.id);
    }
    return seen;
}

// --- presence ---

void DevChatWorld::noteActive(const QString& userId) {
    lastActive_.insert(userId, utcNowMs());
}

QJsonObject DevChatWorld::activeNowJson(const QString& userId) {
    const QDateTime now = utcNowMs();
    QString presence = QStringLiteral("offline");
    QDateTime lastActive;
    // Accounts are asked first because seed() puts their users into people_ too, where the odd and
    // even rule would otherwise apply. They count as available for 300 seconds after noteActive(),
    // then as offline with the last time still shown.
    if (accounts_.user(userId)) {
        lastActive = lastActive_.value(userId);
        if (lastActive.isValid() && lastActive.secsTo(now) < 300) {
            presence = QStringLiteral("available");
        }
    } else if (person(userId)) {
        // Colleagues with an odd id are around; the others stepped away an hour ago.
        const bool around = userId.toInt() % 2 == 1;
        presence = around ? QStringLiteral("available") : QStringLiteral("away");
        lastActive = now.addSecs(around ? -60 : -3600);
    }
    return QJsonObject{
        {"user_id", userId},
        {"presence_status", presence},
        {"last_active_at", lastActive.isValid() ? QJsonValue(isoText(lastActive)) : QJsonValue()}};
}

// --- cursors ---

QString DevChatWorld::isoText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// An empty result has two meanings, told apart by ok: true for a blank text, that is no time
// given, and false for one that cannot be read. ok is written in every case and must not be null.
std::optional<QDateTime> DevChatWorld::parseTime(const QString& text, bool* ok) {
    *ok = true;
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid()) {
        time = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    }
    *ok = time.isValid();
    if (!*ok) {
        return std::nullopt;
    }
    return time.toUTC();
}

// Numeric ids are compared by value, so 9 comes before 10, while as text "10" would come first. If
// either is not a number, both are compared as text.
bool DevChatWorld::idLess(const QString& a, const QString& b) {
    bool aNumber = false;
    bool bNumber = false;
    const qlonglong x = a.toLongLong(&aNumber);
    const qlonglong y = b.toLongLong(&bNumber);
    if (aNumber && bNumber) {
        return x < y;
    }
    return a < b;
}

// --- wire forms ---

QJsonObject DevChatWorld::slimMessageJson(const Message& m) {
    const Conversation* c = conversation(m.slug);
    const Person* sender = person(m.senderId);
    return QJsonObject{{"id", m.id},
                       {"conversation_id", c ? c->id : QString()},
                       {"conversation_slug", m.slug},
                       {"sender_id", m.senderId},
                       {"sender", sender ? sender->name : QString()},
                       {"message_type", m.messageType},
                       {"has_attachments", !m.attachments.isEmpty()},
                       {"created_at", isoText(m.createdAt)}};
}

// Renders a message as viewerId sees it. host goes into the addresses of files that have no URL of
// their own, withReply allows one quoted message to be included, and fullBody switches off the cut
// of long texts.
QJsonObject DevChatWorld::messageJson(const Message& m, const QString& viewerId,
                                      const QString& host, bool withReply, bool fullBody) {
    const Person* sender = person(m.senderId);
    const QString senderName = sender ? sender->name : QString();
    Conversation* c = conversation(m.slug);
    // When nothing is to be cut, left() below gets -1, which returns the whole text. A text of
    // exactly kSeeMoreChars is not cut.
    const bool cut = !fullBody && !m.deleted && m.content.size() > kSeeMoreChars;
    QJsonArray seen;
    QJsonArray seenIds;
    QJsonArray unseenIds;
    if (c) {
        // Splits the current participants into seen and unseen, leaving out the sender; marks of
        // people who are no longer participants are not shown.
        for (const QString& id : c->participantIds) {
            if (id == m.senderId) {
                continue;
            }
            const auto at = m.seenAt.constFind(id);
            if (at == m.seenAt.constEnd()) {
                unseenIds.append(id);
                continue;
            }
            const Person* reader = person(id);
            seenIds.append(id);
            seen.append(QJsonObject{{"user_id", id},
                                    {"name", reader ? reader->name : QString()},
                                    {"seen_at", isoText(*at)}});
        }
    }
    QJsonArray unseen;
    if (m.readerPreviewLimit > 0) {
        for (const QJsonValue& id : unseenIds) {
            const Person* reader = person(id.toString());
            unseen.append(
                QJsonObject{{"user_id", id}, {"name", reader ? reader->name : QString()}});
        }
        // Only the lists with names are shortened. With a limit of 3 and 5 readers, seen holds 3
        // entries while seen_user_ids and seen_count still give all 5.
        while (seen.size() > m.readerPreviewLimit) {
            seen.removeLast();
        }
        while (unseen.size() > m.readerPreviewLimit) {
            unseen.removeLast();
        }
    }
    QJsonObject json{{"id", m.id},
                     {"conversation_id", c ? c->id : QString()},
                     {"sender_id", m.senderId},
                     {"sender", senderName},
                     {"message", m.deleted ? QString() : m.content.left(cut ? kSeeMoreChars : -1)},
                     {"message_type", m.messageType},
                     {"type", m.senderId == viewerId ? "send" : "receive"},
                     {"created_at", isoText(m.createdAt)},
                     {"updated_at", isoText(m.updatedAt)},
                     {"seen", seen},
                     {"seen_user_ids", seenIds},
                     {"unseen_user_ids", unseenIds},
                     {"seen_count", int(seenIds.size())},
                     {"unseen_count", int(unseenIds.size())},
                     {"is_seen", m.senderId == viewerId || m.seenAt.contains(viewerId)},
                     {"is_deleted", m.deleted},
                     {"is_pinned", m.pinned}};
    if (m.readerPreviewLimit > 0) {
        json.insert("unseen", unseen);
    }
    if (m.autoDeleteSeconds) {
        json.insert("auto_delete_seconds", *m.autoDeleteSeconds);
    }
    if (m.messageType == QLatin1String("system")) {
        json.insert("system_message_type", m.systemType);
        if (const Person* target = person(m.targetPersonId)) {
            json.insert("target", QJsonObject{{"id", target->id}, {"name", target->name}});
        }
        if (m.callSeconds) {
            json.insert("value", *m.callSeconds);
        }
        if (m.systemType == QLatin1String("member_joined")) {
            // Overwrites the message inserted above, as fillMessages() stores no text for a
            // joining member.
            json.insert("message", senderName + QStringLiteral(" joined the group"));
        }
        return json;
    }
    QJsonArray attachments;
    if (!m.deleted) {
        for (const Attachment& a : m.attachments) {
            // All three values go in with one arg() call, so text such as %20 in the encoded name
            // is not taken for a marker. The encoding also covers slashes, which keeps the name a
            // single part of the path.
            const QString url =
                !a.url.isEmpty()
                    ? a.url
                    : QStringLiteral("http://%1/dev-files/%2/%3")
                          .arg(host, a.id,
                               QString::fromLatin1(QUrl::toPercentEncoding(a.fileName)));
            QJsonObject attachment{{"id", a.id},
                                   {"data_type", a.kind},
                                   {"file_url", url},
                                   {"file_name", a.fileName},
                                   {"size", double(a.size)},
                                   {"is_purged", a.purged},
                                   {"is_spotlight", a.spotlight}};
            if (a.kind == QLatin1String("image") && a.resized) {
                attachment.insert("file_resize_url", url);
            }
            attachments.append(attachment);
        }
    }
    QJsonArray reacts;
    for (const Reaction& r : m.reactions) {
        const Person* reactor = person(r.userId);
        reacts.append(QJsonObject{{"id", r.id},
                                  {"type", r.type},
                                  {"user_id", r.userId},
                                  {"user_name", reactor ? reactor->name : QString()}});
    }
    json.insert("attachments", attachments);
    json.insert("has_attachments", !attachments.isEmpty());
    json.insert("reacts", reacts);
    json.insert("reacts_count", int(reacts.size()));
    json.insert("reply_to_id", m.replyToId.isEmpty() ? QJsonValue() : QJsonValue(m.replyToId));
    if (withReply && !m.replyToId.isEmpty() && c) {
        if (const Message* quoted = messageIn(*c, m.replyToId)) {
            // withReply is false for the quoted message, so a chain of replies ends after one
            // level. If the quoted message is not in this conversation, only reply_to_id is sent.
            json.insert("reply_to", messageJson(*quoted, viewerId, host, false));
        }
    }
    json.insert("mentions", QJsonArray());
    json.insert("is_edited", m.edited);
    json.insert("is_forwarded", m.forwarded);
    json.insert("see_more", cut);
    json.insert("comment_count", m.commentCount);
    return json;
}

// Own, deleted and system messages do not count, so the number can be lower than that of messages
// without a seen mark.
int DevChatWorld::unseenCount(const Conversation& conversation, const QString& viewerId) const {
    int count = 0;
    for (const Message& m : conversation.messages) {
        count += m.senderId != viewerId && !m.deleted && m.messageType != QLatin1String("system") &&
                         !m.seenAt.contains(viewerId)
                     ? 1
                     : 0;
    }
    return count;
}

QJsonObject DevChatWorld::lastSeenJson(Conversation& conversation, const QString& viewerId) {
    // Walks from the newest message back and stops at the first one seen. An own message counts as
    // seen, so if the viewer wrote message 8 without having seen 6 and 7, the answer is 8. Nothing
    // seen gives an empty object.
    for (auto m = conversation.messages.crbegin(); m != conversation.messages.crend(); ++m) {
        if (m->senderId == viewerId || m->seenAt.contains(viewerId)) {
            return QJsonObject{{"message_id", m->id},
                               {"message_created_at", isoText(m->createdAt)}};
        }
    }
    return {};
}

QJsonObject DevChatWorld::conversationJson(Conversation& c, const QString& viewerId) {
    QJsonArray participants;
    QString name = c.name;
    QJsonValue photo;
    for (const QString& id : c.participantIds) {
        const Person* p = person(id);
        // People who cannot be looked up are left out, so participant_count may be lower than the
        // number of stored ids.
        if (!p) {
            continue;
        }
        participants.append(
            QJsonObject{{"user_id", p->id}, {"name", p->name}, {"email", p->email}});
        // A direct chat is named after the other person and shows their photo.
        if (c.type == QLatin1String("private") && id != viewerId) {
            // The result depends on the viewer: in the chat of 1 and 2, user 1 sees the name of 2
            // and user 2 that of 1.
            name = p->name;
            // The cast relies on the constructor passing the backend as parent; another parent
            // would break it.
            photo = QStringLiteral("http://127.0.0.1:%1/dev-avatars/%2.png")
                        .arg(static_cast<FakeBackend*>(parent())->httpPort())
                        .arg(p->id);
        }
    }
    QJsonObject json{{"id", c.id},
                     {"name", name},
                     {"creator_id", c.creatorId},
                     {"slug", c.slug},
                     {"company_id", c.companyId},
                     {"type", c.type},
                     {"ai_action", c.aiAction},
                     {"unseen_messages_count", unseenCount(c, viewerId)},
                     {"participants", participants},
                     {"participant_count", int(participants.size())},
                     {"participant_status", c.pendingIds.contains(viewerId) ? "pending" : "active"},
                     {"is_base_conversation", c.base},
                     {"is_external_enabled", c.external},
                     {"is_confidential", c.confidential},
                     {"is_chat_role_participant", c.chatRoleIds.contains(viewerId)},
                     {"is_banned", c.bannedIds.contains(viewerId)},
                     {"is_archived", false},
                     {"photo", c.type != QLatin1String("private") && !c.photo.isEmpty()
                                   ? QJsonValue(c.photo)
                                   : photo},
                     {"created_at", isoText(c.createdAt)},
                     {"updated_at", isoText(c.updatedAt)}};
    if (c.aiAction == QLatin1String("feed")) {
        json.insert("reporter_id", c.creatorId);
    }
    if (!c.messages.isEmpty()) {
        const Message& last = c.messages.last();
        const Person* sender = person(last.senderId);
        QString text = last.deleted ? QString() : last.content;
        if (last.messageType == QLatin1String("system") && sender) {
            text = sender->name + QStringLiteral(" joined the group");
        }
        json.insert("latest_message",
                    QJsonObject{{"id", last.id},
                                {"sender", sender ? sender->name : QString()},
                                {"sender_id", last.senderId},
                                {"type", last.senderId == viewerId ? "send" : "receive"},
                                {"message_type", last.messageType},
                                {"message", text},
                                {"created_at", isoText(last.createdAt)},
                                {"updated_at", isoText(last.updatedAt)}});
    }
    if (collectionOf) {
        if (const QString collectionId = collectionOf(viewerId, c.id); !collectionId.isEmpty()) {
            json.insert("collection_id", collectionId);
        }
    }
    return json;
}

// Looks in three places: files still to be made, files already made, and the attachments of the
// messages, whose content is made up on the spot.
std::optional<std::pair<QByteArray, QByteArray>>
DevChatWorld::fileBytes(const QString& attachmentId) {
    if (const auto lazy = lazyFiles_.constFind(attachmentId); lazy != lazyFiles_.cend()) {
        // The content is made at the first request and kept, so later requests get the same bytes.
        // The entry leaves lazyFiles_ only afterwards, because lazy still points into it.
        generatedFiles_.insert(attachmentId, {lazy->first(), lazy->second});
        lazyFiles_.remove(attachmentId);
    }
    if (const auto generated = generatedFiles_.constFind(attachmentId);
        generated != generatedFiles_.cend()) {
        return *generated;
    }
    for (const Conversation& c : conversations_) {
        for (const Message& m : c.messages) {
            for (const Attachment& a : m.attachments) {
                if (a.id != attachmentId || m.deleted || a.purged) {
                    continue;
                }
                if (a.kind == QLatin1String("image")) {
                    return std::make_pair(kPlaceholderPng, QByteArray("image/png"));
                }
                // A file of the stated size, so download progress has something to show.
                QByteArray bytes = QByteArray("Placeholder file ").append(a.fileName.toUtf8());
                bytes.append('\n');
                // Pads with spaces up to the stated size: the 48213 byte invoice really has 48213
                // bytes, and a size of zero leaves just the label line.
                bytes = bytes.leftJustified(qMax<qint64>(a.size, bytes.size()), ' ');
                return std::make_pair(bytes, QByteArray("application/octet-stream"));
            }
        }
    }
    return std::nullopt;
}

// Serves a few fixed ids without looking at the messages. The padded sizes are 52428800, 48213 and
// 204800 bytes; an unknown id gives no result.
std::optional<std::pair<QByteArray, QByteArray>> DevChatWorld::sampleFileBytes(const QString& id) {
    qint64 size = 0;
    if (id == QLatin1String("sample-50mb")) {
        size = 50LL * 1024 * 1024;
    } else if (id == QLatin1String("sample-invoice")) {
        size = 48213;
    } else if (id == QLatin1String("sample-voice")) {
        size = 200 * 1024;
    } else {
        return std::nullopt;
    }
    QByteArray bytes = QByteArray("Sample file ").append(id.toUtf8()).append('\n');
    return std::make_pair(bytes.leftJustified(size, '.'), QByteArray("application/octet-stream"));
}
