/*
 * Builds the mobile chat composer: mention pickers, a row of file chips, a link preview, a text
 * field that can expand, and an action row with camera, attach, send and stop. State lives partly
 * in the widget and partly in notifiers reached through the container, keyed by the mobile scope
 * and the conversation slug; listeners on those notifiers redraw the chips, pickers and buttons.
 * Picked files, photos and handed-over images meet in queuePrepared, which downscales, checks the
 * size and adds them to the shared upload list. Sending reads the text and the completed uploads,
 * hands them to the host and then resets everything. Host callbacks and awaited work can outlive
 * the composer, so such code holds a QPointer to it and tests that before touching members again.
 */
#include "features/conversation/presentation/offered/message_input_widget_mobile.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/image_cache_provider.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"
#include "features/ai_mention/presentation/offered/keyword_mention_suggestion_overlay.h"
#include "features/conversation/presentation/providers/chat_draft_notifier.h"
#include "features/conversation/presentation/providers/compose_link_preview_notifier.h"
#include "features/conversation/presentation/providers/composer_image_handoff_notifier.h"
#include "features/conversation/presentation/providers/mention_input_notifier.h"
#include "features/conversation/presentation/widgets/composer/compose_link_preview.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "features/conversation/presentation/widgets/composer/stop_button.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"
#include "features/file_upload/domain/usecases/pick_media_use_cases.h"
#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/format/util_file_size_formatter.h"
#include "utils/image/camera_capture_launcher.h"
#include "utils/image/image_downscale_util.h"

#include "framework/state/provider_container.h"

#include <QEasingCurve>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// Each value carries an explicit FF alpha byte, because QColor::fromRgba reads it; with 00 there
// the colour would be invisible.
constexpr QRgb kMobileBrand = 0xFF1D2AA6;
constexpr QRgb kMobilePanelLight = 0xFFF0F3FF;
constexpr QRgb kMobileRowLight = 0xFF979DD6;
constexpr QRgb kMobileHint = 0xFFBCBCBC;
constexpr QRgb kMobileDone = 0xFF4CAF50;
constexpr QRgb kMobileChipBorder = 0xFF2E3192;

// Dark themes get white at alpha 216, which is 255 * 0.85 cut to an integer; light themes get the
// fixed row tint.
QColor mobileRowColour(const QWidget* context) {
    return ThemeController::themeOf(context).isDark() ? QColor(255, 255, 255, int(255 * 0.85))
                                                      : QColor::fromRgba(kMobileRowLight);
}

// Text changes, listeners and choices all build their picker key here, so they reach the same
// notifier. A key built differently elsewhere would open a picker that this composer never shows.
MentionPickerKey mobilePickerKey(const ComposerKey& key) {
    return MentionPickerKey{key.scope, key.slug};
}

// Takes what follows the last slash: "/tmp/a/photo.jpg" gives "photo.jpg". A path without a slash
// comes back whole, and one ending in a slash gives an empty name.
QString mobileDisplayName(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

// Returns the lower-cased text after the last dot, without the dot: "Report.Final.PDF" gives
// "pdf". No dot, or a dot at the very end, gives an empty string, so lists compared with this must
// hold lower-case entries.
QString mobileExtensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// An action control: an SVG centred in a 32 × 32 area, faded while it has no action.
InkIconButton* mobileActionIcon(const QString& icon, int size, QWidget* parent) {
    auto* button = new InkIconButton(icon, parent);
    button->setIconSize(size);
    button->setBoxSize(QSizeF(32, 32));
    button->setCircular(true);
    return button;
}

// Reuses the opacity effect once it is installed, so repeated refreshes only change a number. The
// widget owns the effect; an effect of another kind would be replaced, and Qt deletes the one
// replaced.
void setMobileFaded(QWidget* widget, bool faded) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(faded ? MessageInputWidgetMobile::kDisabledOpacity : 1.0);
}

// The bordered box of the field row.
class MobileFieldBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        p.setPen(QPen(theme.dividerColor, 1));
        p.setBrush(theme.colorScheme.surface);
        // Half a pixel of inset puts the one-pixel pen on pixel centres, which keeps the line
        // crisp and inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
};

// The 14-px ring of a file still uploading: its progress, or a spinner before any.
class MobileUploadRing : public QWidget {
public:
    // The progress is fixed for the life of the ring. A new value shows because refreshChips
    // builds new chips, and with them new rings, when the upload state changes.
    MobileUploadRing(double progress, QWidget* parent) : QWidget(parent), progress_(progress) {
        setFixedSize(14, 14);
        if (progress_ <= 0) {
            auto* spinner = new AppLoadingIndicator(14, 2, QColor::fromRgba(kMobileBrand), this);
            spinner->setGeometry(rect());
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The spinner child covers the whole area at this point, so drawing a ring as well would
        // show through behind it.
        if (progress_ <= 0) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One pixel of inset is half the two-pixel pen, so the stroke stays within the 14-pixel
        // square.
        const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(QColor::fromRgba(kMobileBrand).lighter(170), 2));
        p.drawEllipse(ring);
        p.setPen(QPen(QColor::fromRgba(kMobileBrand), 2, Qt::SolidLine, Qt::RoundCap));
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. 90 *
        // 16 therefore starts at the top and the minus sign runs clockwise: progress 0.25 spans
        // -1440, a quarter turn. The clamp stops a value above 1 from going past a full circle.
        p.drawArc(ring, 90 * 16, -int(std::clamp(progress_, 0.0, 1.0) * 360 * 16));
    }

private:
    double progress_;
};

} // namespace

