/*
 * Builds the display-only widgets that preview a ticket template: a panel of sample form fields, a
 * strip of approver avatars, a titled persons block and a list of expense tiers. Each class
 * assembles its children once in its constructor from the lists it is given, using the small
 * builder functions in the unnamed namespace. The larger pieces nest the smaller ones: an expense
 * tier becomes a persons block, which in turn holds an avatar strip and may hand it an amount to
 * show at its end. Backgrounds of the panel and the strip are painted by hand from one shared
 * colour.
 */
#include "features/ticket_template/presentation/widgets/template_preview_parts.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_radio.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_providers.h"
#include "features/ticket_template/presentation/widgets/ticket_template_outlined_box.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/price_formatter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

// The dark theme supplies its own raised surface colour, while the light theme uses a fixed opaque
// tint. The field panel and the avatar strip both paint with this result, so a change here keeps
// them matching.
QColor templatePreviewPanelBg(const AppThemeData& theme) {
    return theme.isDark() ? theme.colorScheme.surfaceContainerHigh() : QColor::fromRgba(0xFFF4F6FF);
}

namespace template_preview_amount {

// Blank input gives nullopt, which callers take as "show no amount at all". Text that is not a
// number still gives an amount, namely zero. So "  " yields nullopt, " 5000 " is trimmed and
// formatted as 5000, and "abc" is formatted as 0.
std::optional<QString> limitText(const QString& amount) {
    const QString trimmed = amount.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return PriceFormatter::format(QStringLiteral("MMK"), ok && std::isfinite(value) ? value : 0);
}

} // namespace template_preview_amount

namespace {

// Shared by the input box and the dropdown so that both stop growing at the same width inside a
// wider card.
constexpr int kPreviewFieldMaxWidth = 333;

// The theme's text colour at half opacity, read at the moment of the call.
QColor previewMuted(const QWidget* context) {
    QColor muted = ThemeController::themeOf(context).colorScheme.onSurface;
    muted.setAlphaF(0.5);
    return muted;
}

// Plain text is forced because QLabel otherwise guesses the format, and an entry that looks like
// markup would be rendered instead of shown as typed.
QLabel* previewText(const QString& text, const AppTextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    applyTextStyle(label, style);
    return label;
}

// A grey hint in a bordered box, as an empty field shows it.
QWidget* previewInputBox(const QString& text, QWidget* parent) {
    auto* box = new TicketTemplateOutlinedBox(parent, 6);
    box->setFixedHeight(36);
    box->setMaximumWidth(kPreviewFieldMaxWidth);
    // Expanding lets the box fill a narrow card, and the maximum width set above caps it in a wide
    // one.
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    auto* hint = new ElidedLabel(text, box);
    applyTextStyle(hint, appTextTheme(hint).bodyCompact);
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText, previewMuted(parent));
    hint->setPalette(palette);
    row->addWidget(hint, 1);
    return box;
}

// Draws the dropdown as if already open: the hint and chevron, a divider, then one line per entry.
// A field without entries keeps the head and the divider.
QWidget* previewDropdown(const TicketTemplateAttribute& field, QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* box = new TicketTemplateOutlinedBox(parent, 6);
    box->setMaximumWidth(kPreviewFieldMaxWidth);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    auto* hint = previewText(texts.ticketTemplateTexts().ticket_template_select_option(),
                             appTextTheme(parent).bodyCompact, box);
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText, previewMuted(parent));
    hint->setPalette(palette);
    head->addWidget(hint, 1);
    head->addWidget(new CommonSvg(QStringLiteral("assets/svgs/chevron_down_icon.svg"), 16, 16,
                                  previewMuted(parent), box));
    column->addLayout(head);
    auto* divider = new QFrame(box);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    for (const QString& entry : field.entries) {
        column->addWidget(previewText(entry, appTextTheme(parent).bodyCompact, box));
    }
    return box;
}

