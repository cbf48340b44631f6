/*
 * Manages the one signature placed on a page, from rendering its template through moving and
 * resizing to exporting a page or delivering a signed PDF. Positions and widths are fractions of
 * the page, so they do not depend on the zoom. Edits of the placement reset isExported, which
 * confirmClose reads to decide whether to ask before closing. saveSigned runs signDocument, then
 * the delivery, and removes the placement on success. Coroutines that write state after a
 * suspension first check a lifetime token, since the notifier may be gone by then.
 */
#include "features/document/presentation/providers/signature_notifier.h"

#include "core/logging/dev_log.h"
#include "features/document/presentation/utils/page_png_exporter.h"
#include "features/document/presentation/utils/signed_pdf_builder.h"
#include "utils/background/background_task.h"

#include "framework/state/provider_container.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <exception>

namespace {

constexpr DevLogger kLog = devLoggerOf<SignatureNotifier>();

// Rethrowing is the way to get at the type behind an exception_ptr. Something thrown that is not a
// std::exception yields the fixed text.
QString signingErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

QByteArray readSignedSource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(("cannot read " + path + ": " + file.errorString()).toStdString());
    }
    return file.readAll();
}

} // namespace

// Each clear flag is applied after its value, so it wins when both are set. A field the change
// leaves empty keeps its present value, which means an optional can only be emptied through its
// flag.
SignatureState SignatureState::copyWith(const SignatureChange& c) const {
    SignatureState next = *this;
    if (c.placed) {
        next.placed = c.placed;
    }
    if (c.clearPlaced) {
        next.placed.reset();
    }
    if (c.preparingTemplateId) {
        next.preparingTemplateId = c.preparingTemplateId;
    }
    if (c.clearPreparing) {
        next.preparingTemplateId.reset();
    }
    next.placementFailed = c.placementFailed.value_or(placementFailed);
    if (c.exportingPageIndex) {
        next.exportingPageIndex = c.exportingPageIndex;
    }
    if (c.clearExportingPage) {
        next.exportingPageIndex.reset();
    }
    next.isSigning = c.isSigning.value_or(isSigning);
    if (c.saveError) {
        next.saveError = c.saveError;
    }
    if (c.clearSaveError) {
        next.saveError.reset();
    }
    next.saveRenderFailed = c.saveRenderFailed.value_or(saveRenderFailed);
    next.isReplacing = c.isReplacing.value_or(isReplacing);
    next.isExported = c.isExported.value_or(isExported);
    return next;
}

double SignatureNotifier::maxWidthFraction(double aspect, QSizeF page) {
    if (page.width() <= 0 || page.height() <= 0) {
        return 1;
    }
    // Limits the height to 90 % of the page and the width to the full page. On a 600 x 800 page an
    // image of aspect 0.5 gets 0.5 * 0.9 / 0.75 = 0.6: 360 wide and 720 high. With aspect 3 the
    // formula gives 3.6, so 1.0 applies.
    return std::min(aspect * 0.9 / (page.width() / page.height()), 1.0);
}

double SignatureNotifier::fittedWidthFraction(double aspect, QSizeF page) {
    // Without a usable page size the default width is taken unchecked.
    if (page.width() <= 0 || page.height() <= 0) {
        return defaultWidthFraction;
    }
    return std::min(maxWidthFraction(aspect, page), defaultWidthFraction);
}

QPointF SignatureNotifier::clampToPage(QPointF p, const SignatureAnnotation& a, QSizeF page) {
    // The position is the top-left corner, so a signature 0.3 wide may have x from 0 to 0.7. The
    // inner max keeps the upper bound from dropping below 0, which std::clamp requires.
    return {std::clamp(p.x(), 0.0, std::max(1 - a.widthFraction, 0.0)),
            std::clamp(p.y(), 0.0, std::max(1 - a.heightFractionOn(page), 0.0))};
}

SignatureState SignatureNotifier::build(Ref&) {
    return {};
}

