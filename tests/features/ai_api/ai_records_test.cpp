/*
 * Feeds JSON text to the readers of the AI records and checks what comes out. The line helpers
 * each flatten a whole record into one string, so a single comparison covers the fields they
 * print, and a reader that throws is recorded as the word "fails". The table test picks a helper
 * per row; the later tests check month-end dates, emoji and quota lookup, payload equality,
 * session times written back in UTC, and the provider catalogue with its masked keys. The tests
 * share no state and can run in any order.
 */
#include "core/types/json_fields.h"
#include "features/ai_api/domain/entities/ai_behavior.h"
#include "features/ai_api/domain/entities/ai_behavior_provider_payload.h"
#include "features/ai_api/domain/entities/ai_provider.h"
#include "features/ai_api/domain/entities/bot_behavior.h"
#include "features/ai_api/domain/entities/chat_history_session.h"
#include "features/ai_api/domain/entities/quota_option.h"
#include "l10n/app_localizations.h"
#include "qt_printers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Text that does not parse gives a null document and so an empty object, which means a typing slip
// in a row shows up as missing members and not as a parse error.
QJsonObject recordJson(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Keeps absent apart from empty: an absent text prints as "-", an empty one as nothing. In
// "g2||-||-|-|-|-" the name is therefore empty while the description is absent.
QString orDash(const std::optional<QString>& value) {
    return value.value_or(QStringLiteral("-"));
}

QString orDash(const std::optional<qint64>& value) {
    return value ? QString::number(*value) : QStringLiteral("-");
}

// Prints eight parts in a fixed order with '|' between them, so an expected string must keep an
// empty slot for an empty field.
QString behaviorLine(const QJsonObject& json) {
    const AiBehavior b = AiBehavior::fromJson(json);
    QStringList providers;
    // The empty fallback only lets the loop run when the list is absent; the last part of the
    // joined line still tests b.providers itself, so an absent list prints "-" and an empty one
    // prints nothing.
    for (const AiBehaviorProviderDetail& p :
         b.providers.value_or(QList<AiBehaviorProviderDetail>{})) {
        // The first arg() call fills %1 to %3 in one pass, so a percent sign inside a provider or
        // model name is not taken for a placeholder. The two flags then fill %4 and %5 as 1 or 0.
        providers << QStringLiteral("%1/%2/%3/%4/%5")
                         .arg(p.provider, p.model, orDash(p.quota))
                         .arg(p.canAttach)
                         .arg(p.enabled);
    }
    // The time is turned to UTC before printing, so the expected text does not depend on the time
    // zone of the machine.
    return QStringList{b.id,
                       b.name,
                       orDash(b.description),
                       b.instruction,
                       b.createdAt ? b.createdAt->toUTC().toString(Qt::ISODate) : "-",
                       b.tone ? b.tone->join(',') : "-",
                       orDash(b.workingStyle),
                       b.providers ? providers.join(',') : "-"}
        .join('|');
}

// Prints the behaviour first, then the gem, then the usage per provider. Tone is a plain list
// here, so a missing one leaves an empty slot and not a dash: {"id":"b2"} gives "b2|-|-|-||-|".
QString botLine(const QJsonObject& json) {
    const BotBehaviorResponse r = BotBehaviorResponse::fromJson(json);
    const BotBehavior& b = r.botBehavior;
    QStringList quotas;
    for (const BotBehaviorProvider& p : r.providers) {
        quotas << QStringLiteral("%1:%2:%3:%4")
                      .arg(p.provider, orDash(p.quota))
                      .arg(p.used)
                      .arg(orDash(p.remaining));
    }
    return QStringList{
        b.id,
        orDash(b.name),
        b.profileType ? botProfileTypeName(*b.profileType) : "-",
        b.profile ? b.profile->url : "-",
        b.tone.join(','),
        r.gem ? r.gem->id + "/" + r.gem->periodKey + "/" + QString::number(r.gem->used) : "-",
        quotas.join(',')}
        .join('|');
}

// Writes each category as key:title:options, with the options as value=label. A category without
// options still ends in its colon, as in "working_style:Working Style:".
QString catalogueLine(const QJsonObject& json) {
    QStringList parts;
    for (const BotBehaviorCategory& c : BotBehaviorOptionsResponse::fromJson(json).categories) {
        QStringList options;
        for (const BotBehaviorOption& o : c.options) {
            options << o.value + "=" + o.label;
        }
        parts << c.key + ":" + c.title + ":" + options.join(',');
    }
    return parts.join('|');
}

// Only the presence of the time is printed, as "t" or "-", because the sample is a bare date whose
// instant would depend on the zone it is read in.
QString avatarLine(const QJsonObject& json) {
    const AiAvatar a = AiAvatar::fromJson(json);
    return a.id + "|" + a.name + "|" + a.url + "|" + (a.createdAt ? "t" : "-");
}

} // namespace

