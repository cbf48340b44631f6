/*
 * Turns markdown into a column of text runs and code blocks, and keeps refreshing cheap while an
 * answer grows. setMarkdown() takes the parsed tree from a cache, renders prose to HTML, sets
 * top-level code blocks apart and compares the pieces with the last ones, so that unchanged ones
 * at the front keep their widgets. Each text run borrows its laid-out document from a second
 * cache; runs with equal HTML, style sheet and font share one document, so a selection is kept in
 * the widget and not in the document. Both caches are process-wide and have no lock, so all of
 * this belongs on the GUI thread.
 */
#include "features/ask/presentation/widgets/ask_markdown_view.h"

#include "features/ask/presentation/widgets/code_block_builder.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAbstractTextDocumentLayout>
#include <QCache>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ask {

namespace {

// About 4 MB of answer text.
constexpr int kAskMarkdownCacheCost = 4096;
// Counts the texts really parsed; a hit in the cache leaves it as it is.
int gAskMarkdownParses = 0;

// The cache owns a shared_ptr on the heap and callers get a copy of it, so a tree in use lives on
// when its entry is pushed out.
QCache<QString, std::shared_ptr<const std::vector<MarkdownNode>>>& askMarkdownCache() {
    static QCache<QString, std::shared_ptr<const std::vector<MarkdownNode>>> cache(
        kAskMarkdownCacheCost);
    return cache;
}

// Gives #RRGGBB and drops any alpha: the quote bar's colour becomes #1d2aa6.
QString askCss(const QColor& color) {
    return color.name(QColor::HexRgb);
}

// Text and addresses from an answer have to pass through here before they join the HTML. The
// double quote is escaped too, which keeps quoted attributes such as href closed where the markup
// closes them.
QString askEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Inline code as the builder renders it in running text.
QString askInlineCodeHtml(const CodeElementRendering& code, const AskMarkdownStyle& style) {
    if (code.kind == CodeElementRendering::Kind::link) {
        // The href keeps the address as it is; just the visible label gets the break
        // opportunities, so a long link can wrap and still open its target.
        return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline; "
                              "font-size:14px;\">%3</a>")
            .arg(askEscaped(code.code), askCss(style.link),
                 askEscaped(CodeBlockBuilder::injectBreakOpportunities(code.code)));
    }
    // One arg() call with several values fills the markers in a single pass, so a "%2" inside the
    // code stays as written. Chained calls would replace it.
    return QStringLiteral("<span style=\"font-family:monospace; font-size:13px; color:%1; "
                          "background-color:%2;\">&nbsp;%3&nbsp;</span>")
        .arg(askCss(style.text), askCss(style.chipBackground), askEscaped(code.code));
}

// Declared ahead because this function and askAppendChildren() call each other on the way down the
// tree.
void askAppendHtml(const MarkdownNode& node, const AskMarkdownStyle& style, QString& out);

void askAppendChildren(const MarkdownNode& node, const AskMarkdownStyle& style, QString& out) {
    for (const MarkdownNode& child : node.children) {
        askAppendHtml(child, style, out);
    }
}

// `open` and `close` are added as they stand, so they must be finished HTML with foreign values
// already escaped.
void askWrap(const MarkdownNode& node, const AskMarkdownStyle& style, QString& out,
             const QString& open, const QString& close) {
    out += open;
    askAppendChildren(node, style, out);
    out += close;
}

