/*
 * Follows a picked colour from stored text to document: how hexadecimal texts are read and
 * written, how swatches, text field, area and hue slider stay in step, and how the answer becomes
 * an attribute of rich text. ColorPickerViewTest owns a Navigator and opens the picker as a
 * coroutine task; the picker is already on screen when the call returns, the test clicks in it,
 * and runTask then collects the answer. ShowQuillColorPickerTest reuses that fixture but goes
 * through the function that writes to a RichTextController, so it compares the document's delta.
 * The picker has to be closed before its task is run to the end.
 */
#include "common_widget/color_picker/color_swatch_dot.h"
#include "common_widget/color_picker/free_color_picker.h"
#include "common_widget/color_picker/hue_slider.h"
#include "common_widget/color_picker/quill_color_picker_view.h"
#include "common_widget/color_picker/saturation_value_area.h"
#include "common_widget/color_picker/show_quill_color_picker.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "l10n/app_localizations_scope.h"
#include "shared/delta/rich_text_document.h"

#include "framework/async/coro.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Compares as QRgb because QColor equality also looks at the colour model and at 16-bit
// components, which would tell apart colours that are the same in 8 bits.
std::optional<QRgb> argbOf(const std::optional<QString>& text) {
    const std::optional<QColor> color = QuillColorPickerView::colorFromHex(text);
    return color ? std::optional<QRgb>(color->rgba()) : std::nullopt;
}

