#pragma once
// The OLE-style variant that carries every value between the framework, its datasets, automation
// objects and the application server: empty, null, booleans, integers, floats, currency, dates,
// ANSI and wide text, automation objects and arrays of any rank with arbitrary bounds.
//
// Variants are values. Arrays sit behind a shared pointer and are copied on the first write, so
// passing a packet of thousands of rows around costs a reference count.

#include <compare>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/DateTime.h"

namespace platform {

using AnsiString = std::string;
using WideString = std::u16string;

/// Type codes; an array reports its element type or'ed with varArray.
enum VarType : uint16_t {
    varEmpty = 0,
    varNull = 1,
    varSmallint = 2,
    varInteger = 3,
    varSingle = 4,
    varDouble = 5,
    varCurrency = 6,
    varDate = 7,
    varOleStr = 8,
    varDispatch = 9,
    varError = 10,
    varBoolean = 11,
    varVariant = 12,
    varShortInt = 16,
    varByte = 17,
    varWord = 18,
    varLongWord = 19,
    varInt64 = 20,
    varString = 0x100,
    varTypeMask = 0x0FFF,
    varArray = 0x2000,
};

/// The name error messages give a type: "Integer", "OleStr", "Array Variant".
std::string VarTypeAsText(VarType type);

/// A fixed-point amount with four decimals.
struct Currency {
    int64_t scaled = 0;  ///< value × 10000

    /// Rounds to four decimals, half to even; raises EVariantError when out of range.
    static Currency FromDouble(double value);
    double ToDouble() const { return static_cast<double>(scaled) / 10000.0; }
    friend auto operator<=>(const Currency&, const Currency&) = default;
};

class Dispatch;
using DispatchPtr = std::shared_ptr<Dispatch>;

/// Integers that convert implicitly; characters are excluded because 'x' could mean text or a number.
template <class T>
concept VariantInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

/// Automation objects, also of derived classes.
template <class T>
concept DispatchObject = std::is_convertible_v<T*, Dispatch*>;

/// What a pointer may point to other than text.
template <class T>
concept NonTextPointee =
    !std::same_as<std::remove_cv_t<T>, char> && !std::same_as<std::remove_cv_t<T>, char16_t>;

class Variant {
  public:
    /// Unassigned (varEmpty).
    Variant() = default;
    static Variant Null();

    Variant(bool value) : value_(value), type_(varBoolean) {}
    /// Signed integers of up to 32 bits and unsigned ones of up to 16 bits become varInteger, wider
    /// ones varInt64 (an unsigned value above the Int64 range raises EVariantError).
    template <VariantInteger T>
    Variant(T value) : value_(static_cast<int64_t>(value)), type_(IntegerType<T>()) {
        if constexpr (std::unsigned_integral<T> && sizeof(T) == sizeof(int64_t))
            if (value > static_cast<T>(INT64_MAX)) RaiseUnsignedOverflow();
    }
    /// Any floating value becomes varDouble; FromSingle makes a varSingle.
    template <std::floating_point T>
    Variant(T value) : value_(static_cast<double>(value)), type_(varDouble) {}
    Variant(Currency value) : value_(value.scaled), type_(varCurrency) {}
    /// ANSI text (varString); a null pointer is the empty text.
    Variant(const char* text);
    Variant(std::string text) : value_(std::move(text)), type_(varString) {}
    Variant(std::string_view text) : Variant(std::string(text)) {}
    /// Wide text (varOleStr); a null pointer is the empty text.
    Variant(const char16_t* text);
    Variant(std::u16string text) : value_(std::move(text)), type_(varOleStr) {}
    Variant(std::u16string_view text) : Variant(std::u16string(text)) {}
    /// An automation object (varDispatch); a null pointer gives an empty variant.
    template <DispatchObject T>
    Variant(std::shared_ptr<T> object) : Variant(MakeDispatch(std::move(object))) {}

    // Pointers other than text would silently become booleans; characters are ambiguous.
    template <NonTextPointee T>
    Variant(T*) = delete;
    Variant(std::nullptr_t) = delete;
    Variant(char) = delete;

