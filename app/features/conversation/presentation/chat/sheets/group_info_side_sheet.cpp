/*
 * Builds the side sheet for a group: a banner with picture, name and action buttons, a member
 * search field and a row of tabs. Tab pages are created on first visit and then kept. The group's
 * name and picture come from a notifier seeded with the caller's values, and listeners on it and
 * on the permission and confidentiality providers bring the header, buttons and toasts up to date.
 * Renaming, confidentiality activation and picture upload are started without being awaited, and
 * an upload's outcome comes back through the notifier's state.
 */
#include "features/conversation/presentation/chat/sheets/group_info_side_sheet.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "core/logging/dev_log.h"
#include "features/conversation/presentation/chat/providers/group_info_notifier.h"
#include "features/conversation/presentation/chat/sheets/confidentiality_activation_side_sheet.h"
#include "features/conversation/presentation/chat/sheets/group_info_side_sheet_parts.h"
#include "features/conversation/presentation/chat/sheets/rename_group_side_sheet.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/file_upload/domain/services/image_picker.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/offered/add_bot_tab.h"
#include "features/member/presentation/offered/add_member_tab.h"
#include "features/member/presentation/offered/ban_member_tab.h"
#include "features/member/presentation/offered/members_tab.h"
#include "features/member/presentation/offered/pending_member_tab.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/member_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/common/full_file_url.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// These are kinds of tab, not positions. The position comes from the index in kinds_, which leaves
// one kind out for a base conversation.
enum GroupInfoTab { kGroupMembers, kGroupAddMembers, kGroupAddBot, kGroupRemoved, kGroupPending };
constexpr int kGroupPickQuality = 80;
constexpr int kGroupPickMaxSide = 1024;

} // namespace

GroupInfoBanner::GroupInfoBanner(ProviderContainer& container, QString letter, QWidget* parent)
    : QWidget(parent), container_(container), letter_(std::move(letter)) {
    setObjectName(QStringLiteral("groupInfoBanner"));
    setFixedHeight(bannerHeight);
}

// Null and empty both mean no picture, and the letter is then painted.
void GroupInfoBanner::setPicture(const std::optional<QString>& picture) {
    // A server value is an address or a path below the content server: never a local file.
    const QString url = picture && !picture->isEmpty() ? resolveFullFileUrl(*picture) : QString();
    // The sheet calls this on each change of the group's state, for instance when an upload
    // starts, so an unchanged address must not throw away the loaded image. The second test makes
    // sure an image exists exactly when there is an address.
    if (url == url_ && (image_ != nullptr) == !url.isEmpty()) {
        return;
    }
    url_ = url;
    delete image_;
    image_ = nullptr;
    if (!url_.isEmpty()) {
        image_ = new CommonCachedImage(container_, url_, this);
        image_->setObjectName(QStringLiteral("groupInfoBannerImage"));
        image_->setFit(CommonSvgFit::cover);
        image_->setHeight(bannerHeight);
        image_->setGeometry(rect());
        // The image is created after the shade, so it would cover the name and buttons if it were
        // not moved to the bottom. A child added to a visible parent also stays hidden until
        // show() is called.
        image_->lower();
        image_->show();
    }
    update();
}

// The image is not in the banner's layout, which holds only the shade, so its size has to follow
// by hand.
void GroupInfoBanner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (image_) {
        image_->setGeometry(rect());
    }
}

// Paints only the replacement for a missing picture; otherwise the image child fills the whole
// area.
void GroupInfoBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!image_) {
        const AppSemanticColors& colors = appColors(this);
        QLinearGradient light(0, 0, 0, bannerHeight);
        light.setColorAt(0, colors.brandTintBg);
        light.setColorAt(1, colors.brandTintStrongBg);
        painter.fillRect(rect(), light);
        QFont font = painter.font();
        font.setPixelSize(AppTextScale::scaled(96));
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(colors.accent);
        // The area is cut by 40 at the bottom, which moves the centred letter up by 20 and away
        // from the shade. An empty letter gives "?".
        painter.drawText(rect().adjusted(0, 0, 0, -40), Qt::AlignCenter,
                         letter_.isEmpty() ? QStringLiteral("?") : letter_);
    }
}

