/*
 * Checks two rules of the contact book: which trailing element a contact row shows, and what the
 * add-contact form reports about its own fields. The row cases pass their inputs straight to the
 * static ContactCard::trailingFor and hand the result on to tapRect, so the test builds no card.
 * The form cases go through the notifier: a new container, an optional seed from a stored contact,
 * one edit, then the state is read. New and edited contacts share that path, and only the seed
 * tells them apart.
 */
#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/presentation/providers/add_contact_form_notifier.h"
#include "features/contact_book/presentation/widgets/contact_card.h"
#include "framework/state/provider_container.h"

#include <gtest/gtest.h>

namespace {

using Element = ContactTrailing::Element;
using Tap = ContactTrailing::Tap;

// Id and name are fixed, so two cases with the same other inputs cannot differ because of them.
// Without a slug argument conversationSlug holds no value.
Contact person(ContactStatus status, std::optional<QString> slug = std::nullopt) {
    Contact contact;
    contact.id = QStringLiteral("c1");
    contact.name = QStringLiteral("Aye Aye");
    contact.status = status;
    contact.conversationSlug = std::move(slug);
    return contact;
}

TEST(ContactCardTrailing, OneRowOfTheTableForEachKindOfRow) {
    struct Case {
        const char* what;
        ContactStatus status;
        ContactSource source;
        bool busy;
        bool mayChat;
        Element element;
        // Ending of the expected icon path. An empty text means the icon is not checked, not that
        // it has to be empty.
        const char* icon;
        Tap tap;
    };
    // Together the rows show which input wins. Being busy replaces the element by the loading one,
    // except for a pending contact, which keeps its pill; a pending book contact then shows
    // loading beside it. A directory member needs mayChat to get an icon, while the book rows get
    // theirs with mayChat false. An unknown source is treated like the book when an invitation is
    // pending, so it can be resent.
    const Case cases[] = {
        {"busy", ContactStatus::noAccount, ContactSource::book, true, true, Element::loading, "",
         Tap::none},
        {"busy member", ContactStatus::accountChatted, ContactSource::companyDirectory, true, true,
         Element::loading, "", Tap::none},
        {"member without the chat right", ContactStatus::accountChatted,
         ContactSource::companyDirectory, false, false, Element::none, "", Tap::none},
        {"member chatted", ContactStatus::accountChatted, ContactSource::companyDirectory, false,
         true, Element::icon, "contact_profile_icon.svg", Tap::chat},
        {"member not chatted", ContactStatus::accountNoChat, ContactSource::companyDirectory, false,
         true, Element::icon, "add_friend_icon.svg", Tap::chat},
        {"client without account", ContactStatus::noAccount, ContactSource::book, false, false,
         Element::icon, "user_plus_icon.svg", Tap::invite},
        {"client with account, no chat", ContactStatus::accountNoChat, ContactSource::book, false,
         false, Element::icon, "user_plus_icon.svg", Tap::invite},
        {"client chatted", ContactStatus::accountChatted, ContactSource::book, false, false,
         Element::icon, "chat_bubble_icon.svg", Tap::chat},
        {"pending member", ContactStatus::invitationPending, ContactSource::companyDirectory, false,
         true, Element::pill, "", Tap::none},
        {"pending member while busy", ContactStatus::invitationPending,
         ContactSource::companyDirectory, true, true, Element::pill, "", Tap::none},
        {"pending client, idle", ContactStatus::invitationPending, ContactSource::book, false,
         false, Element::pillThenRetry, "retry_loop_icon.svg", Tap::resend},
        {"pending client, busy", ContactStatus::invitationPending, ContactSource::book, true, false,
         Element::pillThenLoading, "", Tap::none},
        {"pending, unknown source", ContactStatus::invitationPending, ContactSource::unknown, false,
         false, Element::pillThenRetry, "retry_loop_icon.svg", Tap::resend},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ContactTrailing trailing =
            ContactCard::trailingFor(person(c.status), c.source, c.busy, c.mayChat);
        EXPECT_EQ(trailing.element, c.element);
        EXPECT_EQ(trailing.tap, c.tap);
        // An empty ending starts with its terminating zero, which skips the check. Comparing only
        // the ending leaves the folder part of the path free to change.
        if (*c.icon) {
            EXPECT_TRUE(trailing.icon.endsWith(QLatin1String(c.icon)))
                << trailing.icon.toStdString();
        }
        // Only a tappable element has a tap area.
        const QRect area = ContactCard::tapRect(QRect(0, 0, 360, 64), trailing, nullptr);
        // The comparison works both ways: a row without a tap must give an empty rectangle, and a
        // row with one must give a rectangle that can be hit.
        EXPECT_EQ(area.isEmpty(), c.tap == Tap::none);
    }
}

// Drives the form's state through its notifier, as the sheet's fields do.
struct FormCase {
    const char* what;
    // Runs after the optional seed, so it acts on the fields as they stand when the sheet has just
    // been filled.
    std::function<void(AddContactFormNotifier&)> edit;
    bool hasInput;
    bool canSubmit;
    // Each case without a seed expects true, even when nothing was edited. Only a seeded form can
    // report that nothing changed.
    bool hasChanges;
    bool hasPhoneOrEmail;
};

void runFormCases(const std::vector<FormCase>& cases, const std::optional<Contact>& seeded) {
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A container for each case, so fields filled by one edit cannot leak into the next.
        ProviderContainer container;
        // Held to the end of the iteration, so the provider stays listened to while `form` refers
        // to its notifier.
        ProviderSubscription kept = container.listen(addContactFormProvider, [] {});
        AddContactFormNotifier& form = container.read(addContactFormProvider);
        // Seeding has to come before the edit: it sets the baseline that hasChanges is measured
        // against.
        if (seeded) {
            form.seedFromContact(*seeded);
        }
        c.edit(form);
        const AddContactFormState& state = form.state();
        EXPECT_EQ(state.hasInput(), c.hasInput);
        EXPECT_EQ(state.canSubmit(), c.canSubmit);
        EXPECT_EQ(state.hasChanges(), c.hasChanges);
        EXPECT_EQ(state.hasPhoneOrEmail(), c.hasPhoneOrEmail);
    }
}

