/*
 * Draws the approval steps of a ticket as a column of tiles inside a titled section card. The
 * card's constructor walks the approvals in order, works out for each one whether it is current,
 * who its people are and whether it is an expense step, and hands the results to a tile. The tile
 * turns them into one state, and that state picks its colours, its title pill and its layout.
 * Everything is built once in the constructors from the data passed in, while the painted
 * backgrounds look up theme colours at each paint. The provider container is kept by reference, so
 * it must outlive these widgets.
 */
#include "features/request_ticket/presentation/widgets/detail/request_ticket_approval_info_card.h"

#include "common_widget/common_svg.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_side_sheets.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace approval_steps {

namespace {

// The decided states have fixed opaque colours, the same in every theme; the in-review state takes
// its colours from the theme instead.
constexpr QRgb kApprovedInk = 0xFF10B981;
constexpr QRgb kRejectedInk = 0xFFC60D0D;
constexpr QRgb kRevisedInk = 0xFFD97706;
constexpr QRgb kApprovedFill = 0xFFDEF5ED;
constexpr QRgb kRejectedFill = 0xFFFFE9E9;
constexpr QRgb kRevisedFill = 0xFFFEF1DD;
constexpr int kAvatarSide = 32;
// Smaller than the avatar's side, so each avatar covers the last 10 pixels of the one before it.
constexpr int kAvatarStep = 22;
const char kClipboardIcon[] = "assets/svgs/clipboard_icon.svg";
const char kInfoIcon[] = "assets/svgs/info_icon.svg";
const char kExpenseNoteText[] =
    "A purchase request will be processed by the authorized Expense Approver per the cost limit.";

// Mixes channel by channel and returns an opaque colour, so the result doesn't depend on what lies
// behind the widget. With opacity 0.06, a top channel of 1.0 over a bottom one of 0.5 gives 0.06 +
// 0.47 = 0.53.
QColor blendOver(const QColor& top, qreal opacity, const QColor& bottom) {
    return QColor::fromRgbF(top.redF() * opacity + bottom.redF() * (1 - opacity),
                            top.greenF() * opacity + bottom.greenF() * (1 - opacity),
                            top.blueF() * opacity + bottom.blueF() * (1 - opacity));
}

QColor mutedInk(const QWidget* context) {
    return textColor(ThemeController::themeOf(context), AppTextColorRole::onSurfaceVariant);
}

// The colour goes into the palette's WindowText role, which is also where Pill::ink() reads it
// back from, so both must keep using the same role.
QLabel* stepLabel(const QString& text, const AppTextStyle& style, const QColor& color,
                  QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Step names, people and remarks come from the server: never read as markup.
    label->setTextFormat(Qt::PlainText);
    applyTextStyle(label, style);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The preview candidate's data is copied without a profile, so avatars made from it get only a
// name to work with.
WorkRequestCandidate fromPreview(const TicketTemplateCandidate& candidate) {
    return WorkRequestCandidate{.id = candidate.id,
                                .name = candidate.name,
                                .profile = std::nullopt,
                                .position = candidate.position,
                                .departments = candidate.departmentNames};
}

} // namespace

// The order of the checks is the rule: a skipped step stays skipped even when it carries a verb,
// and a decided step shows its decision even while it is the current one. Only an undecided step
// depends on isCurrent. A verb the switch doesn't list would also drop through to that last line.
StepState stepStateOf(const WorkRequestApproval& approval, bool isCurrent) {
    if (approval.isSkipped) {
        return StepState::skipped;
    }
    if (approval.verb) {
        switch (*approval.verb) {
        case WorkRequestVerb::approve:
        case WorkRequestVerb::accept:
            return StepState::approved;
        case WorkRequestVerb::reject:
            return StepState::rejected;
        case WorkRequestVerb::revise:
            return StepState::revised;
        }
    }
    return isCurrent ? StepState::inReview : StepState::future;
}

// Only the in-review accent needs the context for its theme lookup. The empty result matters to
// StepTile, which then uses the panel colour for both its background and its border.
std::optional<QColor> accentOf(StepState state, const QWidget* context) {
    switch (state) {
    case StepState::inReview:
        return appColors(context).brandText;
    case StepState::approved:
        return QColor::fromRgba(kApprovedInk);
    case StepState::rejected:
        return QColor::fromRgba(kRejectedInk);
    case StepState::revised:
        return QColor::fromRgba(kRevisedInk);
    default:
        return std::nullopt;
    }
}

// Muted steps are those neither decided nor under review; StepTile lays them out differently and
// writes them in the muted ink.
bool isMuted(StepState state) {
    return state == StepState::future || state == StepState::skipped;
}

QList<WorkRequestCandidate> peopleFor(const WorkRequestDetail& detail,
                                      const WorkRequestApproval& approval,
                                      const ResolvedByStep& resolvedByStep) {
    // A step missing from the map and a step with an empty list look the same here, and both go on
    // to the next source.
    const QList<WorkRequestCandidate> ofStep = detail.panel.stepCandidates.value(approval.stepNo);
    if (!ofStep.isEmpty()) {
        return ofStep;
    }
    // The optional is tested before it is read, so without a current step number no step counts as
    // current.
    const bool isCurrent =
        detail.panel.currentStepNo && *detail.panel.currentStepNo == approval.stepNo;
    // The panel's own candidates carry no step number, so they are used for the current step
    // alone; any other step would otherwise show people who belong to the current one.
    if (isCurrent && !detail.panel.candidates.isEmpty()) {
        return detail.panel.candidates;
    }
    QList<WorkRequestCandidate> previewed;
    const auto entry = resolvedByStep.constFind(approval.stepNo);
    if (entry != resolvedByStep.constEnd()) {
        for (const TicketTemplateCandidate& candidate : entry->candidates) {
            previewed.append(fromPreview(candidate));
        }
    }
    // Empty when no source names anyone, which later gives a count of 0 and can bring up the
    // expense note.
    return previewed;
}

// The mode is known only from the template's preview, so a step without an entry there is treated
// as an ordinary one.
bool isExpenseStep(const WorkRequestApproval& approval, const ResolvedByStep& resolvedByStep) {
    const auto entry = resolvedByStep.constFind(approval.stepNo);
    return entry != resolvedByStep.constEnd() &&
           entry->approverMode == TicketTemplateApproverMode::expense;
}

// A verb rules the note out even when nobody is named, because the step has then already been
// decided.
bool expenseNoteApplies(const WorkRequestApproval& approval, bool isExpenseStep, int personCount) {
    return isExpenseStep && personCount == 0 && !approval.verb;
}

// The time is converted to the local zone before formatting, so the reader sees the decision in
// their own time.
QString formattedActedAt(const WorkRequestApproval& approval) {
    return approval.actedAt
               ? UtilDateTimeParser::formatDateBulletAmPm(approval.actedAt->toLocalTime())
               : QString();
}

// The text is looked up through the parent because the lookup runs while the base class is still
// being constructed.
PersonsLabel::PersonsLabel(const QColor& color, QWidget* parent)
    : QLabel(AppLocalizations::orEnglish(parent)
                 .requestTicketTexts()
                 .request_ticket_approval_persons(),
             parent) {
    applyTextStyle(this, AppTextStyle{13, 500});
    // The explicit this-> is needed: the local variable has the method's name and would otherwise
    // hide it in its own initializer.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

AvatarRow::AvatarRow(ProviderContainer& container, QList<WorkRequestCandidate> persons,
                     QWidget* parent)
    : QWidget(parent), container_(container), persons_(std::move(persons)) {
    const QColor ring = ThemeController::themeOf(parent).colorScheme.surface;
    for (int i = 0; i < persons_.size(); ++i) {
        const WorkRequestCandidate& person = persons_.at(i);
        auto* avatar = new RequestTicketAvatar(container_, person.name, person.profile, kAvatarSide,
                                               ring, this);
        // Lets clicks on an avatar fall through to the row, which handles them as a single target;
        // without it an avatar could take the click itself.
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The avatars are placed by hand, without a layout, so that they can overlap. Later
        // children lie above earlier ones, so each avatar is drawn over the right edge of its left
        // neighbour.
        avatar->setGeometry(kAvatarStep * i, 0, kAvatarSide, kAvatarSide);
        avatars_.append(avatar);
    }
    // The size must be fixed after persons_ is set, since sizeHint() counts that list. An empty
    // row takes up no space and keeps the normal cursor.
    setFixedSize(sizeHint());
    if (!persons_.isEmpty()) {
        setCursor(Qt::PointingHandCursor);
    }
}

// Each avatar but the last adds one step and the last adds its full side: 3 people give 2 × 22 +
// 32 = 76, one gives 32. Zero or less gives 0, where the formula alone would give 10 for a count
// of 0.
int AvatarRow::rowWidth(int count) {
    return count <= 0 ? 0 : (count - 1) * kAvatarStep + kAvatarSide;
}

QSize AvatarRow::sizeHint() const {
    return persons_.isEmpty() ? QSize(0, 0) : QSize(rowWidth(persons_.size()), kAvatarSide);
}

// Acts on release and only while the pointer is still inside, so a press can be cancelled by
// dragging off the row. An empty row ignores clicks, matching its cursor.
void AvatarRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || persons_.isEmpty() ||
        !rect().contains(event->position().toPoint())) {
        return;
    }
    // Not awaited: the row has nothing to do once the sheet closes.
    showRequestTicketPersonsSideSheet(this, container_, persons_);
}

