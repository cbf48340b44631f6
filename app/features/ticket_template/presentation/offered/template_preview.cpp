/*
 * Builds a read-only picture of a saved ticket template from two listened providers, one for the
 * template data and one for the people who could act on each step. Both paths end in rebuild(),
 * which makes a new widget tree from the stored data and puts it in either a canvas or a plain
 * holder. The canvas lays the tree out at a fixed width, renders it to a pixmap and paints that
 * scaled, while the holder lets the tree follow the width it gets. Data has to arrive before
 * anything is built; candidates and names that come later trigger another full build. Helpers at
 * the top make the labels, boxes and name lists that the builders share.
 */
#include "features/ticket_template/presentation/offered/template_preview.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "common_widget/views/async_value_widget.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "features/role_permission/presentation/role_providers.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_providers.h"
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/template_preview_parts.h"
#include "features/ticket_template/presentation/widgets/ticket_template_outlined_box.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel* previewLabel(const QString& text, const AppTextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Names and reasons come from template data, so they are shown literally; with automatic
    // detection a text that looks like markup would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    applyTextStyle(label, style);
    return label;
}

// A box without a border, so its shape shows by the fill alone.
TicketTemplateOutlinedBox* previewBox(const QColor& fill, QWidget* parent, qreal radius = 10) {
    auto* box = new TicketTemplateOutlinedBox(parent, radius);
    box->setFill(fill);
    box->setBorderWidth(0);
    return box;
}

// A reason column: its title, then one tinted box per label.
QWidget* previewReasonColumn(const QString& title, const QStringList& labels, QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* heading = previewLabel(title, appTextTheme(parent).bodyMediumSemiBold, column);
    layout->addWidget(heading);
    // Comes on top of the layout's spacing of 16, so the gap under the heading is wider than the
    // gaps between the boxes.
    layout->addSpacing(8);
    const AppThemeData& theme = ThemeController::themeOf(parent);
    for (const QString& text : labels) {
        auto* box = new TicketTemplateOutlinedBox(column, 6);
        box->setFill(templatePreviewPanelBg(theme));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 10, 12, 10);
        auto* label = previewLabel(text, appTextTheme(parent).bodyCompact, box);
        label->setWordWrap(true);
        row->addWidget(label);
        layout->addWidget(box);
    }
    return column;
}

// The map is keyed by step number, which counts from 1. A step without an entry gives an empty
// list, so callers need no check of their own.
QList<TicketTemplateCandidate> candidatesOf(const QHash<int, TicketTemplateStepCandidates>& map,
                                            int stepNo) {
    const auto found = map.constFind(stepNo);
    return found == map.constEnd() ? QList<TicketTemplateCandidate>() : found->candidates;
}

QString assigneeGroupLabel(TicketTemplateActorSource source, const AppLocalizations& texts) {
    switch (source) {
    case TicketTemplateActorSource::position:
        return texts.ticketTemplateTexts().ticket_template_position();
    case TicketTemplateActorSource::department:
        return texts.ticketTemplateTexts().ticket_template_department();
    case TicketTemplateActorSource::user:
        return texts.ticketTemplateTexts().ticket_template_person();
    }
    // Reached for a value outside the three cases; the heading is then an empty string.
    return {};
}

// Names of the ids in id order; ids not in the loaded list (or while it loads) are left out.
template <typename Row>
QStringList namesOf(const QStringList& ids, const AsyncValue<QList<Row>>& rows) {
    QStringList names;
    // Loading and error are tested before the value, so a list still held in one of those states
    // would count as not loaded.
    const QList<Row>* loaded = rows.isLoading() || rows.hasError() ? nullptr : rows.valueOrNull();
    if (!loaded) {
        return names;
    }
    // The outer loop runs over the ids, which keeps their order: ids b, x, a against rows a, b
    // give the names of b and a. An id listed twice gives its name twice.
    for (const QString& id : ids) {
        for (const Row& row : *loaded) {
            if (row.id == id) {
                names.append(row.name);
                break;
            }
        }
    }
    return names;
}

} // namespace

