/*
 * Builds the two scrollable bodies of the ticket form: one with a template's custom fields, one
 * with a fixed layout in two variants. The form notifier, found in the provider container by the
 * form key, holds the values. Text fields are filled from its state once, when built, and then
 * only send edits to it; the selects, chips and due-date label listen to it and redraw. Callbacks
 * that write to the form keep a pointer to the container and a copy of the key, so the container
 * must outlive the body.
 */
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_bodies.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_text_field.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_block.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_label.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_load_error.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_controls.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_pieces.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_paste_scope.h"
#include "features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/text_look.h"
#include "utils/layout/screen_size_util.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <array>
#include <memory>

namespace {

using request_ticket_form::Labelled;

// A label over a control, the label carrying the required mark when asked.
QWidget* labelled(const QString& label, bool required, QWidget* control, QWidget* parent) {
    auto* slot = new QWidget(parent);
    auto* column = new QVBoxLayout(slot);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new RequestTicketFieldLabel(label, required, slot));
    control->setParent(slot);
    column->addWidget(control);
    return slot;
}

CommonTextField* textField(const QString& hint, const QString& text, int minLines, int maxLines,
                           std::optional<int> height, std::function<void(const QString&)> onChange,
                           const QString& name) {
    // Created without a parent; the layout the caller adds it to adopts it.
    auto* field = new CommonTextField;
    field->setObjectName(name);
    field->setHintText(hint);
    field->setMinLines(minLines);
    field->setMaxLines(maxLines);
    if (height) {
        field->setFixedHeight(*height);
    }
    // Filled before the signal is connected, so the starting text is not reported back as an edit.
    // The field is also the connection's context, so the handler goes away with it.
    field->setText(text);
    QObject::connect(field, &CommonTextField::changed, field, std::move(onChange));
    return field;
}

// A centred column of at most `maxWidth` inside the scroll area.
QWidget* centred(QScrollArea* area, int maxWidth, QWidget* content) {
    // The stretches 1, 100 and 1 give the content nearly all the width until its maximum stops it,
    // and the sides then share the rest. With 1000 free inside the margins, a maximum of 600
    // leaves 200 on each side, while a maximum of 2000 leaves the content about 980. The scroll
    // area takes ownership of the holder, and through it of the content.
    auto* holder = new QWidget(area);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(24, 24, 24, 24);
    row->addStretch(1);
    content->setMaximumWidth(maxWidth);
    row->addWidget(content, 100);
    row->addStretch(1);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(holder);
    return holder;
}

// "Due Date" over the due-date field, the label carrying the required mark while the priority is
// scheduled.
class DueSlot : public QWidget {
public:
    DueSlot(ProviderContainer& container, const RequestTicketFormKey& key, QWidget* parent)
        : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        // Must be set before makeLabel(), which takes the required flag from it.
        scheduled_ = container.read(requestTicketFormNotifierProvider(key)).state().priority ==
                     RequestTicketPriority::scheduled;
        label_ = makeLabel();
        column->addWidget(label_);
        column->addWidget(new RequestTicketDueDateField(container, key, this));
        container.listen(
            requestTicketFormNotifierProvider(key), this,
            [this](const RequestTicketFormState& form) {
                const bool scheduled = form.priority == RequestTicketPriority::scheduled;
                // Form changes that leave this flag alone end here, so the label is rebuilt only
                // on a switch to or from the scheduled priority.
                if (scheduled == scheduled_) {
                    return;
                }
                // A label's required flag is fixed at construction, so a new label takes the old
                // one's place. The flag is stored first because makeLabel() reads it.
                scheduled_ = scheduled;
                RequestTicketFieldLabel* fresh = makeLabel();
                layout()->replaceWidget(label_, fresh);
                label_->deleteLater();
                label_ = fresh;
            },
            false);
    }

private:
    RequestTicketFieldLabel* makeLabel() {
        return new RequestTicketFieldLabel(AppLocalizations::orEnglish(parentWidget())
                                               .requestTicketTexts()
                                               .request_ticket_key_due_date(),
                                           scheduled_, this);
    }

    RequestTicketFieldLabel* label_ = nullptr;
    bool scheduled_ = false;
};

