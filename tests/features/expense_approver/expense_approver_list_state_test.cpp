/*
 * Exercises the state behind the list page: the query, the cards, archive and restore, the picker
 * options and the change history. The fixture watches cards and actions for the whole test and
 * records each busy step and each question put to the user. Query changes lead to fetches that
 * `settle` waits for, while a saved or archived card changes the loaded list in place. Tests
 * therefore check the number of requests as well as the ids shown.
 */
#include "expense_approver_fixture.h"

#include "dev_log_capture.h"
#include "fake_http_responder.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"

#include <QPointer>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The page's list state watched as the page watches it.
struct ExpenseListFixture : ExpenseWorld {
    // Tests may fill `cards` after this constructor, because the reply is built when the request
    // is handled, once the test spins the event loop.
    ExpenseListFixture() {
        cardsSub = container->listen(expenseApproverCardsProvider,
                                     [](const AsyncValue<QList<ExpenseApproverRow>>&) {});
        actionSub = container->listen(expenseApproverActionProvider,
                                      [this](const ExpenseApproverActionState& state) {
                                          // An idle state is recorded as an empty string, so a run
                                          // that is busy with card a and then idle reads "a", "".
                                          busySteps.append(state.busyId.value_or(QString()));
                                      });
    }
    ExpenseApproverQueryNotifier& query() { return container->read(expenseApproverQueryProvider); }
    ExpenseApproverCardsNotifier& list() { return container->read(expenseApproverCardsProvider); }
    ExpenseApproverActionNotifier& actions() {
        return container->read(expenseApproverActionProvider);
    }
    // Needs a loaded list, so call it after `settle`.
    QStringList shownIds() {
        QStringList ids;
        for (const ExpenseApproverRow& row : list().state().value()) {
            ids << row.id;
        }
        return ids;
    }
    // A question that records what it was told and answers `answer`.
    ExpenseImpactQuestion answering(std::optional<ApplyToPending> answer) {
        // The body has no suspension point, so the captures are read while the closure is
        // certainly alive. With a `co_await` in here it would depend on how long the caller keeps
        // the question.
        return [this, answer](bool required) -> QCoro::Task<std::optional<ApplyToPending>> {
            asked.append(required);
            busyWhileAsked = actions().state().busyId;
            co_return answer;
        };
    }

    ProviderSubscription cardsSub;
    ProviderSubscription actionSub;
    QList<bool> asked;
    // Starts with a text, so that an empty value after a run proves both that the question was
    // asked and that nothing was busy then.
    std::optional<QString> busyWhileAsked = QStringLiteral("never asked");
    QStringList busySteps;
};

} // namespace

TEST(ExpenseApproverListState, ASavedCardTakesItsCeilingPlaceOrReplacesItsOldEntry) {
    ExpenseListFixture f;
    f.cards = {expenseCardJson("top", 1000000), expenseCardJson("old-500", 500000, 2),
               expenseCardJson("low", 100000)};
    ASSERT_TRUE(f.settle(1));

    // Higher amounts come first, and equal amounts follow the sort order: new-500 with order 1
    // goes below top (1000000) and above old-500 with order 2.
    f.list().applySaved(expenseCard("new-500", 500000, 1));
    EXPECT_EQ(f.shownIds(), QStringList({"top", "new-500", "old-500", "low"}));
    // With its amount cut to 50000, top drops below low (100000) to the end, and its former entry
    // must disappear.
    f.list().applySaved(expenseCard("top", 50000));
    EXPECT_EQ(f.shownIds(), QStringList({"new-500", "old-500", "low", "top"}))
        << "an edited card moves instead of showing twice";
    EXPECT_EQ(f.fetches(), 1) << "placed locally";
}

