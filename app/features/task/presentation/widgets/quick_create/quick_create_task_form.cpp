/*
 * Takes a new task's title, choices and description, and keeps them in the scope's notifier rather
 * than in the widgets. Edits flow from the fields to that notifier, and description edits also
 * feed the two mention pickers, whose state the overlay shows. Keys in the description pass first
 * an event filter, then a key handler, which offers them to an open suggestion list before
 * treating Enter as a submit. Picking a suggestion, by key or from the list, ends in the same
 * handlers that change the text through the controller. The notifier's state comes back through a
 * listener that locks the fields during a submit.
 */
#include "features/task/presentation/widgets/quick_create/quick_create_task_form.h"

#include "common_widget/images/image_cache_provider.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/ai_mention/presentation/offered/keyword_mention_suggestion_overlay.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"
#include "features/task/presentation/providers/quick_create_task_providers.h"
#include "features/task/presentation/widgets/quick_create/quick_create_chips.h"
#include "features/task/presentation/widgets/quick_create/quick_create_sheet_chips.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The tick's 20 px and the 12 px gap after it make 32, so chips, description and suggestions start
// under the title's left edge.
constexpr int kInset = 32;
constexpr char kCreateTask[] = "create_task";

// The empty circle in front of the inline title.
class TickOutline : public QWidget {
public:
    explicit TickOutline(QWidget* parent) : QWidget(parent) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ThemeController::themeOf(this).colors.fieldBorder, 1.5));
        p.setBrush(Qt::NoBrush);
        // The outline is centred on the ellipse's edge, so pulling the edge in by half the 1.5 px
        // pen keeps the whole stroke inside the 20 px square.
        p.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    }
};

// An open picker that is still loading, has failed or matches nothing does not count, so its keys
// stay with the text field.
template <class T> bool hasSuggestions(const MentionPickerState<T>& state) {
    return state.isOpen && !state.filtered.isEmpty();
}

} // namespace

// ---- QuickCreateDescriptionMentionOverlay ----

