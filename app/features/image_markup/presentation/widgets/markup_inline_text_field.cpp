/*
 * Covers the image with a transparent layer holding a text editor placed where the caption will
 * go. Edit state supplies the pen colour, anchor and wrap fraction; a change in them or in the
 * typed text runs relayout(), which moves the editor and repaints the backdrop around its
 * geometry. The text stays in the editor until commit() hands it to the notifier, which can happen
 * once per widget.
 */
#include "features/image_markup/presentation/widgets/markup_inline_text_field.h"

#include "common_widget/fields/myanmar_syllable_formatter.h"
#include "common_widget/fields/text_input_filter.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/markup_look.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/image_markup_texts.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include <tuple>

namespace {

// Font size as a fraction of the image width, so a caption keeps its proportion at any display
// size.
constexpr double kFontFraction = 0.102;
constexpr double kLineHeight = 1.2;

} // namespace

MarkupInlineTextField::MarkupInlineTextField(ProviderContainer& container, ImageMarkupEditorKey key,
                                             QSizeF wholeSize, QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)), whole_(wholeSize) {
    resize(whole_.toSize());
    edit_ = new QPlainTextEdit(this);
    edit_->setFrameShape(QFrame::NoFrame);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit_->viewport()->setAutoFillBackground(false);
    edit_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: 0; }"));
    // Without a margin the text starts at the editor's edge, which keeps it in line with the box
    // that boxFor() computes.
    edit_->document()->setDocumentMargin(0);
    edit_->setCursorWidth(2);
    edit_->setAccessibleName(AppLocalizations::orEnglish(this).imageMarkupTexts().im_type_text());
    edit_->installEventFilter(this);
    new TextInputFilter(edit_, {TextInputFilter::shared(MyanmarSyllableFormatter::instance())});
    connect(edit_->document(), &QTextDocument::contentsChanged, this, [this] { relayout(); });
    // The listener runs once straight away, so edit_ has to be set up before this point; that
    // first run also does the first layout. With no current item the wrap fraction falls back to
    // 0.7.
    listenSelected(
        container_, imageEditNotifierProvider(key_), this,
        [](const ImageEditState& state) {
            const ImageEditItem* item = state.current();
            return std::tuple(state.strokeColor, state.textAnchor,
                              item ? item->captionWrapFraction() : 0.7);
        },
        [this](const std::tuple<QRgb, QPointF, double>& shown) {
            std::tie(pen_, anchor_, wrap_) = shown;
            QFont font = edit_->font();
            // Truncated to whole pixels and at least 8: a width of 400 gives 40.8, so 40. The box
            // geometry goes on using 40.8.
            font.setPixelSize(std::max(8, static_cast<int>(kFontFraction * whole_.width())));
            edit_->setFont(font);
            QPalette palette = edit_->palette();
            palette.setColor(QPalette::Text, QColor::fromRgba(pen_));
            edit_->setPalette(palette);
            relayout();
        });
}

// The anchor marks the centre of the first line, not of the whole box, so added lines grow
// downwards and the first stays put. For a 400 by 300 image, anchor (0.5, 0.5) and wrap 0.7, the
// width is 280, x is 200 - 140 = 60 and y is 150 - 24.48 = 125.52.
QRectF MarkupInlineTextField::boxFor(QSizeF wholeSize, QPointF anchor, double wrapFraction,
                                     double height) {
    const double width = wholeSize.width() * wrapFraction;
    const double font = kFontFraction * wholeSize.width();
    return {anchor.x() * wholeSize.width() - width / 2,
            anchor.y() * wholeSize.height() - kLineHeight * font / 2, width, height};
}

// The default red pen has a luminance of about 0.21, so it gets the white fill with alpha 115.
QColor MarkupInlineTextField::backdropFill(QRgb pen) {
    return relativeLuminance(pen) > 0.5 ? QColor(0, 0, 0, qRound(255 * 0.28))
                                        : QColor(255, 255, 255, qRound(255 * 0.45));
}

void MarkupInlineTextField::setBackdrop(const QImage& photo) {
    photo_ = photo;
    // An empty rectangle cannot equal the valid box that paintEvent() requires, so the next paint
    // blurs the new photo.
    blurredFor_ = {};
    update();
}

void MarkupInlineTextField::relayout() {
    const double font = kFontFraction * whole_.width();
    // An empty document still gets the height of one line.
    const int lines = std::max(1, edit_->document()->lineCount());
    const double height = lines * kLineHeight * font + 4;
    const QRectF box = boxFor(whole_, anchor_, wrap_, height);
    // Rounds outwards to whole pixels, so the editor is not smaller than the computed box.
    edit_->setGeometry(box.toAlignedRect());
    // Centred lines, as the overlay draws them.
    QTextOption option = edit_->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    edit_->document()->setDefaultTextOption(option);
    update();
}

void MarkupInlineTextField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // After the first frame, so the focus lands on a shown field.
    QTimer::singleShot(0, edit_, [edit = edit_] { edit->setFocus(Qt::OtherFocusReason); });
}

void MarkupInlineTextField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = edit_->geometry();
    if (!photo_.isNull() && box.isValid()) {
        // The blur is kept until the box moves or changes size, so other repaints reuse it.
        if (blurredFor_ != box) {
            // A blur of deviation 8: the box shrunk eightfold and drawn back smoothly.
            const QRect source = box.toAlignedRect().intersected(photo_.rect());
            const QImage part = photo_.copy(source);
            // A part of 280 by 54 shrinks to 35 by 6. The minimum of 1 keeps a side under 8 pixels
            // from becoming zero.
            const QSize small(std::max(1, part.width() / 8), std::max(1, part.height() / 8));
            blurred_ = part.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .scaled(part.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            blurredFor_ = box;
        }
        painter.drawImage(box.topLeft(), blurred_);
    }
    painter.fillRect(box, backdropFill(pen_));
}

// Presses inside the box reach the editor first; one on the rest of the layer ends the entry.
void MarkupInlineTextField::mousePressEvent(QMouseEvent*) {
    commit();
}

bool MarkupInlineTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Modifiers are not looked at, so Shift+Enter commits too. Returning true keeps the key
        // from the editor, which would otherwise insert a line break.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            commit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MarkupInlineTextField::commit() {
    if (committed_) {
        return;
    }
    // Set before the call, so a second commit() that arrives while the notifier is working returns
    // at once.
    committed_ = true;
    // Ending text entry removes this field: nothing of it is touched after the call.
    container_.read(imageEditNotifierProvider(key_)).commitText(edit_->toPlainText());
}
