#pragma once
// Publishing a class's properties: the QVR_PUBLISHED macro in the class's source file.
//
//     QVR_PUBLISHED(TFont, p) {
//         p.Property("Color", ColorType(), &TFont::Color, &TFont::SetColor);   // ordinal with identifiers
//         p.Property("Name", &TFont::Name, &TFont::SetName);                   // type from the C++ type
//         p.Property("Size", &TFont::Size, nullptr);                           // read-only
//         p.Object("Font", &TControl::Font, &TControl::SetFont);               // class property
//         p.Event("OnClick", &TControl::OnClick);                              // event member
//     }
//
// Getters are const member functions (or data members); setters are member functions taking the
// value, or nullptr. Value types: bool, integers, enumerations and TSet (ordinal kinds), double,
// std::string, std::u16string and Variant. A type that does not fit the C++ type is a programming
// error, reported when the class is first used.

#include "platform/vcl/ClassInfo.h"
#include "platform/vcl/Object.h"
#include "platform/vcl/Set.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace platform {

class TPersistent;

namespace publish_detail {

template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {};

template <class T>
constexpr bool kIsOrdinal = std::is_integral_v<T> || std::is_enum_v<T> || IsSet<T>::value;

template <class T>
int64_t ToOrdinal(const T& value) {
    if constexpr (IsSet<T>::value)
        return static_cast<int64_t>(value.Bits());
    else if constexpr (std::is_same_v<T, bool>)
        return value ? 1 : 0;
    else
        return static_cast<int64_t>(value);
}

template <class T>
T FromOrdinal(int64_t value) {
    if constexpr (IsSet<T>::value)
        return T::FromBits(static_cast<uint64_t>(value));
    else if constexpr (std::is_same_v<T, bool>)
        return value != 0;
    else
        return static_cast<T>(value);
}

template <class T>
Variant ToVariant(const T& value) {
    return Variant(value);
}

template <class T>
T FromVariant(const Variant& value) {
    if constexpr (std::is_same_v<T, double>)
        return value.AsFloat();
    else if constexpr (std::is_same_v<T, std::string>)
        return value.ToStr();
    else if constexpr (std::is_same_v<T, std::u16string>)
        return value.IsEmptyOrNull() ? std::u16string() : value.AsWideString();
    else
        return value;
}

template <class T>
const TypeInfo& DefaultType() {
    if constexpr (std::is_same_v<T, bool>)
        return BooleanType();
    else if constexpr (std::is_integral_v<T> && sizeof(T) > sizeof(int32_t))
        return Int64Type();
    else if constexpr (std::is_integral_v<T>)
        return IntegerType();
    else if constexpr (std::is_same_v<T, double>)
        return DoubleType();
    else if constexpr (std::is_same_v<T, std::string>)
        return StringType();
    else if constexpr (std::is_same_v<T, std::u16string>)
        return WideStringType();
    else {
        static_assert(std::is_same_v<T, Variant>, "this value type needs an explicit TypeInfo");
        return VariantType();
    }
}

template <class T>
bool FitsKind(TTypeKind kind) {
    if constexpr (kIsOrdinal<T>)
        return IsOrdinalKind(kind);
    else if constexpr (std::is_same_v<T, double>)
        return kind == tkFloat;
    else if constexpr (std::is_same_v<T, std::string>)
        return kind == tkString || kind == tkLString;
    else if constexpr (std::is_same_v<T, std::u16string>)
        return kind == tkWString;
    else
        return kind == tkVariant;
}

/// The type of every event of type E.
template <class E>
const TypeInfo& MethodType() {
    static const TypeInfo type{std::string(E::kTypeName), tkMethod, {}, nullptr};
    return type;
}

}  // namespace publish_detail

template <class C>
class PropertyBuilder {
  public:
    /// Also makes the class creatable by reference when it has the constructor for that.
    explicit PropertyBuilder(ClassInfo& info) : info_(info) {
        if constexpr (!std::is_abstract_v<C> && std::is_base_of_v<TComponent, C> &&
                      std::is_constructible_v<C, TComponent*>)
            info_.componentFactory_ = [](TComponent* owner) -> TComponent* { return Create<C>(owner); };
        if constexpr (!std::is_abstract_v<C> && std::is_base_of_v<TCollectionItem, C> &&
                      std::is_constructible_v<C, TCollection*>)
            info_.itemFactory_ = [](TCollection* collection) -> TCollectionItem* {
                return Create<C>(collection);
            };
    }

