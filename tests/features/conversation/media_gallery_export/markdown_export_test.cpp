/*
 * Checks the Markdown export of a single chat message, from text conversion up to files on disk.
 * The first group calls the pure functions directly: document building against golden files, body
 * conversion and the identifier derived from the sender. The second group opens a conversation on
 * the fake backend, exports through the notifier and then looks at its state, its log lines and
 * the saved files. Those tests share one subscription, one replaceable save step and one virtual
 * clock, and they hold back server answers to catch an export half-way.
 */
#include "chat_state_fixture.h"

#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/presentation/providers/message_markdown_export_notifier.h"
#include "features/conversation/presentation/utils/message_markdown_export.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "utils/files/save_file_util.h"
#include "utils/format/date_time_context.h"

#include "framework/async/virtual_time_source.h"
#include "test_env_path.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <stdexcept>

namespace {

// ADD_FAILURE marks the test as failed but lets it go on, which is what a helper with a return
// value needs; the fatal ASSERT macros fit functions returning void. The caller then works with
// empty bytes.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

QString fixturePath(const QString& name) {
    return testEnvPath("MARKDOWN_EXPORT_FIXTURES_DIR") + QLatin1Char('/') + name;
}

// A message as the fixture describes it; a "delta" is stored as its JSON text.
ChatMessage fixtureMessage(const QString& name) {
    // An unreadable or malformed fixture gives an empty object, so the message is built with empty
    // fields and does not crash. For a missing file, fileBytes has already recorded the failure by
    // then.
    const QJsonObject json =
        QJsonDocument::fromJson(fileBytes(fixturePath(name + QStringLiteral(".json")))).object();
    ChatMessage message;
    message.id = QStringLiteral("m1");
    message.senderName = json.value("sender").toString();
    // Qt::ISODate takes a text without Z or an offset as the machine's local time. A fixture
    // lacking one would name different instants on machines in different zones, and its golden
    // file would match on some of them.
    message.createdAt = QDateTime::fromString(json.value("created_at").toString(), Qt::ISODate);
    // The presence of the key decides, not its content: a fixture with an empty "delta" array
    // yields the text "[]" and does not fall back to "content".
    message.content =
        json.contains("delta")
            ? QString::fromUtf8(
                  QJsonDocument(json.value("delta").toArray()).toJson(QJsonDocument::Compact))
            : json.value("content").toString();
    for (const QJsonValue& value : json.value("attachments").toArray()) {
        const QJsonObject a = value.toObject();
        Attachment attachment;
        attachment.type = AttachmentType::file;
        attachment.fileUrl = a.value("file_url").toString();
        // A fixture without "file_name" leaves the field at its default, so an attachment that has
        // no name can be told from one whose name was given as empty text.
        if (a.contains("file_name")) {
            attachment.fileName = a.value("file_name").toString();
        }
        message.attachments.append(attachment);
    }
    return message;
}

// The time zone set here is static and outlives a test. SetUp pins it to UTC so that dates in the
// documents do not depend on the machine, and TearDown removes the setting so that later tests are
// not affected.
class MarkdownDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { DateTimeContext::setTimeZone(QTimeZone::utc()); }
    void TearDown() override { DateTimeContext::setTimeZone(std::nullopt); }
};

// Each name stands for a pair in the fixtures folder: the .json file is the input message and the
// .md file the wanted document. A new case needs both files and an entry in the list. Comparing
// UTF-8 bytes also catches differences in line endings and trailing spaces.
TEST_F(MarkdownDocumentTest, DocumentsMatchTheirGoldenFilesByteForByte) {
    const char* const cases[] = {
        "plain_text_escaping", "delta_inline_and_paragraphs", "delta_lists_and_quotes",
        "delta_code_blocks",   "attachments_without_body",    "list_of_non_ops",
    };
    for (const char* name : cases) {
        const QString base = QString::fromLatin1(name);
        const QByteArray expected = fileBytes(fixturePath(base + QStringLiteral(".md")));
        const QByteArray actual =
            buildMessageMarkdown(QStringLiteral("Attachments"), fixtureMessage(base)).toUtf8();
        EXPECT_EQ(actual, expected) << name << "\n--- got:\n"
                                    << actual.toStdString() << "\n--- wanted:\n"
                                    << expected.toStdString();
    }
}

