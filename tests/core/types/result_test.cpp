/*
 * Checks Result, which holds either a Success or a Failure, and the exception type a Failure can
 * carry. The tests read a Result through `fold` and through pointers into it, and compile-time
 * checks fix which reads a temporary allows.
 */
#include "core/types/api_message_exception.h"
#include "core/types/result.h"

#include <gtest/gtest.h>

#include <utility>

TEST(Result, FoldDataAndError) {
    const Result<int> ok = Success<int>{7};
    const Result<int> failed = Failure{QStringLiteral("Something went wrong. Please try again.")};

    // The error handler comes first and the data handler second; just the one that matches runs.
    EXPECT_EQ(ok.fold([](const QString&) { return -1; }, [](int v) { return v * 2; }), 14);
    // 39 is the length of the failure message.
    EXPECT_EQ(failed.fold([](const QString& m) { return int(m.size()); }, [](int) { return -1; }),
              39);
    ASSERT_NE(ok.data(), nullptr);
    EXPECT_EQ(*ok.data(), 7);
    EXPECT_FALSE(ok.error().has_value());
    EXPECT_EQ(failed.data(), nullptr);
    EXPECT_EQ(ok.dataOr(-1), 7);
    EXPECT_EQ(failed.dataOr(-1), -1);
    EXPECT_EQ(failed.error(), QStringLiteral("Something went wrong. Please try again."));

    // With no data type the success handler takes no argument.
    const Result<> done = Success<>{};
    EXPECT_TRUE(done.fold([](const QString&) { return false; }, [] { return true; }));
}

// A temporary Result has no data to point at: `for (x : *load().data())` would read a value
// gone at the end of the statement, so it does not compile; dataOr copies and may.
template <class R> constexpr bool givesData = requires {
    std::declval<R>().data();
};
template <class R> constexpr bool givesSuccess = requires {
    std::declval<R>().success();
};
template <class R> constexpr bool givesCopy = requires {
    std::declval<R>().dataOr(0);
};
// `const Result<int>&` stands for a named Result and a plain `Result<int>` for a temporary, as
// declval makes an rvalue of it.
static_assert(givesData<const Result<int>&> && givesSuccess<const Result<int>&>);
static_assert(!givesData<Result<int>> && !givesSuccess<Result<int>>);
static_assert(givesCopy<Result<int>>);

TEST(Result, DataIsReadWhereTheResultHoldsIt) {
    const Result<QList<int>> loaded = Success<QList<int>>{{1, 2, 3}};
    ASSERT_NE(loaded.success(), nullptr);
    // Equal addresses prove that data() points into the Result and not at a copy, so the pointer
    // lives as long as `loaded`.
    EXPECT_EQ(loaded.data(), &loaded.success()->data);
    int sum = 0;
    for (const int value : *loaded.data()) {
        sum += value;
    }
    EXPECT_EQ(sum, 6);
}

TEST(Result, FailureKeepsTheExceptionBehindIt) {
    const Result<QString> failed =
        Failure{QStringLiteral("permission_denied"),
                std::make_exception_ptr(ApiMessageException(QStringLiteral("permission_denied")))};
    ASSERT_NE(failed.failure(), nullptr);
    try {
        // Rethrowing is how the concrete type behind an exception_ptr is reached again.
        std::rethrow_exception(failed.failure()->exception);
    } catch (const ApiMessageException& e) {
        EXPECT_TRUE(e.isPermissionDenied());
        EXPECT_STREQ(e.what(), "permission_denied");
    }
}

TEST(ApiMessageException, DeniedCodes) {
    struct Case {
        const char* code;
        bool denied;
    };
    // "permission_denied" and "unauthorized" also count with a suffix, "forbidden" only as the
    // whole code. Case matters, so "Forbidden" is not a denial.
    const Case cases[] = {
        {"permission_denied", true}, {"permission_denied_for_task", true},
        {"unauthorized", true},      {"unauthorized_action", true},
        {"forbidden", true},         {"Forbidden", false},
        {"forbidden_x", false},      {"Permission_denied", false},
        {"not_found", false},        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ApiMessageException::isDeniedMessage(QString::fromLatin1(c.code)), c.denied)
            << c.code;
    }
}
