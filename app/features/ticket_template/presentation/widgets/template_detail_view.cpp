/*
 * Shows a ticket template read-only as a scrollable column of cards, with round avatars for its
 * people. The view keeps the template in detail_ and builds the whole widget tree from it in
 * buildContent(), which calls buildStep() for each approval step; both use buildTaskAssign() for
 * assignees, and people end up in buildStack(). Names the template lacks come from providers, and
 * the first use of such a provider registers a listener that calls rebuild(). A rebuild throws the
 * tree away and makes a new one, so pointers into it must not be kept. Avatars load their own
 * pictures through the file cache.
 */
#include "features/ticket_template/presentation/widgets/template_detail_view.h"

#include "features/cache/presentation/providers/file_cache_providers.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "features/role_permission/presentation/role_providers.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_providers.h"
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"
#include "features/ticket_template/presentation/widgets/reason_list_editor.h"
#include "features/ticket_template/presentation/widgets/template_preview_parts.h"
#include "features/ticket_template/presentation/widgets/ticket_template_entry_chip.h"
#include "features/ticket_template/presentation/widgets/ticket_template_notice_banner.h"
#include "features/ticket_template/presentation/widgets/ticket_template_outlined_box.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/full_file_url.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Plain text is forced because QLabel otherwise guesses the format; a name that contains HTML tags
// is shown as typed instead of being rendered.
QLabel* detailLabel(const QString& text, const AppTextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    applyTextStyle(label, style);
    return label;
}

TicketTemplateOutlinedBox* detailSectionCard(QWidget* parent) {
    auto* card = new TicketTemplateOutlinedBox(parent, 12);
    card->setFill(ThemeController::themeOf(parent).colorScheme.surface);
    return card;
}

QString assigneeTitle(TicketTemplateAssignee assignee, const AppLocalizations& texts) {
    switch (assignee) {
    case TicketTemplateAssignee::all:
        return texts.ticketTemplateTexts().ticket_template_all_audiences();
    case TicketTemplateAssignee::members:
        return texts.ticketTemplateTexts().ticket_template_person();
    case TicketTemplateAssignee::position:
        return texts.ticketTemplateTexts().ticket_template_position();
    case TicketTemplateAssignee::department:
        return texts.ticketTemplateTexts().ticket_template_department();
    }
    return {};
}

