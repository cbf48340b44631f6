/*
 * Pins down the ticket enums and the colours drawn from them: printed names, wire values, titles
 * in two languages, and the ink and wash of each board lane in the light and dark themes. Most
 * tests are tables whose rows hold an input with its expected results, and a loop runs the same
 * checks on each row. Expected colours are either fixed values, roles of the theme in use, or a
 * blend recomputed here by washOver. The last test joins the two sides, taking a status change to
 * a label and an ink.
 */
#include "features/request_ticket/domain/entities/record_history.h"
#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/domain/entities/work_request.h"
#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"

#include <gtest/gtest.h>

namespace {

using L = WorkRequestBoardStatus;

TEST(RequestTicketEnums, EachValuePrintsAsTypeDotValue) {
    // The overload of toString is chosen by the enum's type, so each row covers a different
    // overload. The printed names are not the wire values: default2 prints as "default2" but is
    // read from "default_2" further down.
    const std::pair<QString, const char*> rows[] = {
        {request_ticket_enums::toString(WorkRequestStatus::awaitingRevision),
         "WorkRequestStatus.awaitingRevision"},
        {request_ticket_enums::toString(L::todo), "WorkRequestBoardStatus.todo"},
        {request_ticket_enums::toString(WorkRequestPriority::medium), "WorkRequestPriority.medium"},
        {request_ticket_enums::toString(RequestTicketPriority::scheduled),
         "RequestTicketPriority.scheduled"},
        {request_ticket_enums::toString(WorkRequestLane::external), "WorkRequestLane.external"},
        {request_ticket_enums::toString(WorkRequestVerb::revise), "WorkRequestVerb.revise"},
        {request_ticket_enums::toString(RequestTicketFieldType::attachment),
         "RequestTicketFieldType.attachment"},
        {request_ticket_enums::toString(RequestTicketCatalogue::external),
         "RequestTicketCatalogue.external"},
        {request_ticket_enums::toString(RequestTicketLayout::default2),
         "RequestTicketLayout.default2"},
        {request_ticket_enums::toString(RecordCommentKind::workRequest),
         "RecordCommentKind.workRequest"},
        {request_ticket_enums::toString(RecordHistoryAction::unknown),
         "RecordHistoryAction.unknown"},
        {request_ticket_enums::toString(TicketViewMode::column), "TicketViewMode.column"},
    };
    for (const auto& [printed, expected] : rows) {
        EXPECT_EQ(printed, QLatin1String(expected));
    }
}

TEST(RequestTicketEnums, WireValuesReadBackAndOtherTextsTakeTheDefault) {
    // Writing a value and reading it back also shows that no two values share a wire text, since
    // one of them would then come back as the other.
    for (const WorkRequestStatus status : WorkRequestStatusApi::values) {
        EXPECT_EQ(WorkRequestStatusApi::fromApiValue(WorkRequestStatusApi::apiValue(status)),
                  status);
    }
    for (const L lane : WorkRequestBoardStatusApi::values) {
        EXPECT_EQ(
            WorkRequestBoardStatusApi::fromApiValue(WorkRequestBoardStatusApi::apiValue(lane)),
            lane);
    }
    for (const WorkRequestPriority priority : WorkRequestPriorityApi::values) {
        EXPECT_EQ(WorkRequestPriorityApi::fromApiValue(WorkRequestPriorityApi::apiValue(priority)),
                  priority);
    }
    struct Row {
        const char* text; // null: no value
        WorkRequestStatus status;
        L lane;
        WorkRequestPriority priority;
        RequestTicketFieldType fieldType;
        std::optional<WorkRequestVerb> verb;
        RequestTicketLayout layout;
        RecordHistoryAction action;
    } const rows[] = {
        {nullptr, WorkRequestStatus::inReview, L::pending, WorkRequestPriority::medium,
         RequestTicketFieldType::text, std::nullopt, RequestTicketLayout::standard,
         RecordHistoryAction::unknown},
        {"", WorkRequestStatus::inReview, L::pending, WorkRequestPriority::medium,
         RequestTicketFieldType::text, std::nullopt, RequestTicketLayout::standard,
         RecordHistoryAction::unknown},
        {"Accepted", WorkRequestStatus::inReview, L::pending, WorkRequestPriority::medium,
         RequestTicketFieldType::text, std::nullopt, RequestTicketLayout::standard,
         RecordHistoryAction::unknown},
        {"ACCEPTED", WorkRequestStatus::inReview, L::pending, WorkRequestPriority::medium,
         RequestTicketFieldType::text, std::nullopt, RequestTicketLayout::standard,
         RecordHistoryAction::unknown},
        {"task_done", WorkRequestStatus::taskDone, L::pending, WorkRequestPriority::medium,
         RequestTicketFieldType::text, std::nullopt, RequestTicketLayout::standard,
         RecordHistoryAction::unknown},
        {"rejected", WorkRequestStatus::rejected, L::rejected, WorkRequestPriority::medium,
         RequestTicketFieldType::text, std::nullopt, RequestTicketLayout::standard,
         RecordHistoryAction::unknown},
        {"urgent", WorkRequestStatus::inReview, L::pending, WorkRequestPriority::urgent,
         RequestTicketFieldType::text, std::nullopt, RequestTicketLayout::standard,
         RecordHistoryAction::unknown},
        {"checkbox", WorkRequestStatus::inReview, L::pending, WorkRequestPriority::medium,
         RequestTicketFieldType::checkbox, std::nullopt, RequestTicketLayout::standard,
         RecordHistoryAction::unknown},
        {"approve", WorkRequestStatus::inReview, L::pending, WorkRequestPriority::medium,
         RequestTicketFieldType::text, WorkRequestVerb::approve, RequestTicketLayout::standard,
         RecordHistoryAction::unknown},
        {"approved", WorkRequestStatus::approved, L::pending, WorkRequestPriority::medium,
         RequestTicketFieldType::text, std::nullopt, RequestTicketLayout::standard,
         RecordHistoryAction::unknown},
        {"default_2", WorkRequestStatus::inReview, L::pending, WorkRequestPriority::medium,
         RequestTicketFieldType::text, std::nullopt, RequestTicketLayout::default2,
         RecordHistoryAction::unknown},
        {"edited", WorkRequestStatus::inReview, L::pending, WorkRequestPriority::medium,
         RequestTicketFieldType::text, std::nullopt, RequestTicketLayout::standard,
         RecordHistoryAction::edited},
        {"TODO", WorkRequestStatus::inReview, L::pending, WorkRequestPriority::medium,
         RequestTicketFieldType::text, std::nullopt, RequestTicketLayout::standard,
         RecordHistoryAction::unknown},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text ? row.text : "(none)");
        // A null pointer becomes an empty optional, while "" becomes an engaged optional holding
        // an empty text. No value and an empty value are thus separate cases, though both expect
        // the same fallbacks.
        const std::optional<QString> text =
            row.text ? std::optional<QString>(QLatin1String(row.text)) : std::nullopt;
        EXPECT_EQ(WorkRequestStatusApi::fromApiValue(text), row.status);
        EXPECT_EQ(WorkRequestBoardStatusApi::fromApiValue(text), row.lane);
        EXPECT_EQ(WorkRequestPriorityApi::fromApiValue(text), row.priority);
        EXPECT_EQ(RequestTicketFieldTypeApi::fromApiValue(text), row.fieldType);
        // The one reader here without a default value: an unknown verb gives no verb instead of
        // some action.
        EXPECT_EQ(WorkRequestVerbApi::fromApiValue(text), row.verb);
        EXPECT_EQ(RequestTicketLayoutApi::fromApiValue(text), row.layout);
        EXPECT_EQ(RecordHistoryActionApi::fromApiValue(text), row.action);
    }
    EXPECT_EQ(WorkRequestLaneApi::apiValue(WorkRequestLane::internal), "internal");
    // The wire text differs from the value's name here, so it cannot be derived from the printed
    // form.
    EXPECT_EQ(WorkRequestLaneApi::apiValue(WorkRequestLane::external), "support");
    EXPECT_EQ(WorkRequestStatusApi::apiValue(WorkRequestStatus::awaitingRevision),
              "awaiting_revision");
}