// ---- File chips ----

MobileFileChip::MobileFileChip(const UploadedFile& file, std::function<void()> onRetry,
                               std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), localId_(file.id) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    // The status picks the leading control. Only a failed file gets the retry button, so onRetry
    // is handed on in that case alone and is dropped in the others.
    switch (file.uploadStatus) {
    case UploadStatus::pending:
    case UploadStatus::uploading:
        row->addWidget(new MobileUploadRing(file.uploadProgress, this));
        break;
    case UploadStatus::failed:
        retry_ = new InkIconButton(QStringLiteral("assets/svgs/refresh_icon.svg"), this);
        retry_->setIconSize(14);
        retry_->setBoxSize(QSizeF(16, 16));
        retry_->setIconColor(ThemeController::themeOf(this).colorScheme.error);
        retry_->setToolTip(texts.tap_to_retry());
        retry_->setAccessibleName(texts.retry());
        retry_->setOnTap(std::move(onRetry));
        row->addWidget(retry_);
        break;
    case UploadStatus::completed:
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/check_circle_icon.svg"), 14, 14,
                                     QColor::fromRgba(kMobileDone), this));
        break;
    }
    // A missing name and an empty one are treated alike: both show the translated fallback text.
    const QString name = file.fileName.value_or(QString());
    auto* label = new ElidedLabel(
        name.isEmpty() ? texts.conversationTexts().mobile_composer_file_fallback() : name, this);
    // shownName finds the label by this object name, so the two strings must stay the same.
    label->setObjectName(QStringLiteral("mobileFileChipName"));
    applyTextStyle(label, appTextTheme(label).caption);
    label->setMaximumWidth(140);
    row->addWidget(label);
    remove_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    remove_->setIconSize(12);
    remove_->setBoxSize(QSizeF(16, 16));
    QColor cross = ThemeController::themeOf(this).colorScheme.onSurface;
    cross.setAlphaF(0.6);
    remove_->setIconColor(cross);
    remove_->setAccessibleName(texts.composer_remove_attachment());
    remove_->setOnTap(std::move(onRemove));
    row->addWidget(remove_);
    // Keeps the chip at its size hint, so the row leaves spare width to its stretch and does not
    // widen the chips.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Returns the label's full text and not the shortened form on screen. For a file without a name
// this is the fallback text.
QString MobileFileChip::shownName() const {
    const auto* label = findChild<ElidedLabel*>(QStringLiteral("mobileFileChipName"));
    return label ? label->fullText() : QString();
}