// Pins down where the readers are lenient and where they are strict. Absent members take defaults,
// but a missing id or a scalar of the wrong type fails the whole record. Lists differ: a
// behaviour's tone ["friendly",3,"formal"] drops the 3, while a bot's tone ["a",1] fails.
TEST(AiRecordsTest, ReadersTakeDefaultsSkipWhatTheyMayAndFailWholeOnAWrongType) {
    struct Case {
        const char* name;
        // One function type for the four helpers lets rows for different records share a table and
        // a loop.
        std::function<QString(const QJsonObject&)> read;
        const char* json;
        const char* expected; // "fails": the reader throws
    };
    // An empty provider object shows the defaults: "//-/0/1" is no provider, no model, no quota,
    // attaching off and enabled on. The time "soon" is read as absent while the number 1 fails. A
    // bot's profile given as text is ignored, yet a gem given as text fails. In the catalogue,
    // members that are not arrays are passed over, and empty parts of a key vanish from its title,
    // so "_step__by_" becomes "Step By".
    const Case cases[] = {
        {"behaviour, all members", behaviorLine,
         R"({"id":"g1","name":"Coach","description":"d","instruction":"Be kind","created_at":"2025-03-04T05:06:07Z",
             "tone":["friendly",3,"formal"],"working_style":"concise",
             "providers":[{"provider":"claude","model":"opus","quota":500,"can_attach":true,"enabled":false},"x"]})",
         "g1|Coach|d|Be kind|2025-03-04T05:06:07Z|friendly,formal|concise|claude/opus/500/1/0"},
        {"behaviour, only an id", behaviorLine, R"({"id":"g2"})", "g2||-||-|-|-|-"},
        {"behaviour, provider without flags", behaviorLine, R"({"id":"g3","providers":[{}]})",
         "g3||-||-|-|-|//-/0/1"},
        {"behaviour, tone as one text and providers as object", behaviorLine,
         R"({"id":"g4","tone":"friendly","providers":{"a":1}})", "g4||-||-|-|-|-"},
        {"behaviour, unreadable time", behaviorLine, R"({"id":"g5","created_at":"soon"})",
         "g5||-||-|-|-|-"},
        {"behaviour, numeric id", behaviorLine, R"({"id":5})", "fails"},
        {"behaviour, no id", behaviorLine, R"({"name":"x"})", "fails"},
        {"behaviour, name as number", behaviorLine, R"({"id":"g","name":1})", "fails"},
        {"behaviour, time as number", behaviorLine, R"({"id":"g","created_at":1})", "fails"},
        {"behaviour, quota as fraction", behaviorLine, R"({"id":"g","providers":[{"quota":1.5}]})",
         "fails"},

        {"bot reply, nested", botLine,
         R"({"bot_behavior":{"id":"b1","name":"Mya","profile_type":"avatar","profile":{"id":"a1","url":"u.svg"},"tone":["casual"]},
             "gem":{"id":"g1","period_key":"2025-02","used":12},
             "providers":[{"provider":"chatgpt","quota":100,"used":4,"remaining":96},7]})",
         "b1|Mya|avatar|u.svg|casual|g1/2025-02/12|chatgpt:100:4:96"},
        {"bot reply, behaviour at the top level", botLine, R"({"id":"b2"})", "b2|-|-|-||-|"},
        {"bot reply, profile as text and type in capitals", botLine,
         R"({"id":"b3","profile":"u.png","profile_type":"Avatar"})", "b3|-|-|-||-|"},
        {"bot reply, no id", botLine, R"({"bot_behavior":{"name":"x"}})", "fails"},
        {"bot reply, tone with a number", botLine, R"({"id":"b","tone":["a",1]})", "fails"},
        {"bot reply, gem without id", botLine, R"({"id":"b","gem":{"used":1}})", "fails"},
        {"bot reply, gem as text", botLine, R"({"id":"b","gem":"g"})", "fails"},

        {"catalogue, arrays only", catalogueLine,
         R"({"gender":[{"value":"male","label":"Male"}],"meta":{"a":1},"note":"n","working_style":[]})",
         "gender:Gender:male=Male|working_style:Working Style:"},
        {"catalogue, option that is not an object", catalogueLine,
         R"({"tone":[{"value":"a"},"b"]})", "fails"},
        {"catalogue, empty parts in a key", catalogueLine, R"({"_step__by_":[]})",
         "_step__by_:Step By:"},

        {"avatar", avatarLine,
         R"({"id":"a1","name":"Owl","url":"assets/owl.svg","created_at":"2025-01-01"})",
         "a1|Owl|assets/owl.svg|t"},
        {"avatar, no id", avatarLine, R"({"name":"Owl"})", "fails"},
        {"avatar, time as number", avatarLine, R"({"id":"a","created_at":3})", "fails"},
    };
    for (const Case& c : cases) {
        QString got;
        try {
            // Only JsonShapeError counts as an expected failure; an exception of another type
            // leaves the loop and fails the test.
            got = c.read(recordJson(c.json));
        } catch (const JsonShapeError&) {
            got = QStringLiteral("fails");
        }
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.name;
    }
}