namespace {

// The darkening along the banner's bottom edge, under the name and buttons.
class GroupInfoBannerShade : public QWidget {
public:
    explicit GroupInfoBannerShade(QWidget* parent) : QWidget(parent) {
        // The name and the action buttons are children of the shade. If this attribute were on, Qt
        // would withhold mouse events from them too.
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        // Runs from fully clear to black at 150 of 255, about 59 percent, so white text stays
        // readable on a bright picture.
        shade.setColorAt(1, QColor(0, 0, 0, 150));
        painter.fillRect(rect(), shade);
    }
};

} // namespace

// The order matters: the layouts, name label and banner are built first, because the state and
// header updates at the end write into them. The container is held by reference and has to outlive
// the sheet.
GroupInfoSideSheet::GroupInfoSideSheet(ProviderContainer& container, Args args, QWidget* parent)
    : QWidget(parent), container_(container), args_(std::move(args)) {
    setObjectName(QStringLiteral("groupInfoSideSheet"));
    // The callback does nothing; the subscription itself is the point. It keeps this
    // conversation's search state in use while the sheet lives, as the search field only reaches
    // for it when its text changes.
    searchHold_ = container_.listen(memberSheetSearchProvider(args_.slug),
                                    [](const MemberSheetSearchState&) {});
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("groupInfoHeader"));
    headerRow_ = new QHBoxLayout(header);
    headerRow_->setContentsMargins(8, 8, 12, 8);
    auto* back = new CommonInkWell(
        new CommonSvg(QStringLiteral("assets/svgs/chevron_left_icon.svg"), 20, 20, QColor(),
                      header),
        [this] {
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        },
        header);
    back->setObjectName(QStringLiteral("groupInfoBack"));
    back->setPadding(QMargins(6, 6, 6, 6));
    back->setBorderRadius(16);
    headerRow_->addWidget(back);
    auto* title = new QLabel(texts.memberTexts().group_info_header(), header);
    title->setObjectName(QStringLiteral("groupInfoTitle"));
    applyTextStyle(title, appTextTheme(title).sheetTitle);
    headerRow_->addWidget(title, 1);
    column->addWidget(header);

    banner_ = new GroupInfoBanner(container_, args_.avatarLetter, this);
    auto* shade = new GroupInfoBannerShade(banner_);
    shade->setObjectName(QStringLiteral("groupInfoBannerShade"));
    auto* bottom = new QHBoxLayout(shade);
    bottom->setContentsMargins(16, 24, 16, 12);
    bottom->setSpacing(8);
    name_ = new ElidedLabel(QString(), shade);
    name_->setObjectName(QStringLiteral("groupInfoName"));
    applyTextStyle(name_, appTextTheme(name_).sheetHeadlineSemiBold);
    // The label sits on the dark shade, so its colour is fixed to white and does not follow the
    // theme.
    QPalette white = name_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    name_->setPalette(white);
    bottom->addWidget(name_, 1);
    actions_ = new QHBoxLayout();
    actions_->setSpacing(4);
    bottom->addLayout(actions_);
    auto* bannerLayout = new QVBoxLayout(banner_);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the free height and pushes the shade to the banner's lower edge.
    bannerLayout->addStretch(1);
    shade->setFixedHeight(80);
    bannerLayout->addWidget(shade);
    column->addWidget(banner_);

    search_ = new CommonSearchField(this);
    search_->setObjectName(QStringLiteral("groupInfoSearch"));
    search_->setHintText(texts.search_member());
    search_->setOnChanged([this](const QString& text) {
        container_.read(memberSheetSearchProvider(args_.slug)).setQuery(text);
    });
    auto* searchBox = new QWidget(this);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(16, 10, 16, 4);
    searchRow->addWidget(search_);
    column->addWidget(searchBox);

    QStringList labels;
    // Maps a tab's position to its kind. A base conversation has no tab for adding members, so
    // position 1 is kGroupAddBot there and kGroupAddMembers elsewhere. Labels, controller length
    // and pages are all derived from this list and must stay in its order.
    kinds_ = {kGroupMembers};
    if (!args_.isBaseConversation) {
        kinds_.append(kGroupAddMembers);
    }
    kinds_ << kGroupAddBot << kGroupRemoved << kGroupPending;
    for (int kind : std::as_const(kinds_)) {
        switch (kind) {
        case kGroupMembers:
            labels.append(texts.memberTexts().members_tab_members());
            break;
        case kGroupAddMembers:
            labels.append(texts.memberTexts().members_tab_add());
            break;
        case kGroupAddBot:
            labels.append(texts.memberTexts().members_tab_add_bot());
            break;
        case kGroupRemoved:
            labels.append(texts.memberTexts().members_tab_removed());
            break;
        default:
            labels.append(texts.memberTexts().members_tab_pending());
            break;
        }
    }
    controller_ = new TabController(int(kinds_.size()), 0, this);
    CommonTabBarOptions options;
    // Five tabs scroll from the start; four share the width.
    options.isScrollable = kinds_.size() == 5;
    options.tabAlignment = options.isScrollable ? TabAlignment::start : TabAlignment::fill;
    tabBar_ = new CommonTabBar(controller_, labels, options, this);
    tabBar_->setObjectName(QStringLiteral("groupInfoTabs"));
    column->addWidget(tabBar_);
    pages_ = new QStackedWidget(this);
    // Runs parallel to kinds_; a null entry means the page has not been built yet.
    built_.fill(nullptr, kinds_.size());
    for (qsizetype i = 0; i < kinds_.size(); ++i) {
        // Empty placeholders give the stack its full length at once, so a tab's position is also
        // its page's position from the start.
        pages_->addWidget(new QWidget(pages_));
    }
    column->addWidget(pages_, 1);
    // Goes through page(), which builds the tab on its first visit, so tabs that are never opened
    // are never constructed.
    connect(controller_, &TabController::indexChanged, this,
            [this](int index) { pages_->setCurrentWidget(page(index)); });
    pages_->setCurrentWidget(page(0));

    GroupInfoNotifier& info = container_.read(groupInfoProvider(args_.slug));
    // Seeds the notifier with the values the caller already had, before its state is read below.
    info.initialize(args_.name, args_.photo);
    const GroupInfoState& initial = info.state();
    // Remembers the outcome of an upload that ended before the sheet opened. Without this the
    // first applyState() would show its toast again.
    lastPhotoSuccess_ = initial.lastPhotoUploadSuccess;
    lastPhotoError_ = initial.photoError;
    stateHold_ = container_.listen(groupInfoProvider(args_.slug),
                                   [this](const GroupInfoState& state) { applyState(state); });
    // The listener was added after initialize(), so the state set by then is applied by hand.
    applyState(initial);
    container_.listen(isConversationConfidentialProvider(args_.slug), this,
                      [this](bool) { refreshHeaderControl(); });
    container_.listen(canEditConversationProvider(args_.slug), this, [this](bool) {
        refreshHeaderControl();
        refreshEditing();
    });
    // Sets up the buttons for the current values, since the two listeners above are there for
    // later changes.
    refreshHeaderControl();
    refreshEditing();
}

