/*
 * Drives the canvas notifier through a provider container and checks what edits, imports and
 * exports do to the cards, the links, the save flags and the dev log. The fixture installs a
 * scripted picker, and a test arranges its answer before it imports. Edits are plain calls, while
 * importing from a file and exporting are coroutines that runTask completes before the checks. Ids
 * carry much of the proof: cards are numbered n1, n2 and links c1, c2, so a gap shows a number
 * that was used up. The last test swaps the container to show what goes with it.
 */
#include "dev_log_capture.h"
#include "features/business_infra/domain/markdown/business_infra_markdown.h"
#include "features/business_infra/presentation/providers/business_infra_providers.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "test_dirs.h"
#include "utils/files/file_picker.h"
#include "utils/files/save_file_util.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Picks what a test set, and remembers the extensions it was asked for.
class ScriptedPicker final : public FilePicker {
public:
    QCoro::Task<QStringList> pickSingleImage() override { co_return QStringList{}; }
    QCoro::Task<QList<PickedFile>> pickFiles(QStringList extensions) override {
        // Recorded before the failure check, so the request is known even for a pick that throws.
        asked = extensions;
        // Thrown inside a coroutine, the error is kept in the task and reaches the caller when it
        // awaits the result.
        if (fail) {
            throw std::runtime_error("picker broke");
        }
        // Hands out a copy, so the same pick is repeated on each call until a test changes the
        // list.
        co_return picked;
    }
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString, QString, QString) override {
        co_return std::nullopt;
    }

    QList<PickedFile> picked;
    QStringList asked;
    bool fail = false;
};

// The id stays at its default, because insertCard hands out the id itself.
BusinessCard named(const QString& name) {
    BusinessCard card;
    card.name = name;
    card.owner = QStringLiteral("owner");
    return card;
}

class BusinessInfraNotifierTest : public ::testing::Test {
protected:
    void SetUp() override { FilePicker::install(picker_); }
    // The installation is static and would outlast the fixture, so this test's picker is withdrawn
    // before the next test starts.
    void TearDown() override { FilePicker::install(nullptr); }

    // Reads from the container on each call, so the helpers follow a test that replaces
    // container_. A reference kept from here must not be used after such a replacement.
    BusinessInfraNotifier& canvas() { return container_->read(businessInfraProvider); }
    QStringList cardIds() {
        QStringList ids;
        for (const BusinessCard& c : canvas().state().cards) {
            ids << c.id;
        }
        return ids;
    }
    // Packs id, source and target into one string, as in c2:n2>n3, so a single comparison covers
    // numbering, direction and order.
    QStringList linkIds() {
        QStringList ids;
        for (const BusinessConnection& c : canvas().state().connections) {
            ids << c.id + QLatin1Char(':') + c.fromId + QStringLiteral(">") + c.toId;
        }
        return ids;
    }
    // A file the picker hands over.
    void pickFile(const QByteArray& bytes) {
        const QString path = dirs_.filePath(QStringLiteral("picked.md"));
        QFile file(path);
        // A failed assertion leaves this helper alone and not the calling test, and picked then
        // keeps its former value.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The bytes may stay buffered until the QFile is destroyed at the end of this helper,
        // which comes before any import reads the path.
        file.write(bytes);
        picker_->picked = {PickedFile{path, QStringLiteral("picked.md"), bytes.size()}};
    }
    QStringList exportedFiles() const {
        // QDir gives an empty list for a folder that does not exist, so this also works before the
        // first export.
        return QDir(SaveFileUtil::baseFolder() + QStringLiteral("/myVelmoraDownloads/Files"))
            .entryList({QStringLiteral("business-infra-canvas*.md")}, QDir::Files, QDir::Name);
    }

    // Declared first and so destroyed last, after the container and the picker that may still
    // refer to its paths.
    TestDirs dirs_;
    std::shared_ptr<ScriptedPicker> picker_ = std::make_shared<ScriptedPicker>();
    // Held by pointer so that a test can end one session and start another. Each test gets its own
    // fixture, which is why numbering starts at n1 every time.
    std::unique_ptr<ProviderContainer> container_ = std::make_unique<ProviderContainer>();
};

} // namespace

