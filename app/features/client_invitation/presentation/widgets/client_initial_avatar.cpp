/*
 * Paints a circle with the first character of a name in it. The character is worked out once, in
 * the constructor, and paintEvent() only draws the stored result, so a changed name needs a new
 * widget.
 */
#include "features/client_invitation/presentation/widgets/client_initial_avatar.h"

#include <QPainter>
#include <QTextBoundaryFinder>

ClientInitialAvatar::ClientInitialAvatar(const QString& name, QWidget* parent)
    : QWidget(parent), initial_(initialOf(name)) {
    setFixedSize(diameter, diameter);
}

QString ClientInitialAvatar::initialOf(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    qsizetype end = graphemes.toNextBoundary();
    if (end <= 0) {
        end = trimmed.size();
    }
    // Qt's clusters leave spacing marks (the Myanmar medials and vowel signs) and the
    // consonant stacked under a virama outside; a reader sees them as one character.
    constexpr char32_t kMyanmarVirama = 0x1039;
    // U+1000 U+1039 U+1001 stays whole: U+1001 is a letter, not a mark, but the unit before it is
    // the virama. A low surrogate before the boundary counts as 0, which never matches the virama.
    while (end < trimmed.size()) {
        const char32_t previous = QChar::isLowSurrogate(trimmed.at(end - 1).unicode())
                                      ? 0
                                      : trimmed.at(end - 1).unicode();
        const char32_t next = trimmed.at(end).isHighSurrogate() && end + 1 < trimmed.size()
                                  ? QChar::surrogateToUcs4(trimmed.at(end), trimmed.at(end + 1))
                                  : trimmed.at(end).unicode();
        const QChar::Category category = QChar::category(next);
        const bool mark = category == QChar::Mark_NonSpacing ||
                          category == QChar::Mark_SpacingCombining ||
                          category == QChar::Mark_Enclosing;
        if (!mark && previous != kMyanmarVirama) {
            break;
        }
        // A character outside the BMP takes two UTF-16 units; stepping by one would cut the pair
        // in half.
        end += QChar::requiresSurrogates(next) ? 2 : 1;
    }
    // Upper-casing can lengthen the text: "ß" becomes "SS".
    return trimmed.left(end).toUpper();
}

void ClientInitialAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(0xFF979DD6), 1));
    p.setBrush(QColor::fromRgba(0xFFD3D8FF));
    // The pen is centred on the outline, so half a pixel of inset keeps the whole stroke inside
    // the widget.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (initial_.isEmpty()) {
        return;
    }
    QFont initialFont = font();
    initialFont.setPixelSize(32);
    initialFont.setBold(true);
    p.setFont(initialFont);
    p.setPen(QColor::fromRgba(0xFF1D2AA6));
    p.drawText(rect(), Qt::AlignCenter, initial_);
}
