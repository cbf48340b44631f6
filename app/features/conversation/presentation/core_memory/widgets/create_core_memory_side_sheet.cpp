/*
 * Runs the side sheet in which a core memory or an announcement is written, edited, saved as a
 * draft, scheduled or sent. An edit in the text or the title field reaches syncFromDocument, which
 * splits it into title and content, puts them into the state of createCoreMemoryProvider and, for
 * a new item, writes the local draft. State changes come back through applyState, which updates
 * attachments, audience pickers and buttons. Edits count only once startAfterFirstFrame has set
 * started_, and stop counting when closing_ is set. The submit coroutines that open a dialog check
 * afterwards that the sheet is still alive.
 */
#include "features/conversation/presentation/core_memory/widgets/create_core_memory_side_sheet.h"

#include "common_widget/buttons/common_check_box.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/composer/composer_side_sheet.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/myanmar_syllable_formatter.h"
#include "common_widget/mention_picker/mention_picker_host.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "core/logging/dev_log.h"
#include "features/conversation/data/services/core_memory_draft_persistence_service.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_mention_notifier.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_audience_dropdown.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_department_dropdown.h"
#include "features/conversation/presentation/core_memory/widgets/record_confirmation_dialog.h"
#include "features/conversation/presentation/core_memory/widgets/set_schedule_dialog.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"
#include "features/member/presentation/offered/company_member_type_ahead.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/composer_close/composer_route_guard.h"
#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/toast/app_toast.h"
#include "utils/common/json_text.h"
#include "utils/layout/screen_size_util.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A desktop window 1500 wide gives a sheet 900 wide; below desktop size the sheet takes the full
// width.
constexpr double kEditorDesktopShare = 0.6;
constexpr int kAudienceGap = 12;

// The content of a memory that has a title line and nothing under it: a delta holding a single
// line break, not an empty string.
QString lineBreakOnlyContent() {
    return compactJsonText(
        QJsonArray{QJsonObject{{QStringLiteral("insert"), QStringLiteral("\n")}}});
}

// Keeps the order of kCoreMemoryAudiencePicks and leaves out onlyMe for announcements, so that
// pick is offered for memories alone.
QList<CoreMemoryAudiencePick> picksFor(CoreMemoryType type) {
    QList<CoreMemoryAudiencePick> picks;
    for (CoreMemoryAudiencePick pick : kCoreMemoryAudiencePicks) {
        if (type == CoreMemoryType::announcement && pick == CoreMemoryAudiencePick::onlyMe) {
            continue;
        }
        picks.append(pick);
    }
    return picks;
}

void takeFocusAway() {
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
}

// Starts at 1 and never hands out a number twice in one run. Each sheet thus has its own mention
// provider key, and a sheet still being torn down cannot share picker state with the next one.
quint64 nextSheetSerial() {
    static quint64 serial = 0;
    return ++serial;
}

} // namespace

