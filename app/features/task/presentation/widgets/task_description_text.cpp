/*
 * Lays a description out in an off-screen QTextDocument and paints from it. The raw text is parsed
 * into pieces of plain text and chips, measured in units, and written into the document; when it
 * takes more than kMaxLines lines, a binary search finds the longest start that fits with an
 * ellipsis. Painting, size hints and the query methods go through laidAt, which keeps one layout
 * for the last width asked for. Whatever changes the text, font or style must call forget, or the
 * old layout is served again.
 */
#include "features/task/presentation/widgets/task_description_text.h"

#include "common_widget/mention/keyword_chip.h"
#include "common_widget/mention/mention_chip.h"
#include "common_widget/mention/mention_chip_span.h"
#include "common_widget/rich_text/rich_text_embeds.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/text/mention_parser.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kTextSize = 12;
constexpr qreal kLineHeight = 1.45;
// These keys tie a chip in the document to its builder: fill writes them as the embed's key and
// descriptionChipBuilders registers under them, so both sides must use the same constants.
const QString kUserKey = QStringLiteral("task_description_user");
const QString kKeywordKey = QStringLiteral("task_description_keyword");

QList<EmbedBuilder> descriptionChipBuilders() {
    return {
        EmbedBuilder{kUserKey,
                     [](const QString& label) {
                         return mentionChipSpan(
                             new MentionChip(nullptr, label, std::nullopt, false));
                     }},
        EmbedBuilder{kKeywordKey,
                     [](const QString& label) { return mentionChipSpan(new KeywordChip(label)); }},
    };
}

// A piece of the description: plain text, or one chip (one position of the document).
struct Piece {
    QString text;
    std::optional<MentionKind> chip;

    // A chip counts as one unit whatever the length of its label, because it takes a single
    // placeholder character in the document. Cutting by units therefore keeps or drops a chip
    // whole.
    int units() const { return chip ? 1 : int(text.size()); }
};

// A mention without a name becomes a chip with an empty label, and one without a kind is treated
// as a user.
QList<Piece> piecesOf(const QString& text) {
    QList<Piece> pieces;
    for (const MentionSegment& segment : parseMentions(text)) {
        if (segment.isMention()) {
            pieces.append(
                {segment.name.value_or(QString()), segment.kind.value_or(MentionKind::user)});
        } else {
            pieces.append({segment.text, std::nullopt});
        }
    }
    return pieces;
}

int unitsOf(const QList<Piece>& pieces) {
    int units = 0;
    for (const Piece& piece : pieces) {
        units += piece.units();
    }
    return units;
}

QTextBlockFormat lineFormat() {
    // 12 * 1.45 gives a minimum line height of 17.4 pixels.
    QTextBlockFormat format;
    // 1.45 of the text size at least; a line with a chip is as tall as the chip needs.
    format.setLineHeight(kTextSize * kLineHeight, QTextBlockFormat::MinimumHeight);
    return format;
}

// Fills `document` with the first `limit` units of the pieces, and an ellipsis when that
// leaves some out.
void fill(QTextDocument& document, const QList<Piece>& pieces, int limit) {
    // laidAt fills the same document again at each step of its search, so the previous attempt has
    // to go first.
    document.clear();
    QTextCursor cursor(&document);
    // The first block exists already and gets its format here; later ones get it from insertBlock.
    cursor.setBlockFormat(lineFormat());
    const QTextCharFormat plain;
    int left = limit;
    for (const Piece& piece : pieces) {
        if (left <= 0) {
            break;
        }
        if (piece.chip) {
            QTextCharFormat format;
            format.setObjectType(rich_text_embed_format::kObjectType);
            const QJsonObject embed{
                {*piece.chip == MentionKind::keyword ? kKeywordKey : kUserKey, piece.text}};
            format.setProperty(
                rich_text_embed_format::kEmbedProperty,
                QString::fromUtf8(QJsonDocument(embed).toJson(QJsonDocument::Compact)));
            format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
            --left;
            continue;
        }
        // Line breaks count as units too. With "Ask ", a chip and "\nnow" there are 4 + 1 + 4 = 9
        // units; a limit of 6 keeps "Ask ", the chip and the break, so the ellipsis lands on the
        // second line.
        const QString part = piece.text.left(left);
        left -= int(part.size());
        const QStringList lines = part.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                cursor.insertBlock(lineFormat());
            }
            cursor.insertText(lines.at(i), plain);
        }
    }
    if (limit < unitsOf(pieces)) {
        cursor.insertText(QStringLiteral("…"), plain);
    }
}

// Counts wrapped lines over all blocks, so explicit line breaks and wrapping weigh the same. A
// block without laid-out lines counts as one.
int lineCount(QTextDocument& document) {
    document.documentLayout(); // lays the blocks out
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextLayout* layout = block.layout()) {
            lines += std::max(1, layout->lineCount());
        }
    }
    return lines;
}

} // namespace

