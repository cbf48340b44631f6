/*
 * Builds the form that creates a bot or edits a given one, and keeps it in step with a form
 * provider. Typing flows from the fields into the provider's notifier, and each state it publishes
 * comes back through applyState(), which updates the picture picker, the secret's hint, the submit
 * button and the error toast. The fields' text is filled once, in the constructor, and is not
 * written back from the state. submit() waits for the save, then for the key dialog if a key was
 * created, and closes the sheet last.
 */
#include "features/member/presentation/widgets/create_bot_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "features/member/presentation/providers/bot_form_notifier.h"
#include "features/member/presentation/widgets/bot_api_key_dialog.h"
#include "features/member/presentation/widgets/bot_avatar.h"
#include "features/member/presentation/widgets/bot_sheet_header.h"
#include "features/member/presentation/widgets/member_field_label.h"
#include "features/member/presentation/widgets/member_sheet_footer.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/member_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kBotPickerSize = 90;

// The translucent disc over the picker's picture.
class BotPickerDisc : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Alpha 90 of 255 is about 35 percent black, so the picture stays visible while the white
        // icon stands out.
        painter.setBrush(QColor(0, 0, 0, 90));
        painter.drawEllipse(QRectF(rect()));
    }
};

// The round picture picker: an empty circle or the bot's picture, under a translucent disc
// with the camera icon, or a spinner while a picture uploads.
class BotAvatarPicker : public QWidget {
public:
    BotAvatarPicker(ProviderContainer& container, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), container_(container), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("botAvatarPicker"));
        setFixedSize(kBotPickerSize, kBotPickerSize);
        // 90 * 0.66 is 59.4, cut to 59. The offset (90 - 59) / 2 is 15, which leaves 15 pixels at
        // the left and top and 16 at the right and bottom.
        const int side = int(kBotPickerSize * 0.66);
        disc_ = new BotPickerDisc(this);
        disc_->setGeometry((kBotPickerSize - side) / 2, (kBotPickerSize - side) / 2, side, side);
        // Also covers the disc's children, so a click on the icon reaches the picker's own release
        // handler.
        disc_->setAttribute(Qt::WA_TransparentForMouseEvents);
        camera_ = new CommonSvg(QStringLiteral("assets/svgs/camera_plus_icon.svg"), 24, 24,
                                Qt::white, disc_);
        spinner_ = new AppLoadingIndicator(20, 2, Qt::white, disc_);
        camera_->setGeometry((side - 24) / 2, (side - 24) / 2, 24, 24);
        spinner_->setGeometry((side - 20) / 2, (side - 20) / 2, 20, 20);
    }

    // Runs for every form state, including those that don't touch the picture. The avatar is
    // rebuilt only when one of its two sources changes, since BotAvatar chooses and decodes its
    // source in its constructor.
    void apply(const BotFormState& state) {
        uploading_ = state.isUploadingPhoto;
        const std::optional<QString> local = state.previewPath;
        const std::optional<QString> remote = state.existingProfile;
        if (local != shownLocal_ || remote != shownRemote_ || !initialised_) {
            initialised_ = true;
            shownLocal_ = local;
            shownRemote_ = remote;
            delete avatar_;
            // Must be null when no new picture follows: paintEvent() reads that as the sign to
            // draw the empty circle, and the next change deletes this pointer again.
            avatar_ = nullptr;
            if (local || remote) {
                // A local preview takes the place of the stored picture while both are set.
                avatar_ = new BotAvatar(container_, local ? std::nullopt : remote, local,
                                        kBotPickerSize, this);
                avatar_->setObjectName(QStringLiteral("botAvatarPickerPicture"));
                // Qt keeps a child hidden when it is added to a parent that is already visible, so
                // it has to be shown explicitly.
                avatar_->show();
                avatar_->lower();
            }
        }
        camera_->setVisible(!uploading_);
        spinner_->setVisible(uploading_);
        disc_->raise();
        setCursor(uploading_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
        update();
    }

    BotAvatar* avatar() const { return avatar_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!avatar_) {
            painter.setPen(QPen(appColors(this).fieldBorder, 1));
            painter.setBrush(appColors(this).placeholderBg);
            // The half-pixel inset keeps the whole one-pixel outline inside the widget; without it
            // the outer half would be cut off at the edges.
            painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acting on release lets the user cancel by dragging off the picker. The test uses the
        // square bounds, so the corners outside the circle count too. Taps are ignored during an
        // upload, so a second one cannot be started from here.
        if (event->button() == Qt::LeftButton && !uploading_ && rect().contains(event->pos())) {
            onTap_();
        }
    }

private:
    ProviderContainer& container_;
    std::function<void()> onTap_;
    BotAvatar* avatar_ = nullptr;
    QWidget* disc_ = nullptr;
    CommonSvg* camera_ = nullptr;
    AppLoadingIndicator* spinner_ = nullptr;
    std::optional<QString> shownLocal_;
    std::optional<QString> shownRemote_;
    bool initialised_ = false;
    bool uploading_ = false;
};

