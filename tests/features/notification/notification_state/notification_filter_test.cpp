/*
 * Checks the notification filter's selection together with the copy it stores. Each change is
 * compared twice, as the notifier's state and as the JSON text under prefKey. An empty selection
 * means no filter, so every kind is shown, and toggle needs the full list of kinds to work out
 * what remains. Calling open builds new preferences and a new container on the same file, so a
 * selection read afterwards comes from storage.
 */
#include "test_dirs.h"

#include "features/notification/presentation/providers/notification_filter_notifier.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "utils/shared_pref_utils.h"

#include <gtest/gtest.h>

namespace {

const QStringList kAll{"A", "B", "C"};

class NotificationFilterTest : public ::testing::Test {
protected:
    NotificationFilterTest() { open(); }

    // A new container over the same preferences file: a restart.
    void open() {
        // The old container goes before prefs is replaced, and init has finished before the new
        // container exists, so a new notifier is handed preferences that are already loaded.
        container.reset();
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        runTask(prefs->init(), 10000);
        container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            notificationFilterProvider.overrideWith(
                [this] { return std::make_unique<NotificationFilterNotifier>(prefs); }),
        });
    }
    NotificationFilterNotifier& filter() { return container->read(notificationFilterProvider); }
    std::optional<QString> stored() const {
        return prefs->getString(QString::fromLatin1(NotificationFilterNotifier::prefKey));
    }

    TestDirs dirs;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(NotificationFilterTest, TogglesFollowTheAllKindsRules) {
    struct Step {
        const char* key;
        QStringList selection;
        const char* stored;
    };
    // From no filter: unticking A keeps the others; ticking it again is every kind, which is
    // no filter; ticking in a picked order keeps that order.
    const Step steps[] = {
        {"A", {"B", "C"}, R"(["B","C"])"},
        {"A", {}, "[]"},
        {"C", {"A", "B"}, R"(["A","B"])"},
        {"A", {"B"}, R"(["B"])"},
        {"B", {}, "[]"},
        {"B", {"A", "C"}, R"(["A","C"])"},
        {"A", {"C"}, R"(["C"])"},
        {"A", {"C", "A"}, R"(["C","A"])"},
    };
    // The steps build on each other, so their order matters. Unticking the last kind, B from
    // ["B"], empties the selection, which is no filter again; the next B therefore leaves A and C.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        filter().toggle(QString::fromLatin1(step.key), kAll);
        EXPECT_EQ(filter().state(), step.selection);
        EXPECT_EQ(stored(), QString::fromLatin1(step.stored));
    }
    open();
    EXPECT_EQ(filter().state(), (QStringList{"C", "A"})) << "the selection survives a restart";
    // Clearing stores an empty list, so the key stays present with the text [].
    filter().clear();
    EXPECT_EQ(filter().state(), QStringList());
    EXPECT_EQ(stored(), QStringLiteral("[]"));
}

TEST_F(NotificationFilterTest, AStoredValueThatIsNoListOfTextsIsNoFilter) {
    // One wrong element spoils the whole list: ["A",2] does not keep A. Valid JSON of another
    // type, such as an object, a text or null, is treated like text that can't be parsed.
    const char* values[] = {"not json", R"({"a":1})", R"("A")", R"(["A",2])", "", "null"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        runTask(prefs->saveString(QString::fromLatin1(NotificationFilterNotifier::prefKey),
                                  QString::fromLatin1(value)),
                10000);
        // The value was written behind the notifier's back, so a new one has to be built to read
        // it.
        open();
        EXPECT_EQ(filter().state(), QStringList());
    }
    // The next change overwrites it.
    filter().toggle("B", kAll);
    EXPECT_EQ(stored(), QStringLiteral(R"(["A","C"])"));
}

} // namespace
