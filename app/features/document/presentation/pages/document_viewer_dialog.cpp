#include "features/document/presentation/pages/document_viewer_dialog.h"

#include "base_repositories/api/http_request_options.h"
#include "common_widget/scaffold/app_floating_close_button.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/disconnected_view.h"
#include "core/logging/dev_log.h"
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "features/document/data/parsers/ooxml_package.h"
#include "features/document/presentation/providers/ooxml_document_providers.h"
#include "features/document/presentation/video_poster_providers.h"
#include "features/document/presentation/widgets/document_preview_error_view.h"
#include "features/document/presentation/widgets/docx_document_view.h"
#include "features/document/presentation/widgets/pdf_document_view.h"
#include "features/document/presentation/widgets/spreadsheet_document_view.h"
#include "features/document/presentation/widgets/video_document_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/full_file_url.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString kLogName = QStringLiteral("DocumentViewer");

QString errorText(const AsyncError& error) {
    if (error.exception) {
        try {
            std::rethrow_exception(error.exception);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
        }
    }
    return error.message;
}

// The viewer covers the whole window: no inset, square corners.
class DocumentViewerRoute final : public ModalRoute {
public:
    explicit DocumentViewerRoute(QWidget* content)
        : ModalRoute(content, QStringLiteral("document_viewer")) {
        setBarrierColor(QColor(0, 0, 0, 64));
        setTransitionDuration(150);
    }

protected:
    QRect contentGeometry(const QRect& area, qreal) const override { return area; }
};

} // namespace

QString document_viewer::parseFailureDetail(const std::exception_ptr& error,
                                            const QWidget* context) {
    const DocumentTexts& texts = AppLocalizations::orEnglish(context).documentTexts();
    try {
        std::rethrow_exception(error);
    } catch (const OoxmlParseException& e) {
        switch (e.failure()) {
        case OoxmlFailure::encrypted:
            return texts.document_password_protected();
        case OoxmlFailure::tooLarge:
            return texts.file_too_large_to_preview();
        case OoxmlFailure::notAZip:
        case OoxmlFailure::missingPart:
            return texts.document_could_not_be_read();
        }
        devLog(QStringLiteral("Document parse failed: ") + QString::fromUtf8(e.what()), kLogName);
    } catch (const std::exception& e) {
        devLog(QStringLiteral("Document parse failed: ") + QString::fromUtf8(e.what()), kLogName);
    } catch (...) {
        devLog(QStringLiteral("Document parse failed: unknown error"), kLogName);
    }
    return texts.document_could_not_be_read();
}

QWidget* document_viewer::fetchErrorView(const AsyncError& error, std::function<void()> onRetry) {
    if (error.exception) {
        try {
            std::rethrow_exception(error.exception);
        } catch (const FileCacheLookupException& e) {
            // The cache's message is the detail, even when it reads as no connection.
            return new DocumentPreviewErrorView(e.message(), std::move(onRetry));
        } catch (...) {
        }
    }
    if (DisconnectedView::matches(error)) {
        return new DisconnectedView(std::move(onRetry));
    }
    devLog(QStringLiteral("Document fetch failed: ") + stripUrlQueries(errorText(error)), kLogName);
    return new DocumentPreviewErrorView(QString(), std::move(onRetry));
}

ViewerHeader::ViewerHeader(std::optional<QString> fileName, std::function<void()> onClose,
                           QWidget* parent)
    : QWidget(parent), fileName_(std::move(fileName)) {
    setObjectName(QStringLiteral("documentViewerHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(8);
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("documentViewerName"));
    name_->setTextFormat(Qt::PlainText);
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name_->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{15, 500, 1.3}));
    row->addWidget(name_, 1);
    close_ = new AppFloatingCloseButton(std::move(onClose), this);
    row->addWidget(close_, 0, Qt::AlignVCenter);
    retranslate();
}

void ViewerHeader::retranslate() {
    shown_ = fileName_.value_or(
        AppLocalizations::orEnglish(this).documentTexts().document_viewer_file());
    name_->setToolTip(shown_);
    name_->setAccessibleName(shown_);
    elide();
}

void ViewerHeader::elide() {
    name_->setText(
        name_->fontMetrics().elidedText(shown_, Qt::ElideRight, std::max(name_->width(), 1)));
}

void ViewerHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elide();
}

void ViewerHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

CachedFileBody::CachedFileBody(ProviderContainer& container, QString fileUrl, Builder build,
                               QWidget* parent)
    : QWidget(parent), container_(container), url_(std::move(fileUrl)), build_(std::move(build)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    value_ = new AsyncValueWidget(this);
    value_->setErrorBuilder([this](const AsyncError& error) {
        return document_viewer::fetchErrorView(error, [this] { retry(); });
    });
    layout->addWidget(value_);
    container_.listen(
        cachedFileProvider(url_), value_,
        [this](const AsyncValue<QString>& value) {
            value_->setValue<QString>(value, [this](const QString& path) { return build_(path); });
        },
        true);
}

