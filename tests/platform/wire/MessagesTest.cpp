/*
 * Round-trips the wire messages through their encoders and decoders. Requests decode into a
 * variant of LoginRequest or CallRequest. Login and call replies keep every field across encoding.
 * A refusal reason rides negated in the login reply's last element, where an acceptance puts its
 * idle time. Requests of any other shape throw EWireError.
 */
#include "platform/wire/Messages.h"

#include "platform/core/CodePage.h"
#include "platform/wire/VariantCodec.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::wire;
using platform::Variant;

TEST(WireMessages, LoginAndItsAnswerRoundTrip) {
    const Request decoded =
        DecodeRequest(EncodeRequest(LoginRequest{"QV", "秘密 pass", "VERAR01I.Class1"}), {});
    // std::get throws if the decoded request is a different alternative, so this also checks the
    // kind.
    const auto& login = std::get<LoginRequest>(decoded);
    EXPECT_EQ(login.user, "QV");
    // Non-ASCII text in the password survives the round trip.
    EXPECT_EQ(login.password, "秘密 pass");
    EXPECT_EQ(login.serverObject, "VERAR01I.Class1");

    const LoginReply reply =
        DecodeLoginReply(EncodeLoginReply({false, "wrong user or password", "i-1", 900}));
    EXPECT_FALSE(reply.accepted);
    EXPECT_EQ(reply.message, "wrong user or password");
    EXPECT_EQ(reply.serverInstance, "i-1");
    EXPECT_EQ(reply.idleSeconds, 900);
}

// A refused login carries its reason in the answer's last element, negated; an accepted one its idle
// time. Answers of daemons that give no reason, and reasons this reader does not know, keep the text.
TEST(WireMessages, ARefusedLoginSaysWhyByCodeAndInText) {
    struct Case {
        const char* name;
        Variant sent;  // the answer as a daemon writes it
        bool accepted;
        LoginRefusal reason;
        int idleSeconds;
    };
    // The last element's sign decides its meaning. A value of 900 or 1800 is idle time with no
    // reason, while -4 reads as TryLater with 0 idle seconds.
    const Case cases[] = {
        {"accepted", Variant::ArrayOf({true, u"", u"i-1", 900}), true, LoginRefusal::None, 900},
        {"throttled", Variant::ArrayOf({false, u"try again later", u"i-1", -4}), false,
         LoginRefusal::TryLater, 0},
        {"from a daemon without codes", Variant::ArrayOf({false, u"wrong user or password", u"i-1", 1800}),
         false, LoginRefusal::None, 1800},
        {"a code of a later daemon", Variant::ArrayOf({false, u"rest", u"i-1", -77}), false,
         static_cast<LoginRefusal>(77), 0},
    };
    for (const Case& c : cases) {
        const LoginReply reply = DecodeLoginReply(EncodeVariant(c.sent));
        EXPECT_EQ(reply.accepted, c.accepted) << c.name;
        EXPECT_EQ(reply.reason, c.reason) << c.name;
        EXPECT_EQ(reply.idleSeconds, c.idleSeconds) << c.name;
        // The text in element 1 is kept as the message in every case, refused or not.
        EXPECT_EQ(reply.message, platform::WideToUtf8(c.sent[1].AsWideString())) << c.name;
    }
    for (const LoginRefusal reason : {LoginRefusal::WrongPassword, LoginRefusal::UnknownObject}) {
        LoginReply refused;
        refused.message = "no";
        refused.idleSeconds = 1800;
        refused.reason = reason;
        const LoginReply back = DecodeLoginReply(EncodeLoginReply(refused));
        EXPECT_EQ(back.reason, reason);
        EXPECT_EQ(back.message, "no");
        // Four elements, as readers older than the codes insist on.
        EXPECT_EQ(DecodeVariant(EncodeLoginReply(refused)).ArrayItems().size(), 4u);
    }
}

TEST(WireMessages, CallsCarryArgumentsAndAnswersWhatWasWrittenBack) {
    const Request decoded = DecodeRequest(
        EncodeRequest(CallRequest{CallKind::Invoke, "AS_GetRecords", {u"pvdMain", 40, 0, 3}}), {});
    const auto& call = std::get<CallRequest>(decoded);
    EXPECT_EQ(call.kind, CallKind::Invoke);
    EXPECT_EQ(call.member, "AS_GetRecords");
    ASSERT_EQ(call.arguments.size(), 4u);
    EXPECT_EQ(call.arguments[1].AsInteger(), 40);

    CallReply answer;
    answer.result = Variant::ArrayOf({u"packet"});
    // Each written-back entry pairs an index with its new value.
    answer.writtenBack = {{2, 40}};
    const CallReply back = DecodeCallReply(EncodeCallReply(answer));
    // A CallReply left at its defaults decodes as succeeded.
    ASSERT_TRUE(back.succeeded);
    ASSERT_EQ(back.writtenBack.size(), 1u);
    EXPECT_EQ(back.writtenBack[0].first, 2);
    EXPECT_EQ(back.writtenBack[0].second.AsInteger(), 40);

    CallReply failure;
    failure.succeeded = false;
    failure.errorClass = "ERequestRefused";
    failure.errorMessage = "not connected";
    failure.errorCode = 7;
    const CallReply refused = DecodeCallReply(EncodeCallReply(failure));
    EXPECT_FALSE(refused.succeeded);
    EXPECT_EQ(refused.errorClass, "ERequestRefused");
    EXPECT_EQ(refused.errorMessage, "not connected");
    EXPECT_EQ(refused.errorCode, 7);
}

TEST(WireMessages, RefusesRequestsOfOtherShapes) {
    // The first array element selects the request kind; each case breaks the shape in one way,
    // down to a member sent as a narrow string instead of a wide one.
    const std::vector<std::pair<std::string, Variant>> cases = {
        {"no array", Variant(1)},
        {"empty", Variant::ArrayOf({})},
        {"unknown kind", Variant::ArrayOf({9, u"x", Variant::ArrayOf({})})},
        {"login without password", Variant::ArrayOf({1, u"QV", u"VERAR01I.Class1"})},
        {"login with a number as user", Variant::ArrayOf({1, 5, u"pw", u"VERAR01I.Class1"})},
        {"call without arguments", Variant::ArrayOf({2, u"Connect"})},
        {"arguments not a list", Variant::ArrayOf({2, u"Connect", 5})},
        {"put without value", Variant::ArrayOf({4, u"Prop", Variant::ArrayOf({})})},
        {"ansi member", Variant::ArrayOf({2, std::string("Connect"), Variant::ArrayOf({})})},
    };
    for (const auto& [name, message] : cases)
        EXPECT_THROW(DecodeRequest(EncodeVariant(message), {}), EWireError) << name;
}

}  // namespace