TEST_F(BusinessInfraNotifierTest, IdsAreNeverReused) {
    DevLogCapture log;
    EXPECT_EQ(canvas().insertCard(named("A").copyWith({.id = QStringLiteral("n77")})), "n1")
        << "the given id is ignored";
    EXPECT_EQ(canvas().insertCard(named("B")), "n2");
    EXPECT_TRUE(canvas().addConnection("n1", "n2"));
    // Takes link c1 along with the card. Neither number returns: the next card is n3 and the next
    // link c2.
    canvas().deleteCard("n1");
    EXPECT_EQ(canvas().insertCard(named("C")), "n3");
    EXPECT_TRUE(canvas().addConnection("n2", "n3"));
    EXPECT_EQ(linkIds(), QStringList{"c2:n2>n3"});
    // The link lost with its card has no log line of its own; deleteCard n1 stands for both.
    EXPECT_EQ(
        log.lines,
        (QStringList{"BusinessInfraNotifier: insertCard n1", "BusinessInfraNotifier: insertCard n2",
                     "BusinessInfraNotifier: addConnection n1->n2",
                     "BusinessInfraNotifier: deleteCard n1", "BusinessInfraNotifier: insertCard n3",
                     "BusinessInfraNotifier: addConnection n2->n3"}));

    // An import restarts the counters after the largest trailing numbers.
    const auto imported = canvas().importMarkdown(QStringLiteral(
        "## A\n<!-- node id=n4 x=0 y=0 -->\n- **Owner:** a\n## B\n<!-- node id=n9 x=0 y=0 -->\n"
        "- **Owner:** b\n## C\n<!-- node id=x12y x=0 y=0 -->\n- **Owner:** c\n"
        "## Connections\n- zz -> n4\n- n4 -> n9\n- q -> r\n- s -> t\n- u -> v\n- w -> y\n"
        "- n9 -> x12y\n"));
    ASSERT_TRUE(imported);
    // Every connection line uses up a number, even when an end names no card and the line is
    // dropped. The first line, zz to n4, spends c1, the second becomes c2, four more dropped lines
    // spend c3 to c6, and the seventh becomes c7.
    EXPECT_EQ(linkIds(), (QStringList{"c2:n4>n9", "c7:n9>x12y"}));
    // The ids n4 and n9 end in 4 and 9, while x12y ends in a letter and does not count, so the
    // next card is n10.
    EXPECT_EQ(canvas().insertCard(named("D")), "n10");
    EXPECT_TRUE(canvas().addConnection("n4", "n10"));
    // The largest link number kept was 7, so the next link is c8.
    EXPECT_EQ(linkIds().last(), "c8:n4>n10");
    // Six lines were logged before the import, which puts its line at index 6; the insert and the
    // link that followed come after it.
    EXPECT_EQ(log.lines.at(6), "BusinessInfraNotifier: importMarkdown 3 cards");
}

TEST_F(BusinessInfraNotifierTest, EditsKeepTheInvariantsAndSetTheFlag) {
    for (const char* name : {"A", "B", "C", "D"}) {
        canvas().insertCard(named(name));
    }
    EXPECT_TRUE(canvas().hasUnsavedChanges());
    // The four links become c1 to c4. The first leaves n1 and the second enters it, while the
    // other two do not touch it, so deleting n1 tests both directions.
    EXPECT_TRUE(canvas().addConnection("n1", "n2"));
    EXPECT_TRUE(canvas().addConnection("n3", "n1"));
    EXPECT_TRUE(canvas().addConnection("n3", "n4"));
    EXPECT_TRUE(canvas().addConnection("n2", "n4"));
    // A copy taken before the refused calls, to compare the whole state and not just the links.
    const BusinessInfraState before = canvas().state();
    // Started after the setup, so the inserts and links above are not among the captured lines.
    DevLogCapture log;
    EXPECT_FALSE(canvas().addConnection("n2", "n1")) << "the pair is linked the other way";
    EXPECT_FALSE(canvas().addConnection("n1", "n2"));
    EXPECT_FALSE(canvas().addConnection("n1", "n1"));
    EXPECT_EQ(canvas().state(), before);
    EXPECT_TRUE(log.lines.isEmpty());

    canvas().deleteCard("n1");
    EXPECT_EQ(cardIds(), (QStringList{"n2", "n3", "n4"}));
    EXPECT_EQ(linkIds(), (QStringList{"c3:n3>n4", "c4:n2>n4"})) << "only the card's own links go";

    // An id without a card is passed over and does not stop the move of n3, which is at index 1
    // now that n1 has gone.
    canvas().moveCards({{"n3", QPointF(5, 6)}, {"gone", QPointF(1, 1)}});
    EXPECT_EQ(canvas().state().cards.at(1).position, QPointF(5, 6));
    // The copy keeps the id n2, which tells updateCard which card to replace.
    BusinessCard edited = canvas().state().cards.at(0).copyWith({.name = QStringLiteral("B2")});
    canvas().updateCard(edited);
    EXPECT_EQ(canvas().state().cards.at(0).name, "B2");
    canvas().removeConnection("c3");
    EXPECT_EQ(linkIds(), QStringList{"c4:n2>n4"});
    EXPECT_EQ(log.lines, (QStringList{"BusinessInfraNotifier: deleteCard n1",
                                      "BusinessInfraNotifier: updateCard n2",
                                      "BusinessInfraNotifier: removeConnection c3"}))
        << "moving logs nothing";
}

