/*
 * Invites people by email from a side sheet, either as company members with a position or as
 * outside users of a conversation. The addresses, the chosen role, the error and the loading flag
 * live in the notifier behind inviteMemberProvider; the widgets send changes there and
 * applyState() draws what comes back. rebuildBody() replaces the widgets of the current step and
 * then applies the state again, so nothing entered in the notifier is lost by a rebuild. Adding an
 * address, creating a role and sending are coroutines, and they test that the sheet still exists
 * after a wait before they touch it.
 */
#include "features/member/presentation/offered/invite_member_stepper_side_sheet.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/dialogs/common_info_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "features/member/presentation/providers/invite_member_notifier.h"
#include "features/role_permission/presentation/offered/position_typeahead.h"
#include "features/role_permission/presentation/offered/role_form_page.h"
#include "features/role_permission/presentation/role_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/member_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr char kInviteIllustration[] = "assets/svgs/invite_member.svg";

QLabel* inviteSheetLabel(const QString& text, int pixelSize, QFont::Weight weight,
                         QWidget* parent) {
    auto* label = new QLabel(text, parent);
    AppFonts::apply(*label, pixelSize, weight);
    // Addresses and error texts are shown as written; Qt would otherwise guess whether a text is
    // rich text and interpret its markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A dashed tile with a label: the "Create Role Name" entry.
class InviteDashedTile : public QWidget {
public:
    InviteDashedTile(const QString& text, QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 16, 16,
                                     brandAccent(parent), this));
        auto* label = inviteSheetLabel(text, 14, QFont::Medium, this);
        row->addWidget(label, 1);
        setCursor(Qt::PointingHandCursor);
    }
    // May stay unset; a tap then does nothing.
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline is drawn one pixel inside the widget, so its pen is not cut off at the
        // edges.
        DottedBorderPainter::paintOutline(painter, QRectF(rect()).adjusted(1, 1, -1, -1),
                                          brandAccent(this), 1, 8, 5, 4);
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (onTap) {
            onTap();
        }
    }
};

// Lays its chips out left to right, wrapping onto further lines.
class InviteChipWrap : public QWidget {
public:
    using QWidget::QWidget;
    // The height depends on how many lines the chips need, so the enclosing layout has to ask for
    // it at the width it is about to give.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override { return QSize(width(), heightForWidth(width())); }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    // Measuring and moving share this walk, so the height reported matches the positions given. At
    // width 200, chips of 90, 90 and 60 by 24 pixels go to x 0 and x 96; the third would end at
    // 252, so it wraps to y 30, and the height is 54. Without chips the height is 0.
    int place(int width, bool move) const {
        int x = 0;
        int y = 0;
        int line = 0;
        // Direct children alone are chips; a deeper search would also place the labels and icons
        // inside them.
        for (QWidget* chip : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QSize size = chip->sizeHint();
            // The test for x > 0 keeps a chip wider than the whole line on that line, instead of
            // leaving an empty line above it.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += line + 6;
                line = 0;
            }
            if (move) {
                chip->setGeometry(QRect(QPoint(x, y), size));
            }
            x += size.width() + 6;
            line = std::max(line, size.height());
        }
        return y + line;
    }
};

// Takes every item out of `layout`, nested layouts included; their widgets go at once from
// view and are deleted later (a slot of one of them may be running).
void clearInviteLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearInviteLayout(inner);
        }
        // takeAt() hands the item over to the caller. For a nested layout the item is the layout
        // itself, emptied by the call above before it is deleted here.
        delete item;
    }
}

} // namespace

