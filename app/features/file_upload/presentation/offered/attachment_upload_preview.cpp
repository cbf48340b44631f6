/*
 * Shows a composer's attachments as a scrolling strip of square image thumbnails above a grid of
 * file cards. A changed list passed to setFiles makes rebuild delete the child widgets and create
 * new ones, so thumbnails and cards take a snapshot of their file in the constructor and have no
 * update path. Taps leave through the callbacks, carrying the file's local id where one file is
 * meant; the widgets do not edit the list themselves. The grid positions its cards by hand and
 * reports its height for a given width to the surrounding layout.
 */
#include "features/file_upload/presentation/offered/attachment_upload_preview.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_decoration.h"
#include "common_widget/elided_label.h"
#include "l10n/app_localizations.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/file_extension_icon_util.h"
#include "utils/format/util_file_size_formatter.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor kFailureRed(0xFFEF4444);
constexpr int kCardMinWidth = 180;
constexpr int kThumbDecodeWidth = 150;

CommonInkWell* iconControl(const QString& asset, int side, const QColor& tint,
                           std::function<void()> onTap, QWidget* parent) {
    auto* icon = new CommonSvg(asset, side, side, tint);
    auto* well = new CommonInkWell(icon, std::move(onTap), parent);
    // Half the side as the radius makes the rounded area of a square icon a full circle.
    well->setBorderRadius(side / 2.0);
    well->setCursor(Qt::PointingHandCursor);
    return well;
}

QProgressBar* thinBar(int width, int height, std::optional<double> fraction, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setFixedSize(width, height);
    bar->setTextVisible(false);
    if (fraction) {
        bar->setRange(0, 1000);
        // QProgressBar works in integers, so the fraction is mapped to 0..1000: 0.4567 gives 457.
        // Values outside 0..1 are clamped, so 1.2 gives 1000. A fraction of 0.0 draws an empty
        // bar, which differs from the busy bar that a missing fraction gives.
        bar->setValue(static_cast<int>(std::lround(std::clamp(*fraction, 0.0, 1.0) * 1000)));
    } else {
        // No range: the style runs its busy animation.
        bar->setRange(0, 0);
    }
    return bar;
}

// Scaling is requested from the reader before the read, so a large picture need not be kept at
// full size. An undecodable file gives a null image, for which the thumbnail paints a placeholder.
QImage decodeThumbnail(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // A 4000x3000 picture is read as 150x112, since 3000 * 150 / 4000 is cut to 112. For 4000x20
    // the division gives 0, and the lower bound of 1 keeps the size usable. Narrower pictures, and
    // formats that cannot report a size up front, are read as they are.
    if (size.isValid() && size.width() > kThumbDecodeWidth) {
        reader.setScaledSize(QSize(kThumbDecodeWidth,
                                   std::max(1, size.height() * kThumbDecodeWidth / size.width())));
    }
    return reader.read();
}

// The add tile's face: a dashed rounded outline.
class DashedAddTile final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        DottedBorderDecoration decoration;
        decoration.color = ThemeController::themeOf(this).colorScheme.outline();
        decoration.radius = 8;
        // The outline is inset by half a pixel on each side, so its path stays inside the widget's
        // edges.
        decoration.createBoxPainter()->paint(painter, QPointF(0.5, 0.5),
                                             QSizeF(width() - 1, height() - 1));
    }
};

// The thumbnail's remove badge: a white disc around a small cross.
class RemoveBadgeFace final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(rect()));
        const QPixmap cross =
            SvgPixmap::render(QStringLiteral("assets/svgs/cross_icon.svg"), QSize(10, 10),
                              devicePixelRatioF(), QColor(Qt::black));
        // The cross is centred by its logical size of 10: in an 18-pixel badge it starts at (18 -
        // 10) / 2 = 4.
        painter.drawPixmap(QPointF((width() - 10) / 2.0, (height() - 10) / 2.0), cross);
    }
};

} // namespace

// --- thumbnail ---