Pill::Pill(const QString& text, const QColor& ink, const QColor& fill, int size, int weight,
           QWidget* parent)
    : QWidget(parent),
      label_(stepLabel(text, AppTextStyle{static_cast<qreal>(size), weight}, ink, this)),
      fill_(fill) {
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(10, 3, 10, 3);
    box->addWidget(label_);
    // Keeps the pill at the size its text needs; a layout with spare room would otherwise stretch
    // the rounded shape.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text is painted by a child label, so the pill itself is given the same text as its name
    // for screen readers.
    setAccessibleName(text);
}

QString Pill::text() const {
    return label_->text();
}

QColor Pill::ink() const {
    return label_->palette().color(QPalette::WindowText);
}

void Pill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill_);
    // Half the height makes both ends full semicircles at any font size: a pill 24 high gets a
    // radius of 12.
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

Pill* makePersonsPill(int count, QWidget* parent) {
    const AppSemanticColors& colors = appColors(parent);
    QString text =
        AppLocalizations::orEnglish(parent).requestTicketTexts().request_ticket_persons_count();
    text.replace(QStringLiteral("{n}"), QString::number(count));
    return new Pill(text, colors.brandText, colors.brandTintBg, 12, 600, parent);
}

Pill* makeStatePill(StepState state, QWidget* parent) {
    const RequestTicketTexts& texts = AppLocalizations::orEnglish(parent).requestTicketTexts();
    switch (state) {
    case StepState::approved:
        return new Pill(texts.request_ticket_status_approved(), QColor::fromRgba(kApprovedInk),
                        QColor::fromRgba(kApprovedFill), 14, 500, parent);
    case StepState::rejected:
        return new Pill(texts.request_ticket_status_rejected(), QColor::fromRgba(kRejectedInk),
                        QColor::fromRgba(kRejectedFill), 14, 500, parent);
    case StepState::revised:
        return new Pill(QStringLiteral("Revised"), QColor::fromRgba(kRevisedInk),
                        QColor::fromRgba(kRevisedFill), 14, 500, parent);
    // Future and skipped steps would land here too and read as in review. StepTile avoids that by
    // asking for a state pill only when the step isn't muted.
    default: {
        const AppSemanticColors& colors = appColors(parent);
        return new Pill(texts.request_ticket_status_in_review().toUpper(), colors.brandText,
                        colors.brandTintBg, 11, 700, parent);
    }
    }
}