CreateCoreMemorySideSheet::CreateCoreMemorySideSheet(ProviderContainer& container, Params params,
                                                     QWidget* parent)
    : QWidget(parent), ComposerCloseMixin(this), container_(container), params_(std::move(params)) {
    setObjectName(QStringLiteral("createCoreMemorySideSheet"));
    // Every opening starts from the initial state, also while the sheet closed a moment ago
    // is still being torn down.
    if (container_.exists(createCoreMemoryProvider) &&
        !(notifier().state() == CreateCoreMemoryState{})) {
        container_.invalidate(createCoreMemoryProvider);
    }
    // Read once and kept, so loading, saving and clearing the draft use the company the sheet was
    // opened for, even if the provider's value changes while it is open.
    companyId_ = container_.read(coreMemoryDraftCompanyIdProvider);
    mentionKey_ = QStringLiteral("core_memory_sheet_%1").arg(nextSheetSerial());

    std::optional<CoreMemoryDraftPersistenceService::Body> draft;
    // Local drafts belong to new items only; an edited item starts from params_.existing. The tag
    // ids wait in draftTagIds_ until startAfterFirstFrame puts them into the state.
    if (!isEditMode()) {
        const auto service = container_.read(coreMemoryDraftServiceProvider);
        draft = service->loadBody(companyId_, params_.type);
        draftTagIds_ = service->loadTagNames(companyId_, params_.type).keys();
    }
    RichTextDocument document;
    QString title;
    if (isEditMode()) {
        title = params_.existing->title.value_or(QString());
        document = documentFrom(params_.existing->content, title, isMemoryMode());
    } else if (draft) {
        title = draft->title;
        document = documentFrom(draft->body, draft->title, isMemoryMode());
    }
    controller_ = new RichTextController(document, this);
    // Set before the signals are connected further down, so placing the caret does not reach the
    // mention handling.
    controller_->setCaret(0);

    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const ConversationTexts& words = texts.conversationTexts();

    QWidget* editorHeader = nullptr;
    // In memory mode the title is the first line of the document, so the separate title field and
    // the tag section exist only in the other mode. Code that uses titleField_ has to check it for
    // null.
    if (!isMemoryMode()) {
        editorHeader = new QWidget;
        auto* column = new QVBoxLayout(editorHeader);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        titleField_ = new CommonTextField(editorHeader);
        titleField_->setObjectName(QStringLiteral("coreMemoryTitleField"));
        titleField_->setMaxLines(1);
        titleField_->setShowBorder(false);
        titleField_->setHintText(words.core_memory_title_hint());
        titleField_->setFontSize(16);
        titleField_->setInputFormatters(
            {TextInputFilter::shared(MyanmarSyllableFormatter::instance())});
        titleField_->setText(title);
        column->addWidget(titleField_);
        column->addWidget(params_.tagSection);
    }

    // Empty for now: arrangeActions fills the row once the state is known, and refills it when the
    // state or the window size calls for other buttons.
    actions_ = new QWidget;
    actions_->setObjectName(QStringLiteral("coreMemoryActionRow"));
    actionsLayout_ = new QVBoxLayout(actions_);
    actionsLayout_->setContentsMargins(0, 0, 0, 0);
    actionsLayout_->setSpacing(12);

    ComposerSideSheetParams sheet;
    sheet.controller = controller_;
    sheet.header = buildHeader();
    sheet.editorHeader = editorHeader;
    sheet.titleMode = isMemoryMode();
    sheet.hintText = isMemoryMode() ? words.core_memory_title_hint() : texts.write_something();
    sheet.bodyPlaceholder = texts.write_something();
    // In edit mode the stored type text decides, and anything other than the announcement text is
    // treated as a memory. The option checkbox is therefore set up for announcements only.
    const CoreMemoryType startType =
        isEditMode() ? (params_.existing->type == coreMemoryTypeWire(CoreMemoryType::announcement)
                            ? CoreMemoryType::announcement
                            : CoreMemoryType::memory)
                     : params_.type;
    if (startType == CoreMemoryType::announcement) {
        sheet.optionLabel = words.core_memory_force_to_read();
        sheet.optionValue = isEditMode() && params_.existing->forceRead;
        sheet.onOptionChanged = [this](bool value) {
            // The notifier offers a toggle, not a setter. Without the comparison, a report of the
            // value the state already holds would flip it: state true and value true would end up
            // false.
            if (notifier().state().forceToRead != value) {
                notifier().toggleForceToRead();
            }
            // The box keeps no value of its own: it shows the state's.
            if (body_ && body_->editor() && body_->editor()->optionCheckbox()) {
                body_->editor()->optionCheckbox()->setValue(notifier().state().forceToRead);
            }
        };
    }
    // The adding task is deliberately not awaited. A QCoro task starts at the call and runs on
    // when its Task object is dropped, so this callback returns at once and the next file of the
    // same pick can join the batch in addPicked.
    sheet.onAddAttachment = [self = QPointer(this)](QString path, QString name,
                                                    std::optional<qint64> size,
                                                    FileSource source) -> QCoro::Task<void> {
        if (self) {
            QCoro::Task<void> adding = self->addPicked(path, name, size, source);
            Q_UNUSED(adding);
        }
        co_return;
    };
    sheet.onRemoveAttachment = [this](const QString& id) { notifier().removeAttachment(id); };
    // The sheet may be gone when the callback is invoked, hence the QPointer. After the co_await
    // nothing of the sheet is touched, so no second check is needed.
    sheet.onRetryUpload = [self = QPointer(this)](QString id) -> QCoro::Task<void> {
        if (!self) {
            co_return;
        }
        QCoro::Task<void> retry = self->notifier().retryUpload(id);
        co_await retry;
    };
    sheet.onClearImages = [this] { notifier().clearImageAttachments(); };
    sheet.footer = actions_;
    body_ = new ComposerSideSheet(container_, std::move(sheet), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_);
    // Lets onEditorKeyEvent see key presses before the editor does, which the arrow and take keys
    // of an open mention list depend on.
    body_->editor()->editor()->installEventFilter(this);
    // Screen readers name the text by what it asks for; the title line is its first line.
    body_->editor()->editor()->setAccessibleName(texts.write_something());

    // The connection is kept because the destructor has to cut it by hand.
    documentSubscription_ = connect(controller_, &RichTextController::documentChanged, this,
                                    [this] { syncFromDocument(); });
    if (isMemoryMode()) {
        // Listens to changed rather than documentChanged, because the mention query depends on the
        // caret as well as on the text.
        connect(controller_, &RichTextController::changed, this,
                [this] { handleMentionFromQuill(); });
        container_.listen(coreMemoryMentionProvider(mentionKey_), this,
                          [this] { refreshSuggestions(); });
    }
    if (titleField_) {
        connect(titleField_, &CommonTextField::changed, this, [this] { syncFromDocument(); });
    }
    container_.listen(createCoreMemoryProvider, this,
                      [this](const CreateCoreMemoryState& state) { applyState(state); });
    ComposerRouteGuard::install(*this);
    // Called by hand once, so the audience pickers and the buttons are built from the current
    // state without waiting for a change.
    applyState(state());
    // Puts the first state changes off until control is back in the event loop. The timer is bound
    // to this sheet, so it does not fire if the sheet is deleted before that.
    QTimer::singleShot(0, this, [this] { startAfterFirstFrame(); });
}

CreateCoreMemorySideSheet::~CreateCoreMemorySideSheet() {
    // The controller and the child widgets are deleted by the base class destructor, when the
    // members of this class are already gone. A document change reported at that point must not
    // run syncFromDocument.
    disconnect(documentSubscription_);
}

QCoro::Task<void> CreateCoreMemorySideSheet::open(QWidget* context, ProviderContainer& container,
                                                  Params params) {
    // The constructor takes its texts through the parent, so context is passed first and the sheet
    // is detached afterwards, before AppSideSheet receives it. The task returned by open ends when
    // the task of AppSideSheet::right does.
    auto* sheet = new CreateCoreMemorySideSheet(container, std::move(params), context);
    sheet->setParent(nullptr);
    const double screen = ScreenSizeUtil::getScreenWidth(context);
    const double width =
        ScreenSizeUtil::isDesktopSize(context) ? screen * kEditorDesktopShare : screen;
    auto shown = AppSideSheet::right(context, sheet, width);
    co_await shown;
}

