/*
 * Drives the canvas as a user would, with clicks, drags, keys and dialogs, and checks the model,
 * the selection, the link source and the toasts. CanvasWorld puts a canvas on a Navigator and
 * replaces the clock, the file picker and the toast display with its own. Model and modes live in
 * the provider container, which tests read and prepare directly. Import, export and the leave
 * guard are coroutines that stop at a dialog, so a test starts one, answers the dialog, lets
 * events run and then reads the result. The full page gets its own setup at the end.
 */
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "core/lifecycle/app_exit_requests.h"
#include "features/business_infra/presentation/offered/business_infra_full_page.h"
#include "features/business_infra/presentation/providers/business_infra_providers.h"
#include "features/business_infra/presentation/widgets/business_card_node.h"
#include "features/business_infra/presentation/widgets/business_infra_action_button.h"
#include "features/business_infra/presentation/widgets/business_infra_canvas.h"
#include "features/business_infra/presentation/widgets/business_infra_leave_guard.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "recording_toasts.h"
#include "shared/toast/app_toast.h"
#include "test_dirs.h"
#include "utils/files/file_picker.h"
#include "utils/files/save_file_util.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for the system file dialog. Tests fill `picked` with the files to return and read
// `asked` to learn whether the picker was reached at all. Choosing a save location returns
// nothing.
class PickOneFile final : public FilePicker {
public:
    QCoro::Task<QStringList> pickSingleImage() override { co_return QStringList{}; }
    // There is nothing to wait for inside, so the task is complete as soon as it has been called.
    QCoro::Task<QList<PickedFile>> pickFiles(QStringList) override {
        ++asked;
        co_return picked;
    }
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString, QString, QString) override {
        co_return std::nullopt;
    }
    QList<PickedFile> picked;
    int asked = 0;
};

