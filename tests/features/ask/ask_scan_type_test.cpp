/*
 * Checks the scan areas from the server's reply to the label shown for a choice. The data tests
 * register a reply on the fixture's backend, then read it through a repository or through the list
 * provider, which turn the same malformed body into a failure and an empty list respectively. The
 * remaining tests need no backend: they exercise the area record, the selection kept for each
 * conversation and the label text.
 */
#include "ask_fixture.h"
#include "json_fixture.h"

#include "features/ask/data/datasources/ask_scan_type_remote_data_source.h"
#include "features/ask/data/repositories/ask_scan_type_repository_impl.h"
#include "features/ask/presentation/providers/ai_assistant_providers.h"
#include "features/ask/presentation/providers/ask_page_providers.h"
#include "features/ask/presentation/widgets/ask_scan_type_picker.h"
#include "test_env_path.h"

#include <QWidget>

using ask::AskScanType;

namespace {

// Names are resolved inside the directory that testEnvPath gives for ASK_FIXTURES_DIR. The result
// is a QJsonValue and not an object because one of the bodies is a list.
QJsonValue scanFixture(const char* name) {
    return jsonFixture(testEnvPath("ASK_FIXTURES_DIR"), QLatin1String(name));
}

} // namespace

// The areas read over loopback through the real data source and repository.
class AskScanTypeDataTest : public AskTest {
protected:
    void SetUp() override {
        // The override is added before the base SetUp so that it is already in the list when that
        // runs. The lambda dereferences api only when the provider is built, not when it is added
        // here.
        extraOverrides.push_back(ask::askScanTypeRemoteDataSourceProvider.overrideWith(
            [this](Ref&) -> std::shared_ptr<ask::AskScanTypeRemoteDataSource> {
                return std::make_shared<ask::AskScanTypeRemoteDataSourceImpl>(*api);
            }));
        AskTest::SetUp();
    }
    // Builds a fresh repository for each call and bypasses the container, so no provider state
    // carries over between table rows. The repository is a local and has to outlive the request,
    // which await ensures by returning only with the result.
    Result<QList<AskScanType>> load() {
        ask::AskScanTypeRepositoryImpl repository(
            std::make_shared<ask::AskScanTypeRemoteDataSourceImpl>(*api));
        return await(repository.getScanTypes());
    }
};

TEST_F(AskScanTypeDataTest, RepliesBecomeAreasOrTheOneFailure) {
    struct Case {
        const char* name;
        int status;
        QJsonValue body;
        std::optional<QList<AskScanType>> areas; // none: the failure
    };
    // The 201 row sends the same body as the ordered row, so the status alone accounts for its
    // failure. An empty data array, on the other hand, is a success with no areas.
    const QList<Case> cases{
        // Empty values and non-objects are dropped; a missing label falls back to the value.
        {"mixed", 200, scanFixture("ask_types_mixed.json"),
         QList<AskScanType>{{"task", "task", std::nullopt}}},
        // Server order; an empty icon address is none; a null label falls back.
        {"ordered", 200, scanFixture("ask_types_ordered.json"),
         QList<AskScanType>{{"all", "All Areas", std::nullopt},
                            {"note", "Notes", std::nullopt},
                            {"conversation", "Conversations",
                             QStringLiteral("http://127.0.0.1:9/icons/conversation.svg")},
                            {"task", "task", std::nullopt}}},
        {"data is an object", 200, scanFixture("ask_types_data_object.json"), std::nullopt},
        {"body is a list", 200, scanFixture("ask_types_body_list.json"), std::nullopt},
        {"accepted but not 200", 201, scanFixture("ask_types_ordered.json"), std::nullopt},
        {"empty data", 200, QJsonObject{{"data", QJsonArray{}}}, QList<AskScanType>{}},
    };
    for (const Case& c : cases) {
        // Every row registers the same route again, and the new reply has to replace the previous
        // one for the row to see its own body.
        h.backend.onJson("GET", "/message/ask-types", c.status, c.body);
        const Result<QList<AskScanType>> result = load();
        // This tests whether a list is expected, not whether it has entries: the empty data row
        // holds an empty list and still takes the success branch.
        if (c.areas) {
            ASSERT_TRUE(result.isSuccess()) << c.name;
            EXPECT_EQ(result.success()->data, *c.areas) << c.name;
        } else {
            ASSERT_FALSE(result.isSuccess()) << c.name;
            EXPECT_EQ(result.failure()->message, "Failed to load scan areas") << c.name;
        }
    }
    // A refusal carries the server's message.
    h.backend.onJson("GET", "/message/ask-types", 500, QJsonObject{{"message", "Server down"}});
    const Result<QList<AskScanType>> refused = load();
    ASSERT_FALSE(refused.isSuccess());
    EXPECT_EQ(refused.failure()->message, "Server down");
}