TemplatePreviewHeading::TemplatePreviewHeading(qreal textSize, qreal verticalPadding,
                                               QWidget* parent)
    : QLabel(AppLocalizations::orEnglish(parent)
                 .ticketTemplateTexts()
                 .ticket_template_template_preview(),
             parent) {
    // The size is cut to a whole number, so 20.7 becomes 20, while the padding below is rounded to
    // the nearest.
    applyTextStyle(this, AppTextStyle{int(textSize), 600});
    setAlignment(Qt::AlignCenter);
    const int padding = qRound(verticalPadding);
    setContentsMargins(16, padding, 16, padding);
}

void TemplatePreviewHeading::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before QLabel's own paint event opens another on the
        // same widget; two active painters on one widget are not allowed. The fill also has to
        // come first, since the text is drawn over it.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(path, ThemeController::themeOf(this).colorScheme.surface);
    }
    QLabel::paintEvent(event);
}

// Desktop takes the fixed width and ignores the width argument. Otherwise the argument is used,
// and if it is absent the body is compact: no canvas, no scroll view. The choice is made once here
// and every later build follows it.
TemplatePreviewBody::TemplatePreviewBody(ProviderContainer& container, QString templateId,
                                         bool desktop, std::optional<int> width, QWidget* parent)
    : QWidget(parent), container_(container), templateId_(std::move(templateId)),
      layoutWidth_(desktop ? std::optional<int>(kDesktopLayoutWidth) : width) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new AsyncValueWidget(this);
    view_->setSkipLoadingOnReload(true);
    view_->setOnRetry([this] { container_.invalidate(ticketTemplateDetailProvider(templateId_)); });
    layout->addWidget(view_);
    // Who would act on each step; while it loads or has failed every list is empty. Heard
    // before the preview's data, so a preview whose candidates are known is built once.
    container_.listen(
        ticketTemplateActorPreviewProvider(templateId_), this,
        [this](const AsyncValue<QList<TicketTemplateStepCandidates>>& steps) {
            // Cleared before the state is looked at, so a reload or a failure leaves no candidates
            // from the earlier answer on screen.
            candidates_.clear();
            if (const QList<TicketTemplateStepCandidates>* loaded =
                    steps.isLoading() || steps.hasError() ? nullptr : steps.valueOrNull()) {
                for (const TicketTemplateStepCandidates& step : *loaded) {
                    // Keyed by the step's own number rather than its place in the list; if a
                    // number occurs twice, the later entry replaces the earlier one.
                    candidates_.insert(step.stepNo, step);
                }
            }
            // Does nothing until the preview's data has been stored; after that it replaces the
            // shown content with one that has the new people.
            rebuild();
        },
        true);
    container_.listen(
        ticketTemplatePreviewProvider(templateId_), view_,
        [this](const AsyncValue<TicketTemplatePreviewData>& data) {
            view_->setValue<TicketTemplatePreviewData>(
                data, [this](const TicketTemplatePreviewData& shown) {
                    // Kept as a copy because later builds, started by candidates or names, run
                    // without a new value from this provider.
                    data_ = shown;
                    QWidget* top = nullptr;
                    // With a layout width the top widget is a scroll view around a canvas; without
                    // one it is a bare widget whose column layout receives the content.
                    if (layoutWidth_) {
                        auto* scroll = new QScrollArea;
                        scroll->setFrameShape(QFrame::NoFrame);
                        scroll->setWidgetResizable(true);
                        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                        canvas_ = new TemplatePreviewCanvas(*layoutWidth_);
                        // The scroll area takes ownership of the canvas, which is why canvas_ is a
                        // guarded pointer: it turns null when the view drops the old scroll area.
                        scroll->setWidget(canvas_);
                        top = scroll;
                    } else {
                        canvas_ = nullptr;
                        top = new QWidget;
                        auto* column = new QVBoxLayout(top);
                        column->setContentsMargins(0, 0, 0, 0);
                    }
                    // The previous content belongs to the previous top widget, so it is let go
                    // here and not deleted by the compact branch of rebuild().
                    content_ = nullptr;
                    compactHolder_ = layoutWidth_ ? nullptr : top;
                    // The canvas or the holder must be set by now, since rebuild() fills whichever
                    // exists. The view then receives a widget that already has its content.
                    rebuild();
                    return top;
                });
        },
        true);
}