TEST(QuillColorHex, StoredTextsReadAsColoursOrNothing) {
    struct Case {
        std::optional<QString> stored;
        std::optional<QRgb> expected;
    };
    // Once the "#" signs are gone, three, six or eight digits are accepted. Three are doubled, so
    // abc reads as AABBCC; three and six get alpha FF; eight carry their alpha first. Other
    // lengths, other characters, a leading space and a 0x prefix give no colour at all rather than
    // a near guess.
    const Case cases[] = {
        {QStringLiteral("#FF1D2AA6"), 0xFF1D2AA6},
        {QStringLiteral("#1D2AA6"), 0xFF1D2AA6},
        {QStringLiteral("1D2AA6"), 0xFF1D2AA6},
        {QStringLiteral("#1d2aa6"), 0xFF1D2AA6},
        {QStringLiteral("#abc"), 0xFFAABBCC},
        {QStringLiteral("#80FF0000"), 0x80FF0000},
        {QStringLiteral("#00000000"), 0x00000000},
        // Every "#" goes, wherever it stands.
        {QStringLiteral("##1D2A#A6"), 0xFF1D2AA6},
        {QStringLiteral("#12345"), std::nullopt},
        {QStringLiteral("#1234567"), std::nullopt},
        {QStringLiteral("#123456789"), std::nullopt},
        {QStringLiteral("#GGGGGG"), std::nullopt},
        {QStringLiteral(" #1D2AA6"), std::nullopt},
        {QStringLiteral("0x1D2AA6"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("#"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(argbOf(c.stored), c.expected)
            << c.stored.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST(QuillColorHex, ColoursAreWrittenAlphaFirstInUpperCaseAndReadBackUnchanged) {
    struct Case {
        QColor color;
        QString expected;
    };
    // A fully transparent colour is still a colour and gets a text of its own. In the last row
    // 0.25 * 255 is 63.75, which rounds to 64 (0x40).
    const Case cases[] = {
        {QColor::fromRgba(0xFF1D2AA6), QStringLiteral("#FF1D2AA6")},
        {QColor(Qt::white), QStringLiteral("#FFFFFFFF")},
        {QColor(Qt::black), QStringLiteral("#FF000000")},
        {QColor(0, 0, 0, 0), QStringLiteral("#00000000")},
        {QColor::fromRgba(0x80ABCDEF), QStringLiteral("#80ABCDEF")},
        // Components are scaled to 0-255 and rounded: 0.5 gives 128 (0x80).
        {QColor::fromRgbF(0.5f, 0.25f, 1.0f, 0.5f), QStringLiteral("#808040FF")},
    };
    for (const Case& c : cases) {
        const QString written = QuillColorPickerView::hexFromColor(c.color);
        EXPECT_EQ(written, c.expected);
        // QColor keeps more than 8 bits per component, so the fractional colour survives the round
        // trip in its rgba() value, not in full precision.
        EXPECT_EQ(argbOf(written), c.color.rgba()) << written.toStdString();
    }
}

class ColorPickerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With animations off the tests can look at the picker right after opening it and expect
        // it gone right after a closing click.
        Navigator::setAnimationsEnabled(false);
        navigator_ = std::make_unique<Navigator>();
        // Wide enough for the picker to open as a dialog; the test for narrow windows shrinks this
        // before opening.
        navigator_->resize(1280, 800);
        navigator_->setHome(new QWidget);
        new AppLocalizationsScope(navigator_.get());
        navigator_->show();
    }
    void TearDown() override { navigator_.reset(); }

    // The returned task has to be kept and later run to its end, as it carries the answer. The
    // picker itself is reached through picker().
    QCoro::Task<std::optional<ColorPickResult>> open(QColor initial, bool isBackground) {
        return QuillColorPickerView::show(navigator_->currentRoute()->view(), initial,
                                          isBackground);
    }
    // Null when the current route is not a modal one or holds something else, which the tests use
    // as the sign that the dialog has closed. Ask again after each open, since a new picker is a
    // new object.
    QuillColorPickerView* picker() const {
        auto* route = qobject_cast<ModalRoute*>(navigator_->currentRoute());
        return route ? qobject_cast<QuillColorPickerView*>(route->content()) : nullptr;
    }

    std::unique_ptr<Navigator> navigator_;
};

TEST_F(ColorPickerViewTest, TheTextPickerMarksTheStoredColoursSwatchAndOkAnswersATappedSwatch) {
    auto pending = open(QColor::fromRgba(0xFF1D2AA6), false);
    QuillColorPickerView* view = picker();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Color"));
    ASSERT_EQ(view->swatches().size(), 12);
    EXPECT_EQ(view->checkedSwatch(), 0);
    // The field shows six digits without the alpha, whereas hexFromColor writes eight.
    EXPECT_EQ(view->freePicker()->hexField()->text(), QStringLiteral("#1D2AA6"));

    // White: the last swatch, whose check is drawn black.
    ColorSwatchDot* white = view->swatches().last();
    QTest::mouseClick(white, Qt::LeftButton);
    EXPECT_EQ(view->checkedSwatch(), 11);
    // The check mark has to stand out from its swatch: black on white, white on the dark blue of
    // the first one.
    EXPECT_EQ(white->checkColor(), QColor(Qt::black));
    EXPECT_EQ(view->swatches().first()->checkColor(), QColor(Qt::white));
    EXPECT_EQ(view->freePicker()->hexField()->text(), QStringLiteral("#FFFFFF"));

    QTest::mouseClick(view->okButton(), Qt::LeftButton);
    // There are two layers: value() takes the task's own result, and the optional inside says
    // whether the user gave an answer.
    const std::optional<ColorPickResult> answer = runTask(std::move(pending)).value();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->clear);
    ASSERT_TRUE(answer->color.has_value());
    EXPECT_EQ(QuillColorPickerView::hexFromColor(*answer->color), QStringLiteral("#FFFFFFFF"));
    EXPECT_EQ(picker(), nullptr) << "the dialog closed";
}

TEST_F(ColorPickerViewTest, ClearAnswersClearAndTheCloseCrossOrEscapeAnswerNothing) {
    auto cleared = open(QColor::fromRgba(QuillColorPickerView::kDefaultHighlight), true);
    QuillColorPickerView* view = picker();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Highlight Color"));
    EXPECT_EQ(view->swatches().size(), 8);
    EXPECT_EQ(view->checkedSwatch(), 0);
    QTest::mouseClick(view->clearButton(), Qt::LeftButton);
    // Clear is an answer with its flag set and no colour, so a caller can tell it from an empty
    // optional, which means leave things alone.
    const std::optional<ColorPickResult> clear = runTask(std::move(cleared)).value();
    ASSERT_TRUE(clear.has_value());
    EXPECT_TRUE(clear->clear);
    EXPECT_FALSE(clear->color.has_value());

    auto crossed = open(QColor::fromRgba(0xFFE8710A), false);
    view = picker();
    ASSERT_NE(view, nullptr);
    // Tapping a swatch changes just the picker's own selection; it takes OK to turn it into an
    // answer.
    QTest::mouseClick(view->swatches().at(2), Qt::LeftButton);
    QTest::mouseClick(view->closeCross(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(crossed)).value(), std::nullopt)
        << "a swatch tapped before closing is no answer";
    EXPECT_EQ(picker(), nullptr);

    auto outside = open(QColor::fromRgba(0xFFE8710A), false);
    ASSERT_NE(picker(), nullptr);
    QTest::keyClick(picker(), Qt::Key_Escape);
    EXPECT_EQ(runTask(std::move(outside)).value(), std::nullopt);
}

TEST_F(ColorPickerViewTest, TheFreePickerChoosesColoursThatNoSwatchHolds) {
    auto pending = open(QColor::fromRgba(0xFF1D2AA6), false);
    QuillColorPickerView* view = picker();
    ASSERT_NE(view, nullptr);
    FreeColorPicker* free = view->freePicker();

    // Typing a hexadecimal colour picks it; the area and slider follow.
    free->hexField()->selectAll();
    // No Enter is sent, so the colour has to follow the typing itself.
    QTest::keyClicks(free->hexField(), QStringLiteral("#FF0000"));
    EXPECT_EQ(view->selected().rgba(), 0xFFFF0000);
    // -1 means that no swatch has the selected colour.
    EXPECT_EQ(view->checkedSwatch(), -1);
    EXPECT_EQ(free->hueSlider()->value(), 0);
    EXPECT_DOUBLE_EQ(free->area()->saturation(), 1.0);

    // A press in the area's lower-left corner is black, whatever the hue: a swatch.
    SaturationValueArea* area = free->area();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(0, area->height() - 1));
    EXPECT_EQ(view->checkedSwatch(), -1) << "not quite black: one pixel above the bottom";
    // Lies 5 below the area, yet the event still goes to it. The position is held to the bottom
    // edge, where the value is exactly 0, so the result is true black and swatch 1 is marked.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(0, area->height() + 5));
    EXPECT_EQ(view->selected().rgba(), 0xFF000000);
    EXPECT_EQ(view->checkedSwatch(), 1);

    // Top-right corner at the hue chosen on the slider: a saturated colour.
    HueSlider* hue = free->hueSlider();
    // The colour is black at this moment and black has no hue, so the picker must keep the
    // slider's choice apart from the colour until the next press uses it.
    QTest::mouseClick(hue, Qt::LeftButton, {}, hue->rect().center());
    // x equal to the width is one past the last column and is held to the right edge, giving full
    // saturation; y 0 gives full value.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width(), 0));
    const QColor chosen = view->selected().toHsv();
    // The middle of the slider is half of 360. The tolerance covers the centre falling on a whole
    // pixel.
    EXPECT_NEAR(chosen.hsvHue(), 180, 2);
    EXPECT_EQ(chosen.hsvSaturation(), 255);
    EXPECT_EQ(chosen.value(), 255);
    EXPECT_EQ(view->checkedSwatch(), -1);
    // QColor::name() gives "#rrggbb" in lower case, while the field shows upper case.
    EXPECT_EQ(free->hexField()->text(), view->selected().name().toUpper());

    QTest::mouseClick(view->okButton(), Qt::LeftButton);
    const std::optional<ColorPickResult> answer = runTask(std::move(pending)).value();
    ASSERT_TRUE(answer && answer->color);
    EXPECT_EQ(answer->color->rgba(), chosen.rgba());
}

TEST_F(ColorPickerViewTest, ANarrowWindowShowsThePickerAsASheetWithTheSameAnswers) {
    // The width has to be reduced before opening, so that the picker comes up in its narrow form.
    navigator_->resize(700, 800);
    auto pending = open(QColor::fromRgba(0xFF188038), false);
    // Searched by type anywhere under the navigator, because picker() finds the view just when it
    // is itself the content of a ModalRoute.
    QuillColorPickerView* view = navigator_->findChild<QuillColorPickerView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->checkedSwatch(), 6);
    QTest::mouseClick(view->clearButton(), Qt::LeftButton);
    const std::optional<ColorPickResult> answer = runTask(std::move(pending)).value();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->clear);
}