// The key must be a year and a month joined by one dash. Month 13, month 00, a third part, letters
// or an empty key give no date.
TEST(AiRecordsTest, PeriodResetIsMidnightOfTheMonthsLastDay) {
    struct Case {
        const char* key;
        std::optional<QDate> expected;
    };
    const Case cases[] = {
        {"2024-02", QDate(2024, 2, 29)},  {"2025-02", QDate(2025, 2, 28)},
        {"2025-12", QDate(2025, 12, 31)}, {"2025-03", QDate(2025, 3, 31)},
        {"2025-13", std::nullopt},        {"2025-00", std::nullopt},
        {"2025", std::nullopt},           {"2025-1-1", std::nullopt},
        {"abc-01", std::nullopt},         {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QDateTime> reset =
            ActiveAiBehavior::parsePeriodResetDate(QString::fromLatin1(c.key));
        // Stops the test on a mismatch, so the dereference of c.expected below is reached only
        // when it holds a date.
        ASSERT_EQ(reset.has_value(), c.expected.has_value()) << c.key;
        if (reset) {
            EXPECT_EQ(reset->date(), *c.expected) << c.key;
            // Midnight here is the start of the last day: "2024-02" gives 29 February at 00:00
            // local time.
            EXPECT_EQ(reset->time(), QTime(0, 0)) << c.key;
            EXPECT_EQ(reset->timeSpec(), Qt::LocalTime) << c.key;
        }
    }
}

TEST(AiRecordsTest, EmojiTitlesQuotasAndPayloadEquality) {
    EXPECT_EQ(botBehaviorEmojiFor("male"), QString::fromUtf8("👦"));
    EXPECT_EQ(botBehaviorEmojiFor("professional"), QString::fromUtf8("🕵️"));
    // The lookup is case-sensitive, so "Male" gets the same fallback emoji as an empty key.
    EXPECT_EQ(botBehaviorEmojiFor("Male"), QString::fromUtf8("✨"));
    EXPECT_EQ(botBehaviorEmojiFor(""), QString::fromUtf8("✨"));
    EXPECT_EQ(BotBehaviorCategory::keyToTitle("step_by_step"), "Step By Step");

    // The value "small" appears twice to show that the first match wins, giving 100000 and not 5.
    const QList<QuotaOption> options{{"unlimited", std::nullopt}, {"small", 100000}, {"small", 5}};
    EXPECT_EQ(QuotaOptionListLookup::quotaFor(options, QString("small")), 100000);
    // An option without a limit and a value that is not in the list both give nullopt, so a caller
    // cannot tell them apart from the result alone.
    EXPECT_EQ(QuotaOptionListLookup::quotaFor(options, QString("unlimited")), std::nullopt);
    EXPECT_EQ(QuotaOptionListLookup::quotaFor(options, QString("none")), std::nullopt);
    EXPECT_EQ(QuotaOptionListLookup::quotaFor(options, std::nullopt), std::nullopt);
    EXPECT_EQ(QuotaOption::fromJson(recordJson(R"({"value":null})")),
              (QuotaOption{"", std::nullopt}));

    const AiBehaviorProviderPayload on{"claude", "opus", 100, true};
    const AiBehaviorProviderPayload off{"claude", "opus", 100, false};
    // The two payloads differ only in their enabled flag, which equality leaves out; the quota
    // does count, as the next check shows.
    EXPECT_EQ(on, off);
    EXPECT_NE(on, (AiBehaviorProviderPayload{"claude", "opus", std::nullopt, true}));
    // QJsonObject keeps its keys sorted, so the compact text can be compared as a whole. The flag
    // ignored by equality is still written.
    EXPECT_EQ(QJsonDocument(off.toJson()).toJson(QJsonDocument::Compact),
              R"({"enabled":false,"model":"opus","provider":"claude","quota":100})");
}

TEST(AiRecordsTest, ASessionWithoutTimesGetsTheTimeOfReadingWrittenBackInUtc) {
    // Taken before reading, with one millisecond of slack, as the lower bound for the time the
    // reader fills in.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    const ChatHistorySessionModel session = ChatHistorySessionModel::fromJson(recordJson(
        R"({"id":"s1","provider":"claude","is_deleted":false,"updated_at":"2025-05-06T07:08:09.5+02:00"})"));
    EXPECT_GE(session.createdAt, before);
    EXPECT_TRUE(session.sourceJson.contains("is_deleted"));
    const QJsonObject written = session.toJson();
    // 07:08:09.5 at two hours ahead of UTC is 05:08:09.500Z, written with three digits of
    // milliseconds.
    EXPECT_EQ(written.value("updated_at").toString(), "2025-05-06T05:08:09.500Z");
    // Compares instants and not texts, since createdAt may be in local time while the written form
    // is in UTC.
    EXPECT_EQ(
        json_fields::parseIsoDateTime(written.value("created_at").toString())->toMSecsSinceEpoch(),
        session.createdAt.toMSecsSinceEpoch());
    EXPECT_TRUE(written.value("created_at").toString().endsWith('Z'));
    EXPECT_EQ(written.value("llm_config_id").toString(), "");
}

