/*
 * Covers the deposit form from typed amount to confirmed transfer: the plain state's validation
 * and copying, then the notifier with slip uploads and the submit request. Uploads are held back
 * by the fixture until a test answers them by file name, which lets tests finish them late or out
 * of order. The submit path runs on a test clock, so the wait before its retry is stepped through
 * by hand. A draft can be confirmed only once its slip has an upload id, and fillIn brings it to
 * that point.
 */
#include "deposit_fixture.h"
#include "test_dirs.h"
#include "upload_harness.h"

#include "features/deposit/presentation/providers/deposit_checkout_notifier.h"

#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>

namespace {

DepositCheckoutState typed(const QString& text) {
    DepositCheckoutState state;
    state.customAmountText = text;
    return state;
}

// Owns the upload wiring, the held responders and the running upload tasks. Tests add each
// setSlipFile task to tasks, so that TearDown can wait for it.
class DepositCheckoutTest : public DepositFixture {
protected:
    void SetUp() override {
        DepositFixture::SetUp();
        wiring = std::make_unique<UploadWiring>(h.backend);
        server = std::make_unique<ScriptedUploadServer>(h.backend);
        // The upload server answers when the test says so, file by file.
        h.backend.onDeferred("POST", UploadWiring::uploadPath,
                             [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                                 // Keyed by the file name of the first multipart part, so files
                                 // uploaded within one test need different names to be answered
                                 // apart.
                                 held[request.multipartParts().value(0).fileName] = responder;
                             });
        // Keeps the checkout alive between calls; one test drops this subscription to close it.
        watch(depositCheckoutProvider);
    }
    void TearDown() override {
        // Uploads still out are answered, so none outlives the test.
        EXPECT_TRUE(until([&] {
            // Erasing while walking the map needs the iterator that erase returns. The loop runs
            // again on each poll, so an upload that arrives late or is tried again is answered
            // too.
            for (auto it = held.begin(); it != held.end(); it = held.erase(it)) {
                // The QPointer is null once its responder has been destroyed; there is nothing
                // left to answer then.
                if (it.value()) {
                    it.value()->send(FakeHttpReply::json(422, QJsonObject{{"message", "gone"}}));
                }
            }
            // Any retry wait of the uploader.
            h.time.advance(1000);
            // With no tasks all_of is true at once, so tests without uploads do not wait here.
            return std::all_of(tasks.begin(), tasks.end(),
                               [](const auto& task) { return task->isDone(); });
        }));
        DepositFixture::TearDown();
        // The server and the wiring were built on the backend after the base set-up; they go once
        // the base has been torn down, the server before the wiring.
        server.reset();
        wiring.reset();
    }

public:
    DepositCheckoutNotifier& checkout() { return container->read(depositCheckoutProvider); }
    const DepositCheckoutState& state() { return checkout().state(); }

    QString writeFile(const QString& name) {
        const QString path = dirs.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The name is part of the bytes, so no two files have the same content.
        file.write("slip bytes of " + name.toUtf8());
        return path;
    }
    // Waits until the upload has reached the server, then answers it with the given id. The state
    // changes later, so callers must wait for the effect they need.
    void accept(const QString& name, const QString& uploadId) {
        ASSERT_TRUE(until([&] { return held.contains(name); })) << name.toStdString();
        // take removes the entry, so TearDown will not send a second answer to the same request.
        const QPointer<FakeHttpResponder> responder = held.take(name);
        ASSERT_TRUE(responder);
        responder->send(
            FakeHttpReply::json(200, QJsonObject{{"upload_id", uploadId}, {"status", "stored"}}));
    }
    // A draft that may be confirmed: amount, bank, date and an uploaded slip.
    void fillIn() {
        checkout().selectPreset(50000);
        checkout().seedFirstBankIfEmpty({"bank-kbz", "bank-aya"});
        checkout().setTransferDate(QDate(2026, 3, 2));
        tasks.push_back(
            std::make_unique<TaskResult<void>>(checkout().setSlipFile(writeFile("slip.png"))));
        accept("slip.png", "up-slip");
        // The id arrives some time after the reply was sent; canConfirm stays false until then.
        ASSERT_TRUE(until([&] { return state().slipUploadId.has_value(); }));
        ASSERT_TRUE(state().canConfirm());
    }
    // POST "/deposit" answers these in turn, the last one from then on.
    void depositReplies(QList<FakeHttpReply> replies) {
        // Shared, because the handler outlives this call and uses up the list over several
        // requests. Two replies are given in turn and the second repeats; a single reply answers
        // every post. The list must not be empty, as first() needs an element.
        auto left = std::make_shared<QList<FakeHttpReply>>(std::move(replies));
        h.backend.on("POST", "/deposit", [left](const FakeHttpRequest&) {
            return left->size() > 1 ? left->takeFirst() : left->first();
        });
    }
    qsizetype posts() const { return h.backend.requestsTo("/deposit", "POST").size(); }

