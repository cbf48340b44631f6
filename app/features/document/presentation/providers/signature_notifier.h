#pragma once

#include "core/types/result.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// The one signature placed on a page of the open PDF. Positions are fractions of the page's
// width and height from its top-left corner (y down), sizes fractions of its width, so the
// same numbers place it at every zoom and in the signed file.
struct SignatureAnnotation {
    int pageIndex = 0;
    QPointF position;
    double widthFraction = 0;
    // Image width / height.
    double aspectRatio = 0;
    // Shared by the state, the overlay and the builders; QImage's own sharing keeps it.
    QImage image;

    QPointF offsetOn(QSizeF page) const {
        return {position.x() * page.width(), position.y() * page.height()};
    }
    QSizeF sizeOn(QSizeF page) const {
        const double w = widthFraction * page.width();
        return {w, aspectRatio > 0 ? w / aspectRatio : 0};
    }
    double heightFractionOn(QSizeF page) const {
        if (page.height() <= 0 || aspectRatio <= 0) {
            return 0;
        }
        return widthFraction * page.width() / aspectRatio / page.height();
    }
    SignatureAnnotation movedTo(QPointF p) const {
        SignatureAnnotation a = *this;
        a.position = p;
        return a;
    }
    SignatureAnnotation resizedTo(double fraction) const {
        SignatureAnnotation a = *this;
        a.widthFraction = fraction;
        return a;
    }
    SignatureAnnotation withImage(QImage other) const {
        SignatureAnnotation a = *this;
        a.image = std::move(other);
        return a;
    }
    bool operator==(const SignatureAnnotation& o) const {
        return pageIndex == o.pageIndex && position == o.position &&
               widthFraction == o.widthFraction && aspectRatio == o.aspectRatio &&
               image.cacheKey() == o.image.cacheKey();
    }
};

// What copyWith changes; a clear flag empties its field whatever value is given with it.
struct SignatureChange {
    std::optional<SignatureAnnotation> placed;
    std::optional<QString> preparingTemplateId;
    std::optional<bool> placementFailed;
    std::optional<int> exportingPageIndex;
    std::optional<bool> isSigning;
    std::optional<QString> saveError;
    std::optional<bool> saveRenderFailed;
    std::optional<bool> isReplacing;
    std::optional<bool> isExported;
    bool clearPlaced = false;
    bool clearPreparing = false;
    bool clearExportingPage = false;
    bool clearSaveError = false;
};

struct SignatureState {
    std::optional<SignatureAnnotation> placed;
    // The template being rendered for placement.
    std::optional<QString> preparingTemplateId;
    bool placementFailed = false;
    // The page being exported as PNG.
    std::optional<int> exportingPageIndex;
    // A signed copy is being built.
    bool isSigning = false;
    // The message of the last failed delivery of a signed copy.
    std::optional<QString> saveError;
    // Building the last signed copy failed.
    bool saveRenderFailed = false;
    // A signed copy is being delivered.
    bool isReplacing = false;
    // The placed signature was saved out since it last changed.
    bool isExported = false;

    SignatureState copyWith(const SignatureChange& change) const;
    bool operator==(const SignatureState&) const = default;
};

// The corners of a placed signature, in this order (a tie in a corner hit goes to the later).
enum class SignatureCorner { topLeft, topRight, bottomLeft, bottomRight };
inline bool isRight(SignatureCorner c) {
    return c == SignatureCorner::topRight || c == SignatureCorner::bottomRight;
}
inline bool isLeft(SignatureCorner c) {
    return !isRight(c);
}
inline bool isTop(SignatureCorner c) {
    return c == SignatureCorner::topLeft || c == SignatureCorner::topRight;
}

// Takes the signed PDF's bytes; the outcome's Failure message is a server key or a text.
using SignedCopyDelivery = std::function<QCoro::Task<Result<>>(QByteArray)>;

class SignatureNotifier : public Notifier<SignatureState> {
public:
    static constexpr char logName[] = "SignatureNotifier";
    static constexpr double defaultWidthFraction = 0.3;
    static constexpr double minWidthFraction = 0.08;
    static constexpr QPointF defaultPosition{0.55, 0.7};

    // The widest a signature of aspect `aspect` may be on `page`: never taller than 90 % of it.
    static double maxWidthFraction(double aspect, QSizeF page);
    static double fittedWidthFraction(double aspect, QSizeF page);
    static QPointF clampToPage(QPointF p, const SignatureAnnotation& a, QSizeF page);

    using RenderAction = std::function<QCoro::Task<Result<QByteArray>>()>;
    QCoro::Task<void> placeTemplate(int pageIndex, QSizeF pageSize, RenderAction render,
                                    QString templateId);
    void moveTo(QPointF position, QSizeF pageSize);
    // Only the drag's horizontal part counts; the opposite corner stays where it is.
    void resizeFrom(SignatureCorner corner, QPointF delta, QSizeF pageSize);
    void scaleAboutCentre(QSizeF pageSize, double scale, double baseWidthFraction);
    void remove();

    // The page as PNG with the placed signature drawn in when it lies on that page.
    QCoro::Task<std::optional<QByteArray>> buildPagePng(QString localPath, int pageIndex);
    void markExported(int pageIndex);

    // The signed PDF's bytes, or none.
    QCoro::Task<std::optional<QByteArray>> signDocument(QString localPath);
    // True when the signed copy was delivered. The delivery's own throw passes through.
    QCoro::Task<bool> saveSigned(std::function<QCoro::Task<bool>()> confirm, QString localPath,
                                 SignedCopyDelivery deliver);
    // True when the viewer may close. `ask` answers save (true), discard (false) or nothing.
    QCoro::Task<bool> confirmClose(std::function<QCoro::Task<std::optional<bool>>()> ask,
                                   std::function<QCoro::Task<bool>()> confirmDiscard,
                                   std::optional<QString> localPath, SignedCopyDelivery deliver);

protected:
    SignatureState build(Ref& ref) override;

private:
    void commitResize(const SignatureAnnotation& resized, QSizeF pageSize);
    void change(const SignatureChange& c) { setState(state().copyWith(c)); }
};

// Auto-disposed: it lives while the viewer, the reader or the picker watches it, so closing
// the viewer drops the placement and its image.
extern const NotifierProvider<SignatureNotifier> signatureProvider;