// Resolves ids to names in the order of ids, not of the rows. Unknown ids are dropped: ids b, x, a
// against rows a Clerk and b Lead give Lead, Clerk. An id listed twice gives its name twice.
template <typename Row>
QStringList knownNames(const QStringList& ids, const AsyncValue<QList<Row>>& rows) {
    QStringList names;
    // A reload or an error counts as nothing loaded, so the result is empty until the list is
    // settled; the view's listener then rebuilds.
    const QList<Row>* loaded = rows.isLoading() || rows.hasError() ? nullptr : rows.valueOrNull();
    if (!loaded) {
        return names;
    }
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

// Starts with the initial, the first character of the trimmed name in upper case, so " anna" gives
// A and a blank name gives no letter. The picture replaces it once the cache delivers a readable
// file.
TemplateDetailAvatarDisc::TemplateDetailAvatarDisc(ProviderContainer& container,
                                                   const QString& photo, const QString& name,
                                                   QWidget* parent)
    : QWidget(parent) {
    setFixedSize(kSize, kSize);
    const QString trimmed = name.trimmed();
    initial_ = trimmed.isEmpty() ? QString() : trimmed.left(1).toUpper();
    setAccessibleName(name);
    setToolTip(name);
    const QString url = photo.isEmpty() ? QString() : resolveFullFileUrl(photo);
    if (url.isEmpty()) {
        return;
    }
    container.listen(
        cachedFileProvider(url), this,
        [this](const AsyncValue<QString>& file) {
            // A reload keeps the picture shown; only a new file replaces it.
            if (file.hasValue() && !file.hasError()) {
                decode(file.value());
            }
        },
        true);
}

// Reads the file at the disc's size in device pixels, so it stays sharp on a scaled display. With
// a side of 60, a 400 by 200 picture is read as 120 by 60; the overhang is cut by the clip in
// paintEvent().
void TemplateDetailAvatarDisc::decode(const QString& file) {
    QImageReader reader(file);
    const int side = int(std::lround(kSize * devicePixelRatioF()));
    const QSize natural = reader.size();
    if (natural.isValid() && !natural.isEmpty()) {
        // Covering the disc: the shorter side becomes the disc's.
        reader.setScaledSize(natural.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    }
    QImage image = reader.read();
    // A file that cannot be read leaves a null image, which also removes an earlier picture and
    // brings the initial back.
    image_ = image.isNull() ? QImage() : image;
    update();
}

void TemplateDetailAvatarDisc::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The ring's pen is 2 wide and centred on this outline, so the inset of 1 keeps its outer half
    // inside the widget.
    const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath circle;
    circle.addEllipse(disc);
    if (!image_.isNull()) {
        // The clip is dropped again before the ring is drawn, as the ring's outer half lies beyond
        // the circle.
        p.save();
        p.setClipPath(circle);
        // Back from device to logical pixels: 120 by 60 at a ratio of 2 is drawn as 60 by 30,
        // centred on the disc.
        const QSizeF size = QSizeF(image_.size()) / devicePixelRatioF();
        const QRectF target(disc.center().x() - size.width() / 2,
                            disc.center().y() - size.height() / 2, size.width(), size.height());
        p.drawImage(target, image_);
        p.restore();
    } else {
        p.fillPath(circle, theme.isDark() ? AppColors::avatarFallbackBgDark()
                                          : QColor::fromRgba(0xFFE2EAFF));
        QFont font = this->font();
        font.setPixelSize(12);
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        p.setPen(theme.isDark() ? AppColors::avatarFallbackTextDark()
                                : QColor::fromRgba(0xFF1D2AA6));
        p.drawText(disc, Qt::AlignCenter, initial_);
    }
    p.setPen(QPen(theme.colorScheme.surface, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(disc);
}

TemplateDetailView::TemplateDetailView(ProviderContainer& container, TicketTemplateDetail detail,
                                       QWidget* parent)
    : QWidget(parent), container_(container), detail_(std::move(detail)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(16, 20, 16, 24);
    auto* centre = new QHBoxLayout;
    pageColumn->addLayout(centre);
    pageColumn->addStretch(1);
    auto* column = new QWidget(page);
    column->setMaximumWidth(kMaxWidth);
    holder_ = new QVBoxLayout(column);
    holder_->setContentsMargins(0, 0, 0, 0);
    // This stretch stays below the content, which rebuild() inserts at index 0, and holds it to
    // the top when the page is taller.
    holder_->addStretch(1);
    // Centred by stretches, not by an alignment: an aligned item gets the height of its size
    // hint, too short for text wrapped at a narrower width.
    centre->addStretch(1);
    // At 100 against 1 on each side the column gets about 98 percent of the width until kMaxWidth
    // stops it; the sides share the rest evenly.
    centre->addWidget(column, 100);
    centre->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll);
    rebuild();
}

// Replaces the content as a whole. A call that comes in while buildContent() runs only marks the
// tree as stale, and the loop then builds another; without the guard the nested call would delete
// and insert content in the middle of the outer build.
void TemplateDetailView::rebuild() {
    // Reading a list while building may tell its listeners at once: build again after.
    if (building_) {
        dirty_ = true;
        return;
    }
    building_ = true;
    do {
        dirty_ = false;
        delete content_;
        content_ = buildContent();
        holder_->insertWidget(0, content_);
    } while (dirty_);
    building_ = false;
}

// Builds the tree for the current detail_ and provider states and returns it without adding it to
// the layout; rebuild() does that. The request and assignment sections are left out when they do
// not apply, but the approval card appears even with no steps.
QWidget* TemplateDetailView::buildContent() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppTextTheme& type = appTextTheme(this);
    QWidget* parent = holder_->parentWidget();
    auto* card = detailSectionCard(parent);
    card->setObjectName(QStringLiteral("templateDetailContent"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addWidget(detailLabel(texts.ticketTemplateTexts().ticket_template_detail_title(),
                                  type.sheetHeadline, card));
    auto* subtitle = detailLabel(texts.ticketTemplateTexts().ticket_template_detail_subtitle(),
                                 type.bodyCompact, card);
    subtitle->setEnabled(false);
    column->addWidget(subtitle);

    // The header card: name, kind and access; the number of steps at the right.
    auto* header = detailSectionCard(card);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 14, 16, 14);
    auto* identity = new QVBoxLayout;
    identity->setSpacing(8);
    identity->addWidget(detailLabel(detail_.name, type.sheetTitleBold, header));
    auto* kindLine = new QHBoxLayout;
    kindLine->setSpacing(10);
    kindLine->addWidget(new TicketKindChip(
        detail_.kind, TicketTemplateKindDisplay::localizedTitle(detail_.kind, texts), 24, header));
    kindLine->addWidget(
        detailLabel(detail_.isExternal
                        ? texts.ticketTemplateTexts().ticket_template_external_client_access()
                        : texts.ticketTemplateTexts().ticket_template_internal_only(),
                    type.bodyCompact, header),
        1);
    identity->addLayout(kindLine);
    headerRow->addLayout(identity, 1);
    // Made without detailLabel() because the number needs bold, hence rich text; the translated
    // parts are escaped so that characters such as an ampersand are shown as written.
    auto* steps = new QLabel(header);
    steps->setTextFormat(Qt::RichText);
    steps->setText(texts.ticketTemplateTexts().ticket_template_approval_steps().toHtmlEscaped() +
                   QStringLiteral(" <b>") + QString::number(detail_.steps.size()) +
                   texts.ticketTemplateTexts().ticket_template_steps_suffix().toHtmlEscaped() +
                   QStringLiteral("</b>"));
    steps->setObjectName(QStringLiteral("templateDetailStepCount"));
    applyTextStyle(steps, type.bodyMedium);
    headerRow->addWidget(steps, 0, Qt::AlignVCenter);
    column->addWidget(header);

    if (!detail_.attributes.isEmpty()) {
        auto* request = detailSectionCard(card);
        request->setObjectName(QStringLiteral("templateDetailRequestCard"));
        auto* inner = new QVBoxLayout(request);
        inner->setContentsMargins(16, 14, 16, 16);
        inner->setSpacing(10);
        inner->addWidget(
            detailLabel(texts.ticketTemplateTexts().ticket_template_request_information(),
                        type.sheetTitle, request));
        inner->addWidget(detailLabel(texts.ticketTemplateTexts().ticket_template_attributes(),
                                     type.bodyMediumSemiBold, request));
        inner->addWidget(new TemplatePreviewFieldPanel(detail_.attributes, request));
        column->addWidget(request);
    }

    auto* approval = detailSectionCard(card);
    auto* approvalColumn = new QVBoxLayout(approval);
    approvalColumn->setContentsMargins(16, 14, 16, 16);
    approvalColumn->setSpacing(12);
    approvalColumn->addWidget(
        detailLabel(texts.ticketTemplateTexts().ticket_template_approval_information(),
                    type.sheetTitle, approval));
    for (qsizetype i = 0; i < detail_.steps.size(); ++i) {
        approvalColumn->addWidget(buildStep(int(i) + 1, detail_.steps.at(i), approval));
    }
    column->addWidget(approval);

    // The assignment of the whole template is shown for support tickets only. Request forms show
    // theirs per step, in buildStep().
    if (detail_.kind == TicketTemplateKind::supportTicket &&
        detail_.assigneeMode != TicketTemplateAssigneeMode::none) {
        column->addWidget(buildTaskAssign(detail_.assignee(), detail_.assigneeTargetIds(), card));
    }
    return card;
}

// Builds the card of one step from the optional parts that hold data. number counts from 1, which
// the expense banner relies on to name the step before.
QWidget* TemplateDetailView::buildStep(int number, const TicketTemplateApprovalStep& step,
                                       QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppTextTheme& type = appTextTheme(this);
    auto* card = new TicketTemplateOutlinedBox(parent, 10);
    card->setObjectName(QStringLiteral("templateDetailStep"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->addWidget(detailLabel(texts.ticketTemplateTexts().ticket_template_step() +
                                   QLatin1Char(' ') + QString::number(number),
                               type.bodyLargeBold, card),
                   1);
    if (!step.actors.isEmpty()) {
        auto* chip = new TicketTemplateOutlinedBox(card, 11);
        chip->setFill(templatePreviewPanelBg(ThemeController::themeOf(this)));
        chip->setBorderWidth(0);
        auto* chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(10, 3, 10, 3);
        auto* count =
            detailLabel(QString::number(step.actors.size()) +
                            texts.ticketTemplateTexts().ticket_template_approvers_suffix(),
                        type.bodySmallSemiBold, chip);
        count->setWordWrap(false);
        count->setObjectName(QStringLiteral("templateDetailApproverCount"));
        chipRow->addWidget(count);
        top->addWidget(chip);
    }
    column->addLayout(top);
    // The banner names the preceding step, so step 3 points at 2; the first step has none to name
    // and gets no banner.
    if (step.expenseOrigin && number > 1) {
        column->addWidget(new TicketTemplateNoticeBanner(
            texts.ticketTemplateTexts().ticket_template_expense_banner_prefix() +
                QString::number(number - 1) +
                texts.ticketTemplateTexts().ticket_template_expense_banner_suffix(),
            true, card));
    }
    if (!step.actors.isEmpty()) {
        auto* persons = new QHBoxLayout;
        persons->addWidget(
            detailLabel(TicketTemplateKindDisplay::localizedApproverLabel(detail_.kind, texts),
                        type.bodyMediumSemiBold, card),
            1);
        persons->addWidget(buildStack(step.memberApprovers(), card));
        column->addLayout(persons);
    }
    if (step.attributeEnabled && !step.attributes.isEmpty()) {
        column->addWidget(detailLabel(texts.ticketTemplateTexts().ticket_template_attributes(),
                                      type.bodyMediumSemiBold, card));
        column->addWidget(new TemplatePreviewFieldPanel(step.attributes, card));
    }
    // Reasons and per-step assignment are drawn for request forms only; for other kinds they are
    // skipped even if the step holds them.
    const bool request = detail_.kind == TicketTemplateKind::requestForm;
    if (request && (!step.approveReasons.isEmpty() || !step.rejectReasons.isEmpty())) {
        column->addWidget(detailLabel(texts.ticketTemplateTexts().ticket_template_reasons(),
                                      type.bodyMediumSemiBold, card));
        auto* reasons = new QHBoxLayout;
        reasons->setSpacing(16);
        if (!step.approveReasons.isEmpty()) {
            // Read-only with an empty callback, so the editor only displays. Equal stretch gives
            // two lists the same share of the row, and a lone list all of it.
            reasons->addWidget(new ReasonListEditor(
                                   texts.ticketTemplateTexts().ticket_template_approve_reason(),
                                   ReasonColumnTone::approve, step.approveReasons, {}, true, card),
                               1, Qt::AlignTop);
        }
        if (!step.rejectReasons.isEmpty()) {
            reasons->addWidget(
                new ReasonListEditor(texts.ticketTemplateTexts().ticket_template_reject_reason(),
                                     ReasonColumnTone::reject, step.rejectReasons, {}, true, card),
                1, Qt::AlignTop);
        }
        column->addLayout(reasons);
    }
    if (request && step.taskAssign) {
        column->addWidget(buildTaskAssign(step.taskAssignee, step.taskAssigneeTargetIds, card));
    }
    return card;
}

// Serves both the template-wide assignment and that of a single step. For the all audience there
// are no targets to list, so the section ends after its title; otherwise a box of avatars or name
// chips follows.
QWidget* TemplateDetailView::buildTaskAssign(TicketTemplateAssignee assignee,
                                             const QStringList& ids, QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppTextTheme& type = appTextTheme(this);
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("templateDetailTaskAssign"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(detailLabel(texts.ticketTemplateTexts().ticket_template_task_assign(),
                                  type.bodyMediumSemiBold, section));
    column->addWidget(detailLabel(assigneeTitle(assignee, texts), type.bodyCompact, section));
    if (assignee == TicketTemplateAssignee::all) {
        return section;
    }
    auto* box = new TicketTemplateOutlinedBox(section, 8);
    // Keeps the box visible as an empty frame while the names are still loading.
    box->setMinimumHeight(44);
    box->setObjectName(QStringLiteral("templateDetailTargets"));
    if (assignee == TicketTemplateAssignee::members) {
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(10, 8, 10, 8);
        // Only ids are known here, so buildStack() looks up whatever name or photo the spec lacks.
        QList<TicketTemplateActorSpec> people;
        for (const QString& id : ids) {
            people.append(TicketTemplateActorSpec::member(id));
        }
        row->addWidget(buildStack(people, box));
        row->addStretch(1);
    } else {
        QStringList names;
        if (assignee == TicketTemplateAssignee::position) {
            // This code can run for several steps and again on each rebuild, so the flag keeps it
            // to one listener; otherwise each run would add another and one change would start
            // many rebuilds.
            if (!watchingPositions_) {
                watchingPositions_ = true;
                container_.listen(
                    roleOptionsProvider, this,
                    [this](const AsyncValue<QList<RoleOption>>&) { rebuild(); }, false);
            }
            // Uses what is loaded now. If that is nothing yet, the names are empty and the
            // listener above rebuilds the view when the list arrives.
            names = knownNames(ids, container_.read(roleOptionsProvider).state());
        } else {
            if (!watchingDepartments_) {
                watchingDepartments_ = true;
                container_.listen(
                    activeDepartmentsProvider, this,
                    [this](const AsyncValue<QList<Department>>&) { rebuild(); }, false);
            }
            names = knownNames(ids, container_.read(activeDepartmentsProvider).state());
        }
        auto* flow = new QuillToolbarFlow(box, 8);
        flow->setLineSpacing(8);
        flow->setContentsMargins(10, 8, 10, 8);
        for (const QString& name : names) {
            // No remove action: the cross is drawn faded and does nothing.
            flow->addWidget(new TicketTemplateEntryChip(name, texts.delete_item(), {}, box));
        }
    }
    column->addWidget(box);
    return section;
}

// Shows the first kStackDiscs people as discs and the rest as a number. Were kStackDiscs 4, seven
// people would give four discs and +3.
QWidget* TemplateDetailView::buildStack(const QList<TicketTemplateActorSpec>& people,
                                        QWidget* parent) {
    auto* stack = new QWidget(parent);
    stack->setObjectName(QStringLiteral("templateDetailAvatarStack"));
    auto* row = new QHBoxLayout(stack);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const int shown = int(std::min<qsizetype>(people.size(), kStackDiscs));
    auto* discs = new QWidget(stack);
    // One full disc plus a step for each further one: three discs take two steps and one kSize.
    // With nobody to show the width is set to 0, since the formula would count minus one step.
    discs->setFixedSize(shown == 0 ? 0 : (shown - 1) * kStackStep + TemplateDetailAvatarDisc::kSize,
                        TemplateDetailAvatarDisc::kSize);
    // All people are checked, even those beyond the shown discs. If everyone has a name and a
    // profile, this call neither watches nor reads the member list.
    bool lookup = false;
    for (const TicketTemplateActorSpec& person : people) {
        lookup = lookup || !person.name || !person.profile;
    }
    if (lookup && !watchingMembers_) {
        watchingMembers_ = true;
        container_.listen(
            assignControlMembersByIdProvider, this,
            [this](const QHash<QString, CompanyMember>&) { rebuild(); }, false);
    }
    const QHash<QString, CompanyMember> members =
        lookup ? container_.read(assignControlMembersByIdProvider)
               : QHash<QString, CompanyMember>();
    for (int i = 0; i < shown; ++i) {
        const TicketTemplateActorSpec& person = people.at(i);
        // An id that is not in the list, or not there yet, gives a default-constructed member, so
        // the disc may lack a name until a rebuild.
        const CompanyMember member = members.value(person.refId);
        const QString name = person.name.value_or(member.name);
        // The spec's own photo comes first, then the member's, then an empty string, with which
        // the disc keeps to the initial.
        const QString photo = person.profile && !person.profile->isEmpty()
                                  ? *person.profile
                                  : member.profile.value_or(QString());
        auto* disc = new TemplateDetailAvatarDisc(container_, photo, name, discs);
        // Placed by hand rather than by a layout, so that discs can overlap when kStackStep is
        // smaller than kSize; later ones lie on top.
        disc->move(i * kStackStep, 0);
    }
    row->addWidget(discs);
    if (people.size() > kStackDiscs) {
        auto* more = new QLabel(QStringLiteral("+%1").arg(people.size() - kStackDiscs), stack);
        more->setObjectName(QStringLiteral("templateDetailMore"));
        applyTextStyle(more, appTextTheme(this).bodySmallBold);
        row->addWidget(more);
    }
    return stack;
}