QuickCreateDescriptionMentionOverlay::QuickCreateDescriptionMentionOverlay(
    ProviderContainer& container, TaskScope scope,
    std::function<void(const MentionableUser&)> onPerson,
    std::function<void(const MentionableKeyword&)> onKeyword, int leftInset, QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope),
      people_(new MemberMentionSuggestionOverlay(container, std::move(onPerson), this,
                                                 &container.timeSource())),
      keywords_(new KeywordMentionSuggestionOverlay(std::move(onKeyword), this,
                                                    &container.timeSource())) {
    setObjectName(QStringLiteral("quickCreateMentionOverlay"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(leftInset, 8, 0, 0);
    column->setSpacing(0);
    people_->setMaxHeight(kMaxHeight);
    keywords_->setMaxHeight(kMaxHeight);
    column->addWidget(people_);
    column->addWidget(keywords_);
    // Either picker can change which list shows, so both lead to the same refresh, which reads
    // both states afresh.
    container_.listen(quickCreatePersonMentionProvider(scope_), this, [this] { refresh(); });
    container_.listen(quickCreateKeywordMentionProvider(scope_), this, [this] { refresh(); });
    refresh();
}

// Shows at most one list, people first. Openness alone decides, not the number of matches, so a
// list with no entries can still show its loading or error state.
void QuickCreateDescriptionMentionOverlay::refresh() {
    const auto& person = container_.read(quickCreatePersonMentionProvider(scope_)).state();
    const auto& keyword = container_.read(quickCreateKeywordMentionProvider(scope_)).state();
    if (person.isOpen) {
        people_->setValues(person.filtered, person.isLoading, person.error, person.selectedIndex);
        people_->show();
        keywords_->hide();
    } else if (keyword.isOpen) {
        keywords_->setValues(keyword.filtered, keyword.isLoading, keyword.error,
                             keyword.selectedIndex);
        keywords_->show();
        people_->hide();
    } else {
        people_->hide();
        keywords_->hide();
    }
    // Hiding the overlay itself, not just its lists, also removes its 8 px top margin from the
    // form's layout.
    setVisible(person.isOpen || keyword.isOpen);
}

// ---- QuickCreateTaskForm ----

QuickCreateTaskForm::QuickCreateTaskForm(ProviderContainer& container, TaskScope scope,
                                         bool sheetLayout, QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope), sheetLayout_(sheetLayout),
      title_(new QLineEdit(this)), controller_(new MentionTextEditingController(this)),
      description_(new MentionTextField(controller_, container.read(imageCacheProvider), this)),
      choicesSlot_(new QVBoxLayout) {
    setObjectName(sheetLayout ? QStringLiteral("quickCreateTaskSheetForm")
                              : QStringLiteral("quickCreateTaskForm"));
    // The state seeds the fields, so a form made again shows the same input.
    const QuickCreateTaskState& seed =
        container_.read(quickCreateTaskNotifierProvider(scope_)).state();
    title_->setObjectName(QStringLiteral("quickCreateTitle"));
    title_->setFrame(false);
    // The form's box is the frame: the fields draw none of their own.
    title_->setStyleSheet(QStringLiteral("background: transparent; border: none; padding: 0;"));
    title_->setText(seed.title);
    description_->setObjectName(QStringLiteral("quickCreateDescription"));
    description_->setFrameShape(QFrame::NoFrame);
    description_->setStyleSheet(
        QStringLiteral("QTextEdit { background: transparent; border: none; padding: 0; }"));
    // The description is stored in raw form, with its mentions expanded, so it goes through the
    // controller's seeding instead of being set as plain text.
    seeding_ = true;
    controller_->seedFromRaw(seed.description);
    seeding_ = false;

    auto* column = new QVBoxLayout(this);
    choicesSlot_->setContentsMargins(0, 0, 0, 0);
    if (sheetLayout_) {
        column->setContentsMargins(16, 8, 16, 16);
        column->setSpacing(0);
        applyTextStyle(title_, AppTextStyle{16, 500});
        title_->setMinimumHeight(24);
        column->addWidget(title_);
        column->addSpacing(16);
        // The slot is placed while still empty. buildChoices can then fill and refill it later
        // without disturbing the order of the fields around it.
        column->addLayout(choicesSlot_);
        column->addSpacing(16);
        description_->setLineRange(1, 8);
        applyTextStyle(description_, AppTextStyle{14, 400});
        column->addWidget(description_);
        overlay_ = new QuickCreateDescriptionMentionOverlay(
            container_, scope_, [this](const MentionableUser& p) { onPersonSelected(p); },
            [this](const MentionableKeyword& k) { onKeywordSelected(k); }, 0, this);
        column->addWidget(overlay_);
        column->addStretch(1);
    } else {
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(8);
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(12);
        titleRow->addWidget(new TickOutline(this));
        applyTextStyle(title_, AppTextStyle{15, 600});
        titleRow->addWidget(title_, 1);
        column->addLayout(titleRow);
        auto* chipsRow = new QHBoxLayout;
        chipsRow->setContentsMargins(kInset, 0, 0, 0);
        chipsRow->addLayout(choicesSlot_, 1);
        column->addLayout(chipsRow);
        auto* descriptionRow = new QHBoxLayout;
        descriptionRow->setContentsMargins(kInset, 0, 0, 0);
        description_->setLineRange(1, 5);
        applyTextStyle(description_, AppTextStyle{13, 400});
        descriptionRow->addWidget(description_, 1);
        column->addLayout(descriptionRow);
        // The inline column has no inset of its own for this row, so the overlay gets kInset as
        // its left margin. The sheet passes 0, since there everything starts at the column's edge.
        overlay_ = new QuickCreateDescriptionMentionOverlay(
            container_, scope_, [this](const MentionableUser& p) { onPersonSelected(p); },
            [this](const MentionableKeyword& k) { onKeywordSelected(k); }, kInset, this);
        column->addWidget(overlay_);
    }

    // textEdited fires for the user's edits and not for setText, so seeding the title above does
    // not write back to the notifier.
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& text) {
        container_.read(quickCreateTaskNotifierProvider(scope_)).setTitle(text);
    });
    // Enter in the title only moves on to the description; submitting happens from there.
    connect(title_, &QLineEdit::returnPressed, this,
            [this] { description_->setFocus(Qt::OtherFocusReason); });
    // Connected after the seeding, so filling the field from the state neither writes it back nor
    // starts a picker.
    connect(controller_, &MentionTextEditingController::valueChanged, this,
            &QuickCreateTaskForm::onDescriptionChanged);
    description_->keyHandler = [this](QKeyEvent* event) { return onDescriptionKeyEvent(event); };
    // The description is filtered for input method, focus and Tab events, the title for focus
    // changes that the form has to paint.
    description_->installEventFilter(this);
    title_->installEventFilter(this);

    // The form's state lives while the form does; so do the pickers.
    container_.listen(
        quickCreateTaskNotifierProvider(scope_), this,
        [this](const QuickCreateTaskState& state) {
            // Both fields follow isSubmitting in both directions, so they can be edited again when
            // a submit ends and the form is still there.
            title_->setEnabled(!state.isSubmitting);
            description_->setEnabled(!state.isSubmitting);
        },
        true);
    container_.listen(quickCreatePersonMentionProvider(scope_), this, [] {});
    container_.listen(quickCreateKeywordMentionProvider(scope_), this, [] {});

    buildChoices();
    retranslate();
    // Focus waits for the next event loop turn, which lets the caller finish placing and showing
    // the form first. A title disabled by a running submit is left alone.
    QPointer<QuickCreateTaskForm> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->title_->isEnabled()) {
            self->title_->setFocus(Qt::OtherFocusReason);
        }
    });
}