QCoro::Task<void> SignatureNotifier::placeTemplate(int pageIndex, QSizeF pageSize,
                                                   RenderAction render, QString templateId) {
    // One template is prepared at a time; a second request during the rendering is ignored.
    if (state().preparingTemplateId) {
        co_return;
    }
    change({.preparingTemplateId = templateId, .placementFailed = false});
    // Taken before the suspension, so that it tells afterwards whether the state may still be
    // written.
    const LifetimeToken alive = guard();
    QCoro::Task<Result<QByteArray>> rendering = render();
    const Result<QByteArray> rendered = co_await rendering;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = rendered.failure()) {
        kLog(QStringLiteral("template render failed: ") + failure->message);
        change({.placementFailed = true, .clearPreparing = true});
        co_return;
    }
    // Decoded here because the aspect ratio comes from the pixels; bytes that are no PNG count as
    // a failed placement and leave an earlier signature in place.
    const QImage image = QImage::fromData(rendered.success()->data, "PNG");
    if (image.isNull()) {
        kLog(QStringLiteral("template render failed: the PNG does not decode"));
        change({.placementFailed = true, .clearPreparing = true});
        co_return;
    }
    const double aspect = image.height() == 0 ? 3.0 : double(image.width()) / image.height();
    SignatureAnnotation placed{pageIndex, defaultPosition, fittedWidthFraction(aspect, pageSize),
                               aspect, image};
    // Clamping needs the width and the aspect ratio, so it follows the construction.
    placed.position = clampToPage(placed.position, placed, pageSize);
    change({.placed = placed, .isExported = false, .clearPreparing = true});
    kLog(QStringLiteral("template %1 placed on page %2").arg(templateId).arg(pageIndex));
}

void SignatureNotifier::moveTo(QPointF position, QSizeF pageSize) {
    if (!state().placed) {
        return;
    }
    const SignatureAnnotation& a = *state().placed;
    const QPointF clamped = clampToPage(position, a, pageSize);
    // Dragging on against the page edge changes nothing, so an exported signature still counts as
    // exported.
    if (clamped == a.position) {
        return;
    }
    change({.placed = a.movedTo(clamped), .isExported = false});
}

void SignatureNotifier::resizeFrom(SignatureCorner corner, QPointF delta, QSizeF pageSize) {
    if (!state().placed || pageSize.width() <= 0 || pageSize.height() <= 0) {
        return;
    }
    const SignatureAnnotation& a = *state().placed;
    // Only the horizontal movement counts, since the height follows from the aspect ratio. On a
    // page 500 wide, dragging a left corner by -50 gives a step of -0.1, turned into +0.1 below: a
    // width of 0.3 becomes 0.4.
    double step = delta.x() / pageSize.width();
    if (!isRight(corner)) {
        step = -step;
    }
    const double old = a.widthFraction;
    // With limits that cross (a very tall, narrow image) the largest width wins, so the
    // signature stays on the page.
    const double high = maxWidthFraction(a.aspectRatio, pageSize);
    const double fraction = std::min(std::max(old + step, minWidthFraction), high);
    if (fraction == old) {
        return;
    }
    SignatureAnnotation resized = a.resizedTo(fraction);
    QPointF p = a.position;
    // Shifting the origin by the growth keeps the opposite edge where it was. The top corners do
    // the same with the height.
    if (isLeft(corner)) {
        p.rx() -= fraction - old;
    }
    if (isTop(corner)) {
        p.ry() -= resized.heightFractionOn(pageSize) - a.heightFractionOn(pageSize);
    }
    commitResize(resized.movedTo(p), pageSize);
}