TEST(RequestTicketEnums, TitlesInEnglishAndMyanmar) {
    // The texts are created directly, so the titles do not depend on the language of the machine
    // that runs the test.
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    struct Row {
        QString english;
        QString myanmar;
        const char* expectedEnglish;
        const char* expectedMyanmar;
    } const rows[] = {
        {WorkRequestStatusApi::localizedTitle(WorkRequestStatus::inReview, en),
         WorkRequestStatusApi::localizedTitle(WorkRequestStatus::inReview, my), "In Review",
         "စိစစ်ဆဲ"},
        {WorkRequestStatusApi::localizedTitle(WorkRequestStatus::awaitingRevision, en),
         WorkRequestStatusApi::localizedTitle(WorkRequestStatus::awaitingRevision, my),
         "Awaiting Revision", "ပြင်ဆင်ရန် စောင့်ဆိုင်းဆဲ"},
        {WorkRequestStatusApi::localizedTitle(WorkRequestStatus::taskDone, en),
         WorkRequestStatusApi::localizedTitle(WorkRequestStatus::taskDone, my), "Task Done",
         "လုပ်ငန်း ပြီးဆုံးပြီ"},
        {WorkRequestStatusApi::localizedTitle(WorkRequestStatus::closed, en),
         WorkRequestStatusApi::localizedTitle(WorkRequestStatus::closed, my), "Closed", "ပိတ်ပြီး"},
        {WorkRequestBoardStatusApi::localizedTitle(L::todo, en),
         WorkRequestBoardStatusApi::localizedTitle(L::todo, my), "To Do List", "လုပ်ရန်စာရင်း"},
        {WorkRequestBoardStatusApi::localizedTitle(L::pending, en),
         WorkRequestBoardStatusApi::localizedTitle(L::pending, my), "Pending", "ဆိုင်းငံ့ထားသည်"},
        {WorkRequestBoardStatusApi::localizedTitle(L::rejected, en),
         WorkRequestBoardStatusApi::localizedTitle(L::rejected, my), "Rejected", "ပယ်ချပြီး"},
        {WorkRequestPriorityApi::localizedTitle(WorkRequestPriority::medium, en),
         WorkRequestPriorityApi::localizedTitle(WorkRequestPriority::medium, my), "Normal", "ပုံမှန်"},
        {WorkRequestPriorityApi::localizedTitle(WorkRequestPriority::high, en),
         WorkRequestPriorityApi::localizedTitle(WorkRequestPriority::high, my), "High", "မြင့်"},
        {RequestTicketPriorityChoiceApi::localizedTitle(RequestTicketPriority::scheduled, en),
         RequestTicketPriorityChoiceApi::localizedTitle(RequestTicketPriority::scheduled, my),
         "Scheduled", "အချိန်သတ်မှတ်ထားသည်"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.english, QLatin1String(row.expectedEnglish));
        // The Myanmar literals are UTF-8 with several bytes per character; read as Latin-1, each
        // byte would become a character of its own.
        EXPECT_EQ(row.myanmar, QString::fromUtf8(row.expectedMyanmar));
    }
    // Every value has a title of its own in both languages.
    for (const AppLocalizations* texts :
         {static_cast<const AppLocalizations*>(&en), static_cast<const AppLocalizations*>(&my)}) {
        // Collected afresh for each language, so a title is compared only with others of the same
        // language.
        QStringList statuses;
        for (const WorkRequestStatus status : WorkRequestStatusApi::values) {
            statuses.append(WorkRequestStatusApi::localizedTitle(status, *texts));
        }
        QStringList distinct = statuses;
        distinct.removeDuplicates();
        // Eight titles must remain once duplicates are gone; if two of eight statuses shared a
        // title, 7 would be left. The number is written out, so adding a status means changing it
        // here as well.
        EXPECT_EQ(distinct.size(), 8);
        // Needed beside the count, because a single empty title is still distinct from the others
        // and would pass it.
        for (const QString& title : statuses) {
            EXPECT_FALSE(title.isEmpty());
        }
    }
    // A ticket without a priority shows "Normal".
    EXPECT_EQ(WorkRequestPriorityApi::localizedTitle(WorkRequest().priority, en), "Normal");
}

