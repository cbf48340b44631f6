/*
 * Builds a made-up chat screen and a group info sheet out of plain Qt widgets and fixed sample
 * texts in English and Myanmar. Small helpers make labels, icons and avatars from the current
 * theme; larger ones put them together into the side rail, the conversation list and the chat
 * pane, which the page lays side by side. The first sample conversation is the open one, and the
 * list, the chat pane and the sheet all read it. Texts and most colours are fixed while the
 * widgets are built, so theme and language have to be set before a page or sheet is constructed.
 */
#include "sample_chat_page.h"

#include "l10n/app_localizations.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/gap.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sample data: (English, Myanmar).
struct Text {
    const char* en;
    const char* my;
    // The literals are read as UTF-8, which the Myanmar strings need; Latin-1 would turn each of
    // their letters into several wrong ones.
    QString in(bool myanmar) const { return QString::fromUtf8(myanmar ? my : en); }
};

// Asked anew on each call, so a widget built after a theme change gets the new colours. Style
// sheets already filled in keep the old ones.
const AppThemeData& theme() {
    return ThemeController::instance().theme();
}

// Gives "#AARRGGBB", the form in which Qt style sheets read alpha first. White at 60% opacity
// becomes "#99ffffff"; the default name() would drop the alpha and lose the faded time stamps.
QString css(const QColor& c) {
    return c.name(QColor::HexArgb);
}

// The font is set on the widget and the colour by style sheet, so callers can measure text with
// font() straight away. Callers that want a filled label either append to this sheet, where a
// later background wins over the transparent one, or replace it and then have to repeat the
// colour.
QLabel* label(const QString& text, const AppTextStyle& style, const QColor& color,
              QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setFont(AppTheme::font(theme(), style));
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
    return l;
}

// The colour is drawn into the pixmap, so an icon has to be made again to change it. The name is
// the file name without folder or ending.
QLabel* icon(const char* name, int size, const QColor& color) {
    auto* l = new QLabel;
    l->setFixedSize(size, size);
    l->setPixmap(
        SvgPixmap::render(QStringLiteral("assets/icons/lucide/%1.svg").arg(QLatin1String(name)),
                          QSize(size, size), 2, color));
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    return l;
}

// The radius of 18 is half of the 36 pixel side, which makes the button's shape a circle. Nothing
// is connected to the click here.
QToolButton* iconButton(const char* name, const QColor& color) {
    auto* b = new QToolButton;
    b->setIcon(QIcon(
        SvgPixmap::render(QStringLiteral("assets/icons/lucide/%1.svg").arg(QLatin1String(name)),
                          QSize(20, 20), 2, color)));
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(36, 36);
    b->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; border-radius: 18px; background: transparent; }"));
    return b;
}

// A round avatar with initials.
class Avatar : public QWidget {
public:
    // One size serves as width and height, so the ellipse drawn into the rectangle is a circle. No
    // parent is passed; the layout the avatar is added to gives it one.
    Avatar(const QString& initials, QColor color, int size, bool online = false)
        : initials_(initials), color_(color), online_(online) {
        setFixedSize(size, size);
    }

protected:
    // Drawn from back to front: disc, initials, then the online dot. Unlike the style sheets in
    // this file, the font and the dot's colours are looked up at each paint and follow the theme
    // in use at that moment.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawEllipse(rect());
        QFont f = AppTheme::font(theme(), theme().textTheme.labelLarge);
        // The text scales with the disc and the result is cut to a whole number: 44 gives 15.84,
        // so 15 pixels, and 64 gives 23.
        f.setPixelSize(height() * 0.36);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, initials_);
        if (online_) {
            // For a size of 44 the dot is 11 wide and starts at 44 - 11 - 1 = 32. The one pixel
            // left at the right and bottom takes the outer half of the 2 pixel ring, which would
            // otherwise be clipped. The ring has the surface colour, so the dot looks cut out of
            // the disc.
            const int d = height() / 4;
            const QRect dot(width() - d - 1, height() - d - 1, d, d);
            p.setBrush(appColors(this).success);
            p.setPen(QPen(theme().colorScheme.surface, 2));
            p.drawEllipse(dot);
        }
    }

private:
    QString initials_;
    QColor color_;
    bool online_;
};

