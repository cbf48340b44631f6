/*
 * Pins how JSON rows and phone texts turn into contact and township entities, and what those
 * entities then show. A row passes through ContactModel, CompanyMemberContactModel or
 * TownshipModel, and the resulting fields are compared. Parsing has two degrees of strictness:
 * some values of an unexpected kind are dropped, while others throw JsonShapeError and give no
 * contact at all. Company members follow rules of their own, most visibly for the phone and the
 * right to manage. The tests share no state, so their order does not matter.
 */
#include "core/types/json_fields.h"
#include "features/contact_book/data/models/contact_model.h"
#include "features/contact_book/data/models/township_model.h"
#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/domain/entities/contact_phone_normalizer.h"
#include "features/contact_book/domain/entities/township.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ContactPhoneNormalizer, HomeNumbersStartWithZeroForeignOnesWithPlus) {
    struct Case {
        std::optional<QString> input;
        // No value means that the input held no digits. Since an optional without a value differs
        // from one holding an empty text, returning "" would fail the case.
        std::optional<QString> expected;
    };
    // Separators go first, then the prefix decides. +95, 0095 and a bare 95 all become 0, so "+95
    // 9 1234" gives 091234. Any other 00 prefix in the table becomes a plus: "0066 81 234" gives
    // +6681234. A number without a known prefix gets a 0 in front, as "912 345" does. "+95" alone
    // leaves just that 0.
    const Case cases[] = {
        {QString("+95 9 1234"), QString("091234")},
        {QString("0095 9 1234"), QString("091234")},
        {QString("95 9 1234"), QString("091234")},
        {QString("09-123 45"), QString("0912345")},
        {QString("912 345"), QString("0912345")},
        {QString("+66 81 234"), QString("+6681234")},
        {QString("0066 81 234"), QString("+6681234")},
        {QString("+0912"), QString("+0912")},
        {QString("+95"), QString("0")},
        {QString("  (09) 777  "), QString("09777")},
        {QString("phone"), std::nullopt},
        {QString("   "), std::nullopt},
        {QString(""), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContactPhoneNormalizer::normalize(c.input), c.expected)
            << c.input.value_or("<none>").toStdString();
    }
}

