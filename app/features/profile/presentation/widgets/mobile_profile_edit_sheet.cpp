/*
 * Edits the profile's name and photo in a sheet and saves both with one request. Typing, picking
 * and removing a photo all feed onTextChanged, which keeps hasChanges_ up to date; refresh then
 * derives the visible links and the state of the save button from that flag, picked_, closing_ and
 * the shared profileUpdateProvider. A picked photo lives only as a path in picked_ until
 * handleSubmit uploads it. The cross, and the pop guard installed on the route, go through
 * askToLeave, which asks for confirmation while there are edits, whereas the discard link drops
 * them without asking. Coroutines that go on using the sheet after a wait hold it through a
 * QPointer.
 */
#include "features/profile/presentation/widgets/mobile_profile_edit_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/images/common_cached_avatar.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/profile/presentation/providers/profile_providers.h"
#include "features/profile/presentation/widgets/profile_text_button.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/profile_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/image/image_pick_util.h"
#include "utils/layout/screen_size_util.h"

#include "framework/async/coro.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStandardPaths>
#include <QUuid>
#include <QVBoxLayout>

namespace {

constexpr QRgb kBrand = 0xFF1D2AA6;
constexpr QRgb kRemoveRed = 0xFFB00020;
constexpr QRgb kDiscardRed = 0xFFEF4444;
// In logical pixels; the holder, the avatar's radius of 50 and the place of the camera button all
// follow from it.
constexpr int kPhotoSide = 100;
constexpr int kPickedMaxSide = 1024;
constexpr int kPickedQuality = 80;

const ProfileTexts& mobileEditTextsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).profileTexts();
}

// The gallery pick as the upload gets it: at most 1024 × 1024 at quality 80, in the system's
// temporary folder. A file that is no picture is passed on as it is: the upload refuses it.
QString scaledForUpload(const QString& path) {
    QImageReader reader(path);
    // Applies the orientation stored in the file to the pixels, so the rewritten picture is
    // upright without relying on that metadata.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        return path;
    }
    // Pictures are only ever shrunk: 4000 × 3000 becomes 1024 × 768, while 800 × 600 keeps its
    // size and is just written anew as JPEG.
    if (image.width() > kPickedMaxSide || image.height() > kPickedMaxSide) {
        image = image.scaled(kPickedMaxSide, kPickedMaxSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    }
    // The random part gives every pick its own file, so a new pick does not overwrite one that is
    // still in use.
    const QString target = QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
                           QStringLiteral("/profile_") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces) +
                           QStringLiteral(".jpg");
    QImageWriter writer(target, "jpg");
    writer.setQuality(kPickedQuality);
    // JPEG has no alpha channel, hence the conversion. If the file cannot be written, the original
    // path is returned and the upload gets the unscaled picture.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
        return path;
    }
    return target;
}

// Draws the picture as a circle in device pixels, filling the square and cropping what sticks out.
// For side 100 at ratio 2 the square has 200 pixels; a 1600 × 800 picture is read at 400 × 200 and
// drawn from x = -100, so its middle shows. An unreadable file gives a fully transparent pixmap.
QPixmap roundPicture(const QString& path, int side, qreal ratio) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const int pixels = int(side * ratio);
    if (reader.size().isValid()) {
        // Scaling while reading spares decoding a large photo at full size where the format
        // supports it.
        reader.setScaledSize(reader.size().scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding));
    }
    const QImage image = reader.read();
    QPixmap out(pixels, pixels);
    out.fill(Qt::transparent);
    if (!image.isNull()) {
        QPainter painter(&out);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, pixels, pixels));
        painter.setClipPath(circle);
        painter.drawImage(QPointF((pixels - image.width()) / 2.0, (pixels - image.height()) / 2.0),
                          image);
    }
    // Set only after painting, because the coordinates above are device pixels; set earlier, the
    // painter would scale them by the ratio once more.
    out.setDevicePixelRatio(ratio);
    return out;
}

