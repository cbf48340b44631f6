/*
 * Builds the full-window viewer: a header with the name and a close button above a body chosen by
 * document kind. PDF and Office bodies first wait for the cached local file, and Office files then
 * wait for a parse, with loading and errors shown in place. For a PDF the dialog also follows the
 * shared signature state, which drives the floating save or send button and decides whether
 * closing must ask first. The closing_ flag links these flows: it is set just before the dialog
 * closes itself, so the route's guard lets that close through.
 */
#include "features/document/presentation/pages/document_viewer_dialog.h"

#include "base_repositories/api/http_request_options.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/scaffold/app_floating_close_button.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/disconnected_view.h"
#include "core/logging/dev_log.h"
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "features/document/data/parsers/ooxml_package.h"
#include "features/document/presentation/providers/ooxml_document_providers.h"
#include "features/document/presentation/providers/signature_notifier.h"
#include "features/document/presentation/video_poster_providers.h"
#include "features/document/presentation/widgets/document_preview_error_view.h"
#include "features/document/presentation/widgets/docx_document_view.h"
#include "features/document/presentation/widgets/pdf_document_view.h"
#include "features/document/presentation/widgets/spreadsheet_document_view.h"
#include "features/document/presentation/widgets/video_document_view.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/document_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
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

// Prefers the text of the stored exception. One that is not a std::exception has no text to read,
// so it falls through to the error's own message.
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
        // An alpha of 64 out of 255 makes the black barrier about a quarter opaque.
        setBarrierColor(QColor(0, 0, 0, 64));
        setTransitionDuration(150);
    }

protected:
    QRect contentGeometry(const QRect& area, qreal) const override { return area; }
};

} // namespace

// Turns a parse error into a message for the user by rethrowing it and sorting by type. The known
// Office failures return straight from the switch and are not logged; whatever else arrives is
// logged and gets the general "could not be read" text.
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

// Chooses the view by cause, in a fixed order: a cache lookup failure first, then a lost
// connection, then everything else. onRetry is moved into exactly one view, since each branch
// returns.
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
    // Address queries are cut from the text first, so their parameters do not end up in the log.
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
    // An Ignored width lets the label shrink below its text, so a long file name cannot force the
    // window wider or push the close button out; elide() then fits the text to the width.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name_->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{15, 500, 1.3}));
    row->addWidget(name_, 1);
    close_ = new AppFloatingCloseButton(std::move(onClose), this);
    row->addWidget(close_, 0, Qt::AlignVCenter);
    retranslate();
}

// Sets the full name as tooltip and accessible name, so it stays available when the visible text
// is cut. The translated fallback replaces only an absent name; an empty one is kept as it is.
void ViewerHeader::retranslate() {
    shown_ = fileName_.value_or(
        AppLocalizations::orEnglish(this).documentTexts().document_viewer_file());
    name_->setToolTip(shown_);
    name_->setAccessibleName(shown_);
    elide();
}

// Always cuts from shown_, never from the label's current text, so the full name comes back when
// the header grows. The width is held to at least 1 for a label not laid out yet.
void ViewerHeader::elide() {
    name_->setText(
        name_->fontMetrics().elidedText(shown_, Qt::ElideRight, std::max(name_->width(), 1)));
}

void ViewerHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elide();
}

