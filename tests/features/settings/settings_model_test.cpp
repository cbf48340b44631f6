/*
 * Feeds server replies of many shapes to AppSettingsModel::fromResponse and checks what comes out.
 * The table test goes on through toEntity and compares whole AppSettings values, so a row that
 * expects {} asserts that the reply moved no field from its default. The second test stops at the
 * model and looks into its two maps, where texts and lists are kept apart.
 */
#include "features/settings/data/models/app_settings_model.h"
#include "json_fixture.h"
#include "test_env_path.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The folder is taken from the SETTINGS_FIXTURES_DIR variable, so "chosen" loads chosen.json from
// there.
QJsonValue settingsFixture(const char* name) {
    return jsonFixture(testEnvPath("SETTINGS_FIXTURES_DIR"),
                       QStringLiteral("%1.json").arg(QLatin1String(name)));
}

} // namespace

TEST(AppSettingsModel, RepliesAsATable) {
    struct Case {
        const char* name;
        QJsonValue body;
        AppSettings expected;
    };
    AppSettings chosen;
    chosen.theme = QStringLiteral("dark");
    chosen.fontSize = QStringLiteral("xl");
    chosen.autoDownload = QStringList{"photo", "video"};
    AppSettings mixed;
    mixed.autoDownload = QStringList{"photo", "file"};
    mixed.conversationSorting = QStringLiteral("12");
    AppSettings later;
    later.theme = QStringLiteral("light");
    AppSettings textTheme;
    textTheme.theme = QStringLiteral("dark");
    const Case cases[] = {
        {"object with data", settingsFixture("chosen"), chosen},
        {"the list itself", settingsFixture("chosen").toObject().value("data"), chosen},
        {"JSON held in a text",
         QString::fromUtf8(QJsonDocument(settingsFixture("chosen").toObject()).toJson()), chosen},
        {"empty data", QJsonObject{{"data", QJsonArray{}}}, {}},
        {"empty list", QJsonArray{}, {}},
        {"a message without data", QJsonObject{{"message", "ok"}}, {}},
        {"data that is no list", QJsonObject{{"data", QJsonObject{}}}, {}},
        {"text that is not JSON", QStringLiteral("{broken"), {}},
        {"an empty text", QStringLiteral(""), {}},
        {"a number", QJsonValue(7), {}},
        {"odd rows skipped, mixed list kept to its texts", settingsFixture("odd_rows"), mixed},
        {"the later row wins", settingsFixture("twice"), later},
        {"the server's own default is ignored",
         QJsonArray{QJsonObject{{"key", "theme"}, {"value", "dark"}, {"source", "default"}}},
         {}},
        {"no source counts as chosen", QJsonArray{QJsonObject{{"key", "theme"}, {"value", "dark"}}},
         textTheme},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppSettingsModel::fromResponse(c.body).toEntity(), c.expected);
    }
}

// A quoted text is not decoded: "\"dark\"" keeps its quotation marks and stays six characters
// long. A text that holds a JSON array is decoded, so "[\"audio\"]" becomes a list with one entry.
TEST(AppSettingsModel, AQuotedTextStaysRawAndAListTextBecomesAList) {
    const AppSettingsModel model = AppSettingsModel::fromResponse(QJsonArray{
        QJsonObject{{"key", "theme"}, {"value", "\"dark\""}},
        QJsonObject{{"key", "auto_download"}, {"value", "[\"audio\"]"}},
    });
    EXPECT_EQ(model.stringValues.value("theme"), "\"dark\"");
    EXPECT_EQ(model.listValues.value("auto_download"), QStringList{"audio"});
    // A key decoded into a list must not also stay behind as raw text.
    EXPECT_FALSE(model.stringValues.contains("auto_download"));
}