// A canvas on a navigator (for its dialogs and toasts), on virtual time.
class CanvasWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // Without animations, pushing or popping a dialog needs no time of its own.
        Navigator::setAnimationsEnabled(false);
        AppToast::setOverlayService(&toasts_);
        // A clock of its own: the same toast of an earlier test is not held back.
        AppToast::setTimeSource(&time_);
        FilePicker::install(picker_);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        // The navigator takes the canvas over through setHome, so the plain pointer is valid until
        // navigator_ is reset.
        canvas_ = new BusinessInfraCanvas(container_, time_);
        // Records the request instead of opening a form: the card it would start with and whether
        // it is a new one.
        canvas_->setCardFormOpener([this](const BusinessCard& card, bool isCreate) {
            opened_.append(card);
            openedCreate_ = isCreate;
        });
        navigator_->setHome(canvas_);
        navigator_->show();
        // Runs the first frame, after which the view is the default one with scale 1.0 and a pan
        // of 120.
        time_.advance(0);
    }
    void TearDown() override {
        // The navigator goes first because its canvas uses the other objects. The global hooks are
        // cleared afterwards, while the members they point to still exist, so the next test
        // doesn't meet a dangling pointer.
        navigator_.reset();
        FilePicker::install(nullptr);
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // The model behind the canvas, not the widget: canvas() holds cards and connections, canvas_
    // is what is shown and clicked.
    BusinessInfraNotifier& canvas() { return container_.read(businessInfraProvider); }
    // Adds the card without the form and returns the id it was given. The canvas counts as having
    // unsaved changes afterwards, which the import, leave and quit tests rely on.
    QString addCard(QPointF at, const QString& name = QStringLiteral("card")) {
        BusinessCard card;
        card.name = name;
        card.position = at;
        return canvas().insertCard(card);
    }
    QSet<QString> selection() { return container_.read(selectedBusinessCardIdsProvider).state(); }
    std::optional<QString> source() { return container_.read(businessLinkSourceProvider).state(); }
    bool connectMode() { return container_.read(businessConnectModeProvider).state(); }
    QPointF positionOf(const QString& id) {
        for (const BusinessCard& c : canvas().state().cards) {
            if (c.id == id) {
                return c.position;
            }
        }
        // An unknown id gives (0, 0), the same as a card at the origin.
        return {};
    }
    // The middle of a part of a card, on the canvas widget.
    QPoint pointOn(const QString& id, BusinessCardNode::Part part) {
        // The card's rectangle is in screen pixels, but the part's is in the card's own units and
        // has to be scaled. At scale 0.5, a part centred at (160, 20) lies 80 px right of and 10
        // px below the card's corner. The id must exist, since the node is used without a check.
        const QRectF card = canvas_->cardRectOnScreen(id);
        const BusinessCardNode* node = canvas_->nodeOf(id);
        const QRectF local = node->rectOf(part);
        const double s = canvas_->viewTransform().m11();
        return (card.topLeft() + local.center() * s).toPoint();
    }
    void click(QPoint at) { QTest::mouseClick(canvas_, Qt::LeftButton, Qt::NoModifier, at); }
    // Moves in four equal steps before releasing at the target. A shift of (40, 20) becomes steps
    // of (10, 5). The moves are sent directly with the left button marked as held, which is what
    // makes them part of a drag.
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(canvas_, Qt::LeftButton, Qt::NoModifier, from);
        const QPoint step = (to - from) / 4;
        QPoint at = from;
        for (int i = 0; i < 4; ++i) {
            at += step;
            QMouseEvent move(QEvent::MouseMove, at, canvas_->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas_, &move);
        }
        QTest::mouseRelease(canvas_, Qt::LeftButton, Qt::NoModifier, to);
    }
    bool key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, mods, QString(), repeat);
        // A new key event starts out accepted, so the mark is removed first. An event nobody
        // accepts travels on to the parent widgets, so false means that neither the canvas nor a
        // parent took it.
        event.ignore();
        QApplication::sendEvent(canvas_, &event);
        return event.isAccepted();
    }
    // A point on the link between the two cards, in the canvas widget.
    QPoint onLink(const QString& from, const QString& to) {
        // Takes the point halfway between the right edge of the first card and the left edge of
        // the second, and maps it back to world coordinates, because the hit test works there and
        // not in screen pixels.
        const QRectF a = canvas_->cardRectOnScreen(from);
        const QRectF b = canvas_->cardRectOnScreen(to);
        const QPointF world = canvas_->viewTransform().inverted().map(
            (QPointF(a.right(), a.center().y()) + QPointF(b.left(), b.center().y())) / 2);
        // Walk the midline until the hit test finds the link.
        for (int dy = -40; dy <= 40; ++dy) {
            const QPointF probe = world + QPointF(0, dy);
            // Uses the canvas's own hit test, so the point found is one where a click counts as
            // being on a link. It accepts whichever link is hit first, which needn't be the one
            // between the two cards if links cross there.
            if (BusinessConnectionPainter::hitConnectionId(
                    probe, *canvas_->rects(canvas().state().cards), canvas().state().connections)) {
                return canvas_->viewTransform().map(probe).toPoint();
            }
        }
        // A null point means no link was found within 40 units above or below, so callers check
        // isNull() before clicking.
        return {};
    }
    // The dialog shown now (one closed before is deleted first).
    template <class D> D* dialog() {
        // The first call lets a waiting coroutine show its dialog. Processing events here does not
        // carry out deferred deletes, so they are sent explicitly. Otherwise findChild could
        // return the dialog that was just closed.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return navigator_->findChild<D*>();
    }

    // The container, the toast clock and the canvas all refer to this source, so it is declared
    // first and destroyed last.
    VirtualTimeSource time_;
    ProviderContainer container_{&time_};
    RecordingToasts toasts_;
    std::shared_ptr<PickOneFile> picker_ = std::make_shared<PickOneFile>();
    TestDirs dirs_;
    std::unique_ptr<Navigator> navigator_;
    // Owned by the navigator, see SetUp.
    BusinessInfraCanvas* canvas_ = nullptr;
    QList<BusinessCard> opened_;
    bool openedCreate_ = false;
};

} // namespace