AttachmentThumb::AttachmentThumb(const UploadedFile& file,
                                 const AttachmentUploadPreviewCallbacks& callbacks, QWidget* parent)
    : QWidget(parent), file_(file), image_(decodeThumbnail(file.filePath)) {
    setObjectName(QStringLiteral("AttachmentThumb"));
    setFixedSize(kSide, kSide);
    // The tap handlers capture copies of this id and of the callback, not `this`, so they need
    // nothing from the thumbnail when they run.
    const QString id = file.id;
    // The centre shows one of three things: a retry button for a failed upload, nothing for a
    // completed one, and a progress bar for the remaining states.
    if (file.uploadStatus == UploadStatus::failed) {
        retry_ = iconControl(
            QStringLiteral("assets/svgs/refresh_icon.svg"), 22, kFailureRed,
            [onRetry = callbacks.onRetry, id] {
                if (onRetry) {
                    onRetry(id);
                }
            },
            this);
        retry_->setToolTip(AppLocalizations::orEnglish(parent).tap_to_retry());
        // No layout manages the children of a thumbnail, so the size has to be settled before the
        // centred position is computed from it.
        retry_->adjustSize();
        retry_->move((kSide - retry_->width()) / 2, (kSide - retry_->height()) / 2);
    } else if (file.uploadStatus != UploadStatus::completed) {
        // Zero progress is shown as a busy bar rather than an empty one, so a file that is waiting
        // or has just started still looks active.
        const std::optional<double> fraction =
            file.uploadProgress > 0 ? std::optional<double>(file.uploadProgress) : std::nullopt;
        progress_ = thinBar(44, 3, fraction, this);
        progress_->move((kSide - 44) / 2, (kSide - 3) / 2);
    }
    auto* badge = new RemoveBadgeFace;
    badge->setFixedSize(18, 18);
    // Created after the centre control, so it stacks above it where the two overlap.
    remove_ = new CommonInkWell(
        badge,
        [onRemove = callbacks.onRemove, id] {
            if (onRemove) {
                onRemove(id);
            }
        },
        this);
    remove_->setObjectName(QStringLiteral("AttachmentThumbRemove"));
    remove_->setBorderRadius(9);
    remove_->setCursor(Qt::PointingHandCursor);
    remove_->adjustSize();
    // Leaves 2 pixels to the top and right edges.
    remove_->move(kSide - 2 - remove_->width(), 2);
    remove_->setAccessibleName(AppLocalizations::orEnglish(parent).composer_remove_attachment());
}

void AttachmentThumb::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    // Set before anything is drawn, so the picture, the placeholder and the veil all get the same
    // rounded corners.
    painter.setClipPath(clip);
    if (!image_.isNull()) {
        // Cover the square.
        const QSizeF scaled =
            QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        // The scaled picture is centred and its overhang falls to the clip. For a 60-pixel square,
        // say, a 150x100 picture scales to 90x60 and starts at x = (60 - 90) / 2 = -15, losing 15
        // pixels on each side.
        const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2,
                            scaled.width(), scaled.height());
        painter.drawImage(target, image_);
    } else {
        painter.fillRect(rect(), QColor(0xFFE5E7EB));
        // A broken-picture glyph in place of what could not be decoded.
        painter.setPen(QPen(QColor(0xFF9CA3AF), 2));
        const QRectF glyph(QPointF(width() / 2.0 - 12, height() / 2.0 - 12), QSizeF(24, 24));
        painter.drawRoundedRect(glyph, 3, 3);
        painter.drawLine(glyph.topLeft() + QPointF(4, 16), glyph.center() + QPointF(0, 2));
        painter.drawLine(glyph.center() + QPointF(0, 2), glyph.topRight() + QPointF(-4, 10));
    }
    // The veil goes over the picture but under the controls, because child widgets are painted
    // after their parent. Its alpha is 255 * 0.35 = 89.25, rounded to 89.
    if (showsVeil()) {
        painter.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(std::lround(255 * 0.35))));
    }
}

// --- file card ---

