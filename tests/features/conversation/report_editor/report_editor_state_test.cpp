/*
 * Drives the report editor's notifier and the date-time picker's notifier directly, without
 * widgets. Both are read from a ProviderContainer, and the fixture holds subscriptions so that
 * their state lasts through a test. Draft storage is overridden with a service writing to
 * preferences in a test directory, which lets the draft test look at the stored keys. The tests
 * call setters in sequence and compare the resulting state, so several of them depend on what the
 * calls before have left behind.
 */
#include "features/conversation/data/services/sub_report_draft_persistence_service.h"
#include "features/conversation/presentation/report/providers/report_date_time_picker_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/report/providers/sub_report_side_sheet_notifier.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "test_dirs.h"
#include "utils/shared_pref_utils.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Whole-day moments: no time is set, which is a different value from the same day at 00:00.
const ReportMoment kMar10{QDate(2026, 3, 10), std::nullopt};
const ReportMoment kMar11{QDate(2026, 3, 11), std::nullopt};

ReportMoment at(int day, int hour, int minute) {
    return ReportMoment{QDate(2026, 3, day), QTime(hour, minute)};
}

class ReportEditorStateTest : public ::testing::Test {
protected:
    // Members are initialized in declaration order, so dirs and prefs must stay declared before
    // container, whose override uses prefs.
    ReportEditorStateTest()
        : prefs(std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"))),
          container({subReportDraftPersistenceServiceProvider.overrideWithValue(
              std::make_shared<SubReportDraftPersistenceService>(prefs))}) {
        // EXPECT and not ASSERT, because an ASSERT returns from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(runTask(prefs->init(), 10000));
    }

    // The first call subscribes and the subscription is held for the rest of the test. There is
    // one slot, so a second slug used in the same test would be read without a subscription.
    SubReportSideSheetNotifier& editor(const QString& slug = QStringLiteral("chat-1")) {
        if (!keep) {
            keep.emplace(container.listen(subReportSideSheetProvider(slug), [] {}));
        }
        return container.read(subReportSideSheetProvider(slug));
    }

    // Several pickers can be in use at once, so every call stores a further subscription. Equal
    // arguments lead to the same notifier and its current state.
    ReportDateTimePickerNotifier& picker(const ReportDateTimePickerArgs& args) {
        pickerKeep.emplace_back(container.listen(reportDateTimePickerProvider(args), [] {}));
        return container.read(reportDateTimePickerProvider(args));
    }

    // The subscriptions are declared after the container and are therefore destroyed before it.
    TestDirs dirs;
    std::shared_ptr<SharedPrefUtils> prefs;
    ProviderContainer container;
    std::optional<ProviderSubscription> keep;
    std::vector<ProviderSubscription> pickerKeep;
};

} // namespace

TEST_F(ReportEditorStateTest, FromAfterToClearsToAndToIsNotChecked) {
    struct Case {
        const char* name;
        std::optional<ReportMoment> to;
        ReportMoment from;
        std::optional<ReportMoment> toAfter;
    };
    // A To without a time covers its whole day: From at 18:00 on 10 March keeps To on 10 March,
    // while From on 11 March clears it. When both have times on one day they are compared, so From
    // 10:00 drops To 09:00.
    const std::vector<Case> cases = {
        {"From a day after a whole-day To", kMar10, kMar11, std::nullopt},
        {"From a day after a To with time", at(10, 23, 0), kMar11, std::nullopt},
        {"From on the same day as a whole-day To", kMar10, at(10, 18, 0), kMar10},
        {"From 10:00, To 09:00 the same day", at(10, 9, 0), at(10, 10, 0), std::nullopt},
        {"From before To", at(11, 9, 0), at(10, 10, 0), at(11, 9, 0)},
    };
    SubReportSideSheetNotifier& n = editor();
    for (const Case& c : cases) {
        // The notifier is shared by the cases; removing From first keeps the previous case's value
        // out of this one.
        n.setReportFrom(std::nullopt);
        n.setReportTo(c.to);
        n.setReportFrom(c.from);
        EXPECT_EQ(n.state().reportFrom, c.from) << c.name;
        EXPECT_EQ(n.state().reportTo, c.toAfter) << c.name;
    }
    n.setReportFrom(kMar11);
    n.setReportTo(kMar10);
    EXPECT_EQ(n.state().reportTo, kMar10) << "a To before From is the picker's concern";
    // Removing From leaves To as it is, even after the two were in the wrong order.
    n.setReportFrom(std::nullopt);
    EXPECT_EQ(n.state().reportFrom, std::nullopt);
    EXPECT_EQ(n.state().reportTo, kMar10);
}