InviteStepIndicator::InviteStepIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("inviteStepIndicator"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void InviteStepIndicator::setStep(int step) {
    step_ = step;
    update();
}

QSize InviteStepIndicator::sizeHint() const {
    // Three circles of 28 and two gaps of 36 give 156 by 28; paintEvent() relies on the same pitch
    // of 64.
    return QSize(3 * 28 + 2 * 36, 28);
}

void InviteStepIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = brandAccent(this);
    painter.setFont(withTextStyle(painter.font(), appTextTheme().bodyCompactSemiBold));
    for (int n = 1; n <= 3; ++n) {
        // One pixel of inset leaves room for the pen. The second circle starts at 65 and its
        // connecting line runs from 31 to 61, four pixels clear of both the first circle, which
        // ends at 27, and its own.
        const QRectF circle((n - 1) * 64.0 + 1, 1, 26, 26);
        if (n > 1) {
            painter.setPen(QPen(accent, 1.5));
            painter.drawLine(QPointF(circle.left() - 34, 14), QPointF(circle.left() - 4, 14));
        }
        // Steps already passed stay filled: at step 2 the circles 1 and 2 are solid and 3 is an
        // outline.
        const bool filled = step_ >= n;
        painter.setPen(QPen(accent, 1.5));
        painter.setBrush(filled ? QBrush(accent) : QBrush(Qt::NoBrush));
        painter.drawEllipse(circle);
        painter.setPen(filled ? QColor(Qt::white) : accent);
        painter.drawText(circle, Qt::AlignCenter, QString::number(n));
    }
}

// An external invitation starts at step 3, which asks for addresses alone. The other kind starts
// at step 1 and moves to step 2 by skipping or after the role form closes.
InviteMemberStepperSideSheet::InviteMemberStepperSideSheet(ProviderContainer& container,
                                                           std::optional<QString> conversationSlug,
                                                           bool isExternal, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(conversationSlug)),
      isExternal_(isExternal), step_(isExternal ? 3 : 1) {
    setObjectName(QStringLiteral("inviteMemberSideSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 20);
    outer->setSpacing(14);

    auto* header = new QHBoxLayout();
    auto* title =
        inviteSheetLabel(texts.memberTexts().invite_member_title(), 18, QFont::Bold, this);
    title->setObjectName(QStringLiteral("inviteSheetTitle"));
    header->addWidget(title, 1);
    auto* cross = new CommonInkWell(
        new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 18, 18,
                      palette().color(QPalette::WindowText), this),
        [this] { close(); }, this);
    cross->setObjectName(QStringLiteral("inviteSheetClose"));
    cross->setAccessibleName(AppLocalizations::orEnglish(this).close());
    header->addWidget(cross);
    outer->addLayout(header);

    illustration_ =
        new CommonSvg(QString::fromLatin1(kInviteIllustration), 220, 150, QColor(), this);
    illustration_->setObjectName(QStringLiteral("inviteIllustration"));
    outer->addWidget(illustration_, 0, Qt::AlignHCenter);
    // Listens to the whole application, because the focus can move to or from widgets that this
    // sheet does not create itself, such as an inner editor of a field.
    connect(qApp, &QApplication::focusChanged, this, [this] { refreshIllustration(); });
    indicator_ = new InviteStepIndicator(this);
    indicator_->setStep(step_);
    outer->addWidget(indicator_, 0, Qt::AlignHCenter);

    // The part that changes with the step has its own widget and layout, so rebuildBody() can
    // empty it while the header, the illustration and the indicator stay.
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(12);
    outer->addWidget(body_);
    outer->addStretch();
    // The body is built before the listener is added, since applyState() works on the widgets of
    // the body.
    rebuildBody();
    container_.listen(
        inviteMemberProvider, this, [this](const InviteMemberState& state) { applyState(state); },
        true);
}

InviteMemberStepperSideSheet::~InviteMemberStepperSideSheet() {
    // The focus leaves the sheet's fields while QWidget deletes them, after this class is gone:
    // the illustration must not be refreshed then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void InviteMemberStepperSideSheet::resizeEvent(QResizeEvent* event) {
    // A resize can cross the desktop limit, which decides whether typing hides the illustration.
    QWidget::resizeEvent(event);
    refreshIllustration();
}

// Off the desktop size the illustration gives way to the fields while one of them is being typed
// in. WA_InputMethodEnabled marks widgets that accept text, so focus on a button in the sheet, or
// on a field outside it, leaves the illustration visible.
void InviteMemberStepperSideSheet::refreshIllustration() {
    const QWidget* focused = QApplication::focusWidget();
    const bool typing =
        focused && isAncestorOf(focused) && focused->testAttribute(Qt::WA_InputMethodEnabled);
    illustration_->setVisible(ScreenSizeUtil::isDesktopSize(this) || !typing);
}

void InviteMemberStepperSideSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A sheet can be shown again after being hidden; resetting then would throw away the addresses
    // already added.
    if (resetDone_) {
        return;
    }
    resetDone_ = true;
    // After the first frame: another screen's invitation may have left state behind.
    QTimer::singleShot(0, this, [this] { container_.read(inviteMemberProvider).resetForm(); });
}

