/*
 * Checks the exception hierarchy through real throws and catches. Each class, thrown with message
 * "m", must be caught as Exception and report its own class name, with what() and Message()
 * agreeing. Derived classes must also be catchable as their bases, and Abort must raise EAbort
 * with a default message. Coded errors must keep their code, and an engine error must keep its
 * stack and join its messages.
 */
#include "platform/core/Exceptions.h"

#include <functional>

#include <gtest/gtest.h>

namespace platform {
namespace {

// One row of the table: the name ClassName must return, and a lambda that throws that class.
struct ClassNameCase {
    const char* expected;
    std::function<void()> raise;
};

TEST(ExceptionsTest, EveryClassReportsItsOwnNameAndMessage) {
    const ClassNameCase cases[] = {
        {"Exception", [] { throw Exception("m"); }},
        {"EAbort", [] { throw EAbort("m"); }},
        {"EConvertError", [] { throw EConvertError("m"); }},
        {"EVariantError", [] { throw EVariantError("m"); }},
        {"EVariantTypeCastError", [] { throw EVariantTypeCastError("m"); }},
        {"EOSError", [] { throw EOSError("m", 5); }},
        {"EInOutError", [] { throw EInOutError("m", 103); }},
        {"EDatabaseError", [] { throw EDatabaseError("m"); }},
        {"EDBEngineError",
         [] {
             // An engine error takes a list of code and message pairs instead of one message; with
             // a single pair, its message is that pair's text.
             throw EDBEngineError({{1, "m"}});
         }},
        {"EOleError", [] { throw EOleError("m"); }},
        {"EOleSysError", [] { throw EOleSysError("m", -1); }},
        {"EListError", [] { throw EListError("m"); }},
        {"EComponentError", [] { throw EComponentError("m"); }},
        {"EInvalidOperation", [] { throw EInvalidOperation("m"); }},
    };
    for (const ClassNameCase& c : cases) {
        // Labels any failure in this pass of the loop with the class name.
        SCOPED_TRACE(c.expected);
        try {
            c.raise();
            // A lambda that returns without throwing fails here, since the catch below would never
            // run.
            ADD_FAILURE() << "nothing raised";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.ClassName(), c.expected);
            EXPECT_EQ(e.Message(), "m");
            // what() must give the same text as Message(), so handlers that know only
            // std::exception see it too.
            EXPECT_STREQ(e.what(), "m");
        }
    }
}

TEST(ExceptionsTest, DerivedClassesAreCaughtAsTheirBases) {
    EXPECT_THROW(throw EVariantTypeCastError("m"), EVariantError);
    EXPECT_THROW(throw EOleSysError("m", 1), EOleError);
    EXPECT_THROW(throw EDBEngineError({}), EDatabaseError);
    // The root derives from std::exception, so a generic handler catches every class here.
    EXPECT_THROW(throw EConvertError("m"), std::exception);
}

TEST(ExceptionsTest, AbortRaisesTheSilentAbortWithItsDefaultMessage) {
    try {
        Abort();
    } catch (const EAbort& e) {
        EXPECT_EQ(e.Message(), "Operation aborted");
        return;
    }
    // Reached only when Abort returns normally.
    FAIL() << "Abort did not raise EAbort";
}

TEST(ExceptionsTest, CodedErrorsKeepTheirCode) {
    EXPECT_EQ(EOSError("m", 5).ErrorCode(), 5);
    EXPECT_EQ(EInOutError("m", 103).ErrorCode(), 103);
    // A code with the top bit set is negative once cast to int and must come back unchanged.
    EXPECT_EQ(EOleSysError("m", static_cast<int>(0x800401F3u)).ErrorCode(), static_cast<int>(0x800401F3u));
}

TEST(ExceptionsTest, EngineErrorKeepsTheStackAndJoinsTheMessages) {
    const EDBEngineError error({{9729, "Key violation."}, {0, "Table: CMSMR"}});
    ASSERT_EQ(error.Errors().size(), 2u);
    EXPECT_EQ(error.Errors()[0].code, 9729);
    EXPECT_EQ(error.Errors()[1].message, "Table: CMSMR");
    // The messages join in stack order, with a bare newline between them and none at the end.
    EXPECT_EQ(error.Message(), "Key violation.\nTable: CMSMR");
}

TEST(ExceptionsTest, SetMessageChangesWhat) {
    EConvertError error("old");
    // what() must follow the new text exactly, percent sign included.
    error.SetMessage("new 100%");
    EXPECT_STREQ(error.what(), "new 100%");
}

}  // namespace
}  // namespace platform
