/*
 * Checks tag filtering, date formatting and form state as plain functions first, then drives the
 * tag screens against a fake backend. The screen tests set tagRows or failTags, act on real
 * widgets, and spin the event loop until the awaited state shows up. tagQueries records the list
 * requests, which is how a test tells filtering on the device from asking the server again. Server
 * data has to be changed before the action that triggers a fetch, otherwise the fetch returns the
 * old rows.
 */
#include "note_editor_fixture.h"

#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/type_ahead/common_type_ahead.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/empty_state_view.h"
#include "fake_http_responder.h"
#include "features/tag/presentation/offered/create_tag_side_sheet.h"
#include "features/tag/presentation/offered/tag_form_notifier.h"
#include "features/tag/presentation/offered/tag_page.h"
#include "features/tag/presentation/offered/tag_type_ahead.h"
#include "features/tag/presentation/pages/search_tag_page.h"
#include "features/tag/presentation/providers/tag_list_notifier.h"
#include "features/tag/presentation/widgets/tag_card.h"

#include "framework/navigation/page_route.h"
#include "framework/state/provider_subscription.h"

#include <QLabel>
#include <QPointer>

namespace {

QStringList namesOf(const QList<Tag>& tags) {
    QStringList names;
    for (const Tag& tag : tags) {
        names << tag.name.value_or(QStringLiteral("<none>"));
    }
    return names;
}

} // namespace