// A two-word document whose first word carries `attributes` (JSON), first word selected.
std::unique_ptr<RichTextController> controllerWith(const char* attributes) {
    // The attributes are pasted in as they are, so the text must be a complete JSON object, braces
    // included.
    const QByteArray json = QByteArray(R"j([{"insert":"Hello","attributes":)j") + attributes +
                            R"j(},{"insert":" world\n"}])j";
    auto controller = std::make_unique<RichTextController>(
        RichTextDocument::fromDelta(QJsonDocument::fromJson(json).array()));
    // Covers "Hello", positions 0 to 5, and nothing of the next word. A change therefore lands on
    // the whole first run, and the expected deltas keep two runs.
    controller->setSelection(0, 5);
    return controller;
}

// QJsonObject keeps its keys sorted, so the text is stable: "attributes" comes before "insert" and
// "background" before "bold". Expected strings have to follow that order.
QString deltaText(const RichTextController& controller) {
    return QString::fromUtf8(QJsonDocument(controller.toDelta()).toJson(QJsonDocument::Compact));
}

class ShowQuillColorPickerTest : public ColorPickerViewTest {
protected:
    // The task yields no value, so what the user picked can be seen in the controller's document
    // alone. The controller stays owned by the test.
    QCoro::Task<void> pick(RichTextController* controller, bool isBackground) {
        return showQuillColorPicker(navigator_->currentRoute()->view(), controller, isBackground);
    }
};