// Asks the container on each call instead of keeping a reference, because the constructor of
// another sheet may invalidate the provider in the meantime.
CreateCoreMemoryNotifier& CreateCoreMemorySideSheet::notifier() const {
    return container_.read(createCoreMemoryProvider);
}

CoreMemoryMentionNotifier& CreateCoreMemorySideSheet::picker() const {
    return container_.read(coreMemoryMentionProvider(mentionKey_));
}

// Refers to the notifier's live state, so a value read through it before a notifier call can
// differ afterwards.
const CreateCoreMemoryState& CreateCoreMemorySideSheet::state() const {
    return notifier().state();
}

CoreMemoryType CreateCoreMemorySideSheet::stateType() const {
    return state().type;
}

// ---- the document ----

RichTextDocument CreateCoreMemorySideSheet::documentFrom(const QString& content,
                                                         const QString& title, bool memoryMode) {
    // Holds no value both for empty content and for content that does not decode as delta
    // operations. The branches below therefore test content again, to tell plain text from
    // nothing.
    const std::optional<QJsonArray> stored =
        content.isEmpty() ? std::nullopt : QuillDeltaParser::tryDecodeOps(content);
    if (!memoryMode) {
        if (stored) {
            return QuillDeltaParser::documentFromOps(*stored);
        }
        return content.isEmpty() ? RichTextDocument()
                                 : QuillDeltaParser::plainTextDocument(content);
    }
    // Builds one document out of title and body, which syncedFrom later takes apart at the first
    // line break. The title "Plan" with the plain content "Buy tea" becomes "Plan", a line break,
    // "Buy tea" and a final line break.
    QJsonArray ops;
    if (!title.isEmpty()) {
        ops.append(QJsonObject{
            {QStringLiteral("insert"), title},
            {QStringLiteral("attributes"),
             QJsonObject{{QStringLiteral("bold"), true}, {QStringLiteral("size"), "large"}}}});
    }
    // An operation of its own without attributes, so the bold, large style of the title ends
    // before the line break. It is added even for an empty title; otherwise the first body line
    // would be read back as the title.
    ops.append(QJsonObject{{QStringLiteral("insert"), QStringLiteral("\n")}});
    if (stored) {
        // Mentions are stored as tokens but edited as embeds; syncedFrom converts them back on the
        // way out.
        for (const QJsonValue& op : mentionTokensToEmbeds(*stored)) {
            ops.append(op);
        }
    } else if (!content.isEmpty()) {
        // A Quill document ends with a line break, which plain text does not bring along, so one
        // is appended here and a lone one is used for an empty body.
        ops.append(QJsonObject{{QStringLiteral("insert"), content + QLatin1Char('\n')}});
    } else {
        ops.append(QJsonObject{{QStringLiteral("insert"), QStringLiteral("\n")}});
    }
    return QuillDeltaParser::documentFromOps(ops);
}

// Returns the operations after the first offset positions. Text counts its UTF-16 units and an
// embed counts 1, in line with positions in the plain text. For "Plan" followed by "\nBuy tea\n"
// and offset 5, the first operation uses up 4, the second loses its leading 1, and "Buy tea\n"
// remains.
QJsonArray CreateCoreMemorySideSheet::deltaFrom(const QJsonArray& ops, int offset) {
    QJsonArray out;
    int skip = offset;
    for (const QJsonValue& value : ops) {
        const QJsonObject op = value.toObject();
        const QJsonValue insert = op.value(QStringLiteral("insert"));
        const int length = insert.isString() ? int(insert.toString().size()) : 1;
        // The comparison includes equality, so an operation that ends exactly at the offset is
        // dropped whole and leaves no empty insert. It also means an embed, with length 1, is
        // either dropped or kept and never reaches the cut below.
        if (skip >= length) {
            skip -= length;
            continue;
        }
        if (skip > 0) {
            // Cutting a copy of the operation keeps its attributes, so the remaining text stays
            // formatted.
            QJsonObject cut = op;
            cut.insert(QStringLiteral("insert"), insert.toString().mid(skip));
            out.append(cut);
            skip = 0;
            continue;
        }
        out.append(op);
    }
    return out;
}

CreateCoreMemorySideSheet::Synced CreateCoreMemorySideSheet::syncedFrom(const QJsonArray& delta,
                                                                        const QString& plainText,
                                                                        bool memoryMode,
                                                                        const QString& titleField) {
    Synced synced;
    // The title comes from its own field here, so the delta is stored whole. A title alone is
    // enough to count as content.
    if (!memoryMode) {
        synced.title = titleField.trimmed();
        synced.content = compactJsonText(delta);
        synced.hasContent = !synced.title.isEmpty() || !plainText.trimmed().isEmpty();
        return synced;
    }
    // Splits at the first line break, the one documentFrom puts after the title. In "Plan\nBuy
    // tea\n" it sits at 4, so the title is "Plan" and the body starts at offset 5. Unlike the
    // title field, this title is not trimmed.
    const qsizetype lineBreak = plainText.indexOf(QLatin1Char('\n'));
    synced.title = lineBreak < 0 ? plainText : plainText.left(lineBreak);
    // Covers text without a line break and text whose only break is the last character, such as
    // "Plan\n", where 4 equals 5 - 1. There is no body to cut out in either case, so the fixed
    // content is used.
    if (lineBreak < 0 || lineBreak == plainText.size() - 1) {
        synced.content = lineBreakOnlyContent();
    } else {
        synced.content =
            compactJsonText(mentionEmbedsToTokens(deltaFrom(delta, int(lineBreak) + 1)));
    }
    // Blanks and line breaks alone do not count as content, and writeDraftNow then clears the
    // stored body instead of saving it.
    synced.hasContent = !plainText.trimmed().isEmpty();
    return synced;
}

