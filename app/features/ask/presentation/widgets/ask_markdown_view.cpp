#include "features/ask/presentation/widgets/ask_markdown_view.h"

#include "features/ask/presentation/widgets/code_block_builder.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAbstractTextDocumentLayout>
#include <QCache>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ask {

namespace {

// About 4 MB of answer text.
constexpr int kAskMarkdownCacheCost = 4096;
int gAskMarkdownParses = 0;

QCache<QString, std::shared_ptr<const std::vector<MarkdownNode>>>& askMarkdownCache() {
    static QCache<QString, std::shared_ptr<const std::vector<MarkdownNode>>> cache(
        kAskMarkdownCacheCost);
    return cache;
}

QString askCss(const QColor& color) {
    return color.name(QColor::HexRgb);
}

QString askEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Inline code as the builder renders it in running text.
QString askInlineCodeHtml(const CodeElementRendering& code, const AskMarkdownStyle& style) {
    if (code.kind == CodeElementRendering::Kind::link) {
        return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline; "
                              "font-size:14px;\">%3</a>")
            .arg(askEscaped(code.code), askCss(style.link),
                 askEscaped(CodeBlockBuilder::injectBreakOpportunities(code.code)));
    }
    return QStringLiteral("<span style=\"font-family:monospace; font-size:13px; color:%1; "
                          "background-color:%2;\">&nbsp;%3&nbsp;</span>")
        .arg(askCss(style.text), askCss(style.chipBackground), askEscaped(code.code));
}

void askAppendHtml(const MarkdownNode& node, const AskMarkdownStyle& style, QString& out);

void askAppendChildren(const MarkdownNode& node, const AskMarkdownStyle& style, QString& out) {
    for (const MarkdownNode& child : node.children) {
        askAppendHtml(child, style, out);
    }
}

void askWrap(const MarkdownNode& node, const AskMarkdownStyle& style, QString& out,
             const QString& open, const QString& close) {
    out += open;
    askAppendChildren(node, style, out);
    out += close;
}

void askAppendHtml(const MarkdownNode& node, const AskMarkdownStyle& style, QString& out) {
    if (!node.isElement()) {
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
        const QString start = node.attributes.value(QStringLiteral("start"));
        askWrap(node, style, out,
                QStringLiteral("<%1%2 style=\"margin-top:0px; margin-bottom:12px;\">")
                    .arg(tag, start.isEmpty() ? QString()
                                              : QStringLiteral(" start=\"%1\"").arg(start.toInt())),
                QStringLiteral("</%1>").arg(tag));
    } else if (tag == QLatin1String("li")) {
        askWrap(node, style, out, QStringLiteral("<li>"), QStringLiteral("</li>"));
    } else if (tag == QLatin1String("blockquote")) {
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
        const CodeElementRendering rendering =
            CodeBlockBuilder::visitElementAfter(code ? *code : node);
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

} // namespace

QVariant InertTextDocument::loadResource(int, const QUrl&) {
    return {};
}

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
    if (auto* hit = cache.object(text)) {
        return *hit;
    }
    ++gAskMarkdownParses;
    auto parsed = std::make_shared<const std::vector<MarkdownNode>>(MarkdownTree::parse(text));
    const int cost = int(std::min<qsizetype>(text.size() / 1024 + 1, kAskMarkdownCacheCost));
    cache.insert(text, new std::shared_ptr<const std::vector<MarkdownNode>>(parsed), cost);
    return parsed;
}

int askMarkdownParseCount() {
    return gAskMarkdownParses;
}

QString askMarkdownHtml(const std::vector<MarkdownNode>& nodes, const AskMarkdownStyle& style) {
    QString out;
    for (const MarkdownNode& node : nodes) {
        askAppendHtml(node, style, out);
    }
    return out;
}

AskTextBlock::AskTextBlock(bool selectable, AskLinkAction linkAction, QWidget* parent)
    : QTextBrowser(parent), inert_(new InertTextDocument(this)),
      linkAction_(std::move(linkAction)) {
    setDocument(inert_);
    inert_->setIndentWidth(16);
    inert_->setDocumentMargin(0);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                       : Qt::LinksAccessibleByMouse);
    setContextMenuPolicy(selectable ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; border: none; "
                                 "padding: 0px; margin: 0px; }"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (linkAction_) {
            linkAction_(QString(), url.toString(), QString());
        }
    });
}

namespace {

// What laying out one run of text found: its unwrapped width and its height at each width
// asked. Shared by every block showing the same text in the same font, so a bubble built
// again (a list scrolled back, an answer reopened) lays nothing out to size itself.
struct AskTextMetrics {
    int naturalWidth = -1;
    QHash<int, int> heights;
};

QCache<QString, AskTextMetrics>& askTextMetricsCache() {
    static QCache<QString, AskTextMetrics> cache(512);
    return cache;
}

} // namespace