// The cases together show what a submit needs: a name, a township that is more than spaces, and a
// primary phone or a well-formed e-mail.
TEST(ContactFormState, WhatANewFormMaySaveAndWhetherItHoldsInput) {
    // Supplies the name and township, so the cases that call it differ in phone and e-mail alone.
    const auto named = [](AddContactFormNotifier& form) {
        form.updateName(QStringLiteral("Ko Ko"));
        form.updatePostcode(QStringLiteral("11181"));
    };
    runFormCases(
        {
            {"empty", [](AddContactFormNotifier&) {}, false, false, true, false},
            {"only the share box",
             [](AddContactFormNotifier& form) { form.updateShareWithCompany(true); }, false, false,
             true, false},
            {"blank secondary fields",
             [](AddContactFormNotifier& form) {
                 // Leaves one secondary field untouched and one with three spaces. Neither counts
                 // as input.
                 form.addSecondaryPhone();
                 form.addSecondaryPhone();
                 form.updateSecondaryPhone(1, QStringLiteral("   "));
             },
             false, false, true, false},
            {"name only",
             [](AddContactFormNotifier& form) { form.updateName(QStringLiteral("Ko Ko")); }, true,
             false, true, false},
            {"name, township and e-mail",
             [&](AddContactFormNotifier& form) {
                 named(form);
                 form.updateEmail(QStringLiteral(" koko@shop.mm "));
             },
             true, true, true, true},
            {"name, township and primary phone",
             [&](AddContactFormNotifier& form) {
                 named(form);
                 form.updatePhone(QStringLiteral("09 420 111 222"));
             },
             true, true, true, true},
            {"a phone only in a secondary field",
             [&](AddContactFormNotifier& form) {
                 named(form);
                 form.addSecondaryPhone();
                 // Index 0 is the field just added. The number counts as input but does not
                 // replace a primary phone, so the submit stays blocked.
                 form.updateSecondaryPhone(0, QStringLiteral("09420111222"));
             },
             true, false, true, false},
            {"an e-mail ending in one letter",
             [&](AddContactFormNotifier& form) {
                 named(form);
                 form.updateEmail(QStringLiteral("koko@shop.m"));
             },
             true, false, true, true},
            {"an e-mail with a space",
             [&](AddContactFormNotifier& form) {
                 named(form);
                 form.updateEmail(QStringLiteral("ko ko@shop.mm"));
             },
             true, false, true, true},
            {"a phone and an empty e-mail",
             [&](AddContactFormNotifier& form) {
                 named(form);
                 form.updatePhone(QStringLiteral("09420111222"));
                 // A blank e-mail counts as not given, so it is not held against the form and the
                 // phone is enough.
                 form.updateEmail(QStringLiteral("  "));
             },
             true, true, true, true},
            {"spaces for a township",
             [](AddContactFormNotifier& form) {
                 form.updateName(QStringLiteral("Ko Ko"));
                 form.updatePhone(QStringLiteral("09420111222"));
                 form.updatePostcode(QStringLiteral("   "));
             },
             true, false, true, true},
        },
        std::nullopt);
}