void CreateCoreMemorySideSheet::startAfterFirstFrame() {
    // The order matters. The existing item goes into the state first, then the sync replaces title
    // and content with what the editor itself produces. lockBaseline comes last and so finds the
    // text in the editor's form, not in the form it was stored in.
    if (isEditMode()) {
        notifier().hydrateFromExisting(*params_.existing);
        started_ = true;
        syncFromDocument();
        notifier().lockBaseline();
        return;
    }
    notifier().setType(params_.type);
    if (!draftTagIds_.isEmpty()) {
        notifier().setTagIds(draftTagIds_);
    }
    // Must be set before the sync, which otherwise returns at once. For a new item this first sync
    // also writes the draft back, or clears it when the sheet is empty.
    started_ = true;
    syncFromDocument();
}

void CreateCoreMemorySideSheet::syncFromDocument() {
    // Before started_ the state does not yet hold the item, and a sync could write over it. After
    // closing_ a late document change would save the draft that applyState has just discarded.
    if (!started_ || closing_) {
        return;
    }
    const Synced synced = syncedFrom(controller_->toDelta(), controller_->plainText(),
                                     isMemoryMode(), titleField_ ? titleField_->text() : QString());
    // The state has to be updated before writeDraftNow, which takes title and content from the
    // state and not from the editor.
    notifier().updateDraft(synced.content, synced.hasContent, synced.title);
    writeDraftNow();
}

void CreateCoreMemorySideSheet::writeDraftNow() {
    // An item that already exists must not overwrite the local draft of a new item of the same
    // company and type.
    if (isEditMode()) {
        return;
    }
    const auto service = container_.read(coreMemoryDraftServiceProvider);
    const CreateCoreMemoryState& s = state();
    if (s.hasContent) {
        service->saveBody(s.content, companyId_, s.title, params_.type);
    } else {
        service->clearBody(companyId_, params_.type);
    }
}

void CreateCoreMemorySideSheet::discardDraft() {
    if (!isEditMode()) {
        container_.read(coreMemoryDraftServiceProvider)->clear(companyId_, params_.type);
    }
}

// ---- the state ----

void CreateCoreMemorySideSheet::applyState(const CreateCoreMemoryState& s) {
    // The listener runs on every state change, so comparing with lastError_ keeps one error from
    // raising a toast again with each of them.
    if (s.error && s.error != lastError_) {
        AppToast::Options toast;
        toast.isError = true;
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *s.error),
            toast);
        // Clearing the error changes the state, so it is put off until the current notification is
        // over. The change it causes resets lastError_ to empty, which lets the same error be
        // shown again when it occurs a second time.
        QTimer::singleShot(0, this, [this] { notifier().clearError(); });
    }
    lastError_ = s.error;
    if (s.successClose && !closing_) {
        // Set first, so that neither a further state change nor a document change during the close
        // gets past its guard. The draft is discarded because the submission succeeded.
        closing_ = true;
        discardDraft();
        closeWithoutSaving();
        return;
    }
    const QList<UploadedFile> images = s.imageAttachments();
    const QList<UploadedFile> files = s.fileAttachments();
    body_->setImages(images);
    body_->setFiles(files);
    // refreshActions has to follow arrangeActions, because newly built buttons carry no action
    // until it has run.
    rebuildAudience();
    arrangeActions();
    refreshActions();
}

// ---- the header ----

QWidget* CreateCoreMemorySideSheet::buildHeader() {
    // Runs before body_ exists and returns a widget without a parent, which is handed to the
    // composer sheet. The audience area stays empty until rebuildAudience fills it.
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    audience_ = new QWidget(header);
    audience_->setObjectName(QStringLiteral("coreMemoryAudience"));
    audienceLayout_ = new QVBoxLayout(audience_);
    audienceLayout_->setContentsMargins(0, 0, 0, 0);
    audienceLayout_->setSpacing(8);
    column->addWidget(audience_);
    // The suggestion list exists in memory mode only, so refreshSuggestions has to cope with
    // suggestions_ being null.
    if (isMemoryMode()) {
        auto* holder = new QWidget(header);
        auto* around = new QVBoxLayout(holder);
        around->setContentsMargins(8, 4, 8, 4);
        suggestions_ = new MemberMentionSuggestionOverlay(
            container_, [this](const MentionableUser& user) { onUserMentionSelected(user); },
            holder, nullptr, kSuggestionWidth);
        suggestions_->setFixedWidth(kSuggestionWidth);
        around->addWidget(suggestions_, 0, Qt::AlignLeft);
        suggestions_->hide();
        column->addWidget(holder);
    }
    return header;
}