// Reads 0xAARRGGBB including the alpha byte, which the QColor constructor taking a QRgb ignores.
// The FF in front of the values is what makes them opaque.
QColor argb(QRgb value) {
    return QColor::fromRgba(value);
}

// The strong colour at 31/255 (12 %) laid over an opaque ground, each channel truncated.
QColor washOver(QRgb strong, const QColor& ground) {
    // The weights 31 and 224 add up to 255, so equal inputs give the same value back. For a strong
    // red of 198 over a ground of 16 this is (6138 + 3584) / 255 = 38; a strong 13 over 16 gives
    // 3987 / 255 = 15, where rounding would give 16. The comparisons below are exact, so a
    // difference of one step fails.
    const auto mix = [](int over, int under) { return (over * 31 + under * 224) / 255; };
    return QColor(mix(qRed(strong), ground.red()), mix(qGreen(strong), ground.green()),
                  mix(qBlue(strong), ground.blue()));
}

TEST(RequestTicketColors, InkAndWashPerLaneAndTheme) {
    const AppThemeData light = AppTheme::lightTheme();
    const AppThemeData dark = AppTheme::darkTheme();
    // Fatal, since every expectation below assumes that the two themes really differ in
    // brightness.
    ASSERT_FALSE(light.colorScheme.isDark());
    ASSERT_TRUE(dark.colorScheme.isDark());
    struct Row {
        L lane;
        QColor lightInk;
        QColor darkInk;
        QRgb lightWash;
        QRgb strong;
    } const rows[] = {
        {L::pending, light.colorScheme.onSurface, dark.colorScheme.onSurface, 0xFFF4F4F6,
         0xFF8A8A8A},
        {L::todo, argb(0xFF1D2AA6), dark.colorScheme.onSurface, 0xFFFAFAFF, 0xFF1D2AA6},
        {L::ongoing, argb(0xFFFF9800), argb(0xFFFBBF24), 0xFFFFFCF3, 0xFFD97706},
        {L::completed, argb(0xFF4CAF50), argb(0xFF34D399), 0xFFF3FBF6, 0xFF10B981},
        {L::rejected, light.colorScheme.error, dark.colorScheme.error, 0xFFFDF3F3, 0xFFC60D0D},
    };
    // The dark washes lie on this container colour, not on the plain surface, as long as the
    // scheme has one.
    const QColor darkGround = dark.colorScheme.surfaceContainerHigh();
    for (const Row& row : rows) {
        SCOPED_TRACE(request_ticket_enums::toString(row.lane).toStdString());
        EXPECT_EQ(ticketColumnInk(light, row.lane), row.lightInk);
        EXPECT_EQ(ticketColumnInk(dark, row.lane), row.darkInk);
        // The wash function takes the lane first and the theme second, the reverse of the ink
        // function above.
        EXPECT_EQ(ticketColumnWash(row.lane, light), argb(row.lightWash));
        EXPECT_EQ(ticketColumnWash(row.lane, dark), washOver(row.strong, darkGround));
        // Confirms that the lookup returned the entry of the lane asked for, not a neighbour's or
        // a fallback.
        EXPECT_EQ(workRequestLaneColors(row.lane).lane, row.lane);
        EXPECT_EQ(workRequestLaneColors(row.lane).strong, row.strong);
    }
    // Without a lane the ink is the ordinary text colour of the theme.
    EXPECT_EQ(ticketColumnInk(light, std::nullopt), light.colorScheme.onSurface);
    EXPECT_EQ(ticketColumnInk(dark, std::nullopt), dark.colorScheme.onSurface);
    // The dark rejected lane is computed, never the light wash.
    EXPECT_NE(ticketColumnWash(L::rejected, dark), argb(0xFFFDF3F3));
    // A scheme without a high surface container lays the wash over its surface.
    AppThemeData bare = dark;
    // Works on a copy, so `dark` keeps its container colour. Replacing the surface with a known
    // grey makes the result distinguishable: the rejected lane over 0x101010 comes to (38, 15,
    // 15).
    bare.colorScheme.surfaceContainerHighRole.reset();
    bare.colorScheme.surface = argb(0xFF101010);
    EXPECT_EQ(ticketColumnWash(L::rejected, bare), washOver(0xFFC60D0D, argb(0xFF101010)));
}

