/*
 * Edits a member's name, photo and position against the state held by editMemberProfileProvider.
 * User actions call that notifier, and its state comes back through the listener into
 * applyState(), which updates the avatar, camera button, submit button and error toast. The name
 * is the exception: editName() writes it to both the field and the notifier. Permissions are read
 * once while the sheet is built and decide which controls exist, so the camera button and position
 * field may be null. The notifier is seeded with the member's current name and role after
 * construction, and submit() saves, reports and closes.
 */
#include "features/member/presentation/widgets/edit_member_profile_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/dialog_close_cross.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/images/image_decode.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/member/presentation/providers/edit_member_profile_notifier.h"
#include "features/member/presentation/widgets/edit_member_name_side_sheet.h"
#include "features/member/presentation/widgets/member_field_label.h"
#include "features/member/presentation/widgets/member_name_field.h"
#include "features/member/presentation/widgets/member_read_only_contact_fields.h"
#include "features/member/presentation/widgets/member_sheet_footer.h"
#include "features/role_permission/presentation/offered/position_typeahead.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/member_texts.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kEditMemberAvatarSize = 150;
// QRgb is laid out as alpha, red, green, blue, so the leading FF makes this fully opaque.
constexpr QRgb kEditMemberInitialsBg = 0xFF2437E0;

// The 150 px avatar: the picked photo over the saved avatar, a veil with a spinner while the
// photo uploads.
class EditMemberAvatar : public QWidget {
public:
    EditMemberAvatar(ProviderContainer& container, const CompanyMember& member, QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("editMemberAvatar"));
        setFixedSize(kEditMemberAvatarSize, kEditMemberAvatarSize);
        saved_ = new CommonCachedAvatar(container, member.profile.value_or(QString()),
                                        kEditMemberAvatarSize / 2.0, member.initials(), this);
        saved_->setBackgroundColor(QColor::fromRgba(kEditMemberInitialsBg));
        saved_->setTextColor(Qt::white);
        saved_->setGeometry(rect());
        spinner_ = new AppLoadingIndicator(28, 3, Qt::white, this);
        // Centres the 28 px spinner: (150 - 28) / 2 puts its left and top edges at 61.
        spinner_->setGeometry((kEditMemberAvatarSize - 28) / 2, (kEditMemberAvatarSize - 28) / 2,
                              28, 28);
        spinner_->hide();
    }

    // Decodes only when the path changes, since state updates for other reasons arrive here too.
    // The path is remembered even when reading fails, so a bad file is not retried on each update.
    // An empty path drops the preview and brings the saved avatar back.
    void apply(const std::optional<QString>& previewPath, bool uploading) {
        if (previewPath != shownPath_) {
            shownPath_ = previewPath;
            preview_ = QImage();
            if (previewPath) {
                QImageReader reader(*previewPath);
                // Applies the orientation stored in the photo, without which some camera pictures
                // would appear turned.
                reader.setAutoTransform(true);
                const int side = int(std::lround(kEditMemberAvatarSize * devicePixelRatioF()));
                if (reader.size().isValid()) {
                    // Scales while decoding, so a large photo is not kept at full size. At a pixel
                    // ratio of 1.5 the side is 225, and a 4000 x 3000 photo becomes 300 x 225: the
                    // shorter edge fills the circle and the longer one overflows. The square
                    // target keeps this true after a quarter turn.
                    reader.setScaledSize(
                        reader.size().scaled(side, side, Qt::KeepAspectRatioByExpanding));
                }
                preview_ = reader.read();
            }
        }
        uploading_ = uploading;
        // Child widgets paint above their parent, so the saved avatar has to be hidden for the
        // preview drawn in paintEvent() to be seen. A photo that could not be decoded leaves
        // preview_ null and the saved avatar visible.
        saved_->setVisible(preview_.isNull());
        spinner_->setVisible(uploading_);
        spinner_->raise();
        update();
    }
    bool showsPreview() const { return !preview_.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        if (!preview_.isNull()) {
            painter.save();
            // The clip turns the square picture into a disc; save and restore keep it from
            // reaching later drawing.
            painter.setClipPath(circle);
            paintImageFitted(painter, QRectF(rect()), preview_, CommonSvgFit::cover);
            painter.restore();
        }
    }

private:
    CommonCachedAvatar* saved_ = nullptr;
    AppLoadingIndicator* spinner_ = nullptr;
    std::optional<QString> shownPath_;
    QImage preview_;
    bool uploading_ = false;
};

// The veil drawn over the avatar while a photo uploads.
class EditMemberAvatarVeil : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // An opacity of 0.35 gives an alpha of int(89.25), which is 89 out of 255.
        painter.setBrush(QColor(0, 0, 0, int(0.35 * 255)));
        painter.drawEllipse(QRectF(rect()));
    }
};

} // namespace