void CreateCoreMemorySideSheet::rebuildAudience() {
    const CreateCoreMemoryState& s = state();
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // The shape names what decides which widgets are needed. Changing the pick from department to
    // custom alters it and rebuilds the row; ticking another department does not, and only the
    // values are passed on. The pickers thus survive the state changes they cause themselves.
    const QString shape = QStringLiteral("%1-%2-%3")
                              .arg(desktop)
                              .arg(coreMemoryAudiencePickName(s.audience))
                              .arg(int(s.type));
    if (shape == audienceShape_) {
        if (audienceDropdown_) {
            audienceDropdown_->setValue(s.audience, s.storedAudience.has_value());
        }
        // The department picker shows what the state holds: it keeps no choice of its own.
        if (auto* departments = qobject_cast<CoreMemoryDepartmentDropdown*>(audiencePeer_)) {
            departments->setSelectedIds(s.audienceDepartmentIds);
        }
        return;
    }
    audienceShape_ = shape;
    while (QLayoutItem* item = audienceLayout_->takeAt(0)) {
        // deleteLater is needed because the rebuild can be triggered from the drop-down's own
        // callback: setAudience changes the state, and applyState leads back here. The audience
        // section is spared, since it comes from the caller and may be added again below.
        if (QWidget* widget = item->widget(); widget && widget != params_.audienceSection) {
            widget->deleteLater();
        }
        delete item;
    }
    // Both are reset before any return below, so later code finds either a current widget or null
    // and never one that is about to be deleted.
    audienceDropdown_ = nullptr;
    audiencePeer_ = nullptr;
    // Below desktop size a section supplied by the caller replaces both pickers. audienceDropdown_
    // then stays null, which the checks above and in resizeEvent allow for.
    if (!desktop && params_.audienceSection) {
        audienceLayout_->addWidget(params_.audienceSection);
        return;
    }
    // A desktop sheet 1000 wide leaves 980; less two gaps of 12 that is 956, so a column gets
    // about 318. The lower bounds take over in narrow sheets: at a width of 400 the share would be
    // about 118, and 160 is used.
    const double available = std::max(300.0, double(width()) - 10 * 2);
    const double columnWidth =
        desktop ? std::max(160.0, (available - 2 * kAudienceGap) / 3) : available;
    audienceDropdown_ = new CoreMemoryAudienceDropdown(
        s.audience, [this](CoreMemoryAudiencePick pick) { notifier().setAudience(pick); },
        picksFor(s.type), columnWidth, audience_);
    audienceDropdown_->setValue(s.audience, s.storedAudience.has_value());
    // Two of the picks need a second choice: custom asks for members and department for
    // departments. Any other pick leaves audiencePeer_ null.
    if (s.audience == CoreMemoryAudiencePick::custom) {
        CompanyMemberTypeAhead::Options options;
        options.width = columnWidth;
        audiencePeer_ = new CompanyMemberTypeAhead(
            container_, s.audienceUserIds,
            [this](const QList<CompanyMember>& members) {
                QStringList ids;
                for (const CompanyMember& member : members) {
                    ids.append(member.id);
                }
                notifier().setAudienceUserIds(ids);
            },
            options, audience_);
    } else if (s.audience == CoreMemoryAudiencePick::department) {
        audiencePeer_ = new CoreMemoryDepartmentDropdown(
            container_, s.audienceDepartmentIds,
            [this](const QStringList& ids) { notifier().setAudienceDepartmentIds(ids); },
            {.showSearch = true, .showSelectAll = true}, audience_);
    }
    if (desktop) {
        auto* row = new QWidget(audience_);
        auto* columns = new QHBoxLayout(row);
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(kAudienceGap);
        columns->addWidget(audienceDropdown_, 1);
        if (audiencePeer_) {
            columns->addWidget(audiencePeer_, 1);
        } else {
            // Holds the place of the second picker. Three parts of equal stretch keep the
            // drop-down at one third of the row, matching columnWidth.
            columns->addStretch(1);
        }
        columns->addStretch(1);
        audienceLayout_->addWidget(row);
        return;
    }
    audienceLayout_->addWidget(audienceDropdown_);
    if (audiencePeer_) {
        audienceLayout_->addWidget(audiencePeer_);
    }
}

// ---- the action row ----