AttachmentFileCard::AttachmentFileCard(const UploadedFile& file,
                                       const AttachmentUploadPreviewCallbacks& callbacks,
                                       QWidget* parent)
    : QWidget(parent), file_(file) {
    setObjectName(QStringLiteral("AttachmentFileCard"));
    const AppThemeData& theme = ThemeController::themeOf(parent);
    const QString id = file.id;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(0);

    auto* icon = new CommonSvg(FileExtensionIconUtil::iconFor(nameText()), 28, 28);
    icon->setParent(this);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addSpacing(10);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    name_ = new ElidedLabel(nameText(), this);
    name_->setObjectName(QStringLiteral("AttachmentFileName"));
    // With an ignored width hint a long name does not widen the card; the label takes the width
    // the layout leaves and shortens its text to fit.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name_->setFont(AppTheme::font(theme, AppTextStyle{13, 500, 1.2}));
    column->addWidget(name_);
    size_ = new QLabel(sizeText(), this);
    size_->setObjectName(QStringLiteral("AttachmentFileSize"));
    size_->setFont(AppTheme::font(theme, AppTextStyle{11, 400, 1.2}));
    column->addWidget(size_);
    // Only an uploading file gets a bar here, while a thumbnail also shows one when pending. The
    // fraction is passed as it is, so zero progress draws an empty bar, not a busy one.
    if (file.uploadStatus == UploadStatus::uploading) {
        progress_ = thinBar(80, 2, file.uploadProgress, this);
        column->addWidget(progress_, 0, Qt::AlignLeft);
    }
    // The text column is the only part with a stretch factor, so it absorbs the spare width and
    // pushes the controls to the right edge.
    row->addLayout(column, 1);
    row->addSpacing(15);

    if (file.uploadStatus == UploadStatus::failed) {
        retry_ = iconControl(
            QStringLiteral("assets/svgs/refresh_icon.svg"), 16, kFailureRed,
            [onRetry = callbacks.onRetry, id] {
                if (onRetry) {
                    onRetry(id);
                }
            },
            this);
        retry_->setToolTip(AppLocalizations::orEnglish(parent).tap_to_retry());
        row->addWidget(retry_, 0, Qt::AlignVCenter);
        row->addSpacing(10);
    }
    if (callbacks.lockControlFor) {
        // The callback may return null for a file that has no lock control; the spacing is then
        // left out as well.
        if (QWidget* lock = callbacks.lockControlFor(file, this)) {
            row->addWidget(lock, 0, Qt::AlignVCenter);
            row->addSpacing(10);
        }
    }
    remove_ = iconControl(
        QStringLiteral("assets/svgs/cross_icon.svg"), 10, theme.colorScheme.onSurface,
        [onRemove = callbacks.onRemove, id] {
            if (onRemove) {
                onRemove(id);
            }
        },
        this);
    remove_->setAccessibleName(AppLocalizations::orEnglish(parent).composer_remove_attachment());
    row->addWidget(remove_, 0, Qt::AlignVCenter);
}

QString AttachmentFileCard::nameText() const {
    return file_.fileName.value_or(QString());
}

// Written as a sent message shows it; an unknown size counts as 0.
QString AttachmentFileCard::sizeText() const {
    return UtilFileSizeFormatter::format(file_.fileSize.value_or(0));
}

void AttachmentFileCard::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor border =
        file_.uploadStatus == UploadStatus::failed ? kFailureRed : theme.colorScheme.outline();
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel of inset puts the centre of the 1-pixel pen on pixel centres, which keeps the
    // straight edges sharp and inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// --- file grid ---

AttachmentFileGrid::AttachmentFileGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AttachmentFileGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth only when the size policy announces it; without this flag the
    // number of rows would not follow the width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// n cards need n widths and n - 1 gaps, so one gap is added to the width before dividing by card
// plus gap. With a gap of 8, say, 600 pixels give 608 / 188 = 3 columns. A narrower grid still
// gets one column, and the file count is the upper limit, so a few cards share the full width. The
// inner max keeps the upper bound at 1 for an empty list, since std::clamp needs ordered bounds.
int AttachmentFileGrid::columnsFor(int width, qsizetype fileCount) {
    const int fit =
        (width + AttachmentUploadPreview::kGap) / (kCardMinWidth + AttachmentUploadPreview::kGap);
    return static_cast<int>(std::clamp<qsizetype>(fit, 1, std::max<qsizetype>(1, fileCount)));
}