// On the plain active list a saved card is placed locally. Under a search or an approver filter
// only the server can tell whether the card belongs, so the list is fetched again; b stays out
// there because the fake still answers with a alone. The archived tab does neither, and a search
// of blanks counts as no search.
TEST(ExpenseApproverListState, SavingRefetchesOnlyANarrowedListAndLeavesTheArchivedTabAlone) {
    struct Case {
        const char* what;
        std::function<void(ExpenseApproverQueryNotifier&)> narrow;
        bool refetches;
        bool placed;
    } const cases[] = {
        {"blank search", [](auto& q) { q.search(QStringLiteral("   ")); }, false, true},
        {"a word", [](auto& q) { q.search(QStringLiteral("fin")); }, true, false},
        {"approver filter", [](auto& q) { q.filterByApprover(QStringLiteral("p-1")); }, true,
         false},
        {"archived tab", [](auto& q) { q.selectTab(ExpenseApproverStatus::archived); }, false,
         false},
    };
    for (const Case& c : cases) {
        ExpenseListFixture f;
        f.cards = {expenseCardJson("a", 300000)};
        ASSERT_TRUE(f.settle(1)) << c.what;
        c.narrow(f.query());
        // The fetch caused by narrowing may not have been counted yet, so `before` can still be 1.
        // The wait is then for the loading to end, and `settled` is taken only after that, as the
        // base for the save's own fetch.
        const qsizetype before = f.fetches();
        ASSERT_TRUE(f.settle(before)) << c.what;
        const qsizetype settled = f.fetches();
        f.list().applySaved(expenseCard("b", 900000));
        ASSERT_TRUE(f.settle(settled + (c.refetches ? 1 : 0))) << c.what;
        EXPECT_EQ(f.fetches(), settled + (c.refetches ? 1 : 0)) << c.what;
        EXPECT_EQ(f.shownIds().contains("b"), c.placed) << c.what;
    }
}

TEST(ExpenseApproverListState, TheSameQueryTwiceDoesNotRefetchAndAllClearsTheFilter) {
    ExpenseListFixture f;
    ASSERT_TRUE(f.settle(1));
    // Both calls repeat the starting query. One fetch has already been made, so the `settle(1)`
    // below serves to give a wrong second fetch time to show up.
    f.query().selectTab(ExpenseApproverStatus::active);
    f.query().search(QString());
    ASSERT_TRUE(f.settle(1));
    EXPECT_EQ(f.fetches(), 1);

    f.query().search(QStringLiteral("fin "));
    ASSERT_TRUE(f.settle(2));
    // Repeating "fin " adds no fetch, so the approver filter makes the third and clearing it the
    // fourth.
    f.query().search(QStringLiteral("fin "));
    f.query().filterByApprover(QStringLiteral("u-4"));
    ASSERT_TRUE(f.settle(3));
    f.query().filterByApprover(std::nullopt);
    ASSERT_TRUE(f.settle(4));
    EXPECT_EQ(f.fetches(), 4);
    const auto last = f.h.backend.requestsTo("/expense-approvers", "GET").last();
    // Clearing the filter must drop the parameter altogether and leave the search in place. The
    // request carries the trimmed "fin", while the state keeps the trailing space, so the user's
    // typing is not altered.
    EXPECT_FALSE(last.query.hasQueryItem("approver_ref_id"));
    EXPECT_EQ(last.query.queryItemValue("search"), "fin");
    EXPECT_EQ(f.query().state().search, "fin ") << "kept as typed";
}

