/*
 * Exercises the dev backend's contact book through the app's own clients. ContactWorld signs a
 * user in and keeps that user, because ownership decides what may be listed. everyContact()
 * gathers all pages into one list, from which the tests pick rows by status and follow them
 * through inviting, creating, archiving and restoring. The last test reads townships and company
 * members, the latter arriving as the same Contact type as clients do.
 */
#include "api_harness.h"

#include "dev_accounts.h"
#include "dev_world.h"
#include "features/contact_book/data/datasources/contact_book_remote_datasource.h"
#include "features/contact_book/data/datasources/township_remote_datasource.h"
#include "test_dirs.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// The seeded world with Aung Min Thu signed in; the app's own contact book client.
struct ContactWorld {
    ContactWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        EXPECT_NE(user, nullptr);
        if (user) {
            h.tokens->setToken(accounts.signIn(*user, QStringLiteral("contact-device"),
                                               QStringLiteral("desktop"), QStringLiteral("Desk")));
        }
    }

    // A task without a result after 10 seconds throws, so the test stops at the call that hung.
    template <class T> T finish(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        if (!result) {
            throw std::runtime_error("the call did not finish");
        }
        return std::move(*result);
    }

    // Every client contact the caller sees, page by page.
    QList<Contact> everyContact(bool archived) {
        QList<Contact> all;
        for (int page = 1;; ++page) {
            const auto read = finish(archived ? contacts.getArchivedContacts(page, QString(), 20)
                                              : contacts.getContacts(page, QString(), 20));
            EXPECT_TRUE(read.isSuccess()) << read.error().value_or("").toStdString();
            if (!read.isSuccess()) {
                return all;
            }
            all += read.data()->data;
            if (!read.data()->hasNext()) {
                return all;
            }
        }
    }

    TestDirs dirs;
    ApiHarness h;
    DevAccounts::User* user = nullptr;
    // Always answering with the maximum takes chance out of whatever the client draws through this
    // function.
    ContactBookRemoteDatasource contacts{*h.service, h.time, [](std::int64_t max) { return max; }};
};

TEST(DevContactContract, TheBookHoldsEveryKindOfContactTheClientReads) {
    ContactWorld world;
    const QList<Contact> all = world.everyContact(false);
    // More than one page of 20, so the paging in everyContact() is really used.
    ASSERT_GE(all.size(), 30);
    EXPECT_LE(all.size(), 60);
    QSet<ContactStatus> statuses;
    // Each flag is or-ed over the rows and ends true if at least one contact shows that trait; the
    // expectations inside the loop must hold for every row.
    bool shared = false, own = false, locked = false, card = false, noTownship = false;
    bool secondary = false;
    QSet<QString> ids;
    for (const Contact& c : all) {
        ids.insert(c.id);
        statuses.insert(c.status);
        shared |= c.sharedWithCompany;
        // The owner can be absent, so it is tested before its id is read.
        own |= c.owner && c.owner->id == world.user->id;
        locked |= !c.canManage;
        card |= c.businessCard.has_value();
        noTownship |= c.postcode.isEmpty();
        secondary |= !c.secondaryPhones.isEmpty();
        EXPECT_TRUE(c.sharedWithCompany || (c.owner && c.owner->id == world.user->id))
            << c.id.toStdString() << ": a colleague's private contact is not listed";
        // A contact with a chat must say which one, or the client would have nothing to open.
        if (c.status == ContactStatus::accountChatted) {
            EXPECT_TRUE(c.conversationSlug) << c.id.toStdString();
        }
    }
    // A set drops repeats: if a row came on two pages, it would hold fewer ids than the list has
    // rows.
    EXPECT_EQ(ids.size(), all.size()) << "pages do not repeat rows";
    EXPECT_EQ(statuses.size(), 4) << "every status";
    EXPECT_TRUE(shared && own && locked && card && noTownship && secondary);

    const QList<Contact> archived = world.everyContact(true);
    ASSERT_FALSE(archived.isEmpty());
    for (const Contact& c : archived) {
        // The archive holds client contacts only, each flagged as archived and carrying the time
        // it happened.
        EXPECT_TRUE(c.isArchived && c.isExternal && c.archivedAt) << c.id.toStdString();
    }

    // Searches by the name of the sixth contact, which exists because at least 30 were asserted
    // above; that contact must be the first hit.
    const auto byName = world.finish(world.contacts.getContacts(1, all.at(5).name, 20));
    ASSERT_TRUE(byName.isSuccess());
    ASSERT_FALSE(byName.data()->data.isEmpty());
    EXPECT_EQ(byName.data()->data.first().id, all.at(5).id);
}

