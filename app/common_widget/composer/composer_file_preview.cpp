/*
 * Shows the attached files as a grid of fixed-height cards and reports taps on a card's cross or
 * retry line to the host by file id. The preview keeps the two callbacks and hands copies to the
 * cards it builds. A card takes its status and progress at construction, so a change reaches the
 * screen through another setFiles(), which deletes the old cards and makes pointers from cards()
 * invalid. No layout manages the grid: place() positions the cards, while heightForWidth() reports
 * the matching height to the parent, so both must use the same columns, gap and card height.
 */
#include "common_widget/composer/composer_file_preview.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/file_extension_icon_util.h"
#include "utils/format/util_file_size_formatter.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// One line of text cut with an ellipsis at whatever width it gets.
class ElidedFileName : public QLabel {
public:
    using QLabel::QLabel;
    // A tiny minimum width lets a long name shrink with the card instead of forcing it wider; the
    // height stays that of a normal label.
    QSize minimumSizeHint() const override { return QSize(10, QLabel::minimumSizeHint().height()); }

protected:
    // The ellipsis is worked out at paint time, so a new width needs no extra handling and text()
    // still returns the whole name.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

} // namespace

ComposerFileCard::ComposerFileCard(const UploadedFile& file,
                                   std::function<void(const QString&)> onRemove,
                                   std::function<void(const QString&)> onRetry, QWidget* parent)
    : QWidget(parent), file_(file) {
    setObjectName(QStringLiteral("ComposerFileCard"));
    setFixedHeight(ComposerFilePreview::kCardHeight);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The id is copied so that the callbacks below can hold it by value; the file reference may be
    // gone by the time of a tap.
    const QString id = file.id;
    const QString fileName = file.fileName.value_or(QString());

    auto* row = new QHBoxLayout(this);
    // The right margin is wider than the left because resizeEvent() lays the cross over that
    // corner.
    row->setContentsMargins(8, 8, 18, 8);
    row->setSpacing(8);
    // This tile has no background of its own. paintEvent() draws one beneath it at x 8, y (62 -
    // 38) / 2 = 12, which is where these margins and the centring put the tile, so change both
    // together.
    auto* iconTile = new QWidget(this);
    iconTile->setFixedSize(38, 38);
    auto* iconLayout = new QHBoxLayout(iconTile);
    iconLayout->setContentsMargins(5, 5, 5, 5);
    auto* icon = new CommonSvg(FileExtensionIconUtil::iconFor(fileName), iconTile);
    icon->setSize(28, 28);
    iconLayout->addWidget(icon);
    row->addWidget(iconTile, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* name = new ElidedFileName(fileName, this);
    name->setObjectName(QStringLiteral("ComposerFileName"));
    name->setToolTip(fileName);
    // Ignored makes the layout disregard the width of the full name, so the label takes whatever
    // the column has left.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setFont(AppTheme::font(theme, AppTextStyle{13, 500, 1.2}));
    column->addWidget(name);
    auto* size = new QLabel(sizeText(), this);
    size->setObjectName(QStringLiteral("ComposerFileSize"));
    size->setFont(AppTheme::font(theme, AppTextStyle{11, 400, 1.2}));
    column->addWidget(size);
    // A pending upload gets no bar; progress_ then stays null.
    if (file.uploadStatus == UploadStatus::uploading) {
        progress_ = new QProgressBar(this);
        progress_->setTextVisible(false);
        progress_->setFixedHeight(3);
        progress_->setRange(0, 1000);
        // Progress is a fraction mapped to thousandths: 0.437 gives 437, and 1.2 is clamped to
        // 1000.
        progress_->setValue(qRound(qBound(0.0, file.uploadProgress, 1.0) * 1000));
        column->addWidget(progress_);
    }
    if (file.uploadStatus == UploadStatus::failed) {
        // Created without text; retranslate() fills it in, and reaches it again through the ink
        // well's child().
        auto* retryText = new QLabel(this);
        retryText->setStyleSheet(
            QStringLiteral("color: %1; font-weight: 600;").arg(theme.colorScheme.error.name()));
        auto* retry = new CommonInkWell(retryText, [onRetry, id] {
            if (onRetry) {
                onRetry(id);
            }
        });
        retry->setObjectName(QStringLiteral("ComposerFileRetry"));
        retry->setBorderRadius(4);
        retry_ = retry;
        column->addWidget(retry, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);

    // Kept out of the row layout, since resizeEvent() positions it.
    remove_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    remove_->setIconSize(12);
    remove_->setBoxSize(QSizeF(16, 16));
    remove_->setFixedSize(16, 16);
    remove_->setIconColor(theme.colorScheme.onSurfaceVariant());
    remove_->setOnTap([onRemove, id] {
        if (onRemove) {
            onRemove(id);
        }
    });
    // Must come after the buttons exist, because it uses remove_ without a null check.
    retranslate();
}

// Written as a sent message shows it; an unknown size counts as 0.
QString ComposerFileCard::sizeText() const {
    return UtilFileSizeFormatter::format(file_.fileSize.value_or(0));
}

// Defined here because the header only forward-declares InkIconButton, and turning it into a
// QWidget pointer needs the full type.
QWidget* ComposerFileCard::removeButton() const {
    return remove_;
}

void ComposerFileCard::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString removeName =
        texts.composer_remove_attachment() + QLatin1Char(' ') + file_.fileName.value_or(QString());
    remove_->setAccessibleName(removeName);
    remove_->setToolTip(removeName);
    // retry_ is null unless the upload failed; the cast then gives null and the block is skipped.
    if (auto* well = qobject_cast<CommonInkWell*>(retry_)) {
        well->setAccessibleName(texts.retry());
        if (auto* label = qobject_cast<QLabel*>(well->child())) {
            label->setText(texts.retry());
        }
    }
}

void ComposerFileCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void ComposerFileCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cross sits on the top right corner, outside the layout.
    remove_->move(width() - remove_->width() - 4, 4);
    // Raised so the name column, which can reach slightly under the cross, does not cover it.
    remove_->raise();
}

void ComposerFileCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const bool failed = file_.uploadStatus == UploadStatus::failed;
    const qreal stroke = failed ? 1.5 : 1;
    // A pen is centred on its path, so the box shrinks by half the stroke to keep the border
    // inside the widget: 0.75 px on each side for the 1.5 px failure border.
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    painter.fillPath(path, theme.colorScheme.surface);
    painter.setPen(QPen(failed ? theme.colorScheme.error : theme.colorScheme.outline(), stroke));
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colorScheme.surfaceContainerHigh());
    painter.drawRoundedRect(QRectF(8, (height() - 38) / 2.0, 38, 38), 6, 6);
}

ComposerFilePreview::ComposerFilePreview(std::function<void(const QString&)> onRemove,
                                         std::function<void(const QString&)> onRetry,
                                         QWidget* parent)
    : QWidget(parent), onRemove_(std::move(onRemove)), onRetry_(std::move(onRetry)) {
    setObjectName(QStringLiteral("ComposerFilePreview"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // With this flag a parent layout asks heightForWidth() for the height, so the grid can grow by
    // whole rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ComposerFilePreview::setFiles(const QList<UploadedFile>& files) {
    qDeleteAll(cards_);
    cards_.clear();
    for (const UploadedFile& file : files) {
        auto* card = new ComposerFileCard(file, onRemove_, onRetry_, this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        card->show();
        cards_.append(card);
    }
    // A new file count need not bring a resize event, so the cards are placed at once;
    // updateGeometry() then tells the parent layout that the height may have changed.
    place();
    updateGeometry();
}

int ComposerFilePreview::columns() const {
    return ScreenSizeUtil::isDesktopSize(this) ? 4 : 2;
}

int ComposerFilePreview::heightForWidth(int) const {
    // Rounds up to whole rows: 5 files in 4 columns give (5 + 3) / 4 = 2 rows, so 2 * 62 + 8 = 132
    // px. No files give 0. The width argument is unused, as card height is fixed and the columns
    // come from columns().
    const int rows = (int(cards_.size()) + columns() - 1) / columns();
    return rows == 0 ? 0 : rows * kCardHeight + (rows - 1) * kGap;
}

QSize ComposerFilePreview::sizeHint() const {
    return QSize(400, heightForWidth(400));
}

void ComposerFilePreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void ComposerFilePreview::place() {
    const int count = columns();
    // The width keeps its fraction so that rounding does not add up across columns. At 401 px and
    // 4 columns a card is 94.25 px; the last one starts at 306.75, rounded to 307, and with its 94
    // px ends exactly at 401.
    const qreal cardWidth = (width() - (count - 1) * kGap) / qreal(count);
    for (int i = 0; i < cards_.size(); ++i) {
        const int column = i % count;
        const int row = i / count;
        // The lower bound of 0 covers a preview narrower than its gaps, where the card width would
        // come out negative.
        cards_[i]->setGeometry(qRound(column * (cardWidth + kGap)), row * (kCardHeight + kGap),
                               qMax(0, qRound(cardWidth)), kCardHeight);
    }
}