void MobileFileChip::paintEvent(QPaintEvent*) {
    const bool dark = ThemeController::themeOf(this).isDark();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = dark ? QColor(255, 255, 255) : QColor::fromRgba(kMobileChipBorder);
    border.setAlphaF(dark ? 0.18 : 0.3);
    p.setPen(QPen(border, 1));
    p.setBrush(dark ? QColor(255, 255, 255, int(255 * 0.08)) : QColor(Qt::white));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

// ---- The composer ----

MessageInputWidgetMobile::MessageInputWidgetMobile(ProviderContainer& container,
                                                   MessageInputMobileParams params, QWidget* parent)
    : QWidget(parent), container_(container), params_(std::move(params)),
      textController_(new MentionTextEditingController(this)) {
    // Kept as a replaceable callable: editHandedImages opens the editor only through this member,
    // so whatever is assigned here decides how the images are edited.
    openImageEditor = [this](ImageMarkupRequest request) {
        return ImageMarkupEditorPage::push(container_, this, std::move(request));
    };
    // The order matters. Listener callbacks and the refresh methods use widgets that buildUi
    // creates, so those must exist first. The refreshes that follow pick up state already held for
    // this slug, such as files added before this widget was built.
    buildUi();
    watchState();
    connect(textController_, &MentionTextEditingController::valueChanged, this,
            &MessageInputWidgetMobile::onTextChanged);
    refreshChips();
    refreshPickers();
    refreshControls();
    // After the first frame, and only while the composer is still there.
    QTimer::singleShot(0, this, [this] { restoreDraft(); });
}

MessageInputWidgetMobile::~MessageInputWidgetMobile() {
    // The controller is a child object and is deleted only after this destructor's body has run.
    // Without the disconnect, a late valueChanged could call onTextChanged on a half-destroyed
    // composer.
    disconnect(textController_, nullptr, this, nullptr);
    if (!container_.isDisposed()) {
        // Text being sent is no draft, even when the host lets the composer go while taking it.
        const QString text =
            sending_
                ? QString()
                : textController_->expandMentionPlaceholders(textController_->text()).trimmed();
        // The draft is stored with its mention placeholders expanded, the form that restoreDraft
        // feeds to seedFromRaw. Text of spaces alone is trimmed to an empty draft, which
        // restoreDraft ignores.
        container_.read(chatDraftProvider)
            .saveText(QString::fromLatin1(ComposerKey::mobileScope), params_.slug, text);
    }
    // Lets go of the listener handles while the members their callbacks use still exist.
    keyed_.clear();
}

int MessageInputWidgetMobile::expandedFieldHeight(int height) {
    // Aims for 40 percent of the given height, but never less than the collapsed height: 800 gives
    // 320, provided kCollapsedHeight is below that. The early return for small heights also keeps
    // the clamp valid, since std::clamp is undefined when its lower bound exceeds its upper one.
    const double half = height * 0.5;
    if (half <= kCollapsedHeight) {
        return kCollapsedHeight;
    }
    return int(std::clamp(height * 0.4, double(kCollapsedHeight), half));
}

ComposerKey MessageInputWidgetMobile::composerKey() const {
    return ComposerKey{QString::fromLatin1(ComposerKey::mobileScope), params_.slug};
}

// The upload list belongs to the container, not to the widget, and is found by scope and slug.
// Other code using the same key works on the same list.
AttachmentUploadNotifier& MessageInputWidgetMobile::uploadList() const {
    const ComposerKey key = composerKey();
    return container_.read(
        attachmentUploadNotifierProvider(AttachmentUploadKey{key.scope, key.slug}));
}

// This is a reference to live state. Copy it before calling anything that changes the list, as
// send does.
const AttachmentUploadState& MessageInputWidgetMobile::uploads() const {
    return uploadList().state();
}

// A limit that is unset, zero or negative falls back to the default, so the result does not turn a
// missing policy into a ban on files.
int MessageInputWidgetMobile::fileLimit() const {
    const std::optional<int>& limit = params_.attachmentPolicy.maxFiles;
    return limit && *limit >= 1 ? *limit : InputAttachmentPolicy::kDefaultMaxFiles;
}

// Counts files of every status, so one that is uploading or has failed still holds a slot until it
// is removed. The floor of zero covers a list longer than the limit: 6 files against a limit of 5
// gives 0, not -1.
int MessageInputWidgetMobile::freeSlots() const {
    return std::max(0, fileLimit() - int(uploads().files.size()));
}

// Widgets join the column from top to bottom in the order they appear on screen. The column's own
// spacing is zero, so each gap is an explicit widget, margin or spacer.
void MessageInputWidgetMobile::buildUi() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(10, 12, 10, 12);
    column_->setSpacing(0);

    memberOverlay_ = new MemberMentionSuggestionOverlay(
        container_, [this](const MentionableUser& member) { onMemberChosen(member); }, this,
        &container_.timeSource());
    memberOverlay_->setMaxHeight(kPickerMaxHeight);
    memberOverlay_->hide();
    column_->addWidget(memberOverlay_);
    // The gap is a widget of its own so that refreshPickers can hide it together with the picker;
    // a fixed spacer would leave 8 empty pixels under a closed one.
    memberGap_ = new QWidget(this);
    memberGap_->setFixedHeight(8);
    memberGap_->hide();
    column_->addWidget(memberGap_);
    keywordOverlay_ = new KeywordMentionSuggestionOverlay(
        [this](const MentionableKeyword& keyword) { onKeywordChosen(keyword); }, this,
        &container_.timeSource());
    keywordOverlay_->setMaxHeight(kPickerMaxHeight);
    keywordOverlay_->hide();
    column_->addWidget(keywordOverlay_);
    keywordGap_ = new QWidget(this);
    keywordGap_->setFixedHeight(8);
    keywordGap_->hide();
    column_->addWidget(keywordGap_);

    chipsRow_ = new QScrollArea(this);
    chipsRow_->setObjectName(QStringLiteral("mobileFileChips"));
    chipsRow_->setFrameShape(QFrame::NoFrame);
    chipsRow_->setFixedHeight(36);
    chipsRow_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by wheel or drag; a bar would take the row's height.
    chipsRow_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsRow_->setWidgetResizable(true);
    chipsRow_->setStyleSheet(QStringLiteral("background: transparent;"));
    // Created without a parent because setWidget below hands it over to the scroll area, which
    // then owns it.
    auto* chips = new QWidget;
    chipsLayout_ = new QHBoxLayout(chips);
    chipsLayout_->setContentsMargins(0, 0, 0, 0);
    chipsLayout_->setSpacing(8);
    // This stretch must remain the last item: refreshChips inserts each chip just before it, which
    // keeps the chips packed to the left.
    chipsLayout_->addStretch(1);
    chipsRow_->setWidget(chips);
    chipsRow_->hide();
    column_->addWidget(chipsRow_);

    linkPreview_ = new ComposeLinkPreview(container_, composerKey(), this);
    column_->addWidget(linkPreview_);

    fieldBox_ = new MobileFieldBox(this);
    fieldBox_->setObjectName(QStringLiteral("mobileFieldBox"));
    fieldBox_->setFixedHeight(kCollapsedHeight);
    auto* fieldRow = new QHBoxLayout(fieldBox_);
    fieldRow->setContentsMargins(12, 0, 12, 0);
    fieldRow->setSpacing(8);
    field_ = new MentionTextField(textController_, container_.read(imageCacheProvider), fieldBox_);
    field_->setFrameShape(QFrame::NoFrame);
    // The box around it is the border.
    field_->setStyleSheet(QStringLiteral("QTextEdit { border: none; background: transparent; }"));
    field_->setHintText(params_.hintText);
    // Screen readers name the field by its hint, as the desktop composer does.
    field_->setAccessibleName(params_.hintText);
    QPalette palette = field_->palette();
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(kMobileHint));
    // A transparent base lets the rounded background painted by the field box show through.
    palette.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(palette);
    fieldRow->addWidget(field_, 1);
    expandToggle_ =
        new InkIconButton(QStringLiteral("assets/svgs/composer_expand_icon.svg"), fieldBox_);
    expandToggle_->setObjectName(QStringLiteral("mobileExpandToggle"));
    expandToggle_->setIconSize(18);
    expandToggle_->setBoxSize(QSizeF(44, 44));
    expandToggle_->setOnTap([this] { setExpanded(!expanded_); });
    fieldRow->addWidget(expandToggle_);
    column_->addWidget(fieldBox_);
    heightAnimation_ = new QVariantAnimation(this);
    heightAnimation_->setDuration(kAnimationMs);
    heightAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    // Setting a fixed height moves the minimum and maximum together, so the surrounding layout
    // follows the box on each step of the animation.
    connect(heightAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { fieldBox_->setFixedHeight(value.toInt()); });
    column_->addSpacing(8);

    actionRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(actionRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const InputAttachmentPolicy& policy = params_.attachmentPolicy;
    // Both attachment buttons exist only when the policy allows them, which is why refreshControls
    // tests their pointers before use.
    if (policy.allowCamera) {
        camera_ =
            mobileActionIcon(QStringLiteral("assets/svgs/camera_plus_icon.svg"), 22, actionRow_);
        camera_->setObjectName(QStringLiteral("mobileCameraButton"));
        camera_->setAccessibleName(texts.composer_attach_camera());
        // The task object is dropped at once. A QCoro task starts when called and goes on running
        // without its handle, so this does not cancel the capture; the coroutine has to check by
        // itself that the composer is still alive.
        camera_->setOnTap([this] { QCoro::Task<void> taking = takePhoto(); });
        row->addWidget(camera_);
        row->addSpacing(16);
    }
    // One button serves both kinds; pickAttachments decides from the policy which picker to open.
    if (policy.allowImages || policy.allowFiles) {
        attach_ = mobileActionIcon(QStringLiteral("assets/svgs/file_attachment_icon.svg"), 22,
                                   actionRow_);
        attach_->setObjectName(QStringLiteral("mobileAttachButton"));
        attach_->setAccessibleName(texts.composer_add_attachment());
        attach_->setOnTap([this] { QCoro::Task<void> picking = pickAttachments(); });
        row->addWidget(attach_);
        row->addSpacing(16);
    }
    row->addStretch(1);
    if (params_.trailing) {
        // The host's widget becomes a child of the action row and from then on is deleted together
        // with it.
        params_.trailing->setParent(actionRow_);
        row->addWidget(params_.trailing);
        row->addSpacing(8);
    }
    // No tap action is given here. refreshControls adds and removes it as the content changes.
    send_ = mobileActionIcon(QStringLiteral("assets/svgs/message_send_icon.svg"), 24, actionRow_);
    send_->setObjectName(QStringLiteral("mobileSendButton"));
    send_->setAccessibleName(texts.conversationTexts().chat_send());
    row->addWidget(send_);
    stop_ = new StopButton(
        [this] {
            // The callback is looked up at the moment of the tap, so one replaced through setBusy
            // takes effect without rebuilding the button.
            if (params_.onStop) {
                params_.onStop();
            }
        },
        QColor::fromRgba(kMobileBrand), actionRow_);
    stop_->setToolTip(texts.conversationTexts().stop_generating());
    row->addWidget(stop_);
    column_->addWidget(actionRow_);
}