// Appends one node and everything below it to `out`. A tag without a branch of its own adds no
// markup, but its children are still rendered, so its text is not lost.
void askAppendHtml(const MarkdownNode& node, const AskMarkdownStyle& style, QString& out) {
    if (!node.isElement()) {
        // Escaping comes first; the other way round the inserted line breaks would be escaped as
        // well and show up as text.
        out += askEscaped(node.text).replace(QLatin1Char('\n'), QLatin1String("<br/>"));
        return;
    }
    const QString& tag = node.tag;
    if (tag == QLatin1String("p")) {
        askWrap(node, style, out,
                QStringLiteral("<p style=\"margin-top:0px; margin-bottom:12px; "
                               "line-height:150%;\">"),
                QStringLiteral("</p>"));
    } else if (tag.size() == 2 && tag.startsWith(QLatin1Char('h'))) {
        const int level = tag.mid(1).toInt();
        const int size = level == 1 ? 18 : level == 2 ? 16 : level == 3 ? 15 : 14;
        askWrap(node, style, out,
                QStringLiteral("<p style=\"margin-top:0px; margin-bottom:12px; font-size:%1px; "
                               "font-weight:bold; line-height:150%;\">")
                    .arg(size),
                QStringLiteral("</p>"));
    } else if (tag == QLatin1String("ul") || tag == QLatin1String("ol")) {
        // toInt() lets nothing but a number into the markup: "3" adds start="3" to the list tag,
        // and a missing attribute adds nothing.
        const QString start = node.attributes.value(QStringLiteral("start"));
        askWrap(node, style, out,
                QStringLiteral("<%1%2 style=\"margin-top:0px; margin-bottom:12px;\">")
                    .arg(tag, start.isEmpty() ? QString()
                                              : QStringLiteral(" start=\"%1\"").arg(start.toInt())),
                QStringLiteral("</%1>").arg(tag));
    } else if (tag == QLatin1String("li")) {
        askWrap(node, style, out, QStringLiteral("<li>"), QStringLiteral("</li>"));
    } else if (tag == QLatin1String("blockquote")) {
        // Qt's rich text draws no border along one side of a paragraph, so the bar is a narrow
        // coloured table cell beside the cell with the text.
        askWrap(node, style, out,
                QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" "
                               "style=\"margin-bottom:12px;\"><tr><td width=\"4\" "
                               "bgcolor=\"%1\"></td><td bgcolor=\"%2\" style=\"padding:4px "
                               "12px;\">")
                    .arg(askCss(style.quoteBar), askCss(style.quoteBackground)),
                QStringLiteral("</td></tr></table>"));
    } else if (tag == QLatin1String("table")) {
        askWrap(node, style, out,
                QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\" "
                               "style=\"border-collapse:collapse; margin-bottom:12px;\">"),
                QStringLiteral("</table>"));
    } else if (tag == QLatin1String("thead") || tag == QLatin1String("tbody") ||
               tag == QLatin1String("tr")) {
        askWrap(node, style, out, QStringLiteral("<%1>").arg(tag),
                QStringLiteral("</%1>").arg(tag));
    } else if (tag == QLatin1String("th") || tag == QLatin1String("td")) {
        askWrap(node, style, out, QStringLiteral("<%1>").arg(tag),
                QStringLiteral("</%1>").arg(tag));
    } else if (tag == QLatin1String("strong")) {
        askWrap(node, style, out, QStringLiteral("<b>"), QStringLiteral("</b>"));
    } else if (tag == QLatin1String("em")) {
        askWrap(node, style, out, QStringLiteral("<i>"), QStringLiteral("</i>"));
    } else if (tag == QLatin1String("del")) {
        askWrap(node, style, out, QStringLiteral("<s>"), QStringLiteral("</s>"));
    } else if (tag == QLatin1String("a")) {
        askWrap(
            node, style, out,
            QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline;\">")
                .arg(askEscaped(node.attributes.value(QStringLiteral("href"))), askCss(style.link)),
            QStringLiteral("</a>"));
    } else if (tag == QLatin1String("br")) {
        out += QStringLiteral("<br/>");
    } else if (tag == QLatin1String("hr")) {
        out += QStringLiteral("<hr/>");
    } else if (tag == QLatin1String("img")) {
        // Pictures in answers are never fetched: their description stands in.
        const QString alt = node.textContent();
        // A picture without a description leaves its address as plain text.
        out += askEscaped(alt.isEmpty() ? node.attributes.value(QStringLiteral("src")) : alt);
    } else if (tag == QLatin1String("code")) {
        out += askInlineCodeHtml(CodeBlockBuilder::visitElementAfter(node), style);
    } else if (tag == QLatin1String("pre")) {
        // A block nested in a list or quote stays in the text run, dark and unwrapped.
        const MarkdownNode* code = nullptr;
        for (const MarkdownNode& child : node.children) {
            if (child.isElement(QLatin1String("code"))) {
                code = &child;
            }
        }
        // A pre without a code child is passed on itself.
        const CodeElementRendering rendering =
            CodeBlockBuilder::visitElementAfter(code ? *code : node);
        // What the builder does not judge to be a block becomes inline code in a paragraph of its
        // own. setMarkdown() takes real top-level blocks out beforehand, while askMarkdownHtml()
        // brings them here as well.
        if (rendering.kind != CodeElementRendering::Kind::block) {
            out += QStringLiteral("<p>") + askInlineCodeHtml(rendering, style) +
                   QStringLiteral("</p>");
        } else {
            out += QStringLiteral("<pre style=\"background-color:#212121; color:#ffffff; "
                                  "font-family:monospace; font-size:13px;\">") +
                   askEscaped(rendering.code) + QStringLiteral("</pre>");
        }
    } else {
        askAppendChildren(node, style, out);
    }
}