void AskTextBlock::setBlockHtml(const QString& html, const QString& defaultStyleSheet) {
    inert_->setDefaultStyleSheet(defaultStyleSheet);
    inert_->setHtml(html);
    measure_.reset();
    naturalWidth_ = -1;
    heights_.clear();
    html_ = html;
    styleSheet_ = defaultStyleSheet;
    // Screen readers name the run by what it says, as the chat's own bubbles do.
    setAccessibleName(inert_->toPlainText());
    adoptKnownMetrics();
    updateGeometry();
}

void AskTextBlock::adoptKnownMetrics() {
    metricsKey_ = html_ + QChar(0x1f) + styleSheet_ + QChar(0x1f) + inert_->defaultFont().key() +
                  QChar(0x1f) + QString::number(inert_->indentWidth());
    if (const AskTextMetrics* known = askTextMetricsCache().object(metricsKey_)) {
        naturalWidth_ = known->naturalWidth;
        heights_ = known->heights;
    }
}

void AskTextBlock::changeEvent(QEvent* event) {
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::FontChange && !metricsKey_.isEmpty()) {
        // Measured in the old font: measure again (or take what the new font gave before).
        measure_.reset();
        naturalWidth_ = -1;
        heights_.clear();
        adoptKnownMetrics();
        updateGeometry();
    }
}

QTextDocument& AskTextBlock::measure() const {
    if (!measure_) {
        measure_.reset(document()->clone());
    }
    return *measure_;
}

void AskTextBlock::rememberMetrics() const {
    if (metricsKey_.isEmpty()) {
        return;
    }
    auto* metrics = new AskTextMetrics{naturalWidth_, heights_};
    askTextMetricsCache().insert(metricsKey_, metrics, 1);
}

int AskTextBlock::heightForWidth(int width) const {
    if (const auto hit = heights_.constFind(width); hit != heights_.cend()) {
        return *hit;
    }
    QTextDocument& doc = measure();
    doc.setTextWidth(width);
    const int height = int(std::ceil(doc.size().height()));
    heights_.insert(width, height);
    rememberMetrics();
    return height;
}

QSize AskTextBlock::sizeHint() const {
    // The width the text takes unwrapped; the bubble's maximum width then wraps it.
    if (naturalWidth_ < 0) {
        QTextDocument& doc = measure();
        doc.setTextWidth(-1);
        naturalWidth_ = std::clamp(int(std::ceil(doc.idealWidth())) + 2, 1, 4000);
        rememberMetrics();
    }
    return {naturalWidth_, heightForWidth(naturalWidth_)};
}

QSize AskTextBlock::minimumSizeHint() const {
    return {0, 0};
}

void AskTextBlock::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    const int height = heightForWidth(width());
    if (height != this->height()) {
        updateGeometry();
    }
}

void AskTextBlock::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(AppLocalizations::orEnglish(this).copy());
    copyAction->setEnabled(textCursor().hasSelection());
    connect(copyAction, &QAction::triggered, this, &QTextBrowser::copy);
    menu.exec(event->globalPos());
}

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
    while (layout_->count() > index) {
        QLayoutItem* item = layout_->takeAt(layout_->count() - 1);
        if (QWidget* widget = item->widget()) {
            // Out of the tree at once, freed once the current event is done with it.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    pieces_.resize(std::min<qsizetype>(pieces_.size(), index));
}

QWidget* AskMarkdownView::buildPiece(const Piece& piece) {
    if (piece.isCode) {
        return CodeBlockBuilder(this).buildBlock(piece.code, this);
    }
    auto* block = new AskTextBlock(selectable_, linkAction_, this);
    const AskMarkdownStyle style = AskMarkdownStyle::of(this);
    block->setBlockHtml(piece.html,
                        QStringLiteral("body { color:%1; font-size:14px; } a { color:%2; }")
                            .arg(askCss(style.text), askCss(style.link)));
    return block;
}

void AskMarkdownView::setMarkdown(const QString& markdown) {
    markdown_ = markdown;
    const std::shared_ptr<const std::vector<MarkdownNode>> nodes = askParsedMarkdown(markdown);
    const AskMarkdownStyle style = AskMarkdownStyle::of(this);
    QList<Piece> pieces;
    QString html;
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
    dropBlocksFrom(same);
    for (int i = same; i < pieces.size(); ++i) {
        layout_->addWidget(buildPiece(pieces[i]));
        pieces_.append(pieces[i]);
    }
    updateGeometry();
}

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
