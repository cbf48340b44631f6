#pragma once

#include "features/contact_book/domain/entities/contact_book_tab.h"

#include <QRect>
#include <QString>

class QImage;
class QPainter;
class QWidget;
struct Contact;

// What a contact card shows at its end and what a tap on it does.
struct ContactTrailing {
    enum class Element { none, loading, icon, pill, pillThenLoading, pillThenRetry };
    // chat and invite both open the chat or start it; resend sends the invitation again.
    enum class Tap { none, chat, invite, resend };

    Element element = Element::none;
    QString icon;
    // Accent-tinted; otherwise the icon keeps its own colours (the on-surface colour in the
    // dark theme).
    bool accent = false;
    Tap tap = Tap::none;

    bool operator==(const ContactTrailing&) const = default;
};

// One card of the contact book's list, painted by the list: avatar, labels and the trailing
// action, 64 px high.
class ContactCard {
public:
    static constexpr int kHeight = 64;
    static constexpr int kGap = 4;
    static constexpr int kSide = 12;
    static constexpr int kTapBox = 34;

    // The trailing action of a row from where it comes from, whether its chat start or
    // invitation runs (`busy`) and whether the user may chat with it as a member.
    static ContactTrailing trailingFor(const Contact& contact, ContactSource source, bool busy,
                                       bool mayChatAsMember);

    // `photo` null: the initials on the tinted circle.
    static void paint(QPainter& painter, const QRect& card, const Contact& contact,
                      const ContactTrailing& trailing, bool selected, const QImage* photo,
                      const QWidget* context, qreal spinAngle);
    // The tap area of the trailing action; empty when it has no tap.
    static QRect tapRect(const QRect& card, const ContactTrailing& trailing,
                         const QWidget* context);
    // Draws a loading arc, for the busy box and the list's footer.
    static void paintSpinner(QPainter& painter, const QRectF& box, qreal stroke,
                             const QColor& color, qreal angle);
};
