/*
 * Collects a slip file from the picker, a drop or the clipboard, checks its type and size, and
 * reports the outcome through callbacks. Picked and dropped paths share accept(), whereas a pasted
 * image is checked in memory and written to disk first. The field never adopts a file by itself:
 * the owner has to answer with setFile(), which rebuilds the body into either the empty look or
 * the preview with its remove button. A drag moves hover_ between 0 and 1, and painting blends the
 * colours from it.
 */
#include "features/deposit/presentation/widgets/slip_upload_field.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/elided_label.h"
#include "core/types/result.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/data_directories.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/files/file_picker.h"
#include "utils/image/clipboard_image_util.h"

#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// The border colours serve both themes, and the hover one also tints the upload icon. The two
// light fills are replaced by theme surfaces in dark mode.
constexpr QRgb kSlipHoverBorder = 0xFF5D4FE0;
constexpr QRgb kSlipHoverFillLight = 0xFFF0EEFE;
constexpr QRgb kSlipRestBorder = 0xFFCFD1E0;
constexpr QRgb kSlipRestFillLight = 0xFFFAFAFE;
constexpr QRgb kSlipRemoveRed = 0xFFB00020;
constexpr int kSlipRadius = 16;
constexpr int kSlipPadding = 28;

// The comparison is case-sensitive, so callers pass the extension in lower case.
bool slipExtensionAllowed(const QString& extension) {
    return extension == QLatin1String("png") || extension == QLatin1String("jpg") ||
           extension == QLatin1String("jpeg");
}

// Blends each channel linearly: t = 0 gives a and t = 1 gives b. A red of 207 going to 93 is 150
// at t = 0.5.
QColor slipMix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// The 52 px tile with the upload icon on its violet wash.
class SlipUploadTile : public QWidget {
public:
    explicit SlipUploadTile(QWidget* parent) : QWidget(parent) {
        // The height is the 22 px icon with 15 px above and below, 52 in all, which makes the tile
        // square.
        setFixedSize(52, 22 + 2 * 15);
        // Clicks pass through to the field underneath, whose release handler opens the picker.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient wash(rect().topLeft(), rect().bottomRight());
        wash.setColorAt(0, QColor::fromRgba(0x1A6366F1));
        wash.setColorAt(1, QColor::fromRgba(0x24A855F7));
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawRoundedRect(QRectF(rect()), 14, 14);
        CommonSvg::paint(painter, QRectF((width() - 22) / 2.0, 15, 22, 22),
                         QStringLiteral("assets/svgs/subscription/ic_upload.svg"),
                         QColor::fromRgba(kSlipHoverBorder));
    }
};

// The slip's picture, fitted inside 180 px of height and decoded at that height.
class SlipPreview : public QWidget {
public:
    SlipPreview(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {
        setFixedHeight(SlipUploadField::previewHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Nothing when the file is not a picture this build can decode.
    static QImage decode(const QString& path, qreal devicePixelRatio) {
        QImageReader reader(path);
        // Applies the orientation stored in the picture's metadata, so a photo taken sideways is
        // shown upright.
        reader.setAutoTransform(true);
        const QSize natural = reader.size();
        if (natural.isValid() && natural.height() > 0) {
            // Scaling during the read avoids holding the full picture in memory. At a pixel ratio
            // of 2, a 3000 x 4000 picture is read at height 360 and width 3000 * 360 / 4000 = 270.
            // The product is computed in 64 bits because it could overflow an int, and qMax keeps
            // a very narrow picture at least 1 px wide. If the size cannot be told beforehand, the
            // picture is read unscaled.
            const int height = int(SlipUploadField::previewHeight * devicePixelRatio);
            reader.setScaledSize(
                QSize(qMax(1, int(qint64(natural.width()) * height / natural.height())), height));
        }
        QImage image = reader.read();
        // With the ratio recorded, the 270 x 360 picture above counts as 135 x 180 in layout
        // units. A failed read stays a null image, which rebuild() tests for.
        image.setDevicePixelRatio(devicePixelRatio);
        return image;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF natural = image_.deviceIndependentSize();
        // The height is fixed but the width follows the layout, so in a narrow field the picture
        // shrinks further to keep its proportions.
        const QSizeF fitted = natural.scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF box(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                         fitted);
        // The clip follows the fitted picture rather than the widget, so the rounded corners fall
        // on the picture even when there is empty space beside it.
        QPainterPath clip;
        clip.addRoundedRect(box, 12, 12);
        painter.setClipPath(clip);
        painter.drawImage(box, image_);
    }

private:
    QImage image_;
};

} // namespace

SlipUploadField::SlipUploadField(QWidget* parent)
    : QWidget(parent), hoverAnimation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("SlipUploadField"));
    // Key events reach only the focused widget, so without a focus policy the paste shortcut would
    // never arrive here.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    hoverAnimation_->setDuration(120);
    connect(hoverAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        hover_ = v.toReal();
        update();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSlipPadding, kSlipPadding, kSlipPadding, kSlipPadding);
    layout->setSpacing(0);
    // Must follow the creation of the layout, because rebuild() adds the body to layout().
    rebuild();
}