void CreateCoreMemorySideSheet::arrangeActions() {
    // Runs on every state change and every resize, but builds buttons only when the key changes.
    // "announcement-1-0-small" stands for an existing announcement that is no longer an editable
    // draft, shown below desktop size. Keeping the buttons otherwise means a click or a loading
    // display is not cut short.
    const CreateCoreMemoryState& s = state();
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    const bool memory = s.type == CoreMemoryType::memory;
    QString kind;
    if (memory) {
        kind = !s.baseline           ? QStringLiteral("new")
               : s.isDraftEditable() ? QStringLiteral("draft")
                                     : QStringLiteral("sent");
    } else {
        kind = QStringLiteral("announcement-%1-%2").arg(isEditMode()).arg(s.isDraftEditable());
    }
    const QString shape = kind + (desktop ? QStringLiteral("-desktop") : QStringLiteral("-small"));
    if (shape == actionShape_) {
        return;
    }
    actionShape_ = shape;
    // Emptied before the buttons are deleted, because it holds plain pointers that refreshActions
    // and actionButton would go on using.
    buttons_.clear();
    while (QLayoutItem* item = actionsLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
        }
        // Deleting a nested row does not delete the buttons in it, so they are collected one by
        // one first. deleteLater again matters, since the rebuild may come from a click on one of
        // these buttons.
        if (QLayout* inner = item->layout()) {
            while (QLayoutItem* child = inner->takeAt(0)) {
                if (child->widget()) {
                    child->widget()->deleteLater();
                }
                delete child;
            }
        }
        delete item;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const ConversationTexts& words = texts.conversationTexts();
    // The label doubles as the key under which refreshActions finds the action. A new button
    // therefore needs a matching branch there, and the labels within one row have to differ.
    const auto outlined = [this](const QString& label, QWidget* child = nullptr) {
        auto* button = new CommonOutlinedButton(label, actions_);
        button->setButtonHeight(kButtonHeight);
        if (child) {
            button->setChild(child);
        }
        button->setObjectName(QStringLiteral("coreMemoryAction:") + label);
        buttons_.append({label, button});
        return button;
    };
    const auto filled = [this](const QString& label) {
        auto* button = new CommonButton(label, actions_);
        button->setButtonHeight(kButtonHeight);
        button->setObjectName(QStringLiteral("coreMemoryAction:") + label);
        buttons_.append({label, button});
        return button;
    };
    if (memory) {
        actionsLayout_->setContentsMargins(0, 0, 0, 0);
        if (kind == QLatin1String("sent")) {
            CommonButton* update = filled(texts.update());
            if (desktop) {
                update->setButtonWidth(kUpdateWidth);
                actionsLayout_->addWidget(update, 0, Qt::AlignRight);
            } else {
                actionsLayout_->addWidget(update);
            }
            return;
        }
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        // A stored draft offers edit and send now, while a new memory offers save draft and
        // record. Both outlined buttons lead to runSaveDraft.
        const bool draft = kind == QLatin1String("draft");
        row->addWidget(outlined(draft ? words.core_memory_edit() : texts.save_draft()), 1);
        row->addWidget(filled(draft ? words.core_memory_send_now() : words.core_memory_record()),
                       1);
        actionsLayout_->addLayout(row);
        return;
    }
    actionsLayout_->setContentsMargins(desktop ? 10 : 0, 0, desktop ? 10 : 0, 0);
    if (s.isDraftEditable()) {
        actionsLayout_->addWidget(outlined(texts.save_draft()));
    }
    const QString laterLabel =
        isEditMode() ? words.core_memory_reschedule() : words.core_memory_release_later();
    // The text and the alarm icon replace the plain label inside the button. The label is still
    // passed to outlined, because it remains the key for refreshActions.
    auto* later = new QWidget;
    auto* laterRow = new QHBoxLayout(later);
    laterRow->setContentsMargins(0, 0, 0, 0);
    laterRow->setSpacing(6);
    laterRow->addStretch(1);
    auto* laterText = new QLabel(laterLabel, later);
    laterText->setAttribute(Qt::WA_TransparentForMouseEvents);
    laterRow->addWidget(laterText);
    auto* alarm =
        new CommonSvg(QStringLiteral("assets/svgs/alarm_icon.svg"), 18, 18, QColor(), later);
    alarm->setUseThemeColor(true);
    laterRow->addWidget(alarm);
    laterRow->addStretch(1);
    // Clicks have to fall through this content to the button that holds it; otherwise pressing the
    // text or the icon would do nothing.
    later->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(outlined(laterLabel, later), 1);
    row->addWidget(filled(isEditMode() ? texts.update() : words.core_memory_release()), 1);
    actionsLayout_->addLayout(row);
}

// Finds only buttons of the current arrangement, by the exact text in the current language, and
// returns null for any other label.
QWidget* CreateCoreMemorySideSheet::actionButton(const QString& label) const {
    for (const auto& [name, button] : buttons_) {
        if (name == label) {
            return button;
        }
    }
    return nullptr;
}

bool CreateCoreMemorySideSheet::isActionEnabled(const QString& label) const {
    QWidget* button = actionButton(label);
    // qobject_cast of null yields null, so an unknown label passes both casts and ends as false.
    if (auto* filled = qobject_cast<CommonButton*>(button)) {
        return filled->canPress();
    }
    if (auto* outlined = qobject_cast<CommonOutlinedButton*>(button)) {
        return outlined->hasAction() && !outlined->isLoading();
    }
    return false;
}

void CreateCoreMemorySideSheet::refreshActions() {
    const CreateCoreMemoryState& s = state();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const ConversationTexts& words = texts.conversationTexts();
    const bool memory = s.type == CoreMemoryType::memory;
    const bool busy = s.submitting.has_value();
    const auto running = [&s](CoreMemorySubmitKind kind) { return s.submitting == kind; };
    // Gives each button its action by label. A button is disabled by taking its press action away,
    // which is also what isActionEnabled looks at.
    for (const auto& [label, widget] : buttons_) {
        std::function<void()> action;
        bool enabled = s.canRecord();
        bool loading = false;
        if (label == texts.save_draft() || label == words.core_memory_edit()) {
            action = [this] { runSaveDraft(); };
            loading = running(CoreMemorySubmitKind::draft);
        } else if (label == words.core_memory_send_now()) {
            action = [this] { runSendNow(); };
            enabled = s.canSendNow();
            loading = running(CoreMemorySubmitKind::sendNow);
        } else if (label == words.core_memory_record() || (memory && label == texts.update())) {
            action = [this] { runRecordConfirmed(); };
            loading = running(CoreMemorySubmitKind::record);
        } else if (label == words.core_memory_release_later() ||
                   label == words.core_memory_reschedule()) {
            // Sets no loading flag, so this button is simply disabled while any submission runs.
            action = [this] { runSchedule(); };
        } else if (label == words.core_memory_release()) {
            action = [this] { runRelease(); };
            loading = running(CoreMemorySubmitKind::record);
        } else if (label == texts.update()) {
            action = [this] { runUpdateAnnouncement(); };
            loading = running(CoreMemorySubmitKind::record);
        }
        // Only one submission may run at a time: while a draft is being saved, its button shows as
        // loading and the others lose their action.
        if (busy && !loading) {
            enabled = false;
        }
        if (auto* filled = qobject_cast<CommonButton*>(widget)) {
            filled->setIsLoading(loading);
            if (enabled) {
                filled->setOnPressed(action);
            } else {
                filled->clearOnPressed();
            }
        } else if (auto* outlined = qobject_cast<CommonOutlinedButton*>(widget)) {
            outlined->setIsLoading(loading);
            if (enabled) {
                outlined->setOnPressed(action);
            } else {
                outlined->clearOnPressed();
            }
        }
    }
}