// Both filters ignore case, but byName also trims the text. " Work " becomes "work" for byName and
// matches three tags, while byPattern looks for the blanks too: "my work" has the leading one but
// not the trailing one, so nothing matches. Empty text is the one case here that keeps the
// nameless tag.
TEST(TagFilters, TheSearchTrimsAndIgnoresCaseWhileThePatternIsTakenAsTyped) {
    const QList<Tag> tags{Tag{.id = QStringLiteral("1"), .name = QStringLiteral("work")},
                          Tag{.id = QStringLiteral("2"), .name = QStringLiteral("WORKshop")},
                          Tag{.id = QStringLiteral("3"), .name = std::nullopt},
                          Tag{.id = QStringLiteral("4"), .name = QStringLiteral("Wood")},
                          Tag{.id = QStringLiteral("5"), .name = QStringLiteral("my work")}};
    struct Case {
        const char* name;
        QString text;
        QStringList byName;
        QStringList byPattern;
    };
    const Case cases[] = {
        {"blanks around Work", " Work ", {"work", "WORKshop", "my work"}, {}},
        {"a blank inside the pattern", "y w", {"my work"}, {"my work"}},
        {"empty keeps all, nameless too",
         "",
         {"work", "WORKshop", "<none>", "Wood", "my work"},
         {"work", "WORKshop", "<none>", "Wood", "my work"}},
        {"wo",
         "wo",
         {"work", "WORKshop", "Wood", "my work"},
         {"work", "WORKshop", "Wood", "my work"}},
        {"nothing matches", "zz", {}, {}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(namesOf(tag_filter::byName(tags, each.text)), each.byName) << each.name;
        EXPECT_EQ(namesOf(tag_filter::byPattern(tags, each.text)), each.byPattern) << each.name;
    }
}

// The year is padded to four digits as well, so 987 becomes "0987". A missing date stays missing
// instead of turning into empty text.
TEST(TagSearchDates, TheDateIsWrittenAsHeldWithPaddedFields) {
    EXPECT_EQ(tag_search::formatDate(QDate(2025, 1, 5)), QStringLiteral("2025-01-05"));
    EXPECT_EQ(tag_search::formatDate(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
    EXPECT_EQ(tag_search::formatDate(std::nullopt), std::nullopt);
}

// Leaving the error out of copyWith clears it, unlike the usual copy that keeps omitted fields.
// Code that wants to keep an error has to pass it again.
TEST(TagFormStates, CopyWithNeverCarriesTheErrorOver) {
    const TagFormState failed{.isLoading = false, .error = QStringLiteral("taken")};
    EXPECT_EQ(failed.copyWith(true).error, std::nullopt);
    EXPECT_EQ(failed.copyWith(false, QStringLiteral("again")).error, QStringLiteral("again"));
}

// Adds the desktop tag page to the note screen fixture, along with short ways to read the names it
// shows and the tag sheet on top.
class TagScreensTest : public NoteScreenFixture {
public:
    // Waits until the list area has left its loading state, which a failed load does as well.
    // Tests that need rows check for them afterwards. Server rows must be in place before this
    // call.
    TagPage* openPage() {
        page = new TagPage(*container, home);
        page->resize(1200, 800);
        page->show();
        spinUntil([&] { return page->listArea()->shown() != AsyncValueWidget::Shown::loading; });
        settle(20);
        return page;
    }
    QStringList shownNames() const { return namesOf(page->shownTags()); }
    CreateTagSideSheet* formOnTop() const { return onTop<CreateTagSideSheet>(); }

    // A QPointer turns null when the page is deleted, so a test cannot follow a stale address.
    QPointer<TagPage> page;
};

TEST_F(TagScreensTest, TheDesktopPageFiltersOnTheDeviceAndTellsAnEmptySearchApart) {
    // The third row has a JSON null as its name, to show that such a tag is listed but dropped by
    // a search.
    tagRows = QJsonArray{tagRow("1", "work"), tagRow("2", "WORKshop"),
                         QJsonObject{{"id", "3"}, {"name", QJsonValue()}}, tagRow("4", "Home")};
    openPage();
    ASSERT_NE(page->table(), nullptr);
    EXPECT_EQ(shownNames(), (QStringList{"work", "WORKshop", "<none>", "Home"}));
    EXPECT_FALSE(page->refreshButton()->isVisible());

    // The blanks around the word are trimmed and case is ignored, so two of the four rows stay.
    // The query count below remains at the single request made on opening.
    replaceText(page->searchField(), " Work ");
    settle(20);
    EXPECT_EQ(shownNames(), (QStringList{"work", "WORKshop"}));
    EXPECT_TRUE(page->refreshButton()->isVisible());
    EXPECT_EQ(tagQueries.size(), 1) << "typing does not ask the server again";

    replaceText(page->searchField(), "zz");
    settle(20);
    // With no matching row the empty state takes the place of the table. Its subtitle is left out
    // here, since tags do exist; the end of this test covers the list that is really empty.
    ASSERT_NE(page->emptyState(), nullptr);
    EXPECT_EQ(page->emptyState()->title(), QStringLiteral("No tags found"));
    EXPECT_FALSE(page->emptyState()->hasSubtitle()) << "a search that found nothing";

    // The refresh button clears the search and fetches again.
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    // Waits for the table as well as the second request, because the request is recorded before
    // its rows are on screen.
    ASSERT_TRUE(spinUntil([&] { return tagQueries.size() == 2 && page->table(); }));
    EXPECT_TRUE(page->searchField()->text().isEmpty());
    EXPECT_FALSE(page->refreshButton()->isVisible());

    // No search is active now, so an empty answer means there are no tags at all and the subtitle
    // appears. Invalidating the provider makes the page fetch the changed rows.
    tagRows = QJsonArray();
    container->invalidate(tagListProvider);
    ASSERT_TRUE(spinUntil([&] { return page->emptyState() != nullptr; }));
    EXPECT_EQ(page->emptyState()->subtitle(), QStringLiteral("Create tags to organize your notes"));
}

// Goes through one sheet twice: a rejected save that leaves it open with the server's message,
// then a successful one that closes it. The second reply is held back so the state between click
// and answer can be checked.
TEST_F(TagScreensTest, AFailedRenameKeepsTheSheetAndALaterSuccessClearsTheLine) {
    openPage();
    // The rejection is registered before the sheet opens; later the same route is registered again
    // with a deferred handler for the second save.
    h.backend.onJson("POST", "/note-tags/t1", 422, QJsonObject{{"message", "Name taken"}});
    page->editTag(page->shownTags().at(0));
    ASSERT_TRUE(spinUntil([&] { return formOnTop() != nullptr; }));
    CreateTagSideSheet* form = formOnTop();
    EXPECT_TRUE(form->isEditMode());
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("Work"));
    // A name of blanks counts as empty, so the save button loses its action until real text is
    // entered.
    replaceText(form->nameField(), "   ");
    settle(10);
    EXPECT_FALSE(form->saveButton()->hasAction()) << "only blanks";
    replaceText(form->nameField(), "Office");
    settle(10);
    ASSERT_TRUE(form->saveButton()->hasAction());
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return form->errorLabel()->isVisible(); }));
    EXPECT_EQ(form->errorLabel()->text(), QStringLiteral("Name taken"));
    // The very same sheet is still on top, so the failure neither closed it nor opened a new one.
    EXPECT_EQ(formOnTop(), form);

    // A later success clears the line and every watcher sees the new list.
    QPointer<FakeHttpResponder> held;
    h.backend.onDeferred(
        "POST", "/note-tags/t1",
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    // A second watcher of the tag list, created before the save so that it has to pick up the
    // change made by the sheet.
    auto* typeAhead = new TagTypeAhead(
        *container, [](const Tag&) {}, nullptr, home);
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // The responder arrives once the request has reached the backend; from here until send() the
    // save is in flight.
    ASSERT_TRUE(spinUntil([&] { return held != nullptr; }));
    EXPECT_FALSE(form->errorLabel()->isVisible()) << "a save starting clears the error";
    // The rows change before the reply is released, so a list fetched because of the save already
    // holds the new name.
    tagRows = QJsonArray{tagRow("t1", "Office"), tagRow("t2", "Home")};
    held->send(FakeHttpReply::json(200, QJsonObject{{"data", tagRow("t1", "Office")}}));
    ASSERT_TRUE(spinUntil([&] { return formOnTop() == nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return shownNames() == QStringList({"Office", "Home"}); }));
    ASSERT_TRUE(typeAhead->tags().hasValue());
    EXPECT_EQ(namesOf(typeAhead->tags().value()), (QStringList{"Office", "Home"}));
}

