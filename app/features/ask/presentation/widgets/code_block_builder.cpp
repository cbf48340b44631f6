/*
 * Sorts the code elements of an answer into link, chip or block and builds the widget for a block.
 * visitElementAfter() derives language, trimmed code and kind from the markdown node; buildBlock()
 * hands the first two to a CodeBlockView, which keeps them unchanged as the source for its label,
 * its text and its three actions. The header and the box are painted by hand with the colours
 * below, so they look the same in a light and a dark theme. Copy and Download work on the kept
 * code, not on the HTML made for display, while Run renders it in a dialog when the language is
 * html.
 */
#include "features/ask/presentation/widgets/code_block_builder.h"

#include "features/ask/presentation/widgets/ask_markdown_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_text_scale.h"
#include "shared/toast/app_toast.h"
#include "shared/toast/save_file_toast.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ask {

namespace {

const QColor kCodeBlockBackground(0xFF212121);
const QColor kCodeBlockHeader(0xFF424242);
const QColor kCodeBlockLabel(0xFFBDBDBD);

// The header's 11 px text; style sheets would cost a polish per block.
QFont codeHeaderFont(int weight) {
    QFont font;
    font.setPixelSize(AppTextScale::scaled(11));
    font.setWeight(QFont::Weight(weight));
    return font;
}

// A flat action of the header: icon and label in the header's grey, nothing else drawn.
class CodeActionButton final : public QAbstractButton {
public:
    // An empty icon path leaves icon_ null; sizeHint() and paintEvent() test for that and then
    // give the whole width to the text.
    CodeActionButton(const QString& icon, const QString& text, QWidget* parent)
        : QAbstractButton(parent) {
        setText(text);
        if (!icon.isEmpty()) {
            // Drawn once per process: every block shows the same two icons.
            static QHash<QString, QPixmap> icons;
            // The path alone is the key because size, pixel ratio and colour are constants here. A
            // variant in another colour or size would need them in the key, or it would get the
            // first pixmap drawn for that path.
            if (!icons.contains(icon)) {
                icons.insert(icon, SvgPixmap::render(icon, QSize(14, 14), 2.0, kCodeBlockLabel));
            }
            icon_ = icons.value(icon);
        }
        setFont(codeHeaderFont(QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(text);
    }

    // The 14 px icon and its 4 px gap make the 18 px at which paintEvent() starts the text, so the
    // two must change together. A 30 px label asks for 48 px with an icon and 30 px without.
    QSize sizeHint() const override {
        const int textWidth = fontMetrics().horizontalAdvance(text());
        return {textWidth + (icon_.isNull() ? 0 : 14 + 4), std::max(18, fontMetrics().height())};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        int x = 0;
        if (!icon_.isNull()) {
            painter.drawPixmap(QRect(0, (height() - 14) / 2, 14, 14), icon_);
            x = 18;
        }
        painter.setPen(kCodeBlockLabel);
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         text());
    }

private:
    QPixmap icon_;
};

// A glyph stands in for an icon as plain text before the label, as in "▶ Run"; the button then has
// no pixmap.
QAbstractButton* codeAction(const QString& icon, const QString& glyph, const QString& label,
                            QWidget* parent) {
    return new CodeActionButton(icon, glyph.isEmpty() ? label : glyph + QLatin1Char(' ') + label,
                                parent);
}

// The block's dark box with its border; the header paints its own top.
class CodeBox final : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kCodeBlockHeader, 1));
        painter.setBrush(kCodeBlockBackground);
        // Half a pixel inwards on each side puts the middle of the 1 px pen on pixel centres, so
        // the border is neither blurred nor cut at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

class CodeHeader final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath top;
        const QRectF area(rect());
        top.addRoundedRect(area, 8, 8);
        // Only the top corners are round.
        top.addRect(area.adjusted(0, area.height() / 2, 0, 0));
        // The rounded shape and the rectangle overlap in the lower half. The default odd-even rule
        // would leave that overlap unfilled; the winding rule fills the union. In a header 30 px
        // high the rectangle covers 15 to 30 and squares off the bottom corners.
        top.setFillRule(Qt::WindingFill);
        painter.fillPath(top, kCodeBlockHeader);
    }
};

} // namespace