    static Variant FromDate(TDateTime value);
    static Variant FromSmallint(int16_t value);
    static Variant FromShortInt(int8_t value);
    static Variant FromByte(uint8_t value);
    static Variant FromWord(uint16_t value);
    static Variant FromLongWord(uint32_t value);
    static Variant FromSingle(float value);

    // ---- type queries

    /// The type code; arrays report element type | varArray.
    VarType Type() const { return type_; }
    bool IsEmpty() const { return type_ == varEmpty; }
    bool IsNull() const { return type_ == varNull; }
    bool IsEmptyOrNull() const { return IsEmpty() || IsNull(); }
    bool IsArray() const { return (type_ & varArray) != 0; }
    /// ANSI or wide text.
    bool IsString() const { return type_ == varString || type_ == varOleStr; }
    /// Integer kinds and booleans.
    bool IsOrdinal() const;
    /// Single, Double and Currency (a date is not a number here).
    bool IsFloat() const { return type_ == varSingle || type_ == varDouble || type_ == varCurrency; }
    bool IsNumeric() const { return IsOrdinal() || IsFloat(); }
    /// Holds an automation object.
    bool IsDispatch() const { return type_ == varDispatch; }

    // ---- conversions: Empty reads as "", 0 or false; Null, arrays and objects raise
    // EVariantTypeCastError; a value outside the target's range raises EVariantError. Booleans read
    // as -1 and 0 as numbers, and as "True" and "False" as text.

    /// ANSI text; wide text goes through the process code page, floats through FloatToStr.
    std::string AsString() const;
    std::u16string AsWideString() const;
    /// Floats are rounded half to even; text may hold an integer or a float.
    int32_t AsInteger() const {
        // Read for every cell of a grid or an export: whole numbers and doubles need no conversion.
        if (const int64_t* whole = std::get_if<int64_t>(&value_);
            whole && type_ == varInteger && *whole >= INT32_MIN && *whole <= INT32_MAX)
            return static_cast<int32_t>(*whole);
        return static_cast<int32_t>(ToCheckedInteger(varInteger));
    }
    int64_t AsInt64() const;
    double AsFloat() const {
        if (const double* number = std::get_if<double>(&value_); number && type_ == varDouble) return *number;
        return ToDouble(varDouble);
    }
    /// Numbers are true when not zero; text is "true"/"false" in any case, or a number.
    bool AsBoolean() const;
    Currency AsCurrency() const;
    /// Numbers are day counts; text is read by TryStrToDateTime.
    TDateTime AsDateTime() const;
    /// The object, or nullptr for an empty variant.
    DispatchPtr AsDispatch() const {
        if (const DispatchPtr* object = std::get_if<DispatchPtr>(&value_)) return *object;
        return OtherAsDispatch();
    }
    /// As AsString, but Empty and Null give "".
    std::string ToStr() const;
    /// The ANSI or wide text held, without a copy (valid while the variant lives and keeps it);
    /// empty for a variant of another type.
    std::string_view AnsiTextView() const {
        const auto* text = std::get_if<std::string>(&value_);
        return type_ == varString && text ? std::string_view(*text) : std::string_view();
    }
    std::u16string_view WideTextView() const {
        const auto* text = std::get_if<std::u16string>(&value_);
        return type_ == varOleStr && text ? std::u16string_view(*text) : std::u16string_view();
    }
    /// The value converted to another scalar type (an array only to its own type).
    Variant AsType(VarType type) const;

    // ---- comparison
    //
    // Numbers compare numerically across integer, float, currency and date kinds (integers and
    // currency exactly; booleans count as -1 and 0); text compares by bytes, case-sensitive (wide with wide
    // by code units, mixed after converting to ANSI); text against a number is converted to a number (to a
    // date against a date, to a boolean against a boolean) and raises EVariantTypeCastError when it is none.
    // Empty equals Empty, "" and 0. Null equals only Null and is unordered against anything else.
    // Objects are equal only to themselves. Arrays cannot be compared (EVariantError).