SlipUploadField::~SlipUploadField() = default;

// "slip.JPG" gives "jpg" and "slip." gives nothing. For "/a.b/slip" the last dot belongs to the
// folder, so the candidate is "b/slip" and the slash rules it out.
std::optional<QString> SlipUploadField::extensionOf(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == path.size() - 1) {
        return std::nullopt;
    }
    const QString extension = path.mid(dot + 1).toLower();
    // A "." in a folder name is no extension of the file.
    if (extension.contains(QLatin1Char('/'))) {
        return std::nullopt;
    }
    return extension;
}

// The name is checked before the disk is touched, so a wrong extension is reported as such even if
// the file is missing or too large. A file of exactly maxBytes is accepted.
std::optional<QString> SlipUploadField::refusalOf(const QString& path) {
    const std::optional<QString> extension = extensionOf(path);
    if (!extension || !slipExtensionAllowed(*extension)) {
        return QString::fromLatin1(invalidType);
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        // Gone between the pick and now, or no file at all: its size cannot be read.
        return QString::fromLatin1(invalidType);
    }
    if (info.size() > maxBytes) {
        return QString::fromLatin1(tooLarge);
    }
    return std::nullopt;
}

void SlipUploadField::setFile(const std::optional<QString>& path) {
    // Setting the same path again would only throw the body away and decode the picture a second
    // time.
    if (file_ == path) {
        return;
    }
    file_ = path;
    rebuild();
}