QCoro::Task<void> CreateCoreMemorySideSheet::runSaveDraft() {
    takeFocusAway();
    QCoro::Task<void> saving = notifier().saveDraft();
    co_await saving;
}

QCoro::Task<void> CreateCoreMemorySideSheet::runRecordConfirmed() {
    takeFocusAway();
    // The dialog suspends this coroutine, and the sheet can be deleted or start closing in the
    // meantime. self has to be tested before closing_ or any other member is read.
    const QPointer<CreateCoreMemorySideSheet> self(this);
    QCoro::Task<bool> asking = RecordConfirmationDialog::show(this);
    const bool confirmed = co_await asking;
    if (!confirmed || !self || self->closing_) {
        co_return;
    }
    QCoro::Task<void> recording = self->notifier().record();
    co_await recording;
}

QCoro::Task<void> CreateCoreMemorySideSheet::runSendNow() {
    takeFocusAway();
    const QPointer<CreateCoreMemorySideSheet> self(this);
    QCoro::Task<bool> asking = RecordConfirmationDialog::show(this);
    const bool confirmed = co_await asking;
    // As in runRecordConfirmed, a refusal, a deleted sheet and a sheet that is already closing all
    // end here without sending.
    if (!confirmed || !self || self->closing_) {
        co_return;
    }
    QCoro::Task<void> sending = self->notifier().sendNow();
    co_await sending;
}

QCoro::Task<void> CreateCoreMemorySideSheet::runSchedule() {
    takeFocusAway();
    const QPointer<CreateCoreMemorySideSheet> self(this);
    // Opens with the time the state already holds, so a reschedule starts from the present choice.
    // An empty result leaves that time unchanged and submits nothing.
    QCoro::Task<std::optional<QDateTime>> asking =
        SetScheduleDialog::show(this, container_, state().scheduledAt);
    const std::optional<QDateTime> at = co_await asking;
    if (!at || !self || self->closing_) {
        co_return;
    }
    // Has to come before record, which is given no time and relies on the one in the state.
    self->notifier().setScheduledAt(*at);
    QCoro::Task<void> recording = self->notifier().record();
    co_await recording;
}

QCoro::Task<void> CreateCoreMemorySideSheet::runRelease() {
    takeFocusAway();
    // A time picked for an earlier, failed submission must not go with it.
    notifier().setScheduledAt(std::nullopt);
    QCoro::Task<void> recording = notifier().record();
    co_await recording;
}

// Unlike runRelease, this leaves scheduledAt as it is, so an update does not drop the time of a
// scheduled announcement.
QCoro::Task<void> CreateCoreMemorySideSheet::runUpdateAnnouncement() {
    takeFocusAway();
    QCoro::Task<void> recording = notifier().record();
    co_await recording;
}

// ---- attachments ----

QCoro::Task<void> CreateCoreMemorySideSheet::addPicked(QString path, QString name,
                                                       std::optional<qint64> size,
                                                       FileSource source) {
    // A picker hands over the files of one pick in one go: those join one batch, added one
    // after another; the next pick starts a batch of its own that runs beside it.
    if (!currentBatch_ || !currentBatch_->open) {
        // With three files in one pick, the first opens the batch and starts drain, which takes it
        // and waits for it to be added. The other two arrive before the event loop turns, find the
        // batch open and are only appended, and drain takes them up when it resumes.
        currentBatch_ = std::make_shared<PickBatch>();
        // Fires once the current run of calls is over and marks the batch as complete. The lambda
        // shares ownership, so the flag can be set even after currentBatch_ points to a newer
        // batch.
        QTimer::singleShot(0, this, [batch = currentBatch_] { batch->open = false; });
        // The file has to be in the list before drain is called, because drain starts at once and
        // ends on an empty list.
        currentBatch_->files.emplace_back(name, path, size, source);
        QCoro::Task<void> draining = drain(currentBatch_);
        co_await draining;
        co_return;
    }
    currentBatch_->files.emplace_back(name, path, size, source);
}

// Takes the shared pointer by value, so the batch lives as long as this coroutine even when
// currentBatch_ has moved on.
QCoro::Task<void> CreateCoreMemorySideSheet::drain(std::shared_ptr<PickBatch> batch) {
    const QPointer<CreateCoreMemorySideSheet> self(this);
    // Evaluated again after every co_await, with self first, since the sheet may be deleted while
    // a file is being added. Files still waiting when the sheet closes are not added.
    while (self && !self->closing_ && !batch->files.empty()) {
        // The entry is copied out before pop_front destroys it.
        auto [name, path, size, source] = batch->files.front();
        batch->files.pop_front();
        // Uses the size the picker reported, else the size on disk, else 0 when there is no path
        // to look at.
        const qint64 known = size.value_or(path.isEmpty() ? 0 : QFileInfo(path).size());
        QCoro::Task<void> adding = self->notifier().addAttachment(name, path, known, source);
        co_await adding;
    }
}

// ---- mentions ----

void CreateCoreMemorySideSheet::handleMentionFromQuill() {
    if (!isMemoryMode() || closing_) {
        return;
    }
    QString text = controller_->plainText();
    // Removes the line break that ends the document, so the picker gets the text as typed: "Plan
    // @jo\n" is passed on as "Plan @jo", with the caret at 8 when it stands at the end.
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    const int caret = controller_->selectionBase();
    // An edit reports its content and its caret: the picker hears of it once.
    if (text == lastMentionText_ && caret == lastMentionCaret_) {
        return;
    }
    lastMentionText_ = text;
    lastMentionCaret_ = caret;
    picker().onTextChanged(text, caret);
}