// The cached result for one width. The initial -1 matches no request, since laidAt raises widths
// to at least 1.
struct TaskDescriptionText::Laid {
    int width = -1;
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
    int lines = 0;
    bool cut = false;
    int height = 0;
};

TaskDescriptionText::TaskDescriptionText(const QString& text, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("taskDescriptionText"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setText(text);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        forget();
        update();
    });
}

TaskDescriptionText::~TaskDescriptionText() = default;

void TaskDescriptionText::setText(const QString& text) {
    text_ = text;
    setAccessibleName(stripMentionTokens(text));
    forget();
    updateGeometry();
    update();
}

// Drops the cached layout without building a new one; the next call to laidAt does that. The
// document is released from its unique_ptr first, so that reset does not delete it on the spot.
void TaskDescriptionText::forget() {
    if (!laid_) {
        return;
    }
    // The chips are widgets: a style change walks every widget of the application and must
    // not see some of them go under it. The old layout goes on the next turn of the loop.
    laid_->document.release()->deleteLater();
    laid_.reset();
}

// Returns a reference into the cache, valid until forget runs or another width is asked for.
// Alternating between two widths lays the text out anew each time.
const TaskDescriptionText::Laid& TaskDescriptionText::laidAt(int width) const {
    width = std::max(1, width);
    if (laid_ && laid_->width == width) {
        return *laid_;
    }
    laid_ = std::make_unique<Laid>();
    Laid& laid = *laid_;
    laid.width = width;
    QTextDocument& document = *laid.document;
    document.setDocumentMargin(0);
    document.setDefaultFont(
        AppTheme::font(ThemeController::themeOf(this), AppTextStyle{kTextSize, 400, 1.45}));
    document.setTextWidth(width);
    // The handler has to be installed before fill, as the chips are measured while lines are
    // counted.
    RichTextEmbedHandler::install(&document, descriptionChipBuilders());
    const QList<Piece> pieces = piecesOf(text_);
    const int total = unitsOf(pieces);
    fill(document, pieces, total);
    laid.lines = lineCount(document);
    if (laid.lines > kMaxLines) {
        // The longest start that still fits in two lines with its ellipsis.
        int low = 0;
        // The whole text has just been found too long, so the search starts one unit below it.
        int high = total - 1;
        while (low < high) {
            // Rounding up keeps the loop moving: with low 4 and high 5, middle is 5, and either
            // low becomes 5 or high becomes 4. Rounding down would give 4 again and never end.
            const int middle = (low + high + 1) / 2;
            fill(document, pieces, middle);
            if (lineCount(document) <= kMaxLines) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        // The last attempt tried may have been one that was too long, so the document is filled
        // once more with the result. At 0 just the ellipsis is left.
        fill(document, pieces, low);
        laid.lines = lineCount(document);
        laid.cut = true;
    }
    // Rounded up so that no part of a pixel is lost: 34.8 becomes 35.
    laid.height = qCeil(document.size().height());
    return laid;
}

QString TaskDescriptionText::shownTextAt(int width) const {
    const QTextDocument& document = *laidAt(width).document;
    QString shown;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            shown += QLatin1Char('\n');
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QJsonObject embed = rich_text_embed_format::embedOf(fragment.charFormat());
            if (!embed.isEmpty()) {
                shown += QStringLiteral("[%1]").arg(rich_text_embed_format::builderDataOf(embed));
            } else {
                shown += fragment.text();
            }
        }
    }
    return shown;
}

int TaskDescriptionText::lineCountAt(int width) const {
    return laidAt(width).lines;
}

bool TaskDescriptionText::isCutAt(int width) const {
    return laidAt(width).cut;
}

int TaskDescriptionText::heightForWidth(int width) const {
    return laidAt(width).height;
}

QSize TaskDescriptionText::sizeHint() const {
    // Before the widget has a useful width, the height is worked out for 200 pixels instead of for
    // a very narrow column.
    const int width = std::max(this->width(), 200);
    return {width, heightForWidth(width)};
}

QSize TaskDescriptionText::minimumSizeHint() const {
    // A width of 0 lets a layout shrink the widget freely, while the height stays the one needed
    // at the current width.
    return {0, heightForWidth(std::max(width(), 1))};
}

void TaskDescriptionText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Laid& laid = const_cast<Laid&>(laidAt(width()));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The text colour comes in at paint time through the context; the plain text in the document
    // carries no colour of its own.
    context.palette.setColor(QPalette::Text,
                             ThemeController::themeOf(this).colorScheme.onSurfaceVariant());
    context.clip = QRectF(rect());
    laid.document->documentLayout()->draw(&p, context);
}

void TaskDescriptionText::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Font and style changes can alter the height, so the parent layout is told as well.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        forget();
        updateGeometry();
    }
}