void ViewerHeader::changeEvent(QEvent* event) {
    // The fallback name is translated text, so it has to be looked up again when the language
    // changes.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// Shows the fetch of one file and, once a local path is there, the widget that the builder makes
// from it. The builder is stored because it can be needed again after a retry.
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

// Only the provider's entry is invalidated; the widget and the listener from the constructor stay,
// so the next outcome arrives by the same route as the first.
void CachedFileBody::retry() {
    container_.invalidate(cachedFileProvider(url_));
}

OoxmlBody::OoxmlBody(ProviderContainer& container, Attachment attachment, DocumentKind kind,
                     std::optional<QString> watermarkText, QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)), kind_(kind),
      watermarkText_(std::move(watermarkText)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The declared size is tested before any fetch is started, so an oversized file is refused
    // without a download. A file of exactly the limit passes, and so does one whose size is
    // absent.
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

// Second stage after the fetch: the returned holder has its own loading and error states for the
// parse, separate from those of the download around it.
QWidget* OoxmlBody::parsed(const QString& path) {
    // Loading while the file is parsed off the UI thread, then the reader or the failure.
    auto* holder = new AsyncValueWidget;
    holder->setErrorBuilder([holder](const AsyncError& error) -> QWidget* {
        // The holder serves as the context for the translated message, so the lambda needs nothing
        // from the body.
        return new DocumentPreviewErrorView(
            document_viewer::parseFailureDetail(error.exception, holder));
    });
    // The container pointer and the watermark are taken as locals so that the [=] callbacks below
    // capture them and the holder, and not this.
    ProviderContainer* container = &container_;
    const std::optional<QString> watermark = watermarkText_;
    // buildBody() makes this widget for word documents and spreadsheets only, so the else branch
    // stands for docx.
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

// kind_ is worked out from the attachment_ member, as the parameter has been moved from by then;
// attachment_ must therefore stay declared before kind_. An absent file name is passed as an empty
// string, which leaves the address to decide the kind.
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
    if (kind_ == DocumentKind::pdf) {
        // Watching keeps the placement for as long as the dialog is open.
        container_.listen(signatureProvider, this,
                          [this](const SignatureState&) { showSigningControls(); });
        // With neither callback set there is nowhere to deliver a signed copy and the button never
        // appears, so the path is not followed.
        if (options_.onReplaceDocument || options_.onSendSignedCopy) {
            container_.listen(
                cachedFileProvider(resolveFullFileUrl(attachment_.fileUrl)), this,
                [this](const AsyncValue<QString>& value) {
                    // Only a settled value counts. While the file is being fetched again or has
                    // failed, the path is cleared even if an older value is still present, and the
                    // button hides with it.
                    localPath_ = value.hasValue() && !value.isLoading() && !value.hasError()
                                     ? std::optional<QString>(value.value())
                                     : std::nullopt;
                    showSigningControls();
                },
                true);
        }
    }
}

// Replacing wins when both callbacks are given; the result is empty when neither is, which callers
// test for.
DocumentViewerOptions::SignedCopy DocumentViewerDialog::signedCopyCallback() const {
    return options_.onReplaceDocument ? options_.onReplaceDocument : options_.onSendSignedCopy;
}

// True while closing would lose work: a signature has been placed on the PDF and not yet exported.
bool DocumentViewerDialog::hasUnexportedSignature() const {
    if (kind_ != DocumentKind::pdf) {
        return false;
    }
    const SignatureState& state = container_.read(signatureProvider).state();
    return state.placed && !state.isExported;
}

// Brings the button in line with the current state, and can be called any number of times. It is
// shown only for a PDF with a delivery callback, a placed signature and a local file; if one of
// these goes away it is hidden, not deleted, and used again later.
void DocumentViewerDialog::showSigningControls() {
    const SignatureState& state = container_.read(signatureProvider).state();
    const bool shown = kind_ == DocumentKind::pdf && signedCopyCallback() && state.placed &&
                       localPath_.has_value();
    if (!shown) {
        if (signButton_) {
            signButton_->hide();
        }
        return;
    }
    if (!signButton_) {
        signButton_ = new CommonButton(QString(), this);
        signButton_->setObjectName(QStringLiteral("signedCopyButton"));
        signButton_->setButtonWidth(132);
        signButton_->setButtonHeight(44);
        signButton_->setFixedSize(132, 44);
        signButton_->setOnPressed([this] {
            // The task is dropped on purpose: a QCoro task starts running at once and carries on
            // without its handle.
            QCoro::Task<void> saving = confirmThenSave();
            Q_UNUSED(saving);
        });
    }
    const DocumentTexts& texts = AppLocalizations::orEnglish(this).documentTexts();
    // Label and loading state are set again on each call, as the button outlives changes of both.
    signButton_->setText(isReplaceMode() ? texts.signed_save() : texts.signed_send());
    signButton_->setIsLoading(state.isSigning || state.isReplacing);
    placeSignButton();
    signButton_->show();
    // The button is outside the layout and overlaps the body, so it has to be raised above it to
    // be seen and clicked.
    signButton_->raise();
}

// Keeps the button 28 pixels from the right and bottom edges. In a 1000 by 700 dialog the 132 by
// 44 button goes to x = 1000 - 28 - 132 = 840 and y = 700 - 28 - 44 = 628.
void DocumentViewerDialog::placeSignButton() {
    if (signButton_) {
        signButton_->move(width() - 28 - signButton_->width(),
                          height() - 28 - signButton_->height());
    }
}

void DocumentViewerDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSignButton();
}