// Adds a caption and a one-line field below it. The caption is appended to the shared list and
// gets its text later in retranslate, which finds it by position, so the order of the calls
// matters.
CommonTextField* labelledField(QWidget* parent, QList<QLabel*>& captions, QVBoxLayout* column,
                               bool editable) {
    auto* caption = new QLabel(parent);
    applyTextStyle(caption, appTextTheme(parent).titleSmall);
    captions.append(caption);
    column->addWidget(caption);
    auto* field = new CommonTextField(parent);
    field->setMaxLines(1);
    field->setEnabled(editable);
    column->addWidget(field);
    return field;
}

// Answers the route's pop guard. A sheet that is already gone has nothing to lose, so the route
// may close.
QCoro::Task<bool> leaveUnlessEdited(QPointer<MobileProfileEditSheet> sheet) {
    if (!sheet) {
        co_return true;
    }
    QCoro::Task<bool> asking = sheet->askToLeave();
    const bool leave = co_await asking;
    co_return leave;
}

} // namespace

MobileProfileEditSheet::MobileProfileEditSheet(ProviderContainer& container,
                                               MobileProfileEditFields fields,
                                               std::function<void()> onSaved, QWidget* parent)
    : QWidget(parent), container_(container), fields_(std::move(fields)),
      onSaved_(std::move(onSaved)) {
    setObjectName(QStringLiteral("mobileProfileEditSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* top = new QHBoxLayout();
    top->setContentsMargins(20, 16, 12, 8);
    title_ = new QLabel(this);
    applyTextStyle(title_, appTextTheme(this).sheetTitleBold);
    top->addWidget(title_, 1);
    auto* crossIcon = new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 18, 18);
    crossIcon->setUseThemeColor(true);
    cross_ = new CommonInkWell(
        crossIcon,
        [this] {
            QCoro::Task<void> closing = requestClose();
            Q_UNUSED(closing);
        },
        this);
    cross_->setObjectName(QStringLiteral("mobileProfileEditClose"));
    cross_->setPadding(QMargins(8, 8, 8, 8));
    cross_->setBorderRadius(16);
    cross_->setCursor(Qt::PointingHandCursor);
    top->addWidget(cross_);
    outer->addLayout(top);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(8);

    // The holder has no layout: the stored avatar, the picked photo and the camera button lie on
    // top of each other inside it, and showPhoto decides which of the two pictures is visible.
    photoHolder_ = new QWidget(body);
    photoHolder_->setFixedSize(kPhotoSide, kPhotoSide);
    auto* stored = new CommonCachedAvatar(container_, fields_.photo.value_or(QString()),
                                          kPhotoSide / 2.0, fields_.name, photoHolder_);
    stored->setBackgroundColor(QColor(0xFFE8EAFB));
    auto* placeholder =
        new CommonSvg(QStringLiteral("assets/svgs/person_icon.svg"), 44, 44, QColor(kBrand));
    stored->setFallback(placeholder);
    storedPhoto_ = stored;
    pickedPhoto_ = new QLabel(photoHolder_);
    pickedPhoto_->setObjectName(QStringLiteral("mobileProfilePickedPhoto"));
    pickedPhoto_->setFixedSize(photoHolder_->size());
    pickedPhoto_->hide();
    auto* cameraIcon =
        new CommonSvg(QStringLiteral("assets/icons/lucide/camera.svg"), 14, 14, Qt::white);
    camera_ = new CommonInkWell(
        cameraIcon,
        [this] {
            QCoro::Task<void> picking = pickImage(this);
            Q_UNUSED(picking);
        },
        photoHolder_);
    camera_->setObjectName(QStringLiteral("mobileProfileCamera"));
    camera_->setBackgroundColor(QColor(kBrand));
    camera_->setBorderRadius(14);
    camera_->setPadding(QMargins(7, 7, 7, 7));
    camera_->setCursor(Qt::PointingHandCursor);
    // The button has to take its size before the move reads it. A 14-pixel icon with 7 of padding
    // on each side makes 28, so the radius of 14 rounds it to a circle, and it lands at 72, 72 in
    // the corner of the 100-pixel square.
    camera_->adjustSize();
    camera_->move(kPhotoSide - camera_->width(), kPhotoSide - camera_->height());
    column->addWidget(photoHolder_, 0, Qt::AlignHCenter);
    auto* photoActions = new QHBoxLayout();
    photoActions->setSpacing(6);
    photoActions->addStretch(1);
    changePhoto_ = new ProfileTextButton(
        QString(), QColor(kBrand),
        [this] {
            QCoro::Task<void> picking = pickImage(this);
            Q_UNUSED(picking);
        },
        body);
    changePhoto_->setObjectName(QStringLiteral("mobileProfileChangePhoto"));
    photoActions->addWidget(changePhoto_);
    dot_ = new QLabel(QStringLiteral("•"), body);
    photoActions->addWidget(dot_);
    remove_ = new ProfileTextButton(
        QString(), QColor(kRemoveRed),
        [this] {
            // Only a picked photo is dropped: the profile update cannot delete a stored one.
            picked_.clear();
            // onTextChanged refreshes only when hasChanges_ flips. With an edited name it stays
            // true, so it is the refresh inside showPhoto that hides this link and the dot.
            onTextChanged();
            showPhoto();
        },
        body);
    remove_->setObjectName(QStringLiteral("mobileProfileRemovePhoto"));
    photoActions->addWidget(remove_);
    photoActions->addStretch(1);
    column->addLayout(photoActions);

    name_ = labelledField(body, captions_, column, true);
    name_->setObjectName(QStringLiteral("mobileProfileName"));
    name_->setText(fields_.name);
    email_ = labelledField(body, captions_, column, false);
    email_->setObjectName(QStringLiteral("mobileProfileEmail"));
    email_->setText(fields_.email);
    phone_ = labelledField(body, captions_, column, false);
    phone_->setObjectName(QStringLiteral("mobileProfilePhone"));
    phone_->setText(fields_.phone);
    role_ = labelledField(body, captions_, column, false);
    role_->setObjectName(QStringLiteral("mobileProfileRole"));
    role_->setText(fields_.role);
    // Connected after the name has been filled in, so the initial text does not pass through the
    // change check.
    connect(name_, &CommonTextField::changed, this, [this] { onTextChanged(); });
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(20, 8, 20, 16);
    bar->setSpacing(12);
    bar->addStretch(1);
    discard_ = new ProfileTextButton(
        QString(), QColor(kRemoveRed), [this] { discardChanges(); }, this);
    discard_->setObjectName(QStringLiteral("mobileProfileDiscard"));
    bar->addWidget(discard_);
    save_ = new CommonButton(QString(), this);
    save_->setObjectName(QStringLiteral("mobileProfileSave"));
    save_->setButtonHeight(44);
    bar->addWidget(save_);
    outer->addLayout(bar);

    // refresh uses the photo links, the discard link and the save button, so it may be hooked up
    // only now that all of them exist.
    container_.listen(profileUpdateProvider, this, [this] { refresh(); });
    retranslate();
    showPhoto();
    refresh();
}

// Compares the text as typed: "Ann" changed to "Ann " counts as an edit, and typing back to "Ann"
// ends it unless a photo is picked. Controls are updated only when the answer changes, not on
// every key.
void MobileProfileEditSheet::onTextChanged() {
    // The e-mail, phone and role cannot change here: only the name and a picked photo count.
    const bool changes = name_->text() != fields_.name || !picked_.isEmpty();
    if (changes != hasChanges_) {
        hasChanges_ = changes;
        refresh();
    }
}

void MobileProfileEditSheet::refresh() {
    const bool loading = container_.read(profileUpdateProvider).state().isLoading;
    discard_->setVisible(hasChanges_);
    remove_->setVisible(!picked_.isEmpty());
    dot_->setVisible(!picked_.isEmpty());
    // Saving needs an edit and a sheet that is not already on its way out; loading is passed
    // separately, so the button can show the running request.
    bindSubmitButton(*save_, hasChanges_ && !closing_, loading,
                     [this] { return handleSubmit(this); });
}

// Swaps between the stored avatar and the picked photo. The picked file is decoded again on each
// call, at the pixel ratio of the current screen.
void MobileProfileEditSheet::showPhoto() {
    const bool picked = !picked_.isEmpty();
    if (picked) {
        pickedPhoto_->setPixmap(roundPicture(picked_, kPhotoSide, devicePixelRatioF()));
    }
    pickedPhoto_->setVisible(picked);
    storedPhoto_->setVisible(!picked);
    // Keeps the camera button above whichever picture is visible, as all three overlap.
    camera_->raise();
    refresh();
}

// The picker can stay open for longer than the sheet lives, so the pointer is checked after the
// wait in both the failure and the success path. Without a file nothing changes, and a photo
// picked earlier stays.
QCoro::Task<void> MobileProfileEditSheet::pickImage(QPointer<MobileProfileEditSheet> sheet) {
    std::optional<QString> file;
    try {
        QCoro::Task<std::optional<QString>> picking = ImagePickUtil::pickSingleImage();
        file = co_await picking;
    } catch (...) {
        devLogAs<MobileProfileEditSheet>(QStringLiteral("Error picking image: ") +
                                         exceptionText(std::current_exception()));
        if (sheet) {
            AppToast::show(mobileEditTextsOf(sheet).profile_failed_to_select_image(),
                           {.isError = true});
        }
        co_return;
    }
    if (!file || !sheet) {
        co_return;
    }
    sheet->picked_ = scaledForUpload(*file);
    sheet->onTextChanged();
    // Needed even when hasChanges_ was already true, since replacing one picked photo with another
    // flips nothing in onTextChanged.
    sheet->showPhoto();
}

// Returns true when the sheet may close: at once without edits, otherwise by the dialog's answer.
// The sheet is used only before the wait, so the coroutine can finish even if it is deleted
// meanwhile; callers must check their own pointer afterwards.
QCoro::Task<bool> MobileProfileEditSheet::askToLeave() {
    if (!hasChanges_) {
        co_return true;
    }
    const ProfileTexts& texts = mobileEditTextsOf(this);
    CommonConfirmDialogOptions options;
    options.title = texts.profile_discard_changes_title();
    options.message = texts.profile_discard_changes_message();
    options.confirmText = AppLocalizations::orEnglish(this).discard();
    options.cancelText = AppLocalizations::orEnglish(this).cancel();
    options.confirmBgColor = QColor(kDiscardRed);
    QCoro::Task<bool> asking = showCommonConfirmDialog(this, std::move(options));
    const bool discard = co_await asking;
    co_return discard;
}

QCoro::Task<void> MobileProfileEditSheet::requestClose() {
    // Taken before the wait, because `this` may no longer be valid once the dialog has been
    // answered.
    QPointer<MobileProfileEditSheet> self(this);
    QCoro::Task<bool> asking = askToLeave();
    const bool leave = co_await asking;
    if (leave && self) {
        Route::closeRouteOf(self);
    }
}

void MobileProfileEditSheet::discardChanges() {
    // The edits are dropped before the name is put back and the route closed. The change check
    // that setText may trigger then finds no difference, and askToLeave would answer true without
    // a dialog.
    picked_.clear();
    hasChanges_ = false;
    container_.read(profileUpdateProvider).reset();
    name_->setText(fields_.name);
    Route::closeRouteOf(this);
}

// Validates, sends and closes. Every early return and every failure leaves picked_ and hasChanges_
// as they are, so the user can correct the name or simply press save again.
QCoro::Task<void> MobileProfileEditSheet::handleSubmit(QPointer<MobileProfileEditSheet> sheet) {
    if (!sheet || !sheet->hasChanges_) {
        co_return;
    }
    const QString name = sheet->name_->text().trimmed();
    if (name.isEmpty()) {
        AppToast::show(mobileEditTextsOf(sheet).profile_name_cannot_be_empty(), {.isError = true});
        co_return;
    }
    ProviderContainer& container = sheet->container_;
    ProfileUpdateNotifier& notifier = container.read(profileUpdateProvider);
    // A picked photo travels together with the name in one upload; without one only the name is
    // sent, even if the trimmed text equals the stored name.
    QCoro::Task<std::optional<User>> saving = sheet->picked_.isEmpty()
                                                  ? notifier.updateProfile(name)
                                                  : notifier.uploadPhoto(sheet->picked_, name);
    const std::optional<User> user = co_await saving;
    if (!sheet) {
        co_return;
    }
    if (!user) {
        // The notifier is read afresh after the wait, so nothing depends on the earlier reference
        // still being the current one.
        ProfileUpdateNotifier& after = container.read(profileUpdateProvider);
        if (const std::optional<QString> error = after.state().error) {
            AppToast::show(
                AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(sheet), *error),
                {.isError = true});
            // The error has been shown and the state is shared, so it is cleared here rather than
            // left for the next reader.
            after.reset();
        }
        co_return;
    }
    AppToast::show(mobileEditTextsOf(sheet).profile_updated_successfully(), {.isSuccess = true});
    sheet->picked_.clear();
    sheet->hasChanges_ = false;
    // The sheet stays open for another 100 ms, and fields_.name still holds the old name, so
    // typing in that time would set hasChanges_ again. closing_ keeps the save button disabled
    // regardless.
    sheet->closing_ = true;
    sheet->refresh();
    // The callback runs while the sheet is still open and before the pause; the pointer is checked
    // again after the pause because the sheet may have been closed by then.
    if (sheet->onSaved_) {
        sheet->onSaved_();
    }
    QCoro::Task<void> pause = delay(container.timeSource(), 100);
    co_await pause;
    if (sheet) {
        Route::closeRouteOf(sheet);
    }
}