TEST_F(BusinessInfraNotifierTest, TheThreeHundredAndFirstCardIsRefused) {
    QString text;
    // These headings carry no node comment, so the import has to number the cards itself. It
    // reaches n300, as the delete further down relies on.
    for (int i = 1; i <= 300; ++i) {
        text += QStringLiteral("## C%1\n- **Owner:** o\n").arg(i);
    }
    ASSERT_TRUE(canvas().importMarkdown(text));
    // An import counts as saved content, unlike an insert.
    EXPECT_FALSE(canvas().hasUnsavedChanges());
    const BusinessInfraState full = canvas().state();
    // An empty id is the sign of refusal, and neither the state nor the unsaved flag moves.
    EXPECT_EQ(canvas().insertCard(named("one too many")), "");
    EXPECT_EQ(canvas().state(), full);
    EXPECT_FALSE(canvas().hasUnsavedChanges());
    // What the canvas holds always reads back.
    EXPECT_TRUE(BusinessInfraMarkdown::parse(canvas().exportMarkdown({})));
    // Frees one place under the limit but not its number, so the next card is n301.
    canvas().deleteCard("n300");
    EXPECT_EQ(canvas().insertCard(named("fits again")), "n301");
}

TEST_F(BusinessInfraNotifierTest, ExportWritesTheDownloadFolderAndRecordsTheState) {
    canvas().insertCard(named("Harbour"));
    canvas().insertCard(named("Warehouse"));
    canvas().addConnection("n1", "n2");
    EXPECT_FALSE(canvas().hasExportedCurrentState()) << "nothing exported yet";

    const auto result = runTask(canvas().exportToFile({0.5, 10, 20}));
    // The outer value says that the task finished; the export's own result is inside it.
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, BusinessInfraIoResult::exported);
    EXPECT_FALSE(canvas().hasUnsavedChanges());
    EXPECT_TRUE(canvas().hasExportedCurrentState());
    QStringList files = exportedFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith("business-infra-canvas ")) << files.first().toStdString();

    // Moving by zero: unsaved for the leave guard, already exported for the button.
    canvas().moveCards({{"n1", canvas().state().cards.at(0).position}});
    // The move call itself sets the unsaved flag, even with an unchanged position. The other check
    // still holds because the content equals what was last exported.
    EXPECT_TRUE(canvas().hasUnsavedChanges());
    EXPECT_TRUE(canvas().hasExportedCurrentState());

    ASSERT_EQ(runTask(canvas().exportToFile({})), BusinessInfraIoResult::exported);
    files = exportedFiles();
    ASSERT_EQ(files.size(), 2);
    // Either position is accepted, so the test does not depend on how the plain and the numbered
    // name sort.
    EXPECT_TRUE(files.at(0).endsWith(" (1).md") || files.at(1).endsWith(" (1).md"))
        << "a taken name gets a number";

    // The written file reads back into the same canvas.
    QFile written(SaveFileUtil::baseFolder() + QStringLiteral("/myVelmoraDownloads/Files/") +
                  files.first());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const auto back = BusinessInfraMarkdown::parse(QString::fromUtf8(written.readAll()));
    ASSERT_TRUE(back);
    // Either file will do: the two exports differ in their view transform, which is not part of
    // the compared state, and the move between them changed no position.
    EXPECT_EQ(back->state, canvas().state());
}