void SignatureNotifier::scaleAboutCentre(QSizeF pageSize, double scale, double baseWidthFraction) {
    if (!state().placed || pageSize.width() <= 0 || pageSize.height() <= 0) {
        return;
    }
    const SignatureAnnotation& a = *state().placed;
    const double high = maxWidthFraction(a.aspectRatio, pageSize);
    // The scale applies to the width passed in, not to the current one, so repeated calls during a
    // pinch do not compound. Base 0.3 with scale 1.5 gives 0.45.
    const double fraction = std::min(std::max(baseWidthFraction * scale, minWidthFraction), high);
    if (fraction == a.widthFraction) {
        return;
    }
    SignatureAnnotation resized = a.resizedTo(fraction);
    // Half the growth goes to each side: growing from 0.3 to 0.45 moves x by -0.075.
    const QPointF p(a.position.x() - (fraction - a.widthFraction) / 2,
                    a.position.y() -
                        (resized.heightFractionOn(pageSize) - a.heightFractionOn(pageSize)) / 2);
    commitResize(resized.movedTo(p), pageSize);
}

void SignatureNotifier::commitResize(const SignatureAnnotation& resized, QSizeF pageSize) {
    // The clamp comes last, so near the page edge staying on the page takes precedence over the
    // fixed corner or centre.
    change({.placed = resized.movedTo(clampToPage(resized.position, resized, pageSize)),
            .isExported = false});
}

void SignatureNotifier::remove() {
    // Resetting isExported too keeps the mark of this signature from carrying over to the next
    // one.
    change({.isExported = false, .clearPlaced = true});
}

QCoro::Task<std::optional<QByteArray>> SignatureNotifier::buildPagePng(QString localPath,
                                                                       int pageIndex) {
    change({.exportingPageIndex = pageIndex});
    std::optional<SignatureAnnotation> annotation;
    // A page without the signature is exported plain.
    if (state().placed && state().placed->pageIndex == pageIndex) {
        // A copy of its own: the placement may change while the page is drawn.
        annotation = state().placed->withImage(state().placed->image.copy());
    }
    const LifetimeToken alive = guard();
    std::optional<QByteArray> png;
    try {
        QCoro::Task<std::optional<QByteArray>> rendering =
            renderPageToPng(localPath, pageIndex, annotation);
        png = co_await rendering;
    } catch (...) {
        // A failure is logged and reaches the caller as an empty result, not as an exception.
        kLog(QStringLiteral("page export failed for page %1: %2")
                 .arg(pageIndex)
                 .arg(signingErrorText(std::current_exception())));
        png.reset();
    }
    if (alive) {
        change({.clearExportingPage = true});
    }
    co_return png;
}

void SignatureNotifier::markExported(int pageIndex) {
    // Exporting some other page does not save the signature, so it must not count as exported.
    if (state().placed && state().placed->pageIndex == pageIndex) {
        change({.isExported = true});
    }
}

QCoro::Task<std::optional<QByteArray>> SignatureNotifier::signDocument(QString localPath) {
    // Refused while another signing or a delivery runs, so two signed copies are not produced at
    // once.
    if (!state().placed || state().isSigning || state().isReplacing) {
        co_return std::nullopt;
    }
    change({.isSigning = true});
    // A copy, so that moving or removing the signature meanwhile does not affect the PDF being
    // built.
    const SignatureAnnotation placed = *state().placed;
    const LifetimeToken alive = guard();
    std::optional<QByteArray> signedBytes;
    try {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!placed.image.save(&buffer, "PNG") || png.isEmpty()) {
            kLog(QStringLiteral("signature re-encode produced no bytes"));
        } else {
            // Named, not temporaries of the co_await: the compiler would destroy those twice.
            std::function<std::optional<QByteArray>()> work =
                [request = signedPdfRequest(placed, readSignedSource(localPath), std::move(png))] {
                    return buildSignedPdf(request);
                };
            // The source file was already read while the closure above was created, on the calling
            // thread; only buildSignedPdf runs in the background. A read error therefore lands in
            // the catch below.
            QCoro::Task<std::optional<QByteArray>> building =
                runInBackground<std::optional<QByteArray>>(std::move(work));
            signedBytes = co_await building;
        }
    } catch (...) {
        kLog(QStringLiteral("signing failed for page %1: %2")
                 .arg(placed.pageIndex)
                 .arg(signingErrorText(std::current_exception())));
        signedBytes.reset();
    }
    // The flag is lowered on failure as well, otherwise later signing would stay refused.
    if (alive) {
        change({.isSigning = false});
    }
    co_return signedBytes;
}