// The reply carries just an id and a name. If the sheet returned the reply, createdBy and
// createdAt would be lost, so the result has to be the edited tag with its new name.
TEST_F(TagScreensTest, TheMobileRenameClosesWithTheRenamedCopyRatherThanTheReply) {
    h.backend.onJson("POST", "/note-tags/t1", 200,
                     QJsonObject{{"data", QJsonObject{{"id", "t1"}, {"name", "Office"}}}});
    const Tag work = Tag{.id = QStringLiteral("t1"),
                         .name = QStringLiteral("Work"),
                         .createdBy = QStringLiteral("Aye"),
                         .createdAt = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)};
    // The task ends when the sheet closes, and its value is read after isDone() has turned true.
    TaskResult<std::optional<Tag>> shownForm(
        CreateTagSideSheet::showMobile(home, *container, work));
    ASSERT_TRUE(spinUntil([&] { return formOnTop() != nullptr; }));
    replaceText(formOnTop()->nameField(), "Office");
    settle(10);
    QTest::mouseClick(formOnTop()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return shownForm.isDone(); }));
    const std::optional<Tag> renamed = shownForm.get();
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name, QStringLiteral("Office"));
    EXPECT_EQ(renamed->createdBy, QStringLiteral("Aye")) << "kept from the edited tag";
    EXPECT_EQ(renamed->createdAt, work.createdAt);
}