// Builds the widgets for step_ from nothing. Each pointer is cleared first, because
// clearInviteLayout() has just scheduled its widget for deletion. A null pointer is also the sign
// by which applyState(), refreshAddButton(), chipTexts() and addEmailFromField() know that the
// current step lacks that widget.
void InviteMemberStepperSideSheet::rebuildBody() {
    clearInviteLayout(bodyLayout_);
    emailField_ = nullptr;
    addButton_ = nullptr;
    inviteButton_ = nullptr;
    createRoleTile_ = nullptr;
    skipButton_ = nullptr;
    errorLabel_ = nullptr;
    chips_ = nullptr;
    indicator_->setStep(step_);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Captures by reference, which is sound because it is called within this function and not
    // stored.
    const auto hintLine = [&] {
        auto* row = new QWidget(body_);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/info_icon.svg"), 14, 14,
                                        brandAccent(this), row));
        layout->addWidget(inviteSheetLabel(texts.memberTexts().learn_about_role_permissions(), 12,
                                           QFont::Normal, row),
                          1);
        bodyLayout_->addWidget(row);
    };
    if (step_ == 1) {
        bodyLayout_->addWidget(
            inviteSheetLabel(texts.role_permission_access_for(), 15, QFont::DemiBold, body_));
        auto* tile = new InviteDashedTile(texts.memberTexts().create_role_name(), body_);
        tile->setObjectName(QStringLiteral("inviteCreateRoleTile"));
        // A QCoro task starts running when it is called and carries on after its Task object is
        // gone, so the handler can drop it without waiting.
        tile->onTap = [this] {
            QCoro::Task<void> creating = createRole();
            Q_UNUSED(creating);
        };
        createRoleTile_ = tile;
        bodyLayout_->addWidget(tile);
        hintLine();
        auto* skip = new CommonOutlinedButton(texts.role_skip(), body_);
        skip->setObjectName(QStringLiteral("inviteSkip"));
        skip->setOnPressed([this] { this->skip(); });
        skipButton_ = skip;
        bodyLayout_->addWidget(skip);
        // Step 1 has no address fields; their pointers stay null and the state waits in the
        // notifier until the next step.
        return;
    }
    if (step_ == 2) {
        bodyLayout_->addWidget(
            inviteSheetLabel(texts.role_permission_access_for(), 15, QFont::DemiBold, body_));
        PositionTypeaheadOptions options;
        options.showLabel = true;
        // Clearing the position must reach the notifier too, or the invitation would still carry
        // the role chosen before.
        options.onCleared = [this] {
            container_.read(inviteMemberProvider).setSelectedRoleId(std::nullopt);
        };
        bodyLayout_->addWidget(new PositionTypeahead(
            container_,
            [this](const QString& roleId) {
                container_.read(inviteMemberProvider).setSelectedRoleId(roleId);
            },
            options, body_));
        hintLine();
        bodyLayout_->addWidget(inviteSheetLabel(texts.memberTexts().add_email_to_access_members(),
                                                15, QFont::DemiBold, body_));
    } else {
        bodyLayout_->addWidget(
            inviteSheetLabel(texts.memberTexts().add_email_to_invite_external_members(), 15,
                             QFont::DemiBold, body_));
    }
    auto* emailRow = new QHBoxLayout();
    emailField_ = new CommonTextField(body_);
    emailField_->setObjectName(QStringLiteral("inviteEmailField"));
    emailField_->setHintText(texts.memberTexts().add_email_address_hint());
    // An empty result means no objection. A blank field therefore passes, which lets
    // runInvitation() go ahead once the addresses have become chips and the field has been
    // emptied.
    emailField_->setValidator([this](const QString& text) {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty()) {
            return QString();
        }
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        return AppLocalizationsExt::email_refusal(texts, texts.please_enter_valid_email(), trimmed)
            .value_or(QString());
    });
    connect(emailField_, &CommonTextField::changed, this, [this] { refreshAddButton(); });
    connect(emailField_, &CommonTextField::submitted, this, [this] {
        QCoro::Task<void> adding = addEmailFromField();
        Q_UNUSED(adding);
    });
    emailRow->addWidget(emailField_, 1);
    // Created without an action; refreshAddButton() gives it one when the field has text.
    addButton_ = CommonButton::square(
        new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 16, 16, Qt::white), {}, body_);
    addButton_->setObjectName(QStringLiteral("inviteAddEmail"));
    // An icon alone: screen readers say what it adds.
    addButton_->setAccessibleName(texts.memberTexts().add_email_address_hint());
    emailRow->addWidget(addButton_);
    bodyLayout_->addLayout(emailRow);
    chips_ = new InviteChipWrap(body_);
    chips_->setObjectName(QStringLiteral("inviteEmailChips"));
    bodyLayout_->addWidget(chips_);
    errorLabel_ = inviteSheetLabel(QString(), 12, QFont::Normal, body_);
    errorLabel_->setObjectName(QStringLiteral("inviteError"));
    errorLabel_->setStyleSheet(QStringLiteral("color: #EF4444;"));
    errorLabel_->hide();
    bodyLayout_->addWidget(errorLabel_);
    inviteButton_ = new CommonButton(texts.memberTexts().invite_sent_button(), body_);
    inviteButton_->setObjectName(QStringLiteral("inviteSend"));
    inviteButton_->setButtonHeight(45);
    bodyLayout_->addWidget(inviteButton_);
    // Both calls need the finished widgets. applyState() fills the new chip area from the
    // notifier, so addresses added earlier appear again.
    refreshAddButton();
    applyState(container_.read(inviteMemberProvider).state());
}