QCoro::Task<void> SlipUploadField::pick() {
    // The field may be destroyed while the picker is open, so no member may be touched after the
    // await until self has been checked.
    const QPointer<SlipUploadField> self(this);
    QCoro::Task<QList<PickedFile>> picking = FilePicker::instance().pickFiles(
        {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg")});
    const QList<PickedFile> picked = co_await picking;
    // An empty list means nothing was chosen, which is not an error and leaves the current slip
    // alone.
    if (!self || picked.isEmpty()) {
        co_return;
    }
    // Without a path there is nothing to open or measure, so the choice is refused as an invalid
    // type.
    if (picked.first().path.isEmpty()) {
        refuse(QString::fromLatin1(invalidType));
        co_return;
    }
    accept(picked.first().path, false);
}

void SlipUploadField::drop(const QList<QUrl>& urls) {
    if (urls.isEmpty()) {
        return;
    }
    // A URL that is not a local file turns into an empty path, which has no extension, so accept()
    // refuses it as an invalid type.
    accept(urls.first().toLocalFile(), false);
}

// Reads an image from the clipboard, applies the same type and size rules as refusalOf(), and
// saves it so that the owner receives a path as with the other two ways in. Every refusal ends the
// coroutine before the selection callback.
QCoro::Task<void> SlipUploadField::paste() {
    const QPointer<SlipUploadField> self(this);
    QCoro::Task<Result<std::optional<PastedImage>>> reading = ClipboardImageUtil::readImage();
    const Result<std::optional<PastedImage>> read = co_await reading;
    if (!self) {
        co_return;
    }
    if (read.isFailure()) {
        refuse(QString::fromLatin1(unexpected));
        co_return;
    }
    const std::optional<PastedImage>& image = read.success()->data;
    // The read worked but found no image, for example when text was copied; this passes silently,
    // unlike a failed read.
    if (!image) {
        co_return;
    }
    const QString extension = image->extension.toLower();
    if (!slipExtensionAllowed(extension)) {
        refuse(QString::fromLatin1(invalidType));
        co_return;
    }
    // Checked on the bytes in memory, so an oversized image is never written to disk.
    if (image->bytes.size() > maxBytes) {
        refuse(QString::fromLatin1(tooLarge));
        co_return;
    }
    // Only into the private folder: the shared one lets other users read or plant the file.
    const QString folder = pasteFolder_.value_or(appTemporaryDirectory());
    if (folder.isEmpty()) {
        refuse(QString::fromLatin1(invalidType));
        co_return;
    }
    // The millisecond time sets successive pastes apart, and the extension is the lower-case one
    // checked above, as in "slip_1700000000000.png".
    const QString path = QDir(folder).filePath(
        QStringLiteral("slip_%1.%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(extension));
    QFile out(path);
    // The conditions run in order and stop at the first failure. Comparing the written count
    // catches a short write and flush() catches an error held back by buffering, so a truncated
    // slip is never handed over.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(image->bytes) != image->bytes.size() || !out.flush()) {
        // Closed before removal because some platforms refuse to delete an open file.
        out.close();
        QFile::remove(path);
        refuse(QString::fromLatin1(invalidType));
        co_return;
    }
    // Closed before the callback, so that the receiver can open the complete file straight away.
    out.close();
    // accept() is skipped since type and size are already checked; true marks the file as one the
    // field wrote.
    if (onFileSelected_) {
        onFileSelected_(path, true);
    }
}

// The common end of pick() and drop(): the path goes either to refuse() or to the owner. file_ is
// left unchanged, so the look stays as it was until the owner calls setFile().
void SlipUploadField::accept(const QString& path, bool pasted) {
    if (const std::optional<QString> refusal = refusalOf(path)) {
        refuse(*refusal);
        return;
    }
    if (onFileSelected_) {
        onFileSelected_(path, pasted);
    }
}

void SlipUploadField::refuse(const QString& key) {
    if (onError_) {
        onError_(key);
    }
}

void SlipUploadField::setHovering(bool hovering) {
    // Repeated calls with the same value must not restart a running animation.
    if (hovering_ == hovering) {
        return;
    }
    hovering_ = hovering;
    hoverAnimation_->stop();
    // Starting from the current value avoids a jump when the direction changes midway: a drag that
    // leaves at 0.4 fades from 0.4 down to 0.
    hoverAnimation_->setStartValue(hover_);
    hoverAnimation_->setEndValue(hovering ? 1.0 : 0.0);
    hoverAnimation_->start();
}

// Replaces the whole body with the one that suits file_. It runs at construction, when the file
// changes and when the palette changes.
void SlipUploadField::rebuild() {
    if (body_) {
        // Deletion is deferred because the remove button's click may lead the owner to call
        // setFile(), and the button must outlive its own signal. Hiding takes the old body out of
        // sight and out of the layout at once.
        body_->hide();
        body_->deleteLater();
    }
    // These pointed into the old body. Each look fills only its own set, so the others must stay
    // null for the accessors and retranslate().
    dropTitle_ = nullptr;
    browse_ = nullptr;
    preview_ = nullptr;
    name_ = nullptr;
    remove_ = nullptr;
    const AppThemeData& theme = ThemeController::themeOf(this);
    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!file_) {
        column->addWidget(new SlipUploadTile(body_), 0, Qt::AlignHCenter);
        column->addSpacing(12);
        dropTitle_ = new QLabel(body_);
        dropTitle_->setFont(AppTheme::font(theme, AppTextStyle{14, 700, 1.3}));
        dropTitle_->setAlignment(Qt::AlignCenter);
        dropTitle_->setWordWrap(true);
        column->addWidget(dropTitle_);
        column->addSpacing(4);
        browse_ = new QLabel(body_);
        browse_->setFont(AppTheme::font(theme, AppTextStyle{12, 400, 1.3}));
        browse_->setAlignment(Qt::AlignCenter);
        browse_->setWordWrap(true);
        QPalette muted = browse_->palette();
        muted.setColor(QPalette::WindowText, theme.colors.mutedText);
        browse_->setPalette(muted);
        column->addWidget(browse_);
        column->addSpacing(4);
        // The shortcut is written as the Mac keyboard shows it, in both languages.
        auto* paste = new QLabel(body_);
        // No member points to this hint; retranslate() finds it by this name.
        paste->setObjectName(QStringLiteral("slipPasteHint"));
        paste->setFont(AppTheme::font(theme, AppTextStyle{11, 400, 1.3}));
        paste->setAlignment(Qt::AlignCenter);
        paste->setPalette(muted);
        column->addWidget(paste);
    } else {
        const QImage image = SlipPreview::decode(*file_, devicePixelRatioF());
        // A file that does not decode still gets its name and remove button, just no picture.
        if (!image.isNull()) {
            preview_ = new SlipPreview(image, body_);
            preview_->setObjectName(QStringLiteral("slipPreview"));
            column->addWidget(preview_);
            column->addSpacing(12);
        }
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        // Keeps what follows the last slash: "/tmp/slip.png" is shown as "slip.png".
        auto* name = new ElidedLabel(file_->section(QLatin1Char('/'), -1), body_);
        name->setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.3}));
        name->setObjectName(QStringLiteral("slipFileName"));
        name_ = name;
        row->addWidget(name_, 1);
        remove_ = new QPushButton(body_);
        remove_->setObjectName(QStringLiteral("slipRemove"));
        remove_->setFlat(true);
        remove_->setCursor(Qt::PointingHandCursor);
        remove_->setFont(AppTheme::font(theme, AppTextStyle{14, 600, 1.2}));
        remove_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; "
                                              "background: transparent; padding: 4px 8px; }")
                                   .arg(QColor::fromRgba(kSlipRemoveRed).name()));
        // The click only asks the owner; the slip stays shown until setFile() is called with
        // nothing.
        connect(remove_, &QPushButton::clicked, this, [this] {
            if (onRemove_) {
                onRemove_();
            }
        });
        row->addWidget(remove_);
        column->addLayout(row);
    }
    layout()->addWidget(body_);
    // The labels and the button were created without text, so this call fills them in.
    retranslate();
    // The two looks differ in height and the vertical policy is fixed, so the parent layout has to
    // ask for the size hint again.
    updateGeometry();
}

