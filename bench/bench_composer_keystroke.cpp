// The composer's per-keystroke work in a 1280 × 800 offscreen window, against the fake
// backend on loopback: a message under edit of 4,000 characters holding 40 member chips,
// with the "@" and "#" pickers open and filtering 2,000 members and 2,000 keywords. One
// keystroke is a value of the field through its controller and everything that follows it
// (line count, both pickers, the link-preview feed, the edit-dirty test with its
// extraction, the typing check). Also: the spell check of that field, and the extraction
// of an expanded document of 500 operations holding 50 mention embeds.

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
// The actions header (for the send record) includes the bubble's, whose inline accessors
// need these full types.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "core/socket/reverb_providers.h"
#include "features/ai_mention/data/datasources/ai_mention_remote_datasource.h"
#include "features/ai_mention/data/datasources/mentionable_keywords_local_data_source.h"
#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/domain/company.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/data/datasources/conversation_remote_data_source.h"
#include "features/conversation/data/datasources/mentionable_users_local_data_source.h"
#include "features/conversation/data/datasources/message_draft_remote_data_source.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/offered/message_input_widget.h"
#include "features/conversation/presentation/providers/mention_input_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "socket_harness.h"
#include "utils/shared_pref_utils.h"
#include "utils/spell/spell_checker_provider.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The backend's paths, the composer's parameters and the picker key are all built from this slug;
// they must agree, or the pickers would ask for a list the backend does not serve.
const QString kComposerBenchSlug = QStringLiteral("bench-composer");
// Also the number of keywords, so both pickers filter lists of the same length.
constexpr int kComposerBenchMembers = 2000;
constexpr int kComposerBenchChips = 40;
constexpr int kComposerBenchChars = 4000;

class ComposerBenchSession final : public SessionNotifier {
public:
    // Takes the session by value and keeps it, so `build` can return the same ready state each
    // time it is called, without a login.
    explicit ComposerBenchSession(SessionState state) : state_(std::move(state)) {}

protected:
    SessionState build(Ref&) override { return state_; }

private:
    SessionState state_;
};

// An empty result means the task did not end within the limit. It is turned into an exception, so
// a setup step that hangs stops the program instead of leaving a half-built bench to be measured.
template <class T> auto composerBenchFinish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 120000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

// Makes up to five short passes, because handling one event can post another, such as a layout
// request followed by a paint. It waits for no particular result; `composerBenchWait` does that.
void composerBenchDrain() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Takes a copy, so the caller's samples keep their order. For an even count it returns the upper
// of the two middle values: with 400 samples, the one at index 200. The list must not be empty, or
// `at` throws.
double composerBenchMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Content that fills the field with 4,000 characters, 40 of them member chips spread
// through it (a token stands in the field as one character).
QString composerBenchContent() {
    QString text;
    int fieldLength = 0;
    int chip = 0;
    const QString filler = QStringLiteral("a line of ordinary chat text, written quickly ");
    // The filler is 46 characters, so the loop stops at 40 x 2 + 85 x 46 = 3,990 by its own count,
    // within 20 of the target or just past it.
    while (fieldLength < kComposerBenchChars - 20) {
        // Chip n is due once the field has reached n x 100 characters. Chip 1 waits for 100 and
        // lands at 140, after the first chip's 2 and three fillers of 46. The last, due at 3,900,
        // lands at 3,942, before the loop ends.
        if (chip < kComposerBenchChips && fieldLength >= chip * (kComposerBenchChars / 40)) {
            // Both places in the pattern take the same number, so name and id belong to one
            // member: chip 2 becomes member 74. The step of 37 spreads the chips over the list,
            // and the 40 numbers are distinct, from 0 to 1443.
            text += QStringLiteral("@[Member %1](u%1) ").arg(chip * 37 % kComposerBenchMembers);
            // Counts the chip's one character and the space after it, not the length of the raw
            // token, because the target is the length of the field and not of the message.
            fieldLength += 2;
            ++chip;
            continue;
        }
        text += filler;
        fieldLength += int(filler.size());
    }
    return text;
}