    /// A value property of the given type.
    template <class Getter, class Setter>
    PropertyBuilder& Property(std::string name, const TypeInfo& type, Getter get, Setter set) {
        using T = std::remove_cvref_t<std::invoke_result_t<Getter, const C&>>;
        if (!publish_detail::FitsKind<T>(type.kind))
            throw std::logic_error(info_.Name() + "." + name + ": " + type.name +
                                   " does not fit its accessors");
        PropInfo property = Described(std::move(name), type);
        if constexpr (publish_detail::kIsOrdinal<T>) {
            property.getOrdinal = [get](const TObject& object) {
                return publish_detail::ToOrdinal(std::invoke(get, static_cast<const C&>(object)));
            };
            if constexpr (!std::is_null_pointer_v<Setter>)
                property.setOrdinal = [set](TObject& object, int64_t value) {
                    std::invoke(set, static_cast<C&>(object), publish_detail::FromOrdinal<T>(value));
                };
        } else {
            property.getValue = [get](const TObject& object) {
                return publish_detail::ToVariant(std::invoke(get, static_cast<const C&>(object)));
            };
            if constexpr (!std::is_null_pointer_v<Setter>)
                property.setValue = [set](TObject& object, const Variant& value) {
                    std::invoke(set, static_cast<C&>(object), publish_detail::FromVariant<T>(value));
                };
        }
        info_.AddProperty(std::move(property));
        return *this;
    }

    /// A value property whose type follows from the C++ type (Boolean, Integer, Int64, Double,
    /// String, WideString, Variant).
    template <class Getter, class Setter>
    PropertyBuilder& Property(std::string name, Getter get, Setter set) {
        using T = std::remove_cvref_t<std::invoke_result_t<Getter, const C&>>;
        return Property(std::move(name), publish_detail::DefaultType<T>(), get, set);
    }

    /// A class property; its type is the class the getter points to. The setter receives objects of
    /// that class (or nullptr) only.
    template <class Getter, class Setter>
    PropertyBuilder& Object(std::string name, Getter get, Setter set) {
        using Target = std::remove_pointer_t<std::remove_cvref_t<std::invoke_result_t<Getter, const C&>>>;
        static_assert(std::is_base_of_v<TPersistent, Target>,
                      "class properties hold TPersistent descendants");
        PropInfo property = Described(std::move(name), Target::StaticClass().Type());
        property.getObject = [get](const TObject& object) -> TPersistent* {
            return std::invoke(get, static_cast<const C&>(object));
        };
        if constexpr (!std::is_null_pointer_v<Setter>)
            property.setObject = [set](TObject& object, TPersistent* value) {
                std::invoke(set, static_cast<C&>(object), static_cast<Target*>(value));
            };
        info_.AddProperty(std::move(property));
        return *this;
    }

    /// An event kept in a member of an Event type (of this class or a base).
    template <class E, class Owner>
    PropertyBuilder& Event(std::string name, E Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>, "the event belongs to another class");
        PropInfo property = Described(std::move(name), publish_detail::MethodType<E>());
        property.getMethod = [member](const TObject& object) -> TMethod {
            return static_cast<const C&>(object).*member;
        };
        property.setMethod = [member](TObject& object, const TMethod& method) {
            static_cast<C&>(object).*member = method;
        };
        info_.AddProperty(std::move(property));
        return *this;
    }

  private:
    static PropInfo Described(std::string name, const TypeInfo& type) {
        PropInfo property;
        property.name = std::move(name);
        property.type = &type;
        return property;
    }

    ClassInfo& info_;
};

}  // namespace platform

/// Defines the descriptor that QVR_CLASS declared and publishes the class's properties; the body
/// that follows registers them on `builder`.
#define QVR_PUBLISHED(Class_, builder)                                                                      \
    static void Publish##Class_(::platform::PropertyBuilder<Class_>& builder);                              \
    const ::platform::ClassInfo& Class_::StaticClass() {                                                    \
        static const ::platform::ClassInfo info(Class_::kClassName, &Class_::Inherited::StaticClass(),      \
                                                [](::platform::ClassInfo& created) {                        \
                                                    ::platform::PropertyBuilder<Class_> publisher(created); \
                                                    Publish##Class_(publisher);                             \
                                                });                                                         \
        return info;                                                                                        \
    }                                                                                                       \
    static void Publish##Class_([[maybe_unused]] ::platform::PropertyBuilder<Class_>& builder)