void MessageInputWidgetMobile::watchState() {
    const ComposerKey key = composerKey();
    // The handles are collected in keyed_ and held until the destructor clears them. Chips and
    // controls refresh together because a finished or removed upload can change whether sending is
    // possible.
    keyed_.push_back(container_.listen(
        attachmentUploadNotifierProvider(AttachmentUploadKey{key.scope, key.slug}), [this] {
            refreshChips();
            refreshControls();
        }));
    // Nothing in this widget has to redraw when the preview changes, hence the empty callback; the
    // subscription is simply held for as long as the composer lives.
    keyed_.push_back(container_.listen(composeLinkPreviewProvider(key), [] {}));
    if (!key.slug.isEmpty()) {
        // An image the viewer of this conversation handed over: taken at once, then into
        // the editor while a slot is free.
        keyed_.push_back(container_.listen(composerImageHandoffProvider(key.slug), [this, key] {
            ComposerImageHandoffNotifier& handoff =
                container_.read(composerImageHandoffProvider(key.slug));
            // Copied out by value, because the images are still needed after acknowledge has been
            // called on the notifier that holds them.
            const std::optional<QList<ImageEditItem>> images = handoff.state();
            if (!images || images->isEmpty()) {
                return;
            }
            // Acknowledged before the slot check, so images refused for lack of room count as
            // taken too and are not offered again.
            handoff.acknowledge();
            if (freeSlots() == 0) {
                showError(
                    AppLocalizations::orEnglish(this).conversationTexts().composer_max_images().arg(
                        fileLimit()));
                return;
            }
            editHandedImages(*images);
        }));
    }
    if (params_.enableMentions) {
        keyed_.push_back(container_.listen(mentionInputNotifierProvider(mobilePickerKey(key)),
                                           [this] { refreshPickers(); }));
        keyed_.push_back(
            container_.listen(keywordMentionInputNotifierProvider(mobilePickerKey(key)),
                              [this] { refreshPickers(); }));
    }
}

// Both values are replaced together: passing an empty onStop removes the earlier one, and the stop
// button then does nothing when tapped.
void MessageInputWidgetMobile::setBusy(bool busy, std::function<void()> onStop) {
    params_.isBusy = busy;
    params_.onStop = std::move(onStop);
    refreshControls();
}

