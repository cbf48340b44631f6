/*
 * Builds the profile side sheet as a scrolling column with a floating close button, and runs its
 * photo, rename and logout actions as coroutines. The constructor creates the widgets without
 * their translated texts or their photo and rename taps; retranslate and showUploading fill those
 * in at its end. A photo goes from pickImage to uploadPhoto, with picked_ and uploading_ as the
 * state that showUploading and showAvatar turn into visible widgets, so both must be called again
 * after a change. The coroutines are static and hold the sheet through a QPointer, because the
 * sheet can be closed while they wait.
 */
#include "features/profile/presentation/widgets/profile_edit_sidesheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/dialogs/blocking_progress_dialog.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/scaffold/app_floating_close_button.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/auth/presentation/offered/auth_controller.h"
#include "features/auth/presentation/offered/logout_confirm.h"
#include "features/profile/presentation/providers/profile_providers.h"
#include "features/profile/presentation/widgets/delete_account_side_sheet.h"
#include "features/profile/presentation/widgets/edit_name_sidesheet.h"
#include "features/profile/presentation/widgets/profile_text_button.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/profile_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/image/image_pick_util.h"

#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QRgb kLogoutOrange = 0xFFF97316;
constexpr QRgb kDangerRed = 0xFFEF4444;
// In logical pixels. The avatar holder, the picked picture and the upload cover all take their
// size from it: 38 * 2 = 76 a side.
constexpr int kAvatarRadius = 38;

const ProfileTexts& editTextsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).profileTexts();
}

// A small circuit-board motif in the right half of the banner; m is the banner's middle.
void paintCircuitPattern(QPainter& painter, const QSizeF& size) {
    // The x positions are offsets from the middle while the y positions are fixed, so the motif
    // moves with the width but doesn't scale. In a banner 400 wide, m is 200 and the first trace
    // runs from 220 to 300.
    const qreal m = size.width() / 2;
    QPen trace(QColor(255, 255, 255, int(255 * 0.12)), 1);
    painter.setPen(trace);
    const QLineF traces[] = {
        {m + 20, 20, m + 100, 20},   {m + 60, 50, m + 120, 50},  {m, 80, m + 100, 80},
        {m + 40, 110, m + 110, 110}, {m + 100, 20, m + 100, 50}, {m + 60, 50, m + 60, 80},
        {m + 100, 80, m + 100, 110}, {m + 20, 80, m + 20, 110},
    };
    for (const QLineF& line : traces) {
        painter.drawLine(line);
    }
    const QPointF pads[] = {{m + 20, 20}, {m + 100, 20}, {m + 100, 50}, {m + 60, 50},
                            {m + 60, 80}, {m, 80},       {m + 100, 80}, {m + 100, 110},
                            {m + 20, 80}, {m + 20, 110}, {m + 40, 110}, {m + 110, 110}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, int(255 * 0.2)));
    for (const QPointF& pad : pads) {
        // A pad is dropped when its centre lies beyond the right or bottom edge. At a width of 200
        // the pad at m + 110 falls on 210 and is skipped; at 400 it falls on 310 and is drawn.
        if (pad.x() < size.width() && pad.y() < size.height()) {
            painter.drawEllipse(pad, 2.5, 2.5);
        }
    }
}

// The violet banner with the circuit pattern over its whole area.
class ProfileBanner : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        // Spans the current width, so it is rebuilt at each paint and the lighter violet reaches
        // the right edge at any size.
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, QColor(0xFF5B21B6));
        gradient.setColorAt(1, QColor(0xFF8B5CF6));
        painter.fillPath(shape, gradient);
        // Set after the fill and before the pattern, so that no trace or pad shows outside the
        // rounded corners.
        painter.setClipPath(shape);
        paintCircuitPattern(painter, size());
    }
};

