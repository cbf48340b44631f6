/*
 * Shows the company logo as a small stack of child widgets kept up to date by refresh(), which
 * reads the providers, caches the findings in members and replaces the avatar only when its
 * address changed. The subscriptions and the permission helper call it, and it ends with place()
 * for the geometry and update() for paintEvent, which draws the picked picture and the dimming
 * itself. A tap on the badge runs through onTapPick to pickAndReport, which awaits the upload
 * notifier and shows the toast. Progress reaches the widget through the upload subscription
 * meanwhile.
 */
#include "features/company/presentation/company_logo/company_logo_picker.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "features/company/domain/company.h"
#include "features/company/presentation/company_logo/company_logo_upload_notifier.h"
#include "features/company/presentation/current_company_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/company_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QCoroTask>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>

namespace {

constexpr int kBadgeSize = 22;
const QString kCameraIcon = QStringLiteral("assets/icons/lucide/camera.svg");

// The picker can be deleted while the upload runs, hence the QPointer. The container is held by
// plain reference and has to outlive the run.
QCoro::Task<void> pickAndReport(ProviderContainer& container, QPointer<CompanyLogoPicker> picker,
                                QString pickFailureMessage) {
    auto& notifier = container.read(companyLogoUploadProvider);
    auto task = notifier.pickAndUpload(std::move(pickFailureMessage));
    const bool replaced = co_await std::move(task);
    // The picker supplies the language of the toast, so without it the outcome goes untold.
    if (!picker) {
        co_return;
    }
    if (replaced) {
        AppToast::show(AppLocalizations::orEnglish(picker).companyTexts().company_logo_updated(),
                       {.isSuccess = true});
        co_return;
    }
    // False also stands for a cancelled pick, so the error in the state decides about the toast.
    // The state is still there to read because the living picker's subscription holds the
    // auto-dispose provider.
    const std::optional<QString> error = container.read(companyLogoUploadProvider).state().error;
    if (error && !error->isEmpty()) {
        // Upload failures arrive as error keys of the server-error table.
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(picker), *error),
            {.isError = true});
    }
}

} // namespace

CompanyLogoPicker::CompanyLogoPicker(ProviderContainer& container, qreal radius,
                                     const QColor& backgroundColor, const QColor& iconColor,
                                     QWidget* parent)
    : QWidget(parent), container_(container), radius_(radius), backgroundColor_(backgroundColor),
      iconColor_(iconColor) {
    setObjectName(QStringLiteral("companyLogoPicker"));
    setFixedSize(sizeHint());
    spinner_ = new AppLoadingIndicator(35, 3, Qt::white, this);
    spinner_->hide();
    // Needs the container and must exist before the first full refresh(), which asks it for the
    // permission.
    permissions_ = std::make_unique<PermissionWidgetRef>(container_, this, [this] { refresh(); });

    companySubscription_ = container_.listen(currentCompanyProvider, [this] { refresh(); });
    listSubscription_ = container_.listen(companyListProvider, [this] { refresh(); });
    uploadSubscription_ = container_.listen(companyLogoUploadProvider, [this] { refresh(); });
    // Until here refresh() returns at once, so a callback arriving during construction cannot
    // reach permissions_ or the children too early.
    built_ = true;
    refresh();
}

// Defined here because destroying the unique_ptr needs the full type of PermissionWidgetRef, which
// the header only declares.
CompanyLogoPicker::~CompanyLogoPicker() = default;

// Rounds the diameter, not the radius: a radius of 30.4 gives 60.8 and so 61 pixels a side.
// place() rounds the same way, which keeps the children in line with the widget.
QSize CompanyLogoPicker::sizeHint() const {
    const int side = qRound(radius_ * 2);
    return {side, side};
}