// One line feed inside a paragraph becomes a hard break, two spaces before the feed, while an
// empty line starts a new paragraph. The feed that closes the last line leaves no trace, so
// "Hello\nWorld\n" and "Hello\nWorld" give the same result. Bold on a lone space adds no
// asterisks, because there is no text to mark.
TEST_F(MarkdownDocumentTest, BodyLineBreaksAndParagraphs) {
    // In the raw strings \n stays a backslash and an n, which the JSON parser turns into a line
    // feed. In the ordinary string the escapes are real characters: that input is not JSON, so it
    // goes through as plain text, keeps its \r\n and loses the tab and space at the end.
    const struct {
        const char* content;
        const char* markdown;
    } cases[] = {
        {R"([{"insert":"Hello\nWorld\n"}])", "Hello  \nWorld"},
        {R"([{"insert":"Hello\n\nWorld\n"}])", "Hello\n\nWorld"},
        // A last line without its line feed still counts.
        {R"([{"insert":"Hello\nWorld"}])", "Hello  \nWorld"},
        {R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b\n"}])",
         "- a\n\nb"},
        {R"([{"insert":" ","attributes":{"bold":true}},{"insert":"x\n"}])", " x"},
        {"line one\r\nline two\t ", "line one\r\nline two"},
        {"", ""},
        {"[]", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deltaToMarkdown(QString::fromUtf8(c.content)), QString::fromUtf8(c.markdown))
            << c.content;
    }
}