// Built by StepTile only for a step with a verb. A missing approver name or decision time leaves
// its label empty, while a missing option or remark leaves the widget out and its pointer null.
Activity::Activity(ProviderContainer& container, const WorkRequestApproval& approval,
                   QWidget* parent)
    : QWidget(parent) {
    const QColor muted = mutedInk(parent);
    const QColor onSurface = ThemeController::themeOf(parent).colorScheme.onSurface;
    const QColor brand = appColors(parent).brandText;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(stepLabel(
        AppLocalizations::orEnglish(parent).requestTicketTexts().request_ticket_activities(),
        AppTextStyle{13, 700}, muted, this));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    const QString approver = approval.approverName.value_or(QString());
    row->addWidget(new RequestTicketAvatar(container, approver, approval.approverProfile,
                                           kAvatarSide, std::nullopt, this),
                   0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    name_ = stepLabel(approver, AppTextStyle{14, 700}, onSurface, this);
    head->addWidget(name_);
    head->addWidget(stepLabel(formattedActedAt(approval), AppTextStyle{12, 400}, muted, this));
    head->addStretch(1);
    text->addLayout(head);
    // The verb, option and remark chip sit in a widget of their own so that the wrap layout can
    // arrange them apart from the name and time above.
    auto* verbLine = new QWidget(this);
    auto* wrap = new RequestTicketWrapLayout(6, 4, verbLine);
    const WorkRequestVerb verb = approval.verb.value_or(WorkRequestVerb::approve);
    // Accept has no wording of its own and reads as approved, in line with stepStateOf(), which
    // maps both verbs to the same state.
    const QString verbText = verb == WorkRequestVerb::reject   ? QStringLiteral("Rejected with")
                             : verb == WorkRequestVerb::revise ? QStringLiteral("Revised with")
                                                               : QStringLiteral("Approved with");
    verb_ = stepLabel(verbText, AppTextStyle{13, 400}, onSurface, verbLine);
    wrap->addWidget(verb_);
    const QString option = approval.optionLabel.value_or(QString());
    if (!option.isEmpty()) {
        option_ = stepLabel(option, AppTextStyle{13, 600}, brand, verbLine);
        wrap->addWidget(option_);
    }
    const QString remark = approval.remark.value_or(QString());
    if (!remark.isEmpty()) {
        remark_ = new ViewRemarkChip(remark, verbLine);
        wrap->addWidget(remark_);
    }
    text->addWidget(verbLine);
    row->addLayout(text, 1);
    column->addLayout(row);
}

ViewRemarkChip::ViewRemarkChip(QString remark, QWidget* parent)
    : QWidget(parent), remark_(std::move(remark)) {
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(10, 3, 10, 3);
    box->addWidget(stepLabel(QStringLiteral("View Remark"), AppTextStyle{12, 600},
                             appColors(parent).brandText, this));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("View Remark"));
}

void ViewRemarkChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors(this).brandTintBg);
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

// Follows the same rule as the avatar row: a left-button release inside the chip opens the sheet,
// and a release outside does nothing.
void ViewRemarkChip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        showRequestTicketRemarkSideSheet(this, remark_);
    }
}

ExpenseNote::ExpenseNote(QWidget* parent)
    : QWidget(parent), label_(stepLabel(QString::fromUtf8(kExpenseNoteText), AppTextStyle{12, 500},
                                        appColors(parent).warning, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    row->addWidget(
        new CommonSvg(QString::fromLatin1(kInfoIcon), 16, 16, appColors(parent).warning, this), 0,
        Qt::AlignTop);
    // The sentence is long, so the label wraps and takes all the width the icon leaves; the icon
    // stays aligned with the first line.
    label_->setWordWrap(true);
    row->addWidget(label_, 1);
}

QString ExpenseNote::text() const {
    return label_->text();
}

void ExpenseNote::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor warning = appColors(this).warning;
    painter.setPen(QPen(warning, 1));
    painter.setBrush(blendOver(warning, 0.08, ThemeController::themeOf(this).colorScheme.surface));
    // A 1 pixel pen is centred on the outline, so moving the rectangle in by half a pixel keeps
    // the whole stroke inside the widget, where it isn't clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// state_ is settled first because the ink, the title pill and the arrangement of the people all
// follow from it. Optional parts are created only when they apply, and their pointers stay null
// otherwise.
StepTile::StepTile(ProviderContainer& container, const WorkRequestApproval& approval,
                   bool isCurrent, QList<WorkRequestCandidate> persons, bool isExpense,
                   QWidget* parent)
    : QWidget(parent), state_(stepStateOf(approval, isCurrent)) {
    // The namespace is spelled out because the class has a member isMuted() without arguments,
    // which would hide the free function here.
    const bool muted = approval_steps::isMuted(state_);
    const QColor ink =
        muted ? mutedInk(parent) : ThemeController::themeOf(parent).colorScheme.onSurface;
    const RequestTicketTexts& texts = AppLocalizations::orEnglish(parent).requestTicketTexts();
    const int count = static_cast<int>(persons.size());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    QString title = texts.request_ticket_step();
    title.replace(QStringLiteral("{n}"), QString::number(approval.stepNo));
    title_ = stepLabel(title, AppTextStyle{15, 600}, ink, this);
    titleRow->addWidget(title_, 1);
    // A muted step has no decision or review to report, so its title shows the number of people
    // instead. Other steps show their state here and put the count beside the avatars.
    titlePill_ = muted ? makePersonsPill(count, this) : makeStatePill(state_, this);
    titleRow->addWidget(titlePill_, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(titleRow);

    // Computed once because it decides two things: whether an active step leaves out its people
    // row, and whether the note is added. A current expense step with no people and no verb shows
    // the note in place of the avatars and the count.
    const bool note = expenseNoteApplies(approval, isExpense, count);
    if (muted) {
        auto* row = new QHBoxLayout;
        row->addWidget(new PersonsLabel(ink, this), 1);
        // The row is created here even for no people; it is then 0 by 0, so a muted expense step
        // can have both an empty avatar row and the note.
        avatarRow_ = new AvatarRow(container, persons, this);
        row->addWidget(avatarRow_, 0, Qt::AlignRight);
        column->addLayout(row);
    } else {
        column->addWidget(new PersonsLabel(ink, this));
        if (!note) {
            auto* row = new QHBoxLayout;
            avatarRow_ = new AvatarRow(container, persons, this);
            row->addWidget(avatarRow_, 0, Qt::AlignLeft);
            row->addStretch(1);
            row->addWidget(makePersonsPill(count, this), 0, Qt::AlignRight);
            column->addLayout(row);
        }
    }
    if (note) {
        expenseNote_ = new ExpenseNote(this);
        column->addWidget(expenseNote_);
    }
    // The flag is checked as well as the text, so a reason on a step that wasn't skipped isn't
    // shown. The reason goes through the API error lookup before display.
    if (approval.isSkipped && approval.skipReason && !approval.skipReason->isEmpty()) {
        skipReason_ = stepLabel(AppLocalizationsExt::resolve_api_error(
                                    AppLocalizations::orEnglish(parent), *approval.skipReason),
                                AppTextStyle{13, 400}, mutedInk(parent), this);
        QFont font = skipReason_->font();
        font.setItalic(true);
        skipReason_->setFont(font);
        skipReason_->setWordWrap(true);
        column->addWidget(skipReason_);
    }
    // Depends on the verb and not on state_, so a skipped step that carries a verb still shows its
    // activity under the skip reason.
    if (approval.verb) {
        auto* divider = new QWidget(this);
        divider->setFixedHeight(1);
        // A plain widget doesn't paint its palette's Window colour by itself; without this flag
        // the divider would be an invisible gap.
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, requestTicketOutline(parent));
        divider->setPalette(palette);
        column->addWidget(divider);
        activity_ = new Activity(container, approval, this);
        column->addWidget(activity_);
    }
    // A repaint is enough for the background and border, since paintEvent() looks their colours up
    // anew. Passing this as the context ends the connection when the tile is destroyed.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

std::optional<QColor> StepTile::accent() const {
    return accentOf(state_, this);
}

QColor StepTile::backgroundColor() const {
    const std::optional<QColor> accentColor = accent();
    if (!accentColor) {
        return requestTicketPanelBg(this);
    }
    // A 6% tint over the surface colour keeps the state recognisable while the text on top stays
    // readable.
    return blendOver(*accentColor, 0.06, ThemeController::themeOf(this).colorScheme.surface);
}

// Without an accent the border has the same colour as the background, so muted tiles appear to
// have none.
QColor StepTile::borderColor() const {
    return accent().value_or(requestTicketPanelBg(this));
}

void StepTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the pen width keeps the stroke inside the widget: 0.75 for the 1.5 border of a step in
    // review, 0.5 for the others.
    const qreal inset = borderWidth() / 2;
    painter.setPen(QPen(borderColor(), borderWidth()));
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
}

// The label is created without a parent and then handed to the bordered card, which is the only
// child placed in this widget's layout.
StrandedNote::StrandedNote(QWidget* parent) : QWidget(parent) {
    label_ = stepLabel(
        AppLocalizations::orEnglish(parent).requestTicketTexts().request_ticket_stranded(),
        AppTextStyle{14, 500}, QColor::fromRgba(kRejectedInk), nullptr);
    label_->setWordWrap(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new RequestTicketCard(label_, QMargins(16, 12, 16, 12),
                                         QColor::fromRgba(kRejectedInk), 1, this));
}

} // namespace approval_steps