// A run is busy during the impact check, idle while the question is open, and busy again for the
// archive request. The question is put even when no confirmation is required, with false as its
// argument. An empty answer cancels: nothing is posted, the card stays and success remains false.
TEST(ExpenseApproverListState, ArchiveAsksBetweenTwoBusyStepsAndRemovesTheCard) {
    struct Case {
        bool required;
        std::optional<ApplyToPending> answer;
        bool archived;
    } const cases[] = {
        {false, ApplyToPending::none, true},
        {true, ApplyToPending::keep, true},
        {true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        ExpenseListFixture f;
        f.impactRequired = c.required;
        f.cards = {expenseCardJson("a", 300000), expenseCardJson("b", 100000)};
        ASSERT_TRUE(f.settle(1));
        const auto run =
            runTask(f.actions().archive(expenseCard("a", 300000), f.answering(c.answer)));
        ASSERT_TRUE(run.has_value());
        EXPECT_EQ(f.asked, QList<bool>{c.required});
        EXPECT_EQ(f.busyWhileAsked, std::nullopt) << "idle while the user answers";
        const auto posts = f.h.backend.requestsTo("/expense-approvers/a/archive", "POST");
        EXPECT_EQ(posts.size(), c.archived ? 1 : 0);
        EXPECT_EQ(f.actions().state().busyId, std::nullopt);
        EXPECT_EQ(f.actions().state().success, c.archived);
        EXPECT_EQ(f.shownIds(), c.archived ? QStringList{"b"} : QStringList({"a", "b"}));
        // Only an archived case has a post to look at and an answer to dereference, so both are
        // used inside this branch alone.
        if (c.archived) {
            EXPECT_EQ(f.busySteps, QStringList({"a", "", "a", ""}));
            // The answer none is sent as a request without form fields; keep has to add one.
            EXPECT_EQ(expenseFormParts(posts[0]).isEmpty(), *c.answer == ApplyToPending::none);
        } else {
            EXPECT_EQ(f.busySteps, QStringList({"a", ""})) << "a cancel leaves no busy marker";
        }
    }
}

// Covers restore in the failing part and archive in the second. A failed check ends the run before
// the question, leaves the card in the list and clears the busy marker.
TEST(ExpenseApproverListState, AFailedImpactCheckNeverAsksAndOneRunAtATime) {
    ExpenseListFixture f;
    f.impactStatus = 500;
    f.cards = {expenseCardJson("a", 300000)};
    ASSERT_TRUE(f.settle(1));
    // The capture must exist before the run, since the failure is logged while it is in progress.
    DevLogCapture log;
    const auto run =
        runTask(f.actions().restore(expenseCard("a", 300000), f.answering(ApplyToPending::none)));
    ASSERT_TRUE(run.has_value());
    EXPECT_TRUE(f.asked.isEmpty());
    ASSERT_TRUE(f.actions().state().error);
    EXPECT_EQ(f.actions().state().busyId, std::nullopt);
    EXPECT_EQ(f.shownIds(), QStringList{"a"});
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const QString& line) {
        return line.startsWith("ExpenseApproverActionNotifier: Pending impact failed: ");
    }));
    f.actions().clearMessages();
    EXPECT_EQ(f.actions().state(), ExpenseApproverActionState{});

    // While one run waits for its check, a second is ignored.
    f.impactStatus = 200;
    // Started without waiting, so it is still at its impact check when the next call comes in.
    TaskResult<void> first(
        f.actions().archive(expenseCard("a", 300000), f.answering(std::nullopt)));
    const auto second =
        runTask(f.actions().archive(expenseCard("a", 300000), f.answering(std::nullopt)));
    EXPECT_TRUE(second.has_value()) << "ignored at once";
    ASSERT_TRUE(spinUntil([&] { return first.isDone(); }));
    // One check belongs to the failed restore and one to the first archive; a third would mean
    // that the second archive had started too. The single question comes from the first archive,
    // as the restore never reached its own.
    EXPECT_EQ(f.h.backend.requestsTo("/expense-approvers/pending-impact").size(), 2);
    EXPECT_EQ(f.asked.size(), 1);
}

TEST(ExpenseApproverListState, OptionsComeFromPositionsRosterAndDepartments) {
    ExpenseListFixture f;
    CompanyMember aye;
    aye.id = QStringLiteral("u-1");
    aye.name = QStringLiteral("Aye");
    aye.email = QStringLiteral("aye@x.test");
    aye.profile = QStringLiteral("avatars/aye.png");
    // Set before the subscriptions below, because the roster is copied when its provider builds.
    f.roster = {aye};
    f.h.backend.onJson("GET", "/expense-approvers/positions", 500, QJsonObject{});
    f.h.backend.onJson(
        "GET", "/departments", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "d-1"}, {"name", "Finance"}}}}});
    ProviderSubscription filter =
        f.container->listen(expenseApproverFilterOptionsProvider, [](const auto&) {});
    ProviderSubscription departments =
        f.container->listen(expenseApproverDepartmentsProvider, [](const auto&) {});
    ProviderSubscription members =
        f.container->listen(expenseCardMembersByIdProvider, [](const auto&) {});
    // Waits for the positions to fail as well. If it waited for the options alone, the check that
    // failed positions add nothing could pass merely because their reply was not in yet.
    ASSERT_TRUE(spinUntil([&] {
        return f.container->read(expenseApproverPositionsProvider).state().hasError() &&
               f.container->read(expenseApproverDepartmentsProvider).state().hasValue() &&
               !f.container->read(expenseApproverFilterOptionsProvider).isEmpty();
    }));
    // A member's option carries the email as its third value, whereas a department's option leaves
    // that empty.
    EXPECT_EQ(f.container->read(expenseApproverFilterOptionsProvider),
              QList<ExpenseApproverOption>({{"u-1", "Aye", QStringLiteral("aye@x.test")}}))
        << "failed positions add nothing";
    EXPECT_EQ(f.container->read(expenseApproverDepartmentsProvider).state().value(),
              QList<ExpenseApproverOption>({{"d-1", "Finance", std::nullopt}}));
    EXPECT_EQ(f.container->read(expenseCardMembersByIdProvider).value("u-1").profile,
              "avatars/aye.png");
}