void CreateCoreMemorySideSheet::refreshSuggestions() {
    if (!suggestions_) {
        return;
    }
    const auto& s = picker().state();
    // The list keeps its last values while closed; they are replaced the next time the picker
    // opens.
    if (s.isOpen) {
        suggestions_->setValues(s.filtered, s.isLoading, s.error, s.selectedIndex);
    }
    // The holder is hidden together with the list, because its margins would otherwise leave an
    // empty strip in the header.
    suggestions_->parentWidget()->setVisible(s.isOpen);
    suggestions_->setVisible(s.isOpen);
}

void CreateCoreMemorySideSheet::onUserMentionSelected(const MentionableUser& user) {
    CoreMemoryMentionNotifier& mentions = picker();
    // Both numbers are copied first, because inserting the mention edits the document, and that
    // runs handleMentionFromQuill, which can change the picker's state.
    const int trigger = mentions.state().triggerIndex;
    const int queryLength = int(mentions.state().query.size());
    // user may refer to an entry of the picker's own filtered list. The embed is therefore built
    // as an argument, before the insertion can alter that list, and user is not read afterwards.
    MentionPickerHost::insertMention(
        *controller_, trigger, queryLength,
        MentionEmbed::fromMention(user.id, user.name, user.profile).toEmbedObject());
    mentions.close();
}

bool CreateCoreMemorySideSheet::onEditorKeyEvent(const QKeyEvent& key) {
    if (!isMemoryMode()) {
        return false;
    }
    CoreMemoryMentionNotifier& mentions = picker();
    const auto& s = mentions.state();
    const int count = int(s.filtered.size());
    // The key is judged by whether the list is open and how many entries it has. Returning true
    // consumes the key, so the editor does not also move the caret or break the line.
    switch (MentionPickerHost::keyAction(key, s.isOpen, count)) {
    case MentionPickerHost::KeyAction::passOn:
        return false;
    case MentionPickerHost::KeyAction::selectPrevious:
        mentions.selectPrevious();
        return true;
    case MentionPickerHost::KeyAction::selectNext:
        mentions.selectNext();
        return true;
    case MentionPickerHost::KeyAction::take:
        // The selected index goes through takenIndex together with the entry count before it is
        // used on the list.
        onUserMentionSelected(s.filtered.at(MentionPickerHost::takenIndex(s.selectedIndex, count)));
        return true;
    }
    return false;
}

bool CreateCoreMemorySideSheet::eventFilter(QObject* watched, QEvent* event) {
    // The type test has to come first, as it is what makes the cast to QKeyEvent valid. Other
    // events go to the base class unchanged.
    if (event->type() == QEvent::KeyPress && onEditorKeyEvent(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CreateCoreMemorySideSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Runs first because crossing the desktop limit can replace audienceDropdown_. When the shape
    // stays the same the drop-down is kept with its old width, which is then corrected below.
    rebuildAudience();
    // The sheet learns its width only once shown: the drop-down follows its column.
    if (audienceDropdown_) {
        const bool desktop = ScreenSizeUtil::isDesktopSize(this);
        const double available = std::max(300.0, double(width()) - 10 * 2);
        // The same formula as in rebuildAudience; the two have to be changed together, or the
        // field would jump in width at the first resize.
        audienceDropdown_->select()->setFieldWidth(
            desktop ? std::max(160.0, (available - 2 * kAudienceGap) / 3) : available);
    }
    arrangeActions();
    refreshActions();
}

// ---- the close guard ----

bool CreateCoreMemorySideSheet::isMutating() const {
    return state().submitting.has_value();
}

bool CreateCoreMemorySideSheet::canSave() const {
    return state().hasContent;
}

bool CreateCoreMemorySideSheet::hasChanges() const {
    // A new item always counts as changed, even when it is empty; an existing one is judged by the
    // state.
    return !isEditMode() || state().hasChanges();
}

bool CreateCoreMemorySideSheet::canCommit() const {
    return state().canRecord();
}

ClosePromptTexts CreateCoreMemorySideSheet::closePrompt() const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Tests the same condition as onSave, so the button in the prompt names the action that will
    // follow.
    const QString confirm = state().isDraftEditable() ? texts.save_draft() : texts.update();
    if (isEditMode()) {
        return saveChangesClosePrompt(texts, confirm, texts.discard());
    }
    // A new item gets its own message and "not now" in place of "discard".
    return saveChangesClosePrompt(texts, confirm, texts.conversationTexts().not_now(),
                                  texts.conversationTexts().save_item_before_closing_message());
}

std::optional<ClosePromptTexts> CreateCoreMemorySideSheet::blockedClosePrompt() const {
    // The flag is true for new items only, because writeDraftNow stores nothing for an existing
    // one.
    return draftKeepingClosePrompt(AppLocalizations::orEnglish(this), !isEditMode());
}

QCoro::Task<void> CreateCoreMemorySideSheet::onSave() {
    // An editable draft is saved without a question. Anything else goes through
    // runRecordConfirmed, so the user may still decline there and nothing is recorded.
    if (state().isDraftEditable()) {
        QCoro::Task<void> saving = notifier().saveDraft();
        co_await saving;
        co_return;
    }
    QCoro::Task<void> recording = runRecordConfirmed();
    co_await recording;
}

void CreateCoreMemorySideSheet::persistDraftBeforeClose() {
    // Stores the title and content last synced into the state, and does nothing in edit mode.
    writeDraftNow();
}