void MessageInputWidgetMobile::onTextChanged() {
    if (container_.isDisposed()) {
        return;
    }
    const ComposerKey key = composerKey();
    // Both pickers get the same text and caret and each decides for itself whether to open. Their
    // listeners then call refreshPickers, so the overlays are not touched here.
    if (params_.enableMentions) {
        const QString& text = textController_->text();
        const int caret = textController_->selectionBase();
        container_.read(mentionInputNotifierProvider(mobilePickerKey(key)))
            .onTextChanged(text, caret);
        container_.read(keywordMentionInputNotifierProvider(mobilePickerKey(key)))
            .onTextChanged(text, caret);
    }
    container_.read(composeLinkPreviewProvider(key)).onTextChanged(textController_->text());
    // Needed on each edit, because typing the first visible character or deleting the last one
    // switches the send button on or off.
    refreshControls();
}

// Brings both overlays in line with their notifiers. A picker counts as closed when mentions are
// off or its notifier does not exist yet. Values are passed on only while a picker is open, so a
// closing one is hidden with its last content.
void MessageInputWidgetMobile::refreshPickers() {
    const MentionPickerKey key = mobilePickerKey(composerKey());
    bool members = false;
    bool keywords = false;
    if (params_.enableMentions && container_.exists(mentionInputNotifierProvider(key))) {
        const auto& state = container_.read(mentionInputNotifierProvider(key)).state();
        if (state.isOpen) {
            memberOverlay_->setValues(state.filtered, state.isLoading, state.error,
                                      state.selectedIndex);
        }
        members = state.isOpen;
    }
    if (params_.enableMentions && container_.exists(keywordMentionInputNotifierProvider(key))) {
        const auto& state = container_.read(keywordMentionInputNotifierProvider(key)).state();
        if (state.isOpen) {
            keywordOverlay_->setValues(state.filtered, state.isLoading, state.error,
                                       state.selectedIndex);
        }
        keywords = state.isOpen;
    }
    memberOverlay_->setVisible(members);
    keywordOverlay_->setVisible(keywords);
    memberGap_->setVisible(members);
    keywordGap_->setVisible(keywords);
}

// Throws away all chips and builds new ones from the current list, so a chip never has to follow a
// change in status or progress. It runs on each notification from the upload list as well as once
// at construction.
void MessageInputWidgetMobile::refreshChips() {
    const AttachmentUploadState& state = uploads();
    for (MobileFileChip* chip : chips_) {
        // A chip's own cross may be what led here.
        chip->hide();
        // Deletion waits for the event loop, because the running callback may belong to this chip.
        // Until then the hidden chip takes no room beside its successors.
        chip->deleteLater();
    }
    chips_.clear();
    for (const UploadedFile& file : state.files) {
        // The id is copied into the callbacks, since the file reference is valid only during this
        // loop and a tap comes much later.
        const QString id = file.id;
        auto* chip = new MobileFileChip(
            file,
            [this, id] {
                QCoro::Task<void> retrying = uploadList().retryUpload(id, params_.uploadType);
            },
            [this, id] { uploadList().removeFile(id); }, chipsRow_->widget());
        // count() - 1 is the position of the trailing stretch, so each chip lands before it and
        // after the chips already added.
        chipsLayout_->insertWidget(chipsLayout_->count() - 1, chip);
        chips_.append(chip);
    }
    chipsRow_->setVisible(!state.files.isEmpty());
    chipsRow_->setContentsMargins(0, 0, 0, state.files.isEmpty() ? 0 : 8);
    // The 44 pixels are the 36 of the row plus the 8 of bottom margin set above, so the chips keep
    // their height and gain a gap below.
    chipsRow_->setFixedHeight(state.files.isEmpty() ? 36 : 44);
}

// Text of spaces alone does not count, and neither does a file that is still uploading or has
// failed. One completed file is enough without any text.
bool MessageInputWidgetMobile::canSend() const {
    return !textController_->text().trimmed().isEmpty() || !uploads().completedFiles().isEmpty();
}

// Send and stop take turns in the same place. The send button is still updated while hidden, so it
// is correct as soon as the busy state ends.
void MessageInputWidgetMobile::refreshControls() {
    const bool busy = params_.isBusy;
    stop_->setVisible(busy);
    send_->setVisible(!busy);
    const bool dark = ThemeController::themeOf(this).isDark();
    if (canSend()) {
        send_->setIconColor(dark ? QColor(Qt::white) : QColor::fromRgba(kMobileBrand));
        send_->setOnTap([this] { send(); });
        setMobileFaded(send_, false);
    } else {
        send_->setIconColor(mobileRowColour(this));
        // Removing the action is what stops a tap; the fading only shows it.
        send_->setOnTap({});
        setMobileFaded(send_, true);
    }
    for (InkIconButton* icon : {camera_, attach_}) {
        if (icon) {
            icon->setIconColor(mobileRowColour(this));
        }
    }
    expandToggle_->setIconColor(mobileRowColour(this));
}

void MessageInputWidgetMobile::setExpanded(bool expanded) {
    // Lets callers ask without checking first: send collapses the field each time, which costs
    // nothing when it is collapsed already.
    if (expanded_ == expanded) {
        return;
    }
    expanded_ = expanded;
    expandToggle_->setIconPath(expanded ? QStringLiteral("assets/svgs/composer_collapse_icon.svg")
                                        : QStringLiteral("assets/svgs/composer_expand_icon.svg"));
    refreshFieldHeight(true);
}