// The priority and due-date card of the standard body.
class PriorityCard : public QWidget {
public:
    PriorityCard(ProviderContainer& container, const RequestTicketFormKey& key, QWidget* parent)
        : QWidget(parent) {
        const RequestTicketTexts& texts = AppLocalizations::orEnglish(parent).requestTicketTexts();
        // Measured once, at construction: the card does not turn its row into a column by itself
        // when the window is resized later.
        const bool desktop = ScreenSizeUtil::isDesktopSize(parent);
        auto* row =
            new QBoxLayout(desktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(desktop ? 24 : 16);
        row->addWidget(labelled(texts.request_ticket_key_priority(), true,
                                new RequestTicketPriorityField(container, key, this), this),
                       1);
        row->addWidget(new DueSlot(container, key, this), 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(requestTicketOutline(this), 1));
        painter.setBrush(Qt::NoBrush);
        // Moved in by half the pen width so that the 1-wide line stays inside the widget and
        // covers whole pixels: for a width of 200 the path runs from 0.5 to 199.5 and the stroke
        // fills 0 to 200. Drawn on the bare rect, half of the line would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

struct Choice {
    QString id;
    QString name;
};

// A select field over a list that loads, its load error under it. It keeps no value: it shows
// the name of the form's current id, or its hint when that id is not among the options.
class OptionSelect : public QWidget {
public:
    OptionSelect(const QString& name, QWidget* parent) : QWidget(parent) {
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(0, 0, 0, 0);
        dropdown_ = new CommonSelectDropdown;
        dropdown_->setObjectName(name);
        dropdown_->setFieldWidth(std::nullopt);
        dropdown_->setSearchHint(AppLocalizations::orEnglish(parent).search());
        dropdown_->setBorderColor(requestTicketOutline(parent));
        dropdown_->setBorderWidth(0.6);
        // Until this call the dropdown has no parent; the error-free wrapper gives it an owner and
        // a place in the column.
        wrap(nullptr);
    }

    CommonSelectDropdown* dropdown() const { return dropdown_; }

    void setOnChosen(std::function<void(const QString&)> onChosen) {
        dropdown_->setOnChanged([onChosen = std::move(onChosen)](const CommonSelectOption& option) {
            onChosen(option.id);
        });
    }

    // Redraws the select from a list and the form's current id. A null list means that the list
    // cannot be asked for yet, because the choice it depends on is missing; the select is then
    // disabled and empty, with only its hint. It may be called as often as the list or the form
    // changes, since it reads nothing from earlier calls but failed_.
    template <class T>
    void show(const AsyncValue<QList<T>>* list, const std::optional<QString>& current,
              const QString& hint) {
        dropdown_->setHint(hint);
        dropdown_->setEnabled(list != nullptr);
        QList<CommonSelectOption> options;
        QString value;
        if (list && list->hasValue()) {
            for (const T& row : list->value()) {
                options.append({row.id, row.name, {}});
                // The form stores ids while the dropdown shows names, so the id is translated
                // here. If no row matches, for instance while the list is still loading, the value
                // stays empty.
                if (current && row.id == *current) {
                    value = row.name;
                }
            }
        }
        dropdown_->setOptions(options);
        dropdown_->setValue(value);
        // Shown as loading only while there is nothing to offer; a reload that still has its
        // earlier value keeps those options usable.
        dropdown_->setIsLoading(list && list->isLoading() && !list->hasValue());
        const std::exception_ptr error =
            list && list->hasError() ? list->error().exception : std::exception_ptr();
        const bool failed = list && list->hasError();
        // The wrapper is rebuilt only when failure begins or ends, so an ordinary refresh does not
        // move the dropdown to a new parent.
        if (failed != failed_) {
            failed_ = failed;
            // The wrapper reads a null exception as "no error", so a failure that carries none
            // gets a stand-by exception and still shows a message.
            wrap(failed
                     ? (error ? error : std::make_exception_ptr(std::runtime_error("load failed")))
                     : nullptr);
        }
    }

private:
    void wrap(std::exception_ptr error) {
        // Detached before the old wrapper is scheduled for deletion: as its child, the dropdown
        // would be destroyed with it, and dropdown_ would dangle.
        dropdown_->setParent(nullptr);
        if (wrapper_) {
            wrapper_->deleteLater();
        }
        wrapper_ = new RequestTicketFieldLoadError(dropdown_, error, this);
        column_->addWidget(wrapper_);
    }

    QVBoxLayout* column_;
    CommonSelectDropdown* dropdown_;
    QWidget* wrapper_ = nullptr;
    bool failed_ = false;
};

} // namespace

RequestTicketStandardBody::RequestTicketStandardBody(ProviderContainer& container,
                                                     RequestTicketFormKey key,
                                                     RequestTicketTemplateOption option,
                                                     QList<RequestTicketField> fields,
                                                     bool hasDetail, QWidget* parent)
    : QScrollArea(parent), container_(container), key_(std::move(key)), option_(std::move(option)),
      fields_(std::move(fields)), content_(new QWidget) {
    setObjectName(QStringLiteral("requestTicketStandardBody"));
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(16);
    centred(this, kMaxWidth, content_);
    // A baseline in the form state means that the ticket's details have already been put into the
    // form. Without details to wait for, or with the baseline present, the fields are built at
    // once.
    const bool seeded =
        container_.read(requestTicketFormNotifierProvider(key_)).state().baseline.has_value();
    if (hasDetail && !seeded) {
        // The text fields copy the form's values only when they are built, so building them now
        // would leave them showing the values from before the details arrived. An indicator holds
        // the place until the baseline appears.
        progress_ = AppLoadingIndicator::centered(35, content_);
        column_->addWidget(progress_, 0, Qt::AlignHCenter);
        column_->addStretch(1);
        container_.listen(
            requestTicketFormNotifierProvider(key_), this,
            [this](const RequestTicketFormState& form) {
                // The listener stays active after the fields exist, so built_ keeps later form
                // changes from building a second set.
                if (!built_ && form.baseline) {
                    buildFields();
                }
            },
            false);
        return;
    }
    buildFields();
}

void RequestTicketStandardBody::buildFields() {
    built_ = true;
    // Clears the waiting view. Deletion is deferred to the event loop, hence the hide() first. The
    // loop then removes the layout's own items, including the trailing stretch, which would
    // otherwise stay above the fields; deleting a layout item does not delete its widget.
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
        progress_ = nullptr;
        while (QLayoutItem* item = column_->takeAt(0)) {
            delete item;
        }
    }
    const AppLocalizations& all = AppLocalizations::orEnglish(this);
    const RequestTicketTexts& texts = all.requestTicketTexts();
    const RequestTicketFormState& form =
        container_.read(requestTicketFormNotifierProvider(key_)).state();
    ProviderContainer* at = &container_;
    const RequestTicketFormKey key = key_;
    // Looks the notifier up on each call instead of keeping a reference, so the callbacks below
    // hold only the container pointer and the key.
    auto notifier = [at, key]() -> RequestTicketFormNotifier& {
        return at->read(requestTicketFormNotifierProvider(key));
    };

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    title_ = textField(
        texts.request_ticket_key_title(), form.title, 1, 1, 48,
        [notifier](const QString& text) { notifier().setTitle(text); },
        QStringLiteral("requestTicketTitleField"));
    column->addWidget(labelled(texts.request_ticket_key_title(), true, title_, fields));
    column->addWidget(new PriorityCard(container_, key_, fields));
    // The amount belongs to templates with an expense step and is left out on a resubmit, in which
    // case amount_ is not set here.
    if (option_.hasExpenseStep && !key_.isResubmit) {
        amount_ = textField(
            texts.request_ticket_amount(), form.amount, 1, 1, 48,
            [notifier](const QString& text) { notifier().setAmount(text); },
            QStringLiteral("requestTicketAmountField"));
        // Chooses the keyboard only; the notifier still receives the amount as the text that was
        // typed.
        amount_->setKeyboardType(KeyboardType::number);
        column->addWidget(labelled(texts.request_ticket_amount(), true, amount_, fields));
    }
    description_ = textField(
        texts.request_ticket_enter_description(), form.description, 5, 8, std::nullopt,
        [notifier](const QString& text) { notifier().setDescription(text); },
        QStringLiteral("requestTicketDescriptionField"));
    column->addWidget(labelled(texts.request_ticket_key_description(), true, description_, fields));
    if (!key_.isResubmit) {
        column->addWidget(new RequestTicketFormAttachments(container_, key_, fields));
    }
    if (!fields_.isEmpty()) {
        auto* attributes = new QWidget(fields);
        auto* attributeColumn = new QVBoxLayout(attributes);
        attributeColumn->setContentsMargins(0, 0, 0, 0);
        attributeColumn->setSpacing(8);
        attributeColumn->addWidget(
            new RequestTicketFieldLabel(texts.request_ticket_attributes(), false, attributes));
        // Passing the two change callbacks is what makes the block editable, as it turns read-only
        // when given neither. The block stores no answers: it asks the lookup for the form's
        // current answer, and a tapped option is sent to the notifier, which flips it.
        auto* block = new RequestTicketFieldBlock(
            fields_,
            [at, key](const QString& field) {
                return at->read(requestTicketFormNotifierProvider(key)).state().answerOf(field);
            },
            [notifier](const QString& field, const QString& text) {
                notifier().setAnswerText(field, text);
            },
            [notifier](const QString& field, const QString& choice) {
                notifier().toggleAnswerChoice(field, choice);
            },
            attributes);
        attributeColumn->addWidget(block);
        column->addWidget(attributes);
    }
    column->addSpacing(12);
    column->addWidget(new RequestTicketSubmitButton(container_, key_, fields));
    column->addStretch(1);

    // Stays an empty function on a resubmit, matching the attachments section, which is left out
    // for the same case; otherwise a pasted image goes to the form's intake.
    RequestTicketPasteScope::PasteImage paste;
    if (!key_.isResubmit) {
        paste = [notifier] { return notifier().intake().pasteImage(); };
    }
    column_->addWidget(new RequestTicketPasteScope(paste, {}, fields, content_));
}

RequestTicketDefaultLayoutBody::RequestTicketDefaultLayoutBody(
    ProviderContainer& container, RequestTicketFormKey key, const QString& templateName,
    std::function<void()> onChangeTemplate, QWidget* parent)
    : QScrollArea(parent) {
    setObjectName(QStringLiteral("requestTicketDefaultLayoutBody"));
    const AppLocalizations& all = AppLocalizations::orEnglish(parent);
    const RequestTicketTexts& texts = all.requestTicketTexts();
    const bool desktop = ScreenSizeUtil::isDesktopSize(parent);
    // Picks the variant: default1 gets the selects for client, user, project, department and
    // assignee, and any other layout gets the affected-app chips and the related ticket. Title,
    // description, attachments, priority and submit are common to both.
    const bool first = key.layout == RequestTicketLayout::default1;
    const RequestTicketFormState& form =
        container.read(requestTicketFormNotifierProvider(key)).state();
    ProviderContainer* at = &container;
    auto notifier = [at, key]() -> RequestTicketFormNotifier& {
        return at->read(requestTicketFormNotifierProvider(key));
    };

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    column->addWidget(
        new request_ticket_form::Header(templateName, std::move(onChangeTemplate), content));

    auto* groups = new QBoxLayout(desktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    groups->setSpacing(desktop ? 40 : 24);
    auto* one = new QWidget(content);
    auto* oneColumn = new QVBoxLayout(one);
    oneColumn->setContentsMargins(0, 0, 0, 0);
    oneColumn->setSpacing(24);
    auto* two = new QWidget(content);
    auto* twoColumn = new QVBoxLayout(two);
    twoColumn->setContentsMargins(0, 0, 0, 0);
    twoColumn->setSpacing(24);

    title_ = textField(
        texts.request_ticket_key_title(), form.title, 1, 1, 44,
        [notifier](const QString& text) { notifier().setTitle(text); },
        QStringLiteral("requestTicketTitleField"));
    oneColumn->addWidget(new Labelled(texts.request_ticket_key_title(), title_, true, false));
    auto* description = textField(
        texts.request_ticket_enter_description(), form.description, 6, 8, std::nullopt,
        [notifier](const QString& text) { notifier().setDescription(text); },
        QStringLiteral("requestTicketDescriptionField"));
    oneColumn->addWidget(
        new Labelled(texts.request_ticket_key_description(), description, false, false));

    if (first) {
        // Client and the client's user; project.
        auto* client = new OptionSelect(QStringLiteral("requestTicketClientField"), one);
        client->setOnChosen([notifier](const QString& id) { notifier().setClient(id); });
        auto* user = new OptionSelect(QStringLiteral("requestTicketOnBehalfOfField"), one);
        user->setOnChosen([notifier](const QString& id) { notifier().setOnBehalfOf(id); });
        auto* project = new OptionSelect(QStringLiteral("requestTicketProjectField"), one);
        project->setOnChosen([notifier](const QString& id) { notifier().setProject(id); });
        auto* pair = new QBoxLayout(desktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        pair->setSpacing(16);
        pair->addWidget(new Labelled(texts.request_ticket_client(), client, true, false), 1);
        pair->addWidget(new Labelled(texts.request_ticket_on_behalf_of(), user, false, false), 1);
        oneColumn->addLayout(pair);
        auto* projectNote = new QLabel(texts.request_ticket_project_note());
        applyTextStyle(projectNote, AppTextStyle{11, 400});
        applyTextColor(projectNote, AppTextColorRole::mutedText);
        auto* projectSlot = new QWidget;
        auto* projectColumn = new QVBoxLayout(projectSlot);
        projectColumn->setContentsMargins(0, 0, 0, 0);
        projectColumn->setSpacing(6);
        project->setParent(projectSlot);
        projectColumn->addWidget(project);
        projectColumn->addWidget(projectNote);
        oneColumn->addWidget(
            new Labelled(texts.request_ticket_projects(), projectSlot, false, false));

        auto* department = new OptionSelect(QStringLiteral("requestTicketDepartmentField"), two);
        department->setOnChosen([notifier](const QString& id) { notifier().setDepartment(id); });
        auto* assignee = new OptionSelect(QStringLiteral("requestTicketAssigneeField"), two);
        assignee->setOnChosen([notifier](const QString& id) { notifier().setAssignee(id); });

        // Each select follows its list and the form; the dependent lists are asked for only
        // once their key is chosen, and a new key is a new list.
        struct Follow {
            ProviderSubscription users;
            ProviderSubscription members;
            std::optional<QString> usersOf;
            std::optional<QString> membersOf;
        };
        // Held through a shared pointer because the lambdas below are copied into listeners, and
        // each copy must see the same subscriptions and remembered ids.
        auto follow = std::make_shared<Follow>();
        // Redraws all five selects from the current lists and form state, whichever of them
        // changed. The hints are copied in by position: 0 clients, 1 client needed first, 2
        // client's user, 3 project, 4 department, 5 department needed first, 6 assignee.
        // Reordering the array means changing the indexes used below.
        auto refresh =
            [at, key, client, user, project, department, assignee, follow,
             hints = std::array<QString, 7>{
                 texts.request_ticket_select_clients(), texts.request_ticket_select_client_first(),
                 texts.request_ticket_select_client_user(), texts.request_ticket_select_project(),
                 texts.request_ticket_select_department(),
                 texts.request_ticket_select_department_first(),
                 texts.request_ticket_select_assignee()}]() {
                const RequestTicketFormState& now =
                    at->read(requestTicketFormNotifierProvider(key)).state();
                client->show(&at->read(requestTicketClientOptionsProvider).state(), now.clientId,
                             hints[0]);
                project->show(&at->read(requestTicketProjectsProvider).state(), now.projectId,
                              hints[3]);
                department->show(&at->read(requestTicketDepartmentOptionsProvider).state(),
                                 now.departmentId, hints[4]);
                if (now.clientId) {
                    user->show(&at->read(requestTicketClientUsersProvider(*now.clientId)).state(),
                               now.onBehalfOfUserId, hints[2]);
                } else {
                    // The row type is spelled out because a null pointer gives the compiler
                    // nothing to deduce it from.
                    user->show<WorkRequestCandidate>(nullptr, std::nullopt, hints[1]);
                }
                if (now.departmentId) {
                    assignee->show(
                        &at->read(requestTicketAssigneeOptionsProvider(*now.departmentId)).state(),
                        now.assigneeId, hints[6]);
                } else {
                    assignee->show<WorkRequestCandidate>(nullptr, std::nullopt, hints[5]);
                }
            };
        // Runs on form changes: moves the two dependent subscriptions when their id has changed,
        // then redraws. With client A chosen, usersOf is A, so editing the title changes no
        // subscription; choosing B makes the ids differ, and the subscription to A's users is
        // replaced by one to B's. Clearing the client puts an empty subscription in its place.
        auto resubscribe = [at, key, follow, refresh, content]() {
            const RequestTicketFormState& now =
                at->read(requestTicketFormNotifierProvider(key)).state();
            if (now.clientId != follow->usersOf) {
                follow->usersOf = now.clientId;
                // Unlike the listeners registered on the container below, this one is given no
                // owning widget, which is why it is kept in follow and closed by hand when the
                // content is destroyed.
                follow->users =
                    now.clientId
                        ? at->listen(requestTicketClientUsersProvider(*now.clientId), refresh)
                        : ProviderSubscription();
            }
            if (now.departmentId != follow->membersOf) {
                follow->membersOf = now.departmentId;
                follow->members =
                    now.departmentId
                        ? at->listen(requestTicketAssigneeOptionsProvider(*now.departmentId),
                                     refresh)
                        : ProviderSubscription();
            }
            refresh();
        };
        container.listen(requestTicketClientOptionsProvider, content, refresh, false);
        container.listen(requestTicketProjectsProvider, content, refresh, false);
        container.listen(requestTicketDepartmentOptionsProvider, content, refresh, false);
        // The form is followed through resubscribe rather than refresh, because only a form change
        // can alter which client or department the dependent lists belong to.
        container.listen(requestTicketFormNotifierProvider(key), content, resubscribe, false);
        // The subscriptions go with the body.
        QObject::connect(content, &QObject::destroyed, [follow] {
            follow->users.close();
            follow->members.close();
        });

        oneColumn->addWidget(new RequestTicketFormAttachments(container, key, one));
        twoColumn->addWidget(new Labelled(texts.request_ticket_key_priority(),
                                          new RequestTicketPriorityField(container, key), true,
                                          false));
        twoColumn->addWidget(new DueSlot(container, key, two));
        twoColumn->addWidget(new Labelled(texts.request_ticket_assignee(), assignee, false, false));
        twoColumn->addWidget(
            new Labelled(texts.request_ticket_department(), department, true, false));
        // First fill of the selects. For a form that already has a client or department, it also
        // opens the subscription to the matching list.
        resubscribe();
    } else {
        oneColumn->addWidget(new RequestTicketFormAttachments(container, key, one));
        twoColumn->addWidget(new Labelled(texts.request_ticket_key_priority(),
                                          new RequestTicketPriorityField(container, key), true,
                                          false));
        // The affected app: one chip per project, the selected one cleared by a second tap.
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("requestTicketAffectedApps"));
        auto* wrap = new RequestTicketWrapLayout(8, 8, chips);
        wrap->setContentsMargins(0, 0, 0, 0);
        auto* error = new QLabel;
        error->setWordWrap(true);
        applyTextColor(error, AppTextColorRole::error);
        error->hide();
        auto* appsSlot = new QWidget;
        auto* appsColumn = new QVBoxLayout(appsSlot);
        appsColumn->setContentsMargins(0, 0, 0, 0);
        appsColumn->addWidget(chips);
        appsColumn->addWidget(error);
        // What the chips were last drawn from: the project ids with a loading marker, and the
        // selected id. It is shared because showApps is copied into two listeners and both must
        // compare against the same drawing; it is empty until the first draw.
        auto shown =
            std::make_shared<std::optional<std::pair<QList<QString>, std::optional<QString>>>>();
        auto showApps = [at, key, chips, wrap, error, shown]() {
            const auto& projects = at->read(requestTicketProjectsProvider).state();
            const std::optional<QString> selected =
                at->read(requestTicketFormNotifierProvider(key)).state().projectId;
            QList<QString> ids;
            if (projects.hasValue()) {
                for (const RequestTicketProject& p : projects.value()) {
                    ids << p.id;
                }
            }
            // The loading state goes in as a last entry, so the end of a load counts as a change
            // even when it brings the same ids or none.
            ids << (projects.isLoading() ? QStringLiteral("<loading>") : QString());
            // Form edits arrive here too; when neither the projects nor the selection changed, the
            // existing chips are kept instead of being rebuilt.
            if (*shown && (*shown)->first == ids && (*shown)->second == selected) {
                return;
            }
            *shown = std::make_pair(ids, selected);
            while (QLayoutItem* item = wrap->takeAt(0)) {
                if (item->widget()) {
                    // The chip being removed may be the one whose tap led here, so it must not be
                    // deleted while its handler is still running. Deferred deletion allows for
                    // that, and hiding it keeps the old chip from showing beside the new ones.
                    item->widget()->hide();
                    item->widget()->deleteLater();
                }
                delete item;
            }
            // The spinner stands in only when there are no projects to show; during a reload with
            // an earlier value the chips stay.
            if (projects.isLoading() && !projects.hasValue()) {
                wrap->addWidget(new AppLoadingIndicator(16, 2, QColor(), chips));
            } else if (projects.hasValue()) {
                for (const RequestTicketProject& p : projects.value()) {
                    // With no project selected the optional is empty and equals no id, so no chip
                    // is marked.
                    const bool isSelected = selected == p.id;
                    const QString id = p.id;
                    wrap->addWidget(new request_ticket_form::AppChip(
                        p.name, isSelected,
                        [at, key, id, isSelected] {
                            // The chip's state is captured when it is built: tapping the selected
                            // chip clears the project, tapping another replaces it. The resulting
                            // form change redraws the chips, which keeps the captured flag
                            // current.
                            at->read(requestTicketFormNotifierProvider(key))
                                .setProject(isSelected ? std::nullopt : std::optional<QString>(id));
                        },
                        chips));
                }
            }
            // Handled apart from the chips, so an error that comes with an earlier value appears
            // below the projects still on display.
            if (projects.hasError()) {
                error->setText(AppLocalizationsExt::resolve_error(
                    AppLocalizations::orEnglish(chips), projects.error().exception));
                error->show();
            } else {
                error->hide();
            }
            chips->updateGeometry();
        };
        container.listen(requestTicketProjectsProvider, chips, showApps, false);
        container.listen(requestTicketFormNotifierProvider(key), chips, showApps, false);
        // First draw; the listeners above take care of later changes.
        showApps();
        twoColumn->addWidget(new Labelled(texts.request_ticket_affected_app(), appsSlot, false,
                                          true, texts.request_ticket_affected_app_note()));
        auto* related = textField(
            texts.request_ticket_related_ticket_hint(), form.relatedTrackingCode, 1, 1, 40,
            [notifier](const QString& text) { notifier().setRelatedTrackingCode(text); },
            QStringLiteral("requestTicketRelatedField"));
        twoColumn->addWidget(new Labelled(texts.request_ticket_related_ticket(), related, false,
                                          true, texts.request_ticket_related_ticket_note()));
    }
    // The trailing stretches take up spare height, so fields stay at the top when one column is
    // shorter than the other.
    oneColumn->addStretch(1);
    twoColumn->addStretch(1);
    // On desktop the columns share the width 56 to 46: a row of 1060 less the gap of 40 leaves
    // 1020, which is 560 and 460 if their minimum sizes allow it. Stacked, no stretch is needed.
    groups->addWidget(one, desktop ? 56 : 0);
    groups->addWidget(two, desktop ? 46 : 0);
    column->addLayout(groups);
    column->addSpacing(8);
    column->addWidget(new RequestTicketSubmitButton(container, key, content));
    column->addStretch(1);

    // The scope wraps the whole content, so the maximum width below is set on the scope and the
    // content follows it.
    auto* scoped = new RequestTicketPasteScope(
        [notifier] { return notifier().intake().pasteImage(); }, {}, content);
    centred(this, kMaxWidth, scoped);
}