TEST(RequestTicketColors, StatusSideLabelsByStatusThenLaneAndInksByLane) {
    const AppThemeData light = AppTheme::lightTheme();
    const AppLocalizationsEn en;
    // The base change for the table: its from side has a status and a lane, its to side only a
    // lane.
    RecordStatusChange change;
    change.from = QStringLiteral("approved");
    change.fromBoardStatus = L::completed;
    change.to = std::nullopt;
    change.toBoardStatus = L::ongoing;
    // Each row owns a copy of the change, and `isFrom` picks the side that is looked at. The label
    // comes from the status if there is one, otherwise from the lane, and from a dash if both are
    // missing. The ink depends on the lane alone.
    struct Row {
        const char* name;
        RecordStatusChange change;
        bool isFrom;
        const char* label;
        QColor ink;
    } rows[] = {
        {"status and lane", change, true, "Approved", argb(0xFF4CAF50)},
        {"lane only", change, false, "Ongoing", argb(0xFFFF9800)},
        {"neither", RecordStatusChange(), true, "—", light.colorScheme.onSurface},
        {"an unknown status reads in review", change, true, "In Review", argb(0xFF4CAF50)},
        {"status without a lane", change, false, "Task Open", light.colorScheme.onSurface},
    };
    // The rows are adjusted by index after the table is built, so reordering them means changing
    // these numbers. Only the copy inside the row is altered. The upper-case text is no known
    // status and reads as in review, while the completed lane still gives the ink.
    rows[3].change.from = QStringLiteral("APPROVED");
    rows[4].change.to = QStringLiteral("task_open");
    // With the lane gone the status alone still gives the label "Task Open", but the ink falls
    // back to onSurface.
    rows[4].change.toBoardStatus.reset();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TicketStatusSide side = ticketStatusSide(light, en, row.change, row.isFrom);
        // Read as UTF-8 because the dash expected for an empty side is not a Latin-1 character.
        EXPECT_EQ(side.label, QString::fromUtf8(row.label));
        EXPECT_EQ(side.ink, row.ink);
    }
}

} // namespace