// The controller is a child and is destroyed by the base class, after this class's members are
// gone. Cutting its signals here keeps a late valueChanged from calling onDescriptionChanged on a
// half-destroyed form.
QuickCreateTaskForm::~QuickCreateTaskForm() {
    disconnect(controller_, nullptr, this, nullptr);
}

// Builds the choices on the first call and replaces them when the permission answer changes. Their
// values live in the notifier, so the new widgets are handed the same container and scope.
void QuickCreateTaskForm::buildChoices() {
    if (!permissions_) {
        // Asked once: the answer's changes come back here, a turn later.
        permissions_ = std::make_unique<PermissionWidgetRef>(container_, this, [this] {
            QPointer<QuickCreateTaskForm> self(this);
            // Waiting a turn keeps the old choices from being deleted inside the permission
            // callback. The guard covers a form that goes away in between.
            QTimer::singleShot(0, this, [self] {
                if (self) {
                    self->buildChoices();
                }
            });
        });
    }
    const bool canAssign = permissions_->hasPermission(QString::fromUtf8(kCreateTask));
    // The check for choices_ matters on the first call: canAssign_ starts false, so a first answer
    // of false would otherwise look unchanged and nothing would be built.
    if (choices_ && canAssign == canAssign_) {
        return;
    }
    canAssign_ = canAssign;
    // Deleting the widget also takes it out of the slot's layout and clears the QPointer. On the
    // first call the pointer is null and this does nothing.
    delete choices_;
    if (sheetLayout_) {
        choices_ = new QuickCreateSheetChips(container_, scope_, canAssign_, this);
    } else {
        choices_ = new QWidget(this);
        choices_->setObjectName(QStringLiteral("quickCreateChips"));
        auto* flow = new QuillToolbarFlow(choices_, 8);
        flow->addWidget(new QuickCreatePriorityChip(container_, scope_, choices_));
        flow->addWidget(new QuickCreateDueDateChip(container_, scope_, choices_));
        // Without the permission the row has two chips, with it three. The sheet's version gets
        // the flag and decides for itself.
        if (canAssign_) {
            flow->addWidget(new QuickCreateAssigneeChip(container_, scope_, choices_));
        }
    }
    choicesSlot_->addWidget(choices_);
}