TEST_F(ShowQuillColorPickerTest, ThePickedColourIsWrittenAlphaFirstOnTheSelection) {
    auto controller = controllerWith(R"({"color":"#FF1D2AA6"})");
    auto pending = pick(controller.get(), false);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->checkedSwatch(), 0) << "the stored colour's swatch";
    QTest::mouseClick(picker()->swatches().last(), Qt::LeftButton);
    QTest::mouseClick(picker()->okButton(), Qt::LeftButton);
    runTask(std::move(pending));
    // White is stored with its alpha although the picker's own field shows six digits.
    EXPECT_EQ(deltaText(*controller),
              R"([{"attributes":{"color":"#FFFFFFFF"},"insert":"Hello"},{"insert":" world\n"}])");
}

TEST_F(ShowQuillColorPickerTest, StoredColoursAreReadLooselyAndUnreadableOnesGiveTheDefault) {
    struct Case {
        const char* attributes;
        bool isBackground;
        QRgb shown;
    };
    // The last row has a text colour while the highlight picker is asked for: the two attributes
    // are separate, so the highlight default is shown. Bold text without a colour likewise gives
    // the text default.
    const Case cases[] = {
        {R"({"background":"#abc"})", true, 0xFFAABBCC},
        {R"({"background":"1D2AA6"})", true, 0xFF1D2AA6},
        {R"({"background":"#12345"})", true, QuillColorPickerView::kDefaultHighlight},
        {R"({"color":"#12345"})", false, QuillColorPickerView::kDefaultText},
        {R"({"bold":true})", false, QuillColorPickerView::kDefaultText},
        {R"({"color":"#FFE8710A"})", true, QuillColorPickerView::kDefaultHighlight},
    };
    for (const Case& c : cases) {
        auto controller = controllerWith(c.attributes);
        const QString before = deltaText(*controller);
        auto pending = pick(controller.get(), c.isBackground);
        ASSERT_NE(picker(), nullptr);
        EXPECT_EQ(picker()->selected().rgba(), c.shown) << c.attributes;
        QTest::mouseClick(picker()->closeCross(), Qt::LeftButton);
        runTask(std::move(pending));
        // Holds for unreadable texts too: "#12345" stays in the document although the picker
        // showed the default in its place.
        EXPECT_EQ(deltaText(*controller), before) << "closed without an answer";
    }
}

TEST_F(ShowQuillColorPickerTest, ClearRemovesTheColourAndLeavesAnUncolouredSelectionAsItWas) {
    auto coloured = controllerWith(R"({"background":"#FFC8E6C9","bold":true})");
    auto clearing = pick(coloured.get(), true);
    EXPECT_EQ(picker()->checkedSwatch(), 3);
    QTest::mouseClick(picker()->clearButton(), Qt::LeftButton);
    runTask(std::move(clearing));
    // Clearing takes away the background alone; the bold beside it stays.
    EXPECT_EQ(deltaText(*coloured),
              R"([{"attributes":{"bold":true},"insert":"Hello"},{"insert":" world\n"}])");

    auto plain = controllerWith(R"({"italic":true})");
    const QString before = deltaText(*plain);
    auto nothing = pick(plain.get(), false);
    // Clear on a selection without a colour must not add an empty attribute or touch the italic.
    QTest::mouseClick(picker()->clearButton(), Qt::LeftButton);
    runTask(std::move(nothing));
    EXPECT_EQ(deltaText(*plain), before);
}

TEST_F(ShowQuillColorPickerTest, AnAnswerForAnEditorThatIsGoneIsDropped) {
    auto controller = controllerWith(R"({"color":"#FF000000"})");
    auto pending = pick(controller.get(), false);
    ASSERT_NE(picker(), nullptr);
    // The controller goes away while the picker is still open. When OK resumes the task, there is
    // nothing left to write to; the task still has to finish and the dialog still has to close.
    controller.reset();
    QTest::mouseClick(picker()->okButton(), Qt::LeftButton);
    runTask(std::move(pending));
    EXPECT_EQ(picker(), nullptr);
}

} // namespace

// The editor's highlight button opens the picker for its own selection, and the answer
// lands on the editor's document.
TEST_F(ShowQuillColorPickerTest, TheEditorsHighlightButtonColoursItsSelection) {
    auto controller = controllerWith(R"({"bold":true})");
    QuillEditorWithToolbar::Params params;
    params.controller = controller.get();
    params.showColors = true;
    auto* editor = new QuillEditorWithToolbar(params, navigator_->currentRoute()->view());
    editor->resize(900, 400);
    editor->show();
    QWidget* highlight = nullptr;
    // The button is looked up by its object name, so renaming it in the toolbar stops the test at
    // the ASSERT below.
    for (QWidget* b : editor->toolbarButtons()) {
        if (b->objectName() == QStringLiteral("highlightColor")) {
            highlight = b;
        }
    }
    ASSERT_NE(highlight, nullptr);
    QTest::mouseClick(highlight, Qt::LeftButton);
    ASSERT_NE(picker(), nullptr);
    // The highlight palette's last swatch is a light grey.
    QTest::mouseClick(picker()->swatches().last(), Qt::LeftButton);
    QTest::mouseClick(picker()->okButton(), Qt::LeftButton);
    // The editor started this pick itself, so the test holds no task to run. The dialog must be
    // closed and the document changed by the time the click returns.
    EXPECT_EQ(picker(), nullptr);
    // The new background joins the bold that was already on the run instead of replacing it.
    EXPECT_EQ(
        deltaText(*controller).toStdString(),
        R"([{"attributes":{"background":"#FFE0E0E0","bold":true},"insert":"Hello"},{"insert":" world\n"}])");
}
