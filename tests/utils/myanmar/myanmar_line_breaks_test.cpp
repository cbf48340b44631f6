// Painted Myanmar text breaks between syllables, never inside one.
#include "utils/myanmar/myanmar_line_breaks.h"

#include <QFont>
#include <QTextLayout>
#include <QTextOption>

#include <gtest/gtest.h>

namespace {

// The text with "|" at every place a line may end before.
QString marked(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && isMyanmarSyllableBoundary(text, i)) {
            out += QLatin1Char('|');
        }
        out += text.at(i);
    }
    return out;
}

} // namespace

TEST(MyanmarLineBreaks, LinesMayEndBetweenSyllablesOnly) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        // "sunset": the killed NGA stays with its syllable.
        {"နေဝင်ချိန်", "နေ|ဝင်|ချိန်"},
        // A stacked consonant joins the syllable before it.
        {"မန္တလေး", "မန္တ|လေး"},
        // Numbers stay whole.
        {"၁၂၃", "၁၂၃"},
        // Outside Myanmar nothing is held back.
        {"ab", "a|b"},
        {"4 အခန်း", "4| |အ|ခန်း"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(marked(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

TEST(MyanmarLineBreaks, ANarrowLayoutStartsEveryLineAtASyllable) {
    const QString text = QString::fromUtf8("ကမ်းနားမှ နေဝင်ချိန်ရောင်ခြည်");
    QFont font;
    font.setPixelSize(40);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        setLineWidthAtSyllables(line, text, 130);
        lines << text.mid(line.textStart(), line.textLength());
        EXPECT_TRUE(isMyanmarSyllableBoundary(text, line.textStart()))
            << lines.join(" / ").toStdString();
    }
    layout.endLayout();
    EXPECT_GT(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), text) << "no text lost";
}
