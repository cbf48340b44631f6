// Saving, sending and closing with a placed signature: the notifier's flows on a real PDF and
// the viewer dialog's controls against a local backend serving the file.
#include "hand_pdf.h"

#include "api_harness.h"
#include "dev_log_capture.h"
#include "recording_toasts.h"
#include "test_dirs.h"

#include "base_repositories/local_persistence/app_database.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "features/document/presentation/pages/document_viewer_dialog.h"
#include "features/document/presentation/providers/signature_notifier.h"
#include "features/document/presentation/widgets/pdf_document_view.h"
#include "l10n/app_localizations_scope.h"
#include "shared/toast/app_toast.h"

#include "framework/async/coro.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <memory>
#include <stdexcept>

namespace {

// Writes `pages` default pages to contract.pdf. The QFile closes and flushes when it goes out of
// scope on return, so callers can open the path straight away.
QString storeFlowPdf(const QTemporaryDir& dir, int pages) {
    QList<HandPage> list;
    for (int i = 0; i < pages; ++i) {
        list.append(HandPage{});
    }
    const QString path = dir.filePath(QStringLiteral("contract.pdf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(handPdf(list));
    return path;
}

// Stands in for a confirmation dialog. The value is a by-value parameter, so it lives in the
// coroutine's own frame and does not depend on the caller's variable.
QCoro::Task<bool> answer(bool value) {
    co_return value;
}

// Runs the notifier without any widgets. The subscription is held for the whole test and is
// declared after the container, so it is destroyed before it.
class SigningFlow : public ::testing::Test {
protected:
    void SetUp() override {
        AppToast::setOverlayService(&toasts);
        keep = container.listen(signatureProvider, [](const SignatureState&) {});
        path = storeFlowPdf(dir, 2);
    }
    // The overlay service is a plain pointer to the `toasts` member, so it is cleared before the
    // fixture and that member are destroyed.
    void TearDown() override { AppToast::setOverlayService(nullptr); }

    SignatureNotifier& notifier() { return container.read(signatureProvider); }
    // Places the signature through placeTemplate, which is given a page number and an A4 size in
    // points but no file. That is why page 2 can be placed although the stored PDF has pages 0 and
    // 1, and the error appears later, on saving. The assertion leaves this helper, not the calling
    // test.
    void placeOn(int page) {
        const QByteArray png = pngOf(twoColourSignature());
        runTask(notifier().placeTemplate(
            page, QSizeF(595, 842),
            [png]() -> QCoro::Task<Result<QByteArray>> { co_return Success<QByteArray>{png}; },
            QStringLiteral("s1")));
        ASSERT_TRUE(notifier().state().placed);
    }

    RecordingToasts toasts;
    QTemporaryDir dir;
    QString path;
    ProviderContainer container;
    ProviderSubscription keep;
};

} // namespace

TEST_F(SigningFlow, SavingDeliversTheSignedCopyOrKeepsThePlacementWithTheReason) {
    // `delivered` says whether the delivery callback ran and `saved` what saveSigned answered.
    // They differ when the server refuses: the bytes were handed over, yet the save counts as
    // failed.
    struct Case {
        const char* name;
        int page;
        bool confirm;
        std::function<Result<>()> outcome;
        bool delivered;
        bool saved;
        std::optional<QString> saveError;
        bool renderFailed;
    };
    // In the "page 3 of 2" case the user confirms, but no signed bytes can be built. Delivery is
    // not called, saveRenderFailed is set and saveError stays empty, which separates a rendering
    // problem from a refused delivery.
    const Case cases[] = {
        {"sent", 1, true, [] { return Result<>(Success<>{}); }, true, true, std::nullopt, false},
        {"not confirmed", 1, false, [] { return Result<>(Success<>{}); }, false, false,
         std::nullopt, false},
        {"refused by the server", 0, true,
         [] { return Result<>(Failure{QStringLiteral("could_not_send_signed_copy")}); }, true,
         false, QStringLiteral("could_not_send_signed_copy"), false},
        {"page 3 of 2", 2, true, [] { return Result<>(Success<>{}); }, false, false, std::nullopt,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeOn(c.page);
        // An optional, so that a callback that did not run can be told from one that received
        // empty bytes.
        std::optional<QByteArray> delivered;
        const std::optional<bool> saved =
            runTask(notifier().saveSigned([&] { return answer(c.confirm); }, path,
                                          [&](QByteArray bytes) -> QCoro::Task<Result<>> {
                                              delivered = bytes;
                                              co_return c.outcome();
                                          }),
                    20000);
        // This checks that the task finished with a value. The answer itself, which may rightly be
        // false, is compared on the next line.
        ASSERT_TRUE(saved);
        EXPECT_EQ(*saved, c.saved);
        EXPECT_EQ(delivered.has_value(), c.delivered);
        if (delivered) {
            // What the chat receives is the signed PDF, still two pages.
            std::unique_ptr<Poppler::Document> pdf = Poppler::Document::loadFromData(*delivered);
            ASSERT_TRUE(pdf);
            EXPECT_EQ(pdf->numPages(), 2);
        }
        EXPECT_EQ(notifier().state().saveError, c.saveError);
        EXPECT_EQ(notifier().state().saveRenderFailed, c.renderFailed);
        // The placement is dropped after a successful save and kept in the other cases, so the
        // user can try again without placing the signature anew.
        EXPECT_EQ(notifier().state().placed.has_value(), !c.saved);
        EXPECT_FALSE(notifier().state().isExported);
        EXPECT_FALSE(notifier().state().isSigning);
        EXPECT_FALSE(notifier().state().isReplacing);
        // The cases share one notifier, so the placement left by an unsaved case is cleared before
        // the next one starts.
        notifier().remove();
    }
}

// An exception from the delivery callback must reach the caller of saveSigned, and the notifier
// must still be usable afterwards.
TEST_F(SigningFlow, AThrowingDeliveryResetsTheBusyFlagAndPassesTheError) {
    placeOn(0);
    QCoro::Task<bool> saving = notifier().saveSigned([] { return answer(true); }, path,
                                                     [](QByteArray) -> QCoro::Task<Result<>> {
                                                         // The co_return after the throw is not reached, but
                                                         // it makes the lambda a coroutine. The exception is
                                                         // therefore stored in the task and surfaces when
                                                         // that task is awaited, not at the call itself.
                                                         throw std::runtime_error("socket closed");
                                                         co_return Success<>{};
                                                     });
    // TaskResult keeps the outcome until get() is called, so the exception can be checked there
    // after the wait has ended.
    TaskResult<bool> result(std::move(saving));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.isDone(); }, 20000));
    EXPECT_THROW(result.get(), std::runtime_error);
    // A flag left set would block later saves, since a save that finds the notifier busy is turned
    // away, as the next test shows.
    EXPECT_FALSE(notifier().state().isReplacing);
    EXPECT_TRUE(notifier().state().placed);
}

