/*
 * Takes files by click or by drop and reports them through callbacks; it stores and uploads
 * nothing itself. Dropzone turns mouse and drag events into onPick and onDrop calls, with
 * dragging_ driving its fill colour. RequestTicketAttachmentField stacks an optional label, the
 * drop zone and a preview of the files it was given. That list is read once in the constructor, so
 * a changed list needs a new field.
 */
#include "features/request_ticket/presentation/widgets/form/request_ticket_attachment_field.h"

#include "common_widget/common_svg.h"
#include "features/file_upload/presentation/offered/attachment_upload_preview.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_label.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace attachment_field {

namespace {

constexpr qreal kDropzoneRadius = 8;
constexpr int kGlyphBox = 40;
const char kUploadIcon[] = "assets/svgs/file_upload_icon.svg";

// A 40 × 40 rounded square on the brand tint holding the upload glyph.
class UploadGlyph : public QWidget {
public:
    // The margins and the icon add up to the box: 8 + 24 + 8 = 40. Change one and the others have
    // to follow.
    explicit UploadGlyph(QWidget* parent) : QWidget(parent) {
        setFixedSize(kGlyphBox, kGlyphBox);
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(8, 8, 8, 8);
        icon_ = new CommonSvg(QString::fromLatin1(kUploadIcon), 24, 24, appColors(this).brandText,
                              this);
        box->addWidget(icon_, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(appColors(this).brandTintBg);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    CommonSvg* icon_;
};

} // namespace

Dropzone::Dropzone(std::function<void()> onPick, std::function<void(const QStringList&)> onDrop,
                   QWidget* parent)
    : QWidget(parent), onPick_(std::move(onPick)), onDrop_(std::move(onDrop)),
      title_(new QLabel(this)), hint_(new QLabel(this)) {
    // Without this Qt delivers no drag or drop events to the widget, and the four handlers below
    // would never run.
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 28, 16, 28);
    column->setSpacing(0);
    column->addWidget(new UploadGlyph(this), 0, Qt::AlignHCenter);
    column->addSpacing(10);
    applyTextStyle(title_, AppTextStyle{13, 600});
    applyTextColor(title_, AppTextColorRole::onSurface);
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_);
    column->addSpacing(4);
    applyTextStyle(hint_, AppTextStyle{11, 400});
    applyTextColor(hint_, AppTextColorRole::mutedText);
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setWordWrap(true);
    column->addWidget(hint_);
    // The height stays at what the layout asks for while the width takes the whole row.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Fills both labels, which are created empty, and sets the accessible name.
    retranslate();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

// Runs from the constructor and again on each language change, so texts that depend on the
// language belong here.
void Dropzone::retranslate() {
    const RequestTicketTexts& texts = AppLocalizations::orEnglish(this).requestTicketTexts();
    title_->setText(texts.request_ticket_drop_attachment());
    hint_->setText(texts.request_ticket_click_to_browse());
    setAccessibleName(title_->text());
}

void Dropzone::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Null data or data without addresses gives an empty list. A drag holding one file on disk and one
// web link gives a single path.
QStringList Dropzone::localPaths(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}

// Repaints only when the state really changes.
void Dropzone::setDragging(bool dragging) {
    if (dragging_ != dragging) {
        dragging_ = dragging;
        update();
    }
}

// Picks on release, and only if the pointer is still inside, so a press can be cancelled by
// sliding off the box. An empty onPick_ makes a click do nothing.
void Dropzone::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onPick_) {
        onPick_();
    }
}

// The enter event has to be accepted, or Qt sends no drop. The test looks just for addresses of
// some kind; whether they are local files is sorted out in dropEvent().
void Dropzone::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        setDragging(true);
    }
}

void Dropzone::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void Dropzone::dragLeaveEvent(QDragLeaveEvent*) {
    setDragging(false);
}

// Qt sends no leave event after a drop, so the highlight has to be cleared here as well. A drop
// with no local file is still accepted but does not reach onDrop_.
void Dropzone::dropEvent(QDropEvent* event) {
    setDragging(false);
    const QStringList paths = localPaths(event->mimeData());
    event->acceptProposedAction();
    if (!paths.isEmpty() && onDrop_) {
        onDrop_(paths);
    }
}

void Dropzone::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppSemanticColors& colors = appColors(this);
    QPen pen(colors.fieldBorder, 1, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(dragging_ ? colors.brandTintBg : QColor(Qt::transparent));
    // The 1 px pen is centred on the outline, so half a pixel of inset keeps the border whole. At
    // a width of 100 the outline runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kDropzoneRadius,
                            kDropzoneRadius);
}

} // namespace attachment_field

// The drop zone gets onPick and onDrop as they are, since it checks for empty ones itself. The
// label and the preview stay null when they are not wanted, so callers of their getters have to
// check.
RequestTicketAttachmentField::RequestTicketAttachmentField(QList<UploadedFile> files,
                                                           Actions actions, bool showLabel,
                                                           QWidget* parent)
    : QWidget(parent),
      dropzone_(new attachment_field::Dropzone(actions.onPick, actions.onDrop, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (showLabel) {
        label_ = new RequestTicketFieldLabel(
            AppLocalizations::orEnglish(parent).requestTicketTexts().request_ticket_attach_file(),
            false, this);
        column->addWidget(label_);
    }
    column->addWidget(dropzone_);
    if (!files.isEmpty()) {
        AttachmentUploadPreviewCallbacks callbacks;
        // The wrapper keeps its own copy of the action and turns an empty one into a no-op, so the
        // preview can always call it. onRetry below works the same way.
        callbacks.onRemove = [onRemove = actions.onRemove](const QString& id) {
            if (onRemove) {
                onRemove(id);
            }
        };
        callbacks.onRetry = [onRetry = actions.onRetry](const QString& id) {
            if (onRetry) {
                onRetry(id);
            }
        };
        preview_ = new AttachmentUploadPreview(std::move(callbacks), this);
        preview_->setFiles(files);
        column->addWidget(preview_);
    }
}
