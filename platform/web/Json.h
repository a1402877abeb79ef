#pragma once
// The little JSON the web view needs: a writer that builds one message as text, and a reader for the
// flat messages a browser sends (objects of numbers, texts, booleans and arrays of them). Texts are
// UTF-8 on both sides; a reader refuses what is no JSON, nests too deep or is no UTF-8, with a reason.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::web {

/// A JSON text of a value: the string quoted and escaped (UTF-8 kept; control characters, quotes,
/// backslashes and U+2028/U+2029 escaped).
std::string JsonString(std::string_view utf8);

/// Builds an object or array member by member. Values are written in place; `Raw` takes a JSON text
/// made elsewhere.
class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    /// The next member's name (inside an object).
    JsonWriter& Key(std::string_view name);
    JsonWriter& String(std::string_view utf8);
    JsonWriter& Int(int64_t value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    JsonWriter& Raw(std::string_view json);

    const std::string& Text() const { return text_; }
    std::string Take() { return std::move(text_); }

  private:
    void Separate();

    std::string text_;
    /// Whether the innermost open container already has a member.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};

/// A parsed JSON value.
class JsonValue {
  public:
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue, std::less<>>;

    JsonValue() = default;
    static JsonValue Of(double number);
    static JsonValue Of(bool flag);
    static JsonValue Of(std::string text);
    static JsonValue Of(Array array);
    static JsonValue Of(Object object);

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsNumber() const { return std::holds_alternative<double>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    bool IsArray() const { return std::holds_alternative<std::shared_ptr<Array>>(value_); }
    bool IsObject() const { return std::holds_alternative<std::shared_ptr<Object>>(value_); }

    /// The member of an object; a null value when absent or not an object.
    const JsonValue& operator[](std::string_view name) const;
    /// Number as an integer (truncated, clamped to int32); `fallback` when no number.
    int32_t Int(int32_t fallback = 0) const;
    bool Bool(bool fallback = false) const;
    /// The text; empty when no string.
    const std::string& Str() const;
    const Array& Items() const;
    /// The members of an object by name; none when no object.
    const Object& Members() const;

  private:
    std::variant<std::monostate, double, bool, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>>
        value_;
};

/// Parses one JSON text; nullopt with `error` set when it is none.
std::optional<JsonValue> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace platform::web