// Works out the target height, margins and visible lines for the current mode, then moves the box
// there at once or by animation. The expanded height depends on the window and not on the
// composer, whose own height changes as the field grows.
void MessageInputWidgetMobile::refreshFieldHeight(bool animate) {
    const int windowHeight = window() ? window()->height() : height();
    targetHeight_ = expanded_ ? expandedFieldHeight(windowHeight) : kCollapsedHeight;
    // The cast relies on buildUi giving the box a QHBoxLayout; another layout type there would
    // make it invalid.
    auto* row = static_cast<QHBoxLayout*>(fieldBox_->layout());
    row->setAlignment(expandToggle_, expanded_ ? Qt::AlignTop : Qt::AlignVCenter);
    // The text's own padding: 15 above and below when expanded, 4 when collapsed.
    row->setContentsMargins(12, expanded_ ? 15 : 4, 12, expanded_ ? 15 : 4);
    const int line = field_->fontMetrics().lineSpacing();
    if (expanded_) {
        // Takes off the two 15-pixel margins and 4 pixels more, then counts whole lines: a target
        // of 320 with 20-pixel lines gives 286 / 20, so 14. The inner max avoids dividing by zero,
        // and the outer one keeps at least one line. Equal bounds hold the field at exactly that
        // many.
        const int lines = std::max(1, (targetHeight_ - 30 - 4) / std::max(1, line));
        field_->setLineRange(lines, lines);
        row->setAlignment(field_, Qt::AlignTop);
    } else {
        // The 8 pixels are the collapsed margins of 4 above and 4 below. The field may grow from
        // one line to as many as fit in what remains.
        field_->setLineRange(1, std::max(1, (kCollapsedHeight - 8) / std::max(1, line)));
        row->setAlignment(field_, Qt::AlignVCenter);
    }
    // A running animation must stop first, or its next step would overwrite the height set below.
    heightAnimation_->stop();
    if (!animate || fieldBox_->height() == targetHeight_) {
        fieldBox_->setFixedHeight(targetHeight_);
        return;
    }
    // Starting from the present height and not from the nominal one lets a toggle in mid-animation
    // turn round without a jump.
    heightAnimation_->setStartValue(fieldBox_->height());
    heightAnimation_->setEndValue(targetHeight_);
    heightAnimation_->start();
}

void MessageInputWidgetMobile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the expanded height follows the window. While the animation runs, each step resizes the
    // composer and leads back here; refreshing then would stop the animation and jump to its end.
    if (expanded_ && heightAnimation_->state() != QAbstractAnimation::Running) {
        refreshFieldHeight(false);
    }
}

void MessageInputWidgetMobile::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QPainterPath panel;
    // The path is traced from the bottom left. Only the two top corners are rounded, by 5 pixels,
    // while the bottom ones stay square against the edge below.
    panel.moveTo(box.bottomLeft());
    panel.lineTo(box.left(), box.top() + 5);
    panel.quadTo(box.topLeft(), QPointF(box.left() + 5, box.top()));
    panel.lineTo(box.right() - 5, box.top());
    panel.quadTo(box.topRight(), QPointF(box.right(), box.top() + 5));
    panel.lineTo(box.bottomRight());
    panel.closeSubpath();
    p.fillPath(panel, theme.isDark() ? theme.colorScheme.surfaceContainerLow()
                                     : QColor::fromRgba(kMobilePanelLight));
    p.setPen(QPen(theme.dividerColor, 1));
    // The top line stops 5 pixels short on both sides, where the corners begin to curve.
    p.drawLine(QPointF(box.left() + 5, 0.5), QPointF(box.right() - 5, 0.5));
}

void MessageInputWidgetMobile::onMemberChosen(const MentionableUser& member) {
    MentionInputNotifier& picker =
        container_.read(mentionInputNotifierProvider(mobilePickerKey(composerKey())));
    const int trigger = picker.state().triggerIndex;
    // A negative index means there is no trigger in the text to replace, so a late tap on the list
    // changes nothing.
    if (trigger < 0) {
        return;
    }
    // The trigger position and query length are read from the picker before close() is called on
    // it, because they tell the controller which typed part the mention replaces.
    textController_->insertMentionAt(int(picker.state().query.size()), trigger, member);
    picker.close();
}

void MessageInputWidgetMobile::onKeywordChosen(const MentionableKeyword& keyword) {
    KeywordMentionInputNotifier& picker =
        container_.read(keywordMentionInputNotifierProvider(mobilePickerKey(composerKey())));
    const int trigger = picker.state().triggerIndex;
    if (trigger < 0) {
        return;
    }
    // Same order as for members: insert using the picker's state, and close the picker afterwards.
    textController_->insertKeywordAt(keyword.id, keyword.name, int(picker.state().query.size()),
                                     trigger);
    picker.close();
}

void MessageInputWidgetMobile::restoreDraft() {
    if (container_.isDisposed()) {
        return;
    }
    const std::optional<QString> draft =
        container_.read(chatDraftProvider)
            .textFor(QString::fromLatin1(ComposerKey::mobileScope), params_.slug);
    if (draft && !draft->isEmpty()) {
        textController_->seedFromRaw(*draft);
        // The end is taken from the controller's text, not from the stored draft, because the two
        // can differ in length once mentions are turned back into placeholders.
        const int end = int(textController_->text().size());
        textController_->setSelection(end, end);
    }
}