// Gives each case a valid id and name, so it lists only the keys it is about. An empty `extra`
// yields the bare row that shows the defaults.
QJsonObject clientRow(QJsonObject extra) {
    QJsonObject row{{"id", "c1"}, {"name", "Aye"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        // Inserting replaces an existing key, so `extra` could also override the id or the name.
        row.insert(it.key(), it.value());
    }
    return row;
}

TEST(ContactModel, ReadsEveryKeyAndForgivesTheShapesItTestsFirst) {
    struct Case {
        const char* name;
        QJsonObject extra;
        // Checks only the fields its case is about; the rest of the contact is left unchecked.
        std::function<void(const Contact&)> check;
    };
    // For channels, township, user, owner and business_card the kind of the value is tested before
    // it is read, so an unexpected kind gives an empty or absent field. The next test covers the
    // keys where it throws instead.
    const Case cases[] = {
        {"can_manage missing allows managing",
         {},
         [](const Contact& c) {
             // Managing is allowed unless the row says otherwise, so a backend that wants to
             // forbid it has to send false.
             EXPECT_TRUE(c.canManage);
             EXPECT_EQ(c.status, ContactStatus::noAccount);
             EXPECT_FALSE(c.account);
             EXPECT_TRUE(c.role.isEmpty());
             EXPECT_FALSE(c.systemType);
         }},
        {"can_manage false",
         {{"can_manage", false}},
         [](const Contact& c) { EXPECT_FALSE(c.canManage); }},
        {"channels win over secondary_phones; other types, empty and non-text values skipped",
         {{"channels", QJsonArray{QJsonObject{{"type", "phone"}, {"value", "+95 9 111"}},
                                  QJsonObject{{"type", "email"}, {"value", "a@b.mm"}},
                                  QJsonObject{{"type", "phone"}, {"value", ""}},
                                  QJsonObject{{"type", "phone"}, {"value", 95}}, "0977",
                                  QJsonObject{{"type", "phone"}, {"value", "912 3"}}}},
          {"secondary_phones", QJsonArray{"0955"}}},
         [](const Contact& c) {
             // Of the six channels two survive, in the order received: "+95 9 111" becomes 09111
             // and "912 3" becomes 09123. "0977" is dropped because it is a bare text and not an
             // object, and 0955 is missing because secondary_phones is not read once channels is
             // there.
             EXPECT_EQ(c.secondaryPhones, (QStringList{"09111", "09123"}));
         }},
        {"secondary_phones without channels; letters-only dropped, non-text skipped",
         {{"secondary_phones", QJsonArray{"0966", 7, "call me", "+66 2"}}},
         [](const Contact& c) {
             // "call me" holds no digits, so normalising leaves nothing to keep, and 7 is no text.
             // The foreign number keeps its plus.
             EXPECT_EQ(c.secondaryPhones, (QStringList{"0966", "+662"}));
         }},
        {"channels of another kind give no phones",
         {{"channels", "0911"}},
         [](const Contact& c) { EXPECT_TRUE(c.secondaryPhones.isEmpty()); }},
        {"a letters-only primary phone is empty",
         {{"phone", "none"}},
         [](const Contact& c) { EXPECT_EQ(c.phone, QString()); }},
        {"the primary phone is normalised",
         {{"phone", "+95 9 420 1"}},
         [](const Contact& c) { EXPECT_EQ(c.phone, QString("094201")); }},
        {"an empty English township name wins over the Myanmar one",
         {{"township", QJsonObject{{"name_en", ""}, {"name_mm", "ဗဟန်း"}}}},
         [](const Contact& c) { EXPECT_EQ(c.postcode, QString()); }},
        {"a township with only a Myanmar name",
         {{"township", QJsonObject{{"name_mm", "ဗဟန်း"}}}},
         [](const Contact& c) { EXPECT_EQ(c.postcode, QString("ဗဟန်း")); }},
        {"a township text is trimmed",
         {{"township", "  Bahan "}},
         [](const Contact& c) { EXPECT_EQ(c.postcode, QString("Bahan")); }},
        {"a township of another kind is empty",
         {{"township", 11201}},
         [](const Contact& c) { EXPECT_EQ(c.postcode, QString()); }},
        {"blank company and empty slug are absent",
         {{"company_name", "   "}, {"conversation_slug", ""}},
         [](const Contact& c) {
             // Both end up without a value instead of with an empty text, so a test for presence
             // is enough to know whether there is something to show.
             EXPECT_FALSE(c.companyName);
             EXPECT_FALSE(c.conversationSlug);
         }},
        {"company and address trimmed, e-mail as received",
         {{"company_name", " Bagan "}, {"address", " No. 5 "}, {"email", " a@b.mm"}},
         [](const Contact& c) {
             EXPECT_EQ(c.companyName, QString("Bagan"));
             EXPECT_EQ(c.address, QString("No. 5"));
             // The leading space survives parsing here, so code that needs a trimmed e-mail has to
             // trim it itself.
             EXPECT_EQ(c.email, QString(" a@b.mm"));
         }},
        {"an unknown status is noAccount",
         {{"status", "blocked"}},
         [](const Contact& c) { EXPECT_EQ(c.status, ContactStatus::noAccount); }},
        {"a known status",
         {{"status", "invitation_pending"}},
         [](const Contact& c) { EXPECT_EQ(c.status, ContactStatus::invitationPending); }},
        {"user and owner objects; an empty profile is absent",
         {{"user", QJsonObject{{"id", "u9"}, {"name", "Ko Ko"}, {"profile", ""}}},
          {"owner", QJsonObject{{"id", "u1"}, {"name", "Me"}, {"profile", "/p/1.png"}}}},
         [](const Contact& c) {
             // ContactAccount takes id, name and profile in this order.
             EXPECT_EQ(c.account, (ContactAccount{"u9", "Ko Ko", std::nullopt}));
             EXPECT_EQ(c.owner, (ContactAccount{"u1", "Me", QString("/p/1.png")}));
         }},
        {"user, owner of another kind are ignored",
         {{"user", "u9"}, {"owner", QJsonArray{}}},
         [](const Contact& c) {
             EXPECT_FALSE(c.account);
             EXPECT_FALSE(c.owner);
         }},
        {"dates: readable, unparsable, absent",
         {{"created_at", "2026-03-01T08:30:00Z"}, {"updated_at", "yesterday"}},
         [](const Contact& c) {
             ASSERT_TRUE(c.createdAt);
             // Compared in UTC, so the check is about the moment and not about the time zone the
             // parsed value carries.
             EXPECT_EQ(c.createdAt->toUTC(), QDateTime(QDate(2026, 3, 1), QTime(8, 30), Qt::UTC));
             // A text that is no date only costs this one field. A number in a date key fails the
             // row, as the next test shows.
             EXPECT_FALSE(c.updatedAt);
             EXPECT_FALSE(c.archivedAt);
         }},
        {"a business card list gives its first object",
         {{"business_card", QJsonArray{"x", QJsonObject{{"id", "a2"}, {"file_url", "/c.png"}}}}},
         [](const Contact& c) {
             // Has to stop the case on failure, since the next line reads through the optional.
             ASSERT_TRUE(c.businessCard);
             // The list begins with the text "x", so the card comes from the first object and not
             // from the first element.
             EXPECT_EQ(c.businessCard->id, QString("a2"));
         }},
        {"a business card of another kind is absent",
         {{"business_card", "card.png"}},
         [](const Contact& c) { EXPECT_FALSE(c.businessCard); }},
        {"flags",
         {{"is_external", true}, {"shared_with_company", true}, {"is_archived", true}},
         [](const Contact& c) {
             EXPECT_TRUE(c.isExternal);
             EXPECT_TRUE(c.sharedWithCompany);
             EXPECT_TRUE(c.isArchived);
             // None of the three flags makes a book row an internal user; the company member model
             // sets that itself.
             EXPECT_FALSE(c.isInternalUser);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(ContactModel::fromJson(clientRow(c.extra)));
    }
}

TEST(ContactModel, AKeyOfTheWrongKindFailsTheWholeRow) {
    // The strictness reaches into nested objects: a user that is no object is ignored, but a user
    // object with a numeric id fails the row. In the same way created_at may be an unreadable text
    // but not a number.
    const QJsonObject rows[] = {
        {{"id", 7}, {"name", "Aye"}},
        {{"id", "c1"}, {"can_manage", "yes"}},
        {{"id", "c1"}, {"phone", 9123}},
        {{"id", "c1"}, {"user", QJsonObject{{"id", 4}}}},
        {{"id", "c1"}, {"created_at", 20260301}},
    };
    for (const QJsonObject& row : rows) {
        EXPECT_THROW(ContactModel::fromJson(row), JsonShapeError)
            << json_fields::textOf(row).toStdString();
    }
}

TEST(CompanyMemberContactModel, AMemberKeepsItsPhoneAndReadsRoleAndConversation) {
    const Contact member = CompanyMemberContactModel::fromJson(
        {{"id", "42"},
         {"name", "Mya"},
         {"email", "mya@x.mm"},
         {"phone", "+95 9 400 1"},
         {"profile", "/a/42.png"},
         {"role", QJsonObject{{"name", "Manager"}, {"system_type", "management"}}},
         {"status", "account_chatted"},
         {"conversation", QJsonObject{{"slug", "dm-1"}, {"is_external_enabled", true}}}});
    // Kept as sent. The same text in a book row would be normalised to 094001.
    EXPECT_EQ(member.phone, QString("+95 9 400 1"));
    EXPECT_EQ(member.role, QString("Manager"));
    EXPECT_EQ(member.systemType, QString("management"));
    EXPECT_EQ(member.status, ContactStatus::accountChatted);
    EXPECT_EQ(member.conversationSlug, QString("dm-1"));
    // Comes from is_external_enabled inside the conversation, while a book row has its own
    // is_external key.
    EXPECT_TRUE(member.isExternal);
    EXPECT_TRUE(member.isInternalUser);
    // The row has no can_manage, which in a book row would mean true. A member comes from the
    // directory and is not managed as a contact.
    EXPECT_FALSE(member.canManage);
    // The account is built from the member's own id, name and profile, since the row has no user
    // object.
    EXPECT_EQ(member.account, (ContactAccount{"42", "Mya", QString("/a/42.png")}));

    // Role and conversation arrive as plain texts here. Both are ignored without an error, so the
    // fields they would have filled keep their defaults.
    const Contact bare = CompanyMemberContactModel::fromJson(
        {{"id", "43"}, {"name", "Zaw"}, {"role", "Driver"}, {"conversation", "dm-2"}});
    EXPECT_TRUE(bare.role.isEmpty()) << "a role that is no object";
    EXPECT_FALSE(bare.systemType);
    EXPECT_FALSE(bare.conversationSlug);
    EXPECT_FALSE(bare.isExternal);
    EXPECT_EQ(bare.status, ContactStatus::noAccount);
    EXPECT_EQ(bare.account, (ContactAccount{"43", "Zaw", std::nullopt}));
    // A member's phone is not normalised, but its kind is still checked.
    EXPECT_THROW(CompanyMemberContactModel::fromJson({{"id", "1"}, {"phone", 9}}), JsonShapeError);
}

TEST(Contact, DisplayNameInitialsAndSubtitle) {
    struct Case {
        const char* name;
        Contact contact;
        // The first of name, account name, username and e-mail that is not blank, trimmed on the
        // outside only: the inner spaces of "daw   hla  myint" stay.
        QString displayName;
        // First letters of at most the first two words of the display name, in upper case.
        // Repeated spaces make no empty words, so "daw   hla  myint" gives DH.
        QString initials;
        // Tried in the order role, phone, e-mail, trimmed, passing over blanks and a text equal to
        // the display name. For "Driver" with the role "Driver" the phone 0977 is shown.
        QString subtitle;
    };
    // The account is optional, so a contact without an account can be told from one whose account
    // has a name.
    const auto contact = [](QString name, std::optional<QString> account, QString username,
                            QString email, QString role, QString phone) {
        Contact c;
        c.name = name;
        if (account) {
            c.account = ContactAccount{"u", *account, std::nullopt};
        }
        c.username = username;
        c.email = email;
        c.role = role;
        c.phone = phone;
        return c;
    };
    const Case cases[] = {
        {"the name", contact(" Aye Aye ", "Acc", "", "a@b.mm", "", "0911"), "Aye Aye", "AA",
         "0911"},
        {"a blank name falls to the account", contact("  ", QString("Ko Ko"), "kk", "", "", ""),
         "Ko Ko", "KK", ""},
        {"then the username", contact("", std::nullopt, "zaw99", "z@x.mm", "", ""), "zaw99", "Z",
         "z@x.mm"},
        {"then the e-mail, which is not its own subtitle",
         contact("", std::nullopt, "", "z@x.mm", "", ""), "z@x.mm", "Z", ""},
        {"three words with spaces give two letters",
         contact("  daw   hla  myint ", std::nullopt, "", "", "", ""), "daw   hla  myint", "DH",
         ""},
        {"a role equal to the name falls through to the phone",
         contact("Driver", std::nullopt, "", "d@x.mm", "Driver", " 0977 "), "Driver", "D", "0977"},
        {"a member's role first", contact("Mya", std::nullopt, "", "m@x.mm", "Manager", "0911"),
         "Mya", "M", "Manager"},
        {"nothing at all", Contact{}, "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.contact.displayName(), c.displayName) << c.name;
        EXPECT_EQ(c.contact.initials(), c.initials) << c.name;
        EXPECT_EQ(c.contact.displaySubtitle(), c.subtitle) << c.name;
    }
    Contact original = contact("Aye", QString("Acc"), "", "a@b.mm", "", "0911");
    original.id = "c5";
    original.conversationSlug = "dm-5";
    const Contact copy = original.copyWith(true, ContactStatus::invitationPending);
    // Starts from the whole original and compares whole contacts, so a field that copyWith forgot
    // to carry over would show up here.
    Contact expected = original;
    expected.isExternal = true;
    expected.status = ContactStatus::invitationPending;
    EXPECT_EQ(copy, expected) << "only the two fields change";
    // An argument without a value means "keep", so nothing may change.
    EXPECT_EQ(original.copyWith(std::nullopt), original);
}

TEST(Township, LabelsAndNameMatching) {
    const Township bahan =
        TownshipModel::fromJson(
            {{"name_en", " Bahan "}, {"name_mm", "ဗဟန်း"}, {"postcode_full", "11201 "}})
            .toEntity();
    // The spaces sent around the name and the postcode are gone.
    EXPECT_EQ(bahan, (Township{"Bahan", "ဗဟန်း", "11201"}));
    const Township plain = TownshipModel::fromJson({{"name_en", "Dala"}}).toEntity();
    struct Case {
        const Township* township;
        const char* language;
        QString label;
    };
    // "my" asks for the Myanmar name and falls back to the English one when there is none, as for
    // Dala.
    const Case labels[] = {{&bahan, "my", "ဗဟန်း"}, {&bahan, "en", "Bahan"}, {&plain, "my", "Dala"}};
    for (const Case& c : labels) {
        EXPECT_EQ(c.township->labelFor(c.language), c.label) << c.language;
    }
    struct Match {
        QString text;
        bool matches;
    };
    // The whole name has to match, in either language, with case and outer spaces ignored. The
    // beginning "Baha" is not enough.
    const Match matches[] = {{"  BAHAN ", true}, {"bahan", true}, {"ဗဟန်း", true},
                             {"Baha", false},    {"", false},     {"   ", false}};
    for (const Match& m : matches) {
        EXPECT_EQ(bahan.matchesName(m.text), m.matches) << m.text.toStdString();
    }
    // Bahan cannot show this, because both its names are filled. Here a plain comparison of ""
    // with the missing Myanmar name would find them equal.
    EXPECT_FALSE(plain.matchesName("")) << "an empty Myanmar name never matches a blank text";
}

} // namespace