GroupInfoSideSheet::~GroupInfoSideSheet() = default;

// The whole name, not the shortened text on screen; the rename sheet starts from it.
QString GroupInfoSideSheet::shownName() const {
    return name_->fullText();
}

// Builds a page on first request and returns the same widget from then on. An index outside the
// tabs gives null.
QWidget* GroupInfoSideSheet::page(int index) {
    if (index < 0 || index >= kinds_.size()) {
        return nullptr;
    }
    if (!built_[index]) {
        QWidget* placeholder = pages_->widget(index);
        QWidget* built = buildPage(kinds_[index]);
        // Inserting first moves the placeholder to index + 1, and removing it then closes the gap,
        // so the pages behind keep their positions. removeWidget() does not delete the widget,
        // hence the separate deleteLater().
        pages_->insertWidget(index, built);
        pages_->removeWidget(placeholder);
        placeholder->deleteLater();
        built_[index] = built;
    }
    return built_[index];
}

// The pages are created without a parent, and the stack takes them over when page() inserts them.
QWidget* GroupInfoSideSheet::buildPage(int kind) {
    switch (kind) {
    case kGroupMembers:
        return new MembersTab(container_, args_.slug, args_.isBaseConversation,
                              args_.isExternalEnabled);
    case kGroupAddMembers: {
        // The tab may call back after the sheet is gone, so the callback holds a guarded pointer
        // instead of a plain `this`.
        QPointer<GroupInfoSideSheet> self(this);
        return new AddMemberTab(container_, args_.slug, args_.isExternalEnabled, [self] {
            if (self) {
                if (Navigator* navigator = Navigator::of(self)) {
                    navigator->pop();
                }
            }
        });
    }
    case kGroupAddBot:
        return new AddBotTab(container_, args_.slug);
    case kGroupRemoved:
        return new BanMemberTab(container_, args_.slug);
    default:
        return new PendingMemberTab(container_, args_.slug, args_.isExternalEnabled);
    }
}