// The single way to refresh the content. It takes everything from data_ and candidates_, so a
// caller updates those first.
void TemplatePreviewBody::rebuild() {
    if (!data_) {
        return;
    }
    // Reading a list while building may tell its listeners at once: build again after.
    if (building_) {
        dirty_ = true;
        return;
    }
    building_ = true;
    do {
        // Lowered before the build, so a request that arrives during it raises the flag again and
        // causes one more pass. Several requests in one pass still cost a single extra build.
        dirty_ = false;
        if (canvas_) {
            // The new tree is built while the old one still exists; the canvas deletes the old one
            // when it takes the new.
            canvas_->setContent(buildContent(canvas_));
            content_ = canvas_->content();
        } else if (compactHolder_) {
            // Here the old tree goes first, so the holder's layout never has two contents. On the
            // first build the pointer is null and the delete does nothing.
            delete content_.data();
            content_ = buildContent(compactHolder_);
            compactHolder_->layout()->addWidget(content_);
        }
    } while (dirty_);
    building_ = false;
}

// Called from within a build, and so again on each rebuild. The two flags limit it to one listener
// per provider for the life of this widget, and each goes up before listen() so that a nested call
// cannot register a second.
void TemplatePreviewBody::watchNames(bool positions, bool departments) {
    if (positions && !watchingPositions_) {
        watchingPositions_ = true;
        container_.listen(
            roleOptionsProvider, this, [this](const AsyncValue<QList<RoleOption>>&) { rebuild(); },
            false);
    }
    if (departments && !watchingDepartments_) {
        watchingDepartments_ = true;
        container_.listen(
            activeDepartmentsProvider, this,
            [this](const AsyncValue<QList<Department>>&) { rebuild(); }, false);
    }
}

// Makes a complete new tree under the given parent and returns its root; placing it and removing
// the earlier one is left to rebuild(). Needs data_ to be set.
QWidget* TemplatePreviewBody::buildContent(QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppTextTheme& type = appTextTheme(this);
    const TicketTemplateDetail& detail = data_->detail;
    const bool compact = !layoutWidth_;
    auto* root = previewBox(theme.colorScheme.surface, parent, 12);
    root->setObjectName(QStringLiteral("templatePreviewContent"));
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    auto* name = previewLabel(detail.name, type.sheetHeadlineSemiBold, root);
    name->setWordWrap(true);
    // Room for two lines and a little slack: a line spacing of 24 gives 52 pixels. A longer name
    // is cut off there.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 4);
    heading->addWidget(name, 1);
    heading->addWidget(new TicketKindChip(detail.kind, std::nullopt, 32, root), 0, Qt::AlignTop);
    column->addLayout(heading);

    if (detail.isExternal) {
        auto* label = previewLabel(texts.ticketTemplateTexts().ticket_template_external_client(),
                                   type.bodyMedium, nullptr);
        column->addWidget(new CommonCheckBox(true, {}, label, root), 0, Qt::AlignLeft);
    }
    if (!data_->fieldCards.isEmpty()) {
        column->addWidget(new TemplatePreviewFieldPanel(data_->fieldCards, root));
    }
    const bool request = detail.kind == TicketTemplateKind::requestForm;
    // Reasons are shown for request forms alone, and one non-empty list is enough: the other
    // column then appears with just its title.
    if (request &&
        (!detail.approveOptionLabels.isEmpty() || !detail.rejectOptionLabels.isEmpty())) {
        auto* reasons = new QBoxLayout(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        reasons->setSpacing(20);
        QWidget* approve =
            previewReasonColumn(texts.ticketTemplateTexts().ticket_template_approve_reason(),
                                detail.approveOptionLabels, root);
        QWidget* reject =
            previewReasonColumn(texts.ticketTemplateTexts().ticket_template_reject_reason(),
                                detail.rejectOptionLabels, root);
        // Side by side, the stretch pushes the columns to opposite edges. At a layout width of
        // 1040 the margins leave 1000, the columns take 800 and 200 stay between them. In compact
        // form they are stacked and take the full width.
        if (!compact) {
            approve->setFixedWidth(400);
            reject->setFixedWidth(400);
            reasons->addWidget(approve, 0, Qt::AlignTop);
            reasons->addStretch(1);
            reasons->addWidget(reject, 0, Qt::AlignTop);
        } else {
            reasons->addWidget(approve);
            reasons->addWidget(reject);
        }
        column->addLayout(reasons);
    }

    const QString approvalTitle =
        texts.ticketTemplateTexts().ticket_template_approval_information();
    // Other kinds have one approval box instead of a list of steps, so it reads the candidates of
    // step 1 and the first entry of the step fields.
    if (!request) {
        column->addWidget(previewLabel(approvalTitle, type.bodyLargeSemiBold, root));
        auto* box = new TicketTemplateOutlinedBox(root, 10);
        box->setFill(theme.colorScheme.surface);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(16, 16, 16, 16);
        inner->setSpacing(12);
        inner->addWidget(new TemplatePreviewPersons(
            container_, TicketTemplateKindDisplay::localizedApproverLabel(detail.kind, texts),
            candidatesOf(candidates_, 1), std::nullopt, box));
        // The outer list is tested first because first() must not be called on an empty list.
        if (!data_->stepFieldCards.isEmpty() && !data_->stepFieldCards.first().isEmpty()) {
            inner->addWidget(new TemplatePreviewFieldPanel(data_->stepFieldCards.first(), box));
        }
        column->addWidget(box);
        if (detail.assigneeMode != TicketTemplateAssigneeMode::none) {
            column->addWidget(buildAssignees(detail.assignees, root));
        }
    } else {
        auto* panel = previewBox(templatePreviewPanelBg(theme), root);
        auto* inner = new QVBoxLayout(panel);
        inner->setContentsMargins(16, 16, 16, 16);
        inner->setSpacing(16);
        inner->addWidget(previewLabel(approvalTitle, type.bodyLargeSemiBold, panel));
        // The index counts from 0 while step numbers count from 1, so index 0 is shown as step 1
        // and looks up candidates under 1. There may be fewer field lists than steps; a step
        // beyond their end gets an empty list and shows no field panel.
        for (qsizetype i = 0; i < detail.steps.size(); ++i) {
            inner->addWidget(buildStep(int(i) + 1, detail.steps.at(i),
                                       i < data_->stepFieldCards.size()
                                           ? data_->stepFieldCards.at(i)
                                           : QList<TicketTemplateAttribute>(),
                                       panel));
        }
        column->addWidget(panel);
    }
    // Takes up spare height at the bottom, so the sections keep their spacing when the content is
    // taller than it needs to be.
    column->addStretch(1);
    // Nothing in the preview takes a pointer or the focus.
    root->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The search goes through all levels but sees just what exists now, so this has to stay after
    // the last widget is added. Every rebuild makes new widgets and runs it again.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        child->setFocusPolicy(Qt::NoFocus);
    }
    return root;
}