TEST_F(CanvasWorld, ConnectModeTakesASourceAndATargetAndForgetsATapOnTheSourceItself) {
    const QString a = addCard({0, 0}, "A");
    const QString b = addCard({500, 0}, "B");
    // Connect mode and the pending source are separate states. The mode says that taps on cards
    // pick ends of a link, and the source is the first end already picked. Making or dropping a
    // link clears the source and leaves the mode on.
    canvas_->toggleConnectMode();
    EXPECT_TRUE(canvas_->connectHint()->isVisible());
    click(pointOn(a, BusinessCardNode::Part::body));
    EXPECT_EQ(source(), a);
    click(pointOn(a, BusinessCardNode::Part::body));
    EXPECT_EQ(source(), std::nullopt) << "the source tapped again is dropped";
    EXPECT_TRUE(toasts_.texts().isEmpty()) << "without a toast";
    EXPECT_TRUE(connectMode()) << "connect mode stays";
    EXPECT_TRUE(selection().isEmpty()) << "taps in connect mode select nothing";

    // The first tap sets the source again, and the second completes the link, so the direction
    // runs from a to b.
    click(pointOn(a, BusinessCardNode::Part::body));
    click(pointOn(b, BusinessCardNode::Part::body));
    ASSERT_EQ(canvas().state().connections.size(), 1);
    EXPECT_EQ(canvas().state().connections.first().fromId, a);
    EXPECT_EQ(toasts_.texts(), QStringList{"Connection created"});
    EXPECT_EQ(source(), std::nullopt);
    EXPECT_TRUE(connectMode());

    // Escape first drops a pending source, then leaves connect mode, then is not handled.
    click(pointOn(b, BusinessCardNode::Part::body));
    // Each press undoes one step, so it takes two presses to get from a pending source out of
    // connect mode. The third finds nothing to undo and must stay unhandled, so that something
    // else can use the key.
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_EQ(source(), std::nullopt);
    EXPECT_TRUE(connectMode());
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_FALSE(connectMode());
    EXPECT_FALSE(canvas_->connectHint()->isVisible());
    EXPECT_FALSE(key(Qt::Key_Escape)) << "nothing to do: passed on";
}

TEST_F(CanvasWorld, ALinkEitherWayIsAlreadyConnectedAndTheSourceIsCleared) {
    const QString a = addCard({0, 0}, "A");
    const QString b = addCard({500, 0}, "B");
    // The stored link runs from b to a, while the clicks below ask for a to b. Direction doesn't
    // matter when looking for an existing pair, so no second link may appear.
    ASSERT_TRUE(canvas().addConnection(b, a));
    // The card's own Connect button: a source without connect mode.
    click(pointOn(a, BusinessCardNode::Part::connect));
    EXPECT_EQ(source(), a);
    EXPECT_FALSE(connectMode());
    // The hint depends on a pending source as well as on connect mode.
    EXPECT_TRUE(canvas_->connectHint()->isVisible());
    click(pointOn(b, BusinessCardNode::Part::body));
    EXPECT_EQ(toasts_.texts(), QStringList{"Already connected"});
    EXPECT_EQ(canvas().state().connections.size(), 1);
    // A refused link ends the attempt too; the source is not left waiting for another target.
    EXPECT_EQ(source(), std::nullopt);
}

TEST_F(CanvasWorld, AClickOnALinkRemovesItInAnyModeKeepingSelectionAndSource) {
    const QString a = addCard({0, 0}, "A");
    const QString b = addCard({600, 0}, "B");
    const QString c = addCard({0, 600}, "C");
    ASSERT_TRUE(canvas().addConnection(a, b));
    ASSERT_TRUE(canvas().addConnection(b, c));
    // At half scale all three cards fit in the window: the lowest starts at y 40 + 600 × 0.5 =
    // 340.
    canvas_->applyTransform({0.5, 40, 40});
    // Selects a card beforehand, so that a click which also counted as a click on empty canvas
    // would show up as a lost selection.
    container_.read(selectedBusinessCardIdsProvider).set({a});

    const QPoint first = onLink(a, b);
    ASSERT_FALSE(first.isNull());
    click(first);
    EXPECT_EQ(canvas().state().connections.size(), 1) << "outside connect mode";
    EXPECT_EQ(toasts_.texts(), QStringList{"Connection removed"});
    EXPECT_EQ(selection(), QSet<QString>{a});

    // Makes c the source without turning connect mode on. The click then has to be judged as a
    // click on the link before the pending source is considered.
    canvas_->startLink(c);
    const QPoint second = onLink(b, c);
    ASSERT_FALSE(second.isNull());
    click(second);
    EXPECT_TRUE(canvas().state().connections.isEmpty()) << "with a source pending";
    EXPECT_EQ(source(), c) << "the source stays";

    // Empty canvas: a pending source goes first, then the selection.
    click(QPoint(1200, 20));
    // The cards end at x 40 + (600 + 320) × 0.5 = 500, so x 1200 is empty canvas. One click clears
    // one thing, and the selection needs a second.
    EXPECT_EQ(source(), std::nullopt);
    EXPECT_EQ(selection(), QSet<QString>{a});
    click(QPoint(1200, 20));
    EXPECT_TRUE(selection().isEmpty());
}