// Shares out what the gaps between columns leave: 600 pixels, 3 columns and a gap of 8 give (600 -
// 16) / 3 = 194.67. `columns` must be at least 1, which columnsFor ensures.
double AttachmentFileGrid::cardWidthFor(int width, int columns) {
    return (width - (columns - 1) * double(AttachmentUploadPreview::kGap)) / columns;
}

// Takes ownership of the new cards and deletes the previous ones, so pointers to old cards are
// invalid after this call.
void AttachmentFileGrid::setCards(QList<AttachmentFileCard*> cards) {
    qDeleteAll(cards_);
    cards_ = std::move(cards);
    for (AttachmentFileCard* card : cards_) {
        card->setParent(this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        card->show();
    }
    // Placed right away, because a new set of cards need not change the grid's size and then no
    // resize event would follow.
    place();
    updateGeometry();
}

int AttachmentFileGrid::heightForWidth(int width) const {
    if (cards_.isEmpty()) {
        return 0;
    }
    const int columns = columnsFor(width, cards_.size());
    // Rounds up, so a partly filled last row counts: 5 cards in 3 columns give (5 + 2) / 3 = 2
    // rows.
    const int rows = static_cast<int>((cards_.size() + columns - 1) / columns);
    int rowHeight = 0;
    for (AttachmentFileCard* card : cards_) {
        // Every row gets the height of the tallest card. place() uses the same rule, and the two
        // must stay in step or the cards would not fit the reported height.
        rowHeight = std::max(rowHeight, card->sizeHint().height());
    }
    return rows * rowHeight + (rows - 1) * AttachmentUploadPreview::kGap;
}

QSize AttachmentFileGrid::sizeHint() const {
    // The grid may still be very narrow before its first layout, so the hint assumes at least one
    // card's minimum width.
    const int w = std::max(width(), kCardMinWidth);
    return {w, heightForWidth(w)};
}

void AttachmentFileGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void AttachmentFileGrid::place() {
    if (cards_.isEmpty()) {
        return;
    }
    const int columns = this->columns();
    const double cardWidth = this->cardWidth();
    int rowHeight = 0;
    for (AttachmentFileCard* card : cards_) {
        rowHeight = std::max(rowHeight, card->sizeHint().height());
    }
    for (qsizetype i = 0; i < cards_.size(); ++i) {
        const int column = static_cast<int>(i % columns);
        const int row = static_cast<int>(i / columns);
        const double left = column * (cardWidth + AttachmentUploadPreview::kGap);
        // Both edges are rounded from exact positions and the width is their difference, so
        // rounding errors do not add up along a row. With 600 pixels, 3 columns and a gap of 8,
        // the cards start at 0, 203 and 405 and end at 195, 397 and 600, which makes them 195, 194
        // and 195 wide with both gaps still 8.
        const int x = static_cast<int>(std::lround(left));
        const int right = static_cast<int>(std::lround(left + cardWidth));
        cards_[i]->setGeometry(x, row * (rowHeight + AttachmentUploadPreview::kGap), right - x,
                               rowHeight);
    }
}

// --- preview ---

AttachmentUploadPreview::AttachmentUploadPreview(AttachmentUploadPreviewCallbacks callbacks,
                                                 QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)) {
    setObjectName(QStringLiteral("AttachmentUploadPreview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("AttachmentImageStrip"));
    strip_->setFixedHeight(AttachmentThumb::kSide);
    auto* stripRow = new QHBoxLayout(strip_);
    stripRow->setContentsMargins(0, 0, 0, 0);
    stripRow->setSpacing(0);
    stripScroll_ = new QScrollArea(strip_);
    stripScroll_->setFrameShape(QFrame::NoFrame);
    stripScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    stripScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the row widget grow to the viewport's width, so the trailing stretch can keep a few
    // thumbnails at the left.
    stripScroll_->setWidgetResizable(true);
    stripScroll_->viewport()->setAutoFillBackground(false);
    stripRow_ = new QWidget;
    stripRow_->setAutoFillBackground(false);
    stripLayout_ = new QHBoxLayout(stripRow_);
    stripLayout_->setContentsMargins(0, 0, 0, 0);
    stripLayout_->setSpacing(kGap);
    stripScroll_->setWidget(stripRow_);
    stripRow->addWidget(stripScroll_, 1);
    // The clear button sits beside the scroll area, not in it, so it stays in view while the
    // images scroll. Without the callback it is not created at all.
    if (callbacks_.onClearImages) {
        stripRow->addSpacing(kGap);
        clear_ = iconControl(QStringLiteral("assets/svgs/cross_icon.svg"), 16,
                             ThemeController::themeOf(parent).colorScheme.onSurface,
                             callbacks_.onClearImages, strip_);
        clear_->setObjectName(QStringLiteral("AttachmentClearImages"));
        stripRow->addWidget(clear_, 0, Qt::AlignVCenter);
    }
    column->addWidget(strip_);

    // The gap is a widget of its own so that it can be hidden when the strip or the grid is empty;
    // plain layout spacing could not be switched off that way.
    gap_ = new QWidget(this);
    gap_->setFixedHeight(kGap);
    column->addWidget(gap_);

    grid_ = new AttachmentFileGrid(this);
    column->addWidget(grid_);
    // Must come last, since rebuild uses the strip, the gap and the grid. With no files yet it
    // hides all three.
    rebuild();
}

void AttachmentUploadPreview::setFiles(const QList<UploadedFile>& files) {
    // An equal list keeps the existing widgets. This matters because a rebuild decodes each image
    // again, whichever file changed.
    if (files == files_) {
        return;
    }
    files_ = files;
    rebuild();
}

void AttachmentUploadPreview::rebuild() {
    qDeleteAll(thumbs_);
    thumbs_.clear();
    if (add_) {
        delete add_;
        add_ = nullptr;
    }
    // Deleting a widget already removes its layout item, so what is left is mainly the stretch
    // added by the previous rebuild. Without this loop stretches would pile up between old and new
    // tiles.
    while (QLayoutItem* item = stripLayout_->takeAt(0)) {
        delete item;
    }
    QList<AttachmentFileCard*> cards;
    for (const UploadedFile& file : std::as_const(files_)) {
        if (file.type == FileType::image) {
            auto* thumb = new AttachmentThumb(file, callbacks_, stripRow_);
            stripLayout_->addWidget(thumb);
            thumbs_ << thumb;
        } else {
            // Cards are collected first and handed over in a single setCards call, because each
            // such call deletes the set before it.
            cards << new AttachmentFileCard(file, callbacks_, grid_);
        }
    }
    if (callbacks_.onAddImages) {
        auto* tile = new DashedAddTile;
        tile->setFixedSize(AttachmentThumb::kSide, AttachmentThumb::kSide);
        auto* plus = new CommonSvg(QStringLiteral("assets/svgs/add_icon.svg"), 25, 25,
                                   ThemeController::themeOf(this).colorScheme.onSurface);
        auto* center = new QHBoxLayout(tile);
        center->setContentsMargins(0, 0, 0, 0);
        center->addWidget(plus, 0, Qt::AlignCenter);
        add_ = new CommonInkWell(tile, callbacks_.onAddImages, stripRow_);
        add_->setObjectName(QStringLiteral("AttachmentAddImages"));
        add_->setBorderRadius(8);
        stripLayout_->addWidget(add_);
    }
    stripLayout_->addStretch(1);
    const bool hasImage = !thumbs_.isEmpty();
    // The add tile and the clear button live inside the strip, so they show only while there is at
    // least one image.
    strip_->setVisible(hasImage);
    // `cards` is read here, before the next statement moves it away; the check after that asks the
    // grid for its cards instead.
    gap_->setVisible(hasImage && !cards.isEmpty());
    grid_->setCards(std::move(cards));
    grid_->setVisible(!grid_->cards().isEmpty());
    updateGeometry();
}