void MessageInputWidgetMobile::send() {
    const QString text = textController_->text().trimmed();
    // A copy, not a reference: the list is cleared further down, and the host may change it during
    // onSend. The ids and files passed on stem from this one snapshot.
    const AttachmentUploadState state = uploads();
    const QStringList uploadIds = state.completedUploadIds();
    if (text.isEmpty() && uploadIds.isEmpty()) {
        return;
    }
    const QString wire = textController_->expandMentionPlaceholders(text);
    const QPointer<MessageInputWidgetMobile> self(this);
    // Tells the destructor to store an empty draft if the host destroys the composer inside
    // onSend; otherwise the text just sent would come back as a draft.
    sending_ = true;
    if (params_.onSend) {
        params_.onSend(wire, uploadIds, state.completedFiles());
    }
    // The pointer has to be tested first. If the composer is gone, container_ is a member of a
    // destroyed object and must not be read, nor may sending_ be reset.
    if (!self || container_.isDisposed()) {
        return;
    }
    sending_ = false;
    textController_->clear();
    // Files still uploading or failed go with the rest: nothing waits for them.
    uploadList().clear();
    container_.read(composeLinkPreviewProvider(composerKey())).clear();
    setExpanded(false);
    // Overwrites a draft stored earlier for this slug, so that it does not reappear in the next
    // composer after its text was sent.
    container_.read(chatDraftProvider)
        .saveText(QString::fromLatin1(ComposerKey::mobileScope), params_.slug, QString());
}

void MessageInputWidgetMobile::showError(const QString& text) const {
    AppToast::Options options;
    options.isError = true;
    AppToast::show(text, options);
}

// Returns false only when the composer has gone, which tells the caller to stop without touching
// members. A file that is too large still returns true and has its name added to tooLarge. That
// list lives in the awaiting caller's frame, so the caller must stay suspended here until this
// finishes.
QCoro::Task<bool> MessageInputWidgetMobile::queuePrepared(QString name, QString path, qint64 size,
                                                          FileSource source,
                                                          QStringList* tooLarge) {
    const QPointer<MessageInputWidgetMobile> self(this);
    QCoro::Task<DownscaledImage> preparing = ImageDownscaleUtil::forUpload(path, size);
    const DownscaledImage prepared = co_await preparing;
    if (!self) {
        co_return false;
    }
    // The smaller copy replaces the original before the limit is checked. A 12 MB photo reduced to
    // 3 MB therefore passes a 10 MB limit.
    if (prepared.downscaled) {
        path = prepared.path;
        size = prepared.size;
    }
    const std::optional<qint64>& limit = params_.attachmentPolicy.maxFileSizeBytes;
    // An unset, zero or negative limit means no limit, and a file of exactly the limit is
    // accepted.
    if (limit && *limit > 0 && size > *limit) {
        tooLarge->append(name);
        co_return true;
    }
    QCoro::Task<void> uploading =
        uploadList().addFileAndUpload(name, path, size, source, params_.uploadType);
    co_await uploading;
    // The composer may have been destroyed during the upload, so the pointer is tested once more
    // for the caller.
    co_return bool(self);
}

// Refuses early when no slot is free, lets the user pick, filters the result, then queues files
// one after another. Messages about files that were too large or too many come after the loop, so
// each appears at most once per pick.
QCoro::Task<void> MessageInputWidgetMobile::pickAttachments() {
    const QPointer<MessageInputWidgetMobile> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const int limit = fileLimit();
    if (freeSlots() == 0) {
        showError(texts.conversationTexts().composer_max_files().arg(limit));
        co_return;
    }
    // Copied into the coroutine, because params_ disappears with the composer while a picker may
    // still be open.
    const InputAttachmentPolicy policy = params_.attachmentPolicy;
    const std::optional<qint64> maxSize = policy.maxFileSizeBytes;
    try {
        QList<PickedFile> picked;
        std::optional<QString> failure;
        if (policy.allowFiles) {
            QCoro::Task<Result<QList<PickedFile>>> picking =
                container_.read(pickFilesUseCaseProvider)->call();
            const Result<QList<PickedFile>> result = co_await picking;
            if (result.success()) {
                picked = result.success()->data;
            } else {
                // An error without text becomes an empty string, which still counts as a failure
                // because the optional is then set.
                failure = result.error().value_or(QString());
            }
        } else {
            QCoro::Task<Result<QList<PickedFile>>> picking =
                container_.read(pickGalleryImagesUseCaseProvider)->call();
            const Result<QList<PickedFile>> result = co_await picking;
            if (result.success()) {
                picked = result.success()->data;
            } else {
                failure = result.error().value_or(QString());
            }
        }
        if (!self) {
            co_return;
        }
        if (failure) {
            devLogAs<MessageInputWidgetMobile>(QStringLiteral("File pick failed: ") + *failure);
            showError(texts.conversationTexts().composer_pick_file_failed_prefix() + *failure);
            co_return;
        }
        // The picker offers only these; anything else is not taken.
        const std::optional<QStringList> offered =
            policy.allowFiles ? policy.combinedExtensions() : std::nullopt;
        // There are three cases. Files allowed with an extension list keep only listed extensions;
        // files allowed without a list skip this filter altogether; images only keeps just image
        // extensions. The comparison is case-sensitive, which is why the extension was
        // lower-cased.
        if (offered || !policy.allowFiles) {
            QList<PickedFile> kept;
            for (const PickedFile& file : picked) {
                const QString name = file.name.isEmpty() ? mobileDisplayName(file.path) : file.name;
                const QString extension = mobileExtensionOf(name);
                if (offered ? offered->contains(extension)
                            : InputAttachmentPolicy::isImageExtension(extension)) {
                    kept.append(file);
                }
            }
            picked = kept;
        }
        if (picked.isEmpty()) {
            co_return;
        }
        // Read once before the loop. Each queued file uses up a slot, so asking again on each
        // round would count the same files twice and stop too soon.
        const int free = freeSlots();
        QStringList tooLarge;
        // Positions are counted, not successes. With 3 free slots and 5 picked files the first
        // three are tried; if one of them is too large, two are queued and the fourth is still not
        // tried.
        for (qsizetype i = 0; i < picked.size() && i < free; ++i) {
            const PickedFile& file = picked.at(i);
            if (file.path.isEmpty()) {
                continue;
            }
            const QString name = file.name.isEmpty() ? mobileDisplayName(file.path) : file.name;
            // Falls back to the size on disk when the picker gave none; QFileInfo reports 0 for a
            // file that does not exist.
            const qint64 size = file.size.value_or(QFileInfo(file.path).size());
            QCoro::Task<bool> queuing =
                queuePrepared(name, file.path, size, FileSource::document, &tooLarge);
            if (!co_await queuing) {
                co_return;
            }
        }
        if (!tooLarge.isEmpty()) {
            showError(texts.conversationTexts().composer_file_too_large().arg(
                UtilFileSizeFormatter::formatOrNull(maxSize).value_or(QString()),
                tooLarge.join(QStringLiteral(", "))));
        }
        // Compares the filtered list, so files dropped for their type do not set off this message.
        if (picked.size() > free) {
            showError(texts.conversationTexts().composer_upload_limit().arg(limit));
        }
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what());
        devLogAs<MessageInputWidgetMobile>(QStringLiteral("File pick failed: ") + message);
        // The failure is logged in either case, but the toast goes through a member and so needs
        // the composer to be alive.
        if (self) {
            showError(texts.conversationTexts().composer_pick_file_failed_prefix() + message);
        }
    }
}