void InviteMemberStepperSideSheet::refreshAddButton() {
    if (!addButton_) {
        return;
    }
    // Spaces alone count as blank, matching the trimming in addEmailFromField().
    if (emailField_->text().trimmed().isEmpty()) {
        addButton_->clearOnPressed();
        return;
    }
    addButton_->setOnPressed([this] {
        QCoro::Task<void> adding = addEmailFromField();
        Q_UNUSED(adding);
    });
}

void InviteMemberStepperSideSheet::applyState(const InviteMemberState& state) {
    // The send button exists in the same steps as the chips and the error label, so this one test
    // covers all three. In step 1 there is nothing to draw.
    if (!inviteButton_) {
        return;
    }
    for (QWidget* chip : chips_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A tap on a chip's own cross can lead here through removeChip(), so the chip must outlive
        // the running handler. Detaching it at once keeps InviteChipWrap from counting it among
        // its children before the deletion happens.
        chip->deleteLater();
        chip->setParent(nullptr);
    }
    for (const QString& email : state.emails) {
        auto* chip = new QWidget(chips_);
        chip->setObjectName(QStringLiteral("inviteEmailChip"));
        chip->setProperty("email", email);
        // The selector names the chip, so the border is not inherited by the label and the icon
        // inside it.
        chip->setStyleSheet(QStringLiteral("#inviteEmailChip { border: 1px solid palette(mid); "
                                           "border-radius: 12px; }"));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(10, 4, 6, 4);
        row->addWidget(inviteSheetLabel(email, 12, QFont::Normal, chip));
        auto* remove = new CommonInkWell(
            new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 10, 10, QColor(), chip),
            [this, email] { removeChip(email); }, chip);
        row->addWidget(remove);
        // Qt does not show a child by itself when it is added to a parent that is already visible.
        chip->show();
    }
    chips_->setVisible(!state.emails.isEmpty());
    // The chips are placed by hand, so the enclosing layout has to be told that the height needed
    // may have changed.
    chips_->updateGeometry();
    // The raw error is searched for the word role, with case mattering, before it is turned into
    // readable text. Step 3 offers no position, so there any error goes to the label.
    const QString error = state.error.value_or(QString());
    // Role errors are for the toast: they concern the position, not the addresses.
    const bool inline_ = !error.isEmpty() && (step_ == 3 || !error.contains(QLatin1String("role")));
    errorLabel_->setText(
        inline_ ? AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), error)
                : QString());
    errorLabel_->setVisible(inline_);
    inviteButton_->setIsLoading(state.isLoading);
    // Without an action while loading or without addresses, so an invitation cannot be started
    // twice or sent to nobody.
    if (state.isLoading || state.emails.isEmpty()) {
        inviteButton_->clearOnPressed();
    } else {
        inviteButton_->setOnPressedDeferred([this](std::function<void()> done) {
            // The lambda captures nothing and takes self and done as parameters. Parameters are
            // copied into the coroutine and survive its waits, whereas captures would live in a
            // lambda object that is gone as soon as the handler returns.
            auto run = [](QPointer<InviteMemberStepperSideSheet> self,
                          std::function<void()> done) -> QCoro::Task<void> {
                QCoro::Task<void> inviting = self->runInvitation();
                co_await inviting;
                // Reached however runInvitation() ends, including its early returns, so the button
                // is told in each case that the work is over.
                done();
            };
            QCoro::Task<void> running = run(QPointer<InviteMemberStepperSideSheet>(this), done);
            Q_UNUSED(running);
        });
    }
}