CommonTextField* botFormField(const QString& objectName, QWidget* parent) {
    auto* field = new CommonTextField(parent);
    field->setObjectName(objectName);
    return field;
}

} // namespace

// A given bot means editing: the title, the button's text and the starting field values follow
// from it, and it is later handed to seed().
CreateBotSideSheet::CreateBotSideSheet(ProviderContainer& container, std::optional<CompanyBot> bot,
                                       QWidget* parent)
    : QWidget(parent), container_(container), bot_(std::move(bot)) {
    setObjectName(QStringLiteral("createBotSideSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const bool editing = bot_.has_value();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    header_ = new BotSheetHeader(editing ? texts.memberTexts().bot_edit_title()
                                         : texts.memberTexts().bot_create_title(),
                                 this);
    layout->addWidget(header_);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    picker_ = new BotAvatarPicker(
        container_,
        [this] {
            BotFormNotifier& form = container_.read(botFormProvider);
            // The tap handler cannot wait, so the task is dropped. A QCoro task starts at once and
            // runs on after its handle is gone.
            QCoro::Task<void> picking = form.pickAndUploadAvatar(
                AppLocalizations::orEnglish(this).failed_to_select_image());
            Q_UNUSED(picking);
        },
        body);
    column->addWidget(picker_, 0, Qt::AlignHCenter);
    column->addSpacing(8);

    column->addWidget(new MemberFieldLabel(texts.name(), body));
    name_ = botFormField(QStringLiteral("botNameField"), body);
    name_->setHintText(texts.memberTexts().bot_name_hint());
    column->addWidget(name_);
    description_ = botFormField(QStringLiteral("botDescriptionField"), body);
    description_->setMinLines(4);
    description_->setMaxLines(4);
    description_->setHintText(texts.memberTexts().bot_description_hint());
    column->addWidget(description_);
    column->addWidget(new MemberFieldLabel(texts.memberTexts().bot_url_label(), body));
    url_ = botFormField(QStringLiteral("botUrlField"), body);
    url_->setKeyboardType(KeyboardType::url);
    url_->setHintText(texts.memberTexts().bot_url_hint());
    column->addWidget(url_);
    column->addWidget(new MemberFieldLabel(texts.memberTexts().bot_secret_label(), body));
    secret_ = botFormField(QStringLiteral("botSecretField"), body);
    secret_->setHintText(texts.memberTexts().bot_secret_hint());
    column->addWidget(secret_);
    // Takes the spare height of a tall window, so the fields stay together at the top.
    column->addStretch();
    scroll->setWidget(body);
    // Only the fields scroll; the header and footer lie outside the scroll area and stay in view.
    layout->addWidget(scroll, 1);

    footer_ = new MemberSheetFooter(editing ? texts.update() : texts.create(), this);
    layout->addWidget(footer_);

    // Filled before the changed signals are connected, so these calls do not write into the form.
    // The secret is left blank; applyState() only hints that one exists.
    if (bot_) {
        name_->setText(bot_->name);
        description_->setText(bot_->description);
        url_->setText(bot_->webhookUrl.value_or(QString()));
    }
    connect(name_, &CommonTextField::changed, this,
            [this](const QString& text) { container_.read(botFormProvider).setName(text); });
    connect(description_, &CommonTextField::changed, this,
            [this](const QString& text) { container_.read(botFormProvider).setDescription(text); });
    connect(url_, &CommonTextField::changed, this,
            [this](const QString& text) { container_.read(botFormProvider).setUrl(text); });
    connect(secret_, &CommonTextField::changed, this,
            [this](const QString& text) { container_.read(botFormProvider).setSecretCode(text); });
    // Listening keeps the form alive exactly as long as the sheet.
    container_.listen(botFormProvider, this,
                      [this](const BotFormState& state) { applyState(state); });
    // Sets up the picker and the button before the first paint. The seed below is still queued, so
    // this pass shows the form as it was before seeding.
    applyState(container_.read(botFormProvider).state());
    // Seeded after the first frame, so an edit followed by a create starts empty.
    QTimer::singleShot(0, this, [this] { container_.read(botFormProvider).seed(bot_); });
}

CreateBotSideSheet::~CreateBotSideSheet() = default;

void CreateBotSideSheet::applyState(const BotFormState& state) {
    // The cast holds because the constructor stores a BotAvatarPicker here before the first call.
    static_cast<BotAvatarPicker*>(picker_)->apply(state);
    // The hint is rewritten only when the flag flips, not at every state.
    if (state.hasExistingSecret != shownHasSecret_) {
        shownHasSecret_ = state.hasExistingSecret;
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        secret_->setHintText(shownHasSecret_ ? texts.memberTexts().bot_secret_keep_hint()
                                             : texts.memberTexts().bot_secret_hint());
    }
    // Busy from the press until the sheet has closed, through the key dialog of a new bot.
    bindSubmitButton(*footer_->button(), state.canSubmit(), state.isSubmitting,
                     [this] { return submit(); });
    if (state.error && state.error != shownError_) {
        // Recorded before clearError(), so a further state that still carries the same error does
        // not toast it twice.
        shownError_ = state.error;
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *state.error),
            {.isError = true});
        container_.read(botFormProvider).clearError();
    } else if (!state.error) {
        // Forgotten once the state has no error, so the same error can be toasted again after a
        // later attempt.
        shownError_.reset();
    }
}