QWidget* rail() {
    const AppSemanticColors& c = appColors(theme());
    auto* w = new QWidget;
    // The name lets the sheet address this widget alone. Without the #rail selector the background
    // would be passed on to the children too.
    w->setObjectName(QStringLiteral("rail"));
    w->setFixedWidth(72);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#rail { background: %1; }").arg(css(c.brandTintBg)));
    auto* v = new QVBoxLayout(w);
    // Side margins of 12 leave 72 - 24 = 48 pixels, exactly the width of the logo and of the icon
    // holders below.
    v->setContentsMargins(12, 16, 12, 16);
    v->setSpacing(10);
    auto* logo = new QLabel(QStringLiteral("V"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setFixedSize(48, 48);
    QFont lf = AppTheme::font(theme(), theme().textTheme.titleLarge);
    lf.setWeight(QFont::DemiBold);
    logo->setFont(lf);
    logo->setStyleSheet(
        QStringLiteral("background: %1; color: %2; border-radius: 14px;")
            .arg(css(theme().colorScheme.primary), css(theme().colorScheme.onPrimary)));
    v->addWidget(logo, 0, Qt::AlignHCenter);
    v->addWidget(Gap::vGap(8));
    const char* icons[] = {"message-circle", "bot",       "bell",    "list-todo", "notebook-pen",
                           "calendar",       "megaphone", "contact", "phone"};
    // Marks the first icon as the selected one: it gets the primary colour and a tile behind it.
    bool first = true;
    for (const char* name : icons) {
        auto* holder = new QWidget;
        holder->setFixedSize(48, 44);
        holder->setAttribute(Qt::WA_StyledBackground);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        const QColor color = first ? theme().colorScheme.primary : c.brandText;
        // The other icons keep the text colour at alpha 170 of 255, about two thirds, so that they
        // step back behind the selected one.
        h->addWidget(
            icon(name, 22, first ? color : QColor(color.red(), color.green(), color.blue(), 170)),
            0, Qt::AlignCenter);
        if (first) {
            holder->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                                      .arg(css(theme().colorScheme.surface)));
        }
        v->addWidget(holder, 0, Qt::AlignHCenter);
        first = false;
    }
    // Takes up the spare height, which pushes the settings icon and the user's avatar to the
    // bottom.
    v->addStretch();
    v->addWidget(icon("settings", 22, c.brandText), 0, Qt::AlignHCenter);
    v->addWidget(Gap::vGap(6));
    v->addWidget(new Avatar(QStringLiteral("NT"), QColor::fromRgba(0xFF7C5CFF), 40, true), 0,
                 Qt::AlignHCenter);
    return w;
}

struct Conversation {
    Text name;
    Text preview;
    Text time;
    // Written as 0xAARRGGBB and read with fromRgba, which keeps the alpha: the leading FF is
    // needed, and with 00 the disc would be invisible.
    QRgb color;
    const char* initials;
    // Zero means no badge, and leaves the preview more room.
    int unread;
    bool online;
};

// The order matters. The first entry is drawn as selected, and the chat pane and the info sheet
// take their title from it. Its preview must keep the "name: text" form in both languages, because
// the last chat bubble is cut out of it.
const Conversation kConversations[] = {
    {{"Design Team", "ဒီဇိုင်းအဖွဲ့"},
     {"Mya: The new icons look great", "မြ: အိုင်ကွန်အသစ်တွေ ကြည့်ကောင်းတယ်"},
     {"10:42", "10:42"},
     0xFF1D2AA6,
     "DT",
     3,
     false},
    {{"Aung Min", "အောင်မင်း"},
     {"See you at the meeting", "အစည်းအဝေးမှာ တွေ့မယ်နော်"},
     {"09:15", "09:15"},
     0xFF0EA5E9,
     "AM",
     0,
     true},
    {{"Marketing", "စျေးကွက်ရှာဖွေရေး"},
     {"The report is ready for review", "အစီရင်ခံစာ စစ်ဆေးရန် အဆင်သင့်ဖြစ်ပါပြီ"},
     {"Yesterday", "မနေ့က"},
     0xFFF59E0B,
     "MK",
     1,
     false},
    {{"Su Su", "စုစု"}, {"Thank you!", "ကျေးဇူးတင်ပါတယ်"}, {"Mon", "တနင်္လာ"}, 0xFFEC4899, "SS", 0, true},
    {{"AI Assistant", "AI အကူအညီ"},
     {"Here is the meeting summary", "အစည်းအဝေး အနှစ်ချုပ် ဒီမှာပါ"},
     {"Mon", "တနင်္လာ"},
     0xFF10B981,
     "AI",
     0,
     false},
    {{"Finance", "ငွေစာရင်း"},
     {"Invoice 2024-118 approved", "ငွေတောင်းခံလွှာ 2024-118 အတည်ပြုပြီး"},
     {"Sun", "တနင်္ဂနွေ"},
     0xFF64748B,
     "FN",
     0,
     false},
};

// The avatar stands on the left; beside it are two lines, name with time and preview with badge.
// The name and preview take the stretch, so time and badge sit at the right edge.
QWidget* conversationRow(const Conversation& conv, bool myanmar, bool selected) {
    const AppSemanticColors& c = appColors(theme());
    const AppColorScheme& s = theme().colorScheme;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("row"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QStringLiteral("#row { background: %1; border-radius: 10px; }")
                           .arg(selected ? css(c.brandTintBg) : QStringLiteral("transparent")));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(10, 10, 10, 10);
    h->setSpacing(12);
    h->addWidget(new Avatar(QString::fromLatin1(conv.initials), QColor::fromRgba(conv.color), 44,
                            conv.online));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* top = new QHBoxLayout;
    QLabel* name = label(conv.name.in(myanmar), theme().textTheme.titleSmall, c.brandText);
    top->addWidget(name, 1);
    top->addWidget(
        label(conv.time.in(myanmar), theme().textTheme.labelSmall, s.onSurfaceVariant()));
    texts->addLayout(top);
    auto* bottom = new QHBoxLayout;
    QLabel* preview = label(QString(), theme().textTheme.bodySmall, s.onSurfaceVariant());
    // A QLabel does not shorten its text itself, so the text is cut here to a width in pixels. The
    // label is made empty first because its font is needed for measuring. The list is 340 wide;
    // margins, avatar and gap leave about 240 for the text, hence 215, or 190 when the 20 pixel
    // badge has to fit as well.
    preview->setText(
        QFontMetrics(preview->font())
            .elidedText(conv.preview.in(myanmar), Qt::ElideRight, conv.unread ? 190 : 215));
    bottom->addWidget(preview, 1);
    if (conv.unread > 0) {
        QLabel* badge =
            label(QString::number(conv.unread), theme().textTheme.labelSmall, s.onPrimary);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(20, 20);
        // This replaces the sheet set by label(), so the text colour is given again. Radius 10 on
        // a 20 pixel square makes a circle.
        badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px;")
                                 .arg(css(s.primary), css(s.onPrimary)));
        bottom->addWidget(badge);
    }
    texts->addLayout(bottom);
    h->addLayout(texts, 1);
    return row;
}