// Runs at construction and again on each language change. The placeholder vanishes once text is
// typed, so the same words are also set as the accessible name.
void QuickCreateTaskForm::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setPlaceholderText(texts.todoTexts().task_quick_title());
    title_->setAccessibleName(texts.todoTexts().task_quick_title());
    description_->setHintText(texts.todoTexts().task_quick_description());
    description_->setAccessibleName(texts.todoTexts().task_quick_description());
}

void QuickCreateTaskForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void QuickCreateTaskForm::paintEvent(QPaintEvent*) {
    if (sheetLayout_) {
        // The title is underlined while it has the focus.
        if (title_->hasFocus()) {
            QPainter p(this);
            // QRect::bottom() is the last row inside the title, so one more is the first row below
            // it. A title at y 8 and 24 px high has bottom 31, and the line is drawn at 32, within
            // the spacing under the title.
            p.fillRect(QRect(title_->x(), title_->geometry().bottom() + 1, title_->width(), 1),
                       ThemeController::themeOf(this).colors.brandText);
        }
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ThemeController::themeOf(this).colors.subtleBorder, 1));
    p.setBrush(Qt::NoBrush);
    // Half a pixel inwards puts the 1 px pen on whole pixels and inside the widget, so no side of
    // the border is cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

bool QuickCreateTaskForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == title_ && sheetLayout_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The sheet underlines the title while it has the focus.
        update();
    }
    if (watched == description_) {
        if (event->type() == QEvent::InputMethod) {
            // Each input method event carries the current preedit text. The event that commits or
            // cancels it brings an empty one, which clears the flag.
            composing_ = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field ends the composition here even if no last input method event
            // arrives. A flag left set would make Enter stop submitting.
            composing_ = false;
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
            // The field moves the focus on Tab before its key handler runs; an open list
            // takes the Tab first.
            auto* key = static_cast<QKeyEvent*>(event);
            // Tab is passed with isEnter false, as handlePickerKey knows it by its key code. When
            // no list takes it, the result is empty and Tab moves the focus as usual.
            if (!key->isAutoRepeat() && handlePickerKey(key, false).value_or(false)) {
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The notifier stores the text with its mention placeholders expanded, the form the constructor
// seeds from. The pickers get the text as it stands in the field, because the caret position
// counts in that text and not in the expanded one.
void QuickCreateTaskForm::onDescriptionChanged() {
    if (seeding_) {
        return;
    }
    const QString text = controller_->text();
    const int caret = controller_->selectionBase();
    container_.read(quickCreateTaskNotifierProvider(scope_))
        .setDescription(controller_->expandMentionPlaceholders(text));
    container_.read(quickCreatePersonMentionProvider(scope_)).onTextChanged(text, caret);
    container_.read(quickCreateKeywordMentionProvider(scope_)).onTextChanged(text, caret);
}

// Returns true when the key is used up and false to let the field handle it. The order of the
// checks matters: composition first, then an open list, then newline or submit.
bool QuickCreateTaskForm::onDescriptionKeyEvent(QKeyEvent* event) {
    // Repeats are the field's, as are key releases.
    if (event->type() != QEvent::KeyPress || event->isAutoRepeat()) {
        return false;
    }
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // During composition Enter confirms the preedit text, so it must neither pick a suggestion nor
    // submit a half-typed task.
    if (isEnter && composing_) {
        return false;
    }
    // An empty result means no list wanted the key, and only then does Enter get its own meaning.
    // With suggestions showing, Shift+Enter therefore picks instead of breaking the line.
    if (const std::optional<bool> picked = handlePickerKey(event, isEnter)) {
        return *picked;
    }
    if (!isEnter) {
        return false;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        insertDescriptionNewLine();
        return true;
    }
    submit();
    return true;
}

// An empty result means that no list has suggestions or that the key is not a list key. Letters
// thus still reach the field and narrow the query while a list is open.
std::optional<bool> QuickCreateTaskForm::handlePickerKey(QKeyEvent* event, bool isEnter) {
    auto& person = container_.read(quickCreatePersonMentionProvider(scope_));
    auto& keyword = container_.read(quickCreateKeywordMentionProvider(scope_));
    const bool toPerson = hasSuggestions(person.state());
    const bool toKeyword = !toPerson && hasSuggestions(keyword.state());
    if (!toPerson && !toKeyword) {
        return std::nullopt;
    }
    const int key = event->key();
    if (key == Qt::Key_Down) {
        toPerson ? person.selectNext() : keyword.selectNext();
        return true;
    }
    if (key == Qt::Key_Up) {
        toPerson ? person.selectPrevious() : keyword.selectPrevious();
        return true;
    }
    if (isEnter || key == Qt::Key_Tab) {
        if (toPerson) {
            const auto& s = person.state();
            // The selected index is clamped to the list as it is now: with three matches, 5
            // becomes 2 and -1 becomes 0. hasSuggestions has ruled out an empty list, so the upper
            // bound is at least 0.
            onPersonSelected(
                s.filtered.at(std::clamp<int>(s.selectedIndex, 0, int(s.filtered.size()) - 1)));
        } else {
            const auto& s = keyword.state();
            onKeywordSelected(
                s.filtered.at(std::clamp<int>(s.selectedIndex, 0, int(s.filtered.size()) - 1)));
        }
        return true;
    }
    // Escape closes only the list that has the keys and is used up by that; the text typed so far
    // stays.
    if (key == Qt::Key_Escape) {
        toPerson ? person.close() : keyword.close();
        return true;
    }
    return std::nullopt;
}

// Replaces the selection with a line break, or inserts one at the caret. With "bc" selected in
// "abcd" the text becomes "a", a break and "d", and the caret lands at 2.
void QuickCreateTaskForm::insertDescriptionNewLine() {
    TextEditingValue value = controller_->value();
    // The base is where the selection began and may lie after the extent, so the two are put in
    // order before measuring the length.
    qsizetype start = std::min(value.selectionBase, value.selectionExtent);
    qsizetype end = std::max(value.selectionBase, value.selectionExtent);
    // Without a valid selection the line break goes to the end of the text.
    if (start < 0 || end < 0 || end > value.text.size()) {
        start = end = value.text.size();
    }
    value.text.replace(start, end - start, QStringLiteral("\n"));
    value.selectionBase = value.selectionExtent = start + 1;
    // The old composing range refers to positions before the change, so it is cleared.
    value.composingStart = value.composingEnd = -1;
    controller_->setValue(value);
}

void QuickCreateTaskForm::onPersonSelected(const MentionableUser& person) {
    auto& picker = container_.read(quickCreatePersonMentionProvider(scope_));
    const auto state = picker.state();
    // A negative index means there is no trigger character to replace, for example when the picker
    // has closed meanwhile. The text then stays as it is.
    if (state.triggerIndex < 0) {
        return;
    }
    controller_->insertMentionAt(int(state.query.size()), state.triggerIndex, person);
    // Closed after the insertion, since changing the text can reach the pickers again through
    // onDescriptionChanged. Focus then goes back to the description so that typing can go on.
    picker.close();
    description_->setFocus(Qt::OtherFocusReason);
}

// The counterpart of onPersonSelected for keywords, with the same order: insert, close, refocus.
// The keyword goes in by its id and name.
void QuickCreateTaskForm::onKeywordSelected(const MentionableKeyword& keyword) {
    auto& picker = container_.read(quickCreateKeywordMentionProvider(scope_));
    const auto state = picker.state();
    if (state.triggerIndex < 0) {
        return;
    }
    controller_->insertKeywordAt(keyword.id, keyword.name, int(state.query.size()),
                                 state.triggerIndex);
    picker.close();
    description_->setFocus(Qt::OtherFocusReason);
}

// Closes both pickers first, so no suggestion list stays open over a form that is being submitted.
void QuickCreateTaskForm::submit() {
    container_.read(quickCreatePersonMentionProvider(scope_)).close();
    container_.read(quickCreateKeywordMentionProvider(scope_)).close();
    // A QCoro task starts at once and runs on after its handle is dropped, so nothing waits here.
    // Progress comes back through isSubmitting in the constructor's listener.
    QCoro::Task<void> submitting =
        container_.read(quickCreateTaskNotifierProvider(scope_)).submit();
    Q_UNUSED(submitting);
}
