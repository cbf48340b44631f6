/*
 * Lays out and paints the panes around a client's template access: a rounded surface for other
 * content, a summary of the client with icon rows, and a preview column. The constructors fill
 * them once from the values passed in and nothing here updates them later, so another client or
 * template needs a new pane. The surface and the information box read their theme colours on each
 * paint, while the accepted badge uses fixed ones.
 */
#include "features/client_invitation/presentation/widgets/client_access_panes.h"

#include "common_widget/common_svg.h"
#include "features/client_invitation/presentation/widgets/client_initial_avatar.h"
#include "features/ticket_template/presentation/offered/template_preview.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/client_invitation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr QRgb kAcceptedBadgeText = 0xFF16A34A;
constexpr QRgb kAcceptedBadgeFill = 0xFFDEF7EC;

// The green pill of an accepted client.
class AcceptedBadge : public QLabel {
public:
    AcceptedBadge(const QString& text, QWidget* parent) : QLabel(text, parent) {
        // The style comes before the palette, so a colour set by the style cannot replace the
        // green.
        applyTextStyle(this, appTextTheme(this).labelMedium);
        setContentsMargins(12, 4, 12, 4);
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, QColor::fromRgba(kAcceptedBadgeText));
        setPalette(colours);
    }

protected:
    // Paints the pill first and lets QLabel draw the text over it. The radius is half the height,
    // so a badge 24 high gets fully round ends of 12.
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kAcceptedBadgeFill));
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        // The painter must be finished here, because QLabel opens its own and a widget can have
        // only one active painter.
        p.end();
        QLabel::paintEvent(event);
    }
};

// The box around the information rows.
class InfoBox : public QWidget {
public:
    explicit InfoBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(appColors(this).subtleBorder, 1));
        p.setBrush(appColors(this).brandTintBg);
        // Half a pixel inwards, so the whole 1 px border lies inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

// Takes ownership of `content`. Null is allowed and gives an empty pane.
ClientAccessPane::ClientAccessPane(QWidget* content, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content) {
        content->setParent(this);
        layout->addWidget(content);
    }
}

// Fills only the rounded shape, so the parent shows through at the corners. Child widgets are not
// clipped to it and need their own margins to stay clear of them.
void ClientAccessPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pane;
    pane.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(pane, ThemeController::themeOf(this).colorScheme.surface);
}

ClientInfoRow::ClientInfoRow(const QString& iconPath, const QString& text, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* icon = new CommonSvg(iconPath, 24, 24, QColor(), this);
    icon->setUseThemeColor(true);
    // Aligned to the top, so the icon stays beside the first line when a long text wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("clientInfoText"));
    // By default a label guesses whether its text is markup; plain text shows a value such as
    // "<b>x</b>" exactly as it was given.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    applyTextStyle(label, appTextTheme(label).bodyMedium);
    row->addWidget(label, 1);
}

// Finds the label by the object name set in the constructor, so both names must change together.
// The result is empty if there is no such label.
QString ClientInfoRow::text() const {
    const auto* label = findChild<QLabel*>(QStringLiteral("clientInfoText"));
    return label ? label->text() : QString();
}

ClientAccessClientPane::ClientAccessClientPane(const ClientInvitation& client, QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 24, 20, 24);
    column->setSpacing(12);
    column->addWidget(new ClientInitialAvatar(client.name, this), 0, Qt::AlignHCenter);
    auto* name = new QLabel(client.name, this);
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    name->setAlignment(Qt::AlignHCenter);
    applyTextStyle(name, appTextTheme(name).sheetTitleBold);
    // Limits the name to two lines: a line spacing of 24 allows 50 px. It has to follow the text
    // style, since the metrics come from the font that the style sets.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(name);
    column->addWidget(
        new AcceptedBadge(texts.clientInvitationTexts().client_access_accepted_client(), this), 0,
        Qt::AlignHCenter);
    column->addSpacing(4);

    auto* box = new InfoBox(this);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(14, 14, 14, 14);
    rows->setSpacing(12);
    rows_.append(
        new ClientInfoRow(QStringLiteral("assets/svgs/email_icon.svg"), client.email, box));
    // A client without an approval time gets the address row only. The time is made local before
    // formatting, so 23:30 UTC shows the next day's date in a zone two hours ahead.
    if (client.approvedAt) {
        rows_.append(
            new ClientInfoRow(QStringLiteral("assets/svgs/calendar_date.svg"),
                              texts.clientInvitationTexts().client_access_accepted_on().arg(
                                  UtilDateTimeParser::formatDate(client.approvedAt->toLocalTime())),
                              box));
    }
    for (ClientInfoRow* row : rows_) {
        rows->addWidget(row);
    }
    column->addWidget(box);
    // Takes the spare height, so the summary stays at the top of a tall pane.
    column->addStretch(1);
}

// The container is only passed on to the preview body. `templateId_` records which template the
// pane was made for.
ClientPreviewPane::ClientPreviewPane(ProviderContainer& container, const QString& templateId,
                                     QWidget* parent)
    : QWidget(parent), templateId_(templateId) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(0);
    column->addWidget(new TemplatePreviewHeading(16, 6.5, this));
    // Only the body has a stretch factor, so it takes the height that the heading leaves.
    column->addWidget(new TemplatePreviewBody(container, templateId, false, 572, this), 1);
}
