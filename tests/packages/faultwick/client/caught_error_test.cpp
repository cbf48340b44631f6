/*
 * Throws values of several types and checks the type name and text that CaughtError reads back
 * from the exception pointer, including thrown values that are not exceptions and a null pointer.
 */
#include "client/caught_error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace faultwick_test {
struct UploadRejected : std::runtime_error {
    UploadRejected() : std::runtime_error("file too large") {}
};
struct NotAnException {};
} // namespace faultwick_test

namespace faultwick {
namespace {

// Throws by value, so the pointer holds exactly the type Thrown. A string literal arrives as const
// char*, because an array argument decays when passed by value.
template <class Thrown> std::exception_ptr thrownPointer(Thrown value) {
    try {
        throw value;
    } catch (...) {
        return std::current_exception();
    }
}

TEST(CaughtError, TypeNameAndTextOfWhatWasThrown) {
    struct Case {
        std::exception_ptr error;
        const char* type;
        const char* text;
    };
    const Case cases[] = {
        {thrownPointer(std::runtime_error("boom")), "std::runtime_error", "boom"},
        {thrownPointer(faultwick_test::UploadRejected()), "faultwick_test::UploadRejected",
         "file too large"},
        {thrownPointer(QStringLiteral("plain text")), "QString", "plain text"},
        {thrownPointer(std::string("std text")),
         "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
         "std text"},
        {thrownPointer("literal"), "const char*", "literal"},
        {thrownPointer(42), "int", "Instance of 'int'"},
        {thrownPointer(faultwick_test::NotAnException()), "faultwick_test::NotAnException",
         "Instance of 'faultwick_test::NotAnException'"},
        {nullptr, "null", "null"},
    };
    // Exceptions and strings supply their own text. An int or a plain struct has none, so the text
    // is built from the type name, as in "Instance of 'int'".
    for (const Case& c : cases) {
        const CaughtError caught = CaughtError::from(c.error);
        EXPECT_EQ(caught.type, QString::fromLatin1(c.type));
        EXPECT_EQ(caught.text, QString::fromLatin1(c.text));
    }
}

} // namespace
} // namespace faultwick