// No widget takes part here: the save itself has to keep the provider from being released while
// its request is pending. The reply is held to keep that stretch open for the checks.
TEST_F(TagScreensTest, TheSaveHoldsTheFormAliveUntilItEnds) {
    QPointer<FakeHttpResponder> held;
    h.backend.onDeferred(
        "POST", "/note-tags",
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    TaskResult<std::optional<Tag>> creating(container->read(tagFormProvider).createTag("Travel"));
    ASSERT_TRUE(spinUntil([&] { return held != nullptr; }));
    // Existence is checked before the read below, so that read cannot be what brings the form into
    // being.
    EXPECT_TRUE(container->exists(tagFormProvider)) << "nobody watches it, the save holds it";
    EXPECT_TRUE(container->read(tagFormProvider).state().isLoading);
    held->send(FakeHttpReply::json(201, QJsonObject{{"data", tagRow("t9", "Travel")}}));
    ASSERT_TRUE(spinUntil([&] { return creating.isDone(); }));
    ASSERT_TRUE(creating.get());
    EXPECT_EQ(creating.get()->id, QStringLiteral("t9"));
    settle(20);
    // The release is not expected at the instant the save ends. The clock is moved on by hand,
    // with events processed before and after, and then the provider must be gone.
    h.time.advance(60'000);
    settle(20);
    EXPECT_FALSE(container->exists(tagFormProvider)) << "released once the save ended";
}

// Takes one search page through hint, results, error and results again, and then through a rename.
// The criteria set midway stay on the page, so the later requests must carry them too.
TEST_F(TagScreensTest, TheSearchPageSendsItsCriteriaAndSearchesAgainAfterARename) {
    auto* search = new SearchTagPage(*container);
    navigator->push(new PageRoute(search));
    settle(20);
    EXPECT_EQ(search->shown(), SearchTagPage::Shown::hint);
    TaskResult<void> first(search->runSearch());
    ASSERT_TRUE(spinUntil([&] { return first.isDone(); }));
    ASSERT_EQ(tagQueries.size(), 1);
    // With nothing entered, the request has an empty query string rather than parameters without
    // values.
    EXPECT_EQ(tagQueries.last(), QString()) << "no criteria, no parameters";
    EXPECT_EQ(search->shown(), SearchTagPage::Shown::results);
    EXPECT_EQ(search->cards().size(), 2);

    search->setStartDate(QDate(2025, 1, 5));
    // The blanks are there to be trimmed: "  wo " is sent as "search=wo". The end date is left
    // unset and has to be absent from the query.
    search->queryField()->setText(QStringLiteral("  wo "));
    failTags = true;
    TaskResult<void> failing(search->runSearch());
    ASSERT_TRUE(spinUntil([&] { return failing.isDone(); }));
    EXPECT_EQ(search->shown(), SearchTagPage::Shown::error);
    // The request is recorded even though it fails, so its criteria can still be checked.
    EXPECT_TRUE(tagQueries.last().contains("start_date=2025-01-05"));
    EXPECT_TRUE(tagQueries.last().contains("search=wo"));
    EXPECT_FALSE(tagQueries.last().contains("end_date"));

    failTags = false;
    tagRows = QJsonArray{tagRow("t1", "Work")};
    TaskResult<void> again(search->runSearch());
    ASSERT_TRUE(spinUntil([&] { return again.isDone(); }));
    EXPECT_EQ(search->shown(), SearchTagPage::Shown::results);
    // A successful search has to remove the earlier error, not just cover it with results.
    EXPECT_EQ(search->error(), std::nullopt);

    // A rename searches again with the same criteria.
    h.backend.onJson("POST", "/note-tags/t1", 200, QJsonObject{{"data", tagRow("t1", "Wool")}});
    // The count is taken before the tag opens and compared with "greater than", so the test does
    // not depend on how many fetches a rename causes.
    const int asked = int(tagQueries.size());
    TaskResult<void> opening(search->openTag(search->results().at(0)));
    ASSERT_TRUE(spinUntil([&] { return formOnTop() != nullptr; }));
    // Changed while the sheet is open and before the save: the tag opened is still "Work", and the
    // search that follows finds "Wool".
    tagRows = QJsonArray{tagRow("t1", "Wool")};
    replaceText(formOnTop()->nameField(), "Wool");
    settle(10);
    QTest::mouseClick(formOnTop()->saveButton(), Qt::LeftButton);
    // openTag() is awaited to its end, and by then the repeated search must have filled the
    // results checked below.
    ASSERT_TRUE(spinUntil([&] { return opening.isDone(); }));
    EXPECT_GT(int(tagQueries.size()), asked);
    EXPECT_TRUE(tagQueries.last().contains("start_date=2025-01-05"));
    EXPECT_EQ(namesOf(search->results()), QStringList{"Wool"});
}

TEST_F(TagScreensTest, TheTypeAheadSuggestsFromTheListAndPutsTheNameIntoTheField) {
    // "wo" matches the first two names without regard to case. "Home" and the nameless tag have to
    // stay out of the suggestions.
    tagRows = QJsonArray{tagRow("1", "Work"), tagRow("2", "Wood"), tagRow("3", "Home"),
                         QJsonObject{{"id", "4"}, {"name", QJsonValue()}}};
    QList<Tag> picked;
    auto* field = new TagTypeAhead(
        *container, [&](const Tag& tag) { picked << tag; }, nullptr, home);
    field->resize(400, 50);
    field->show();
    QTest::keyClicks(field->typeAhead()->lineEdit(), "wo");
    h.time.advance(300);
    ASSERT_TRUE(spinUntil([&] { return field->typeAhead()->suggestions().size() == 2; }));
    EXPECT_EQ(namesOf(field->typeAhead()->suggestions()), (QStringList{"Work", "Wood"}));
    // Passes with no placeholder or with exactly this one; other text fails.
    EXPECT_EQ(field->typeAhead()->field()->lineEdit()->placeholderText().isEmpty() ||
                  field->typeAhead()->field()->lineEdit()->placeholderText() ==
                      QStringLiteral("Choose Tags"),
              true);
    // The index counts within the suggestions: row 1 of "Work", "Wood" is "Wood" with id 2.
    // Selecting it must call the callback once and put the name into the field.
    field->typeAhead()->selectRow(1);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.at(0).id, QStringLiteral("2"));
    EXPECT_EQ(field->typeAhead()->text(), QStringLiteral("Wood"));
}