void CompanyLogoPicker::refresh() {
    if (!built_) {
        return;
    }
    const std::optional<Company> current = container_.read(currentCompanyProvider);
    QString logo;
    if (current) {
        const auto& list = container_.read(companyListProvider).state();
        if (const QList<Company>* companies = list.valueOrNull()) {
            for (const Company& company : *companies) {
                if (company.id == current->id) {
                    logo = company.profile.value_or(QString());
                    break;
                }
            }
        }
        // The list entry wins over the current company's own copy. A list without a value, a
        // company not in it or an empty profile there all lead to this fallback.
        if (logo.isEmpty()) {
            logo = current->profile.value_or(QString());
        }
    }

    const CompanyLogoUploadState& upload = container_.read(companyLogoUploadProvider).state();
    const QString localPath = upload.localPath.value_or(QString());
    // refresh() runs on every provider change, so the file is decoded only when the path differs.
    // An unreadable file leaves a null image, and paintEvent then draws just the background disc.
    if (localPath != localPath_) {
        localPath_ = localPath;
        localImage_ = localPath_.isEmpty() ? QImage() : QImage(localPath_);
    }
    uploading_ = upload.isUploading;

    // The avatar takes its address at construction, so a new address means a new widget. The null
    // test covers the first call, where an empty logo equals the initial logo_.
    if (!avatar_ || logo != logo_) {
        logo_ = logo;
        delete avatar_;
        avatar_ = new CommonCachedAvatar(container_, logo_, radius_, QStringLiteral("?"), this);
        avatar_->setBackgroundColor(backgroundColor_);
        avatar_->setFallback(
            new CommonSvg(QStringLiteral("assets/svgs/apartment_icon.svg"), 24, 24, iconColor_));
        // A new child is stacked on top of its siblings; without this it would cover the spinner
        // and the badge.
        avatar_->lower();
    }
    // Children are drawn over their parent, so the avatar has to be hidden for the picture from
    // paintEvent to show. The call also shows an avatar created after the picker became visible,
    // which Qt would leave hidden.
    avatar_->setVisible(localPath_.isEmpty());

    const bool editable = permissions_->hasPermission(QStringLiteral("edit_company"));
    // The badge follows the permission: created when it is granted, deleted and set to null when
    // it is withdrawn, so that place() and badge() see no dangling pointer.
    if (editable && !badge_) {
        badge_ = new QToolButton(this);
        badge_->setObjectName(QStringLiteral("companyLogoBadge"));
        // The badge shows a bare camera: screen readers hear what it does.
        badge_->setAccessibleName(
            AppLocalizations::orEnglish(this).companyTexts().company_change_logo());
        badge_->setToolTip(badge_->accessibleName());
        badge_->setFixedSize(kBadgeSize, kBadgeSize);
        badge_->setStyleSheet(QStringLiteral(
            "QToolButton { background: white; border: none; border-radius: 11px; }"));
        auto* shadow = new QGraphicsDropShadowEffect(badge_);
        shadow->setColor(QColor(0, 0, 0, 26));
        shadow->setOffset(0, 1);
        shadow->setBlurRadius(3);
        badge_->setGraphicsEffect(shadow);
        connect(badge_, &QToolButton::clicked, this, [this] {
            // While the gallery is open uploading_ is still false; a second tap in that time is
            // turned away by the notifier's own running flag.
            if (!uploading_) {
                onTapPick();
            }
        });
    } else if (!editable && badge_) {
        delete badge_;
        badge_ = nullptr;
    }
    if (badge_) {
        // Rendered on each refresh, since the colour depends on uploading_ and the pixmap on the
        // screen's pixel ratio.
        badge_->setIcon(
            QIcon(SvgPixmap::render(kCameraIcon, {13, 13}, devicePixelRatioF(),
                                    QColor::fromRgba(uploading_ ? 0xFFBDBDBD : 0xFF757575))));
        badge_->setCursor(uploading_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
        badge_->setEnabled(!uploading_);
        badge_->raise();
    }
    spinner_->setVisible(uploading_);
    // Raised after the badge, which makes the spinner the topmost child.
    spinner_->raise();
    place();
    update();
}

// Positions the children by hand, as there is no layout. With a radius of 40 the side is 80, so
// the 22 pixel badge lands at (58, 58), flush with the bottom right corner.
void CompanyLogoPicker::place() {
    const int side = qRound(radius_ * 2);
    if (avatar_) {
        avatar_->setGeometry(0, 0, side, side);
    }
    const QSize spin = spinner_->sizeHint();
    spinner_->setGeometry((side - spin.width()) / 2, (side - spin.height()) / 2, spin.width(),
                          spin.height());
    if (badge_) {
        badge_->move(side - kBadgeSize, side - kBadgeSize);
    }
}

void CompanyLogoPicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void CompanyLogoPicker::paintEvent(QPaintEvent*) {
    if (localPath_.isEmpty() && !uploading_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF disc(0, 0, radius_ * 2, radius_ * 2);
    QPainterPath circle;
    circle.addEllipse(disc);
    if (!localPath_.isEmpty()) {
        // The disc is filled first so that a picture with transparent parts shows the background
        // colour through them.
        painter.fillPath(circle, backgroundColor_);
        if (!localImage_.isNull()) {
            painter.save();
            painter.setClipPath(circle);
            // Scales until the shorter side fills the disc and centres the rest: for an 80 pixel
            // disc a 400 x 200 picture becomes 160 x 80 and is drawn at x = -40, so the clip cuts
            // 40 pixels off each side.
            const QImage scaled = localImage_.scaled(
                disc.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            painter.drawImage(
                QPointF((disc.width() - scaled.width()) / 2, (disc.height() - scaled.height()) / 2),
                scaled);
            painter.restore();
        }
    }
    if (uploading_) {
        // The alpha is 255 * 0.38 = 96.9, rounded to 97. Painted after the picture to dim it, and
        // below the spinner, which is a child.
        painter.fillPath(circle, QColor(0, 0, 0, qRound(255 * 0.38)));
    }
}

// The returned task is dropped on purpose: a QCoro task starts at once and goes on without its
// handle. The message is translated now, in the language at the time of the tap.
void CompanyLogoPicker::onTapPick() {
    pickAndReport(container_, this, AppLocalizations::orEnglish(this).failed_to_select_image());
}