// A QCoro task starts running when it is called and goes on after its handle is dropped, so the
// sheet opens although nothing awaits it.
void GroupInfoSideSheet::openActivation() {
    QCoro::Task<void> showing =
        ConfidentialityActivationSideSheet::show(this, container_, args_.slug);
    Q_UNUSED(showing);
}

// Replaces the control at the end of the header row. A confidential conversation shows the pill,
// whoever looks at it; otherwise the padlock appears only for those who may edit, and for others
// the place stays empty. Both controls open the same activation sheet.
void GroupInfoSideSheet::refreshHeaderControl() {
    delete pill_;
    delete padlock_;
    if (container_.read(isConversationConfidentialProvider(args_.slug))) {
        pill_ = new SecretPill([this] { openActivation(); }, this);
        headerRow_->addWidget(pill_);
    } else if (container_.read(canEditConversationProvider(args_.slug))) {
        auto* padlock = new CommonInkWell(
            new CommonSvg(QStringLiteral("assets/svgs/lock_open_icon.svg"), 20, 20,
                          appColors(this).accent, nullptr),
            [this] { openActivation(); }, this);
        padlock->setObjectName(QStringLiteral("groupInfoPadlock"));
        padlock->setPadding(QMargins(6, 6, 6, 6));
        padlock->setBorderRadius(16);
        padlock->setCursor(Qt::PointingHandCursor);
        padlock->setAccessibleName(
            AppLocalizations::orEnglish(this).memberTexts().confidentiality_activate_label());
        padlock_ = padlock;
        headerRow_->addWidget(padlock);
    }
}

// Adds or removes a button only when its condition has changed, so repeated calls leave existing
// buttons alone. Both need the edit permission, and renaming is also withheld for a base
// conversation, where only the camera can appear.
void GroupInfoSideSheet::refreshEditing() {
    const bool canEdit = container_.read(canEditConversationProvider(args_.slug));
    const bool wantsEdit = canEdit && !args_.isBaseConversation;
    if (wantsEdit && !edit_) {
        edit_ = new CircleActionButton(QStringLiteral("assets/svgs/edit.svg"), [this] {
            QCoro::Task<void> renaming =
                RenameGroupSideSheet::show(this, container_, args_.slug, shownName());
            Q_UNUSED(renaming);
        });
        edit_->setObjectName(QStringLiteral("groupInfoEdit"));
        edit_->setAccessibleName(
            AppLocalizations::orEnglish(this).memberTexts().group_name_label());
        edit_->setToolTip(edit_->accessibleName());
        // Inserted at the front, so the edit button stays left of the camera even when the camera
        // was there first.
        actions_->insertWidget(0, edit_);
    } else if (!wantsEdit && edit_) {
        delete edit_;
    }
    if (canEdit && !camera_) {
        camera_ =
            new CircleActionButton(QStringLiteral("assets/svgs/camera_plus_icon.svg"), [this] {
                QCoro::Task<void> picking = changePicture();
                Q_UNUSED(picking);
            });
        camera_->setObjectName(QStringLiteral("groupInfoCamera"));
        camera_->setAccessibleName(
            AppLocalizations::orEnglish(this).memberTexts().group_photo_change());
        camera_->setToolTip(camera_->accessibleName());
        // applyState() can mark only a button that exists. One created in the middle of an upload
        // has to take the busy state from the notifier here.
        camera_->setBusy(container_.read(groupInfoProvider(args_.slug)).state().isUploadingPhoto);
        actions_->addWidget(camera_);
    } else if (!canEdit && camera_) {
        delete camera_;
    }
}