TEST_F(CanvasWorld, ADragMovesTheSelectionOrOnlyAnUnselectedCard) {
    const QString a = addCard({0, 0}, "A");
    const QString b = addCard({400, 0}, "B");
    const QString c = addCard({0, 500}, "C");
    const QString d = addCard({400, 500}, "D");
    canvas_->applyTransform({0.5, 40, 40});
    EXPECT_TRUE(key(Qt::Key_A, Qt::ControlModifier));
    // Replaces the selection of all four cards made by Ctrl+A, which leaves d as the unselected
    // one.
    container_.read(selectedBusinessCardIdsProvider).set({a, b, c});

    // The header is the handle for dragging. Dragging one selected card takes the rest of the
    // selection with it.
    drag(pointOn(a, BusinessCardNode::Part::header),
         pointOn(a, BusinessCardNode::Part::header) + QPoint(40, 20));
    // 40 × 20 screen pixels at scale 0.5 are 80 × 40 model units, for all three.
    EXPECT_EQ(positionOf(a), QPointF(80, 40));
    EXPECT_EQ(positionOf(b), QPointF(480, 40));
    EXPECT_EQ(positionOf(c), QPointF(80, 540));
    EXPECT_EQ(positionOf(d), QPointF(400, 500));
    EXPECT_FALSE(canvas_->isDraggingCards());

    // The selection changes before the move, so the three cards chosen earlier stay behind. The
    // shift of −20 px at scale 0.5 is −40 model units, which takes d from 400 to 360.
    drag(pointOn(d, BusinessCardNode::Part::header),
         pointOn(d, BusinessCardNode::Part::header) + QPoint(-20, 0));
    EXPECT_EQ(selection(), QSet<QString>{d}) << "an unselected card becomes the selection";
    EXPECT_EQ(positionOf(d), QPointF(360, 500));
    EXPECT_EQ(positionOf(a), QPointF(80, 40));

    // A drag on the body moves nothing; a tap on it selects the card alone.
    drag(pointOn(b, BusinessCardNode::Part::body),
         pointOn(b, BusinessCardNode::Part::body) + QPoint(30, 30));
    // The position is the one from the group drag, untouched by the gesture on the body.
    EXPECT_EQ(positionOf(b), QPointF(480, 40));
    click(pointOn(b, BusinessCardNode::Part::body));
    EXPECT_EQ(selection(), QSet<QString>{b});
}

TEST_F(CanvasWorld, TheKeyboardMapConsumesOnlyWhatItHandles) {
    // Select-all is consumed even with nothing to select, unlike Escape, which is consumed when it
    // changes something.
    EXPECT_TRUE(key(Qt::Key_A, Qt::ControlModifier)) << "Ctrl+A on an empty canvas is consumed";
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_FALSE(key(Qt::Key_Escape)) << "Escape with nothing to do";
    const QString a = addCard({0, 0});
    const QString b = addCard({400, 0});
    // Held keys send repeats. Select-all and Escape ignore them, so holding Escape can't run
    // through several steps at once. Zooming accepts them, as checked further down.
    EXPECT_FALSE(key(Qt::Key_A, Qt::ControlModifier, true)) << "a repeat of Ctrl+A";
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_TRUE(key(Qt::Key_A, Qt::MetaModifier));
    EXPECT_EQ(selection(), (QSet<QString>{a, b}));
    EXPECT_FALSE(key(Qt::Key_Escape, Qt::NoModifier, true)) << "a repeat of Escape";
    EXPECT_EQ(selection().size(), 2);
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_TRUE(selection().isEmpty());

    EXPECT_TRUE(key(Qt::Key_Equal, Qt::ControlModifier, true)) << "zoom repeats";
    time_.advance(BusinessInfraCanvas::kAnimationMs + 50);
    EXPECT_NEAR(canvas_->viewTransform().m11(), 1.2, 1e-9);
    // The keypad flag must not prevent the match. From 1.2, one step out is 1.2 / 1.2 = 1.0.
    EXPECT_TRUE(key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier));
    time_.advance(BusinessInfraCanvas::kAnimationMs + 50);
    EXPECT_NEAR(canvas_->viewTransform().m11(), 1.0, 1e-9);
    canvas_->applyTransform({2.0, 0, 0});
    // On a US layout, Shift and 0 arrive as the closing parenthesis, so the shortcut has to know
    // that key too.
    EXPECT_TRUE(key(Qt::Key_ParenRight, Qt::ShiftModifier)) << "Shift+0 as the layout gives it";
    time_.advance(BusinessInfraCanvas::kAnimationMs + 50);
    EXPECT_NEAR(canvas_->viewTransform().m11(), 1.0, 1e-9);
    EXPECT_FALSE(key(Qt::Key_B, Qt::ControlModifier));
}