void CachedFileBody::retry() {
    container_.invalidate(cachedFileProvider(url_));
}

OoxmlBody::OoxmlBody(ProviderContainer& container, Attachment attachment, DocumentKind kind,
                     std::optional<QString> watermarkText, QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)), kind_(kind),
      watermarkText_(std::move(watermarkText)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (attachment_.size && *attachment_.size > document_viewer::kOoxmlPreviewLimit) {
        content_ = new DocumentPreviewErrorView(
            AppLocalizations::orEnglish(this).documentTexts().file_too_large_to_preview(), {},
            this);
    } else {
        content_ = new CachedFileBody(
            container_, resolveFullFileUrl(attachment_.fileUrl),
            [this](const QString& path) { return parsed(path); }, this);
    }
    layout->addWidget(content_);
}

QWidget* OoxmlBody::content() const {
    return content_;
}

QWidget* OoxmlBody::parsed(const QString& path) {
    // Loading while the file is parsed off the UI thread, then the reader or the failure.
    auto* holder = new AsyncValueWidget;
    holder->setErrorBuilder([holder](const AsyncError& error) -> QWidget* {
        return new DocumentPreviewErrorView(
            document_viewer::parseFailureDetail(error.exception, holder));
    });
    ProviderContainer* container = &container_;
    const std::optional<QString> watermark = watermarkText_;
    if (kind_ == DocumentKind::spreadsheet) {
        using Workbook = std::shared_ptr<const SpreadsheetWorkbook>;
        container_.listen(
            spreadsheetProvider(path), holder,
            [=](const AsyncValue<Workbook>& value) {
                holder->setValue<Workbook>(value, [=](const Workbook& workbook) -> QWidget* {
                    return new SpreadsheetDocumentView(*container, workbook, path, watermark);
                });
            },
            true);
    } else {
        using Document = std::shared_ptr<const DocxDocument>;
        container_.listen(
            docxDocumentProvider(path), holder,
            [=](const AsyncValue<Document>& value) {
                holder->setValue<Document>(value, [=](const Document& document) -> QWidget* {
                    return new DocxDocumentView(*container, document, watermark);
                });
            },
            true);
    }
    return holder;
}

DocumentViewerDialog::DocumentViewerDialog(ProviderContainer& container, Attachment attachment,
                                           DocumentViewerOptions options, QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)),
      options_(std::move(options)),
      kind_(resolveDocumentKind(attachment_.fileName.value_or(QString()), attachment_.fileUrl)) {
    setObjectName(QStringLiteral("documentViewerDialog"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new ViewerHeader(
        attachment_.fileName, [this] { close(); }, this);
    layout->addWidget(header_);
    body_ = buildBody();
    body_->setParent(this);
    layout->addWidget(body_, 1);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

QWidget* DocumentViewerDialog::buildBody() {
    switch (kind_) {
    case DocumentKind::pdf: {
        const Attachment attachment = attachment_;
        const DocumentViewerOptions options = options_;
        ProviderContainer* container = &container_;
        return new CachedFileBody(
            container_, resolveFullFileUrl(attachment_.fileUrl),
            [=](const QString& path) -> QWidget* {
                return new PdfDocumentView(
                    *container,
                    PdfDocumentView::Inputs{path, attachment.fileName, options.allowSave,
                                            options.watermarkText, options.spotlightOnly});
            });
    }
    case DocumentKind::wordDocument:
    case DocumentKind::spreadsheet:
        return new OoxmlBody(container_, attachment_, kind_, options_.watermarkText);
    case DocumentKind::video:
        // A refused source (empty) shows the error view without making a player.
        return new VideoDocumentView(container_, videoSourceOf(attachment_),
                                     options_.watermarkText);
    case DocumentKind::unsupported:
        break;
    }
    return new DocumentPreviewErrorView();
}

void DocumentViewerDialog::setRoute(ModalRoute* route) {
    route_ = route;
}

void DocumentViewerDialog::close() {
    if (route_) {
        route_->dismiss();
    }
}

void DocumentViewerDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ThemeController::themeOf(this).colorScheme.surface);
}

void DocumentViewerDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

ModalRoute* openDocumentViewerDialog(QWidget* context, ProviderContainer& container,
                                     const Attachment& attachment,
                                     const DocumentViewerOptions& options) {
    Navigator* navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator) {
        return nullptr;
    }
    auto* dialog = new DocumentViewerDialog(container, attachment, options);
    auto* route = new DocumentViewerRoute(dialog);
    dialog->setRoute(route);
    navigator->push(route);
    dialog->setFocus();
    return route;
}
