/*
 * Builds the side sheet that creates or edits an approver card. Fields write each edit to the form
 * notifier, and its state comes back through onState(), which updates the radios, pickers, impact
 * rows and submit button. The position and person pickers share one place in the layout, and
 * refreshSubjects() swaps them when the type changes. A save shows a toast and closes the sheet
 * once; an error shows a toast and is then cleared, both from a queued call.
 */
#include "features/expense_approver/presentation/sheets/expense_approver_form_side_sheet.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_input_formatter.h"
#include "common_widget/fields/ticket_template_field_label.h"
#include "common_widget/views/async_value_widget.h"
#include "features/expense_approver/presentation/expense_approver_form_providers.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"
#include "features/expense_approver/presentation/widgets/expense_approver_colors.h"
#include "features/expense_approver/presentation/widgets/expense_approver_controls.h"
#include "features/ticket_template/presentation/offered/audience_multi_select_dropdown.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/expense_approver_texts.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>

namespace {

// Keeps ids and order, so the ids picked in the drop-down can go straight into the draft.
QList<AudienceOption> expenseAudienceOptions(const QList<ExpenseApproverOption>& options) {
    QList<AudienceOption> converted;
    converted.reserve(options.size());
    for (const ExpenseApproverOption& option : options) {
        converted.append({option.id, option.name, option.email});
    }
    return converted;
}

QLabel* expenseFormNote(const QString& text, QWidget* parent) {
    auto* note = new QLabel(text, parent);
    note->setWordWrap(true);
    applyTextStyle(note, appTextTheme(note).bodyCompact);
    // HexArgb keeps the colour's alpha in the style sheet. The colour is taken once from `parent`,
    // when the note is made.
    note->setStyleSheet(QStringLiteral("color: %1;")
                            .arg(expense_approver_colors::muted(parent).name(QColor::HexArgb)));
    return note;
}

} // namespace

// Reads an amount out of typed text and gives back both the text to show and the number to store.
// "12,345" gives the digits 12345, and "007" gives 7. Text without digits, or digits too large for
// 64 bits, gives a default edit with no text.
ExpenseAmountEdit expenseAmountEdit(const QString& typed) {
    QString digits;
    for (const QChar c : typed) {
        // QChar::isDigit() also accepts the digits of other scripts; the second test keeps only 0
        // to 9.
        if (c.isDigit() && c.unicode() < 128) {
            digits.append(c);
        }
    }
    if (digits.isEmpty()) {
        return {};
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok) {
        return {};
    }
    return {expenseGrouped(value), value};
}

// Only the label and an empty body are built here. The drop-down appears with the first loaded
// options passed to setOptions().
ExpensePickerField::ExpensePickerField(const QString& label, const QString& placeholder,
                                       const QString& searchHint,
                                       std::function<void(const QStringList&)> onChanged,
                                       QWidget* parent)
    : QWidget(parent), placeholder_(placeholder), searchHint_(searchHint),
      onChanged_(std::move(onChanged)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new TicketTemplateFieldLabel(label, true, QFont::Medium, this));
    body_ = new AsyncValueWidget(this);
    body_->setSkipLoadingOnRefresh(true);
    body_->setSkipLoadingOnReload(true);
    column->addWidget(body_);
}

// Takes the options and the selection together, so the two never show different states. With a
// drop-down already built and a clean value at hand, it is updated in place; while loading, after
// an error or on the first value, body_ decides what to show.
void ExpensePickerField::setOptions(const AsyncValue<QList<ExpenseApproverOption>>& options,
                                    const QStringList& selectedIds) {
    if (options.hasValue() && !options.hasError() && dropdown_) {
        // The same drop-down follows new options and selections, so an open menu stays open.
        dropdown_->setOptions(expenseAudienceOptions(options.value()));
        dropdown_->setSelectedIds(selectedIds);
        return;
    }
    // Forgotten before body_ changes its content, as the old drop-down may go with it. The builder
    // sets the pointer again only when there is a list to show, and until then resizeEvent()
    // leaves it alone.
    dropdown_ = nullptr;
    body_->setValue<QList<ExpenseApproverOption>>(
        options, [this, selectedIds](const QList<ExpenseApproverOption>& loaded) {
            // The builder copies selectedIds because it may run after this call has returned.
            dropdown_ = new AudienceMultiSelectDropdown(
                expenseAudienceOptions(loaded), selectedIds,
                [this](const QStringList& ids) { onChanged_(ids); },
                {.placeholder = placeholder_, .searchHint = searchHint_});
            return dropdown_;
        });
}