TEST_F(SigningFlow, ASecondSaveWhileOneIsBusyDoesNothing) {
    placeOn(0);
    bool release = false;
    int deliveries = 0;
    // Delivery is held open until the test sets `release`. Awaiting between the checks gives
    // control back to the event loop, so the second save can run while the first is pending.
    const auto deliver = [&](QByteArray) -> QCoro::Task<Result<>> {
        ++deliveries;
        while (!release) {
            co_await briefly();
        }
        co_return Success<>{};
    };
    TaskResult<bool> first(notifier().saveSigned([] { return answer(true); }, path, deliver));
    // The second save must not start before the first has marked the notifier busy, or the two
    // would not overlap as the test intends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier().state().isReplacing; }, 20000));
    int asked = 0;
    const std::optional<bool> second = runTask(notifier().saveSigned(
        [&] {
            ++asked;
            return answer(true);
        },
        path, deliver));
    // Compared with false and not just tested for truth, so a second task that gave no result at
    // all would fail here.
    EXPECT_EQ(second, false);
    // The busy check comes before the question, so the user is not asked to confirm a save that
    // will be turned away.
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(runTask(notifier().signDocument(path)).value_or(std::nullopt).has_value());
    // Set before waiting for the first save, because its delivery loop ends on nothing else.
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isDone(); }, 20000));
    EXPECT_TRUE(first.get());
    EXPECT_EQ(deliveries, 1);
}