// A card with a solid or dashed border on a pale fill.
class ProfileNoticeCard : public QWidget {
public:
    ProfileNoticeCard(QColor accent, bool dashed, QWidget* parent)
        : QWidget(parent), accent_(accent), dashed_(dashed) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = accent_;
        // The fill is the accent itself at low opacity, stronger on a dark theme. The theme is
        // asked at paint time, so a repaint is enough to follow a theme change.
        fill.setAlphaF(ThemeController::themeOf(this).isDark() ? 0.12 : 0.06);
        QPainterPath shape;
        // The half-pixel inset keeps a stroke 1 wide, which is centred on the path, inside the
        // widget instead of being cut at its edges.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(shape, fill);
        if (dashed_) {
            DottedBorderPainter border;
            border.color = accent_;
            border.strokeWidth = 1.2;
            border.dashLength = 6;
            border.gapLength = 4;
            border.radius = 10;
            border.paint(painter, size());
        } else {
            // The painter still has its default empty brush here, so drawPath adds the outline and
            // leaves the pale fill as it is.
            painter.setPen(QPen(accent_, 1));
            painter.drawPath(shape);
        }
    }

private:
    QColor accent_;
    bool dashed_;
};

// A divider 1 high with a line 1.5 thick in the theme's divider colour.
class ThemedDivider : public QWidget {
public:
    explicit ThemedDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The colour is looked up at each paint rather than stored, so the divider needs no update
        // call when the theme changes.
        painter.setPen(QPen(appColors(this).divider, 1.5));
        painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    }
};

// A dark translucent disc with a white spinner: the avatar while its photo uploads.
class UploadCover : public QWidget {
public:
    explicit UploadCover(QWidget* parent) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new AppLoadingIndicator(24, 2.5, Qt::white, this), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // An alpha of 115 out of 255 is about 45 %, so the picture beneath stays recognisable.
        painter.setBrush(QColor(0, 0, 0, 115));
        painter.drawEllipse(QRectF(rect()));
    }
};

// Decodes the file at roughly the size needed, cuts it to a circle and returns a pixmap of
// diameter * ratio physical pixels a side. A file that can't be read gives a fully transparent
// pixmap, not a null one.
QPixmap circularPicture(const QString& path, int diameter, qreal ratio) {
    QImageReader reader(path);
    // Applies the orientation stored in the file; without it, photos taken with a turned camera
    // would appear sideways.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    const int side = int(diameter * ratio);
    if (full.isValid()) {
        // Scales while reading, which spares holding a large photo in memory. Expanding makes the
        // shorter side fill the square: with a side of 152, a 4000 x 3000 photo becomes 202 x 152.
        // A later quarter turn from the stored orientation still covers the square.
        reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    }
    const QImage image = reader.read();
    QPixmap out(side, side);
    out.fill(Qt::transparent);
    if (image.isNull()) {
        return out;
    }
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    painter.setClipPath(circle);
    // Centres the picture so that the overhang is cut evenly. For 202 x 152 in a square of 152, x
    // is (152 - 202) / 2 = -25 and y is 0.
    const QPointF at((side - image.width()) / 2.0, (side - image.height()) / 2.0);
    painter.drawImage(at, image);
    painter.end();
    // Set last on purpose: the drawing above counts in physical pixels, and a ratio set earlier
    // would scale those coordinates a second time.
    out.setDevicePixelRatio(ratio);
    return out;
}

// Adds the icon and a stretching title to the row, and returns the label still empty so that
// retranslate can set its text. The colour is fixed here and doesn't follow the theme.
QLabel* cardTitle(const QString& icon, QColor color, QWidget* parent, QHBoxLayout* row) {
    row->addWidget(new CommonSvg(icon, 18, 18, color, parent));
    auto* title = new QLabel(parent);
    applyTextStyle(title, appTextTheme(parent).bodyMediumBold);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    row->addWidget(title, 1);
    return title;
}

// Disabled fields show a value without accepting input. The constructor enables the name field
// again, since that one leads to an action.
CommonTextField* readOnlyField(const QString& icon, QWidget* parent) {
    auto* field = new CommonTextField(parent);
    field->setMaxLines(1);
    field->setPrefixIcon(new CommonSvg(icon, 18, 18));
    field->setEnabled(false);
    return field;
}

} // namespace