void ExpensePickerField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The drop-down fits its placeholder to the width it has when it builds its trigger, which
    // is before the first layout; giving it its options again fits it to the real width.
    if (dropdown_ && event->size().width() != event->oldSize().width()) {
        // Reached only when the width changed, so a change of height that comes from this call
        // does not start another round.
        dropdown_->setOptions(dropdown_->options());
    }
}

// Without a row the sheet creates a card; with one it edits that card and adds the impact rows.
// Everything onState() touches is built before the listeners at the end are attached.
ExpenseApproverFormSideSheet::ExpenseApproverFormSideSheet(ProviderContainer& container,
                                                           std::optional<ExpenseApproverRow> row,
                                                           QWidget* parent)
    : QWidget(parent), container_(container), row_(std::move(row)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    // row_ picks which form state is meant, so each later lookup passes the same row_ to reach the
    // same draft.
    const auto form = expenseApproverFormProvider(row_);
    // Held for its lifetime only: the subscription keeps the form state in place while the sheet
    // is open. It is taken before the first read.
    formSub_ = container_.listen(form, [](const ExpenseApproverFormState&) {});
    ExpenseApproverFormNotifier& notifier = container_.read(form);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    header_ = new ExpenseSheetHeader(
        row_ ? texts.expenseApproverTexts().expense_approver_edit_title()
             : texts.expenseApproverTexts().expense_approver_create_title(),
        [this] {
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        },
        this);
    column->addWidget(header_);
    column->addWidget(
        expenseFormNote(texts.expenseApproverTexts().expense_approver_form_intro(), this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the fields follow the width of the viewport, so the notes wrap and only the height
    // scrolls.
    scroll->setWidgetResizable(true);
    // The sheet's surface shows through the scrolled fields.
    scroll->viewport()->setAutoFillBackground(false);
    auto* fields = new QWidget;
    auto* body = new QVBoxLayout(fields);
    body->setContentsMargins(0, 8, 0, 8);
    body->setSpacing(8);

    body->addWidget(
        new TicketTemplateFieldLabel(texts.expenseApproverTexts().expense_approver_approval_limit(),
                                     true, QFont::Medium, fields));
    amount_ = new CommonTextField(fields);
    amount_->setHintText(texts.expenseApproverTexts().expense_approver_amount_hint());
    // The amount is a 64-bit number: a digit past its largest value is refused, and the
    // amount typed so far stays.
    amount_->setInputFormatters(
        {std::make_shared<FilteringTextInputFormatter>(
             QRegularExpression(QStringLiteral("[0-9,]"))),
         std::make_shared<NumberLimitingTextInputFormatter>(std::numeric_limits<qint64>::max())});
    auto* unit = new QLabel(texts.expenseApproverTexts().expense_approver_kyat_unit(), fields);
    unit->setContentsMargins(0, 0, 12, 0);
    amount_->setSuffix(unit);
    const std::optional<qint64> startAmount = notifier.state().draft.amount;
    amount_->setText(startAmount ? expenseGrouped(*startAmount) : QString());
    // Connected after the starting amount is filled in, so opening a card for editing does not
    // count as typing and does not write to the draft.
    connect(amount_, &CommonTextField::changed, this,
            [this](const QString& text) { onAmountEdited(text); });
    body->addWidget(amount_);
    body->addWidget(
        expenseFormNote(texts.expenseApproverTexts().expense_approver_amount_note(), fields));
    body->addSpacing(8);

    body->addWidget(new TicketTemplateFieldLabel(
        texts.expenseApproverTexts().expense_approver_approver(), true, QFont::Medium, fields));
    auto* radios = new QHBoxLayout;
    radios->setSpacing(24);
    // A press changes only the form state; onState() then sets the group value on both radios and
    // brings in the matching picker.
    const auto chooseType = [this](const ApproverSubjectType& type) {
        container_.read(expenseApproverFormProvider(row_)).setSubjectType(type);
    };
    const ApproverSubjectType type = notifier.state().draft.subjectType;
    positionRadio_ = new CommonRadio<ApproverSubjectType>(
        ApproverSubjectType::position, type, chooseType,
        texts.ticketTemplateTexts().ticket_template_position(), fields);
    personRadio_ = new CommonRadio<ApproverSubjectType>(
        ApproverSubjectType::person, type, chooseType,
        texts.ticketTemplateTexts().ticket_template_persons(), fields);
    radios->addWidget(positionRadio_);
    radios->addWidget(personRadio_);
    radios->addStretch(1);
    body->addLayout(radios);

    // Holds the place between the radios and the departments. It stays empty until
    // refreshSubjects() puts the picker for the chosen type in it, and later swaps keep that
    // position.
    subjectsHost_ = new QVBoxLayout;
    body->addLayout(subjectsHost_);
    departments_ = new ExpensePickerField(
        texts.expenseApproverTexts().expense_approver_managed_departments(),
        texts.expenseApproverTexts().expense_approver_select_departments(),
        texts.ticketTemplateTexts().ticket_template_search_department(),
        [this](const QStringList& ids) {
            container_.read(expenseApproverFormProvider(row_)).setDepartmentIds(ids);
        },
        fields);
    body->addWidget(departments_);

    // A new card has no impact question, so impact_ stays empty and the loop over it in onState()
    // does nothing.
    if (row_) {
        body->addSpacing(8);
        body->addWidget(new TicketTemplateFieldLabel(
            texts.expenseApproverTexts().expense_approver_choose_update_impact(), true,
            QFont::Medium, fields));
        // `recompute` must stay first and `keep` second, as onState() tells the rows apart by
        // index.
        const struct {
            QString text;
            ApplyToPending answer;
        } choices[] = {
            {texts.expenseApproverTexts().expense_approver_applies_to_in_progress(),
             ApplyToPending::recompute},
            {texts.expenseApproverTexts().expense_approver_not_applies_to_in_progress(),
             ApplyToPending::keep},
        };
        for (const auto& choice : choices) {
            // The handler copies `answer` out of the entry, since `choices` is a local array that
            // is gone when the constructor ends.
            auto* option = new ExpenseImpactOption(
                choice.text, notifier.state().applyToPending == choice.answer,
                [this, answer = choice.answer] {
                    container_.read(expenseApproverFormProvider(row_)).setApplyToPending(answer);
                },
                8, 0xFFF5F3FF, fields);
            impact_.append(option);
            body->addWidget(option);
        }
    }
    // Takes the spare height, so short content stays at the top instead of spreading out.
    body->addStretch(1);
    scroll->setWidget(fields);
    // setWidget() makes it paint its own background.
    fields->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    column->addWidget(scroll, 1);

    submit_ = new CommonButton(row_ ? texts.update() : texts.create(), this);
    submit_->setButtonWidth(160);
    submit_->setButtonHeight(46);
    column->addWidget(submit_, 0, Qt::AlignRight);

    // Both lists lead to the same refresh, which reads the one for the chosen type. When persons
    // arrive while positions are shown, the position picker is just given its own options again.
    container_.listen(expenseApproverPositionsProvider, this, [this] { refreshSubjects(); });
    container_.listen(expenseApproverPersonsProvider, this, [this] { refreshSubjects(); });
    container_.listen(
        expenseApproverDepartmentsProvider, this,
        [this](const AsyncValue<QList<ExpenseApproverOption>>& options) {
            departments_->setOptions(
                options,
                container_.read(expenseApproverFormProvider(row_)).state().draft.departmentIds);
        },
        true);
    // Attached last because onState() uses the radios, both pickers' places, the impact rows and
    // the submit button.
    container_.listen(
        form, this, [this](const ExpenseApproverFormState& state) { onState(state); }, true);
}

ExpenseApproverFormSideSheet::~ExpenseApproverFormSideSheet() = default;

CommonRadio<ApproverSubjectType>*
ExpenseApproverFormSideSheet::radio(ApproverSubjectType type) const {
    return type == ApproverSubjectType::person ? personRadio_ : positionRadio_;
}

// Rewrites the field in its grouped form when that differs from what was typed, then stores the
// number. The text is thus only a view of the amount, and the draft never sees separators.
void ExpenseApproverFormSideSheet::onAmountEdited(const QString& text) {
    if (formatting_) {
        return;
    }
    const ExpenseAmountEdit edit = expenseAmountEdit(text);
    if (edit.text != text) {
        // setText() can report a change of its own; the flag makes that nested call return at
        // once, so one keystroke stores one amount.
        formatting_ = true;
        amount_->setText(edit.text);
        // Separators may have been added or removed, so the old position no longer fits; the
        // cursor goes behind the last digit.
        amount_->lineEdit()->setCursorPosition(int(edit.text.size()));
        formatting_ = false;
    }
    container_.read(expenseApproverFormProvider(row_)).setAmount(edit.amount);
}

// Shows the picker for the chosen subject type and gives it the current options and selected ids.
// It runs on each form state and whenever positions or persons change, so it must be cheap to
// repeat: with the type unchanged it only passes on data.
void ExpenseApproverFormSideSheet::refreshSubjects() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const ExpenseApproverFormState& state =
        container_.read(expenseApproverFormProvider(row_)).state();
    const ApproverSubjectType type = state.draft.subjectType;
    const bool person = type == ApproverSubjectType::person;
    // The picker's label, placeholder and search hint are fixed when it is built, so a new type
    // needs a new picker. A pick inside the picker comes back with the same type and skips this
    // block, so the picker is not deleted while its own callback runs.
    if (subjectsShown_ != type) {
        // Deleting a widget also takes it out of its layout, which leaves subjectsHost_ with one
        // picker at a time.
        delete subjects_;
        subjects_ = new ExpensePickerField(
            person ? texts.ticketTemplateTexts().ticket_template_persons()
                   : texts.ticketTemplateTexts().ticket_template_position(),
            person ? texts.expenseApproverTexts().expense_approver_select_persons()
                   : texts.ticketTemplateTexts().ticket_template_select_position(),
            person ? texts.search_member()
                   : texts.ticketTemplateTexts().ticket_template_search_position(),
            [this](const QStringList& ids) {
                container_.read(expenseApproverFormProvider(row_)).setRefIds(ids);
            },
            departments_->parentWidget());
        subjectsHost_->addWidget(subjects_);
        subjectsShown_ = type;
    }
    // The persons provider gives its AsyncValue directly, while positions come from a notifier's
    // state().
    const AsyncValue<QList<ExpenseApproverOption>> options =
        person ? container_.read(expenseApproverPersonsProvider)
               : container_.read(expenseApproverPositionsProvider).state();
    subjects_->setOptions(options, state.draft.refIds);
}

// Brings the whole sheet in line with `state`, then deals with its one-time events, an error or a
// finished save. It runs for every change, so those events are guarded by lastError_ and closing_.
void ExpenseApproverFormSideSheet::onState(const ExpenseApproverFormState& state) {
    positionRadio_->setGroupValue(state.draft.subjectType);
    personRadio_->setGroupValue(state.draft.subjectType);
    refreshSubjects();
    departments_->setOptions(container_.read(expenseApproverDepartmentsProvider).state(),
                             state.draft.departmentIds);
    for (qsizetype i = 0; i < impact_.size(); ++i) {
        // Matches the order in which the constructor added the rows: index 0 is `recompute`, index
        // 1 is `keep`.
        const ApplyToPending answer = i == 0 ? ApplyToPending::recompute : ApplyToPending::keep;
        impact_[i]->setSelected(state.applyToPending == answer);
    }
    // A saved card's sheet is closing: a press queued behind the answer must not save again.
    bindSubmitButton(
        *submit_, state.canSubmit() && state.hasChanges() && !state.saved, state.isSubmitting,
        [this] { return container_.read(expenseApproverFormProvider(row_)).submit(); });

    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The same error can still be set when another part of the state changes; comparing with the
    // last one shown keeps its toast from repeating.
    if (state.error && state.error != lastError_) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.error),
                       {.isError = true});
    }
    // Stored even when empty: once the error is cleared this resets, so the same failure on a
    // later submit gets a new toast.
    lastError_ = state.error;
    if (state.error || (state.saved && !closing_)) {
        // The queued call may run after the sheet is gone, and the pointer is then null.
        QPointer<ExpenseApproverFormSideSheet> self(this);
        // Worked out before closing_ is raised on the next line, or it would be false on the very
        // state that should close the sheet. A second saved state finds closing_ set and pops
        // nothing, so the page below is not popped as well.
        const bool saved = state.saved && !closing_;
        closing_ = closing_ || saved;
        if (saved) {
            AppToast::show(texts.ticketTemplateTexts().ticket_template_success(),
                           {.isSuccess = true});
        }
        // Not while the state is being told.
        QMetaObject::invokeMethod(
            this,
            [self, saved] {
                if (!self) {
                    return;
                }
                if (saved) {
                    if (Navigator* navigator = Navigator::of(self)) {
                        navigator->pop();
                    }
                    return;
                }
                // Changes the state and so leads back into onState(), which is why it waits for
                // the queued call.
                self->container_.read(expenseApproverFormProvider(self->row_)).clearError();
            },
            Qt::QueuedConnection);
    }
}

// Completes when the sheet has closed, however that happened, and reports no result. No `row`
// opens an empty form, a row opens that card for editing.
QCoro::Task<void> showExpenseApproverFormSideSheet(ProviderContainer& container, QWidget* context,
                                                   std::optional<ExpenseApproverRow> row) {
    auto* sheet = new ExpenseApproverFormSideSheet(container, std::move(row));
    const double width =
        ScreenSizeUtil::isDesktopSize(context) ? 600 : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, {.barrierColor = QColor(0, 0, 0, 66)});
    co_await shown;
}