TEST(ContactFormState, AnEditedContactChangesOnlyWhenATrimmedValueOrThePhoneOrderDiffers) {
    Contact stored = person(ContactStatus::noAccount);
    stored.name = QStringLiteral("Ko Ko");
    stored.phone = QStringLiteral("09420111222");
    // The blank entry stays in the list after seeding, so index 1 is the blank and index 2 is
    // "0922". The comparison of phones passes over it, which the removal case relies on.
    stored.secondaryPhones = {QStringLiteral("0911"), QStringLiteral(""), QStringLiteral("0922")};
    stored.email = QStringLiteral("koko@shop.mm");
    stored.postcode = QStringLiteral("Old Town");
    runFormCases(
        {
            {"no change", [](AddContactFormNotifier&) {}, true, true, false, true},
            {"spaces around a value",
             [](AddContactFormNotifier& form) {
                 // Values are compared trimmed: "  Ko Ko " equals the stored "Ko Ko".
                 form.updateName(QStringLiteral("  Ko Ko "));
                 form.updateEmail(QStringLiteral("koko@shop.mm  "));
             },
             true, true, false, true},
            {"a value changed and changed back",
             [](AddContactFormNotifier& form) {
                 // The result comes from comparing with the baseline, not from remembering that an
                 // edit took place.
                 form.updateName(QStringLiteral("Ko Ko Gyi"));
                 form.updateName(QStringLiteral("Ko Ko"));
             },
             true, true, false, true},
            {"the blank secondary phone removed",
             [](AddContactFormNotifier& form) { form.removeSecondaryPhone(1); }, true, true, false,
             true},
            {"the last phone removed and added again at the end",
             [](AddContactFormNotifier& form) {
                 // The list goes from 0911, blank, 0922 to 0911, blank, and back to three entries
                 // with 0922 last, so it ends as it began.
                 form.removeSecondaryPhone(2);
                 form.addSecondaryPhone();
                 form.updateSecondaryPhone(2, QStringLiteral("0922"));
             },
             true, true, false, true},
            {"the first phone moved to the end",
             [](AddContactFormNotifier& form) {
                 // Removing index 0 leaves blank, 0922; the new entry lands at index 2. The filled
                 // phones now read 0922, 0911 instead of 0911, 0922, and that order counts as a
                 // change.
                 form.removeSecondaryPhone(0);
                 form.addSecondaryPhone();
                 form.updateSecondaryPhone(2, QStringLiteral("0911"));
             },
             true, true, true, true},
            {"the share flag",
             [](AddContactFormNotifier& form) { form.updateShareWithCompany(true); }, true, true,
             true, true},
            {"an index outside the list",
             [](AddContactFormNotifier& form) {
                 // Both 7 and -1 lie outside the three entries, and both calls must leave the list
                 // as it is.
                 form.updateSecondaryPhone(7, QStringLiteral("0933"));
                 form.removeSecondaryPhone(-1);
             },
             true, true, false, true},
        },
        stored);
}

TEST(ContactFormState, SeedingKeepsAStoredTownshipTextAsItIs) {
    ProviderContainer container;
    ProviderSubscription kept = container.listen(addContactFormProvider, [] {});
    Contact stored = person(ContactStatus::noAccount);
    // The text is kept although it is no postcode number; only its outer spaces go, both in the
    // field and in the baseline.
    stored.postcode = QStringLiteral("  Nowhere Ward ");
    stored.companyName = std::nullopt;
    stored.username = QStringLiteral("koko.social");
    container.read(addContactFormProvider).seedFromContact(stored);
    const AddContactFormState& state = container.read(addContactFormProvider).state();
    EXPECT_EQ(state.postcode, QString("Nowhere Ward"));
    EXPECT_EQ(state.socialId, QString("koko.social"));
    EXPECT_EQ(state.companyName, QString());
    // Has to stop the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(state.baseline);
    EXPECT_EQ(state.baseline->postcode, QString("Nowhere Ward"));
}

} // namespace