TEST_F(CanvasWorld, DeletingOneOfThreeSelectedLeavesTwoAfterTheConfirmation) {
    const QString a = addCard({0, 0});
    const QString b = addCard({400, 0});
    const QString c = addCard({800, 0});
    ASSERT_TRUE(canvas().addConnection(a, b));
    container_.read(selectedBusinessCardIdsProvider).set({a, b, c});

    // All three are selected, yet the remove button acts on the card it belongs to and not on the
    // selection.
    click(pointOn(b, BusinessCardNode::Part::remove));
    auto* confirm = dialog<CommonConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleLabel()->text(), "Are you sure to Delete?");
    confirm->cancelButton()->click();
    // The code behind the button waits for the dialog's answer, and this lets it continue before
    // the model is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas().state().cards.size(), 3) << "cancel deletes nothing";

    click(pointOn(b, BusinessCardNode::Part::remove));
    confirm = dialog<CommonConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    confirm->confirmButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas().state().cards.size(), 2);
    // The one link ended at the deleted card and has to go with it. The card also leaves the
    // selection, so no id of a missing card remains there.
    EXPECT_TRUE(canvas().state().connections.isEmpty());
    EXPECT_EQ(selection(), (QSet<QString>{a, c}));
    EXPECT_TRUE(toasts_.texts().contains("Card deleted"));
}

TEST_F(CanvasWorld, ANewCardIsCentredInTheViewWhateverTheZoom) {
    for (const double scale : {0.5, 2.0}) {
        // Keeps the count below at one for each scale.
        opened_.clear();
        canvas_->applyTransform({scale, 100, 50});
        canvas_->addCardAtViewportCentre();
        ASSERT_EQ(opened_.size(), 1) << scale;
        EXPECT_TRUE(openedCreate_);
        const BusinessCard& card = opened_.first();
        // A new card has no measured height yet, so it is centred as if it were 320 × 240, half of
        // which is (160, 120). On a canvas 1280 wide at scale 0.5, the x position is (640 − 100) /
        // 0.5 − 160 = 920.
        const QPointF centreOnScreen =
            QPointF(100, 50) + (card.position + QPointF(160, 120)) * scale;
        EXPECT_NEAR(centreOnScreen.x(), canvas_->width() / 2.0, 1e-6) << scale;
        EXPECT_NEAR(centreOnScreen.y(), canvas_->height() / 2.0, 1e-6) << scale;
        ASSERT_EQ(card.entities.size(), 1);
        // The form starts with one blank entity, and the empty id below shows that the card has
        // not been inserted: insertCard is what gives out ids.
        EXPECT_EQ(card.entities.first(), BusinessEntity{});
        EXPECT_TRUE(card.id.isEmpty());
    }
    EXPECT_TRUE(canvas().state().cards.isEmpty()) << "nothing is added before the form saves";
}

TEST_F(CanvasWorld, AFullCanvasRefusesTheFormWithAToast) {
    // Fills the model up to its limit directly. The refusal has to come before the form opens, so
    // nobody fills in a card that can't be added.
    for (int i = 0; i < BusinessInfraNotifier::kMaxCards; ++i) {
        addCard({double(i) * 10, 0});
    }
    canvas_->addCardAtViewportCentre();
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(toasts_.texts(ToastKind::error), QStringList{"A canvas holds at most 300 cards"});
}