TEST_F(ReportEditorStateTest, SeedingCopyWithAndDerivedValues) {
    SubReportSideSheetNotifier& n = editor();
    // A null argument in seeding means "leave this end alone", unlike the setters, where null
    // clears the end.
    n.seedReportRange(kMar10, std::nullopt);
    n.seedReportRange(std::nullopt, kMar11);
    EXPECT_EQ(n.state().reportFrom, kMar10) << "seeding only To keeps From";
    EXPECT_EQ(n.state().seededReportFrom, kMar10);
    EXPECT_EQ(n.state().seededReportTo, kMar11);
    // Changes are measured against the seeded moments, and both ends still equal them.
    EXPECT_FALSE(n.state().hasReportDateChanges());
    n.setReportTo(at(11, 0, 0));
    EXPECT_TRUE(n.state().hasReportDateChanges()) << "a whole day is not the same day at 00:00";

    // An empty field in copyWith keeps the old value, so removing a moment takes a separate clear
    // flag.
    const SubReportSideSheetState s =
        n.state().copyWith({.scheduledAt = QDateTime(QDate(2026, 3, 12), QTime(8, 0)),
                            .reportFrom = kMar11,
                            .clearReportFrom = true});
    EXPECT_EQ(s.reportFrom, std::nullopt) << "the clear flag wins over a given moment";
    EXPECT_TRUE(s.scheduledAt.has_value());
    EXPECT_EQ(s.copyWith({}).scheduledAt, s.scheduledAt);

    // Saving and sending each make the state busy; the replaced-content mark has to survive both.
    n.markContentReplaced();
    n.startSavingDraft();
    EXPECT_TRUE(n.state().isBusy());
    n.stopSaving();
    n.startSending();
    EXPECT_TRUE(n.state().isBusy());
    n.stopSending();
    EXPECT_FALSE(n.state().isBusy());
    EXPECT_TRUE(n.state().contentReplacedInEditMode);
}

TEST_F(ReportEditorStateTest, FileListOperations) {
    SubReportSideSheetNotifier& n = editor();
    const auto file = [](const QString& id, FileType type) {
        UploadedFile f;
        f.id = id;
        f.filePath = "/tmp/" + id;
        f.type = type;
        return f;
    };
    n.addFile(file("1", FileType::image));
    n.addFile(file("2", FileType::document));
    n.addFile(file("3", FileType::image));
    UploadedFile uploaded;
    uploaded.id = "up-2";
    uploaded.uploadUrl = "https://files.example/up-2";
    n.updateFileProgress("2", 0.5);
    // The response completes the entry: progress goes from 0.5 to 1.0, and the server id is put in
    // the map under the local one, "2" to "up-2".
    n.applyFileApiResponse("2", uploaded);
    // No file has this id, for instance because it was removed during its upload. The response
    // must then add neither a file nor a mapping.
    n.applyFileApiResponse("gone", uploaded);
    n.updateFileStatus("3", UploadStatus::failed, QStringLiteral("boom"));
    const UploadedFile& second = n.state().selectedFiles.at(1);
    EXPECT_EQ(second.id, "2") << "keeps its local id";
    EXPECT_EQ(second.uploadStatus, UploadStatus::completed);
    EXPECT_EQ(second.uploadProgress, 1.0);
    EXPECT_EQ(second.uploadUrl, uploaded.uploadUrl);
    EXPECT_EQ(n.state().uploadedFileIds, (QMap<QString, QString>{{"2", "up-2"}}));
    EXPECT_EQ(n.state().selectedFiles.at(2).errorMessage, QString("boom"));

    // Files 1 and 3 go, the failed one included, and the document stays.
    n.removeImageFiles();
    ASSERT_EQ(n.state().selectedFiles.size(), 1);
    // An index past the end is ignored; the list has one entry here.
    n.removeFileAt(5);
    n.removeFileAt(0);
    EXPECT_TRUE(n.state().selectedFiles.isEmpty());
    EXPECT_EQ(n.state().uploadedFileIds.size(), 1) << "a stale mapping is never sent";

    // An attachment that is already on the server has no local path, and its id is mapped to
    // itself.
    UploadedFile existing = file("att-9", FileType::other);
    existing.filePath.clear();
    n.addInitialAttachment(existing);
    EXPECT_EQ(n.state().uploadedFileIds.value("att-9"), "att-9");
    EXPECT_TRUE(n.state().initialAttachmentIds.contains("att-9"));
}

TEST_F(ReportEditorStateTest, LocalDraftBodyAndFilesAreClearedTogether) {
    SubReportSideSheetNotifier& n = editor();
    n.persistDraftBody(QStringLiteral("[{\"insert\":\"hi\\n\"}]"));
    UploadedFile f;
    f.id = "1";
    f.filePath = dirs.filePath("prefs.json");
    n.addFile(f);
    // True suppresses the write, so the key is still absent; the call with false then stores the
    // list.
    n.persistDraftFiles(true);
    EXPECT_FALSE(prefs->containsKey("sub_report_draft_files_chat-1")) << "skipped";
    n.persistDraftFiles(false);
    EXPECT_EQ(n.loadDraftBody(), QString("[{\"insert\":\"hi\\n\"}]"));
    EXPECT_TRUE(prefs->containsKey("sub_report_draft_files_chat-1"));
    n.clearPersistedDraft();
    // A missing body is nullopt and not an empty string.
    EXPECT_EQ(n.loadDraftBody(), std::nullopt);
    EXPECT_FALSE(prefs->containsKey("sub_report_draft_files_chat-1"));
}