QCoro::Task<bool> SignatureNotifier::saveSigned(std::function<QCoro::Task<bool>()> confirm,
                                                QString localPath, SignedCopyDelivery deliver) {
    if (!state().placed || state().isSigning || state().isReplacing) {
        co_return false;
    }
    const LifetimeToken alive = guard();
    QCoro::Task<bool> asking = confirm();
    const bool confirmed = co_await asking;
    if (!confirmed || !alive) {
        co_return false;
    }
    // Results of an earlier attempt are cleared only once the user has confirmed, so cancelling
    // leaves them as they were.
    change({.saveRenderFailed = false, .clearSaveError = true});
    QCoro::Task<std::optional<QByteArray>> signing = signDocument(localPath);
    const std::optional<QByteArray> bytes = co_await signing;
    if (!alive) {
        co_return false;
    }
    if (!bytes) {
        change({.saveRenderFailed = true});
        co_return false;
    }
    // Raised only after signing, because signDocument refuses to run while isReplacing is set.
    change({.isReplacing = true});
    std::optional<Result<>> outcome;
    std::exception_ptr thrown;
    try {
        QCoro::Task<Result<>> delivering = deliver(*bytes);
        Result<> delivered = co_await delivering;
        outcome.emplace(std::move(delivered));
    } catch (...) {
        // Held back so that isReplacing is lowered before the exception goes on to the caller.
        thrown = std::current_exception();
    }
    if (alive) {
        change({.isReplacing = false});
    }
    if (thrown) {
        std::rethrow_exception(thrown);
    }
    if (!alive) {
        co_return false;
    }
    // A delivery that reports failure keeps the signature placed, so the save can be tried again.
    if (const Failure* failure = outcome->failure()) {
        change({.saveError = failure->message});
        co_return false;
    }
    // With the placement gone, confirmClose lets the viewer close without asking.
    remove();
    co_return true;
}

QCoro::Task<bool>
SignatureNotifier::confirmClose(std::function<QCoro::Task<std::optional<bool>>()> ask,
                                std::function<QCoro::Task<bool>()> confirmDiscard,
                                std::optional<QString> localPath, SignedCopyDelivery deliver) {
    // True means the viewer may close. Nothing placed, or a placement already exported, needs no
    // question.
    if (!state().placed || state().isExported) {
        co_return true;
    }
    // Without the downloaded file or a delivery callback saving is impossible, so the only
    // question is whether to discard.
    if (!localPath || !deliver) {
        QCoro::Task<bool> discarding = confirmDiscard();
        const bool discard = co_await discarding;
        co_return discard;
    }
    const LifetimeToken alive = guard();
    QCoro::Task<std::optional<bool>> asking = ask();
    const std::optional<bool> answer = co_await asking;
    // No answer keeps the viewer open, false closes it without saving, and true closes it only if
    // the save succeeds.
    if (!answer) {
        co_return false;
    }
    if (!*answer) {
        co_return true;
    }
    if (!alive) {
        co_return false;
    }
    // The user has just agreed to save, so saveSigned gets a confirmation that agrees at once
    // instead of asking twice.
    std::function<QCoro::Task<bool>()> yes = []() -> QCoro::Task<bool> { co_return true; };
    QCoro::Task<bool> saving = saveSigned(std::move(yes), *localPath, std::move(deliver));
    const bool saved = co_await saving;
    co_return saved;
}

const NotifierProvider<SignatureNotifier> signatureProvider({.name = "signature",
                                                             .autoDispose = true});