// Checks which question confirmClose asks, how often, and whether the answer lets the viewer
// close.
TEST_F(SigningFlow, ClosingAsksOnlyWhileAPlacedSignatureIsUnexported) {
    struct Case {
        const char* name;
        bool place;
        bool exported;
        bool withFile;
        // Three states: empty when the question is dismissed, false to discard the signature and
        // true to save it. A dismissed question keeps the viewer open, while false closes it
        // without a delivery.
        std::optional<bool> saveAnswer;
        bool discardAnswer;
        bool closes;
        int saveAsked;
        int discardAsked;
        int delivered;
    };
    // For the last row the save question is asked once and answered with true, the file is signed
    // and delivered once, and the viewer may close. Without a file there is nothing to sign, so
    // the discard question is asked instead.
    const Case cases[] = {
        {"nothing placed", false, false, true, std::nullopt, false, true, 0, 0, 0},
        {"exported", true, true, true, std::nullopt, false, true, 0, 0, 0},
        {"no file: discard asked, yes", true, false, false, std::nullopt, true, true, 0, 1, 0},
        {"no file: discard asked, no", true, false, false, std::nullopt, false, false, 0, 1, 0},
        {"question dismissed", true, false, true, std::nullopt, false, false, 1, 0, 0},
        {"discard", true, false, true, false, false, true, 1, 0, 0},
        {"save, without asking again", true, false, true, true, false, true, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.place) {
            placeOn(0);
        }
        if (c.exported) {
            // Page 0 is where placeOn(0) put the signature. Marking a different page would leave
            // it unexported and bring the question back.
            notifier().markExported(0);
        }
        // Fresh counters for each case, so that a question asked twice or a delivery too many is
        // noticed.
        int saveAsked = 0;
        int discardAsked = 0;
        int delivered = 0;
        const std::optional<bool> closes =
            runTask(notifier().confirmClose(
                        [&]() -> QCoro::Task<std::optional<bool>> {
                            ++saveAsked;
                            co_return c.saveAnswer;
                        },
                        [&] {
                            ++discardAsked;
                            return answer(c.discardAnswer);
                        },
                        c.withFile ? std::optional<QString>(path) : std::nullopt,
                        [&](QByteArray) -> QCoro::Task<Result<>> {
                            ++delivered;
                            co_return Success<>{};
                        }),
                    20000);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(saveAsked, c.saveAsked);
        EXPECT_EQ(discardAsked, c.discardAsked);
        EXPECT_EQ(delivered, c.delivered);
        notifier().remove();
    }
}

TEST_F(SigningFlow, ExportingTheSignedPageMarksItAndARunningExportBlocksASecond) {
    placeOn(1);
    TaskResult<std::optional<QByteArray>> running(notifier().buildPagePng(path, 1));
    // Checked before the event loop gets another turn, so the page index has to be in the state as
    // soon as buildPagePng returns its task.
    EXPECT_EQ(notifier().state().exportingPageIndex, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return running.isDone(); }, 20000));
    ASSERT_TRUE(running.get().has_value());
    // The index is optional, so even an export of page 0 counts as running. An empty value means
    // that no export is under way.
    EXPECT_FALSE(notifier().state().exportingPageIndex);
    // Another page's export leaves the signature unexported; its own page's marks it.
    notifier().markExported(0);
    EXPECT_FALSE(notifier().state().isExported);
    notifier().markExported(1);
    EXPECT_TRUE(notifier().state().isExported);
}

namespace {

// The dialog over a navigator, its PDF served by the local backend.
class SigningDialog : public ::testing::Test {
protected:
    // The file route is registered before a test can open the dialog, and the app database is
    // replaced by one in the temporary directory. Animations are switched off so that routes
    // change without a transition to wait for.
    void SetUp() override {
        ASSERT_TRUE(dirs.isValid());
        AppToast::setOverlayService(&toasts);
        Navigator::setAnimationsEnabled(false);
        database = std::make_shared<AppDatabase>(
            openAppDatabaseConnectionAt(dirs.filePath(QStringLiteral("app.sqlite"))));
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{appDatabaseProvider.overrideWithValue(database)},
            &api.time);
        api.backend.on("GET", QStringLiteral("/files/contract.pdf"), [](const FakeHttpRequest&) {
            return FakeHttpReply::bytes(200, handPdf({HandPage{}, HandPage{}}))
                .withHeader("Content-Type", "application/pdf");
        });
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        home = new QLabel(QStringLiteral("home"));
        navigator->setHome(home);
        new AppLocalizationsScope(navigator.get());
        navigator->show();
    }
    void TearDown() override {
        // The navigator goes first because the dialog it shows was opened with a reference to the
        // container. The toast pointer is cleared while `toasts` still exists.
        navigator.reset();
        container.reset();
        AppToast::setOverlayService(nullptr);
    }