// The field's own label appears only for a text input without a placeholder; the other kinds show
// their entries.
QWidget* previewFieldCard(const TicketTemplateAttribute& field, QWidget* parent) {
    auto* card = new TicketTemplateOutlinedBox(parent, 8);
    card->setObjectName(QStringLiteral("templatePreviewFieldCard"));
    card->setFill(ThemeController::themeOf(parent).colorScheme.surface);
    card->setBorderWidth(0);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    // There is no default branch, so a kind added to the enum needs its own case here, or its card
    // stays empty.
    switch (field.kind) {
    case TicketTemplateAttributeKind::multipleChoice:
    case TicketTemplateAttributeKind::checkBox: {
        auto* wrap = new QWidget(card);
        auto* flow = new QuillToolbarFlow(wrap, 20);
        flow->setLineSpacing(8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& entry : field.entries) {
            if (field.kind == TicketTemplateAttributeKind::multipleChoice) {
                flow->addWidget(new CommonRadio<QString>(entry, std::nullopt, {}, entry, wrap));
            } else {
                auto* label = previewText(entry, appTextTheme(parent).bodyCompact, nullptr);
                flow->addWidget(new CommonCheckBox(false, {}, label, wrap));
            }
        }
        column->addWidget(wrap);
        break;
    }
    case TicketTemplateAttributeKind::inputTextField: {
        const QString placeholder = field.placeholder.trimmed();
        column->addWidget(
            previewInputBox(placeholder.isEmpty() ? field.label.trimmed() : placeholder, card));
        break;
    }
    case TicketTemplateAttributeKind::dropdown:
        column->addWidget(previewDropdown(field, card));
        break;
    }
    return card;
}

// Nothing in a preview reacts: no pointer, no focus.
void makeInert(QWidget* root) {
    root->setAttribute(Qt::WA_TransparentForMouseEvents);
    root->setFocusPolicy(Qt::NoFocus);
    // The mouse attribute on the root covers its children as well, but a focus policy applies to a
    // single widget, so every descendant has to be visited.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        child->setFocusPolicy(Qt::NoFocus);
    }
}

// The label's object name is how the strip and the persons block find it again with findChild.
// Renaming it here alone would leave their pointers null.
QWidget* previewPill(const QString& text, QWidget* parent) {
    auto* pill = new TicketTemplateOutlinedBox(parent, 11);
    pill->setFill(ThemeController::themeOf(parent).colorScheme.surface);
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(10, 3, 10, 3);
    auto* label = previewText(text, appTextTheme(parent).bodySmallSemiBold, pill);
    label->setObjectName(QStringLiteral("templatePreviewPillText"));
    row->addWidget(label);
    return pill;
}

} // namespace

TemplatePreviewFieldPanel::TemplatePreviewFieldPanel(
    const QList<TicketTemplateAttribute>& attributes, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    for (const TicketTemplateAttribute& field : attributes) {
        column->addWidget(previewFieldCard(field, this));
        ++cardCount_;
    }
    // Has to come after the loop, since only descendants that already exist are found and made
    // unfocusable.
    makeInert(this);
}

void TemplatePreviewFieldPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(path, templatePreviewPanelBg(ThemeController::themeOf(this)));
}

// Lays out, from left to right, the stacked discs, a "+K" pill when there are more people than
// discs, a stretch and the optional trailing widget. The strip becomes the parent of trailing,
// which may be null.
TemplatePreviewAvatarStrip::TemplatePreviewAvatarStrip(
    ProviderContainer& container, const QList<TicketTemplateCandidate>& candidates,
    QWidget* trailing, QWidget* parent)
    : QWidget(parent) {
    setMinimumHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    discs_ = int(std::min<qsizetype>(candidates.size(), kMaxDiscs));
    auto* stack = new QWidget(this);
    // Every disc but the last contributes one step, and the last its full size: three discs need
    // two steps plus one disc. Without the zero case, an empty list would compute a width from
    // minus one step.
    stack->setFixedSize(discs_ == 0 ? 0 : (discs_ - 1) * kDiscStep + kDiscSize, kDiscSize);
    bool needsLookup = false;
    for (const TicketTemplateCandidate& person : candidates) {
        // One candidate without a photo is enough to need the member table; when all bring their
        // own, the provider is not read.
        needsLookup = needsLookup || !person.profile || person.profile->isEmpty();
    }
    const QHash<QString, CompanyMember> members =
        needsLookup ? container.read(assignControlMembersByIdProvider)
                    : QHash<QString, CompanyMember>();
    for (int i = 0; i < discs_; ++i) {
        const TicketTemplateCandidate& person = candidates.at(i);
        QString profile = person.profile.value_or(QString());
        if (profile.isEmpty()) {
            // An id missing from the table gives a default-constructed member here, so no separate
            // check is needed.
            profile = members.value(person.id).profile.value_or(QString());
        }
        auto* disc =
            new CommonCachedAvatar(container, profile, kDiscSize / 2.0, person.name, stack);
        disc->setAccessibleName(person.name);
        // The stack has no layout, so discs are placed by hand. Later siblings are drawn above
        // earlier ones, which puts each disc on top of the one to its left wherever they overlap.
        disc->move(i * kDiscStep, 0);
    }
    row->addWidget(stack);
    // The pill counts only the people without a disc: three more than kMaxDiscs reads "+3".
    if (candidates.size() > kMaxDiscs) {
        QWidget* pill = previewPill(QStringLiteral("+%1").arg(candidates.size() - kMaxDiscs), this);
        overflow_ = pill->findChild<QLabel*>(QStringLiteral("templatePreviewPillText"));
        row->addWidget(pill);
    }
    // Takes up the spare width, pushing the trailing widget to the right edge.
    row->addStretch(1);
    if (trailing) {
        trailing->setParent(this);
        trailing->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        row->addWidget(trailing);
    }
}