TEST_F(CanvasWorld, ExportSaysWhenNothingChangedAndImportAsksOnlyOverUnsavedEdits) {
    addCard({0, 0}, "A");
    // Starts the export, which runs on while TaskResult keeps its outcome. The file work needs the
    // event loop, so the test spins it until the task is done, with 5000 as the limit.
    TaskResult<void> first(canvas_->exportToMdFile());
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return first.isDone(); }, 5000));
    EXPECT_EQ(toasts_.texts(), QStringList{"Exported to Markdown"});
    TaskResult<void> again(canvas_->exportToMdFile());
    // With no changes there is no file to write, so the task is finished without the event loop
    // running.
    ASSERT_TRUE(again.isDone());
    EXPECT_EQ(toasts_.texts().last(), "Already exported — no changes since the last export");

    // Unsaved edits: "Cancel" in the question leaves everything as it was.
    addCard({400, 0}, "B");
    // Runs as far as the question and waits there. The picker comes after the answer, which is why
    // its count is still 0 after "Cancel".
    TaskResult<void> cancelled(canvas_->importFromMdFile());
    auto* ask = dialog<CommonConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->titleLabel()->text(), "Replace current canvas?");
    ask->cancelButton()->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(cancelled.isDone());
    EXPECT_EQ(picker_->asked, 0);
    EXPECT_EQ(canvas().state().cards.size(), 2);

    // A file of another kind: the canvas stays.
    const QString other = dirs_.filePath("notes.md");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# Shopping\n\n- bread\n- milk\n");
    file.close();
    picker_->picked = {PickedFile{other, QStringLiteral("notes.md")}};
    TaskResult<void> wrong(canvas_->importFromMdFile());
    // The second card is still unsaved, so the question appears again and has to be confirmed
    // before the picker returns the file. Reading it yields no cards, and the current canvas must
    // then not be replaced.
    dialog<CommonConfirmDialog>()->confirmButton()->click();
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return wrong.isDone(); }, 5000));
    EXPECT_EQ(toasts_.texts().last(), "No cards found in file");
    EXPECT_EQ(canvas().state().cards.size(), 2);
}

TEST_F(CanvasWorld, AnImportWithoutAStoredViewFitsTheCardsAfterTheNextFrame) {
    const QString path = dirs_.filePath("far.md");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two cards far to the right, and no view.
    BusinessCard one;
    one.name = "Far one";
    one.position = {5000, 3000};
    BusinessCard two = one;
    two.name = "Far two";
    two.position = {6000, 3000};
    // Writes the file's content through a separate container, so the canvas under test stays empty
    // and without edits. Its import therefore asks no question first.
    ProviderContainer other;
    other.read(businessInfraProvider).insertCard(one);
    other.read(businessInfraProvider).insertCard(two);
    QStringList lines = other.read(businessInfraProvider).exportMarkdown({}).split('\n');
    // Removes the line that stores the view. With it the import would restore that view instead of
    // fitting the cards.
    lines.removeIf([](const QString& l) { return l.contains("<!-- CANVAS"); });
    file.write(lines.join('\n').toUtf8());
    file.close();
    picker_->picked = {PickedFile{path, QStringLiteral("far.md")}};
    // Turned on so that the import has something to turn off.
    canvas_->toggleConnectMode();
    TaskResult<void> imported(canvas_->importFromMdFile());
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return imported.isDone(); }, 5000));
    EXPECT_EQ(toasts_.texts().last(), "Canvas imported");
    EXPECT_FALSE(connectMode()) << "an import leaves connect mode";
    EXPECT_EQ(canvas_->viewTransform().m11(), 1.0) << "not before the next frame";
    // The first advance runs the frame that starts the fit, and the second carries the animation
    // to its end. The cards span 5000 to 6320, so on a canvas 1280 wide the scale can be at most
    // (1280 − 160) / 1320 ≈ 0.85.
    time_.advance(0);
    time_.advance(BusinessInfraCanvas::kAnimationMs + 50);
    for (const BusinessCard& card : canvas().state().cards) {
        const QRectF shown = canvas_->cardRectOnScreen(card.id);
        EXPECT_TRUE(QRectF(canvas_->rect()).contains(shown)) << card.name.toStdString();
    }
}