// What a layout and everything in it remembered of sizes.
void askForgetSizes(QLayoutItem* item) {
    item->invalidate();
    // Widget items have no layout here, so the walk covers nested layouts but does not enter the
    // layout inside a child widget.
    if (QLayout* layout = item->layout()) {
        for (int i = 0; QLayoutItem* child = layout->itemAt(i); ++i) {
            askForgetSizes(child);
        }
    }
}

} // namespace

// Every request for a picture, style sheet or other resource gets an empty answer, so showing a
// text never makes the document read a file it names.
QVariant InertTextDocument::loadResource(int, const QUrl&) {
    return {};
}

// The colours are resolved at the time of the call; the returned style does not follow a later
// change of theme.
AskMarkdownStyle AskMarkdownStyle::of(const QWidget* context) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    const AppColorScheme& scheme = theme.colorScheme;
    AskMarkdownStyle style;
    style.text = scheme.onSurface;
    style.link = appColors(context).accent;
    style.primary = scheme.primary;
    style.codeBackground = scheme.surfaceContainer();
    style.quoteBackground = scheme.surfaceContainerLow();
    style.quoteBar = QColor(0xFF1D2AA6);
    style.chipBackground = scheme.surfaceContainerHigh();
    return style;
}

std::shared_ptr<const std::vector<MarkdownNode>> askParsedMarkdown(const QString& text) {
    auto& cache = askMarkdownCache();
    // The pointer belongs to the cache and may die with a later insert, so the shared_ptr behind
    // it is copied out at once.
    if (auto* hit = cache.object(text)) {
        return *hit;
    }
    ++gAskMarkdownParses;
    auto parsed = std::make_shared<const std::vector<MarkdownNode>>(MarkdownTree::parse(text));
    // Counted in blocks of 1024 characters: 3000 characters cost 2 + 1 = 3. The cap matters
    // because QCache deletes an object at once when it costs more than the whole budget; capped, a
    // huge text is still kept, though it pushes out the others.
    const int cost = int(std::min<qsizetype>(text.size() / 1024 + 1, kAskMarkdownCacheCost));
    cache.insert(text, new std::shared_ptr<const std::vector<MarkdownNode>>(parsed), cost);
    return parsed;
}

int askMarkdownParseCount() {
    return gAskMarkdownParses;
}

// Renders all nodes into one HTML text, code blocks included, where setMarkdown() would give those
// a widget each.
QString askMarkdownHtml(const std::vector<MarkdownNode>& nodes, const AskMarkdownStyle& style) {
    QString out;
    for (const MarkdownNode& node : nodes) {
        askAppendHtml(node, style, out);
    }
    return out;
}

namespace {

// Entries go in with the default cost of 1, so this is a number of texts, whatever their length.
constexpr int kAskSharedTextCacheSize = 512;

} // namespace

// One run of text parsed once, laid out at the width last asked, with what each width gave.
struct AskSharedText {
    // Its entry in the cache.
    QString key;
    // Its text width is whatever the last user set, and runs of different widths may share it.
    // Drawing and hit tests therefore go through AskTextBlock::laidOut().
    InertTextDocument document;
    // -1 until sizeHint() has measured it, then between 1 and 4000.
    int naturalWidth = -1;
    // Heights in whole pixels by text width, without the widget's margins. They do not go stale,
    // since HTML, style sheet and font stay fixed once the text is made.
    QHash<int, int> heights;
    QString plainText;
};

namespace {

QCache<QString, std::shared_ptr<AskSharedText>>& askSharedTexts() {
    static QCache<QString, std::shared_ptr<AskSharedText>> cache(kAskSharedTextCacheSize);
    return cache;
}

std::shared_ptr<AskSharedText> askSharedText(const QString& html, const QString& styleSheet,
                                             const QFont& font) {
    // The separator keeps the parts apart: without it "ab" + "c" and "a" + "bc" would share a key.
    // The font belongs in the key because it changes the layout.
    const QString key = html + QChar(0x1f) + styleSheet + QChar(0x1f) + font.key();
    if (auto* hit = askSharedTexts().object(key)) {
        return *hit;
    }
    auto text = std::make_shared<AskSharedText>();
    text->key = key;
    // Content first: a document without a layout yet parses without laying anything out.
    text->document.setIndentWidth(16);
    // Qt's default margin would add to each measured width and height and shift the text against
    // the widget's own margins.
    text->document.setDocumentMargin(0);
    text->document.setDefaultFont(font);
    // Must come before setHtml(), as the default style sheet applies to HTML set after it.
    text->document.setDefaultStyleSheet(styleSheet);
    text->document.setHtml(html);
    text->plainText = text->document.toPlainText();
    askSharedTexts().insert(key, new std::shared_ptr<AskSharedText>(text));
    return text;
}

} // namespace