QCoro::Task<void> CreateBotSideSheet::submit() {
    // The sheet may be destroyed during either wait, so this pointer is checked after each one
    // before a member is used.
    QPointer<CreateBotSideSheet> self(this);
    const bool editing = bot_.has_value();
    QCoro::Task<bool> submitting = container_.read(botFormProvider).submit();
    const bool saved = co_await submitting;
    // Nothing is shown here on failure: an error in the form's state is toasted by applyState(),
    // and the sheet stays open for another try.
    if (!saved || !self) {
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    AppToast::show(editing ? texts.memberTexts().bot_updated() : texts.memberTexts().bot_created(),
                   {.isSuccess = true});
    // Copied out of the state, so the key stays valid whatever happens to the form while the
    // dialog is open. An absent or empty key skips the dialog.
    const std::optional<QString> key = container_.read(botFormProvider).state().createdApiKey;
    if (key && !key->isEmpty()) {
        QCoro::Task<void> shown = BotApiKeyDialog::show(this, *key);
        co_await shown;
        if (!self) {
            co_return;
        }
    }
    self->close();
}

// pop() names no route, so submit() calls this only after the key dialog has ended. Without a
// navigator it does nothing.
void CreateBotSideSheet::close() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

QCoro::Task<void> CreateBotSideSheet::show(QWidget* context, ProviderContainer& container,
                                           std::optional<CompanyBot> bot) {
    auto* sheet = new CreateBotSideSheet(container, std::move(bot));
    // The width is worked out once, at opening: fixed on desktop sizes, otherwise that of the
    // whole window and not just of the context widget.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? double(kDesktopWidth)
                             : double(context->window()->width());
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, {.sheetBorderRadius = 5});
    // The route's result is dropped, so callers learn only that the sheet has closed, not whether
    // a bot was saved.
    co_await shown;
}