// Read from the notifier and not from the chip widgets. In step 1 the list is empty even if the
// state holds addresses.
QStringList InviteMemberStepperSideSheet::chipTexts() const {
    return chips_ ? container_.read(inviteMemberProvider).state().emails : QStringList{};
}

void InviteMemberStepperSideSheet::removeChip(const QString& email) {
    // The chip itself is not touched here; it goes when the changed state comes back through
    // applyState().
    container_.read(inviteMemberProvider).removeEmail(email);
}

void InviteMemberStepperSideSheet::skip() {
    // Outside step 1 a call must not rebuild the body, which would discard the text in the email
    // field.
    if (step_ != 1) {
        return;
    }
    step_ = 2;
    rebuildBody();
}

QCoro::Task<void> InviteMemberStepperSideSheet::createRole() {
    QPointer<InviteMemberStepperSideSheet> self(this);
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    ProviderContainer& container = container_;
    Route* route = navigator->push(new PageRoute(new RoleFormPage(container, std::nullopt, true)));
    QCoro::Task<QVariant> closing = route->result();
    // The result of the role form is not looked at: the sheet moves on to step 2 whether or not a
    // role was created.
    co_await closing;
    if (!self) {
        co_return;
    }
    // Before the rebuild, so that the position field created for step 2 does not start from roles
    // read before the form was opened.
    invalidateRoleReads(container);
    self->step_ = 2;
    self->rebuildBody();
}