// Fills in all the texts that the constructor left empty, and runs again when the language
// changes.
void MobileProfileEditSheet::retranslate() {
    const ProfileTexts& texts = mobileEditTextsOf(this);
    const AppLocalizations& common = AppLocalizations::orEnglish(this);
    title_->setText(texts.profile_edit_profile());
    cross_->setAccessibleName(common.close());
    camera_->setAccessibleName(texts.profile_change_photo());
    changePhoto_->setText(texts.profile_change_photo());
    remove_->setText(texts.profile_remove_photo());
    // These arrays and captions_ run in parallel: name, e-mail, phone, role, the order of the
    // labelledField calls. A new field needs an entry at the same place in each, and a higher loop
    // count.
    const QString captions[] = {texts.profile_full_name(), texts.profile_email_address(),
                                texts.profile_phone_number(), texts.profile_role()};
    const QString hints[] = {texts.profile_enter_your_name(), texts.profile_enter_your_email(),
                             texts.profile_enter_your_phone(), texts.profile_enter_your_role()};
    CommonTextField* fields[] = {name_, email_, phone_, role_};
    for (int i = 0; i < 4; ++i) {
        captions_.at(i)->setText(captions[i]);
        fields[i]->setHintText(hints[i]);
        fields[i]->setAccessibleName(captions[i]);
    }
    discard_->setText(common.discard());
    save_->setText(texts.profile_save_changes());
}

void MobileProfileEditSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void showMobileProfileEditSheet(QWidget* context, ProviderContainer& container,
                                MobileProfileEditFields fields, std::function<void()> onSaved) {
    auto* sheet = new MobileProfileEditSheet(container, std::move(fields), std::move(onSaved));
    const double width =
        ScreenSizeUtil::isDesktopSize(context) ? 420.0 : ScreenSizeUtil::getScreenWidth(context);
    // The coroutine starts running at the call and goes on after its task object is dropped. Its
    // result is not needed, since a successful save is reported through onSaved.
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, {.sheetBorderRadius = 5});
    Q_UNUSED(shown);
    // Escape and the barrier ask first when there are edits to lose.
    if (Route* route = Route::of(sheet)) {
        // The guard is installed after the sheet has been opened, when its route can be looked up.
        // It captures a QPointer because the route may call it after the sheet is gone.
        QPointer<MobileProfileEditSheet> guarded(sheet);
        route->setAsyncPopGuard([guarded] { return leaveUnlessEdited(guarded); });
    }
}