// Characters that file names cannot hold, and control characters such as tab and line feed, become
// underscores; runs of spaces shrink to one and outer spaces go. In "  Ko   Ko \n" the line feed
// turns into "_" before the ends are trimmed, so the space in front of it survives. A sender with
// nothing left gives "message".
TEST_F(MarkdownDocumentTest, IdentifierRules) {
    // 49 + 1 + 10 = 60 characters. Cutting at 50 keeps the 49 letters and the space, and the
    // expected 49 show that the space left at the cut is trimmed as well.
    const QString sixty =
        QStringLiteral("A").repeated(49) + QStringLiteral(" ") + QStringLiteral("B").repeated(10);
    const struct {
        QString sender;
        QString identifier;
    } cases[] = {
        {sixty, QStringLiteral("A").repeated(49)},
        {QStringLiteral("C").repeated(50), QStringLiteral("C").repeated(50)},
        {"    ", "message"},
        {"", "message"},
        {"???", "___"},
        {"Ko\tKo", "Ko_Ko"},
        {"  Ko   Ko \n", "Ko Ko _"},
        {"a/b\\c:d*e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        // The saver, not the identifier, deals with number signs and dots.
        {"#ops.", "#ops."},
        {QString::fromUtf8("မောင် မောင်"), QString::fromUtf8("မောင် မောင်")},
    };
    for (const auto& c : cases) {
        ChatMessage message;
        message.senderName = c.sender;
        EXPECT_EQ(markdownExportIdentifier(message), c.identifier) << c.sender.toStdString();
    }
}

// The message list and the exporter are both looked up by this slug. Opening the conversation
// under another one would leave the exporter without its messages.
const QString kExportSlug = QStringLiteral("report-chat");

// The export over the conversation's real message list, the fake backend and the real file
// saver writing into a temporary home folder at a fixed clock.
class MarkdownExportTest : public ChatStateTest {
protected:
    void SetUp() override {
        // The override is queued before the base SetUp runs, so that whatever the base builds from
        // extraOverrides includes it.
        extraOverrides.push_back(
            messageMarkdownExportProvider.overrideWith([this](const QString& slug) {
                return std::make_unique<MessageMarkdownExportNotifier>(
                    slug, [this](QByteArray bytes, QString extension, QString identifier) {
                        // save_ is looked up when a save happens, not when the notifier is built.
                        // A test can therefore swap it between two exports on the same notifier,
                        // and an empty save_ means the real saver.
                        return save_ ? save_(std::move(bytes), std::move(extension),
                                             std::move(identifier))
                                     : SaveFileUtil::saveFileSilently(std::move(bytes),
                                                                      std::move(extension),
                                                                      std::move(identifier));
                    });
            }));
        ChatStateTest::SetUp();
        // The saver keeps this pointer in static state, so it reaches every save until it is
        // replaced.
        SaveFileUtil::setTimeSource(&clock_);
    }
    // clock_ dies with the fixture, so the saver must let go of it here or it would keep a
    // dangling pointer. The subscription is dropped before the base teardown because it was made
    // on the base's container.
    void TearDown() override {
        SaveFileUtil::setTimeSource(nullptr);
        watch_.reset();
        ChatStateTest::TearDown();
    }

    // The first call starts listening, which keeps the notifier alive between calls and records
    // its state changes in seen_. The reference belongs to the current notifier: after an
    // invalidate or a dropped subscription, call this again instead of keeping the old one.
    MessageMarkdownExportNotifier& exporter() {
        if (!watch_) {
            watch_.emplace(container->listen(
                messageMarkdownExportProvider(kExportSlug),
                [this](const MessageMarkdownExportState& s) { seen_.append(s); }));
        }
        return container->read(messageMarkdownExportProvider(kExportSlug));
    }
    // Reading the state goes through exporter(), so it subscribes and builds a notifier when there
    // is none. To check that the notifier is gone, ask container->exists instead.
    const MessageMarkdownExportState& state() { return exporter().state(); }

    // This has to match the folder the real saver chooses below the home folder. With a wrong path
    // savedFiles() would be empty, and the checks that nothing was written would pass without
    // proving anything.
    QString filesFolder() const {
        return dirs.home() + QStringLiteral("/Downloads/myVelmoraDownloads/Files");
    }
    // A folder that does not exist gives an empty list, so this also works before the first save.
    QStringList savedFiles() const {
        return QDir(filesFolder()).entryList(QDir::Files, QDir::Name);
    }

    MessageMarkdownExportNotifier::SaveOperation save_;
    QList<MessageMarkdownExportState> seen_;
    std::optional<ProviderSubscription> watch_;
    // 1 February 2025, 15:04 local time.
    VirtualTimeSource clock_{QDateTime(QDate(2025, 2, 1), QTime(15, 4, 10), Qt::LocalTime)};
};

TEST_F(MarkdownExportTest, TwoExportsInOneMinuteKeepTheFirstFileAndCountTheSecond) {
    QJsonObject row = chatRow("m1", 1);
    // The sender passes two steps on its way to the file name. The identifier turns the slash into
    // "_", giving "Ko #1 _ QA", and the saver then replaces the number sign, giving "Ko _1 _ QA".
    // The time 15:04 appears as 03-04, in twelve-hour form.
    row.insert("sender", "Ko #1 / QA");
    row.insert("message", "Report *body*");
    openSettled(kExportSlug, QJsonArray{row});

    finish(exporter().exportMessage(QStringLiteral("Attachments"), QStringLiteral("m1")));
    EXPECT_TRUE(state().justSaved);
    EXPECT_EQ(state().exportingMessageId, std::nullopt);
    EXPECT_EQ(state().failure, std::nullopt);
    ASSERT_EQ(savedFiles(), QStringList{"Ko _1 _ QA 01-02-2025 03-04.md"});
    const QByteArray first = fileBytes(filesFolder() + "/Ko _1 _ QA 01-02-2025 03-04.md");
    // Inside the document the sender keeps its own characters, unlike in the file name. The three
    // escaped bytes are an em dash in UTF-8.
    EXPECT_TRUE(first.startsWith("**Ko #1 / QA** \xE2\x80\x94 ")) << first.toStdString();
    // The body is plain text, so its asterisks are escaped and stay visible instead of turning
    // into emphasis.
    EXPECT_TRUE(first.endsWith("\n---\n\nReport \\*body\\*\n")) << first.toStdString();
    // The logged count is in QString characters, not bytes: the em dash counts as one here but
    // takes three bytes in the file.
    EXPECT_EQ(h.logLines("MessageMarkdownExportNotifier: Exported message m1"),
              QStringList{QStringLiteral("MessageMarkdownExportNotifier: Exported message m1 as "
                                         "Markdown (%1 chars, conversation: report-chat)")
                              .arg(QString::fromUtf8(first).size())});

    exporter().acknowledgeResult();
    EXPECT_EQ(state(), MessageMarkdownExportState{});
    // 40 seconds take the clock from 15:04:10 to 15:04:50. The minute is the same, so the second
    // export asks for a name that is already taken.
    clock_.advance(40 * 1000);
    finish(exporter().exportMessage(QStringLiteral("Attachments"), QStringLiteral("m1")));
    EXPECT_TRUE(state().justSaved);
    // The numbered file comes first because a space sorts before a dot.
    EXPECT_EQ(savedFiles(), (QStringList{"Ko _1 _ QA 01-02-2025 03-04 (1).md",
                                         "Ko _1 _ QA 01-02-2025 03-04.md"}));
    EXPECT_EQ(fileBytes(filesFolder() + "/Ko _1 _ QA 01-02-2025 03-04.md"), first);
    EXPECT_EQ(fileBytes(filesFolder() + "/Ko _1 _ QA 01-02-2025 03-04 (1).md"), first);
}

TEST_F(MarkdownExportTest, FailuresWaitInTheStateUntilAcknowledged) {
    openSettled(kExportSlug, QJsonArray{chatRow("m1", 1)});
    // An empty save leaves the real saver in place, which the first case does not reach because
    // its message is not in the list. unexpectedErrors counts the extra log line that belongs to a
    // thrown exception; a saver that returns false is an ordinary failure and adds none.
    const struct {
        const char* name;
        const char* messageId;
        MessageMarkdownExportNotifier::SaveOperation save;
        MessageMarkdownExportFailure failure;
        int unexpectedErrors;
    } cases[] = {
        {"not loaded", "absent", {}, MessageMarkdownExportFailure::contentUnavailable, 0},
        {"saver says no", "m1",
         [](QByteArray, QString, QString) -> QCoro::Task<bool> { co_return false; },
         MessageMarkdownExportFailure::writeFailed, 0},
        {"saver throws", "m1",
         [](QByteArray, QString, QString) -> QCoro::Task<bool> {
             // The co_return below makes this lambda a coroutine. The exception therefore travels
             // in the task and comes out when the task is awaited, not at the call itself.
             throw std::runtime_error("disk gone");
             co_return true;
         },
         MessageMarkdownExportFailure::writeFailed, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        save_ = c.save;
        finish(exporter().exportMessage(QStringLiteral("Attachments"),
                                        QString::fromLatin1(c.messageId)));
        EXPECT_EQ(state().failure, c.failure);
        EXPECT_FALSE(state().justSaved);
        EXPECT_EQ(state().exportingMessageId, std::nullopt);
        EXPECT_EQ(h.countLog(QStringLiteral("MessageMarkdownExportNotifier: Markdown export "
                                            "failed for %1: %2")
                                 .arg(QString::fromLatin1(c.messageId),
                                      messageMarkdownExportFailureName(c.failure))),
                  1);
        EXPECT_EQ(h.logLines(QStringLiteral("MessageMarkdownExportNotifier: Unexpected error "
                                            "exporting message m1 as Markdown"))
                      .size(),
                  c.unexpectedErrors);
        // The failure stays in the state until this call. Clearing it, and the log below, gives
        // the next case an idle start and its own line counts.
        exporter().acknowledgeResult();
        EXPECT_EQ(state(), MessageMarkdownExportState{});
        h.log.lines.clear();
    }
    EXPECT_TRUE(savedFiles().isEmpty());
}

TEST_F(MarkdownExportTest, ATruncatedBodyIsFetchedWholeAndASecondRequestMeanwhileIsIgnored) {
    QJsonObject cut = chatRow("m1", 1);
    cut.insert("message", "The first part");
    cut.insert("see_more", true);
    openSettled(kExportSlug, QJsonArray{cut, chatRow("m2", 2)});
    // The answer is held back so that the export stays in its fetching stage while the test sends
    // a second request.
    hold("GET", "/message/m1/see-more");

    // The heading comes from the screen in the user's language; the file is UTF-8.
    const AppLocalizationsMy my;
    QCoro::Task<void> running = exporter().exportMessage(
        my.conversationTexts().markdown_export_attachments_heading(), QStringLiteral("m1"));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    EXPECT_EQ(state().exportingMessageId, "m1");
    // The refused request ends at once and leaves the running export's id in place. Message m2 is
    // not cut, so an accepted request would have saved a file without any fetch; the single file
    // counted later rules that out.
    finish(exporter().exportMessage(QStringLiteral("Attachments"), QStringLiteral("m2")));
    EXPECT_EQ(state().exportingMessageId, "m1");

    QJsonObject full = chatRow("m1", 1);
    full.insert("message", "The first part and the rest");
    // The row in the list has no attachment. Finding one in the file proves that the document was
    // built from the fetched message and not from the copy that was loaded first.
    full.insert("attachments", QJsonArray{QJsonObject{{"id", "f1"},
                                                      {"data_type", "file"},
                                                      {"file_url", "https://cdn.test/a.pdf"},
                                                      {"file_name", "a.pdf"}}});
    release(0, 200, QJsonObject{{"data", full}});
    finish(std::move(running));
    EXPECT_TRUE(state().justSaved);
    ASSERT_EQ(savedFiles().size(), 1);
    EXPECT_TRUE(fileBytes(filesFolder() + "/" + savedFiles().first())
                    .endsWith(QStringLiteral("\n\nThe first part and the rest\n\n**%1**\n\n- "
                                             "[a.pdf](https://cdn.test/a.pdf)\n")
                                  .arg(my.conversationTexts().markdown_export_attachments_heading())
                                  .toUtf8()));
    EXPECT_EQ(requests("/message/m2/see-more"), 0);
}

// A failed fetch is reported by the message list, whose state carries the error. The exporter goes
// back to idle without a failure of its own, so the same problem is not shown twice.
TEST_F(MarkdownExportTest, AFailedFullBodyFetchEndsWithoutAFileOrAFailure) {
    QJsonObject cut = chatRow("m1", 1);
    cut.insert("see_more", true);
    MessageNotifier& list = openSettled(kExportSlug, QJsonArray{cut});
    h.backend.onJson("GET", "/message/m1/see-more", 500, QJsonObject{{"message", "Server down"}});

    finish(exporter().exportMessage(QStringLiteral("Attachments"), QStringLiteral("m1")));

    EXPECT_EQ(state(), MessageMarkdownExportState{});
    // The screen saw the export start and end, nothing else.
    ASSERT_EQ(seen_.size(), 2);
    EXPECT_EQ(seen_.first().exportingMessageId, "m1");
    EXPECT_TRUE(list.state().error.has_value());
    EXPECT_TRUE(savedFiles().isEmpty());
}

// Two ways to lose the notifier during a fetch: its last listener leaves, or the provider is
// invalidated while still being listened to. In both, the late answer must not lead to a file or
// touch the state of a newer notifier.
TEST_F(MarkdownExportTest, AnExportWhoseScreenWentAwayOrWasRebuiltWritesNothing) {
    QJsonObject cut = chatRow("m1", 1);
    cut.insert("see_more", true);
    openSettled(kExportSlug, QJsonArray{cut});
    hold("GET", "/message/m1/see-more");
    QCoro::Task<void> running =
        exporter().exportMessage(QStringLiteral("Attachments"), QStringLiteral("m1"));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));

    // Without a listener the notifier is let go, but not at once: the clock has to move and the
    // pending events have to run first.
    watch_.reset();
    h.advance(1);
    drainEvents();
    ASSERT_FALSE(container->exists(messageMarkdownExportProvider(kExportSlug)));
    release(0, 200, QJsonObject{{"data", chatRow("m1", 1)}});
    finish(std::move(running));
    EXPECT_TRUE(savedFiles().isEmpty());
    EXPECT_TRUE(h.logLines("MessageMarkdownExportNotifier:").isEmpty());

    // A rebuild in the middle of an export: the new state stays idle and takes a new request.
    QJsonObject cutAgain = chatRow("m1", 1);
    cutAgain.insert("see_more", true);
    // The row is put back to a cut one, so that the next export needs a fetch that can be held
    // again.
    container->read(messageListProvider(kExportSlug))
        .notifier()
        .updateMessageLocally(ChatMessageModel::fromJson(cutAgain));
    QCoro::Task<void> before =
        exporter().exportMessage(QStringLiteral("Attachments"), QStringLiteral("m1"));
    // Released requests still count, so the second one brings the number to 2 and is answered
    // under index 1.
    ASSERT_TRUE(until([&] { return heldCount() == 2; }));
    container->invalidate(messageMarkdownExportProvider(kExportSlug));
    EXPECT_EQ(state(), MessageMarkdownExportState{});
    release(1, 200, QJsonObject{{"data", chatRow("m1", 1)}});
    finish(std::move(before));
    EXPECT_EQ(state(), MessageMarkdownExportState{});
    EXPECT_TRUE(savedFiles().isEmpty());
    // No third answer is released, so this export has to complete without fetching the body again.
    finish(exporter().exportMessage(QStringLiteral("Attachments"), QStringLiteral("m1")));
    EXPECT_TRUE(state().justSaved);
    EXPECT_EQ(savedFiles().size(), 1);
}

} // namespace