QCoro::Task<void> MessageInputWidgetMobile::editHandedImages(QList<ImageEditItem> images) {
    const QPointer<MessageInputWidgetMobile> self(this);
    ImageMarkupRequest request;
    request.items = std::move(images);
    request.key = ImageMarkupEditorKey{QStringLiteral("chat_input"), composerKey().slug};
    // The free slots at the moment of opening cap the editor. The handoff listener has already
    // turned away the case of zero.
    request.maxItems = freeSlots();
    request.opensToolRail = true;
    QCoro::Task<ImageMarkupResult> editing = openImageEditor(std::move(request));
    const ImageMarkupResult result = co_await editing;
    if (!self) {
        co_return;
    }
    QStringList tooLarge;
    // An empty result, with nothing to add, simply passes through the loop. Edited images take the
    // same downscaling and size check as picked files and keep the source the editor reported.
    for (const EditedImage& image : result.images) {
        QCoro::Task<bool> queuing =
            queuePrepared(image.name, image.path, image.size, image.source, &tooLarge);
        if (!co_await queuing) {
            co_return;
        }
    }
    if (!tooLarge.isEmpty()) {
        showError(
            AppLocalizations::orEnglish(this).conversationTexts().composer_file_too_large().arg(
                UtilFileSizeFormatter::formatOrNull(params_.attachmentPolicy.maxFileSizeBytes)
                    .value_or(QString()),
                tooLarge.join(QStringLiteral(", "))));
    }
}

QCoro::Task<void> MessageInputWidgetMobile::takePhoto() {
    const QPointer<MessageInputWidgetMobile> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (freeSlots() == 0) {
        showError(texts.conversationTexts().composer_max_files().arg(fileLimit()));
        co_return;
    }
    // Captures this, so it may be called only after the composer has been found alive. The message
    // is passed through the API error translation before it is shown.
    const auto photoFailed = [&texts, this](const QString& message) {
        showError(texts.composer_photo_failed() +
                  AppLocalizationsExt::resolve_api_error(texts, message));
    };
    try {
        QCoro::Task<Result<std::optional<PickedFile>>> capturing =
            CameraCaptureLauncher::capture(this);
        const Result<std::optional<PickedFile>> captured = co_await capturing;
        if (!self) {
            co_return;
        }
        if (!captured.success()) {
            photoFailed(captured.error().value_or(QString()));
            co_return;
        }
        // A successful result without a photo means that nothing was captured, so it ends quietly
        // and shows no error.
        if (!captured.success()->data) {
            co_return;
        }
        const PickedFile photo = *captured.success()->data;
        const QString name = photo.name.isEmpty() ? mobileDisplayName(photo.path) : photo.name;
        const qint64 size = photo.size.value_or(QFileInfo(photo.path).size());
        QStringList tooLarge;
        QCoro::Task<bool> queuing =
            queuePrepared(name, photo.path, size, FileSource::camera, &tooLarge);
        if (!co_await queuing) {
            co_return;
        }
        if (!tooLarge.isEmpty()) {
            showError(texts.conversationTexts().composer_file_too_large().arg(
                UtilFileSizeFormatter::formatOrNull(params_.attachmentPolicy.maxFileSizeBytes)
                    .value_or(QString()),
                tooLarge.join(QStringLiteral(", "))));
        }
    } catch (...) {
        // Turns whatever was thrown into a message, including types not derived from
        // std::exception. It is logged even when the composer is gone, while the toast is not
        // shown then.
        const QString message = ExceptionHandler::handleException(std::current_exception());
        devLogAs<MessageInputWidgetMobile>(QStringLiteral("Camera capture failed: ") + message);
        if (self) {
            photoFailed(message);
        }
    }
}
