/*
 * Shows a form that picks, swaps or clears the AI behaviour of one member. The type-ahead reports
 * a choice or a clearing, which is kept in selectedId_ and cleared_; canSave() compares these with
 * current_ and refreshSave() passes the outcome to the button. onSave() then detaches or submits
 * through the shared assign notifier, whose state comes back through a listener that drives the
 * loading flag and the error toast.
 */
#include "features/member/presentation/widgets/add_ai_behaviors_side_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/images/common_cached_avatar.h"
#include "features/ai_api/presentation/ai_behavior_providers.h"
#include "features/ai_api/presentation/offered/ai_behavior_sheet_close.h"
#include "features/ai_api/presentation/offered/ai_behavior_type_ahead.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ai_api_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The rounded tinted card that shows who the behaviour is for.
class AssignMemberCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        // The tint is looked up at each paint, so a repaint after a theme change picks up the new
        // colour.
        painter.fillPath(shape, appColors(this).brandTintBg);
    }
};

} // namespace

AddAiBehaviorsSideSheet::AddAiBehaviorsSideSheet(ProviderContainer& container,
                                                 std::optional<AiBehavior> current,
                                                 CompanyMember member, std::function<void()> onDone,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), current_(std::move(current)),
      member_(std::move(member)), onDone_(std::move(onDone)), text_(new TextController(this)) {
    setObjectName(QStringLiteral("addAiBehaviorsSideSheet"));
    // Starting with the current id selected makes canSave() false until another behaviour is
    // picked or the field is cleared.
    if (current_) {
        text_->setText(current_->name);
        selectedId_ = current_->id;
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("addAiBehaviorsTitle"));
    title_->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.3}));
    applyTextColor(title_, AppTextColorRole::brandText);
    header->addWidget(title_, 1);
    auto* cross = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    cross->setObjectName(QStringLiteral("addAiBehaviorsClose"));
    cross->setIconSize(20);
    cross->setCircular(true);
    cross->setOnTap([this] { closeAiBehaviorSheet(this); });
    header->addWidget(cross);
    column->addLayout(header);

    auto* card = new AssignMemberCard(this);
    card->setObjectName(QStringLiteral("addAiBehaviorsMemberCard"));
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(14, 12, 14, 12);
    cardRow->setSpacing(12);
    cardRow->addWidget(
        new CommonCachedAvatar(container_, member_.profile.value_or(QString()), 20, member_.name));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new QLabel(card);
    name->setFont(AppTheme::font(theme, AppTextStyle{14, 600, 1.3}));
    // The font is set first because fontMetrics() measures with the label's own font; names wider
    // than 300 pixels end in an ellipsis.
    name->setText(name->fontMetrics().elidedText(member_.name, Qt::ElideRight, 300));
    names->addWidget(name);
    if (member_.role && !member_.role->name.isEmpty()) {
        auto* role = new QLabel(member_.role->name, card);
        role->setObjectName(QStringLiteral("addAiBehaviorsRole"));
        role->setFont(AppTheme::font(theme, AppTextStyle{12, 400, 1.3}));
        names->addWidget(role);
    }
    cardRow->addLayout(names, 1);
    column->addWidget(card);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* area = new QWidget;
    auto* areaColumn = new QVBoxLayout(area);
    areaColumn->setContentsMargins(0, 0, 0, 0);
    typeAhead_ = new AiBehaviorTypeAhead(
        container_, [this](const QString& id) { onAiBehaviorSelected(id); }, text_,
        [this] { onAiBehaviorCleared(); }, area);
    areaColumn->addWidget(typeAhead_);
    areaColumn->addStretch();
    // The scroll area takes ownership of the parentless area here. Being resizable, it stretches
    // the area to the viewport, and the trailing stretch keeps the type-ahead at the top.
    scroll->setWidget(area);
    column->addWidget(scroll, 1);

    save_ = new CommonButton(QString(), this);
    save_->setObjectName(QStringLiteral("addAiBehaviorsSave"));
    save_->setButtonHeight(44);
    column->addWidget(save_);

    container_.listenWithPrevious(
        aiBehaviorAssignUsersProvider, this,
        [this](const AiBehaviorAssignUsersState& previous,
               const AiBehaviorAssignUsersState& state) {
            loading_ = state.isLoading;
            refreshSave();
            // Only an error that differs from the previous one is shown. Clearing it at once lets
            // the same failure on a second try count as new; the state change that this causes
            // carries no error and shows no toast.
            if (state.error && state.error != previous.error) {
                AppToast::show(*state.error, {.isError = true});
                container_.read(aiBehaviorAssignUsersProvider).clearError();
            }
        },
        true);
    // Binds the button from the initial selection, whatever the listener has done by now.
    refreshSave();
    retranslate();
}

