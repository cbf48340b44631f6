/*
 * Checks the guided tour from its data to its widgets: the texts of each step, the keys that
 * identify steps, the host that decides which tour a widget belongs to, and the wrapper put around
 * a marked control. Step ids tie these together, since marking a control needs both a text and a
 * key for the same id. The widget tests compare rendered pictures to show that wrapping changes
 * nothing visible.
 */
#include "core/tour/app_showcase.h"
#include "core/tour/tour_copy.h"
#include "core/tour/tour_host.h"
#include "core/tour/tour_ids.h"
#include "core/tour/tour_keys_provider.h"

#include "l10n/app_localizations.h"

#include "framework/state/provider_container.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TourCopyTest, EveryStepHasItsTextsAndOthersNone) {
    const AppLocalizationsEn en;
    struct Case {
        const char* step;
        const char* title;
    };
    // Has to list the steps of all three tours, 5 + 4 + 8 = 17. The size check below fails when a
    // step is added to a tour without a row here, and the membership check when a row names an
    // unknown step.
    const Case cases[] = {
        {"core_memory", "My Core Memory"},
        {"chat", "Chat"},
        {"ask", "AI Assistant"},
        {"note", "Note"},
        {"event_calendar", "Calendar"},
        {"conversation_name", "Conversation Name"},
        {"external_member", "Allow external members to be invited"},
        {"include_conversations", "Select Conversations to Include"},
        {"create_submit", "Create"},
        {"add_business", "Add Business"},
        {"connect", "Connect"},
        {"import_md", "Import .md"},
        {"export_md", "Export .md"},
        {"card_header", "Move card"},
        {"card_manage", "Manage card"},
        {"card_note", "Ownership note"},
        {"zoom_controls", "Zoom controls"},
    };
    QStringList allSteps;
    for (const QString& tour :
         {tour_ids::kMainNav, tour_ids::kCreateConversation, tour_ids::kBusinessInfra}) {
        allSteps += tour_ids::stepsOf(tour);
    }
    ASSERT_EQ(allSteps.size(), static_cast<qsizetype>(std::size(cases)));

    const AppLocalizationsMy my;
    for (const Case& c : cases) {
        const QString step = QString::fromLatin1(c.step);
        SCOPED_TRACE(c.step);
        EXPECT_TRUE(allSteps.contains(step));
        const std::optional<TourStepCopy> copy = TourCopy::forStep(en, step);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->title, QString::fromUtf8(c.title));
        EXPECT_FALSE(copy->description.isEmpty());

        const std::optional<TourStepCopy> myCopy = TourCopy::forStep(my, step);
        ASSERT_TRUE(myCopy);
        // Both texts must differ from the English ones, so a text left untranslated in the other
        // language fails here.
        EXPECT_NE(myCopy->title, copy->title);
        EXPECT_NE(myCopy->description, copy->description);
    }
    EXPECT_EQ(TourCopy::forStep(en, QStringLiteral("zoom_controls"))->description,
              QStringLiteral("Zoom with these buttons or the mouse wheel, and drag to pan. "
                             "Cmd/Ctrl+A selects every card, Shift+1 fits the whole board."));

    // Lookup is exact. An empty id, a tour's id, different case and a trailing space all find
    // nothing.
    for (const QString& missing : {QString(), QStringLiteral("main_nav"), QStringLiteral("Chat"),
                                   QStringLiteral("zoom_controls ")}) {
        EXPECT_EQ(TourCopy::forStep(en, missing), std::nullopt) << missing.toStdString();
    }
}

TEST(TourKeysTest, EachTourHasOneLabelledKeyPerStep) {
    ProviderContainer container;
    const TourKeys infra = container.read(tourKeysProvider(tour_ids::kBusinessInfra));
    // Collected in the order of stepsOf, so the comparison doesn't depend on how the map orders
    // its keys. A missing step would show up as an empty label.
    QStringList labels;
    for (const QString& step : tour_ids::stepsOf(tour_ids::kBusinessInfra)) {
        labels << infra.value(step).label;
    }
    EXPECT_EQ(infra.size(), 8);
    // A label is "tour_", the tour id, "_" and the step id, so business_infra and connect give
    // tour_business_infra_connect.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("tour_business_infra_add_business"),
                                   QStringLiteral("tour_business_infra_connect"),
                                   QStringLiteral("tour_business_infra_import_md"),
                                   QStringLiteral("tour_business_infra_export_md"),
                                   QStringLiteral("tour_business_infra_card_header"),
                                   QStringLiteral("tour_business_infra_card_manage"),
                                   QStringLiteral("tour_business_infra_card_note"),
                                   QStringLiteral("tour_business_infra_zoom_controls")}));

    const TourKeys nav = container.read(tourKeysProvider(tour_ids::kMainNav));
    EXPECT_EQ(nav.size(), 5);
    EXPECT_EQ(nav.value(QStringLiteral("chat")).label, QStringLiteral("tour_main_nav_chat"));
    EXPECT_EQ(container.read(tourKeysProvider(tour_ids::kCreateConversation)).size(), 4);

    // Unknown tours give an empty map and no error; tour ids are matched exactly, including case.
    for (const QString& other : {QString(), QStringLiteral("unknown"), QStringLiteral("MAIN_NAV"),
                                 QStringLiteral("business_infra_")}) {
        EXPECT_TRUE(container.read(tourKeysProvider(other)).isEmpty()) << other.toStdString();
    }
}

