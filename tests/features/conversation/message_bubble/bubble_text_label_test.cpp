#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The one-line label must ask layouts for exactly what QLabel asks for, whatever its text
// and look, and follow every later change of them: bubbles are laid out from these sizes.
TEST(BubbleTextLabelTest, AsksForTheSizesQLabelAsksFor) {
    const struct {
        const char* name;
        QString text;
        std::function<void(QLabel&)> look;
    } cases[] = {
        {"time", QStringLiteral("9:05 AM"),
         [](QLabel& label) {
             QFont font = label.font();
             font.setPixelSize(10);
             label.setFont(font);
         }},
        {"name, semibold points", QStringLiteral("Aye Chan"),
         [](QLabel& label) {
             QFont font = label.font();
             font.setPointSize(11);
             font.setWeight(QFont::DemiBold);
             label.setFont(font);
         }},
        // Measures of one text are shared between labels; another look must not take them.
        {"the same time, bold", QStringLiteral("9:05 AM"),
         [](QLabel& label) {
             QFont font = label.font();
             font.setPixelSize(13);
             font.setWeight(QFont::Bold);
             label.setFont(font);
         }},
        {"Myanmar", QStringLiteral("ဖျက်ပြီးပါပြီ"), [](QLabel&) {}},
        {"empty", QString(), [](QLabel&) {}},
        {"margins and minimum", QStringLiteral("+ 4"),
         [](QLabel& label) {
             label.setMargin(3);
             label.setContentsMargins(2, 1, 4, 5);
             label.setMinimumWidth(40);
         }},
        {"style sheet", QStringLiteral("Message deleted"),
         [](QLabel& label) {
             label.setStyleSheet(QStringLiteral("font-style:italic;font-size:13px;"));
         }},
        {"right aligned", QStringLiteral("Edited"),
         [](QLabel& label) { label.setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
        // Measured as QLabel measures it, not as one line.
        {"wrapped", QStringLiteral("words that wrap ").repeated(12),
         [](QLabel& label) { label.setWordWrap(true); }},
        {"rich", QStringLiteral("<b>bold</b> and plain"), [](QLabel&) {}},
    };
    // Twice: the second time every label meets measures other labels left.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& each : cases) {
            SCOPED_TRACE(std::string(each.name) + (pass == 0 ? "" : ", again"));
            QLabel plain(each.text);
            BubbleTextLabel light(each.text);
            each.look(plain);
            each.look(light);
            EXPECT_EQ(light.sizeHint(), plain.sizeHint());
            EXPECT_EQ(light.minimumSizeHint(), plain.minimumSizeHint());

            // A later text, font and margin each measure again.
            plain.setText(each.text + QStringLiteral(" and more"));
            light.setText(each.text + QStringLiteral(" and more"));
            EXPECT_EQ(light.sizeHint(), plain.sizeHint());
            QFont bigger = plain.font();
            bigger.setPixelSize(22);
            plain.setFont(bigger);
            light.setFont(bigger);
            EXPECT_EQ(light.sizeHint(), plain.sizeHint());
            EXPECT_EQ(light.minimumSizeHint(), plain.minimumSizeHint());
            plain.setMargin(6);
            light.setMargin(6);
            EXPECT_EQ(light.sizeHint(), plain.sizeHint());
        }
}

} // namespace