TEST_F(BusinessInfraNotifierTest, AFailedExportChangesNothing) {
    canvas().insertCard(named("A"));
    // The download tree cannot be made: a file stands where its folder goes.
    QDir().mkpath(SaveFileUtil::baseFolder());
    QFile blocker(SaveFileUtil::baseFolder() + QStringLiteral("/myVelmoraDownloads"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(runTask(canvas().exportToFile({})), BusinessInfraIoResult::failed);
    // A failed write must leave the unsaved flag standing, or the user could leave and lose the
    // card.
    EXPECT_TRUE(canvas().hasUnsavedChanges());
    EXPECT_FALSE(canvas().hasExportedCurrentState());
}

TEST_F(BusinessInfraNotifierTest, ImportOutcomes) {
    // Two cards bring the counter to 2, which the insert after the failed imports checks by
    // expecting n3.
    canvas().insertCard(named("Kept"));
    canvas().insertCard(named("Also kept"));
    const BusinessInfraState before = canvas().state();

    struct Case {
        const char* what;
        std::function<void()> arrange;
        BusinessInfraIoResult result;
    };
    // The cases run in this order and share one picker, so what one arranges stays in force until
    // a later one changes it.
    const Case unchanged[] = {
        {"cancelled", [&] { picker_->picked.clear(); }, BusinessInfraIoResult::importCancelled},
        {"a pick without a path", [&] { picker_->picked = {PickedFile{}}; },
         BusinessInfraIoResult::importCancelled},
        {"an empty file", [&] { pickFile({}); }, BusinessInfraIoResult::importEmpty},
        {"a binary file", [&] { pickFile(QByteArray("\x89PNG\r\n\x1a\n\xff\xfe\x00", 11)); },
         BusinessInfraIoResult::importEmpty},
        {"the picker throws", [&] { picker_->fail = true; }, BusinessInfraIoResult::failed},
        {"the file is gone",
         [&] {
             // Undoes the throw set by the case before, so this failure comes from the missing
             // file.
             picker_->fail = false;
             picker_->picked = {PickedFile{dirs_.filePath("missing.md"), "missing.md", {}}};
         },
         BusinessInfraIoResult::failed},
    };
    for (const Case& c : unchanged) {
        c.arrange();
        const auto outcome = runTask(canvas().importFromFile());
        ASSERT_TRUE(outcome) << c.what;
        EXPECT_EQ(outcome->result, c.result) << c.what;
        // No transform comes back from an import that did not happen, so the caller has no view to
        // apply.
        EXPECT_FALSE(outcome->transform) << c.what;
        EXPECT_EQ(canvas().state(), before) << c.what;
        EXPECT_TRUE(canvas().hasUnsavedChanges()) << c.what;
    }
    EXPECT_EQ(picker_->asked, QStringList{"md"});
    // Failed and cancelled imports leave the numbering alone too.
    EXPECT_EQ(canvas().insertCard(named("counter kept")), "n3");

    // Bytes that are not UTF-8 become replacement characters, never a failure.
    pickFile(
        QByteArray("<!-- CANVAS scale=2.000 panX=-5 panY=7 -->\n## Caf\xe9\n- **Owner:** o\n"));
    const auto outcome = runTask(canvas().importFromFile());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, BusinessInfraIoResult::imported);
    // Taken from the CANVAS comment at the top of the file: scale 2, pan -5 and 7.
    EXPECT_EQ(outcome->transform, (BusinessInfraCanvasTransform{2.0, -5, 7}));
    // An import replaces the canvas and does not add to it; the three cards from before are gone.
    ASSERT_EQ(canvas().state().cards.size(), 1);
    // In UTF-8 the byte E9 opens a three-byte sequence, but a line break follows, so that one byte
    // turns into one replacement character.
    EXPECT_EQ(canvas().state().cards.at(0).name, QStringLiteral("Caf\uFFFD"));
    EXPECT_FALSE(canvas().hasUnsavedChanges());
    // Imported content is not unsaved, yet it has not been exported either; the two flags answer
    // different questions.
    EXPECT_FALSE(canvas().hasExportedCurrentState());
}

TEST_F(BusinessInfraNotifierTest, ProvidersOutliveThePageAndGoWithTheContainer) {
    {
        // The subscription plays the open page and ends with this block.
        auto page = container_->listen(businessInfraProvider, [] {});
        canvas().insertCard(named("A"));
        container_->read(businessConnectModeProvider).set(true);
        container_->read(selectedBusinessCardIdsProvider).set({QStringLiteral("n1")});
        container_->read(businessLinkSourceProvider).set(QStringLiteral("n1"));
        container_->read(businessInfraViewTransformProvider).set({2.0, 1, 2});
    }
    // The page has gone; what it left is still there when it opens again.
    EXPECT_EQ(canvas().state().cards.size(), 1);
    EXPECT_TRUE(container_->read(businessConnectModeProvider).state());
    EXPECT_EQ(container_->read(selectedBusinessCardIdsProvider).state(), QSet<QString>{"n1"});
    EXPECT_EQ(container_->read(businessLinkSourceProvider).state(), QStringLiteral("n1"));
    EXPECT_EQ(container_->read(businessInfraViewTransformProvider).state().scale, 2.0);

    // A new session's container starts empty, at the default view.
    container_ = std::make_unique<ProviderContainer>();
    // Reads through the new container, since canvas() looks it up afresh.
    EXPECT_TRUE(canvas().state().cards.isEmpty());
    EXPECT_FALSE(container_->read(businessConnectModeProvider).state());
    EXPECT_EQ(container_->read(businessInfraViewTransformProvider).state(),
              BusinessInfraCanvasTransform{});
    EXPECT_EQ(container_->read(businessLinkSourceProvider).state(), std::nullopt);
}
