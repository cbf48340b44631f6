#include "features/conversation/presentation/widgets/bubble/seen_by_tooltip.h"

#include "common_widget/images/common_cached_avatar.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/layout/screen_size_util.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// One line that ends in "…" when the column is narrower than the name; it asks for the
// whole name's width so the card grows to show it when there is room.
class SeenByNameLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
};

// One member: avatar and name; a member without a name is "Unknown member".
QWidget* seenByUserRow(ProviderContainer& container, const SeenBy& member,
                       const AppLocalizations& texts) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("seenByUserRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(10);
    const QString name = member.name.trimmed().isEmpty()
                             ? texts.conversationTexts().bubble_unknown_member()
                             : member.name;
    auto* avatar =
        new CommonCachedAvatar(container, member.profile.value_or(QString()), 15, name, row);
    avatar->setBackgroundColor(senderAvatarColor(name));
    layout->addWidget(avatar);
    auto* label = new SeenByNameLabel(row);
    label->setObjectName(QStringLiteral("seenByName"));
    QFont font = withTextStyle(label->font(), appTextTheme(label).bodyCompactMedium);
    label->setFont(font);
    label->setText(name);
    label->setToolTip(name);
    layout->addWidget(label, 1);
    return row;
}

// A plain colour fill through the palette: a style sheet per control costs a polish.
void fillWith(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QWidget* seenByColumn(ProviderContainer& container, const QString& label,
                      const QList<SeenBy>& members, int count, const AppLocalizations& texts,
                      const QColor& accent) {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("seenByColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QLabel(QStringLiteral("%1 %2 ").arg(count).arg(label), column);
    header->setObjectName(QStringLiteral("seenByHeader"));
    applyTextStyle(header, appTextTheme(header).subtitle);
    QPalette palette = header->palette();
    palette.setColor(QPalette::WindowText, accent);
    header->setPalette(palette);
    layout->addWidget(header);
    layout->addSpacing(12);
    for (const SeenBy& member : members) {
        layout->addWidget(seenByUserRow(container, member, texts));
    }
    layout->addStretch(1);
    return column;
}

QWidget* seenByContent(ProviderContainer& container, const SeenByTooltip::Facts& facts,
                       const QWidget* context) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    const AppSemanticColors& colors = appColors(context);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("seenByContent"));
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(seenByColumn(container, texts.conversationTexts().bubble_seen(),
                                    facts.seenBy, facts.seenCount, texts, colors.accent),
                       1);
    columns->addSpacing(10);
    // 16 px wide with a 1 px line in its middle, as tall as the taller column.
    auto* divider = new QWidget(content);
    divider->setObjectName(QStringLiteral("seenByDivider"));
    divider->setFixedWidth(16);
    auto* line = new QFrame(divider);
    line->setFrameShape(QFrame::NoFrame);
    fillWith(line, colors.divider);
    auto* dividerLayout = new QHBoxLayout(divider);
    dividerLayout->setContentsMargins(7, 0, 8, 0);
    dividerLayout->addWidget(line);
    columns->addWidget(divider);
    columns->addSpacing(10);
    columns->addWidget(seenByColumn(container, texts.conversationTexts().bubble_unseen(),
                                    facts.unseenBy, facts.unseenCount, texts, colors.accent),
                       1);
    outer->addLayout(columns);
    if (facts.reactsCount > 0) {
        outer->addSpacing(12);
        auto* rule = new QFrame(content);
        rule->setObjectName(QStringLiteral("seenByReactionsRule"));
        rule->setFixedHeight(1);
        fillWith(rule, colors.divider);
        outer->addWidget(rule);
    }
    return content;
}

// Escape closes the card of a painted receipt wherever the keyboard focus is: pressed from
// the message list, the receipt leaves the focus on its message.
class EscapeCloses final : public QObject {
public:
    explicit EscapeCloses(HoverPopover* card) : QObject(card), card_(card) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && card_->isShown()) {
            card_->hardHide();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    HoverPopover* card_;
};

HoverPopoverOptions seenByOptions(const QWidget* context) {
    HoverPopoverOptions options;
    options.maxWidth = 520;
    options.maxHeight = 360;
    options.padding = QMargins(20, 16, 20, 16);
    options.showOnHover = ScreenSizeUtil::isDesktopSize(context);
    options.tapToToggle = true;
    options.directionResolver = &SeenByTooltip::directionFor;
    return options;
}

} // namespace

SeenByTooltip::SeenByTooltip(ProviderContainer& container, Facts facts, const QWidget* context,
                             QWidget* parent)
    // Built on first show: most receipts are never opened, and the card of avatars and
    // names costs more than the rest of the bubble's footer.
    : CommonRichTooltip(
          [this, &container, facts, context = QPointer<const QWidget>(context)] {
              return seenByContent(container, facts, context ? context.data() : this);
          },
          nullptr, seenByOptions(context), parent),
      facts_(std::move(facts)) {
    setObjectName(QStringLiteral("seenByTooltip"));
}

TooltipDirection SeenByTooltip::directionFor(QPoint anchorTopLeft, QSize window) {
    return anchorTopLeft.y() * 2 >= window.height() ? TooltipDirection::up : TooltipDirection::down;
}

SeenByTooltip* SeenByTooltip::overPainted(ProviderContainer& container, Facts facts, QWidget* host,
                                          const QWidget* context) {
    auto* card = new SeenByTooltip(container, std::move(facts), context, host);
    // The painted receipt takes the pointer and the keyboard focus.
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    card->hide();
    auto* escape = new EscapeCloses(card);
    connect(card, &HoverPopover::shownChanged, card, [card, escape](bool shown) {
        if (shown) {
            qApp->installEventFilter(escape);
        } else {
            qApp->removeEventFilter(escape);
            card->hide();
        }
    });
    return card;
}

void SeenByTooltip::reach(SeenByReceipt::Reach reach, const QRect& at) {
    using Reach = SeenByReceipt::Reach;
    // The card is placed from where this stands, measured as it shows.
    const auto standAt = [this, &at] {
        setGeometry(at);
        show();
    };
    switch (reach) {
    case Reach::pointerOn:
        if (options().showOnHover) {
            // As the pointer entering a target of its own: the card stays while it rests there.
            standAt();
            const QPointF middle = QRectF(rect()).center();
            QEnterEvent enter(middle, middle, mapToGlobal(middle));
            enterEvent(&enter);
        }
        break;
    case Reach::pointerOff: {
        QEvent leave(QEvent::Leave);
        leaveEvent(&leave);
        break;
    }
    case Reach::pressed:
        standAt();
        toggleTap();
        break;
    case Reach::focusLeft:
        if (isPinned()) {
            hardHide();
        }
        break;
    }
}