    TestDirs dirs;
    std::unique_ptr<UploadWiring> wiring;
    std::unique_ptr<ScriptedUploadServer> server;
    // QPointer, because the responders are not owned here and may vanish before a test answers
    // them.
    QHash<QString, QPointer<FakeHttpResponder>> held;
    std::vector<std::unique_ptr<TaskResult<void>>> tasks;
};

// The one refusal the checkout tries again; other messages end the submit at once.
FakeHttpReply notClaimable() {
    return FakeHttpReply::json(422, QJsonObject{{"message", "deposit_slip_not_claimable"}});
}

FakeHttpReply created() {
    return FakeHttpReply::json(
        201, QJsonObject{{"data", QJsonObject{{"id", "dep-7"},
                                              {"amount", 50000},
                                              {"status", "pending_verification"}}}});
}

} // namespace

TEST(DepositCheckoutStateTest, TypedAmountsAreCheckedAndPresetsAreNot) {
    // The amount is built from the digits alone: "10,000,000" gives 10000000 and "5a0b00 Ks" gives
    // 5000. The limits are inclusive, so 1000 and 10000000 pass while 999 and 10000001 fail. Zero,
    // empty text and a number too long for qint64 give no amount and no error either, which still
    // leaves the form without a valid amount.
    const struct {
        const char* text;
        std::optional<qint64> amount;
        std::optional<QString> error;
    } cases[] = {
        {"999", 999, "amount_min"},
        {"1000", 1000, std::nullopt},
        {"10,000,000", 10000000, std::nullopt},
        {"10000001", 10000001, "amount_max"},
        {"0", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"1234567890123456789012345", std::nullopt, std::nullopt},
        {"5a0b00 Ks", 5000, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DepositCheckoutState state = typed(QString::fromUtf8(c.text));
        EXPECT_EQ(state.customAmount(), c.amount);
        EXPECT_EQ(state.amountError(), c.error);
        EXPECT_EQ(state.hasValidAmount(), c.amount.has_value() && !c.error.has_value());
    }
    DepositCheckoutState preset;
    preset.selectedPreset = 5000000;
    EXPECT_TRUE(preset.hasValidAmount());
    // A typed amount wins over a preset, and its error blocks it.
    preset.customAmountText = QStringLiteral("12");
    // 12 is below the minimum of 1000, so the form is blocked although the preset alone was valid.
    EXPECT_EQ(preset.amount(), 12);
    EXPECT_FALSE(preset.hasValidAmount());
}

TEST(DepositCheckoutStateTest, CopiesClearOnlyWhatMayBeCleared) {
    DepositCheckoutState state;
    state.transactionDate = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    state.selectedPreset = 10000;
    state.bankId = QStringLiteral("bank-kbz");
    state.slipError = QStringLiteral("slip_invalid");
    // The fields are optionals inside optionals: leaving one out keeps the old value, while
    // passing an empty inner optional clears it. That is how the preset and the error go and the
    // bank and date stay.
    const DepositCheckoutState next = state.copyWith(
        {.selectedPreset = std::optional<qint64>(), .slipError = std::optional<QString>()});
    EXPECT_FALSE(next.selectedPreset);
    EXPECT_FALSE(next.slipError);
    EXPECT_EQ(next.bankId, QString("bank-kbz"));
    EXPECT_EQ(next.transactionDate, state.transactionDate);
    // With nothing passed, the copy equals its source.
    EXPECT_EQ(state.copyWith({}), state);
}

TEST_F(DepositCheckoutTest, PresetsToggleAndTypingClearsThem) {
    checkout().selectPreset(10000);
    EXPECT_EQ(state().selectedPreset, 10000);
    // Choosing the selected preset again takes it back.
    checkout().selectPreset(10000);
    EXPECT_FALSE(state().selectedPreset);
    checkout().selectPreset(20000);
    // Preset and typed text exclude each other in both directions: typing drops 20000 here, and
    // the next preset empties the text.
    checkout().editCustomAmount("15000");
    EXPECT_FALSE(state().selectedPreset);
    checkout().selectPreset(50000);
    EXPECT_EQ(state().customAmountText, QString());
    checkout().seedFirstBankIfEmpty({});
    EXPECT_FALSE(state().bankId);
    // The first non-empty list sets its first bank. The later call with "bank-kbz" changes
    // nothing, so a choice already made is not overwritten.
    checkout().seedFirstBankIfEmpty({"bank-aya", "bank-kbz"});
    checkout().seedFirstBankIfEmpty({"bank-kbz"});
    EXPECT_EQ(state().bankId, QString("bank-aya"));
}

TEST_F(DepositCheckoutTest, OnlyTheLiveSlipsUploadCounts) {
    tasks.push_back(
        std::make_unique<TaskResult<void>>(checkout().setSlipFile(writeFile("first.png"))));
    ASSERT_TRUE(until([&] { return held.contains("first.png"); }));
    tasks.push_back(
        std::make_unique<TaskResult<void>>(checkout().setSlipFile(writeFile("second.jpg"))));
    ASSERT_TRUE(until([&] { return held.contains("second.jpg"); }));
    // The replaced file is answered while the second is still out. Its id must not land in the
    // state, or the form would send a slip that is no longer chosen.
    accept("first.png", "up-first");
    // Wait for the stale task to end; checking earlier would pass simply because its answer had
    // not been handled yet.
    ASSERT_TRUE(until([&] { return tasks[0]->isDone(); }));
    EXPECT_TRUE(state().isUploadingSlip);
    EXPECT_FALSE(state().slipUploadId);
    accept("second.jpg", "up-second");
    ASSERT_TRUE(until([&] { return !state().isUploadingSlip; }));
    EXPECT_EQ(state().slipUploadId, QString("up-second"));
    EXPECT_EQ(state().slipFile, dirs.filePath("second.jpg"));

    // Removed while uploading: the field stays empty.
    tasks.push_back(
        std::make_unique<TaskResult<void>>(checkout().setSlipFile(writeFile("third.png"))));
    ASSERT_TRUE(until([&] { return held.contains("third.png"); }));
    // Clearing also disowns the running upload: "up-third" comes back afterwards and must not
    // bring the slip back.
    checkout().clearSlipFile();
    accept("third.png", "up-third");
    ASSERT_TRUE(until([&] { return tasks[2]->isDone(); }));
    EXPECT_FALSE(state().slipFile);
    EXPECT_FALSE(state().slipUploadId);
    EXPECT_FALSE(state().isUploadingSlip);
    EXPECT_FALSE(state().canConfirm());
}

TEST_F(DepositCheckoutTest, OneRefusedSlipIsRetriedOnceASecondLater) {
    fillIn();
    depositReplies({notClaimable(), created()});
    TaskResult<void> submit(checkout().submitBankTransfer());
    // One post has gone out and the sole timer is due in 1000 ms, so the retry is waiting on the
    // clock and not already sent.
    ASSERT_TRUE(until([&] { return posts() == 1 && waitForOnlyTimerDueIn(h.time, 1000); }));
    // The wait counts as part of the submit, which keeps a second confirmation from starting
    // meanwhile.
    EXPECT_TRUE(state().isSubmitting);
    EXPECT_FALSE(state().canConfirm());
    h.time.advance(1000);
    ASSERT_TRUE(until([&] { return submit.isDone(); }));
    EXPECT_EQ(posts(), 2);
    EXPECT_FALSE(state().submitError);
    ASSERT_TRUE(state().submitted);
    EXPECT_EQ(state().submitted->id, QString("dep-7"));
    // Amount, bank and date stay; the slip is to be chosen again.
    EXPECT_EQ(state().amount(), 50000);
    EXPECT_EQ(state().bankId, QString("bank-kbz"));
    EXPECT_EQ(state().transferDate, QDate(2026, 3, 2));
    // The slip belongs to the deposit just created, so it is dropped and confirming stays blocked
    // until another is uploaded.
    EXPECT_FALSE(state().slipFile);
    EXPECT_FALSE(state().slipUploadId);
    EXPECT_FALSE(state().canConfirm());
    // The retry repeats the whole body: the slip is named by its upload id, not by its file, and
    // the date goes out as plain year-month-day.
    EXPECT_EQ(h.backend.requestsTo("/deposit", "POST").last().json(),
              (QJsonObject{{"amount", 50000},
                           {"bank_id", "bank-kbz"},
                           {"transfer_date", "2026-03-02"},
                           {"slip", "up-slip"}}));
}

TEST_F(DepositCheckoutTest, TwoRefusalsGiveOneErrorAndNoThirdPost) {
    fillIn();
    // One reply in the list answers both posts, so the retry is refused too.
    depositReplies({notClaimable()});
    TaskResult<void> submit(checkout().submitBankTransfer());
    ASSERT_TRUE(until([&] { return posts() == 1 && waitForOnlyTimerDueIn(h.time, 1000); }));
    h.time.advance(1000);
    ASSERT_TRUE(until([&] { return submit.isDone(); }));
    // Goes well past the one-second delay, so a further retry would have shown up in the count.
    h.time.advance(10000);
    QCoreApplication::processEvents();
    EXPECT_EQ(posts(), 2);
    EXPECT_EQ(state().submitError, QString("deposit_slip_not_claimable"));
    EXPECT_FALSE(state().isSubmitting);
    EXPECT_FALSE(state().submitted);
    // Unlike after a success, the slip and its upload id are kept, so the user can confirm again
    // without a new upload.
    EXPECT_TRUE(state().canConfirm());
    checkout().clearSubmitError();
    EXPECT_FALSE(state().submitError);

    // Another refusal is not retried.
    depositReplies({FakeHttpReply::json(422, QJsonObject{{"message", "amount_min"}})});
    TaskResult<void> again(checkout().submitBankTransfer());
    ASSERT_TRUE(until([&] { return again.isDone(); }));
    // Two posts from the first submit and one from this: the clock is not moved, and the submit
    // ends without a retry.
    EXPECT_EQ(posts(), 3);
    EXPECT_EQ(state().submitError, QString("amount_min"));
}

TEST_F(DepositCheckoutTest, APastedSlipIsRemovedWithItAndAPickedOneNever) {
    const QString picked = writeFile("picked.png");
    const QString pasted = writeFile("slip_1.png");
    // The true marks the file as the checkout's own to delete. Without it, as for the picked file,
    // the file is the user's and stays on disk.
    tasks.push_back(std::make_unique<TaskResult<void>>(checkout().setSlipFile(pasted, true)));
    ASSERT_TRUE(until([&] { return held.contains("slip_1.png"); }));
    tasks.push_back(std::make_unique<TaskResult<void>>(checkout().setSlipFile(picked)));
    ASSERT_TRUE(until([&] { return held.contains("picked.png"); }));
    // The pasted file goes as soon as another slip takes its place, even though its upload has not
    // been answered.
    EXPECT_FALSE(QFile::exists(pasted)) << "replaced";
    checkout().clearSlipFile();
    EXPECT_TRUE(QFile::exists(picked));

    const QString second = writeFile("slip_2.png");
    tasks.push_back(std::make_unique<TaskResult<void>>(checkout().setSlipFile(second, true)));
    ASSERT_TRUE(until([&] { return held.contains("slip_2.png"); }));
    // Clearing deletes a pasted file but left picked.png alone above.
    checkout().clearSlipFile();
    EXPECT_FALSE(QFile::exists(second)) << "removed";

    const QString third = writeFile("slip_3.png");
    tasks.push_back(std::make_unique<TaskResult<void>>(checkout().setSlipFile(third, true)));
    ASSERT_TRUE(until([&] { return held.contains("slip_3.png"); }));
    // The checkout closes.
    subscriptions.clear();
    // Gives any delayed disposal time to run before the container itself is destroyed. The file is
    // checked after both, so it must be gone by then, whichever of them removed it.
    h.time.advance(60000);
    QCoreApplication::processEvents();
    container.reset();
    EXPECT_FALSE(QFile::exists(third)) << "checkout gone";
}