RequestTicketApprovalInfoCard::RequestTicketApprovalInfoCard(ProviderContainer& container,
                                                             const WorkRequestDetail& detail,
                                                             const ResolvedByStep& resolvedByStep,
                                                             QWidget* parent)
    : QWidget(parent) {
    auto* body = new QWidget;
    auto* steps = new QVBoxLayout(body);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(12);
    for (const WorkRequestApproval& approval : detail.approvals) {
        // Compared by step number, not by position in the list, so approvals sharing the current
        // number would each be marked current.
        const bool isCurrent =
            detail.panel.currentStepNo && *detail.panel.currentStepNo == approval.stepNo;
        // The tile reads its colours and texts through its parent while it is being built, and
        // body isn't attached to anything yet. It is therefore built under this card and moved
        // into body afterwards.
        auto* tile = new approval_steps::StepTile(
            container, approval, isCurrent,
            approval_steps::peopleFor(detail, approval, resolvedByStep),
            approval_steps::isExpenseStep(approval, resolvedByStep), this);
        tile->setParent(body);
        steps->addWidget(tile);
        // Kept in the order of the approvals, so tiles_ at index i belongs to the approval at
        // index i.
        tiles_.append(tile);
    }
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new RequestTicketSectionCard(AppLocalizations::orEnglish(parent)
                                                    .requestTicketTexts()
                                                    .request_ticket_approval_information(),
                                                QString::fromLatin1(approval_steps::kClipboardIcon),
                                                body, this));
}