EditMemberProfileSideSheet::EditMemberProfileSideSheet(ProviderContainer& container,
                                                       CompanyMember member,
                                                       std::function<void()> onSaved,
                                                       QWidget* parent)
    : QWidget(parent), container_(container), member_(std::move(member)),
      onSaved_(std::move(onSaved)) {
    setObjectName(QStringLiteral("editMemberProfileSideSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // A snapshot: a permission that changes while the sheet is open does not add or remove
    // controls.
    const QSet<QString> permissions = container_.read(currentPermissionsProvider);
    const bool canEditProfile = permissions.contains(QStringLiteral("edit_member_profile"));
    const bool canAssignRole = permissions.contains(QStringLiteral("user_role_assign"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto* header = new QHBoxLayout();
    auto* title = new QLabel(texts.memberTexts().member_edit_profile(), this);
    title->setObjectName(QStringLiteral("editMemberProfileTitle"));
    applyTextStyle(title, appTextTheme(title).sheetTitleBold);
    header->addWidget(title, 1);
    CommonInkWell* cross = makeDialogCloseCross(this);
    cross->setObjectName(QStringLiteral("editMemberProfileClose"));
    cross->setOnTap([this] { close(); });
    header->addWidget(cross);
    layout->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(16);

    auto* avatarBox = new QWidget(body);
    avatarBox->setFixedSize(kEditMemberAvatarSize, kEditMemberAvatarSize);
    auto* avatar = new EditMemberAvatar(container_, member_, avatarBox);
    avatar_ = avatar;
    auto* veil = new EditMemberAvatarVeil(avatarBox);
    veil->setObjectName(QStringLiteral("editMemberAvatarVeil"));
    veil->setGeometry(0, 0, kEditMemberAvatarSize, kEditMemberAvatarSize);
    // Lets mouse events pass to the widgets below, because the veil covers the whole avatar box.
    veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    veil->hide();
    // Without this permission camera_ stays null, and applyState() skips it.
    if (canEditProfile) {
        auto* camera =
            new InkIconButton(QStringLiteral("assets/svgs/camera_plus_icon.svg"), avatarBox);
        camera->setObjectName(QStringLiteral("editMemberCamera"));
        camera->setCircular(true);
        camera->setIconSize(16);
        camera->setBoxSize(QSizeF(30, 30));
        // Starts at 150 - 34 = 116 and ends at 146, leaving 4 px to the right and bottom edges.
        camera->setGeometry(kEditMemberAvatarSize - 34, kEditMemberAvatarSize - 34, 30, 30);
        camera->setCursor(Qt::PointingHandCursor);
        camera->setOnTap([this] {
            // The state is read at the moment of the tap, so a second pick cannot start while an
            // upload is running.
            if (container_.read(editMemberProfileProvider).state().isUploadingPhoto) {
                return;
            }
            // A QCoro task starts at once and runs on after its handle is dropped, so nothing has
            // to await it here.
            QCoro::Task<void> picking =
                container_.read(editMemberProfileProvider)
                    .pickAndUploadPhoto(AppLocalizations::orEnglish(this).failed_to_select_image(),
                                        member_.id);
            Q_UNUSED(picking);
        });
        camera_ = camera;
    }
    column->addWidget(avatarBox, 0, Qt::AlignHCenter);

    // Stays empty without the edit permission, which leaves the name field with no tap action.
    std::function<void()> onTap;
    if (canEditProfile) {
        onTap = [this] {
            QCoro::Task<void> editing = editName();
            Q_UNUSED(editing);
        };
    }
    name_ = new MemberNameField(member_.name, canEditProfile, onTap, {}, body);
    column->addWidget(name_);
    if (MemberReadOnlyContactFields::hasContactData(member_)) {
        column->addWidget(new MemberReadOnlyContactFields(member_, body));
    }
    if (canAssignRole) {
        column->addWidget(
            new MemberFieldLabel(texts.ticketTemplateTexts().ticket_template_position(), body));
        PositionTypeaheadOptions options;
        // Clearing the text also clears the staged role; otherwise an emptied field would still
        // leave the earlier role selected.
        options.onCleared = [this] {
            container_.read(editMemberProfileProvider).clearSelectedRole();
        };
        position_ = new PositionTypeahead(
            container_,
            [this](const QString& roleId) {
                container_.read(editMemberProfileProvider).selectRole(roleId);
            },
            options, body, &container_.timeSource());
        position_->setObjectName(QStringLiteral("editMemberPosition"));
        // Shows the current role's name only; its id reaches the notifier through seed() below.
        if (member_.role) {
            position_->controller()->setText(member_.role->name);
        }
        column->addWidget(position_);
    }
    column->addStretch();
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
    footer_ = new MemberSheetFooter(texts.update(), this);
    layout->addWidget(footer_);

    container_.listen(editMemberProfileProvider, this,
                      [this, veil](const EditMemberProfileState& state) {
                          veil->setVisible(state.isUploadingPhoto);
                          // The camera button was created after the veil and would otherwise lie
                          // above it.
                          veil->raise();
                          applyState(state);
                      });
    // Sets up the controls from the present state, without waiting for the first notification.
    applyState(container_.read(editMemberProfileProvider).state());
    // Seeding waits for the event loop, so the notifier's state is not changed while the sheet is
    // still being constructed. A member without a role seeds an empty one.
    QTimer::singleShot(0, this, [this] {
        container_.read(editMemberProfileProvider)
            .seed(member_.name,
                  member_.role ? std::optional<QString>(member_.role->id) : std::nullopt);
    });
}

EditMemberProfileSideSheet::~EditMemberProfileSideSheet() = default;

// Also used for the name sheet, so it opens at the same width as this one.
double EditMemberProfileSideSheet::resolveWidth(const QWidget* context) {
    return ScreenSizeUtil::isDesktopSize(context) ? 420.0 : double(context->window()->width());
}

void EditMemberProfileSideSheet::applyState(const EditMemberProfileState& state) {
    // The cast holds because the constructor stores nothing but an EditMemberAvatar here; the
    // header can only name it as QWidget, as the type is local to this file.
    static_cast<EditMemberAvatar*>(avatar_)->apply(state.previewPath, state.isUploadingPhoto);
    if (camera_) {
        camera_->setEnabled(!state.isUploadingPhoto);
        // The effect is created on the first pass and reused later. The button owns it once it is
        // set.
        auto* dim = qobject_cast<QGraphicsOpacityEffect*>(camera_->graphicsEffect());
        if (!dim) {
            dim = new QGraphicsOpacityEffect(camera_);
            camera_->setGraphicsEffect(dim);
        }
        dim->setOpacity(state.isUploadingPhoto ? 0.4 : 1.0);
    }
    // Bound again on each state, so the button follows both canSubmit() and the loading flag.
    bindSubmitButton(*footer_->button(), state.canSubmit(), state.isLoading,
                     [this] { return submit(); });
    // The error is recorded before clearError(), so an update triggered by that call cannot show
    // the same toast again. The return leaves previousError_ as such an update set it, rather than
    // writing this older state's error over it. Once the state holds no error, previousError_
    // empties and the same message can be shown again later.
    if (state.error && state.error != previousError_) {
        previousError_ = state.error;
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *state.error),
            {.isError = true});
        container_.read(editMemberProfileProvider).clearError();
        return;
    }
    previousError_ = state.error;
}

// Starts from the staged name, not the saved one. After "Ann" was staged as "Anna", the name sheet
// opens with "Anna" and compares new input against that.
QCoro::Task<void> EditMemberProfileSideSheet::editName() {
    QPointer<EditMemberProfileSideSheet> self(this);
    const QString staged = container_.read(editMemberProfileProvider).state().name;
    QCoro::Task<std::optional<QString>> asking =
        EditMemberNameSideSheet::show(this, staged, member_, resolveWidth(this));
    const std::optional<QString> name = co_await asking;
    // The sheet may have been destroyed during the await, so self is tested before any member is
    // touched. No name means the name sheet was closed without applying.
    if (!name || !self) {
        co_return;
    }
    // The field is written by hand because applyState() does not copy the name from the state.
    name_->field()->setText(*name);
    container_.read(editMemberProfileProvider).stageName(*name);
}

// On failure the sheet stays open with its staged changes, and an error put in the state is shown
// by applyState(). On success onSaved_ runs before the sheet closes.
QCoro::Task<void> EditMemberProfileSideSheet::submit() {
    QPointer<EditMemberProfileSideSheet> self(this);
    QCoro::Task<bool> saving = container_.read(editMemberProfileProvider).submit(member_.id);
    const bool saved = co_await saving;
    if (!saved || !self) {
        co_return;
    }
    AppToast::show(AppLocalizations::orEnglish(this).memberTexts().member_profile_updated(),
                   {.isSuccess = true});
    if (onSaved_) {
        onSaved_();
    }
    self->close();
}

// Hides QWidget::close(): it pops the route with no result instead of closing the widget, and does
// nothing without a navigator.
void EditMemberProfileSideSheet::close() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

QCoro::Task<void> EditMemberProfileSideSheet::show(QWidget* context, ProviderContainer& container,
                                                   CompanyMember member,
                                                   std::function<void()> onSaved) {
    // The context is used only before the await, to open the sheet and work out its width.
    auto* sheet = new EditMemberProfileSideSheet(container, std::move(member), std::move(onSaved));
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, resolveWidth(context), {.sheetBorderRadius = 5});
    co_await shown;
}