TEST_F(AskScanTypeDataTest, TheListProviderGivesNoAreasInsteadOfAnError) {
    // The same body makes the repository report a failure in the table above. Here the provider
    // has to settle on a value, an empty list with no error, so its readers need no error case for
    // it.
    h.backend.onJson("GET", "/message/ask-types", 200, scanFixture("ask_types_data_object.json"));
    auto sub =
        container->listen(ask::askScanTypesProvider, [](const AsyncValue<QList<AskScanType>>&) {});
    ASSERT_TRUE(
        until([&] { return !container->read(ask::askScanTypesProvider).state().isLoading(); }));
    const AsyncValue<QList<AskScanType>>& value =
        container->read(ask::askScanTypesProvider).state();
    EXPECT_FALSE(value.hasError());
    ASSERT_TRUE(value.hasValue());
    EXPECT_TRUE(value.value().isEmpty());
}

TEST(AskScanTypeRecords, EqualityAndTextForm) {
    const AskScanType note{"note", "Notes", std::nullopt};
    EXPECT_EQ(note, (AskScanType{"note", "Notes", std::nullopt}));
    EXPECT_NE(note, (AskScanType{"note", "Notes", QStringLiteral("http://x/n.svg")}));
    EXPECT_NE(note, (AskScanType{"note", "Note", std::nullopt}));
    // The text form leaves out the icon address. isAll() goes by the value and is case-sensitive:
    // "All" as a value does not count, though both labels read the same.
    EXPECT_EQ(note.toString(), "AskScanType(value: note, label: Notes)");
    EXPECT_TRUE((AskScanType{"all", "All", std::nullopt}).isAll());
    EXPECT_FALSE((AskScanType{"All", "All", std::nullopt}).isAll());
}

TEST(AskScanTypeSelection, TogglesKeepTickOrderAndNeverHoldAllOrEmpty) {
    ProviderContainer container;
    const QString slug = QStringLiteral("ask-u1");
    auto sub = container.listen(ask::effectiveAskTypesProvider(slug),
                                [](const std::optional<QStringList>&) {});
    ask::AskScanTypeSelectionNotifier& n = container.read(ask::askScanTypeSelectionProvider(slug));
    const auto sent = [&] { return container.read(ask::effectiveAskTypesProvider(slug)); };
    // An empty choice is sent as no value at all, not as an empty list. The lambda reads the
    // provider anew on each call, so it reflects the toggles made so far.
    EXPECT_EQ(sent(), std::nullopt);

    n.toggle(QString());
    EXPECT_TRUE(n.state().isEmpty());
    n.toggle("task");
    n.toggle("note");
    n.toggle("conversation");
    EXPECT_EQ(sent(), (QStringList{"task", "note", "conversation"}));
    n.toggle("note");
    EXPECT_EQ(n.state(), (QStringList{"task", "conversation"}));
    // Toggling back appends again, at the end.
    n.toggle("note");
    EXPECT_EQ(n.state(), (QStringList{"task", "conversation", "note"}));
    n.toggle("all");
    EXPECT_TRUE(n.state().isEmpty());
    EXPECT_EQ(sent(), std::nullopt);

    n.toggle("note");
    n.toggle("note");
    EXPECT_TRUE(n.state().isEmpty()) << "toggling twice empties";

    // Clearing an empty choice tells nobody.
    int changes = 0;
    // Listening must not itself call back with the current state, or the count would already be 1
    // before selectAll() runs.
    auto counting = container.listen(ask::askScanTypeSelectionProvider(slug),
                                     [&](const QStringList&) { ++changes; });
    n.selectAll();
    EXPECT_EQ(changes, 0);

    // Each conversation has its own choice.
    container.read(ask::askScanTypeSelectionProvider(QStringLiteral("other"))).toggle("task");
    EXPECT_TRUE(n.state().isEmpty());
}

TEST(AskScanTypeLabels, TheChipNamesTheChoice) {
    // Qt requires a QApplication before any QWidget is constructed, so the test program must have
    // created one by now.
    QWidget context;
    const QList<AskScanType> withAll{{"all", "All Areas", std::nullopt},
                                     {"note", "Notes", std::nullopt},
                                     {"task", "Tasks", std::nullopt}};
    const QList<AskScanType> withoutAll{{"note", "Notes", std::nullopt},
                                        {"task", "Tasks", std::nullopt}};
    struct Case {
        const char* name;
        QList<AskScanType> types;
        QStringList selection;
        QString label;
    };
    // A single choice shows its label only if it is in the list: task gives Tasks, but gone has no
    // match and falls back to the count, 1 selected. Without an all area to borrow a label from,
    // an empty choice reads All.
    const QList<Case> cases{
        {"empty, the all area's label", withAll, {}, "All Areas"},
        {"empty, no all area", withoutAll, {}, "All"},
        {"one listed", withAll, {"task"}, "Tasks"},
        {"two", withAll, {"task", "note"}, "2 selected"},
        {"one no longer listed", withAll, {"gone"}, "1 selected"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ask::scanTypeTriggerLabel(&context, c.types, c.selection), c.label) << c.name;
    }
}