TEST(ExpenseApproverListState, HistoryAsksEverySubjectAtOnceAndMergesNewestFirst) {
    ExpenseListFixture f;
    // Replies are held until every subject has asked: the requests go out together.
    QList<QPointer<FakeHttpResponder>> held;
    f.h.backend.onDeferred(
        "GET", "/work-request-change-logs",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { held.append(responder); });
    // Makes 25 entries per subject, one per day from January 1, with every fifth (0, 5, 10, 15,
    // 20) undated. Those of u2 are a minute later, which settles which subject comes first on a
    // shared day.
    const auto answer = [](const QString& subject) {
        QJsonArray entries;
        for (int i = 0; i < 25; ++i) {
            QJsonObject entry{{"id", subject + QString::number(i)}, {"subject_label", subject}};
            if (i % 5 != 0) {
                const QDateTime at(QDate(2026, 1, 1 + i), QTime(9, 0), QTimeZone::utc());
                entry.insert("created_at",
                             at.addSecs(subject == "u2" ? 60 : 0).toString(Qt::ISODate));
            }
            entries.append(entry);
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", entries}});
    };
    const ExpenseApproverRow card = expenseCard("c", 1, 0, {"u1", "u2", "u3"});
    ProviderSubscription history =
        f.container->listen(expenseChangeLogProvider(card), [](const auto&) {});
    // No reply has been sent yet, so a history that asked one subject after another would stay at
    // one request and time out here.
    ASSERT_TRUE(spinUntil([&] { return held.size() == 3; }));
    QSet<QString> asked;
    for (const QPointer<FakeHttpResponder>& responder : held) {
        // The reply is matched to the subject in the request, so the order in which the three
        // arrive does not matter.
        const QString subject = responder->request().query.queryItemValue("approver_ref_id");
        asked.insert(subject);
        responder->send(answer(subject));
    }
    EXPECT_EQ(asked, QSet<QString>({"u1", "u2", "u3"}));
    ASSERT_TRUE(spinUntil(
        [&] { return f.container->read(expenseChangeLogProvider(card)).state().hasValue(); }));
    const QList<ExpenseChangeLogEntry> entries =
        f.container->read(expenseChangeLogProvider(card)).state().value();
    // 20 of the 25 entries are taken from each of three subjects, which gives 60: 48 dated and,
    // after them, 12 undated.
    ASSERT_EQ(entries.size(), 60);
    qsizetype firstUndated = entries.size();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i].createdAt) {
            firstUndated = std::min(firstUndated, i);
        } else {
            EXPECT_LT(i, firstUndated) << "a dated entry after an undated one";
            if (i > 0 && entries[i - 1].createdAt) {
                // Equal times are allowed, since u1 and u3 share theirs.
                EXPECT_GE(*entries[i - 1].createdAt, *entries[i].createdAt);
            }
        }
    }
    // The id is "u2" followed by 19, the last index taken. Entries 21 to 24 have later dates, so
    // one of them would come first if more than 20 were read.
    EXPECT_EQ(entries.first().id, "u219") << "the latest of the 20 read";

    // A card without approvers has nothing to ask, so its value must be there on the first read,
    // without spinning the event loop and without a request.
    const ExpenseApproverRow nobody = expenseCard("none", 1, 0, {});
    const qsizetype before = f.h.backend.requestsTo("/work-request-change-logs").size();
    EXPECT_TRUE(f.container->read(expenseChangeLogProvider(nobody)).state().hasValue());
    EXPECT_TRUE(f.container->read(expenseChangeLogProvider(nobody)).state().value().isEmpty());
    EXPECT_EQ(f.h.backend.requestsTo("/work-request-change-logs").size(), before);
}

// u1 succeeds with an empty history, while u2 and u3 both fail. The error has to be u2's, by the
// order of the subjects on the card, and the success of u1 must not hide it.
TEST(ExpenseApproverListState, HistoryFailsWithTheFirstFailingSubjectInOrder) {
    ExpenseListFixture f;
    f.h.backend.on("GET", "/work-request-change-logs", [](const FakeHttpRequest& request) {
        const QString subject = request.query.queryItemValue("approver_ref_id");
        if (subject == "u1") {
            return FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray{}}});
        }
        // The differing statuses keep the two failures apart. A 204 counts as a failure here
        // although it is in the success range, and it surfaces as the general fetch error expected
        // below.
        return FakeHttpReply::json(subject == "u2" ? 204 : 422,
                                   QJsonObject{{"message", "expense_approver_not_found"}});
    });
    const ExpenseApproverRow card = expenseCard("c", 1, 0, {"u1", "u2", "u3"});
    ProviderSubscription history =
        f.container->listen(expenseChangeLogProvider(card), [](const auto&) {});
    ASSERT_TRUE(spinUntil(
        [&] { return f.container->read(expenseChangeLogProvider(card)).state().hasError(); }));
    EXPECT_EQ(f.container->read(expenseChangeLogProvider(card)).state().error().message,
              "failed_to_fetch_change_log");
}
