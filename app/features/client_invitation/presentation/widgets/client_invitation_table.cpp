/*
 * Shows client invitations as a table or as single cards, with icon actions chosen by status. One
 * function picks the actions, and both the table cells and the discs on the cards are built from
 * its list, so the two views can't drift apart. The table keeps the last rows, tab and handlers,
 * and a change of data or language goes through rebuild(), which replaces the inner table. Cards
 * and their discs are built once in their constructors, so a changed invitation or loading state
 * needs a new card or a direct call on a disc.
 */
#include "features/client_invitation/presentation/widgets/client_invitation_table.h"

#include "common_widget/decor/row_action_disc.h"
#include "common_widget/elided_label.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/tables/table_cell.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/client_invitation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QRgb kClientResendIcon = 0xFF16A34A;
constexpr QRgb kClientResendFill = 0xFFDEF5ED;
constexpr QRgb kClientCancelIcon = 0xFFC60D0D;
constexpr QRgb kClientCancelFill = 0xFFFFE8DF;
constexpr QRgb kClientViewIcon = 0xFF2437E0;
constexpr QRgb kClientViewFill = 0xFFEBEDFF;

// The weight of one column on the Cancelled tab and on the other tabs; 0 leaves the column out.
// The array, the titles in rebuild() and the cells of its builder are matched by position, so a
// column must be added or moved in all three.
struct ClientColumn {
    int cancelledWeight;
    int otherWeight;
    bool centred;
};

// No., Date, Company Name, Email, Status, Action.
constexpr ClientColumn kClientColumns[] = {
    {60, 60, true},    {220, 180, false}, {360, 300, false},
    {240, 200, false}, {199, 155, false}, {0, 153, true},
};

QString resendIconPath() {
    return QStringLiteral("assets/svgs/mail_resend_icon.svg");
}

QString cancelIconPath() {
    return QStringLiteral("assets/svgs/mail_cancel_icon.svg");
}

QString viewIconPath() {
    return QStringLiteral("assets/svgs/search.svg");
}

// The actions of one invitation by its status, as the table and the cards both show them.
QList<TableIconAction> clientInvitationActions(const ClientInvitation& invitation,
                                               const ClientInvitationRowHandlers& handlers,
                                               const AppLocalizations& texts) {
    QList<TableIconAction> actions;
    if (invitation.status == ClientInvitationStatus::invited) {
        // The lambda copies the handlers and the invitation, because both parameters are
        // references that may be gone when the user clicks. The callbacks are called unchecked, so
        // the handler of an action on show must be set. An empty resendingId equals no id, so no
        // row shows as loading then.
        actions.append({resendIconPath(), QColor::fromRgba(kClientResendFill),
                        QColor::fromRgba(kClientResendIcon),
                        [handlers, invitation] { handlers.onResend(invitation); },
                        handlers.resendingId == invitation.id,
                        texts.clientInvitationTexts().client_invitation_resend()});
        actions.append({cancelIconPath(), QColor::fromRgba(kClientCancelFill),
                        QColor::fromRgba(kClientCancelIcon),
                        [handlers, invitation] { handlers.onRevoke(invitation); },
                        handlers.revokingId == invitation.id,
                        texts.clientInvitationTexts().client_invitation_cancel_mail()});
    } else if (invitation.status == ClientInvitationStatus::approved) {
        // Viewing has no running state among the handlers, so its loading flag is fixed at false.
        actions.append({viewIconPath(), QColor::fromRgba(kClientViewFill),
                        QColor::fromRgba(kClientViewIcon),
                        [handlers, invitation] { handlers.onViewDetail(invitation); }, false,
                        texts.action_view_detail()});
    }
    return actions;
}

} // namespace

QString ClientInvitationStatusLabel::label(ClientInvitationStatus status,
                                           const AppLocalizations& texts) {
    // With no default label, a compiler that checks enum switches can point out a status added
    // later. The return below serves values outside the enumerators.
    switch (status) {
    case ClientInvitationStatus::invited:
        return texts.clientInvitationTexts().client_invitation_pending();
    case ClientInvitationStatus::approved:
        return texts.clientInvitationTexts().client_invitation_accepted();
    case ClientInvitationStatus::revoked:
        return texts.clientInvitationTexts().client_invitation_cancelled();
    }
    return {};
}

// A cancelled invitation that was never accepted shows its creation time, as no cancellation time
// is read here. The conversion to local time comes before formatting, so the text follows the
// clock of the user's machine.
QString clientInvitationShownDate(const ClientInvitation& invitation) {
    return UtilDateTimeParser::formatDateWithAmPm(
        invitation.approvedAt.value_or(invitation.createdAt).toLocalTime());
}

// The layout must exist before rebuild(), which adds the table to it. Starting table_ at null
// makes the first delete there do nothing, and table() returns an empty table even before
// setRows().
ClientInvitationTable::ClientInvitationTable(QWidget* parent) : QWidget(parent), table_(nullptr) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Keeps its own rows and handlers, so that a later language change can rebuild the table without
// the caller.
void ClientInvitationTable::setRows(QList<ClientInvitation> rows, ClientInvitationStatus tab,
                                    ClientInvitationRowHandlers handlers) {
    rows_ = std::move(rows);
    tab_ = tab;
    handlers_ = std::move(handlers);
    rebuild();
}