// The container is kept by reference and must outlive the sheet. The parameter has been moved from
// once the initialisers have run, so the body must read fields_ and not fields.
ProfileEditSidesheet::ProfileEditSidesheet(ProviderContainer& container, ProfileEditFields fields,
                                           QWidget* parent)
    : QWidget(parent), container_(container), fields_(std::move(fields)) {
    setObjectName(QStringLiteral("profileEditSidesheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Has no parent at first; the scroll area takes ownership in setWidget below.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    // The floating close button keeps the top right corner to itself.
    column->setContentsMargins(20, 52, 20, 20);
    column->setSpacing(14);

    // The banner: avatar with its camera badge, the name given at opening.
    auto* banner = new ProfileBanner(body);
    banner->setObjectName(QStringLiteral("profileEditBanner"));
    banner->setMinimumHeight(150);
    auto* bannerColumn = new QVBoxLayout(banner);
    bannerColumn->setContentsMargins(16, 20, 16, 16);
    bannerColumn->setSpacing(10);
    // Has no layout: the stored avatar, the picked picture, the cover and the badge lie on top of
    // each other, and showAvatar settles their order.
    avatarHolder_ = new QWidget(banner);
    avatarHolder_->setFixedSize(kAvatarRadius * 2, kAvatarRadius * 2);
    avatar_ = new CommonCachedAvatar(container_, fields_.photo.value_or(QString()), kAvatarRadius,
                                     fields_.name, avatarHolder_);
    avatar_->setObjectName(QStringLiteral("profileEditAvatar"));
    pickedAvatar_ = new QLabel(avatarHolder_);
    pickedAvatar_->setObjectName(QStringLiteral("profileEditPickedAvatar"));
    pickedAvatar_->setFixedSize(avatarHolder_->size());
    pickedAvatar_->hide();
    uploadCover_ = new UploadCover(avatarHolder_);
    uploadCover_->setFixedSize(avatarHolder_->size());
    uploadCover_->hide();
    auto* cameraIcon =
        new CommonSvg(QStringLiteral("assets/icons/lucide/camera.svg"), 14, 14, QColor(0xFF374151));
    // Created without an action; showUploading installs the real one and takes it away during an
    // upload.
    camera_ = new CommonInkWell(cameraIcon, {}, avatarHolder_);
    camera_->setObjectName(QStringLiteral("profileEditCamera"));
    camera_->setBackgroundColor(Qt::white);
    camera_->setBorderRadius(12);
    camera_->setPadding(QMargins(5, 5, 5, 5));
    // The badge must have its final size before it is moved, because its place is worked out from
    // that size. A badge of 24 x 24 would land at 76 - 24 = 52 on both axes, flush with the bottom
    // right corner.
    camera_->adjustSize();
    camera_->move(avatarHolder_->width() - camera_->width(),
                  avatarHolder_->height() - camera_->height());
    bannerColumn->addWidget(avatarHolder_, 0, Qt::AlignHCenter);
    bannerName_ = new QLabel(fields_.name, banner);
    bannerName_->setObjectName(QStringLiteral("profileEditBannerName"));
    bannerName_->setAlignment(Qt::AlignHCenter);
    bannerName_->setWordWrap(true);
    applyTextStyle(bannerName_, appTextTheme(this).bodyLargeBold);
    bannerName_->setStyleSheet(QStringLiteral("color: #FFFFFFFF;"));
    bannerColumn->addWidget(bannerName_);
    column->addWidget(banner);

    // The name: not typed into; a click opens the edit-name sheet.
    nameLabel_ = new QLabel(body);
    applyTextStyle(nameLabel_, appTextTheme(this).titleSmall);
    column->addWidget(nameLabel_);
    name_ = readOnlyField(QStringLiteral("assets/svgs/user_icon.svg"), nullptr);
    name_->setSuffixIcon(new CommonSvg(QStringLiteral("assets/svgs/edit.svg"), 16, 16));
    name_->setText(fields_.name);
    name_->setEnabled(true);
    // Lets clicks pass through the field to the ink well around it, which opens the edit-name
    // sheet. Together with the focus settings below, it keeps the field from being edited in
    // place.
    name_->setAttribute(Qt::WA_TransparentForMouseEvents);
    name_->setFocusPolicy(Qt::NoFocus);
    if (name_->editor()) {
        name_->editor()->setFocusPolicy(Qt::NoFocus);
    }
    nameWell_ = new CommonInkWell(name_, {}, body);
    nameWell_->setObjectName(QStringLiteral("profileEditName"));
    nameWell_->setBorderRadius(8);
    column->addWidget(nameWell_);
    email_ = readOnlyField(QStringLiteral("assets/svgs/email_icon.svg"), body);
    email_->setObjectName(QStringLiteral("profileEditEmail"));
    email_->setText(fields_.email);
    column->addWidget(email_);
    phone_ = readOnlyField(QStringLiteral("assets/svgs/phone_icon.svg"), body);
    phone_->setObjectName(QStringLiteral("profileEditPhone"));
    phone_->setSuffixIcon(new CommonSvg(QStringLiteral("assets/svgs/edit.svg"), 16, 16));
    phone_->setText(fields_.phone);
    column->addWidget(phone_);
    // Takes up spare height, so the logout and delete cards sit at the bottom when the sheet is
    // taller than its content.
    column->addStretch(1);
    column->addWidget(new ThemedDivider(body));

    auto* logoutCard = new ProfileNoticeCard(QColor(kLogoutOrange), false, body);
    auto* logoutRow = new QHBoxLayout(logoutCard);
    logoutRow->setContentsMargins(14, 12, 14, 12);
    logoutRow->setSpacing(10);
    auto* logoutTexts = new QVBoxLayout();
    logoutTexts->setSpacing(6);
    auto* logoutHeading = new QHBoxLayout();
    logoutHeading->setSpacing(8);
    logoutTitle_ = cardTitle(QStringLiteral("assets/svgs/logout_icon.svg"), QColor(kLogoutOrange),
                             logoutCard, logoutHeading);
    logoutTexts->addLayout(logoutHeading);
    logoutText_ = new QLabel(logoutCard);
    logoutText_->setWordWrap(true);
    applyTextStyle(logoutText_, appTextTheme(this).bodySmall);
    logoutTexts->addWidget(logoutText_);
    logoutRow->addLayout(logoutTexts, 1);
    logout_ = new ProfileTextButton(
        QString(), QColor(kLogoutOrange),
        [this] {
            // A QCoro task starts running at once and carries on after its handle is destroyed, so
            // dropping the handle at the end of this lambda doesn't cancel the logout.
            QCoro::Task<void> leaving = handleLogout(this);
            Q_UNUSED(leaving);
        },
        logoutCard);
    logout_->setObjectName(QStringLiteral("profileEditLogout"));
    logoutRow->addWidget(logout_, 0, Qt::AlignVCenter);
    column->addWidget(logoutCard);
    column->addWidget(new ThemedDivider(body));

    auto* dangerCard = new ProfileNoticeCard(QColor(kDangerRed), true, body);
    auto* dangerRow = new QHBoxLayout(dangerCard);
    dangerRow->setContentsMargins(14, 12, 14, 12);
    dangerRow->setSpacing(10);
    auto* dangerTexts = new QVBoxLayout();
    dangerTexts->setSpacing(6);
    auto* dangerHeading = new QHBoxLayout();
    dangerHeading->setSpacing(8);
    dangerTitle_ = cardTitle(QStringLiteral("assets/svgs/danger_icon.svg"), QColor(kDangerRed),
                             dangerCard, dangerHeading);
    dangerTexts->addLayout(dangerHeading);
    dangerText_ = new QLabel(dangerCard);
    dangerText_->setWordWrap(true);
    applyTextStyle(dangerText_, appTextTheme(this).bodySmall);
    dangerText_->setStyleSheet(
        QStringLiteral("color: %1;").arg(QColor(kDangerRed).name(QColor::HexArgb)));
    dangerTexts->addWidget(dangerText_);
    dangerRow->addLayout(dangerTexts, 1);
    deleteAccount_ = new ProfileTextButton(
        QString(), QColor(kDangerRed),
        [this] {
            // Opened above this sheet, which stays beneath it.
            showDeleteAccountSideSheet(this, container_, fields_.name);
        },
        dangerCard);
    deleteAccount_->setObjectName(QStringLiteral("profileEditDeleteAccount"));
    dangerRow->addWidget(deleteAccount_, 0, Qt::AlignVCenter);
    column->addWidget(dangerCard);

    scroll->setWidget(body);
    outer->addWidget(scroll);

    // A child of the sheet rather than of the scrolling body, so it stays put while the content
    // scrolls; resizeEvent places it.
    close_ = new AppFloatingCloseButton([this] { Route::closeRouteOf(this); }, this);
    close_->setObjectName(QStringLiteral("profileEditClose"));
    close_->adjustSize();
    // These two calls come last because they touch nearly all the widgets created above. The first
    // sets the texts; the second installs the taps and, through showAvatar, picks the picture to
    // show.
    retranslate();
    showUploading();
}

// The text of the name field is the one place where a rename is recorded; fields_.name keeps the
// value from opening.
QString ProfileEditSidesheet::currentName() const {
    return name_->text();
}

void ProfileEditSidesheet::showAvatar() {
    const bool picked = !picked_.isEmpty();
    if (picked) {
        // The file is decoded again at each call, at the pixel ratio the sheet has at that moment.
        pickedAvatar_->setPixmap(circularPicture(picked_, kAvatarRadius * 2, devicePixelRatioF()));
    }
    pickedAvatar_->setVisible(picked);
    avatar_->setVisible(!picked);
    // The order of the raises is the stacking order: picture, then the cover over it, then the
    // badge on top. Swapping the last two would put the dark disc over the badge.
    pickedAvatar_->raise();
    uploadCover_->raise();
    camera_->raise();
}

// Brings the widgets in line with uploading_, and must run after each change to it or to picked_.
// During an upload the camera and the name lose their taps; logout, delete and close stay active,
// so the sheet may go away before the upload ends.
void ProfileEditSidesheet::showUploading() {
    uploadCover_->setVisible(uploading_);
    camera_->setOnTap(uploading_ ? std::function<void()>() : [this] {
        QCoro::Task<void> picking = pickImage(this);
        Q_UNUSED(picking);
    });
    camera_->setCursor(uploading_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (auto* icon = qobject_cast<CommonSvg*>(camera_->child())) {
        icon->setColor(uploading_ ? QColor(0xFFD1D5DB) : QColor(0xFF374151));
    }
    // Renaming is locked as well, because uploadPhoto reads the current name when it starts and
    // sends it along with the photo.
    nameWell_->setOnTap(uploading_ ? std::function<void()>() : [this] {
        QCoro::Task<void> renaming = openEditName(this);
        Q_UNUSED(renaming);
    });
    nameWell_->setCursor(uploading_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
    showAvatar();
}

// Lets the user choose a file and passes it to uploadPhoto. A failing picker is logged and
// answered with a toast if the sheet is still there; choosing nothing ends quietly.
QCoro::Task<void> ProfileEditSidesheet::pickImage(QPointer<ProfileEditSidesheet> sheet) {
    if (!sheet || sheet->uploading_) {
        co_return;
    }
    std::optional<QString> file;
    try {
        QCoro::Task<std::optional<QString>> picking = ImagePickUtil::pickSingleImage();
        file = co_await picking;
    } catch (...) {
        devLogAs<ProfileEditSidesheet>(QStringLiteral("Error picking image: ") +
                                       exceptionText(std::current_exception()));
        if (sheet) {
            AppToast::show(editTextsOf(sheet).profile_failed_to_select_image(), {.isError = true});
        }
        co_return;
    }
    // All conditions are tested again after the wait. The camera stays tappable while a picker is
    // open, so two picks can overlap; the first to return starts its upload and one that returns
    // during it is dropped here.
    if (!file || !sheet || sheet->uploading_) {
        co_return;
    }
    QCoro::Task<void> uploading = uploadPhoto(sheet, *file);
    co_await uploading;
}

// Needs a live sheet and no running upload. pickImage checks both just before the call, with no
// wait in between.
QCoro::Task<void> ProfileEditSidesheet::uploadPhoto(QPointer<ProfileEditSidesheet> sheet,
                                                    QString file) {
    // Set before the request, so the new picture appears under the cover at once instead of after
    // the server's answer.
    sheet->picked_ = file;
    sheet->uploading_ = true;
    sheet->showUploading();
    ProviderContainer& container = sheet->container_;
    ProfileUpdateNotifier& notifier = container.read(profileUpdateProvider);
    QCoro::Task<std::optional<User>> saving = notifier.uploadPhoto(file, sheet->currentName());
    const std::optional<User> user = co_await saving;
    if (!sheet) {
        co_return;
    }
    container.invalidate(fetchProfileProvider);
    // Cleared before either branch calls showUploading, which would otherwise leave the cover up
    // and the taps removed.
    sheet->uploading_ = false;
    if (!user) {
        // The stored photo shows again.
        sheet->picked_.clear();
        sheet->showUploading();
        // The empty result says just that the upload failed; the reason is in the notifier's
        // state. It is copied into error before reset is called, and without a reason no toast
        // appears.
        ProfileUpdateNotifier& after = container.read(profileUpdateProvider);
        if (const std::optional<QString> error = after.state().error) {
            AppToast::show(
                AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(sheet), *error),
                {.isError = true});
            after.reset();
        }
        co_return;
    }
    AppToast::show(editTextsOf(sheet).profile_updated_successfully(), {.isSuccess = true});
    // picked_ is kept on success, so the avatar goes on showing the chosen file; avatar_ was built
    // with the photo from opening.
    sheet->showUploading();
}

// Waits for the edit-name sheet and takes over its result. No result, a closed sheet or an
// unchanged name leaves everything as it was.
QCoro::Task<void> ProfileEditSidesheet::openEditName(QPointer<ProfileEditSidesheet> sheet) {
    QCoro::Task<std::optional<QString>> renaming =
        showEditNameSideSheet(sheet, sheet->container_, sheet->currentName());
    const std::optional<QString> name = co_await renaming;
    if (name && sheet && *name != sheet->currentName()) {
        sheet->name_->setText(*name);
        // The accessible name of the ink well contains the name, so it has to be rebuilt after the
        // field's text has changed.
        sheet->retranslate();
    }
}

QCoro::Task<void> ProfileEditSidesheet::handleLogout(QPointer<ProfileEditSidesheet> sheet) {
    // Taken before the first wait, while the sheet is known to exist.
    ProviderContainer& container = sheet->container_;
    QCoro::Task<bool> asking = showLogoutConfirm(sheet, container);
    const bool confirmed = co_await asking;
    if (!confirmed || !sheet) {
        co_return;
    }
    // The session reset that follows replaces the signed-in screens, the dialog with them.
    showBlockingProgressDialog(sheet);
    QCoro::Task<void> logout = container.read(authControllerProvider).logout();
    co_await logout;
}

// Sets the language-dependent texts and can be called any number of times. Values of the user,
// such as the e-mail, are left alone.
void ProfileEditSidesheet::retranslate() {
    const ProfileTexts& texts = editTextsOf(this);
    const AppLocalizations& common = AppLocalizations::orEnglish(this);
    nameLabel_->setText(texts.profile_name_label());
    name_->setHintText(texts.profile_enter_your_name());
    // Joins the label and the value, for example "Name: Ann", so that a screen reader speaks both
    // for the clickable field.
    nameWell_->setAccessibleName(texts.profile_name_label() + QStringLiteral(": ") + name_->text());
    email_->setAccessibleName(texts.profile_email_address());
    phone_->setHintText(texts.profile_add_phone());
    phone_->setAccessibleName(texts.profile_phone_number());
    camera_->setAccessibleName(texts.profile_change_photo_badge());
    logoutTitle_->setText(common.logout());
    logoutText_->setText(texts.profile_logout_warning());
    logout_->setText(common.logout());
    dangerTitle_->setText(texts.profile_danger_zone());
    dangerText_->setText(texts.profile_danger_zone_warning());
    deleteAccount_->setText(texts.profile_delete_account());
}

void ProfileEditSidesheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the button 8 from the top and right edges. With a sheet 400 wide and a button 32 wide,
    // x is 400 - 32 - 8 = 360.
    close_->move(width() - close_->width() - 8, 8);
    close_->raise();
}

void ProfileEditSidesheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void showProfileEditSidesheet(QWidget* context, ProviderContainer& container,
                              ProfileEditFields fields) {
    // Created without a parent and handed to the side sheet call below. The task's result isn't
    // needed, so its handle is dropped.
    auto* sheet = new ProfileEditSidesheet(container, std::move(fields));
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, profileSheetWidth(context), {.sheetBorderRadius = 5});
    Q_UNUSED(shown);
}