// selectable_ starts as the opposite of what is asked, so that the setSelectable() call in the
// body does not return early but sets focus policy and cursor.
AskTextBlock::AskTextBlock(bool selectable, AskLinkAction linkAction, QWidget* parent)
    : QWidget(parent), selectable_(!selectable), linkAction_(std::move(linkAction)) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Without tracking, moves arrive just while a button is held, and the hand cursor over links
    // would not appear on hovering.
    setMouseTracking(true);
    setSelectable(selectable);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Makes layouts ask heightForWidth(); otherwise wrapped text would get the height of the
    // unwrapped hint.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &AskTextBlock::anchorClicked, this, [this](const QUrl& url) {
        if (linkAction_) {
            linkAction_(QString(), url.toString(), QString());
        }
    });
}

AskTextBlock::~AskTextBlock() = default;

void AskTextBlock::setSelectable(bool selectable) {
    if (selectable_ == selectable) {
        return;
    }
    selectable_ = selectable;
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    if (selectable) {
        setCursor(Qt::IBeamCursor);
    } else {
        unsetCursor();
        if (anchor_ != position_) {
            // -1 at both ends means no selection at all. Two equal ends from 0 up are a caret with
            // nothing selected.
            anchor_ = position_ = -1;
            update();
        }
    }
}

// Equal input returns early and so leaves a selection standing; adoptText() would clear it.
void AskTextBlock::setBlockHtml(const QString& html, const QString& defaultStyleSheet) {
    if (text_ && html == html_ && defaultStyleSheet == styleSheet_) {
        return;
    }
    html_ = html;
    styleSheet_ = defaultStyleSheet;
    adoptText();
}

namespace {

// Whether two blocks draw the same: text, formats and place.
bool askSameBlock(const QTextBlock& a, const QTextBlock& b) {
    // The place counts as well as the content: a block with the same text that was pushed down has
    // to be painted again. Both documents must be at the same width for the rectangles to compare.
    if (a.text() != b.text() || a.blockFormat() != b.blockFormat() ||
        a.charFormat() != b.charFormat() ||
        a.document()->documentLayout()->blockBoundingRect(a) !=
            b.document()->documentLayout()->blockBoundingRect(b)) {
        return false;
    }
    // A word turned bold changes neither the block's text nor its block format, so the fragments
    // are compared one by one.
    QTextBlock::iterator x = a.begin();
    QTextBlock::iterator y = b.begin();
    for (; !x.atEnd() && !y.atEnd(); ++x, ++y) {
        const QTextFragment f = x.fragment();
        const QTextFragment g = y.fragment();
        if (f.text() != g.text() || f.charFormat() != g.charFormat()) {
            return false;
        }
    }
    return x.atEnd() && y.atEnd();
}

// The first height at which two documents laid out at one width may draw differently: the
// top of the first block that differs (a table around it is compared block by block too).
qreal askFirstChange(QTextDocument& before, QTextDocument& after) {
    QTextBlock a = before.begin();
    QTextBlock b = after.begin();
    for (; a.isValid() && b.isValid(); a = a.next(), b = b.next()) {
        if (!askSameBlock(a, b)) {
            // The higher of the two tops covers both pictures: a block that moved from 40 to 30
            // needs painting from 30 down.
            return std::min(before.documentLayout()->blockBoundingRect(a).top(),
                            after.documentLayout()->blockBoundingRect(b).top());
        }
    }
    // All blocks matched, so the taller height is returned and no text lies below it.
    if (!a.isValid() && !b.isValid()) {
        return std::max(before.size().height(), after.size().height());
    }
    // One document has blocks left over. The top of the first of them is where text was added or
    // taken away.
    return a.isValid() ? before.documentLayout()->blockBoundingRect(a).top()
                       : after.documentLayout()->blockBoundingRect(b).top();
}

} // namespace