// Sets texts only on the widgets of the current look, so it needs a body to exist but works for
// both looks.
void SlipUploadField::retranslate() {
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    setAccessibleName(texts.deposit_drop_slip());
    if (dropTitle_) {
        dropTitle_->setText(texts.deposit_drop_slip());
    }
    if (browse_) {
        browse_->setText(texts.deposit_browse_slip());
    }
    if (auto* paste = body_->findChild<QLabel*>(QStringLiteral("slipPasteHint"))) {
        paste->setText(texts.deposit_paste_slip());
    }
    if (remove_) {
        remove_->setText(texts.deposit_remove());
    }
}

void SlipUploadField::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const bool dark = theme.isDark();
    const QColor restFill = dark ? theme.colorScheme.surface : QColor::fromRgba(kSlipRestFillLight);
    const QColor hoverFill =
        dark ? theme.colorScheme.surfaceContainerHigh() : QColor::fromRgba(kSlipHoverFillLight);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room inside the widget for the outline, which is drawn along the same box
    // as the fill.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(slipMix(restFill, hoverFill, hover_));
    painter.drawRoundedRect(box, kSlipRadius, kSlipRadius);
    DottedBorderPainter::paintOutline(
        painter, box,
        slipMix(QColor::fromRgba(kSlipRestBorder), QColor::fromRgba(kSlipHoverBorder), hover_), 2,
        kSlipRadius, 6, 4);
}

void SlipUploadField::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the field starts nothing, so a press can be called off by moving away.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Dropping the task does not cancel the coroutine. It runs on after this handler returns,
    // which is why pick() guards itself.
    QCoro::Task<void> picking = pick();
    Q_UNUSED(picking);
}

void SlipUploadField::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        QCoro::Task<void> pasting = paste();
        Q_UNUSED(pasting);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SlipUploadField::dragEnterEvent(QDragEnterEvent* event) {
    // A drag without URLs is not accepted, so it neither highlights the field nor leads to a drop.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        setHovering(true);
    }
}

void SlipUploadField::dragLeaveEvent(QDragLeaveEvent*) {
    setHovering(false);
}

void SlipUploadField::dropEvent(QDropEvent* event) {
    // A drop arrives in place of a leave event, so the highlight has to be ended here as well.
    setHovering(false);
    event->acceptProposedAction();
    drop(event->mimeData()->urls());
}

void SlipUploadField::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        // Fonts and colours are fixed in the children when they are created, so a palette change
        // needs a new body, while a language change needs only new texts. file_ is kept, so the
        // slip is shown again.
        rebuild();
    }
}

SlipUploadingRow::SlipUploadingRow(QWidget* parent) : QWidget(parent), text_(new QLabel(this)) {
    setObjectName(QStringLiteral("slipUploadingRow"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new AppLoadingIndicator(14, 2, theme.colors.accent, this));
    text_->setFont(AppTheme::font(theme, AppTextStyle{12, 400, 1.3}));
    row->addWidget(text_);
    row->addStretch();
    text_->setText(AppLocalizations::orEnglish(this).depositTexts().deposit_uploading_slip());
}

// Only the text follows a change; the font and the spinner's colour stay as the constructor set
// them.
void SlipUploadingRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        text_->setText(AppLocalizations::orEnglish(this).depositTexts().deposit_uploading_slip());
    }
}