TEST(DevContactContract, InvitingOpensAChatWithAnAccountAndWaitsWithoutOne) {
    ContactWorld world;
    const QList<Contact> all = world.everyContact(false);
    // Returns a pointer into the list, valid as long as the list is left unchanged, or null when
    // no contact has the status. Both results are asserted before use.
    const auto first = [&all](ContactStatus status) -> const Contact* {
        for (const Contact& c : all) {
            if (c.status == status) {
                return &c;
            }
        }
        return nullptr;
    };
    const Contact* unlinked = first(ContactStatus::noAccount);
    const Contact* linked = first(ContactStatus::accountNoChat);
    ASSERT_TRUE(unlinked && linked);

    // Without an account there is nobody to chat with yet: the status turns to pending and no slug
    // is given. Resending keeps it pending.
    const auto invited = world.finish(world.contacts.inviteChat(unlinked->id));
    ASSERT_TRUE(invited.isSuccess()) << invited.error().value_or("").toStdString();
    EXPECT_EQ(invited.data()->status, ContactStatus::invitationPending);
    EXPECT_FALSE(invited.data()->conversationSlug);
    const auto resent = world.finish(world.contacts.resendInvite(unlinked->id));
    EXPECT_EQ(resent.data()->status, ContactStatus::invitationPending);

    // With an account the chat opens at once, so the same call returns a slug and a different
    // status. That also leaves no invitation to resend.
    const auto chatted = world.finish(world.contacts.inviteChat(linked->id));
    ASSERT_TRUE(chatted.isSuccess());
    EXPECT_EQ(chatted.data()->status, ContactStatus::accountChatted);
    ASSERT_TRUE(chatted.data()->conversationSlug);
    EXPECT_TRUE(world.finish(world.contacts.resendInvite(linked->id)).isFailure())
        << "nothing pending to resend";

    const auto created = world.finish(world.contacts.createContact({.name = "Ko New",
                                                                    .phone = QString("09 420 555"),
                                                                    .secondaryPhones = {"+66 81 1"},
                                                                    .email = "new@client.example",
                                                                    .postcode = "11201",
                                                                    .shareWithCompany = false}));
    ASSERT_TRUE(created.isSuccess()) << created.error().value_or("").toStdString();
    // Numbers are stored without their spaces: "09 420 555" becomes "09420555" and "+66 81 1"
    // becomes "+66811", with the plus sign kept.
    EXPECT_EQ(created.data()->phone, QString("09420555"));
    EXPECT_EQ(created.data()->secondaryPhones, QStringList{"+66811"});
    // Sent as 11201 but read back as a township name, so the field does not return what was
    // written to it.
    EXPECT_EQ(created.data()->postcode, QString("Bahan"));
    EXPECT_TRUE(created.data()->canManage);
    const auto archived = world.finish(world.contacts.archiveContact(created.data()->id));
    ASSERT_TRUE(archived.isSuccess());
    const auto restored = world.finish(world.contacts.unarchiveContact(created.data()->id));
    // Two layers are checked: the call succeeded, and the optional inside holds a contact. Only
    // then is it safe to dereference twice.
    ASSERT_TRUE(restored.isSuccess() && *restored.data());
    EXPECT_EQ((*restored.data())->id, created.data()->id);
}

TEST(DevContactContract, TownshipsAndTheMemberBookInTheBooksShape) {
    ContactWorld world;
    TownshipRemoteDatasource townships(*world.h.service);
    const auto list = world.finish(townships.getTownships());
    ASSERT_TRUE(list.isSuccess());
    EXPECT_GE(list.data()->size(), 30);
    int withoutPostcode = 0, myanmar = 0;
    for (const Township& t : *list.data()) {
        // Adding a bool counts the rows for which it is true. At least one township must lack a
        // postcode, so the client has to cope with an empty one.
        withoutPostcode += t.postcode.isEmpty();
        myanmar += !t.nameMm.isEmpty();
    }
    EXPECT_GT(withoutPostcode, 0);
    EXPECT_GT(myanmar, 25);

    const auto members = world.finish(world.contacts.getCompanyMembers(1, QString(), 20));
    ASSERT_TRUE(members.isSuccess()) << members.error().value_or("").toStdString();
    ASSERT_FALSE(members.data()->data.isEmpty());
    bool roles = false;
    for (const Contact& m : members.data()->data) {
        EXPECT_TRUE(m.isInternalUser);
        EXPECT_TRUE(m.status == ContactStatus::accountChatted ||
                    m.status == ContactStatus::accountNoChat);
        // Comparing the two conditions demands both directions: a chatted member has a slug, and a
        // member without a chat has none.
        EXPECT_EQ(m.status == ContactStatus::accountChatted, m.conversationSlug.has_value());
        roles |= !m.role.isEmpty() && m.systemType.has_value();
    }
    EXPECT_TRUE(roles) << "members carry their company role";
}

} // namespace
