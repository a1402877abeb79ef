/*
 * Checks how Variant chooses a type at construction, which argument types it refuses at compile
 * time, range limits on unsigned input, handling of null text pointers, the kind queries, the type
 * names used in messages, and assignment. TypeCase pairs a constructed value with the VarType it
 * must report.
 */
#include "platform/core/Variant.h"

#include <type_traits>

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"

namespace platform {
namespace {

// Pointers must not turn into booleans, and a character is neither clearly text nor a number.
static_assert(!std::is_constructible_v<Variant, int*>);
// Refusing these at compile time stops a pointer from becoming a Variant through the implicit
// conversion of pointers to bool.
static_assert(!std::is_constructible_v<Variant, const void*>);
static_assert(!std::is_constructible_v<Variant, std::nullptr_t>);
static_assert(!std::is_constructible_v<Variant, char>);
// A char array or char pointer is accepted as text, unlike a single char.
static_assert(std::is_constructible_v<Variant, char*>);

struct TypeCase {
    const char* name;
    Variant value;
    VarType expected;
};

TEST(VariantTest, ConstructionPicksTheType) {
    char buffer[] = "text";
    // 16-bit integers widen to varInteger, while uint32_t and size_t go to varInt64 because their
    // values can exceed int32. float is stored as varDouble, and a null DispatchPtr gives Empty.
    // The other OLE types come only from the From* factories.
    const TypeCase cases[] = {
        {"default", Variant(), varEmpty},
        {"Null", Variant::Null(), varNull},
        {"bool", true, varBoolean},
        {"int", 5, varInteger},
        {"int16_t", int16_t{5}, varInteger},
        {"uint16_t", uint16_t{5}, varInteger},
        {"long long", 5LL, varInt64},
        {"int64_t", int64_t{5}, varInt64},
        {"uint32_t", 5u, varInt64},
        {"size_t", size_t{5}, varInt64},
        {"double", 1.5, varDouble},
        {"float", 1.5f, varDouble},
        {"literal", "x", varString},
        {"char buffer", buffer, varString},
        {"std::string", std::string("x"), varString},
        {"string_view", std::string_view("x"), varString},
        {"wide literal", u"x", varOleStr},
        {"std::u16string", std::u16string(u"x"), varOleStr},
        {"Currency", Currency{15000}, varCurrency},
        {"null object", DispatchPtr(), varEmpty},
        {"FromDate", Variant::FromDate(38000), varDate},
        {"FromSmallint", Variant::FromSmallint(5), varSmallint},
        {"FromShortInt", Variant::FromShortInt(5), varShortInt},
        {"FromByte", Variant::FromByte(5), varByte},
        {"FromWord", Variant::FromWord(5), varWord},
        {"FromLongWord", Variant::FromLongWord(5), varLongWord},
        {"FromSingle", Variant::FromSingle(1.5f), varSingle},
    };
    for (const TypeCase& c : cases) EXPECT_EQ(c.value.Type(), c.expected) << c.name;
}

TEST(VariantTest, UnsignedValueBeyondInt64Raises) {
    EXPECT_EQ(Variant(uint64_t{INT64_MAX}).AsInt64(), INT64_MAX);
    // A uint64_t above INT64_MAX throws during construction, because varInt64 cannot hold it.
    EXPECT_THROW(Variant(uint64_t{INT64_MAX} + 1), EVariantError);
}

TEST(VariantTest, NullTextPointersAreEmptyTexts) {
    EXPECT_EQ(Variant(static_cast<const char*>(nullptr)).AsString(), "");
    EXPECT_EQ(Variant(static_cast<const char16_t*>(nullptr)).AsWideString(), u"");
}

TEST(VariantTest, KindQueriesFollowTheOleGrouping) {
    EXPECT_TRUE(Variant(true).IsOrdinal());
    EXPECT_TRUE(Variant(Currency{1}).IsFloat());
    // A date and numeric text are both outside the numeric kinds, while Boolean counts as ordinal
    // and Currency counts as float.
    EXPECT_FALSE(Variant::FromDate(1).IsNumeric());
    EXPECT_FALSE(Variant("1").IsNumeric());
    EXPECT_TRUE(Variant(u"x").IsString());
    EXPECT_TRUE(Variant::Null().IsEmptyOrNull());
    EXPECT_FALSE(Variant(0).IsEmptyOrNull());
}

TEST(VariantTest, TypeNamesForMessages) {
    EXPECT_EQ(VarTypeAsText(varOleStr), "OleStr");
    EXPECT_EQ(VarTypeAsText(varString), "String");
    EXPECT_EQ(VarTypeAsText(static_cast<VarType>(varVariant | varArray)), "Array Variant");
}

TEST(VariantTest, AssignmentReplacesValueAndType) {
    Variant v = "text";
    // Assignment replaces the type along with the value, so text becomes varInteger.
    v = 5;
    EXPECT_EQ(v.Type(), varInteger);
    v = Variant::Null();
    EXPECT_TRUE(v.IsNull());
}

}  // namespace
}  // namespace platform