// Runs for each change of the group's state. Values the notifier does not have fall back to those
// the sheet was opened with.
void GroupInfoSideSheet::applyState(const GroupInfoState& state) {
    name_->setFullText(state.currentName.value_or(args_.name));
    banner_->setPicture(state.currentPhotoUrl ? state.currentPhotoUrl : args_.photo);
    if (camera_) {
        camera_->setBusy(state.isUploadingPhoto);
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Compared with the previous state, so an error is reported once: going from none to an error
    // shows a toast, a further change with the same error shows none, and the same error after a
    // cleared one shows it again.
    if (state.photoError && state.photoError != lastPhotoError_) {
        AppToast::show(
            texts.memberTexts().group_photo_update_failed(),
            {.isError = true,
             .subtitle = AppLocalizationsExt::resolve_api_error(texts, *state.photoError)});
    }
    // Reacts to the step from false to true, so a second success is announced only if the flag was
    // reset in between.
    if (state.lastPhotoUploadSuccess && !lastPhotoSuccess_) {
        AppToast::show(texts.memberTexts().group_photo_updated(), {.isSuccess = true});
    }
    // Updated last, because both comparisons above need the previous values.
    lastPhotoError_ = state.photoError;
    lastPhotoSuccess_ = state.lastPhotoUploadSuccess;
}

// Picks an image and starts its upload. A call during a running upload ends at once, whatever the
// button's own state.
QCoro::Task<void> GroupInfoSideSheet::changePicture() {
    if (container_.read(groupInfoProvider(args_.slug)).state().isUploadingPhoto) {
        co_return;
    }
    QPointer<GroupInfoSideSheet> self(this);
    // This copy of the shared pointer keeps the picker alive while the coroutine waits for the
    // user.
    std::shared_ptr<ImagePicker> picker = container_.read(imagePickerProvider);
    std::optional<PickedImage> picked;
    bool failed = false;
    try {
        QCoro::Task<std::optional<PickedImage>> picking = picker->pickImage(
            ImagePicker::Source::gallery, kGroupPickQuality, kGroupPickMaxSide, kGroupPickMaxSide);
        picked = co_await picking;
    } catch (const std::exception&) {
        devLog(QStringLiteral("GroupInfoSideSheet: image pick failed"),
               QStringLiteral("GroupInfoSideSheet"));
        // Only noted here. The toast needs the widget, and whether that still exists is checked
        // after the try block.
        failed = true;
    }
    // `this` may be used again only after this check, as the sheet can be closed while the picker
    // is open.
    if (!self) {
        co_return;
    }
    if (failed) {
        AppToast::show(AppLocalizations::orEnglish(this).failed_to_select_image(),
                       {.isError = true});
        co_return;
    }
    // The pick ended without an image and without an error, so there is nothing to report.
    if (!picked) {
        co_return;
    }
    // The sheet reports the outcome through its listeners.
    QCoro::Task<Result<UploadedFile>> uploading =
        container_.read(groupInfoProvider(args_.slug))
            .uploadPhoto(picked->path, args_.conversationId);
    Q_UNUSED(uploading);
}

// Opens the sheet on the right in both layouts, with the fixed desktop width or, on smaller
// screens, the full screen width. The task ends when the sheet's own task does, and the route's
// result is ignored.
QCoro::Task<void> GroupInfoSideSheet::show(QWidget* context, ProviderContainer& container,
                                           Args args) {
    auto* sheet = new GroupInfoSideSheet(container, std::move(args));
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? desktopWidth
                             : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    co_await shown;
}