TEST_F(CanvasWorld, TheLeaveGuardAnswersByTheChoice) {
    // No edits: true without a dialog.
    TaskResult<bool> clean(confirmLeaveBusinessInfra(canvas_, container_));
    ASSERT_TRUE(clean.isDone());
    EXPECT_TRUE(clean.get());
    EXPECT_EQ(dialog<BusinessInfraUnsavedDialog>(), nullptr);

    addCard({0, 0}, "A");
    struct Case {
        const char* name;
        int button; // 0 dismiss, 1 discard, 2 export
        bool answer;
    };
    for (const Case& c : {Case{"dismissed", 0, false}, Case{"discard", 1, true}}) {
        TaskResult<bool> asked(confirmLeaveBusinessInfra(canvas_, container_));
        auto* shown = dialog<BusinessInfraUnsavedDialog>();
        ASSERT_NE(shown, nullptr) << c.name;
        if (c.button == 0) {
            // Popping the dialog without a choice counts as staying, so the answer is false.
            navigator_->pop();
        } else {
            // The outlined button is "Discard". It allows leaving but deletes nothing: the card
            // and the unsaved mark are both still there, which also lets the next question be
            // asked.
            shown->findChild<CommonOutlinedButton*>()->click();
        }
        QCoreApplication::processEvents();
        ASSERT_TRUE(asked.isDone()) << c.name;
        EXPECT_EQ(asked.get(), c.answer) << c.name;
        EXPECT_TRUE(canvas().hasUnsavedChanges()) << c.name << ": the edits stay in memory";
        EXPECT_EQ(canvas().state().cards.size(), 1);
    }

    // Export with a downloads folder that cannot be written: an error toast and false.
    QDir().mkpath(SaveFileUtil::baseFolder());
    // A plain file takes the name of the downloads folder, so no folder can be made there and the
    // export has to fail.
    QFile blocker(SaveFileUtil::baseFolder() + QStringLiteral("/myVelmoraDownloads"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TaskResult<bool> blocked(confirmLeaveBusinessInfra(canvas_, container_));
    // This button exports and then leaves. Leaving depends on the export having worked, so a
    // failure gives false and keeps the unsaved mark.
    dialog<BusinessInfraUnsavedDialog>()->findChild<CommonButton*>()->click();
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return blocked.isDone(); }, 5000));
    EXPECT_FALSE(blocked.get());
    EXPECT_EQ(toasts_.texts().last(), "Export failed");
    EXPECT_TRUE(canvas().hasUnsavedChanges());

    // Frees the name, so the same steps can now succeed and the mark is cleared.
    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    TaskResult<bool> exported(confirmLeaveBusinessInfra(canvas_, container_));
    dialog<BusinessInfraUnsavedDialog>()->findChild<CommonButton*>()->click();
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return exported.isDone(); }, 5000));
    EXPECT_TRUE(exported.get());
    EXPECT_EQ(toasts_.texts().last(), "Exported to Markdown")
        << toasts_.texts().join(" | ").toStdString();
    EXPECT_FALSE(canvas().hasUnsavedChanges());
}

TEST_F(CanvasWorld, QuittingWithUnsavedEditsWaitsForTheGuardAndStayCancels) {
    int proceeded = 0;
    const auto proceed = [&proceeded] { ++proceeded; };
    // A canvas registers itself for quit requests when it is created, and leaves again when it is
    // destroyed.
    EXPECT_EQ(AppExitRequests::joinedCount(), 1) << "the canvas joined";
    // True means the caller may quit by itself, and `proceed` is not called. False means the quit
    // is held, and `proceed` runs later if the guard allows it. Mixing up the two would quit twice
    // or not at all.
    EXPECT_TRUE(AppExitRequests::request(proceed)) << "no edits: the quit goes ahead at once";
    EXPECT_EQ(proceeded, 0) << "nothing to resume";
    EXPECT_EQ(dialog<BusinessInfraUnsavedDialog>(), nullptr);

    addCard({0, 0});
    EXPECT_FALSE(AppExitRequests::request(proceed));
    ASSERT_NE(dialog<BusinessInfraUnsavedDialog>(), nullptr) << "the guard asks";
    // The question is already open, so this request is held back as well and must not start the
    // quit by itself.
    EXPECT_FALSE(AppExitRequests::request(proceed)) << "a second quit while asking";
    navigator_->pop();
    QCoreApplication::processEvents();
    EXPECT_EQ(proceeded, 0) << "stay cancels the quit";
    EXPECT_FALSE(AppExitRequests::isAsking());

    // "Discard" lets the held quit go on.
    EXPECT_FALSE(AppExitRequests::request(proceed));
    dialog<BusinessInfraUnsavedDialog>()->findChild<CommonOutlinedButton*>()->click();
    QCoreApplication::processEvents();
    // One call in total, although four requests have been made so far: the first needed none, and
    // staying cancelled the next two.
    EXPECT_EQ(proceeded, 1);

    // Destroys the canvas together with the navigator. The reset in TearDown then has nothing left
    // to do.
    navigator_.reset();
    EXPECT_EQ(AppExitRequests::joinedCount(), 0) << "the canvas left with its lifetime";
    EXPECT_TRUE(AppExitRequests::request(proceed)) << "without the canvas nothing waits";
}