QCoro::Task<void> InviteMemberStepperSideSheet::addEmailFromField() {
    // The add button and the field's submit signal both start this coroutine, and the check below
    // waits; adding_ turns away a second start until the first has finished.
    if (adding_ || !emailField_) {
        co_return;
    }
    adding_ = true;
    QPointer<InviteMemberStepperSideSheet> self(this);
    // Its destructor clears adding_ on every way out, early returns included. It holds a QPointer
    // because the sheet may be destroyed before the coroutine ends.
    struct ClearAdding {
        QPointer<InviteMemberStepperSideSheet> sheet;
        ~ClearAdding() {
            if (sheet) {
                sheet->adding_ = false;
            }
        }
    } clearAdding{self};
    InviteMemberNotifier& invites = container_.read(inviteMemberProvider);
    const QString email = emailField_->text().trimmed();
    if (email.isEmpty()) {
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The form of the address is judged locally first, so a malformed one is refused without
    // starting checkInvite().
    if (const std::optional<QString> refusal = AppLocalizationsExt::email_refusal(
            texts, texts.memberTexts().please_enter_valid_email_format(), email)) {
        invites.setError(*refusal);
        co_return;
    }
    QCoro::Task<bool> checking = invites.checkInvite(email, slug_);
    const bool known = co_await checking;
    if (!self) {
        co_return;
    }
    if (known) {
        invites.setError(AppLocalizationsExt::resolve_api_error(
            AppLocalizations::orEnglish(this),
            QString::fromLatin1(InviteMemberNotifier::duplicateKey)));
        co_return;
    }
    invites.addEmail(email);
    // Tested again after the wait, since a rebuild sets the pointer to null or to a new field.
    if (emailField_) {
        emailField_->setText(QString());
        refreshAddButton();
    }
}

QCoro::Task<void> InviteMemberStepperSideSheet::runInvitation() {
    // Invalid text still in the field stops the sending, even when there are valid chips; a blank
    // field does not.
    if (emailField_ && !emailField_->validate()) {
        co_return;
    }
    QPointer<InviteMemberStepperSideSheet> self(this);
    InviteMemberNotifier& invites = container_.read(inviteMemberProvider);
    bool sent = false;
    // The external call gets a plain slug, empty if there is none, while the other passes the
    // optional on as it is.
    if (isExternal_) {
        QCoro::Task<bool> inviting = invites.inviteExternalMembers(slug_.value_or(QString()));
        sent = co_await inviting;
    } else {
        QCoro::Task<bool> inviting = invites.inviteMembers(slug_, true);
        sent = co_await inviting;
    }
    if (!self) {
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (!sent) {
        // The state is read after the call has failed, to find its reason. The toast also carries
        // role errors, which applyState() keeps out of the label in step 2; without a reason a
        // general message is shown.
        const QString error = invites.state().error.value_or(QString());
        AppToast::show(error.isEmpty() ? texts.memberTexts().failed_to_send_invitations()
                                       : AppLocalizationsExt::resolve_api_error(texts, error),
                       AppToast::Options{.isError = true});
        co_return;
    }
    CommonInfoDialogOptions options;
    options.title = texts.memberTexts().invite_sent_successfully_title();
    options.message = texts.memberTexts().team_members_invited_message();
    options.isSuccess = true;
    options.onOk = [](CommonInfoDialog* dialog) { dialog->closeWith(); };
    auto* dialog = new CommonInfoDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("inviteSentDialog"));
    QCoro::Task<QVariant> shown = showCommonInfoDialog(this, dialog);
    // The sheet stays open beneath the confirmation and closes after it. It may have gone in the
    // meantime, hence the test of self.
    co_await shown;
    if (self) {
        self->close();
    }
}

void InviteMemberStepperSideSheet::close() {
    // Without a navigator above the sheet there is nothing to pop, and the call does nothing.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

QCoro::Task<void> InviteMemberStepperSideSheet::show(QWidget* context, ProviderContainer& container,
                                                     std::optional<QString> conversationSlug,
                                                     bool isExternal) {
    auto* sheet =
        new InviteMemberStepperSideSheet(container, std::move(conversationSlug), isExternal);
    // A fixed width on the desktop size, the full screen width otherwise; context is measured
    // because the sheet is not yet placed in a window.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? desktopWidth
                             : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    co_await shown;
}