// Trailing white space goes before the kind is chosen, so a single line that ends in a line feed
// still counts as one line. Empty code without a language ends as a chip, since an empty URL is
// not valid.
CodeElementRendering CodeBlockBuilder::visitElementAfter(const MarkdownNode& code) {
    CodeElementRendering rendering;
    const QString cls = code.attributes.value(QStringLiteral("class"));
    if (!cls.isEmpty()) {
        // Without a "-" lastIndexOf() gives -1 and mid(0) keeps the whole class. "language-python"
        // has its "-" at 8, so mid(9) gives "python".
        rendering.language = cls.mid(cls.lastIndexOf(QLatin1Char('-')) + 1);
    }
    QString text = code.textContent();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    rendering.code = text.left(end);
    // A language forces a block even for one line, and so does a line feed inside the code. Of the
    // rest, "git status" has no web scheme and becomes a chip.
    if (rendering.language.isEmpty() && !rendering.code.contains(QLatin1Char('\n'))) {
        const QUrl url(rendering.code, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        const bool web = url.isValid() &&
                         (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
                         !url.host().isEmpty();
        rendering.kind = web ? CodeElementRendering::Kind::link : CodeElementRendering::Kind::chip;
    } else {
        rendering.kind = CodeElementRendering::Kind::block;
    }
    return rendering;
}

// Does not look at rendering.kind, so the caller picks blocks beforehand. The view belongs to
// `parent`; with a null parent the caller has to delete it.
QWidget* CodeBlockBuilder::buildBlock(const CodeElementRendering& rendering,
                                      QWidget* parent) const {
    return new CodeBlockView(rendering.code, rendering.language, parent);
}

QString CodeBlockBuilder::injectBreakOpportunities(const QString& text) {
    static const QString breakers = QStringLiteral("/?&=.-_");
    QString out;
    // At most one extra character follows each character, so twice the length is enough for the
    // loop to run without growing the string.
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text.at(i);
        // The last character gets no break because nothing follows it that could wrap. "a/b."
        // grows from 4 to 5 characters: the "/" gets a break, the final "." does not. The result
        // is for display, as the added characters would alter an address.
        if (i + 1 < text.size() && breakers.contains(text.at(i))) {
            out += QChar(0x200B);
        }
    }
    return out;
}

// Builds the whole block once from code_ and language_: the header bar with label and actions,
// then the code in a scroll area of fixed height.
CodeBlockView::CodeBlockView(QString code, QString language, QWidget* parent)
    : QWidget(parent), code_(std::move(code)), language_(std::move(language)) {
    // 8 px above and below the box.
    auto* spacing = new QVBoxLayout(this);
    spacing->setContentsMargins(0, 8, 0, 8);
    auto* box = new CodeBox(this);
    box->setObjectName(QStringLiteral("askCodeBlock"));
    spacing->addWidget(box);
    auto* outer = new QVBoxLayout(box);
    // One pixel stays free on each side so that the header and the scroll area do not cover the
    // border that CodeBox paints.
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    auto* header = new CodeHeader(box);
    header->setObjectName(QStringLiteral("askCodeHeader"));
    auto* bar = new QHBoxLayout(header);
    bar->setContentsMargins(12, 6, 12, 6);
    bar->setSpacing(12);
    auto* label =
        new QLabel(language_.isEmpty() ? QStringLiteral("CODE") : language_.toUpper(), header);
    label->setObjectName(QStringLiteral("askCodeLanguage"));
    QFont labelFont = codeHeaderFont(QFont::Bold);
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    label->setFont(labelFont);
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::WindowText, kCodeBlockLabel);
    label->setPalette(labelPalette);
    bar->addWidget(label);
    bar->addStretch(1);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    QAbstractButton* copy =
        codeAction(QStringLiteral("assets/svgs/copy_icon.svg"), {}, texts.copy(), header);
    QAbstractButton* download = codeAction(QStringLiteral("assets/svgs/file_download_icon.svg"), {},
                                           texts.askTexts().ask_download(), header);
    QAbstractButton* run = codeAction({}, QStringLiteral("▶"), texts.askTexts().ask_run(), header);
    copy->setObjectName(QStringLiteral("askCodeCopy"));
    download->setObjectName(QStringLiteral("askCodeDownload"));
    run->setObjectName(QStringLiteral("askCodeRun"));
    bar->addWidget(copy);
    bar->addWidget(download);
    bar->addWidget(run);
    connect(copy, &QAbstractButton::clicked, this, &CodeBlockView::copyCode);
    connect(download, &QAbstractButton::clicked, this, &CodeBlockView::downloadCode);
    connect(run, &QAbstractButton::clicked, this, &CodeBlockView::runCode);
    outer->addWidget(header);

    auto* body = new AskTextBlock(true, {}, box);
    body->setObjectName(QStringLiteral("askCodeText"));
    body->setContentsMargins(12, 12, 12, 12);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(AppTextScale::scaled(13));
    body->setFont(mono);
    // Escaping makes markup inside the code show as text: "<b>" appears as typed instead of
    // turning the rest bold. The pre element keeps line feeds and indentation.
    body->setBlockHtml(QStringLiteral("<pre>") + code_.toHtmlEscaped() + QStringLiteral("</pre>"),
                       QStringLiteral("pre { color:#FFFFFF; margin:0px; font-family:monospace; "
                                      "font-size:13px; }"));
    auto* scroller = new QScrollArea(box);
    scroller->setObjectName(QStringLiteral("askCodeScroller"));
    scroller->setWidget(body);
    // The body keeps its own width, so a long line overflows and the horizontal bar appears; a
    // resizable widget would be fitted to the viewport.
    scroller->setWidgetResizable(false);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setAutoFillBackground(false);
    scroller->viewport()->setAutoFillBackground(false);
    // The scroll area fills what it holds; the code sits on the box's own colour.
    body->setAutoFillBackground(false);
    body->adjustSize();
    // The vertical bar is off, so the area has to be as high as the text. The size is taken after
    // font and HTML are set, and the 14 px on top leave room for the horizontal bar.
    scroller->setFixedHeight(body->sizeHint().height() + 14);
    outer->addWidget(scroller);
}