QWidget* conversationList(bool myanmar) {
    const AppSemanticColors& c = appColors(theme());
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("list"));
    w->setFixedWidth(340);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#list { background: %1; border-right: 1px solid %2; }")
                         .arg(css(theme().colorScheme.surface), css(c.divider)));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(12, 18, 12, 12);
    v->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(6, 0, 0, 0);
    // A copy, so that the heavier weight stays with this title and does not alter the theme's
    // style.
    AppTextStyle titleStyle = theme().textTheme.titleLarge;
    titleStyle.weight = 600;
    header->addWidget(label(Text{"Chats", "ချက်များ"}.in(myanmar), titleStyle, c.brandText), 1);
    header->addWidget(iconButton("square-pen", c.brandText));
    v->addLayout(header);
    v->addWidget(Gap::vGap(6));
    auto* search = new QLineEdit;
    search->setPlaceholderText(Text{"Search", "ရှာဖွေရန်"}.in(myanmar));
    search->setStyleSheet(QStringLiteral("QLineEdit { padding: 9px 12px; border-radius: 10px;"
                                         " background: %1; border: 1px solid transparent; }")
                              .arg(css(c.pageBg)));
    v->addWidget(search);
    v->addWidget(Gap::vGap(8));
    bool first = true;
    // Passing the flag as "selected" highlights the first row and no other.
    for (const Conversation& conv : kConversations) {
        v->addWidget(conversationRow(conv, myanmar, first));
        first = false;
    }
    v->addStretch();
    return w;
}