    std::partial_ordering Compare(const Variant& other) const;
    friend bool operator==(const Variant& a, const Variant& b) { return a.Compare(b) == 0; }
    friend std::partial_ordering operator<=>(const Variant& a, const Variant& b) { return a.Compare(b); }

    // ---- arrays
    //
    // Elements are stored with the first index varying fastest, so ArrayRedim keeps content. Byte
    // arrays are stored packed; their elements have no references (operator[] and ElementRef raise).
    // Errors raise EVariantError: "Variant is not an array", "Variant or safe array index out of bounds".

    /// An array with one (low, high) pair per dimension; elements start as Empty (varVariant) or as
    /// the zero of the element type. High may be low - 1 for an empty dimension.
    static Variant ArrayCreate(std::vector<std::pair<int, int>> bounds, VarType elementType = varVariant);
    /// A one-dimensional, 0-based array of variants.
    static Variant ArrayOf(std::vector<Variant> items);
    /// A one-dimensional, 0-based byte array (BLOB contents).
    static Variant FromBytes(std::string_view bytes);

    /// Number of dimensions; 0 when not an array.
    int DimCount() const;
    int LowBound(int dim = 1) const;
    int HighBound(int dim = 1) const;
    Variant GetElement(std::initializer_list<int> indices) const;
    /// Stores the value converted to the element type (as given in a variant array).
    void PutElement(std::initializer_list<int> indices, Variant value);
    /// Element of a one-dimensional array.
    const Variant& operator[](int index) const;
    /// Writable element; in a typed array the caller keeps the element type.
    Variant& ElementRef(std::initializer_list<int> indices);
    /// Changes the high bound of the last dimension, keeping the elements that remain.
    void ArrayRedim(int newHighBound);
    /// The contents of a one-dimensional byte array.
    std::string AsBytes() const;

    // ---- whole arrays, for code that copies them in one piece (the wire codec)

    /// The element type of an array (varVariant, varByte, ...).
    VarType ArrayElementType() const;
    /// The (low, high) pair of every dimension.
    std::span<const std::pair<int, int>> ArrayBounds() const;
    /// Every element in storage order, the first index varying fastest; raises for a byte array.
    const std::vector<Variant>& ArrayItems() const;
    /// An array of the given bounds holding `items` in storage order, converted to the element type;
    /// EVariantError when the number of items does not fit the bounds. Byte arrays take AsBytes'
    /// form through `bytes` instead.
    static Variant ArrayFromItems(std::vector<std::pair<int, int>> bounds, VarType elementType,
                                  std::vector<Variant> items, std::string bytes = {});

    /// True when both hold the very same value without any copy between them: equal scalars, or the
    /// same array storage. A callee that left a by-reference argument alone leaves it the same.
    bool SameStorage(const Variant& other) const;

  private:
    struct ArrayData;
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, std::u16string,
                                 DispatchPtr, std::shared_ptr<ArrayData>>;

    Variant(VarType type, Storage value) : value_(std::move(value)), type_(type) {}

    template <class T>
    static constexpr VarType IntegerType() {
        return sizeof(T) < sizeof(int32_t) || (std::signed_integral<T> && sizeof(T) == sizeof(int32_t))
                   ? varInteger
                   : varInt64;
    }
    [[noreturn]] static void RaiseUnsignedOverflow();
    static Variant MakeDispatch(DispatchPtr object);

    [[noreturn]] void RaiseCastError(VarType target) const;
    [[noreturn]] void RaiseOverflow(VarType target) const;
    int64_t ToCheckedInteger(VarType target) const;
    double ToDouble(VarType target) const;
    std::string ToText(VarType target) const;
    DispatchPtr OtherAsDispatch() const;

    const ArrayData& Array() const;
    ArrayData& MutableArray();

    // The type sits in the storage's tail padding: 40 bytes a value instead of 48.
    [[no_unique_address]] Storage value_;
    VarType type_ = varEmpty;
};

}  // namespace platform