// Empty when everyone has a disc, because no pill was built.
QString TemplatePreviewAvatarStrip::overflowText() const {
    return overflow_ ? overflow_->text() : QString();
}

void TemplatePreviewAvatarStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, templatePreviewPanelBg(ThemeController::themeOf(this)));
}

// The pill beside the title counts all candidates, including those the strip folds into "+K". A
// nullopt amountText leaves the amount out, whereas an empty string would still show its caption.
TemplatePreviewPersons::TemplatePreviewPersons(ProviderContainer& container, const QString& label,
                                               const QList<TicketTemplateCandidate>& candidates,
                                               const std::optional<QString>& amountText,
                                               QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    auto* title = new ElidedLabel(label, this);
    applyTextStyle(title, appTextTheme(parent).bodyMediumSemiBold);
    head->addWidget(title, 1);
    QWidget* pill = previewPill(QString::number(candidates.size()) +
                                    texts.ticketTemplateTexts().ticket_template_persons_suffix(),
                                this);
    count_ = pill->findChild<QLabel*>(QStringLiteral("templatePreviewPillText"));
    head->addWidget(pill);
    column->addLayout(head);
    QWidget* trailing = nullptr;
    if (amountText) {
        // Created without a parent because the strip does not exist yet; the strip adopts it in
        // its constructor.
        trailing = new QWidget;
        auto* row = new QHBoxLayout(trailing);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(previewText(texts.ticketTemplateTexts().ticket_template_maximum_amount(),
                                   appTextTheme(parent).bodyCompact, trailing));
        row->addWidget(
            previewText(*amountText, appTextTheme(parent).bodyCompactSemiBold, trailing));
    }
    strip_ = new TemplatePreviewAvatarStrip(container, candidates, trailing, this);
    column->addWidget(strip_);
}

// Relies on the constructor having found the pill's label, as there is no null check.
QString TemplatePreviewPersons::countText() const {
    return count_->text();
}

// limitText arrives ready for display and is shown as it is, while each tier's raw amount is
// formatted here.
TemplatePreviewExpenseTiers::TemplatePreviewExpenseTiers(
    ProviderContainer& container, const QString& label, const std::optional<QString>& limitText,
    const QList<TicketTemplateExpenseTier>& tiers, QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    auto* title = new ElidedLabel(label, this);
    applyTextStyle(title, appTextTheme(parent).bodyMediumSemiBold);
    head->addWidget(title, 1);
    if (limitText) {
        limit_ = previewText(*limitText, appTextTheme(parent).bodyMediumBold, this);
        head->addWidget(limit_);
    }
    column->addLayout(head);
    // Without tiers, a single italic line takes the place of the blocks and tiers_ gets no
    // entries.
    if (tiers.isEmpty()) {
        auto* none = previewText(texts.ticketTemplateTexts().ticket_template_no_expense_approver(),
                                 appTextTheme(parent).bodyCompact, this);
        // The font is copied from the label after styling, so italics are added without losing the
        // size and weight already applied.
        QFont italic = none->font();
        italic.setItalic(true);
        none->setFont(italic);
        column->addWidget(none);
        return;
    }
    for (const TicketTemplateExpenseTier& tier : tiers) {
        // A tier with a blank amount gets nullopt from the formatter, and its block then has no
        // maximum amount row.
        auto* block =
            new TemplatePreviewPersons(container, tier.roleName, tier.candidates,
                                       template_preview_amount::limitText(tier.amount), this);
        tiers_.append(block);
        column->addWidget(block);
    }
}