void AskTextBlock::adoptText() {
    // Holds the old document until the end, as it is compared with the new one after it may have
    // left the cache.
    const std::shared_ptr<AskSharedText> before = text_;
    const bool selected = anchor_ >= 0 && position_ >= 0 && anchor_ != position_;
    text_ = askSharedText(html_, styleSheet_, font());
    // A text that only this run and the cache held (one step of an answer being typed) is
    // not shown again: it leaves the cache rather than push out the texts of other messages.
    if (before && before != text_ && before.use_count() == 2) {
        // The two owners counted are `before` and the cache entry, since text_ has already moved
        // on. A third would be another run still showing the text.
        askSharedTexts().remove(before->key);
    }
    // Positions count characters of the old text and mean nothing in the new one.
    anchor_ = position_ = -1;
    // Screen readers name the run by what it says, as the chat's own bubbles do.
    setAccessibleName(text_->plainText);
    updateGeometry();
    // A partial repaint needs the old picture on screen. A first text, a hidden run or the same
    // document again has none to compare, and a cleared highlight may lie above the first change,
    // so these take the full update.
    if (!before || selected || !isVisible() || before == text_) {
        update();
        return;
    }
    // A run growing at its end (an answer being typed) repaints from its first changed block
    // down, not the lines above that stay as they were. The unwrapped layout of the size hint
    // goes first, so the layout at this width stays for measuring and painting.
    sizeHint();
    const int width = std::max(1, contentsRect().width());
    // sizeHint() or another run may have left the old document at a different width, and the
    // comparison needs both at this one.
    if (before->document.textWidth() != width) {
        before->document.setTextWidth(width);
    }
    QTextDocument& after = laidOut();
    text_->heights.insert(width, int(std::ceil(after.size().height())));
    // Rounded down, so a change that begins at 40.6 is repainted from pixel row 40.
    const int top = int(std::floor(askFirstChange(before->document, after)));
    update(QRect(0, contentsRect().top() + top, this->width(), height()));
}

QTextDocument* AskTextBlock::document() const {
    return text_ ? &text_->document : nullptr;
}

QString AskTextBlock::toPlainText() const {
    return text_ ? text_->plainText : QString();
}

// The font is part of the shared text's key, so the same HTML needs another shared text after a
// font change.
void AskTextBlock::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange && text_) {
        adoptText();
    }
}

// Gives the document at this widget's width, laying it out again when another user left it at a
// different one. It needs text_ to be set. The floor of 1 keeps a collapsed widget from passing a
// negative width, which QTextDocument takes as "do not wrap".
QTextDocument& AskTextBlock::laidOut() const {
    QTextDocument& document = text_->document;
    const int width = std::max(1, contentsRect().width());
    if (document.textWidth() != width) {
        document.setTextWidth(width);
    }
    return document;
}

// Layouts ask with the widget's full width, while the text is measured without margins: with 8 px
// on each side a width of 300 measures the text at 284 and adds 16 to its height.
int AskTextBlock::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    return textHeightFor(width - margins.left() - margins.right()) + margins.top() +
           margins.bottom();
}

int AskTextBlock::textHeightFor(int width) const {
    if (!text_) {
        return 0;
    }
    width = std::max(1, width);
    if (const auto hit = text_->heights.constFind(width); hit != text_->heights.cend()) {
        return *hit;
    }
    // Nothing wraps at or beyond the natural width, so any such width gives the unwrapped
    // height: a bubble widened by a longer line of the answer being typed measures its other
    // runs without laying each of them out again.
    if (text_->naturalWidth > 0 && width >= text_->naturalWidth) {
        if (const auto natural = text_->heights.constFind(text_->naturalWidth);
            natural != text_->heights.cend()) {
            // Stored under the asked width too: with a natural width of 180 and a height of 21,
            // asking for 500 gives 21 and the next such question is a plain lookup.
            text_->heights.insert(width, *natural);
            return *natural;
        }
    }
    QTextDocument& document = text_->document;
    // Leaves the document at the measured width; laidOut() sets it back before the next paint or
    // hit test.
    document.setTextWidth(width);
    const int height = int(std::ceil(document.size().height()));
    text_->heights.insert(width, height);
    return height;
}