// Hands the signing over to the notifier, together with a question to put to the user and the
// callback that delivers the bytes, then closes the dialog on success.
QCoro::Task<void> DocumentViewerDialog::confirmThenSave() {
    const DocumentViewerOptions::SignedCopy deliver = signedCopyCallback();
    if (!deliver || !localPath_) {
        co_return;
    }
    // The dialog can be destroyed during any wait below, so after each one it is reached only if
    // this pointer is still set.
    QPointer<DocumentViewerDialog> self(this);
    const bool replace = isReplaceMode();
    const DocumentTexts& texts = AppLocalizations::orEnglish(this).documentTexts();
    CommonConfirmDialogOptions ask;
    ask.title = texts.signed_are_you_sure();
    ask.message = replace ? texts.signed_replace_message() : texts.signed_send_message();
    ask.confirmText = replace ? texts.signed_confirm() : texts.signed_send();
    ask.cancelText = AppLocalizations::orEnglish(this).cancel();
    // Passed as a function so that the notifier decides when to ask. If the dialog has gone by
    // then, the answer is no.
    std::function<QCoro::Task<bool>()> confirm = [self, ask]() -> QCoro::Task<bool> {
        if (!self) {
            co_return false;
        }
        QCoro::Task<bool> asking = showCommonConfirmDialog(self.data(), ask);
        const bool yes = co_await asking;
        co_return yes;
    };
    QCoro::Task<bool> saving =
        container_.read(signatureProvider).saveSigned(std::move(confirm), *localPath_, deliver);
    const bool saved = co_await saving;
    if (!self) {
        co_return;
    }
    if (saved) {
        const DocumentTexts& shown = AppLocalizations::orEnglish(this).documentTexts();
        AppToast::show(replace ? shown.signed_document_saved() : shown.signed_copy_sent());
        // Must be set before the route is closed; otherwise the guard from setRoute() could still
        // see an unexported signature and refuse.
        closing_ = true;
        Route::closeRouteOf(this);
    } else {
        // A false result does not have to be a failure; reportSaveFailure() stays silent unless
        // the state holds an error.
        reportSaveFailure();
    }
}

// The close flow for a document that may hold a signature. It prepares two questions, save or
// discard the changes and then confirm the discard, and leaves it to the notifier which of them to
// ask. The dialog closes only if the notifier agrees.
QCoro::Task<void> DocumentViewerDialog::confirmThenClose() {
    // Once a close is under way, a further request must not bring the questions up again.
    if (closing_) {
        co_return;
    }
    QPointer<DocumentViewerDialog> self(this);
    const bool replace = isReplaceMode();
    const AppLocalizations& l10n = AppLocalizations::orEnglish(this);
    const DocumentTexts& texts = l10n.documentTexts();
    CommonConfirmDialogOptions save;
    save.title = texts.signed_save_changes_title();
    save.message = texts.signed_save_changes_message();
    save.confirmText = replace ? texts.signed_save() : texts.signed_send();
    save.cancelText = texts.signed_discard();
    CommonConfirmDialogOptions discard;
    discard.title = texts.discard_signature_title();
    discard.message = texts.discard_signature_message();
    discard.confirmText = texts.signed_discard();
    discard.cancelText = l10n.cancel();
    bool mayClose = true;
    if (kind_ == DocumentKind::pdf) {
        // The optional answer leaves room for a third outcome besides yes and no. A dialog that
        // has gone also gives nullopt, so it is not taken for a choice to discard.
        std::function<QCoro::Task<std::optional<bool>>()> askSave =
            [self, save]() -> QCoro::Task<std::optional<bool>> {
            if (!self) {
                co_return std::nullopt;
            }
            QCoro::Task<std::optional<bool>> asking =
                showCommonConfirmDialogOrNull(self.data(), save);
            const std::optional<bool> answer = co_await asking;
            co_return answer;
        };
        std::function<QCoro::Task<bool>()> askDiscard = [self, discard]() -> QCoro::Task<bool> {
            if (!self) {
                co_return false;
            }
            QCoro::Task<bool> asking = showCommonConfirmDialog(self.data(), discard);
            const bool yes = co_await asking;
            co_return yes;
        };
        // The path and the callback go along so that the notifier can save as part of closing;
        // either can be empty here.
        QCoro::Task<bool> deciding = container_.read(signatureProvider)
                                         .confirmClose(std::move(askSave), std::move(askDiscard),
                                                       localPath_, signedCopyCallback());
        mayClose = co_await deciding;
    }
    if (!self) {
        co_return;
    }
    if (mayClose) {
        closing_ = true;
        Route::closeRouteOf(this);
    } else {
        // Staying open may be the user's choice or the result of a failed save; only the latter
        // produces a toast.
        reportSaveFailure();
    }
}