TEST_F(ReportEditorStateTest, PickerBoundAndConfirm) {
    const ReportMoment bound = at(10, 14, 0);
    ReportDateTimePickerNotifier& p = picker({std::nullopt, bound});
    EXPECT_EQ(p.state().visibleMonth, QDate(2026, 3, 1)) << "opens on the bound's month";
    EXPECT_FALSE(p.state().canConfirm());
    p.pickDate(QDate(2026, 3, 9));
    EXPECT_EQ(p.state().date, std::nullopt) << "a day before the bound is ignored";
    // The time is accepted before there is a day and kept, although it cannot be confirmed alone.
    p.pickTime(QTime(13, 59));
    EXPECT_FALSE(p.state().canConfirm()) << "a time alone cannot be confirmed";
    p.pickDate(QDate(2026, 3, 10));
    struct Case {
        std::optional<QTime> time;
        bool canConfirm;
    };
    // The bound itself is allowed: on 10 March 13:59 is refused and 14:00 accepted.
    for (const Case& c : std::vector<Case>{{QTime(13, 59), false}, {QTime(14, 0), true}}) {
        p.pickTime(*c.time);
        EXPECT_EQ(p.state().canConfirm(), c.canConfirm) << c.time->toString().toStdString();
    }
    ReportDateTimePickerNotifier& wholeDay = picker({std::nullopt, bound});
    EXPECT_EQ(&wholeDay, &p) << "one instance per key";
    // The bound has no time here, so the day counts from 00:00. The initial moment equals the
    // bound and can be confirmed at once.
    ReportDateTimePickerNotifier& dayBound = picker({kMar10, kMar10});
    EXPECT_TRUE(dayBound.state().canConfirm());
    dayBound.pickTime(QTime(0, 0));
    EXPECT_TRUE(dayBound.state().canConfirm()) << "a whole-day bound allows any time that day";
    EXPECT_FALSE(dayBound.state().isDayEnabled(QDate(2026, 3, 9)));
    EXPECT_TRUE(dayBound.state().isDayEnabled(QDate(2026, 3, 10)));
}

TEST_F(ReportEditorStateTest, PickerNavigationStaysWithinItsYears) {
    struct Case {
        const char* name;
        QDate start;
        std::function<void(ReportDateTimePickerNotifier&)> step;
        QDate shown;
    };
    // The shown month runs from January 1920 to December 2101, and a step beyond that changes
    // nothing. It is held as the first of the month, so going from 30 April to February gives 1
    // February without a missing 30th.
    const std::vector<Case> cases = {
        {"back from January 1920", QDate(1920, 1, 5), [](auto& p) { p.previousMonth(); },
         QDate(1920, 1, 1)},
        {"on from December 2101", QDate(2101, 12, 5), [](auto& p) { p.nextMonth(); },
         QDate(2101, 12, 1)},
        {"year 2101 accepted", QDate(2026, 5, 5), [](auto& p) { p.showYear(2101); },
         QDate(2101, 5, 1)},
        {"year 1919 refused", QDate(2026, 6, 5), [](auto& p) { p.showYear(1919); },
         QDate(2026, 6, 1)},
        {"year 2102 refused", QDate(2101, 5, 5), [](auto& p) { p.nextYear(); }, QDate(2101, 5, 1)},
        {"December to January", QDate(2026, 12, 5), [](auto& p) { p.nextMonth(); },
         QDate(2027, 1, 1)},
        {"year back", QDate(2026, 3, 31), [](auto& p) { p.previousYear(); }, QDate(2025, 3, 1)},
        {"month menu", QDate(2026, 4, 30), [](auto& p) { p.showMonth(2); }, QDate(2026, 2, 1)},
    };
    for (const Case& c : cases) {
        // Each case has its own start, so its own picker.
        ReportDateTimePickerNotifier& p =
            picker({ReportMoment{c.start, std::nullopt}, std::nullopt});
        c.step(p);
        EXPECT_EQ(p.state().visibleMonth, c.shown) << c.name;
        EXPECT_EQ(p.state().date, c.start) << c.name << ": navigation keeps the picked day";
    }
    // With neither a value nor a bound, the picker opens on the current month.
    ReportDateTimePickerNotifier& none = picker({});
    const QDate today = QDate::currentDate();
    EXPECT_EQ(none.state().visibleMonth, QDate(today.year(), today.month(), 1));
    EXPECT_FALSE(none.state().canConfirm());
}