// Returns a full-width line with the bubble inside it, so that a stretch on one side can push the
// bubble to the other. The text comes already in the right language.
QWidget* bubble(const QString& text, const QString& time, bool mine, const QString& sender,
                bool myanmar) {
    Q_UNUSED(myanmar);
    const AppSemanticColors& c = appColors(theme());
    const AppColorScheme& s = theme().colorScheme;
    auto* line = new QWidget;
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("bubble"));
    box->setAttribute(Qt::WA_StyledBackground);
    // Long messages wrap at this width, less the side margins, instead of widening the pane.
    box->setMaximumWidth(470);
    // In the dark theme other people's bubbles use the raised surface colour; in the light one
    // they use the plain surface and stand out by their border.
    const QColor bg = mine ? s.primary : (theme().isDark() ? s.surfaceContainerHigh() : s.surface);
    const QColor fg = mine ? s.onPrimary : s.onSurface;
    // The second placeholder takes a whole border declaration, or nothing for one's own messages.
    // The inner string is filled in before it is handed over, so its own %1 does not mix with the
    // outer one.
    box->setStyleSheet(
        QStringLiteral("#bubble { background: %1; border-radius: 14px; %2 }")
            .arg(css(bg), mine ? QString()
                               : QStringLiteral("border: 1px solid %1;").arg(css(c.subtleBorder))));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(14, 9, 14, 8);
    v->setSpacing(3);
    // One's own messages pass an empty sender and so get no name line.
    if (!sender.isEmpty()) {
        v->addWidget(label(sender, theme().textTheme.labelMedium, c.accent));
    }
    QLabel* body = label(text, theme().textTheme.bodyMedium, fg);
    body->setWordWrap(true);
    v->addWidget(body);
    // Derived from the bubble's text colour, so the stamp is a fainter shade of it on the primary
    // and on the plain background alike.
    QColor timeColor = fg;
    timeColor.setAlphaF(0.6f);
    QLabel* stamp = label(time, theme().textTheme.labelSmall, timeColor);
    stamp->setAlignment(Qt::AlignRight);
    v->addWidget(stamp);
    // The stretch goes first for one's own messages, which moves them to the right; other people's
    // stay at the left.
    if (mine) {
        h->addStretch();
        h->addWidget(box);
    } else {
        h->addWidget(box);
        h->addStretch();
    }
    return line;
}