QSize AskTextBlock::sizeHint() const {
    if (!text_) {
        return {0, 0};
    }
    // The width the text takes unwrapped; the bubble's maximum width then wraps it.
    if (text_->naturalWidth < 0) {
        QTextDocument& document = text_->document;
        document.setTextWidth(-1);
        // Rounded up with 2 px to spare, so text given its own hint does not wrap: an ideal width
        // of 120.3 gives 123.
        const int natural = int(std::ceil(document.idealWidth())) + 2;
        // A natural width of 5200 is cut to 4000, where the text may wrap. The unwrapped height is
        // then not stored, and textHeightFor() below measures at 4000 instead.
        text_->naturalWidth = std::clamp(natural, 1, 4000);
        if (natural == text_->naturalWidth) {
            // Nothing wraps at the natural width: its height is the one laid out unwrapped.
            text_->heights.insert(natural, int(std::ceil(document.size().height())));
        }
    }
    const QMargins margins = contentsMargins();
    return {text_->naturalWidth + margins.left() + margins.right(),
            textHeightFor(text_->naturalWidth) + margins.top() + margins.bottom()};
}

// Zero lets a layout make the run narrower than its unwrapped text; wrapping then takes over
// through heightForWidth().
QSize AskTextBlock::minimumSizeHint() const {
    return {0, 0};
}

void AskTextBlock::paintEvent(QPaintEvent* event) {
    if (!text_) {
        return;
    }
    QTextDocument& document = laidOut();
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = event->rect();
    context.palette = palette();
    // The document layout draws text without a colour of its own in the Text role, so the widget's
    // WindowText colour is put there.
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    if (anchor_ >= 0 && position_ >= 0 && anchor_ != position_) {
        QAbstractTextDocumentLayout::Selection selection;
        // The selection is laid over while painting and leaves the shared document untouched, so
        // another run with the same text shows no highlight.
        selection.cursor = QTextCursor(&document);
        selection.cursor.setPosition(anchor_);
        selection.cursor.setPosition(position_, QTextCursor::KeepAnchor);
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        context.selections.append(selection);
    }
    painter.setClipRect(event->rect());
    const QPoint origin = contentsRect().topLeft();
    painter.translate(origin);
    // The painter now starts at the text's corner, so the clip has to move the opposite way to
    // name the same area in document coordinates.
    context.clip.translate(-origin);
    document.documentLayout()->draw(&painter, context);
}

int AskTextBlock::positionAt(const QPoint& point) const {
    QTextDocument& document = laidOut();
    const int position =
        document.documentLayout()->hitTest(point - contentsRect().topLeft(), Qt::FuzzyHit);
    // characterCount() includes the closing paragraph separator: "abc" counts 4, so valid
    // positions run from 0 to 3. The lower bound catches the -1 of a missed hit.
    return std::clamp(position, 0, std::max(0, document.characterCount() - 1));
}

QString AskTextBlock::anchorAt(const QPoint& point) const {
    return text_ ? laidOut().documentLayout()->anchorAt(point - contentsRect().topLeft())
                 : QString();
}

QString AskTextBlock::selectedText() const {
    if (!text_ || anchor_ < 0 || position_ < 0 || anchor_ == position_) {
        return {};
    }
    // The two ends may stand in either order, so dragging backwards gives the same text.
    QTextCursor cursor(&text_->document);
    cursor.setPosition(anchor_);
    cursor.setPosition(position_, QTextCursor::KeepAnchor);
    // Paragraph and line separators as plain line breaks.
    return cursor.selection().toPlainText();
}

void AskTextBlock::selectAll() {
    if (!text_ || !selectable_) {
        return;
    }
    anchor_ = 0;
    // The same upper limit as in positionAt(), before the closing separator.
    position_ = std::max(0, text_->document.characterCount() - 1);
    update();
}

void AskTextBlock::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !text_) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // Remembered for the release: a link opens there if the button went down on the same link and
    // no selection was dragged in between.
    pressedAnchor_ = anchorAt(point);
    dragged_ = false;
    if (selectable_) {
        // A plain click sets a caret, which also takes away an earlier highlight.
        anchor_ = position_ = positionAt(point);
        update();
    }
    event->accept();
}

void AskTextBlock::mouseMoveEvent(QMouseEvent* event) {
    if (!text_) {
        return;
    }
    const QPoint point = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        // adoptText() resets anchor_ to -1, so when the text changes in the middle of a drag, the
        // drag selects nothing more until the next press.
        if (selectable_ && anchor_ >= 0) {
            const int position = positionAt(point);
            // Movement within one character does not count as dragging, so a slightly unsteady
            // click on a link still opens it.
            if (position != position_) {
                position_ = position;
                dragged_ = true;
                update();
            }
        }
        return;
    }
    const bool overLink = !anchorAt(point).isEmpty();
    setCursor(overLink ? Qt::PointingHandCursor
                       : (selectable_ ? Qt::IBeamCursor : Qt::ArrowCursor));
}