QCoro::Task<void> AddAiBehaviorsSideSheet::show(QWidget* context, ProviderContainer& container,
                                                std::optional<AiBehavior> current,
                                                CompanyMember member,
                                                std::function<void()> onDone) {
    auto* sheet = new AddAiBehaviorsSideSheet(container, std::move(current), std::move(member),
                                              std::move(onDone));
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, kWidth, RightSheetOptions{.sheetBorderRadius = 5});
    // Suspends the caller until the side sheet's task ends; the value it yields is dropped.
    co_await shown;
}

// With current id "a", selecting "a" gives false, and selecting "b" or clearing gives true.
// Without a current behaviour a selection is enough, while clearing gives false because there is
// nothing to remove. While a call runs the answer is false.
bool AddAiBehaviorsSideSheet::canSave() const {
    if (loading_) {
        return false;
    }
    const bool changed = selectedId_ && (!current_ || *selectedId_ != current_->id);
    return changed || (cleared_ && current_);
}

void AddAiBehaviorsSideSheet::onAiBehaviorSelected(const QString& id) {
    selectedId_ = id;
    // A choice made after a clearing withdraws it; otherwise onSave() would detach instead of
    // submitting the new id.
    cleared_ = false;
    refreshSave();
}

void AddAiBehaviorsSideSheet::onAiBehaviorCleared() {
    text_->clear();
    // With no id left, canSave() depends on cleared_ alone.
    selectedId_.reset();
    cleared_ = true;
    refreshSave();
}

// The button gets the values as they are now, so this has to run after each change to selectedId_,
// cleared_ or loading_.
void AddAiBehaviorsSideSheet::refreshSave() {
    bindSubmitButton(*save_, canSave(), loading_, [this] { return onSave(); });
}

QCoro::Task<void> AddAiBehaviorsSideSheet::onSave() {
    // The sheet can be closed during the awaits below; this pointer then turns null and shows that
    // the members must not be touched.
    const QPointer<AddAiBehaviorsSideSheet> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    AiBehaviorAssignUsersNotifier& notifier = container_.read(aiBehaviorAssignUsersProvider);
    QString success;
    bool saved = false;
    if (cleared_) {
        if (!current_) {
            co_return;
        }
        success = texts.aiApiTexts().ai_behavior_removed();
        // Detaching names the behaviour the member had when the sheet opened, as the selection is
        // empty after a clearing.
        QCoro::Task<bool> detaching = notifier.detach(current_->id, member_.id);
        saved = co_await detaching;
    } else {
        if (!selectedId_) {
            co_return;
        }
        // The wording is settled before the request, from whether the member had a behaviour at
        // the start.
        success = current_ ? texts.aiApiTexts().ai_behavior_updated()
                           : texts.aiApiTexts().ai_behavior_added();
        // The notifier takes a list of user ids; this sheet passes just the one member.
        QCoro::Task<bool> submitting = notifier.submit(*selectedId_, QStringList{member_.id});
        saved = co_await submitting;
    }
    // After a failure the sheet stays open for another try, and the constructor's listener reports
    // the error.
    if (!saved || !self) {
        co_return;
    }
    AppToast::show(success, {.isSuccess = true});
    if (onDone_) {
        onDone_();
    }
    // Closing comes last, so no member is used once the sheet may be on its way out.
    closeAiBehaviorSheet(this);
}

// Sets the two texts that depend on the language. The constructor calls it once and changeEvent()
// again at each language change; the member's name and role are data and stay.
void AddAiBehaviorsSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(current_ ? texts.member_ai_update() : texts.member_ai_add());
    save_->setText(texts.save());
}

void AddAiBehaviorsSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