void ClientInvitationTable::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Titles, status labels and tooltips are turned into strings while the table is built, so new
    // texts need a new table.
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
}

void ClientInvitationTable::rebuild() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString titles[] = {texts.clientInvitationTexts().client_invitation_column_no(),
                              texts.report_picker_date(),
                              texts.company_column_company_name(),
                              texts.clientInvitationTexts().client_invitation_column_email(),
                              texts.clientInvitationTexts().client_invitation_column_status(),
                              texts.company_column_action()};
    // The tab decides on the Action column, not the status of the rows. The same flag goes into
    // the builder, which keeps headers and cells equal in number: five on the Cancelled tab, six
    // elsewhere.
    const bool cancelled = tab_ == ClientInvitationStatus::revoked;
    QList<HorizontalHeaderModel> headers;
    for (int i = 0; i < int(std::size(kClientColumns)); ++i) {
        const ClientColumn& column = kClientColumns[i];
        const int weight = cancelled ? column.cancelledWeight : column.otherWeight;
        // Only Action has a zero weight, and only on the Cancelled tab.
        if (weight == 0) {
            continue;
        }
        HorizontalHeaderModel header;
        header.title = titles[i];
        header.isExpanded = true;
        // The weights are relative. Company Name has 360 of 60 + 220 + 360 + 240 + 199 = 1079 on
        // the Cancelled tab, and 300 of 1048 on the others.
        header.flex = weight;
        header.width = weight;
        header.alignment = (column.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        headers.append(header);
    }
    // A new table each time: its builder holds the rows and handlers of this call.
    const QList<ClientInvitation> rows = rows_;
    const ClientInvitationRowHandlers handlers = handlers_;
    // The builder holds a pointer, so the texts object must outlive the table; each rebuild looks
    // it up again.
    const AppLocalizations* textsOfRows = &texts;
    auto builder = [rows, handlers, cancelled, textsOfRows](int row) {
        const ClientInvitation& invitation = rows.at(row);
        // The row index starts at 0, so the first row shows 1.
        QList<TableCell> cells{
            TableCell{QString::number(row + 1), {}, Qt::AlignCenter},
            TableCell::ofText(clientInvitationShownDate(invitation)),
            TableCell::ofText(invitation.name),
            TableCell::ofText(invitation.email),
            TableCell::ofText(ClientInvitationStatusLabel::label(invitation.status, *textsOfRows)),
        };
        if (cancelled) {
            return cells;
        }
        TableCell cell =
            TableCell::ofActions(clientInvitationActions(invitation, handlers, *textsOfRows));
        cell.alignment = Qt::AlignCenter;
        cells.append(cell);
        return cells;
    };
    // Deleting the old table also takes it out of the layout, so the new one is the only item
    // there. A pointer got from table() before this point is no longer valid.
    delete table_;
    table_ = new ReusableTable(headers, builder, int(rows.size()), this);
    table_->setObjectName(QStringLiteral("clientInvitationTable"));
    layout()->addWidget(table_);
}

ClientInvitationRowActions::ClientInvitationRowActions(const ClientInvitation& invitation,
                                                       const ClientInvitationRowHandlers& handlers,
                                                       QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    // The discs keep the order of the action list, so a pending invitation has resend first and
    // cancel second in discs().
    for (const TableIconAction& action : clientInvitationActions(invitation, handlers, texts)) {
        // The table's pair of colours: the fill at rest, the icon in the accent.
        auto* disc = new RowActionDisc(action.iconPath, action.accentColor, action.idleColor,
                                       action.tooltip, action.onTap, this);
        disc->setIconSize(14);
        disc->setDiscSize(24);
        disc->setIsLoading(action.isLoading);
        row->addWidget(disc);
        discs_.append(disc);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ClientInvitationCard::ClientInvitationCard(const ClientInvitation& invitation,
                                           const ClientInvitationRowHandlers& handlers,
                                           QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);

    auto* name = new QLabel(invitation.name, this);
    name->setObjectName(QStringLiteral("clientInvitationCardName"));
    name->setWordWrap(true);
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 4);
    applyTextStyle(name, appTextTheme(name).bodyMediumSemiBold);
    applyTextColor(name, AppTextColorRole::brandText);
    column->addWidget(name);

    auto* email = new ElidedLabel(invitation.email, this);
    column->addWidget(email);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    // The stretch of 1 gives the spare width to the date, which pushes the status and the actions
    // to the right edge. On a narrow card the date is the part that gets cut.
    bottom->addWidget(new ElidedLabel(clientInvitationShownDate(invitation), this), 1);
    bottom->addWidget(
        new QLabel(ClientInvitationStatusLabel::label(invitation.status, texts), this));
    // For a cancelled invitation actions() stays null, so callers must check it.
    if (invitation.status != ClientInvitationStatus::revoked) {
        actions_ = new ClientInvitationRowActions(invitation, handlers, this);
        bottom->addWidget(actions_);
    }
    column->addLayout(bottom);
}

void ClientInvitationCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border and the fill come from the palette at paint time, so they follow a palette change
    // without a rebuild.
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(palette().color(QPalette::Base));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