// 500 operations: text runs, some bold, and 50 member tokens as their own inserts.
QString composerBenchRichContent() {
    QJsonArray ops;
    // Each pass appends one operation, so i runs from 0 to 498 and the closing newline makes 500.
    for (int i = 0; ops.size() < 499; ++i) {
        // Picks i = 4, 13, 22 and so on to 445, which is 50 tokens; at 454 the quotient reaches 50
        // and the rule stops. These indices leave a remainder of 1 when divided by three, so a
        // token replaces a plain run and never a bold one.
        if (i % 9 == 4 && i / 9 < 50) {
            ops.append(QJsonObject{{"insert", QStringLiteral("@[Member %1](u%1)").arg(i)}});
        } else if (i % 3 == 0) {
            ops.append(QJsonObject{{"insert", QStringLiteral("bold words %1 ").arg(i)},
                                   {"attributes", QJsonObject{{"bold", true}}}});
        } else {
            ops.append(QJsonObject{{"insert", QStringLiteral("plain words of line %1\n").arg(i)}});
        }
    }
    // A document in this operation format ends with a newline, so the last operation supplies it.
    ops.append(QJsonObject{{"insert", "\n"}});
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// The declaration order is the lifetime order. The container dies before the API service, the
// database and the harness, because the sources it holds refer to the service and its clock
// belongs to the harness. The temporary directory outlives them, since the preferences and the
// database have their files in it.
struct ComposerBench {
    QTemporaryDir dir;
    SocketHarness h;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<BaseAPIService> api;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    RichTextController richText;

    ComposerBench() {
        prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
        composerBenchFinish(prefs->init());
        // Publishes these preferences as the process-wide instance for code that does not get them
        // passed in. The destructor takes them back, so only one bench should exist at a time.
        SharedPrefUtils::setInstance(prefs);
        db = std::make_shared<AppDatabase>(
            openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
        BaseAPIService::Config config;
        config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
        config.versionName = QStringLiteral("1.0.0");
        config.links = h.links;
        // The service, the message and conversation sources and the container share the harness's
        // clock, so they agree on the time.
        config.timeSource = &h.time;
        api = std::make_unique<BaseAPIService>(h.backend.httpBaseUrl(), config);
        SessionState session;
        session.token = QStringLiteral("t");
        session.user = User{.id = QStringLiteral("u1"), .name = QStringLiteral("Aye")};
        Company company;
        company.id = QStringLiteral("co1");
        // Returns the bound it is given, so the two remote sources that take it get the same
        // number for the same bound in every run.
        const auto noDraw = [](std::int64_t max) { return max; };
        std::vector<ProviderOverride> overrides{
            sessionProvider.overrideWith(
                [session] { return std::make_unique<ComposerBenchSession>(session); }),
            currentCompanyProvider.overrideWithValue(std::optional(company)),
            messageRemoteDataSourceProvider.overrideWithValue(
                std::make_shared<MessageRemoteDataSourceImpl>(*api, h.time, noDraw)),
            conversationRemoteDataSourceProvider.overrideWithValue(
                std::make_shared<ConversationRemoteDataSourceImpl>(*api, h.time, noDraw)),
            messageDraftRemoteDataSourceProvider.overrideWithValue(
                std::make_shared<MessageDraftRemoteDataSourceImpl>(*api)),
            messageLocalDataSourceProvider.overrideWithValue(
                std::make_shared<MessageLocalDataSource>(db->cachedMessagesDao(),
                                                         db->pendingMessagesDao(), prefs, &h.time)),
            mentionableUsersLocalDataSourceProvider.overrideWithValue(
                std::make_shared<MentionableUsersLocalDataSource>(db->cachedMentionableUsersDao(),
                                                                  prefs)),
            pinnedMessagesLocalDataSourceProvider.overrideWithValue(
                std::make_shared<PinnedMessagesLocalDataSource>(db->cachedPinnedMessagesDao())),
            conversationLocalDataSourceProvider.overrideWithValue(
                std::make_shared<ConversationLocalDataSource>(db->cachedConversationsDao(), prefs)),
            reverbServiceProvider.overrideWithValue(h.service),
            attachmentAutoDownloadServiceProvider.overrideWithValue(nullptr),
            // The composer watches its attachment queue; nothing here uploads.
            uploadFileUseCaseProvider.overrideWithValue(nullptr),
            // The keywords come from the backend's full list into the real cache.
            aiMentionRemoteDatasourceProvider.overrideWithValue(
                std::make_shared<AiMentionRemoteDatasource>(*api)),
            mentionableKeywordsLocalDataSourceProvider.overrideWithValue(
                std::make_shared<MentionableKeywordsLocalDataSource>(
                    db->cachedMentionableKeywordsDao(), prefs)),
        };
        // The container is built before the replies below are registered. That is in order because
        // the composer, which asks for them, is only created in `main` once this constructor has
        // returned.
        container = std::make_unique<ProviderContainer>(std::move(overrides), &h.time);
        QJsonArray members;
        for (int i = 0; i < kComposerBenchMembers; ++i) {
            // The ids have the form the chips use, "u" and a number below 2,000, so each chip in
            // the message names a member of this list.
            members.append(QJsonObject{{"id", QStringLiteral("u%1").arg(i)},
                                       {"name", QStringLiteral("Member %1").arg(i)},
                                       {"email", QStringLiteral("member%1@example.test").arg(i)},
                                       {"updated_at", "2024-05-01T09:00:00Z"}});
        }
        const QString path =
            QStringLiteral("/conversation/%1/mentionable-users").arg(kComposerBenchSlug);
        h.backend.onJson("GET", path, 200, QJsonObject{{"data", members}});
        QJsonArray keywords;
        for (int i = 0; i < kComposerBenchMembers; ++i) {
            keywords.append(QJsonObject{{"id", QStringLiteral("k%1").arg(i)},
                                        {"name", QStringLiteral("Keyword %1").arg(i)},
                                        {"updated_at", "2024-05-01T09:00:00Z"}});
        }
        h.backend.onJson("GET", "/mentionable-keywords", 200, QJsonObject{{"data", keywords}});
        // The check reports nothing to sync, and its latest time equals the stamp on the members,
        // so the answer fits the list served above.
        h.backend.onJson("GET", path + "/check", 200,
                         QJsonObject{{"need_to_sync", false},
                                     {"reset", false},
                                     {"latest_updated_at", "2024-05-01T09:00:00Z"}});
        h.backend.onJson("GET", "/message/check", 200,
                         QJsonObject{{"data", QJsonObject{{"need_to_sync", false}}}});
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        new QVBoxLayout(window.get());
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->show();
    }
    ~ComposerBench() {
        // The window goes first and takes a composer still inside it along, which covers the early
        // returns of `main`. The container and the rich text controller the composer uses are
        // still alive at that point.
        window.reset();
        // Gives work that was under way when the window closed a chance to finish while the
        // container and the backend still exist.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        SharedPrefUtils::setInstance(nullptr);
    }
};

// Tests the condition before handling events, so one that already holds costs nothing. Otherwise
// it keeps the event loop turning, which the replies and the database worker need to deliver their
// results, and gives up after 30 seconds.
bool composerBenchWait(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (timer.elapsed() > 30000) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is built, so this has to be set before
    // that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Drops Qt's log messages, which leaves the measured figures and this program's own errors,
    // written with `printf` and `fprintf`, as the output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    ComposerBench bench;
    MessageInputParams params =
        chatPageComposerParams(kComposerBenchSlug, QStringLiteral("c1"), QStringLiteral("group"),
                               false, &bench.richText, std::nullopt, [](MessageInputSend) {});
    // The window is the parent and owns the composer, but the ordinary path deletes it at the end
    // of `main`, before the bench is taken down.
    auto* composer =
        new MessageInputWidget(*bench.container, std::move(params), bench.window.get());
    bench.window->layout()->addWidget(composer);
    composer->show();
    composerBenchDrain();

    // The message under edit, then "@" and "#" words at the end so both pickers filter.
    ChatMessage message;
    message.id = QStringLiteral("m1");
    message.content = composerBenchContent();
    // Starts a real edit rather than a new message, so the keystrokes below also pay for comparing
    // the text with the message that was loaded.
    composer->loadContentForEdit(message);
    MentionTextEditingController* field = composer->textController();
    // Sets text and selection in one value, with the caret collapsed at the end, so the word just
    // appended is the one being typed.
    const auto setText = [&](const QString& text) {
        TextEditingValue value;
        value.text = text;
        value.selectionBase = value.selectionExtent = text.size();
        field->setValue(value);
    };
    // The waits below look up the pickers' state under this key. It has to be the key the composer
    // uses; with another one they would watch a picker that never opens and run into their
    // timeout.
    const MentionPickerKey pickerKey{QStringLiteral("chat_input"), kComposerBenchSlug};
    setText(field->text() + QStringLiteral(" #keyw"));
    // An open picker may still be loading, and a loaded one may have no match, so all three
    // conditions are needed before a keystroke has a full list to filter.
    if (!composerBenchWait([&] {
            const auto& s =
                bench.container->read(keywordMentionInputNotifierProvider(pickerKey)).state();
            return s.isOpen && !s.isLoading && !s.filtered.isEmpty();
        })) {
        std::fprintf(stderr, "the keyword picker did not load\n");
        return 1;
    }
    // Added second, so the caret ends in the "@" word and the keys measured below extend that one.
    // The "#" word stays in the text before it.
    setText(field->text() + QStringLiteral(" @memb"));
    if (!composerBenchWait([&] {
            const auto& s = bench.container->read(mentionInputNotifierProvider(pickerKey)).state();
            return s.isOpen && !s.isLoading && !s.filtered.isEmpty();
        })) {
        std::fprintf(stderr, "the member picker did not load\n");
        return 1;
    }
    composerBenchDrain();
    std::printf("field: %lld characters, %lld chips\n",
                static_cast<long long>(field->text().size()),
                static_cast<long long>(field->mentions().size()));

    // 1. Keystrokes into the field: a digit typed, then taken back with Backspace, each
    // with its whole chain. The member picker stays open on the "@memb…" word while the
    // keyword picker is fed too.
    std::vector<double> keyMs;
    QWidget* input = composer->field();
    input->setFocus();
    for (int run = 0; run < 400; ++run) {
        const bool typing = run % 2 == 0;
        const QString digit = QString::number(run % 10);
        // Even runs type 0, 2, 4, 6 or 8 and odd runs delete it again, so the field swings between
        // "@memb" and, for example, "@memb2". It neither grows nor shrinks over the 400 keys.
        // Backspace carries no text.
        QKeyEvent press(QEvent::KeyPress, typing ? Qt::Key_0 + run % 10 : Qt::Key_Backspace,
                        Qt::NoModifier, typing ? digit : QString());
        QElapsedTimer timer;
        timer.start();
        // `sendEvent` returns only after the event has been handled, so the work done directly in
        // response falls inside the timer. Work the handlers post for later does not.
        QApplication::sendEvent(input, &press);
        keyMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Lets posted events run on every 50th key, after its time has been recorded, so they do
        // not pile up over the whole run and are not charged to a key.
        if (run % 50 == 0) {
            // The timers the keystrokes started (spelling, link preview) do not run here.
            QCoreApplication::processEvents();
        }
    }
    const auto& memberState =
        bench.container->read(mentionInputNotifierProvider(pickerKey)).state();
    std::printf("keystroke into the composer: median %.3f ms, worst %.3f ms over %zu keys (members "
                "shown %lld, dirty %d)\n",
                composerBenchMedian(keyMs), *std::max_element(keyMs.begin(), keyMs.end()),
                keyMs.size(), static_cast<long long>(memberState.filtered.size()),
                int(composer->isEditDirty()));

    // The same keys into a bare field of the same width holding the same text and chips:
    // what the text box itself costs. The rest of a keystroke is the composer's chain.
    std::vector<double> bareMs;
    {
        // The controller is declared before the field that points to it, so it is destroyed after
        // it. The inner block ends both before the spell check is measured.
        MentionTextEditingController bareController;
        MentionTextField bare(&bareController, nullptr);
        bare.setLineRange(1, 4);
        bare.resize(composer->field()->size());
        bare.show();
        // The field's text holds one placeholder character for each chip. Expanding it restores
        // the raw tokens, from which the bare controller builds the same chips; copying the plain
        // text would lose them.
        bareController.seedFromRaw(field->expandMentionPlaceholders(field->text()));
        composerBenchDrain();
        bare.setFocus();
        for (int run = 0; run < 400; ++run) {
            const bool typing = run % 2 == 0;
            const QString digit = QString::number(run % 10);
            QKeyEvent press(QEvent::KeyPress, typing ? Qt::Key_0 + run % 10 : Qt::Key_Backspace,
                            Qt::NoModifier, typing ? digit : QString());
            QElapsedTimer timer;
            timer.start();
            QApplication::sendEvent(&bare, &press);
            bareMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    // The last figure is the difference of two medians. The two loops run one after the other, so
    // their samples cannot be paired key by key.
    std::printf("keystroke into a bare field: median %.3f ms; the composer's chain: %.3f ms\n",
                composerBenchMedian(bareMs),
                composerBenchMedian(keyMs) - composerBenchMedian(bareMs));

    // 2. The spell check of that field.
    bench.container->read(spellCheckerProvider);
    // The word list loads asynchronously, so the wait keeps its loading out of the first sample.
    if (!composerBenchWait(
            [&] { return bench.container->read(spellCheckerProvider).state().hasValue(); })) {
        std::fprintf(stderr, "the word list did not load\n");
        return 1;
    }
    std::vector<double> spellMs;
    for (int run = 0; run < 50; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Called directly instead of through the delay that follows typing, so each of the 50
        // samples is one full check of the same text.
        composer->runSpellCheck();
        spellMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("spell check of the field: median %.3f ms (%lld words underlined)\n",
                composerBenchMedian(spellMs),
                static_cast<long long>(composer->misspelledRanges().size()));

    // 3. Extraction of an expanded document of 500 operations with 50 mention embeds.
    composer->clearInputsForEdit();
    // The field was emptied just before, so the document loads without the chips and picker words
    // of the earlier parts.
    composer->seedContentFromRaw(composerBenchRichContent(), false);
    // Makes sure the operations opened the expanded editor; otherwise the loop below would time
    // the extraction of the compact field.
    if (!composer->isExpanded()) {
        std::fprintf(stderr, "the rich content did not load\n");
        return 1;
    }
    std::vector<double> extractMs;
    qsizetype length = 0;
    for (int run = 0; run < 100; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The length is kept and printed, so the extracted text is used and the figure shows how
        // much was extracted.
        length = composer->extractRawText().size();
        extractMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("extraction of 500 operations with 50 embeds: median %.3f ms (%lld characters)\n",
                composerBenchMedian(extractMs), static_cast<long long>(length));
    // The composer refers to the container and to the bench's rich text controller, so it is
    // deleted while both exist. Deleting it also removes it from the window, which will not delete
    // it again.
    delete composer;
    return 0;
}