// Tells the user why a save failed, reading the reason from the signature state. A failed render
// is checked first and worded by mode, replace or send; otherwise a stored API error is
// translated. With neither, nothing is shown.
void DocumentViewerDialog::reportSaveFailure() {
    const SignatureState& state = container_.read(signatureProvider).state();
    const AppLocalizations& l10n = AppLocalizations::orEnglish(this);
    if (state.saveRenderFailed) {
        AppToast::show(isReplaceMode() ? l10n.documentTexts().could_not_save_signed_document()
                                       : l10n.documentTexts().could_not_send_signed_copy(),
                       {.isError = true});
    } else if (state.saveError) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(l10n, *state.saveError),
                       {.isError = true});
    }
}

// Makes the body without a parent in some cases; the constructor adopts it afterwards. An
// unsupported kind gets the error view with no detail text.
QWidget* DocumentViewerDialog::buildBody() {
    switch (kind_) {
    case DocumentKind::pdf: {
        // Copies are captured because the builder runs later, when the file has arrived, and may
        // run again after a retry.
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

// Puts a guard on the route so that a pop not started by the close flow cannot drop an unexported
// signature. Other kinds have nothing to lose and get no guard.
void DocumentViewerDialog::setRoute(ModalRoute* route) {
    route_ = route;
    if (!route_ || kind_ != DocumentKind::pdf) {
        return;
    }
    QPointer<DocumentViewerDialog> self(this);
    route_->setAsyncPopGuard([self]() -> QCoro::Task<bool> {
        // With a placed signature, the first pop is refused and the questions start. If the user
        // agrees to close, closing_ is set and the next attempt passes here.
        if (!self || self->closing_ || !self->hasUnexportedSignature()) {
            co_return true;
        }
        // Refused; the close flow decides and closes by itself.
        QCoro::Task<void> flow = self->confirmThenClose();
        Q_UNUSED(flow);
        co_return false;
    });
}

// Shared by the header button and Escape. A PDF goes through the close flow, which closes the
// route itself; other kinds just dismiss the route, and nothing happens if none has been set.
void DocumentViewerDialog::close() {
    if (kind_ == DocumentKind::pdf) {
        QCoro::Task<void> flow = confirmThenClose();
        Q_UNUSED(flow);
        return;
    }
    if (route_) {
        route_->dismiss();
    }
}

// Paints the theme's surface colour behind the children; the themeChanged connection in the
// constructor triggers the repaint.
void DocumentViewerDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ThemeController::themeOf(this).colorScheme.surface);
}

// Escape is handled here and not passed on, so it takes the same path as the close button.
void DocumentViewerDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Returns the pushed route, or null when there is no context or no navigator above it, in which
// case no dialog is created.
ModalRoute* openDocumentViewerDialog(QWidget* context, ProviderContainer& container,
                                     const Attachment& attachment,
                                     const DocumentViewerOptions& options) {
    Navigator* navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator) {
        return nullptr;
    }
    auto* dialog = new DocumentViewerDialog(container, attachment, options);
    auto* route = new DocumentViewerRoute(dialog);
    // Set before the push, so the guard is in place from the moment the route can be popped.
    dialog->setRoute(route);
    navigator->push(route);
    // Focus is given after the push so that key presses, Escape above all, reach the dialog
    // without a click first.
    dialog->setFocus();
    return route;
}