TEST(TourHostTest, TheNearestHostDecides) {
    // The raw pointers have no separate owner: leaf goes into inner and inner into outer, which
    // lives on the stack and deletes both as its children.
    auto* leaf = new QLabel(QStringLiteral("leaf"));
    auto* inner = new TourHost(tour_ids::kBusinessInfra, leaf);
    TourHost outer(tour_ids::kMainNav, inner);
    EXPECT_TRUE(TourHost::hostsScope(leaf, tour_ids::kBusinessInfra));
    // Outer is an ancestor of leaf and hosts this tour, yet the search stops at inner, the first
    // host on the way up. Nested tours therefore don't reach through each other.
    EXPECT_FALSE(TourHost::hostsScope(leaf, tour_ids::kMainNav));
    // The search starts at the widget itself, so a host counts as inside its own scope.
    EXPECT_TRUE(TourHost::hostsScope(&outer, tour_ids::kMainNav));
    EXPECT_EQ(TourHost::nearest(leaf), inner);

    QLabel outside(QStringLiteral("outside"));
    EXPECT_FALSE(TourHost::hostsScope(&outside, tour_ids::kMainNav));
    EXPECT_EQ(TourHost::nearest(&outside), nullptr);
}

// A control with a coloured background and framed text, so a stray margin,
// frame or fill of a wrapper would show. Nothing in it takes focus, which
// would make the picture depend on the active window.
QWidget* makeMarkedControl() {
    // Returned without a parent, so the caller must own it or hand it to a widget that does.
    auto* control = new QWidget;
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, QColor(0x33, 0x99, 0x66));
    control->setPalette(palette);
    auto* row = new QHBoxLayout(control);
    // Fixed: the style's default differs between a window and a child widget.
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(new QLabel(QStringLiteral("Zoom")));
    auto* plus = new QLabel(QStringLiteral("+"));
    plus->setFrameShape(QFrame::Box);
    row->addWidget(plus);
    return control;
}

// Shows the widget and processes events before grabbing, so that layout and resizing have taken
// effect. Converting to a fixed format lets two pictures be compared pixel by pixel.
QImage renderedAt(QWidget* widget, const QSize& size) {
    widget->resize(size);
    widget->show();
    QCoreApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(AppShowcaseTest, AMarkedControlLooksExactlyLikeItsChild) {
    const QSize size(220, 64);
    std::unique_ptr<QWidget> plain(makeMarkedControl());
    const QImage expected = renderedAt(plain.get(), size);

    const AppLocalizationsEn en;
    const TourKeys keys = buildTourKeys(tour_ids::kBusinessInfra);
    // Outside every host, under a host of another tour, and under its own
    // tour's host (no tour is ever started there either).
    for (const QString& hostTour : {QString(), tour_ids::kMainNav, tour_ids::kBusinessInfra}) {
        SCOPED_TRACE(hostTour.toStdString());
        // Each round builds a new control, because the wrapper takes it over and is deleted along
        // with it at the end of the round.
        QWidget* marked = markTourStep(en, keys, tour_ids::kBusinessInfra,
                                       QStringLiteral("zoom_controls"), makeMarkedControl());
        auto* showcase = qobject_cast<AppShowcase*>(marked);
        ASSERT_NE(showcase, nullptr);
        EXPECT_EQ(showcase->stepKey().label, QStringLiteral("tour_business_infra_zoom_controls"));
        EXPECT_EQ(showcase->title(), QStringLiteral("Zoom controls"));

        // Either the wrapper itself or a host around it is the top widget. Owning just the top one
        // frees the whole tree exactly once.
        std::unique_ptr<QWidget> top(hostTour.isEmpty() ? marked : new TourHost(hostTour, marked));
        // Hosted means under a host of the step's own tour; no host and another tour's host both
        // give false.
        EXPECT_EQ(showcase->isHosted(), hostTour == tour_ids::kBusinessInfra);
        EXPECT_TRUE(renderedAt(top.get(), size) == expected);
        // The child must fill the wrapper entirely; a margin would shift or shrink this rectangle.
        EXPECT_EQ(showcase->child()->geometry(), QRect(QPoint(0, 0), size));
    }
}

TEST(AppShowcaseTest, StepsWithoutTextsOrKeysStayUnwrapped) {
    const AppLocalizationsEn en;
    const TourKeys infra = buildTourKeys(tour_ids::kBusinessInfra);
    struct Case {
        const char* step;
        TourKeys keys;
    };
    // Each row lacks something different: texts and key, the key in this tour, or all keys.
    const Case cases[] = {
        {"no_such_step", infra},
        // Texts exist, but the screen's tour has no key for that step.
        {"chat", infra},
        {"zoom_controls", TourKeys{}},
    };
    for (const Case& c : cases) {
        // The same pointer comes back when nothing is wrapped, so this unique_ptr stays the owner.
        // A wrapper would have taken the control as its child, and the comparison would fail.
        auto control = std::make_unique<QLabel>(QStringLiteral("control"));
        EXPECT_EQ(markTourStep(en, c.keys, tour_ids::kBusinessInfra, QString::fromLatin1(c.step),
                               control.get()),
                  control.get())
            << c.step;
    }
}

} // namespace