// The page brings its own canvas, so the test does without CanvasWorld and sets the hooks itself.
// The pages go away with the navigator, while the container lives on and carries the cards from
// one page to the next.
TEST(BusinessInfraFullPageTest, BackAsksTheGuardAndConnectFollowsConnectMode) {
    Navigator::setAnimationsEnabled(false);
    RecordingToasts toasts;
    AppToast::setOverlayService(&toasts);
    VirtualTimeSource time;
    ProviderContainer container(&time);
    {
        // The inner scope destroys the navigator and its pages before the toast hook is cleared
        // and the container goes.
        Navigator navigator;
        navigator.resize(1280, 800);
        // A home below the page makes the depth 2 while the page is open and 1 after it has left.
        navigator.setHome(new QWidget);
        navigator.show();
        auto* page = new BusinessInfraFullPage(container);
        navigator.push(new PageRoute(page));
        QCoreApplication::processEvents();
        time.advance(0);
        ASSERT_EQ(page->actions().size(), 4);
        EXPECT_EQ(page->actions().at(3)->style(), BusinessInfraActionButton::Style::primary);
        EXPECT_EQ(page->connectAction()->style(), BusinessInfraActionButton::Style::plain);
        page->connectAction()->click();
        EXPECT_TRUE(container.read(businessConnectModeProvider).state());
        EXPECT_EQ(page->connectAction()->style(), BusinessInfraActionButton::Style::active);
        // The button has to follow the shared connect mode, not its own clicks, so switching from
        // the canvas changes its style too.
        page->canvas()->toggleConnectMode();
        EXPECT_EQ(page->connectAction()->style(), BusinessInfraActionButton::Style::plain)
            << "switched from the canvas";

        // No edits: back leaves at once.
        TaskResult<bool> clean(navigator.maybePop());
        QCoreApplication::processEvents();
        ASSERT_TRUE(clean.isDone());
        EXPECT_TRUE(clean.get());
        EXPECT_EQ(navigator.depth(), 1);

        // Edits: back asks; dismissing stays; "Discard" leaves and the canvas is kept.
        auto* again = new BusinessInfraFullPage(container);
        navigator.push(new PageRoute(again));
        QCoreApplication::processEvents();
        BusinessCard card;
        card.name = "Kept";
        container.read(businessInfraProvider).insertCard(card);
        TaskResult<bool> stay(navigator.maybePop());
        QCoreApplication::processEvents();
        ASSERT_NE(navigator.findChild<BusinessInfraUnsavedDialog*>(), nullptr);
        // Takes away the dialog and not the page, so the depth is still 2 afterwards.
        navigator.pop();
        QCoreApplication::processEvents();
        ASSERT_TRUE(stay.isDone());
        EXPECT_FALSE(stay.get());
        EXPECT_EQ(navigator.depth(), 2);
        TaskResult<bool> leave(navigator.maybePop());
        QCoreApplication::processEvents();
        // Deletes the dismissed dialog for good, so the lookup below finds the one that is waiting
        // now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        navigator.findChild<BusinessInfraUnsavedDialog*>()
            ->findChild<CommonOutlinedButton*>()
            ->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(leave.isDone());
        EXPECT_TRUE(leave.get());
        EXPECT_EQ(navigator.depth(), 1);
        // The card belongs to the container and outlives the page that showed it.
        EXPECT_EQ(container.read(businessInfraProvider).state().cards.size(), 1);
    }
    AppToast::setOverlayService(nullptr);
}

TEST(BusinessInfraActionButtonTest, PrimaryWinsOverActive) {
    using S = BusinessInfraActionButton::Style;
    // The first flag is active and the second primary. With both set, primary decides.
    EXPECT_EQ(BusinessInfraActionButton::styleFor(true, true), S::primary);
    EXPECT_EQ(BusinessInfraActionButton::styleFor(true, false), S::active);
    EXPECT_EQ(BusinessInfraActionButton::styleFor(false, false), S::plain);
}
