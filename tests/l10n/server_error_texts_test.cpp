/*
 * Checks how server message keys and error objects become user-facing text in English and Myanmar.
 * A key goes through resolve_api_error, which tries worded patterns and table entries before the
 * denial fallback and the plain replacement of underscores. An error object goes through
 * resolve_error, which takes the message code out of an ApiMessageException and uses a fallback
 * for anything else. Several expectations compare two resolver results, so they pin that texts
 * agree without repeating the wording.
 */
#include "core/types/api_message_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QString myanmarOf(const char* key) {
    return AppLocalizationsExt::resolve_api_error(AppLocalizationsMy(), QString::fromUtf8(key));
}

TEST(ServerErrorTextsTest, ResolvesMessagesByTheKeyRules) {
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    struct Case {
        const char* message;
        const char* english;
        // Null: the Myanmar text must differ from the English one.
        const char* myanmar;
    };
    // Two near neighbours show the order of the rules: "permission_denied_for_view_roles" has its
    // own table text, while "permission_denied_for_delete_contact" has none and drops to the
    // general denial. Lookup is exact: "Permission_Denied" differs in case and " invalid_otp" by a
    // space, so both only get their underscores replaced. In "does_not_support_a_for_b_for_c", the
    // part after the prefix is cut at the last "_for_", giving "a_for_b" and "c".
    const Case cases[] = {
        // Worded around the two parts, which keep their underscores; the last "_for_" splits.
        {"does_not_support_video_call_for_guest", "Does not support video_call for guest",
         "video_call ကို guest အတွက် မပံ့ပိုးပါ"},
        {"does_not_support_a_for_b_for_c", "Does not support a_for_b for c",
         "a_for_b ကို c အတွက် မပံ့ပိုးပါ"},
        // Table keys, the denial-shaped ones included.
        {"permission_denied_for_view_roles", "You don't have permission to view roles", nullptr},
        {"forbidden", "You are not authorized to access this", nullptr},
        {"otp_rate_limit_3_minutes", "Please wait 3 minutes before requesting another OTP",
         nullptr},
        {"screen_share_failed",
         "Screen sharing couldn't start. Allow screen sharing when your desktop asks, then try "
         "again.",
         "ဖန်သားပြင် မျှဝေခြင်းကို စတင်၍ မရပါ။ ကွန်ပျူတာက ခွင့်ပြုချက် တောင်းသောအခါ ဖန်သားပြင် မျှဝေခြင်းကို ခွင့်ပြုပြီး "
         "ထပ်မံကြိုးစားပါ။"},
        // Unknown denials.
        {"permission_denied_for_delete_contact", "Permission denied", nullptr},
        {"unauthorized_whatever", "Permission denied", nullptr},
        // Anything else reads with spaces; sentences pass unchanged.
        {"Permission_Denied", "Permission Denied", "Permission Denied"},
        {"some_new_error", "some new error", "some new error"},
        {"Please check your internet connection.", "Please check your internet connection.",
         "Please check your internet connection."},
        {"", "", ""},
        {" invalid_otp", " invalid otp", " invalid otp"},
    };
    for (const Case& c : cases) {
        // Names the key in a failure message, as all rows share the same assertions.
        SCOPED_TRACE(c.message);
        const QString message = QString::fromUtf8(c.message);
        const QString english = AppLocalizationsExt::resolve_api_error(en, message);
        const QString myanmar = AppLocalizationsExt::resolve_api_error(my, message);
        EXPECT_EQ(english, QString::fromUtf8(c.english));
        if (c.myanmar) {
            EXPECT_EQ(myanmar, QString::fromUtf8(c.myanmar));
        } else {
            // Being different proves the key did not fall back to English; an empty text would
            // differ too, hence the second check.
            EXPECT_NE(myanmar, english);
            EXPECT_FALSE(myanmar.isEmpty());
        }
    }
    // Keys that share a text, and the denial fallback that equals permission_denied.
    EXPECT_EQ(myanmarOf("pending_not_found"), myanmarOf("pending_invitation_not_found"));
    EXPECT_EQ(myanmarOf("permission_denied_for_delete_contact"), myanmarOf("permission_denied"));
    // Here the Myanmar result equals an English text: this key reads in English in both languages.
    EXPECT_EQ(
        myanmarOf("work_request_step_field_required"),
        AppLocalizationsExt::resolve_api_error(en, QStringLiteral("work_request_field_required")));
}

TEST(ServerErrorTextsTest, ResolvesErrorObjectsThroughTheirMessageCodeOrTheFallback) {
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    // Wraps the code in an exception_ptr, the form a caught error is passed around in.
    const auto apiError = [](const char* code) {
        return std::make_exception_ptr(ApiMessageException(QString::fromUtf8(code)));
    };
    const QString fallback = QStringLiteral("Could not load");

    // Whitespace around the code is trimmed here, so "  otp_verified \n" finds the entry for
    // otp_verified; resolve_api_error itself does not trim.
    EXPECT_EQ(AppLocalizationsExt::resolve_error(en, apiError("  otp_verified \n")),
              QStringLiteral("OTP verified"));
    // Blank after trimming counts as no code, and without a caller's fallback the unexpected-error
    // text stands in.
    EXPECT_EQ(AppLocalizationsExt::resolve_error(en, apiError("   ")),
              QStringLiteral("Unexpected error occurred"));
    EXPECT_EQ(AppLocalizationsExt::resolve_error(my, apiError("")), myanmarOf("unexpected_error"));
    EXPECT_EQ(AppLocalizationsExt::resolve_error(en, apiError(""), fallback), fallback);
    // Not an ApiMessageException: the fallback, even when its text is a table key.
    EXPECT_EQ(AppLocalizationsExt::resolve_error(
                  en, std::make_exception_ptr(std::runtime_error("invalid_otp")), fallback),
              fallback);
    // A thrown QString does not derive from std::exception, so a handler for that base class alone
    // would miss it.
    EXPECT_EQ(AppLocalizationsExt::resolve_error(
                  en, std::make_exception_ptr(QStringLiteral("invalid_otp")), fallback),
              fallback);
    // A null exception_ptr must be recognised before any rethrow, since rethrowing one is
    // undefined behaviour.
    EXPECT_EQ(AppLocalizationsExt::resolve_error(en, std::exception_ptr()),
              QStringLiteral("Unexpected error occurred"));
    // The reference form reads the same way.
    EXPECT_EQ(AppLocalizationsExt::resolve_error(my, ApiMessageException("invalid_otp")),
              myanmarOf("invalid_otp"));
}

} // namespace