void AskTextBlock::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !text_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QString anchor = anchorAt(event->position().toPoint());
    if (!dragged_ && !anchor.isEmpty() && anchor == pressedAnchor_) {
        emit anchorClicked(QUrl(anchor));
    }
    pressedAnchor_.clear();
    event->accept();
}

void AskTextBlock::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!selectable_ || !text_ || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    QTextCursor cursor(&laidOut());
    cursor.setPosition(positionAt(event->position().toPoint()));
    cursor.select(QTextCursor::WordUnderCursor);
    anchor_ = cursor.anchor();
    position_ = cursor.position();
    // Counts the word selection as a drag, so the release that ends the double click is not taken
    // for a click on a link.
    dragged_ = true;
    update();
}

void AskTextBlock::keyPressEvent(QKeyEvent* event) {
    if (selectable_ && event->matches(QKeySequence::Copy)) {
        const QString text = selectedText();
        // With nothing selected the key is still consumed, and the clipboard keeps what it held.
        if (!text.isEmpty()) {
            QGuiApplication::clipboard()->setText(text);
        }
        return;
    }
    if (selectable_ && event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AskTextBlock::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The menu's "Copy" takes focus while it is open; the selection stays for it.
    if (event->reason() != Qt::PopupFocusReason && anchor_ != position_) {
        // A click into another run moves the focus there, so the old highlight goes as the new
        // selection starts.
        anchor_ = position_ = -1;
        update();
    }
}

void AskTextBlock::contextMenuEvent(QContextMenuEvent* event) {
    if (!selectable_) {
        // An ignored event travels on to the parent widget, which can then offer a menu of its
        // own.
        event->ignore();
        return;
    }
    QMenu menu(this);
    QAction* copyAction = menu.addAction(AppLocalizations::orEnglish(this).copy());
    // Taken before the menu opens: exec() runs an event loop of its own, in which a growing answer
    // may replace the text and clear the selection.
    const QString selected = selectedText();
    copyAction->setEnabled(!selected.isEmpty());
    connect(copyAction, &QAction::triggered, this,
            [selected] { QGuiApplication::clipboard()->setText(selected); });
    menu.exec(event->globalPos());
}

// Item i of layout_ shows pieces_[i]. setMarkdown() finds the widget to keep by the index of its
// piece, so whatever adds or removes a block has to change both together.
AskMarkdownView::AskMarkdownView(bool selectable, AskLinkAction linkAction, QWidget* parent)
    : QWidget(parent), selectable_(selectable), linkAction_(std::move(linkAction)),
      layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AskMarkdownView::dropBlocksFrom(int index) {
    // Removes from the end, so the blocks before `index` keep their places; an index at or beyond
    // the count removes nothing.
    while (layout_->count() > index) {
        QLayoutItem* item = layout_->takeAt(layout_->count() - 1);
        if (QWidget* widget = item->widget()) {
            // Out of the tree at once, freed once the current event is done with it.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // takeAt() hands the layout item over to the caller, and deleting it does not delete the
        // widget.
        delete item;
    }
    // The minimum keeps resize() from appending empty pieces when `index` lies beyond the end.
    pieces_.resize(std::min<qsizetype>(pieces_.size(), index));
}

// This text is part of the shared text's key, so other colours lead to another document instead of
// recolouring one that other runs use.
QString AskMarkdownView::proseStyleSheet() const {
    const AskMarkdownStyle style = AskMarkdownStyle::of(this);
    return QStringLiteral("body { color:%1; font-size:14px; } a { color:%2; }")
        .arg(askCss(style.text), askCss(style.link));
}

QWidget* AskMarkdownView::buildPiece(const Piece& piece) {
    if (piece.isCode) {
        return CodeBlockBuilder(this).buildBlock(piece.code, this);
    }
    auto* block = new AskTextBlock(selectable_, linkAction_, this);
    block->setBlockHtml(piece.html, proseStyleSheet());
    return block;
}

// Cuts the answer into pieces, counts how many at the front are unchanged and touches just the
// rest. When prose A, code B and prose C grow to A, B and a longer C, two pieces are the same: A
// and B stay untouched, C's widget takes the new HTML and no widget is built.
void AskMarkdownView::setMarkdown(const QString& markdown) {
    markdown_ = markdown;
    const std::shared_ptr<const std::vector<MarkdownNode>> nodes = askParsedMarkdown(markdown);
    const AskMarkdownStyle style = AskMarkdownStyle::of(this);
    QList<Piece> pieces;
    QString html;
    // Neighbouring prose nodes gather in one run, so a selection can cross paragraphs. A code
    // block ends the run, and the test for empty HTML keeps a blank run from appearing between two
    // adjacent code blocks.
    const auto flush = [&pieces, &html] {
        if (!html.isEmpty()) {
            pieces.append(Piece{false, html, {}});
            html.clear();
        }
    };
    for (const MarkdownNode& node : *nodes) {
        if (node.isElement(QLatin1String("pre"))) {
            const MarkdownNode* code = nullptr;
            for (const MarkdownNode& child : node.children) {
                if (child.isElement(QLatin1String("code"))) {
                    code = &child;
                }
            }
            const CodeElementRendering rendering =
                CodeBlockBuilder::visitElementAfter(code ? *code : node);
            // A pre that the builder judges to be a link or inline code falls through and stays in
            // the prose run.
            if (rendering.kind == CodeElementRendering::Kind::block) {
                flush();
                pieces.append(Piece{true, QString(), rendering});
                continue;
            }
        }
        askAppendHtml(node, style, html);
    }
    flush();
    // A growing answer changes only its end: the unchanged runs before it stay as they are.
    int same = 0;
    while (same < pieces.size() && same < pieces_.size() && pieces[same] == pieces_[same]) {
        ++same;
    }
    if (same == pieces.size() && same == pieces_.size()) {
        return;
    }
    // The first run that changed keeps its widget when it stays prose (the run being typed):
    // no widget is hidden or shown, so the change is only a repaint of that run.
    auto* changed = same < pieces.size() && same < pieces_.size() && !pieces[same].isCode &&
                            !pieces_[same].isCode && same < layout_->count()
                        ? qobject_cast<AskTextBlock*>(layout_->itemAt(same)->widget())
                        : nullptr;
    if (changed) {
        // Also cuts pieces_ to same + 1 entries, so the entry overwritten below still exists.
        dropBlocksFrom(same + 1);
        changed->setBlockHtml(pieces[same].html, proseStyleSheet());
        pieces_[same] = pieces[same];
        ++same;
    } else {
        // Reached when the piece at this place changed between prose and code, or when one of the
        // two lists ended there; no widget can be carried over then.
        dropBlocksFrom(same);
    }
    for (int i = same; i < pieces.size(); ++i) {
        QWidget* block = buildPiece(pieces[i]);
        // Counted by the layout before the layout's posted show comes: measured at once with
        // the rest.
        QSizePolicy policy = block->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        block->setSizePolicy(policy);
        layout_->addWidget(block);
        pieces_.append(pieces[i]);
    }
    // Whatever holds this text measures its new height now rather than once the posted layout
    // requests have climbed up to it: a list lays its rows out in the same turn, and moves
    // the rows above a grown answer as pixels only while nothing else is being redrawn.
    for (QWidget* widget = this; widget; widget = widget->parentWidget()) {
        widget->updateGeometry();
        QWidget* parent = widget->parentWidget();
        // The climb ends below the first parent without a layout, since such a parent places its
        // children by itself.
        if (!parent || !parent->layout()) {
            break;
        }
        // Nested layouts keep their sizes until activated: forget them all, as activating does.
        askForgetSizes(parent->layout());
    }
}

// Runs on screen are switched here and later ones get the value in buildPiece(); code blocks are
// left as they are.
void AskMarkdownView::setSelectable(bool selectable) {
    selectable_ = selectable;
    for (int i = 0; i < layout_->count(); ++i) {
        if (auto* text = qobject_cast<AskTextBlock*>(layout_->itemAt(i)->widget())) {
            text->setSelectable(selectable);
        }
    }
}

// Collected from the widgets and not from markdown_, so it holds the shown text without markup.
// The prose "Run:" followed by the code "ls" gives two lines, and an empty view gives an empty
// string.
QString AskMarkdownView::plainText() const {
    QStringList parts;
    for (int i = 0; i < layout_->count(); ++i) {
        QWidget* widget = layout_->itemAt(i)->widget();
        if (auto* text = qobject_cast<AskTextBlock*>(widget)) {
            parts << text->toPlainText();
        } else if (auto* code = qobject_cast<CodeBlockView*>(widget)) {
            parts << code->code();
        }
    }
    return parts.join(QLatin1Char('\n'));
}

} // namespace ask
