/*
 * Shows DeltaContent controls in a real window and checks their text, formats, clicks, menus,
 * clipboard and pixels. The fixture provides a container with an in-memory store, a recording link
 * launcher and recording toasts; show() adds a control to the window and the static helpers read
 * its rendering back. A control renders again when its cache key changes, which the tests follow
 * through renderCount() and weak pointers to link handlers. Theme, launcher and toast settings are
 * process-wide, so SetUp sets them and TearDown puts them back.
 */
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/delta_content/delta_content_providers.h"
#include "common_widget/delta_content/delta_rendering.h"
#include "common_widget/delta_content/delta_rendering_pool.h"
#include "common_widget/delta_content/link_copy_menu_item_body.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/mention/keyword_chip.h"
#include "common_widget/mention/mention_chip.h"
#include "common_widget/rich_text/rich_text_embeds.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/presentation/session_providers.h"
#include "held_image_cache.h"
#include "l10n/app_localizations_scope.h"
#include "recording_toasts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "silent_report_scope.h"
#include "utils/common/external_link_util.h"

#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <QPainter>

#include "recording_link_launcher.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The format of the character at `position` of a document.
QTextCharFormat formatAt(const QTextDocument* document, int position) {
    // A cursor reports the format of the character before it, so it is placed one past the
    // character asked for. The cast is needed because a cursor takes a non-const document; nothing
    // is changed through it.
    QTextCursor cursor(const_cast<QTextDocument*>(document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// Counts lines after wrapping, not paragraphs. The block layouts hold lines only once the document
// has been laid out, so it must be called on a document that was laid out for a width.
int lineCount(const QTextDocument* document) {
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        lines += block.layout()->lineCount();
    }
    return lines;
}

class DeltaContentTest : public ::testing::Test {
protected:
    DeltaContentTest()
        : container_(
              {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
               errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())}) {
    }
    void SetUp() override {
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        ExternalLinkUtil::setLauncher(launcher_);
        AppToast::setOverlayService(&toasts_);
        // Toasts of earlier tests are past the repeat window.
        toastClock().advance(10'000);
        AppToast::setTimeSource(&toastClock());
        window_ = std::make_unique<QWidget>();
        // 1200 px counts as desktop size, at which content can be selected; the selection test
        // narrows the window to 700 to leave that size.
        window_->resize(1200, 600);
        new AppLocalizationsScope(window_.get());
        auto* column = new QVBoxLayout(window_.get());
        column->setAlignment(Qt::AlignTop);
        window_->show();
    }
    void TearDown() override {
        // The window goes first, so its controls are destroyed while the container, launcher and
        // toasts still exist. The toast service is a plain pointer to a member of this fixture and
        // has to be cleared before the fixture dies.
        window_.reset();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        ExternalLinkUtil::setLauncher(nullptr);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
    }

    // Goes through the session, as a real change of user does, so controls that are already shown
    // notice it and render again.
    void signIn(const QString& userId) {
        User user;
        user.id = userId;
        user.name = QStringLiteral("Me");
        container_.read(sessionProvider).updateUser(user);
    }
    DeltaContent* show(DeltaContentOptions options, int width = 400) {
        // The window owns the control, so a test deletes it only when it needs it gone; otherwise
        // it stays in the column beside later ones. The fixed width keeps the layout from
        // stretching it, which makes wrapping depend on the given width alone.
        auto* content = new DeltaContent(&container_, std::move(options), window_.get());
        content->setFixedWidth(width);
        window_->layout()->addWidget(content);
        QApplication::processEvents();
        return content;
    }
    static DeltaContentOptions plain(const QString& content) {
        DeltaContentOptions options;
        options.content = content;
        return options;
    }
    static QString drawn(const DeltaContent* content) {
        return content->rendering()->document()->toPlainText();
    }
    // The handler of the link whose text is `text`.
    static const DeltaLinkHandler* handlerFor(const DeltaContent* content, const QString& text) {
        // Positions in the plain text are positions in the document, because an embedded chip
        // counts as one character in both. The search takes the first occurrence of the text, and
        // both ends must fit the link, with `end` one past its last character. Text that is no
        // link gives null.
        const int start = drawn(content).indexOf(text);
        for (const auto& handler : content->rendering()->linkHandlers()) {
            if (handler->start == start && handler->end == start + text.size()) {
                return handler.get();
            }
        }
        return nullptr;
    }
    static QPoint centreOf(const DeltaContent* content, const DeltaLinkHandler& handler) {
        // A link that wraps has a rectangle per line; the first one is enough to hit it. The link
        // must have at least one.
        return content->linkRects(handler).first().center().toPoint();
    }
    static VirtualTimeSource& toastClock() {
        // One clock for all tests of the process, never set back: the step forward in SetUp only
        // puts earlier toasts out of reach if time runs on from test to test.
        static VirtualTimeSource clock;
        return clock;
    }
    QColor linkColour() const { return appColors(window_.get()).accent; }

    ProviderContainer container_;
    std::shared_ptr<RecordingLinkLauncher> launcher_ = std::make_shared<RecordingLinkLauncher>();
    RecordingToasts toasts_;
    std::unique_ptr<QWidget> window_;
};

TEST_F(DeltaContentTest, EachContentGetsItsRendering) {
    using Kind = DeltaRendering::Kind;
    const QString boldAndLink =
        R"j([{"insert":"Hi "},{"insert":"all","attributes":{"bold":true}},)j"
        R"j({"insert":" docs","attributes":{"link":"https://docs.example"}},{"insert":"\n"}])j";
    const QString withList =
        R"j([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}}])j";
    struct Case {
        QString content;
        std::optional<int> maxLines;
        Kind kind;
        QString text;
    };
    // A line limit always leads to a preview. Without one, a line format leads to a full document,
    // a mention, link or inline format to spans, and the rest to plain text, which includes JSON
    // that is no delta. The closing newline of a delta is dropped in spans but becomes a space in
    // a preview: "Hi all docs" against "Hi all docs ". A mention is one object character (U+FFFC)
    // in spans and its name in a preview.
    const Case cases[] = {
        {"Hello there", std::nullopt, Kind::plainText, "Hello there"},
        {"Hello @[Ann](u1)", std::nullopt, Kind::spans, "Hello \uFFFC"},
        {"see https://a.example", std::nullopt, Kind::spans, "see https://a.example"},
        {boldAndLink, std::nullopt, Kind::spans, "Hi all docs"},
        {withList, std::nullopt, Kind::document, "one"},
        // Spaces before the bracket: plain text, drawn as written.
        {" " + withList, std::nullopt, Kind::plainText, " " + withList},
        {"[not json", std::nullopt, Kind::plainText, "[not json"},
        {"[1, 2]", std::nullopt, Kind::plainText, "[1, 2]"},
        {R"j([{"text":"x"}])j", std::nullopt, Kind::plainText, R"j([{"text":"x"}])j"},
        {"Hello @[Ann](u1)", 1, Kind::preview, "Hello Ann"},
        {boldAndLink, 2, Kind::preview, "Hi all docs "},
        {withList, 2, Kind::preview, "one "},
        {"see https://a.example", 1, Kind::preview, "see https://a.example"},
    };
    for (const Case& c : cases) {
        DeltaContentOptions options = plain(c.content);
        options.maxLines = c.maxLines;
        DeltaContent* content = show(options);
        ASSERT_NE(content->rendering(), nullptr);
        EXPECT_EQ(content->rendering()->kind(), c.kind) << c.content.toStdString();
        EXPECT_EQ(drawn(content), c.text) << c.content.toStdString();
        if (c.maxLines) {
            EXPECT_TRUE(content->rendering()->linkHandlers().empty()) << "previews click nothing";
        }
    }
}

TEST_F(DeltaContentTest, DeltaRunsTakeTheirAttributesAndTheContrastWinsOverTheColour) {
    // The first run asks for red text on yellow, to show that the contrast with the background
    // decides instead. Colours with eight digits carry their alpha first.
    DeltaContentOptions options = plain(
        R"j([{"insert":"hi","attributes":{"background":"#FFFF00","color":"#FF0000"}},)j"
        R"j({"insert":"dark","attributes":{"background":"#FF1D2AA6"}},)j"
        R"j({"insert":"code","attributes":{"code":true}},)j"
        R"j({"insert":"both","attributes":{"underline":true,"strike":true,"italic":true}},)j"
        R"j({"insert":"red","attributes":{"color":"#FFB00020","bold":true}},)j"
        R"j({"insert":{"image":"https://x.example/a.png"}},)j"
        R"j({"insert":"go","attributes":{"link":"https://go.example","bold":true,"background":"#FFFFFF"}},)j"
        R"j({"insert":"\n"}])j");
    options.style.setFontWeight(QFont::Bold);
    const DeltaContent* content = show(options);
    const QTextDocument* document = content->rendering()->document();
    ASSERT_EQ(drawn(content), "hidarkcodebothredgo") << "the image embed is left out";

    // The runs start at 0, 2, 6, 10, 14 and 17: "hi", "dark", "code", "both", "red" and "go".
    // Since the image leaves no character behind, "go" follows "red" directly.
    const QTextCharFormat yellow = formatAt(document, 0);
    EXPECT_EQ(yellow.foreground().color(), QColor(Qt::black));
    EXPECT_EQ(yellow.background().color(), QColor(Qt::yellow));
    EXPECT_EQ(yellow.fontWeight(), QFont::Normal) << "not bold, even over a bold style";
    EXPECT_EQ(formatAt(document, 2).foreground().color(), QColor(Qt::white));

    const QTextCharFormat code = formatAt(document, 6);
    EXPECT_TRUE(code.fontFamilies().toStringList().contains("monospace"));
    EXPECT_EQ(code.font().pixelSize(), 13);
    EXPECT_EQ(code.background().color(),
              ThemeController::themeOf(content).colorScheme.surfaceContainer());

    const QTextCharFormat both = formatAt(document, 10);
    EXPECT_TRUE(both.fontUnderline());
    EXPECT_TRUE(both.fontStrikeOut());
    EXPECT_TRUE(both.fontItalic());

    const QTextCharFormat red = formatAt(document, 14);
    // This run has no background, so its own colour is kept, and so is its own bold.
    EXPECT_EQ(red.foreground().color(), QColor::fromRgba(0xFFB00020));
    EXPECT_EQ(red.fontWeight(), QFont::Bold);

    const QTextCharFormat link = formatAt(document, 17);
    // A link usually has the accent colour, but a background takes that from it as well, and the
    // underline follows the text.
    EXPECT_EQ(link.foreground().color(), QColor(Qt::black)) << "the contrast on white";
    EXPECT_EQ(link.underlineColor(), QColor(Qt::black));
    EXPECT_TRUE(link.fontUnderline());
    const DeltaLinkHandler* handler = handlerFor(content, "go");
    ASSERT_NE(handler, nullptr);
    // This flag marks a link that was set as an attribute, not found in the text. Its handler
    // holds the target, while "go" is only what the reader sees.
    EXPECT_TRUE(handler->isDeltaLink);
    EXPECT_EQ(handler->text, "https://go.example");
}

TEST_F(DeltaContentTest, MentionsAreChipsInFullRenderingsAndColouredNamesInPreviews) {
    signIn(QStringLiteral("user-12345678-aaaa"));
    // The second id is cut to "user-12345678", the first 13 characters of the signed-in id, so it
    // still names the user. A hash in place of the at sign makes a keyword.
    DeltaContentOptions options = plain("Hi @[Ann](u1), @[Me](user-12345678...) #[Leave](k1)");
    options.mentionProfiles = MentionProfiles{{"u1", "https://x.example/ann.png"}};
    options.chipVerticalPadding = 2.0;
    const DeltaContent* full = show(options);
    QTextDocument* document = full->rendering()->document();
    // Each chip is one character, which puts them at positions 3, 6 and 8.
    ASSERT_EQ(drawn(full), "Hi \uFFFC, \uFFFC \uFFFC");
    RichTextEmbedHandler* chips = RichTextEmbedHandler::of(document);
    ASSERT_NE(chips, nullptr);
    // The format of a chip's character carries the id of its embed, and the document's handler
    // turns that id into the widget. The position must hold a chip.
    const auto chipAt = [&](int position) {
        return chips->spanFor(rich_text_embed_format::embedOf(formatAt(document, position)));
    };
    const InlineEmbedSpan ann = chipAt(3);
    ASSERT_TRUE(ann.widget);
    EXPECT_EQ(ann.placement, InlineEmbedSpan::Placement::middle);
    EXPECT_FALSE(ann.scalesWithText);
    auto* annChip = ann.widget->findChild<MentionChip*>();
    ASSERT_NE(annChip, nullptr) << "inside its padding";
    EXPECT_EQ(annChip->name(), "Ann");
    EXPECT_FALSE(annChip->isMe());
    // The padding of 2 px applies above and below, so the wrapper is 4 px higher than the chip
    // inside it.
    EXPECT_EQ(ann.widget->sizeHint().height(), annChip->sizeHint().height() + 4);
    const auto me = chipAt(6).widget->findChild<MentionChip*>();
    ASSERT_NE(me, nullptr);
    EXPECT_TRUE(me->isMe()) << "a shortened id of eight characters names the user";
    const auto keyword = chipAt(8).widget->findChild<KeywordChip*>();
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(keyword->name(), "Leave");
    // The body draws its chips, padding and all, as render() drew them, before anything
    // else has drawn or sized them.
    for (const int position : {3, 8}) {
        // Held as a shared pointer, so that the widget lives for as long as it is being painted
        // here.
        const std::shared_ptr<QWidget> span = chipAt(position).widget;
        auto* painted = dynamic_cast<InlinePaintedEmbed*>(span.get());
        ASSERT_NE(painted, nullptr) << position;
        // Both ways of drawing start at the same half-pixel offset, where a difference in rounding
        // would show, and the 6 px of extra room catches ink outside the chip.
        const auto drawnAt = [&span](const std::function<void(QPainter&)>& draw) {
            QImage image(span->sizeHint() + QSize(6, 6), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.translate(2.5, 3);
            draw(painter);
            return image;
        };
        // This has to come before the resize and the render below. Those give the widget its size,
        // and would hide a paintInline() that only works after them.
        const QImage inlined = drawnAt([painted](QPainter& p) { painted->paintInline(p); });
        span->resize(span->sizeHint());
        const QImage rendered = drawnAt(
            [&span](QPainter& p) { span->render(&p, QPoint(), QRegion(), QWidget::DrawChildren); });
        EXPECT_TRUE(inlined == rendered) << position;
    }

    options.maxLines = 1;
    const DeltaContent* preview = show(options);
    // A preview shows bare names, without the at sign or the hash.
    EXPECT_EQ(drawn(preview), "Hi Ann, Me Leave");
    const QTextCharFormat name = formatAt(preview->rendering()->document(), 3);
    EXPECT_EQ(name.fontWeight(), 600);
    EXPECT_EQ(name.foreground().color(), linkColour());

    options.chipsInPreview = true;
    const DeltaContent* chipped = show(options);
    EXPECT_EQ(drawn(chipped), "Hi \uFFFC, \uFFFC \uFFFC");
    // Cut short, the drawn copy still draws its chips.
    options.content += QStringLiteral(" and a long tail of words that cannot fit on the line");
    DeltaContent* cut = show(options, 200);
    // When the text does not fit, a shortened copy is drawn and the full document stays as it is.
    // The copy needs an embed handler of its own, or the character at position 3 would have no
    // chip to show.
    QTextDocument* shown = cut->rendering()->documentToDraw(200);
    ASSERT_NE(shown, cut->rendering()->document());
    EXPECT_TRUE(shown->toPlainText().startsWith("Hi \uFFFC"));
    EXPECT_TRUE(shown->toPlainText().endsWith(QChar(0x2026)));
    ASSERT_NE(RichTextEmbedHandler::of(shown), nullptr);
    EXPECT_TRUE(RichTextEmbedHandler::of(shown)
                    ->spanFor(rich_text_embed_format::embedOf(formatAt(shown, 3)))
                    .widget);
}

TEST_F(DeltaContentTest, ARebuildWithAnEqualKeyBuildsNothing) {
    signIn(QStringLiteral("me"));
    DeltaContentOptions options = plain("Hello @[Ann](u1), see https://a.example");
    options.mentionProfiles = MentionProfiles{{"u1", "a.png"}, {"u2", std::nullopt}};
    options.messageId = QStringLiteral("m1");
    DeltaContent* content = show(options);
    const DeltaRendering* first = content->rendering();
    const int renders = content->renderCount();
    // Weak, so that watching the handler does not keep it alive. It expires exactly when the
    // rendering lets go of it.
    const std::weak_ptr<DeltaLinkHandler> link = content->rendering()->linkHandlers().front();

    content->rebuild();
    DeltaContentOptions equal = options;
    // A new map with the same entries in another order; another message id.
    equal.mentionProfiles = MentionProfiles{{"u2", std::nullopt}, {"u1", "a.png"}};
    // The message id, the id of the message being selected and the user's company are not part of
    // the key. A change in any of them reaches the control but must leave its drawing, and the
    // handlers behind its links, alone.
    equal.messageId = QStringLiteral("m2");
    content->setOptions(equal);
    container_.read(selectingMessageIdProvider).set(QStringLiteral("m2"));
    container_.read(sessionProvider).updateCurrentCompany(Company{});
    EXPECT_EQ(content->rendering(), first);
    EXPECT_EQ(content->renderCount(), renders);
    EXPECT_FALSE(link.expired()) << "the kept view keeps its handlers";

    content->setContent("Hello @[Ann](u1), see https://b.example");
    // One more and no further: a changed content renders once.
    EXPECT_EQ(content->renderCount(), renders + 1);
    EXPECT_TRUE(link.expired()) << "no handler outlives its rendering";
}

TEST_F(DeltaContentTest, ThemeTextScaleAndUserChangesRenderAgain) {
    signIn(QStringLiteral("me"));
    DeltaContent* content = show(plain("Hello @[Ann](me) and https://a.example"));
    // From here on each step that should render expects `++renders`, exactly one more than before,
    // and the raised number is the baseline for the next step. A step that rendered twice would
    // fail just as one that did not render.
    int renders = content->renderCount();
    std::weak_ptr<DeltaLinkHandler> link = content->rendering()->linkHandlers().front();

    // No events are processed between this change and the checks, so the control has to follow the
    // theme within the call.
    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    EXPECT_EQ(content->renderCount(), ++renders);
    EXPECT_EQ(content->cacheKey()->brightness, AppBrightness::dark);
    EXPECT_TRUE(link.expired());
    EXPECT_EQ(formatAt(content->rendering()->document(), drawn(content).indexOf("https"))
                  .foreground()
                  .color(),
              linkColour());
    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    EXPECT_EQ(content->renderCount(), renders) << "the same brightness again";

    link = content->rendering()->linkHandlers().front();
    const int heightBefore = content->heightForWidth(400);
    QFont larger = content->font();
    // The text scale is taken from the font: 21 px gives 1.5, so a scale of 1 stands for 14 px.
    larger.setPixelSize(21);
    content->setFont(larger);
    EXPECT_EQ(content->renderCount(), ++renders);
    EXPECT_DOUBLE_EQ(content->textScale(), 1.5);
    EXPECT_TRUE(link.expired());
    EXPECT_GT(content->heightForWidth(400), heightBefore);

    // The user's id decides which mentions are shown as the user's own, so another user means
    // another drawing.
    signIn(QStringLiteral("someone-else"));
    EXPECT_EQ(content->renderCount(), ++renders);
    EXPECT_EQ(content->cacheKey()->userId, std::optional<QString>("someone-else"));

    const std::weak_ptr<DeltaLinkHandler> last = content->rendering()->linkHandlers().front();
    // This content did not ask for reuse, so its rendering dies with it; the next test shows the
    // other case.
    delete content;
    EXPECT_TRUE(last.expired()) << "released with the control";
}

// Rows of a list keep their drawn content for the next row that shows the same: it is taken
// over as it was (its links still open, a repaint reaches the new control), and only a
// control with the same key and font takes it.
TEST_F(DeltaContentTest, AReusableRenderingGoesToTheNextControlThatShowsTheSame) {
    signIn(QStringLiteral("me"));
    DeltaContentOptions options = plain("Hello @[Ann](u1), see https://a.example");
    options.reuseRendering = true;
    DeltaContent* first = show(options);
    const DeltaRendering* drawnOnce = first->rendering();
    const std::weak_ptr<DeltaLinkHandler> link = first->rendering()->linkHandlers().front();
    // Deleting a control with reuseRendering hands its rendering to the pool and does not destroy
    // it.
    delete first;
    EXPECT_FALSE(link.expired()) << "kept in the session's pool";

    DeltaContent* again = show(options);
    EXPECT_EQ(again->rendering(), drawnOnce);
    // A control that takes a rendering over never rendered itself, so its count stays at 0. The
    // accessible name below must be there all the same, although no render of this control
    // produced it.
    EXPECT_EQ(again->renderCount(), 0);
    EXPECT_EQ(again->accessibleName(), QStringLiteral("Hello @Ann, see https://a.example"));
    const DeltaLinkHandler* handler = handlerFor(again, "https://a.example");
    ASSERT_NE(handler, nullptr);
    launcher_->launched.clear();
    // The handlers came along with the rendering, and a click on the new control must reach them.
    QTest::mouseClick(again, Qt::LeftButton, {}, centreOf(again, *handler));
    EXPECT_EQ(launcher_->launched, QStringList{"https://a.example"});

    // Taken by one control at a time: a second one showing the same renders its own.
    DeltaContent* twin = show(options);
    EXPECT_NE(twin->rendering(), drawnOnce);
    EXPECT_EQ(twin->renderCount(), 1);

    // The content of a recycled row changes: the old drawing is kept for later.
    again->setContent(QStringLiteral("Something else"));
    EXPECT_EQ(again->renderCount(), 1);
    DeltaContent* back = show(options);
    EXPECT_EQ(back->rendering(), drawnOnce);

    QFont serif = window_->font();
    serif.setFamily(QStringLiteral("Serif"));
    DeltaContentOptions red = options;
    red.style.setForeground(QColor(Qt::red));
    // Same content and look as the kept rendering, but a control that does not offer its own for
    // reuse must not take one either.
    DeltaContentOptions released = options;
    released.reuseRendering = false;
    const struct {
        const char* name;
        DeltaContentOptions options;
        std::optional<QFont> font;
    } cases[] = {
        {"another font", options, serif},
        {"another look", red, std::nullopt},
        {"not reusable", released, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts with `back` holding the kept rendering. Deleting it puts the rendering
        // in the pool, so that `other` could take it if keys or fonts were mixed up; showing the
        // options again at the end restores the state for the next round.
        delete back;
        QWidget host(window_.get());
        if (c.font) {
            // The font comes to the control by inheritance and not through its options, which is
            // how a list with another font would differ.
            host.setFont(*c.font);
        }
        auto* other = new DeltaContent(&container_, c.options, &host);
        EXPECT_NE(other->rendering(), drawnOnce);
        // Deleted before the next show(), so that what this control leaves in the pool is also
        // there to be confused with the right one.
        delete other;
        back = show(options);
        EXPECT_EQ(back->rendering(), drawnOnce) << "still kept for its own key";
    }
}

// Cut down when a list is left: the most recently kept stay, the others render again.
TEST_F(DeltaContentTest, ATrimmedPoolKeepsTheMostRecentlyKeptRenderings) {
    const QStringList texts{"first", "second", "third", "fourth"};
    for (const QString& text : texts) {
        DeltaContentOptions options = plain(text);
        options.reuseRendering = true;
        // Each control is deleted at once, so the renderings enter the pool in the order of the
        // texts and "fourth" is the most recent.
        delete show(options);
    }
    const std::shared_ptr<DeltaRenderingPool> pool = container_.read(deltaRenderingPoolProvider);
    ASSERT_EQ(pool->size(), std::size_t(texts.size()));
    pool->trimTo(2);
    EXPECT_EQ(pool->size(), 2u);
    // A kept one is taken over (nothing rendered); a dropped one renders again.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        DeltaContentOptions options = plain(texts[i]);
        options.reuseRendering = true;
        DeltaContent* again = show(options);
        // After trimming to two, "third" and "fourth" (indexes 2 and 3) are taken over with a
        // count of 0, while "first" and "second" render again and count 1.
        EXPECT_EQ(again->renderCount(), i >= 2 ? 0 : 1);
    }
}

TEST_F(DeltaContentTest, APrimaryClickOpensTheLinkOfItsKind) {
    const QString text = "Call +95 9 123 456 789, mail ann@mail.example or "
                         "https://a.example/x). now";
    DeltaContent* content = show(plain(text), 1000);
    struct Case {
        QString visible;
        QString opened;
    };
    // A phone number loses its spaces on the way to its `tel:` form, an email address gains
    // `mailto:`, and a web link is opened exactly as it was found, closing bracket and full stop
    // included.
    const Case cases[] = {
        {"+95 9 123 456 789", "tel:+959123456789"},
        {"ann@mail.example", "mailto:ann@mail.example"},
        {"https://a.example/x).", "https://a.example/x)."},
    };
    for (const Case& c : cases) {
        const DeltaLinkHandler* handler = handlerFor(content, c.visible);
        ASSERT_NE(handler, nullptr) << c.visible.toStdString();
        // Emptied before every click, so that the comparison sees only what this click opened.
        launcher_->launched.clear();
        QTest::mouseClick(content, Qt::LeftButton, {}, centreOf(content, *handler));
        EXPECT_EQ(launcher_->launched, QStringList{c.opened});
    }
    launcher_->launched.clear();
    // This point lies on "Call", before the first link.
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(launcher_->launched.isEmpty()) << "plain text opens nothing";

    // From now on the launcher reports that nothing could open the link, and the control answers
    // with a toast instead of staying silent.
    launcher_->answer = false;
    QTest::mouseClick(content, Qt::LeftButton, {},
                      centreOf(content, *handlerFor(content, "ann@mail.example")));
    EXPECT_EQ(toasts_.texts(), QStringList{"No app found to open this"});
}

TEST_F(DeltaContentTest, DeltaLinksOpenOnlyThroughTheSafeOpener) {
    DeltaContent* content = show(plain(
        R"j([{"insert":"safe","attributes":{"link":"https://safe.example/p"}},{"insert":" "},)j"
        R"j({"insert":"unsafe","attributes":{"link":"javascript:alert(1)"}},{"insert":"\n"}])j"));
    // "unsafe" contains "safe" as well, but the helper takes the first occurrence, which is the
    // link meant here.
    QTest::mouseClick(content, Qt::LeftButton, {}, centreOf(content, *handlerFor(content, "safe")));
    EXPECT_EQ(launcher_->launched, QStringList{"https://safe.example/p"});
    EXPECT_TRUE(toasts_.texts().isEmpty());
    QTest::mouseClick(content, Qt::LeftButton, {},
                      centreOf(content, *handlerFor(content, "unsafe")));
    // Still the one launch from before: the second target never got to the launcher. The reader
    // sees the same toast as for a link that no app can open.
    EXPECT_EQ(launcher_->launched.size(), 1);
    EXPECT_EQ(toasts_.texts(), QStringList{"No app found to open this"});
}

TEST_F(DeltaContentTest, ARightClickOnEachLinkKindOffersItsCopyEntry) {
    const QString text = "+95 9 123 456 789 ann@mail.example https://a.example";
    const QString delta =
        R"j([{"insert":"docs","attributes":{"link":"https://docs.example/p"}},{"insert":"\n"}])j";
    struct Case {
        QString content;
        QString visible;
        QString label;
        QString copied;
    };
    // The copied text is what was written, so a phone number keeps its spaces here although it
    // loses them when opened. Only the delta link copies something that is not visible: its
    // target, not "docs".
    const Case cases[] = {
        {text, "+95 9 123 456 789", "Copy phone number", "+95 9 123 456 789"},
        {text, "ann@mail.example", "Copy email address", "ann@mail.example"},
        {text, "https://a.example", "Copy link address", "https://a.example"},
        {delta, "docs", "Copy link address", "https://docs.example/p"},
    };
    for (const Case& c : cases) {
        DeltaContent* content = show(plain(c.content), 900);
        const DeltaLinkHandler* handler = handlerFor(content, c.visible);
        ASSERT_NE(handler, nullptr) << c.visible.toStdString();
        QTest::mouseClick(content, Qt::RightButton, {}, centreOf(content, *handler));
        // The menu is there as soon as the click returns, so it does not hold up the caller while
        // it is open.
        ASSERT_NE(content->openMenu(), nullptr) << c.visible.toStdString();
        auto* entry = content->openMenu()->findChild<LinkCopyMenuItemBody*>();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->label(), c.label);
        EXPECT_TRUE(launcher_->launched.isEmpty()) << "a right click opens nothing";
        EXPECT_EQ(entry->height(), LinkCopyMenuItemBody::kHeight);
        EXPECT_FALSE(entry->isHovered());
        EXPECT_EQ(entry->foregroundColor(), ThemeController::themeOf(entry).colorScheme.onSurface);
        // Sent by hand, so that the hover does not depend on where the real pointer is. Hovering
        // turns the text white.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), entry->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(entry, &enter);
        EXPECT_TRUE(entry->isHovered());
        EXPECT_EQ(entry->foregroundColor(), QColor(Qt::white));
        QTest::mouseClick(entry, Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied);
        EXPECT_EQ(toasts_.texts().last(), "Copied");
        // Closing the menu is only finished once the event loop has run, and openMenu() is null
        // from then on.
        QApplication::processEvents();
        EXPECT_EQ(content->openMenu(), nullptr) << "closed once chosen";
    }

    DeltaContentOptions fixed = plain(text);
    fixed.selectable = false;
    DeltaContent* content = show(fixed, 900);
    QTest::mouseClick(content, Qt::RightButton, {},
                      centreOf(content, *handlerFor(content, "ann@mail.example")));
    EXPECT_EQ(content->openMenu(), nullptr) << "not selectable: no copy menu";
}

TEST_F(DeltaContentTest, SelectionFollowsTheScreenSizeTheActionMenuAndEnclosingAreas) {
    DeltaContentOptions options = plain("Some words to select");
    options.messageId = QStringLiteral("m1");
    DeltaContent* content = show(options);
    EXPECT_TRUE(content->isSelectable()) << "desktop size";

    window_->resize(700, 600);
    // A new window size is read at the next rebuild, so the test asks for one. A change of the
    // selecting message id, further down, is followed without that.
    content->rebuild();
    EXPECT_FALSE(content->isSelectable()) << "narrow, action menu closed";
    container_.read(selectingMessageIdProvider).set(QStringLiteral("m1"));
    EXPECT_TRUE(content->isSelectable()) << "its action menu is open";
    container_.read(selectingMessageIdProvider).set(QStringLiteral("m9"));
    EXPECT_FALSE(content->isSelectable());

    // Overrides both the narrow window and the closed action menu, but `selectable = false` still
    // wins over it.
    options.alwaysSelectable = true;
    content->setOptions(options);
    EXPECT_TRUE(content->isSelectable());
    options.selectable = false;
    content->setOptions(options);
    EXPECT_FALSE(content->isSelectable());

    window_->resize(1200, 600);
    options.selectable = true;
    // Marks an ancestor and not the control itself. Inside such an area the control leaves
    // selecting alone, even at desktop size.
    DeltaContent::setSelectionArea(window_.get());
    content->setOptions(options);
    EXPECT_FALSE(content->isSelectable()) << "inside a selection area";
    DeltaContent::setSelectionArea(window_.get(), false);
    content->rebuild();
    ASSERT_TRUE(content->isSelectable());

    // Dragging across selects; the keyboard copies.
    const int end = content->heightForWidth(content->width()) / 2;
    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(1, end));
    QTest::mouseMove(content, QPoint(content->rendering()->naturalWidth() / 2 + 30, end));
    QTest::mouseRelease(content, Qt::LeftButton, {},
                        QPoint(content->rendering()->naturalWidth() / 2 + 30, end));
    // Only the beginning is compared, because the letter at which the drag ends depends on the
    // font.
    EXPECT_TRUE(content->selectedText().startsWith("Some wo"))
        << content->selectedText().toStdString();
    content->selectAll();
    QTest::keyClick(content, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Some words to select");
}

TEST_F(DeltaContentTest, APreviewKeepsToItsLinesAndEndsWithAnEllipsis) {
    DeltaContentOptions options =
        plain("one two three four five six seven eight nine ten eleven twelve thirteen");
    options.prefix = QStringLiteral("Ann: ");
    options.maxLines = 2;
    DeltaContent* content = show(options, 120);
    DeltaRendering* rendering = content->rendering();
    EXPECT_TRUE(drawn(content).startsWith("Ann: one"));
    // When text is cut, documentToDraw() returns a separate shortened document, and otherwise the
    // full one itself. The comparisons here and below use that to tell whether a cut took place.
    QTextDocument* shown = rendering->documentToDraw(120);
    EXPECT_NE(shown, rendering->document());
    EXPECT_TRUE(shown->toPlainText().endsWith(QChar(0x2026))) << shown->toPlainText().toStdString();
    EXPECT_EQ(lineCount(shown), 2);
    const QFontMetrics metrics(content->rendering()->document()->defaultFont());
    // The 2 px allow for rounding; a third line would be far more than that.
    EXPECT_LE(content->heightForWidth(120), 2 * metrics.lineSpacing() + 2);

    // Clipping leaves the document whole, and the lines beyond the limit are only kept out of
    // sight when painting.
    options.overflow = DeltaOverflow::clip;
    content->setOptions(options);
    EXPECT_EQ(content->rendering()->documentToDraw(120), content->rendering()->document());

    // Back to the default, which ends with an ellipsis. A short text fits, so even then nothing
    // may be added to it.
    options.overflow.reset();
    options.content = QStringLiteral("short");
    content->setOptions(options);
    EXPECT_EQ(content->rendering()->documentToDraw(120)->toPlainText(), "Ann: short");
}

// What a screen reader is given is the text as copying all of it gives, whatever the
// document holds: chips at either end, keyword chips, several paragraphs, formatted lines,
// Myanmar text.
TEST_F(DeltaContentTest, TheReadTextIsWhatSelectingAllCopies) {
    signIn(QStringLiteral("me"));
    const struct {
        const char* what;
        QString content;
        QString read;
    } rows[] = {
        {"plain", QStringLiteral("See you at noon"), QStringLiteral("See you at noon")},
        {"chips at both ends", QStringLiteral("@[Ann](u1) and #[Budget](k1)"),
         QStringLiteral("@Ann and #Budget")},
        {"paragraphs", QStringLiteral("First\n\nThird @[Bo](u2)\n"),
         QStringLiteral("First\n\nThird @Bo\n")},
        {"formatted lines",
         QStringLiteral(
             R"j([{"insert":"Plan"},{"insert":"\n","attributes":{"header":2}},)j"
             R"j({"insert":"ask @[Ann](u1)"},{"insert":"\n","attributes":{"list":"ordered"}},)j"
             R"j({"insert":"done"},{"insert":"\n","attributes":{"list":"bullet"}}])j"),
         QStringLiteral("Plan\nask @Ann\ndone")},
        {"Myanmar", QStringLiteral("မင်္ဂလာပါ @[အေး](u3)"), QStringLiteral("မင်္ဂလာပါ @အေး")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        DeltaContentOptions options = plain(row.content);
        options.selectable = true;
        DeltaContent* content = show(options);
        content->selectAll();
        EXPECT_EQ(content->accessibleName(), content->selectedText());
        // The check above would pass if both texts were wrong in the same way, so the result is
        // also compared with the text written out.
        EXPECT_EQ(content->accessibleName(), row.read);
        delete content;
    }
}

TEST_F(DeltaContentTest, LinesWithFormatsShowTheFullDocumentWithChipsLinksAndACodeBox) {
    signIn(QStringLiteral("u-ann-1"));
    DeltaContentOptions options =
        plain(R"j([{"insert":"Steps"},{"insert":"\n","attributes":{"header":3}},)j"
              R"j({"insert":"Tell @[Ann](u-ann-1) about "},)j"
              R"j({"insert":"the plan","attributes":{"link":"https://plan.example/a"}},)j"
              R"j({"insert":"\n","attributes":{"list":"bullet"}},)j"
              R"j({"insert":"git tag v2"},{"insert":"\n","attributes":{"code-block":true}}])j");
    options.mentionProfiles = MentionProfiles{{"u-ann-1", "https://x.example/ann.png"}};
    DeltaContent* content = show(options);
    ASSERT_EQ(content->rendering()->kind(), DeltaRendering::Kind::document);
    QTextDocument* document = content->rendering()->document();
    EXPECT_EQ(drawn(content), "Steps\nTell \uFFFC about the plan\ngit tag v2");

    RichTextEmbedHandler* chips = RichTextEmbedHandler::of(document);
    ASSERT_NE(chips, nullptr);
    const int chipAt = drawn(content).indexOf(QChar(0xFFFC));
    const InlineEmbedSpan span =
        chips->spanFor(rich_text_embed_format::embedOf(formatAt(document, chipAt)));
    // Without chip padding there is no wrapper, so the widget of the span is the chip itself and
    // no search among children is needed.
    auto* chip = qobject_cast<MentionChip*>(span.widget.get());
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->name(), "Ann");
    EXPECT_TRUE(chip->isMe());

    // The box is the background of the whole block and not of its characters, so it is read from
    // the block format.
    const QTextBlock code = document->findBlock(drawn(content).indexOf("git"));
    EXPECT_EQ(code.blockFormat().background().color(),
              ThemeController::themeOf(content).colorScheme.surfaceContainer());
    EXPECT_EQ(formatAt(document, code.position()).foreground().color(),
              ThemeController::themeOf(content).colorScheme.onSurface);

    const DeltaLinkHandler* link = handlerFor(content, "the plan");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isDeltaLink);
    QTest::mouseClick(content, Qt::LeftButton, {}, centreOf(content, *link));
    EXPECT_EQ(launcher_->launched, QStringList{"https://plan.example/a"});
    QTest::mouseClick(content, Qt::RightButton, {}, centreOf(content, *link));
    ASSERT_NE(content->openMenu(), nullptr);
    EXPECT_EQ(content->openMenu()->findChild<LinkCopyMenuItemBody*>()->label(),
              "Copy link address");

    // The key goes to the menu, not to the content. Escape closes it without choosing the entry.
    QTest::keyClick(content->openMenu(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(content->openMenu(), nullptr) << "Escape closes the copy menu";

    // Chips copy as readable text.
    content->selectAll();
    EXPECT_EQ(content->selectedText(), "Steps\nTell @Ann about the plan\ngit tag v2");
    EXPECT_EQ(content->accessibleName(), content->selectedText()) << "read as it is copied";

    // The view's text scale reaches every line kind.
    const int heading = formatAt(document, 0).font().pixelSize();
    const int body = formatAt(document, drawn(content).indexOf("Tell")).font().pixelSize();
    QFont larger = content->font();
    larger.setPixelSize(21);
    content->setFont(larger);
    // The new font made a new rendering, and the old document went with the old one, so the
    // pointer has to be fetched again before it is used.
    document = content->rendering()->document();
    EXPECT_EQ(formatAt(document, 0).font().pixelSize(), qRound(heading * 1.5));
    EXPECT_EQ(formatAt(document, drawn(content).indexOf("Tell")).font().pixelSize(),
              qRound(body * 1.5));

    const std::weak_ptr<DeltaLinkHandler> kept = content->rendering()->linkHandlers().front();
    content->setContent("plain now");
    EXPECT_TRUE(kept.expired());
    EXPECT_EQ(content->rendering()->kind(), DeltaRendering::Kind::plainText);
}

TEST_F(DeltaContentTest, AChipDrawsAgainWhenItsAvatarPictureArrives) {
    auto images = std::make_shared<HeldImageCache>();
    // A container of its own, because only this test replaces the image cache. For the same reason
    // the control is built here and not with show().
    ProviderContainer container(
        {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
         errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>()),
         imageCacheProvider.overrideWithValue(std::shared_ptr<ImageCache>(images))});
    DeltaContentOptions options = plain("Hi @[Ann](u1)");
    options.mentionProfiles = MentionProfiles{{"u1", "https://x.example/ann.png"}};
    auto* content = new DeltaContent(&container, options, window_.get());
    window_->layout()->addWidget(content);
    QApplication::processEvents();
    // Painting is what makes the chip ask for its picture, and only after that does the cache hold
    // an entry for the address.
    content->repaint();
    ASSERT_TRUE(images->entries.contains("https://x.example/ann.png"));

    PaintCounter counter;
    content->installEventFilter(&counter);
    // Lets paints that are still waiting run first, so that the count taken next grows only
    // because of the picture.
    for (int turn = 0; turn < 5; ++turn) {
        QApplication::processEvents();
    }
    const int before = counter.paints;
    // These bytes cannot be decoded, which is enough here: the arrival itself must cause the
    // repaint, not a picture that works.
    images->entries.value("https://x.example/ann.png")
        ->setState(AsyncValue<QByteArray>::data(QByteArray("not a picture")));
    QApplication::processEvents();
    EXPECT_GT(counter.paints, before) << "the line with the chip is drawn again";
}

} // namespace

// A content measured at its unwrapped width first (as layouts ask) and then
// shown wider or narrower must measure and draw as one laid out only at the
// width it is shown at: the unwrapped layout stands in for wide widths only
// where nothing is placed against the layout width.
TEST_F(DeltaContentTest, MeasuringAtOtherWidthsFirstDrawsAsALayoutAtTheShownWidth) {
    // The right to left text, the centred line and the code box are placed against the layout
    // width, so for them an unwrapped layout would draw in the wrong place. The long texts check
    // wrapping and cutting.
    const struct {
        const char* name;
        QString content;
        std::optional<int> maxLines;
    } cases[] = {
        {"short plain", QStringLiteral("See you at noon"), std::nullopt},
        {"long plain", QStringLiteral("word ").repeated(60).trimmed(), std::nullopt},
        {"right to left", QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645"),
         std::nullopt},
        {"centred line",
         QStringLiteral(
             R"j([{"insert":"Centre"},{"insert":"\n","attributes":{"align":"center"}}])j"),
         std::nullopt},
        {"code box",
         QStringLiteral(R"j([{"insert":"git tag v2"},)j"
                        R"j({"insert":"\n","attributes":{"code-block":true}}])j"),
         std::nullopt},
        {"preview", QStringLiteral("word ").repeated(60).trimmed(), 2},
        // Its closing marks' ink hangs past the advance.
        {"Myanmar", QStringLiteral("ဈေးနှုန်းစာရင်း အသစ်ကို ပို့ပေးလိုက်ပါပြီ။"), std::nullopt},
        {"italic close", QStringLiteral(R"j([{"insert":"Half of","attributes":{"italic":true}}])j"),
         std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        DeltaContentOptions options = plain(each.content);
        options.maxLines = each.maxLines;
        // Taken from a separate control, so that the ones compared below start without any layout.
        const int natural = show(options)->sizeHint().width();
        // Wide, exactly the natural width (where a hanging mark wraps), and narrow.
        for (const int width : {natural + 150, natural, std::max(40, natural / 3)}) {
            SCOPED_TRACE(width);
            DeltaContent* measured = show(options, width);
            // The results of these three calls are dropped on purpose. They leave behind the
            // layouts that asking at other widths produces, and the drawing below must not show
            // any trace of them.
            measured->sizeHint();
            measured->heightForWidth(natural + 40);
            measured->heightForWidth(width);
            measured->setFixedHeight(measured->heightForWidth(width));
            DeltaContent* exact = show(options, width);
            // The reference: laid out for the shown width and nothing else.
            exact->rendering()->layOutExactly(width);
            exact->setFixedHeight(exact->heightForWidth(width));
            QApplication::processEvents();
            // Stops here on a mismatch, since images of different heights could not be equal
            // anyway.
            ASSERT_EQ(measured->height(), exact->height());
            EXPECT_EQ(measured->grab().toImage(), exact->grab().toImage());
            delete measured;
            delete exact;
        }
    }
}

// A text of plain paragraphs is drawn block by block; it must draw what the document layout
// draws, pixel for pixel, and documents with lists, boxes or rulers stay with the layout.
TEST_F(DeltaContentTest, PlainParagraphsDrawAsTheDocumentLayoutDraws) {
    signIn(QStringLiteral("u-ann-1"));
    const struct {
        const char* name;
        QString content;
        std::optional<int> maxLines;
        // Tells which way of drawing is expected: true for block by block, false for content that
        // stays with the document layout.
        bool plainFlow;
    } cases[] = {
        {"plain lines", QStringLiteral("First line\nsecond line\n\nafter a gap"), std::nullopt,
         true},
        {"wrapped", QStringLiteral("word ").repeated(40).trimmed(), std::nullopt, true},
        {"mention and link",
         QStringLiteral("Hi @[Ann](u-ann-1), the draft is at https://docs.example/q1 now"),
         std::nullopt, true},
        {"formats",
         QStringLiteral(R"j([{"insert":"bold","attributes":{"bold":true}},{"insert":" and "},)j"
                        R"j({"insert":"red","attributes":{"color":"#e53935"}},)j"
                        R"j({"insert":" and "},{"insert":"struck","attributes":{"strike":true}},)j"
                        R"j({"insert":"\n"}])j"),
         std::nullopt, true},
        {"Myanmar", QStringLiteral("ဈေးနှုန်းစာရင်း အသစ်ကို ပို့ပေးလိုက်ပါပြီ။"), std::nullopt, true},
        {"right to left", QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645"),
         std::nullopt, true},
        {"preview cut", QStringLiteral("word ").repeated(60).trimmed(), 2, true},
        {"list",
         QStringLiteral(R"j([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}}])j"),
         std::nullopt, false},
        {"code box",
         QStringLiteral(R"j([{"insert":"git tag v2"},)j"
                        R"j({"insert":"\n","attributes":{"code-block":true}}])j"),
         std::nullopt, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        DeltaContentOptions options = plain(each.content);
        options.maxLines = each.maxLines;
        DeltaContent* content = show(options, 260);
        // The height follows from the width, so both images cover the whole text and nothing
        // besides it.
        content->setFixedHeight(content->heightForWidth(260));
        QApplication::processEvents();
        ASSERT_NE(content->rendering(), nullptr);
        EXPECT_EQ(content->rendering()->isPlainFlow(), each.plainFlow);

        QImage shown(content->size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::white);
        // Only DrawChildren is passed, which leaves out the window background, so the text stands
        // on the same white as in the expected image.
        content->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);

        QImage expected(content->size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            // The painter lives in this inner block so that it has finished with the image before
            // the image is compared.
            QPainter painter(&expected);
            // Font, text colour and clip have to be the ones the control uses, or the images would
            // differ for reasons that have nothing to do with the way of drawing.
            painter.setFont(content->font());
            QAbstractTextDocumentLayout::PaintContext context;
            context.palette = content->palette();
            context.palette.setColor(QPalette::Text,
                                     ThemeController::themeOf(content).colorScheme.onSurface);
            context.clip = content->rect();
            // Only a preview can hold more than it may show, so only there is the painter clipped
            // to the control.
            if (each.maxLines) {
                painter.setClipRect(content->rect());
            }
            // For the cut preview this is the shortened copy, the same document the control draws.
            QTextDocument* document = content->rendering()->documentToDraw(260);
            document->documentLayout()->draw(&painter, context);
        }
        QImage blank(shown.size(), shown.format());
        blank.fill(Qt::white);
        // Two empty images would also be equal, so the control must first be shown to have drawn
        // something.
        EXPECT_NE(shown, blank) << "nothing drawn";
        EXPECT_EQ(shown, expected);
        delete content;
    }
}
