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
        QFont font;     // the time and the "edited" mark
        QFont nameFont; // the sender's name (its colour is the sender's own)
        QColor text;    // muted
        QColor readMark;
        int nameAvatarSide = 32; // the sender's disc beside the name
        int nameSpacing = 8;
        int spacing = 6; // between the footer's parts
    };
    // A reaction chip: the emoji with its count above 1, in the look of the elevated
    // button's text.
    struct Chip {
        QFont font;
        QColor text;
        QColor fill;
        QColor border;
        qreal radius = 10;
        int borderWidth = 1;
        QMargins padding{6, 1, 6, 1}; // inside the border
        int spacing = 4;
        int rowTop = 4; // above the chips
    };
    // The seen-by receipt: the first reader's disc and "+ n".
    struct Receipt {
        QFont font;
        QColor text;
        int height = 18;
        qreal avatarRadius = 9;
        int spacing = 2;
        int markSide = 14; // the read mark shown before anyone else saw it
    };
    // The self-delete chip: a clock and the time left, or the "delete after seen" mark.
    struct Expiry {
        QFont font;
        QColor fill;
        QColor accent;
        QMargins padding{6, 2, 6, 2};
        int gap = 4; // between the clock and the text
        int clockSide = 11;
        int seenSide = 30;
    };
    // A link under the content ("Show 4 replies"): its text, in the application's button
    // type, on a rounded fill.
    struct Link {
        QFont font;
        QColor text;
        QColor fill;
        qreal radius = 6;
        QMargins padding{6, 6, 6, 6};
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
        QColor imageFill;   // the picture's box while it loads
        QColor brokenImage; // the glyph of a picture that failed
    };
    // The quote of the message replied to.
    struct Quote {
        QFont nameFont;
        QFont textFont;
        QColor fill;
        QColor name;
        QColor text;
        QColor bar;
        QColor mediaFill;  // the box behind an attachment's glyph
        QColor mediaGlyph; // a voice message's microphone, a failed picture's glyph
    };

    bool dark = false;
    Bubble bubble;
    Meta meta;
    Chip chip;
    Receipt receipt;
    Expiry expiry;
    Link link;
    Card card;
    Quote quote;

    // `base`: the font the row's text starts from (the application's).
    static MessageRowLook from(const AppThemeData& theme, const QFont& base);
    // The look where `context` is shown: the theme in effect and the widget's font. Kept per
    // theme and font, so rows of one window share one.
    static const MessageRowLook& of(const QWidget* context);
};