// Stacks header, messages and composer without gaps. The messages alone have a stretch factor, so
// they take the height the other two leave.
QWidget* chatPane(bool myanmar) {
    const AppSemanticColors& c = appColors(theme());
    const AppColorScheme& s = theme().colorScheme;
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("pane"));
    pane->setAttribute(Qt::WA_StyledBackground);
    pane->setStyleSheet(QStringLiteral("#pane { background: %1; }").arg(css(c.pageBg)));
    auto* v = new QVBoxLayout(pane);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("header"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#header { background: %1; border-bottom: 1px solid %2; }")
                              .arg(css(s.surface), css(c.divider)));
    auto* hh = new QHBoxLayout(header);
    hh->setContentsMargins(20, 12, 16, 12);
    hh->setSpacing(12);
    // Initials and colour repeat those of the first conversation as literals, here and in the info
    // sheet; a change there has to be made in these places too.
    hh->addWidget(new Avatar(QStringLiteral("DT"), QColor::fromRgba(0xFF1D2AA6), 40));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(
        label(kConversations[0].name.in(myanmar), theme().textTheme.titleMedium, c.brandText));
    titles->addWidget(label(Text{"5 members · 2 online", "အဖွဲ့ဝင် ၅ ဦး · ၂ ဦး အွန်လိုင်း"}.in(myanmar),
                            theme().textTheme.bodySmall, s.onSurfaceVariant()));
    hh->addLayout(titles, 1);
    for (const char* name : {"phone", "video", "search", "ellipsis-vertical"}) {
        hh->addWidget(iconButton(name, c.brandText));
    }
    v->addWidget(header);

    auto* messages = new QVBoxLayout;
    messages->setContentsMargins(24, 16, 24, 16);
    messages->setSpacing(10);
    // Placed above the first message, so a short conversation sits at the bottom next to the
    // composer.
    messages->addStretch();
    QLabel* pill =
        label(Text{"Today", "ယနေ့"}.in(myanmar), theme().textTheme.labelSmall, s.onSurfaceVariant());
    // Appended to the label's own sheet to keep its text colour; the later background replaces the
    // transparent one.
    pill->setStyleSheet(pill->styleSheet() +
                        QStringLiteral("background: %1; border-radius: 10px; padding: 3px 12px;")
                            .arg(css(s.surfaceContainerHigh())));
    messages->addWidget(pill, 0, Qt::AlignHCenter);
    const Text mya{"Mya", "မြ"};
    const Text koko{"Ko Ko", "ကိုကို"};
    messages->addWidget(bubble(Text{"Morning! I pushed the new icon set to the shared folder.",
                                    "မင်္ဂလာနံနက်ခင်းပါ။ အိုင်ကွန်အစုအသစ်ကို မျှဝေဖိုင်တွဲထဲ တင်ထားပါတယ်။"}
                                   .in(myanmar),
                               QStringLiteral("10:31"), false, mya.in(myanmar), myanmar));
    messages->addWidget(
        bubble(Text{"Thanks, checking now.", "ကျေးဇူးပါ၊ အခုပဲ ကြည့်နေပါတယ်။"}.in(myanmar),
               QStringLiteral("10:33"), true, QString(), myanmar));
    messages->addWidget(bubble(Text{"Dark mode colours need one more pass on the sidebar.",
                                    "ဘေးဘားရဲ့ အမှောင်မုဒ် အရောင်တွေကို နောက်တစ်ကြိမ် ပြင်ဖို့ လိုသေးတယ်။"}
                                   .in(myanmar),
                               QStringLiteral("10:38"), false, koko.in(myanmar), myanmar));
    messages->addWidget(bubble(
        Text{"Agreed. I'll update the group info too.", "သဘောတူပါတယ်။ အဖွဲ့အချက်အလက်ကိုလည်း ပြင်လိုက်မယ်။"}.in(
            myanmar),
        QStringLiteral("10:40"), true, QString(), myanmar));
    // Takes everything after the first ": ", so "Mya: The new icons look great" becomes "The new
    // icons look great" and the bubble matches the list's preview. A preview without ": " would
    // give an empty bubble.
    messages->addWidget(
        bubble(kConversations[0].preview.in(myanmar).section(QStringLiteral(": "), 1),
               QStringLiteral("10:42"), false, mya.in(myanmar), myanmar));
    v->addLayout(messages, 1);

    auto* composer = new QWidget;
    composer->setObjectName(QStringLiteral("composer"));
    composer->setAttribute(Qt::WA_StyledBackground);
    composer->setStyleSheet(
        QStringLiteral("#composer { background: %1; border-top: 1px solid %2; }")
            .arg(css(s.surface), css(c.divider)));
    auto* ch = new QHBoxLayout(composer);
    ch->setContentsMargins(16, 12, 16, 12);
    ch->setSpacing(8);
    ch->addWidget(iconButton("paperclip", c.brandText));
    ch->addWidget(iconButton("smile", c.brandText));
    auto* input = new QLineEdit;
    input->setPlaceholderText(Text{"Type a message", "မက်ဆေ့ချ် ရိုက်ပါ"}.in(myanmar));
    input->setStyleSheet(QStringLiteral("QLineEdit { padding: 10px 14px; border-radius: 20px;"
                                        " background: %1; border: 1px solid %2; }")
                             .arg(css(c.pageBg), css(c.subtleBorder)));
    ch->addWidget(input, 1);
    // Built by hand because it is larger than iconButton() makes and filled; 21 is half of 42, so
    // it is round.
    auto* send = new QToolButton;
    send->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/icons/lucide/send-horizontal.svg"),
                                          QSize(20, 20), 2, s.onPrimary)));
    send->setIconSize(QSize(20, 20));
    send->setFixedSize(42, 42);
    send->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: none; border-radius: 21px; }")
            .arg(css(s.primary)));
    ch->addWidget(send);
    v->addWidget(composer);
    return pane;
}

} // namespace

// Narrow leaves out the rail and the list, which have fixed widths of 72 and 340, and gives the
// whole width to the chat. The language is fixed here; showing the other one takes a new page.
SampleChatPage::SampleChatPage(bool myanmar, bool narrow, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sampleChatPage"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    if (!narrow) {
        h->addWidget(rail());
        h->addWidget(conversationList(myanmar));
    }
    h->addWidget(chatPane(myanmar), 1);
}