// One card of the approval chain. The number is both the one in the title and the key into
// candidates_, so it must count from 1.
QWidget* TemplatePreviewBody::buildStep(int number, const TicketTemplateApprovalStep& step,
                                        const QList<TicketTemplateAttribute>& fields,
                                        QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppTextTheme& type = appTextTheme(this);
    auto* card = previewBox(ThemeController::themeOf(this).colorScheme.surface, parent);
    card->setObjectName(QStringLiteral("templatePreviewStep"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(previewLabel(texts.ticketTemplateTexts().ticket_template_step() +
                                    QLatin1Char(' ') + QString::number(number),
                                type.sheetTitle, card));
    top->addStretch(1);
    auto* toggle = new CommonSwitch(step.purchaseRequestEnabled, {}, card);
    // Both states carry the same text, so the switch's position alone tells whether purchase
    // requests are on.
    toggle->setOnLabel(texts.ticketTemplateTexts().ticket_template_purchase_request());
    toggle->setOffLabel(texts.ticketTemplateTexts().ticket_template_purchase_request());
    top->addWidget(toggle);
    column->addLayout(top);
    const QString label = texts.ticketTemplateTexts().ticket_template_approval_persons();
    // One lookup serves both branches: a purchase step reads the tiers of the entry, another step
    // its plain candidates. Without an entry either list is empty and the section is still added.
    const auto found = candidates_.constFind(number);
    if (step.purchaseRequestEnabled) {
        column->addWidget(new TemplatePreviewExpenseTiers(
            container_, label, template_preview_amount::limitText(step.maxAmount),
            found == candidates_.constEnd() ? QList<TicketTemplateExpenseTier>() : found->tiers,
            card));
    } else {
        column->addWidget(new TemplatePreviewPersons(
            container_, label,
            found == candidates_.constEnd() ? QList<TicketTemplateCandidate>() : found->candidates,
            std::nullopt, card));
    }
    if (!fields.isEmpty()) {
        column->addWidget(new TemplatePreviewFieldPanel(fields, card));
    }
    return card;
}

// Groups the specs by source and gives each group a heading, then avatars for people or pills for
// positions and departments.
QWidget* TemplatePreviewBody::buildAssignees(const QList<TicketTemplateActorSpec>& specs,
                                             QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppTextTheme& type = appTextTheme(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("templatePreviewAssignees"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(previewLabel(texts.ticketTemplateTexts().ticket_template_assignee_by(),
                                   type.bodyLargeSemiBold, block));
    // An empty list is not a missing setting: it is shown as all audiences, with no groups.
    if (specs.isEmpty()) {
        column->addWidget(previewLabel(texts.ticketTemplateTexts().ticket_template_all_audiences(),
                                       type.bodyMedium, block));
        return block;
    }
    // A hash has no fixed order, so the order of first appearance is kept apart. Specs of user A,
    // position P and user B give the groups user with A and B, then position with P.
    QList<TicketTemplateActorSource> order;
    QHash<int, QList<TicketTemplateActorSpec>> groups;
    for (const TicketTemplateActorSpec& spec : specs) {
        if (!order.contains(spec.source)) {
            order.append(spec.source);
        }
        groups[int(spec.source)].append(spec);
    }
    for (const TicketTemplateActorSource source : order) {
        const QList<TicketTemplateActorSpec>& group = groups.value(int(source));
        column->addWidget(
            previewLabel(assigneeGroupLabel(source, texts), type.bodyMediumSemiBold, block));
        if (source == TicketTemplateActorSource::user) {
            // The member directory is read only if at least one person in the group lacks a name
            // or a profile; when the specs carry both, the provider is left alone.
            bool lookup = false;
            for (const TicketTemplateActorSpec& spec : group) {
                lookup = lookup || !spec.name || !spec.profile;
            }
            const QHash<QString, CompanyMember> members =
                lookup ? container_.read(assignControlMembersByIdProvider)
                       : QHash<QString, CompanyMember>();
            QList<TicketTemplateCandidate> people;
            for (const TicketTemplateActorSpec& spec : group) {
                // An id that is not in the map gives a default member, so the person is still
                // listed. What the spec itself carries wins over the directory.
                const CompanyMember member = members.value(spec.refId);
                TicketTemplateCandidate person;
                person.id = spec.refId;
                person.name = spec.name.value_or(member.name);
                person.profile = spec.profile ? spec.profile : member.profile;
                people.append(person);
            }
            column->addWidget(new TemplatePreviewAvatarStrip(container_, people, nullptr, block));
            continue;
        }
        QStringList ids;
        for (const TicketTemplateActorSpec& spec : group) {
            ids.append(spec.refId);
        }
        // People were handled above, so a source that is not a position is treated as a department
        // here.
        const bool positions = source == TicketTemplateActorSource::position;
        // Registered before the lists are read: if a list is still loading, the names come out
        // empty now and its arrival builds the preview again.
        watchNames(positions, !positions);
        const QStringList names =
            positions ? namesOf(ids, container_.read(roleOptionsProvider).state())
                      : namesOf(ids, container_.read(activeDepartmentsProvider).state());
        auto* box = previewBox(templatePreviewPanelBg(theme), block, 8);
        // Keeps the box visible at a steady height while it has no names to show.
        box->setMinimumHeight(44);
        auto* flow = new QuillToolbarFlow(box, 8);
        flow->setLineSpacing(8);
        flow->setContentsMargins(10, 10, 10, 10);
        for (const QString& shown : names) {
            auto* pill = new TicketTemplateOutlinedBox(box, 11);
            pill->setFill(theme.colorScheme.surface);
            auto* row = new QHBoxLayout(pill);
            row->setContentsMargins(10, 3, 10, 3);
            row->addWidget(previewLabel(shown, type.bodySmallSemiBold, pill));
            flow->addWidget(pill);
        }
        column->addWidget(box);
    }
    return block;
}

TemplatePreviewCanvas::TemplatePreviewCanvas(int layoutWidth, QWidget* parent)
    : QWidget(parent), layoutWidth_(layoutWidth) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The scroll view asks the policy whether the height follows the width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(AppLocalizations::orEnglish(parent)
                          .ticketTemplateTexts()
                          .ticket_template_template_preview());
}

// Owns the content from here on and deletes the one before, so callers must not keep pointers into
// the old tree. The content must not be null.
void TemplatePreviewCanvas::setContent(QWidget* content) {
    delete content_;
    content_ = content;
    content_->setParent(this);
    // Stays hidden for good: the user sees the picture, and a visible child would be painted at
    // full size over it.
    content_->hide();
    // The width is what matters here; 100 is a passing height until the layout has told the real
    // one.
    content_->resize(layoutWidth_, 100);
    if (QLayout* layout = content_->layout()) {
        layout->activate();
        // Wrapped labels make the height depend on the width, so the layout is asked for its
        // height at the layout width. Its plain size hint serves when nothing in it wraps.
        contentHeight_ = layout->hasHeightForWidth() ? layout->totalHeightForWidth(layoutWidth_)
                                                     : layout->totalSizeHint().height();
    } else {
        contentHeight_ = content_->sizeHint().height();
    }
    content_->resize(layoutWidth_, contentHeight_);
    if (QLayout* layout = content_->layout()) {
        // A hidden widget gets no resize event: lay it out again at its full height.
        layout->invalidate();
        layout->activate();
    }
    // A photo that arrives later is drawn into the picture again.
    for (CommonCachedAvatar* avatar : content_->findChildren<CommonCachedAvatar*>()) {
        // The layout is not run again, just the drawing. The connection ends when either side is
        // deleted, so avatars of a replaced content no longer trigger it.
        connect(avatar, &CommonCachedAvatar::pictureChanged, this, [this] {
            renderPicture();
            update();
        });
    }
    renderPicture();
    // The new content may have another height, which changes heightForWidth() and the size hint,
    // so the parent has to ask again.
    updateGeometry();
    update();
}

// A width of 520 with a layout width of 1040 gives 0.5. There is no upper limit, so a wider canvas
// enlarges the picture.
qreal TemplatePreviewCanvas::scale() const {
    return layoutWidth_ > 0 ? qreal(width()) / layoutWidth_ : 1.0;
}

int TemplatePreviewCanvas::heightForWidth(int width) const {
    // Rounded up so the last row of pixels is not lost: a content height of 1501 at half width
    // needs 750.5 and gets 751. The test avoids a division by zero.
    return layoutWidth_ > 0 ? qCeil(qreal(contentHeight_) * width / layoutWidth_) : 0;
}

QSize TemplatePreviewCanvas::sizeHint() const {
    // Suggests half scale, which is 520 wide for a layout width of 1040, with the height that fits
    // it.
    return {layoutWidth_ / 2, heightForWidth(layoutWidth_ / 2)};
}

void TemplatePreviewCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The scroll view sizes by the minimum: the picture's height at this width.
    const int wanted = heightForWidth(width());
    // Setting the minimum can cause another resize; the comparison ends that chain once the height
    // fits the width.
    if (minimumHeight() != wanted) {
        setMinimumHeight(wanted);
    }
}

void TemplatePreviewCanvas::renderPicture() {
    // An empty picture makes paintEvent() draw nothing, and such a call is not counted as a
    // render.
    if (!content_ || contentHeight_ <= 0) {
        picture_ = QPixmap();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Made in device pixels to stay sharp: 1040 by 1500 at a ratio of 2 is 2080 by 3000. The ratio
    // set next makes it count as 1040 by 1500 again, the units paintEvent() scales from.
    picture_ = QPixmap(QSize(layoutWidth_, contentHeight_) * ratio);
    picture_.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, and the content's rounded corners leave some of it
    // unpainted.
    picture_.fill(Qt::transparent);
    // Without the flag for the window background, the area outside the rounded corners stays
    // transparent.
    content_->render(&picture_, QPoint(), QRegion(), QWidget::DrawChildren);
    ++renders_;
}

void TemplatePreviewCanvas::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter is scaled, not the pixmap, so a resize reuses the same picture and needs no new
    // layout or render.
    p.scale(scale(), scale());
    p.drawPixmap(QPointF(0, 0), picture_);
}