    // Opens the viewer on the served file and returns once the PDF view has its column, so tests
    // can place a signature straight after. If that takes longer than 15 seconds the assertion
    // fails, but the calling test goes on.
    void open(DocumentViewerOptions options) {
        Attachment a;
        a.id = QStringLiteral("7");
        a.type = AttachmentType::file;
        a.fileName = QStringLiteral("contract.pdf");
        a.fileUrl = api.url(QStringLiteral("/files/contract.pdf"));
        route = openDocumentViewerDialog(home, *container, a, options);
        ASSERT_TRUE(route);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Looked up afresh on each poll, since the route may gain its content later or
                // vanish. The QPointer turns null when the route is deleted.
                dialog = route ? qobject_cast<DocumentViewerDialog*>(route->content()) : nullptr;
                auto* view = dialog ? dialog->findChild<PdfDocumentView*>() : nullptr;
                return view && view->column();
            },
            15000));
    }
    // Places a signature on page 0 through the container the dialog was given, so the dialog
    // reacts to the state change without simulated dragging or clicking.
    void place() {
        const QByteArray png = pngOf(twoColourSignature());
        runTask(container->read(signatureProvider)
                    .placeTemplate(
                        0, QSizeF(595, 842),
                        [png]() -> QCoro::Task<Result<QByteArray>> {
                            co_return Success<QByteArray>{png};
                        },
                        QStringLiteral("s1")));
    }
    // Waits up to 5 seconds for a confirmation on top of the navigator and returns null if none
    // appears. While the viewer itself is the top route the cast to CommonConfirmDialog gives
    // null, so polling goes on.
    CommonConfirmDialog* confirmShown() {
        CommonConfirmDialog* shown = nullptr;
        QTest::qWaitFor(
            [&] {
                auto* top = qobject_cast<ModalRoute*>(navigator->currentRoute());
                shown = top ? qobject_cast<CommonConfirmDialog*>(top->content()) : nullptr;
                return shown != nullptr;
            },
            5000);
        return shown;
    }
    // A deleted route counts as closed too, and it is tested first so that isActive is not called
    // on a null pointer. The long limit leaves time for signing and delivery.
    bool dialogClosed() {
        return QTest::qWaitFor([&] { return !route || !route->isActive(); }, 20000);
    }

    // Declared first and so destroyed last: the database file lies in this directory and the
    // members that use it go before it.
    TestDirs dirs;
    ApiHarness api;
    RecordingToasts toasts;
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<Navigator> navigator;
    QLabel* home = nullptr;
    QPointer<ModalRoute> route;
    // A plain pointer into the route's content, set by open(). It must not be used once the route
    // has closed.
    DocumentViewerDialog* dialog = nullptr;
};

} // namespace

TEST_F(SigningDialog, SendAsksThenSendsTheCopyAndCloses) {
    int sent = 0;
    DocumentViewerOptions options;
    options.onSendSignedCopy = [&](QByteArray) -> QCoro::Task<Result<>> {
        ++sent;
        co_return Success<>{};
    };
    open(options);
    // Before a signature is placed the button may be missing altogether or merely hidden, and both
    // are accepted.
    EXPECT_TRUE(!dialog->signedCopyButton() || !dialog->signedCopyButton()->isVisible());
    place();
    ASSERT_TRUE(dialog->signedCopyButton());
    EXPECT_TRUE(dialog->signedCopyButton()->isVisible());
    EXPECT_EQ(dialog->signedCopyButton()->text(), QStringLiteral("Send"));
    EXPECT_EQ(dialog->signedCopyButton()->size(), QSize(132, 44));
    // bottomRight is the last pixel inside the button, so one is added to reach its outer corner,
    // which must lie 28 pixels in from both dialog edges. In a dialog 1000 wide the 132-pixel
    // button starts at 840 and ends at 972.
    EXPECT_EQ(dialog->signedCopyButton()->geometry().bottomRight() + QPoint(1, 1),
              QPoint(dialog->width() - 28, dialog->height() - 28));
    QTest::mouseClick(dialog->signedCopyButton(), Qt::LeftButton);
    CommonConfirmDialog* ask = confirmShown();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->titleLabel()->text(), QStringLiteral("Are you sure?"));
    EXPECT_EQ(ask->confirmButton()->text(), QStringLiteral("Send"));
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    // Closing follows the delivery, so the counter and the toast are checked after this wait and
    // not right after the click.
    ASSERT_TRUE(dialogClosed());
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(toasts.texts(ToastKind::info).contains(QStringLiteral("Signed copy sent")));
}

