#pragma once

#include "shared/theme/app_theme.h"

#include <QColor>
#include <QFont>
#include <QMargins>

class QWidget;

// What a message row's painted parts draw with: colours, fonts and radii read once per theme
// from its AppThemeData and the row's base font. Parts take their looks from here, never from
// a widget's style sheet or a hidden widget made to be measured.
struct MessageRowLook {
    // The bubble proper.
    struct Bubble {
        QColor fill;
        QColor selectedFill;  // picked while selecting messages
        QColor failedOutline; // a send that failed
        QColor highlightOutline;
        qreal radius = 15;
        qreal tailRadius = 4; // the bottom corner on the sender's side
    };
    // The sender's name and the time and marks under the bubble.
    struct Meta {
        QFont font;
        QColor text; // muted
        QColor readMark;
    };
    // A reaction chip: the emoji with its count above 1.
    struct Chip {
        QFont font;
        QColor text;
        QColor fill;
        QColor border;
        qreal radius = 10;
        QMargins padding{7, 2, 7, 2}; // inside the 1 px border
        int spacing = 4;
    };
    // The seen-by receipt: the first reader's disc and "+ n".
    struct Receipt {
        QFont font;
        QColor text;
    };
    // The self-delete chip.
    struct Expiry {
        QFont font;
        QColor fill;
        QColor accent;
    };
    // The link preview card.
    struct Card {
        QFont siteFont;
        QFont titleFont;
        QFont descriptionFont;
        QColor fill;
        QColor site;
        QColor title;
        QColor description;
        QColor bar;
    };
    // The quote of the message replied to.
    struct Quote {
        QFont nameFont;
        QFont textFont;
        QColor fill;
        QColor name;
        QColor text;
        QColor bar;
    };

    bool dark = false;
    Bubble bubble;
    Meta meta;
    Chip chip;
    Receipt receipt;
    Expiry expiry;
    Card card;
    Quote quote;

    // `base`: the font the row's text starts from (the application's).
    static MessageRowLook from(const AppThemeData& theme, const QFont& base);
    // The look where `context` is shown: the theme in effect and the widget's font. Kept per
    // theme and font, so rows of one window share one.
    static const MessageRowLook& of(const QWidget* context);
};