TEST(AiProviderCatalogueTest, NamesIconsAddressesColoursAndMaskedKeys) {
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    struct Case {
        const char* key;
        const char* name;
        const char* localized;
        const char* icon;
        bool hasUrl;
        QRgb color;
    };
    // The last row uses a key without an entry of its own: the key itself serves as the name, with
    // a general icon, no address and the same colour as "superai". Colours are 0xAARRGGBB, so the
    // leading FF means fully opaque.
    const Case cases[] = {
        {"chatgpt", "ChatGPT", "ChatGPT", "assets/svgs/chatGPT.svg", true, 0xFF67A090},
        {"mimo", "Mimo", "Xiaomi MIMO", "assets/svgs/ai_mimo_icon.svg", true, 0xFF655E5A},
        {"superai", "Super AI", "Super AI", "assets/svgs/superai_icon.svg", false, 0xFF2437E0},
        {"ollama", "Tolvinex", "Tolvinex", "assets/svgs/tolvinex.svg", false, 0xFF2437E0},
        {"mistral", "mistral", "mistral", "assets/svgs/ai_api.svg", false, 0xFF2437E0},
    };
    for (const Case& c : cases) {
        const AiProvider p = AiProvider::fromKey(c.key);
        EXPECT_EQ(p.name, c.name) << c.key;
        EXPECT_EQ(AiProviderLabels::localizedName(en, c.key), c.localized) << c.key;
        EXPECT_EQ(AiProviderLabels::localizedName(my, c.key), c.localized) << c.key;
        EXPECT_EQ(p.icon, c.icon) << c.key;
        EXPECT_EQ(!p.url.isEmpty(), c.hasUrl) << c.key;
        if (c.hasUrl) {
            EXPECT_TRUE(p.url.startsWith("https://")) << c.key;
        }
        EXPECT_EQ(AiProviderLabels::brandColor(c.key), c.color) << c.key;
    }
    EXPECT_EQ(AiProviderLabels::modelsHeading(en, "chatgpt"), "ChatGPT models");
    EXPECT_EQ(AiProviderLabels::modelsHeading(my, "claude"), QString::fromUtf8("Claude မော်ဒယ်များ"));

    // The list is compared in order, so moving a default provider breaks this test just as adding
    // or removing one does.
    QStringList keys;
    for (const AiProvider& p : defaultAiProviders()) {
        keys << p.provider;
        EXPECT_FALSE(p.isConnected());
        EXPECT_TRUE(p.enabled);
    }
    EXPECT_EQ(keys, (QStringList{"chatgpt", "gemini", "claude", "deepseek", "mimo", "openrouter",
                                 "nvidia", "superai"}));

    // A key of eight characters is hidden completely, one bullet for each. At nine the mask
    // becomes 22 bullets plus the last five characters, so its length no longer matches that of
    // the key.
    const QString bullet(QChar(0x2022));
    AiProvider p = AiProvider::fromKey("claude");
    EXPECT_EQ(p.maskedApiKey(), "");
    p.apiKey = "";
    EXPECT_EQ(p.maskedApiKey(), "");
    p.apiKey = "12345678";
    EXPECT_EQ(p.maskedApiKey(), bullet.repeated(8));
    p.apiKey = "123456789";
    EXPECT_EQ(p.maskedApiKey(), bullet.repeated(22) + "56789");
}