TEST_F(SigningDialog, AFailedReplaceKeepsThePlacementAndSaysWhy) {
    DocumentViewerOptions options;
    // This callback fails while the send callback below would succeed. The error toast therefore
    // also shows that the replace callback was the one called.
    options.onReplaceDocument = [](QByteArray) -> QCoro::Task<Result<>> {
        co_return Failure{QStringLiteral("could_not_send_signed_copy")};
    };
    options.onSendSignedCopy = [](QByteArray) -> QCoro::Task<Result<>> { co_return Success<>{}; };
    open(options);
    place();
    ASSERT_TRUE(dialog->signedCopyButton());
    // Both given: replace mode.
    EXPECT_EQ(dialog->signedCopyButton()->text(), QStringLiteral("Save"));
    QTest::mouseClick(dialog->signedCopyButton(), Qt::LeftButton);
    CommonConfirmDialog* ask = confirmShown();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->confirmButton()->text(), QStringLiteral("Confirm"));
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    // The callback returned a short code, and the user must see the readable sentence for it in
    // the toast.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return toasts.texts(ToastKind::error).contains("Could not send the signed copy"); },
        20000));
    // After a refusal the viewer stays open with the signature in place, so saving can be tried
    // again.
    EXPECT_TRUE(route && route->isActive());
    EXPECT_TRUE(container->read(signatureProvider).state().placed);
}

// Choosing to save in the closing question counts as the confirmation, so the one click on its
// button has to sign, deliver and close.
TEST_F(SigningDialog, EscapeWithAnUnexportedSignatureAsksAndSaveDoesNotAskAgain) {
    int saved = 0;
    DocumentViewerOptions options;
    options.onReplaceDocument = [&](QByteArray) -> QCoro::Task<Result<>> {
        ++saved;
        co_return Success<>{};
    };
    open(options);
    place();
    QTest::keyClick(dialog, Qt::Key_Escape);
    CommonConfirmDialog* ask = confirmShown();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->titleLabel()->text(), QStringLiteral("Save Changes?"));
    // The viewer must still be open behind the question, because closing waits for the answer.
    EXPECT_TRUE(route->isActive());
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    // Nothing answers a second question here, so if one appeared the viewer would stay open and
    // this wait would run out.
    ASSERT_TRUE(dialogClosed());
    EXPECT_EQ(saved, 1);
}

TEST_F(SigningDialog, AnExportedSignatureClosesWithoutAPrompt) {
    DocumentViewerOptions options;
    options.onSendSignedCopy = [](QByteArray) -> QCoro::Task<Result<>> { co_return Success<>{}; };
    open(options);
    place();
    // Matches page 0, where place() put the signature. Exporting a different page would not count.
    container->read(signatureProvider).markExported(0);
    dialog->close();
    // No prompt is answered in this test, so the viewer can close here only if it did not ask.
    ASSERT_TRUE(dialogClosed());
}

// With neither callback set there is nowhere to deliver a signed copy. No button is offered, and
// closing asks about discarding the signature instead of saving it.
TEST_F(SigningDialog, WithoutACallbackNoButtonAndTheDiscardQuestion) {
    open({});
    place();
    EXPECT_TRUE(!dialog->signedCopyButton() || !dialog->signedCopyButton()->isVisible());
    dialog->close();
    CommonConfirmDialog* ask = confirmShown();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->titleLabel()->text(), QStringLiteral("Discard signature?"));
    // Confirming here means giving up the signature, after which the viewer closes without a
    // further question.
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(dialogClosed());
}