QString CodeBlockView::downloadName() const {
    return QStringLiteral("code_snippet.") +
           (language_.isEmpty() ? QStringLiteral("txt") : language_);
}

void CodeBlockView::copyCode() {
    QGuiApplication::clipboard()->setText(code_);
    AppToast::show(AppLocalizations::orEnglish(this).message_copied());
}

// Passes extension and base name separately, with the same "txt" fallback as downloadName(). The
// task object is dropped on return, but a QCoro coroutine that has started runs on without it.
void CodeBlockView::downloadCode() {
    QCoro::Task<QString> saving = saveFileWithToast(
        this, code_.toUtf8(), language_.isEmpty() ? QStringLiteral("txt") : language_,
        QStringLiteral("code_snippet"));
}

void CodeBlockView::runCode() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Compared in lower case, so a block marked "HTML" opens the preview too. An empty language
    // ends in the toast.
    if (language_.toLower() != QLatin1String("html")) {
        AppToast::show(texts.askTexts().ask_run_html_only());
        return;
    }
    auto* dialog = new QDialog(window());
    // The dialog is shown without blocking and deletes itself when closed. preview_ is a QPointer
    // and becomes null then, so preview() does not return a dangling dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("askHtmlPreview"));
    dialog->setWindowTitle(texts.askTexts().ask_html_preview());
    auto* layout = new QVBoxLayout(dialog);
    auto* top = new QHBoxLayout();
    auto* title = new QLabel(texts.askTexts().ask_html_preview(), dialog);
    title->setStyleSheet(QStringLiteral("font-size:16px;"));
    auto* close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("askHtmlPreviewClose"));
    close->setIcon(
        QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/cross_icon.svg"), QSize(22, 22), 2.0)));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, dialog, &QDialog::close);
    top->addWidget(title);
    top->addStretch(1);
    top->addWidget(close);
    layout->addLayout(top);
    // Shown inert: nothing is loaded and no script runs; links do nothing.
    auto* page = new QTextBrowser(dialog);
    page->setObjectName(QStringLiteral("askHtmlPreviewPage"));
    // The document has to be in place before setHtml(), which parses into the current one. Set
    // afterwards, it would replace the filled document with an empty one.
    page->setDocument(new InertTextDocument(page));
    page->setOpenLinks(false);
    page->setOpenExternalLinks(false);
    page->setHtml(code_);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(page, 1);
    dialog->resize(640, 480);
    // Each Run opens a dialog of its own; preview_ follows the newest, and older ones stay open
    // until they are closed.
    preview_ = dialog;
    dialog->show();
}

} // namespace ask