// The context is used to look up the app's translations and does not become the parent. Most texts
// follow the flag, but the close tooltip and the Cancel button follow the app's own locale, so
// flag and locale have to agree for a sheet in one language.
SampleGroupInfoSheet::SampleGroupInfoSheet(bool myanmar, const QWidget* context) {
    const AppSemanticColors& c = appColors(theme());
    const AppColorScheme& s = theme().colorScheme;
    const AppLocalizations* l10n = AppLocalizations::of(context);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 20, 24, 24);
    v->setSpacing(12);

    auto* header = new QHBoxLayout;
    AppTextStyle titleStyle = theme().textTheme.titleLarge;
    titleStyle.weight = 600;
    header->addWidget(label(Text{"Group info", "အဖွဲ့ အချက်အလက်"}.in(myanmar), titleStyle, c.brandText),
                      1);
    QToolButton* close = iconButton("x", c.brandText);
    // The lookup may give null. The sheet is still built then, without this tooltip and with an
    // empty Cancel button.
    if (l10n) {
        close->setToolTip(l10n->close());
    }
    header->addWidget(close);
    v->addLayout(header);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    v->addWidget(divider);
    v->addWidget(Gap::vGap(4));

    auto* identity = new QHBoxLayout;
    identity->setSpacing(16);
    identity->addWidget(new Avatar(QStringLiteral("DT"), QColor::fromRgba(0xFF1D2AA6), 64));
    auto* idText = new QVBoxLayout;
    idText->addWidget(
        label(kConversations[0].name.in(myanmar), theme().textTheme.titleMedium, c.brandText));
    idText->addWidget(label(Text{"Created 12 March 2024", "၂၀၂၄ မတ် ၁၂ တွင် ဖန်တီးခဲ့သည်"}.in(myanmar),
                            theme().textTheme.bodySmall, s.onSurfaceVariant()));
    identity->addLayout(idText, 1);
    v->addLayout(identity);
    v->addWidget(Gap::vGap(4));

    v->addWidget(
        label(Text{"Group name", "အဖွဲ့အမည်"}.in(myanmar), theme().textTheme.labelLarge, c.brandText));
    auto* name = new QLineEdit(kConversations[0].name.in(myanmar));
    v->addWidget(name);
    v->addWidget(label(Text{"Description", "ဖော်ပြချက်"}.in(myanmar), theme().textTheme.labelLarge,
                       c.brandText));
    auto* description = new QTextEdit;
    description->setPlainText(
        Text{"Icons, colours and layout of the desktop app.", "ဒက်စ်တော့ အက်ပ်၏ အိုင်ကွန်၊ အရောင်နှင့် အပြင်အဆင်။"}
            .in(myanmar));
    // A text edit grows into free space by default; the fixed height leaves that space to the
    // stretch above the buttons.
    description->setFixedHeight(118);
    v->addWidget(description);
    v->addWidget(Gap::vGap(4));

    v->addWidget(
        label(Text{"Members", "အဖွဲ့ဝင်များ"}.in(myanmar), theme().textTheme.labelLarge, c.brandText));
    // The names match the senders in the chat pane, so sheet and chat show the same group. The
    // flag decides who gets the Admin chip.
    const struct {
        Text name;
        const char* initials;
        QRgb color;
        bool admin;
    } members[] = {
        {{"Mya", "မြ"}, "MY", 0xFFEC4899, true},
        {{"Ko Ko", "ကိုကို"}, "KK", 0xFF0EA5E9, false},
        {{"Aung Min", "အောင်မင်း"}, "AM", 0xFF10B981, false},
    };
    for (const auto& m : members) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(new Avatar(QString::fromLatin1(m.initials), QColor::fromRgba(m.color), 36));
        // The stretch on the name moves the chip to the right edge.
        row->addWidget(label(m.name.in(myanmar), theme().textTheme.bodyMedium, s.onSurface), 1);
        if (m.admin) {
            QLabel* chip =
                label(Text{"Admin", "စီမံသူ"}.in(myanmar), theme().textTheme.labelSmall, c.infoText);
            chip->setStyleSheet(
                chip->styleSheet() +
                QStringLiteral("background: %1; border-radius: 9px; padding: 2px 10px;")
                    .arg(css(c.infoBg)));
            row->addWidget(chip);
        }
        v->addLayout(row);
    }
    // Keeps the rows together at the top and the buttons at the bottom, whatever the sheet's
    // height.
    v->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    auto* cancel = new QPushButton(l10n ? l10n->cancel() : QString());
    // A dynamic property that style sheets can select on. It is set before the button is first
    // shown, since a later change would need the style applied again.
    cancel->setProperty("variant", QStringLiteral("outlined"));
    auto* save = new QPushButton(Text{"Save", "သိမ်းမည်"}.in(myanmar));
    // The filled look of a main action.
    save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; }")
                            .arg(css(s.primary), css(s.onPrimary)));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    v->addLayout(buttons);
}
