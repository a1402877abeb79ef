// Variant arrays: any rank, arbitrary bounds, copied on the first write.
#include "platform/core/Variant.h"

#include "platform/core/Exceptions.h"

#include <span>

namespace platform {

namespace {

// Element-count ceiling shared by every constructor and by ArrayRedim. Counts are kept in int64_t
// so that a product of bounds can be checked before it wraps.
constexpr int64_t kMaxElements = INT32_MAX;

[[noreturn]] void RaiseCreateError() {
    throw EVariantError("Error creating variant or safe array");
}
[[noreturn]] void RaiseBoundsError() {
    throw EVariantError("Variant or safe array index out of bounds");
}
[[noreturn]] void RaiseNoReference() {
    throw EVariantError("Invalid variant operation: elements of a byte array are read with GetElement");
}

// Only these element types can be created. varEmpty, varNull, array types and any other code make
// CheckedElementCount raise.
bool IsElementType(VarType type) {
    switch (type) {
        case varSmallint:
        case varInteger:
        case varSingle:
        case varDouble:
        case varCurrency:
        case varDate:
        case varOleStr:
        case varDispatch:
        case varBoolean:
        case varVariant:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64:
        case varString:
            return true;
        default:
            return false;
    }
}

// Elements in a dimension (high may be low - 1).
int64_t LengthOf(const std::pair<int, int>& bound) {
    // Widened to 64 bits first, so {INT32_MIN, INT32_MAX} gives 2^32 instead of wrapping. An empty
    // dimension such as {5, 4} gives 0.
    return int64_t{bound.second} - bound.first + 1;
}

// The elements an array of these bounds holds; raises for bounds or a type no array can have.
int64_t CheckedElementCount(std::span<const std::pair<int, int>> bounds, VarType elementType) {
    if (bounds.empty() || !IsElementType(elementType)) RaiseCreateError();
    int64_t count = 1;
    for (const auto& bound : bounds) {
        // A high bound below low - 1 is rejected. A high bound of exactly low - 1 makes a
        // zero-length dimension and a total of zero.
        if (LengthOf(bound) < 0) RaiseCreateError();
        count *= LengthOf(bound);
        // Checked after each multiplication, so the running product never exceeds int64_t. For
        // example, bounds {0,99999},{0,99999} reach 10^10 and raise.
        if (count > kMaxElements) RaiseCreateError();
    }
    return count;
}

}  // namespace

// Shared by Variant copies through shared_ptr. MutableArray duplicates it before a write whenever
// another Variant still holds it, so copies behave as independent values.
struct Variant::ArrayData {
    using Bound = std::pair<int, int>;

    // Lists, the arrays of every row and packet, keep their one bound inline; the bounds of more
    // dimensions and the bytes of byte arrays go out of line.
    struct Rare {
        std::vector<Bound> bounds;
        std::string bytes;  // byte arrays, packed
    };

    VarType elementType = varVariant;
    // This is the sole bound whenever rare holds no bounds. The default {0, -1} describes an empty
    // list.
    Bound listBound{0, -1};
    std::vector<Variant> items;  // every element type but bytes
    std::unique_ptr<Rare> rare;

    ArrayData() = default;
    // Deep copy that includes Rare, so a copy made by MutableArray never shares bounds or bytes
    // with the original.
    ArrayData(const ArrayData& other)
        : elementType(other.elementType), listBound(other.listBound), items(other.items),
          rare(other.rare ? std::make_unique<Rare>(*other.rare) : nullptr) {}
    ArrayData& operator=(const ArrayData&) = delete;

    bool Packed() const { return elementType == varByte; }

    std::span<const Bound> Bounds() const {
        // Out-of-line bounds, when present, take precedence; otherwise the array is
        // one-dimensional with listBound.
        if (rare && !rare->bounds.empty()) return rare->bounds;
        return {&listBound, 1};
    }
    // This is the dimension ArrayRedim changes. Because the first index varies fastest, changing
    // the last dimension adds or drops elements only at the end of storage.
    Bound& LastBound() { return rare && !rare->bounds.empty() ? rare->bounds.back() : listBound; }
    void SetBounds(std::vector<Bound> bounds) {
        // A single bound is stored inline and allocates nothing; several bounds go to Rare.
        if (bounds.size() == 1)
            listBound = bounds.front();
        else
            MutableRare().bounds = std::move(bounds);
    }
    const std::string& Bytes() const {
        static const std::string none;
        // The static empty string lets Bytes return a reference without allocating when there is
        // no Rare.
        return rare ? rare->bytes : none;
    }
    std::string& MutableBytes() { return MutableRare().bytes; }
    Rare& MutableRare() {
        if (!rare) rare = std::make_unique<Rare>();
        return *rare;
    }

    // Resizes the storage to `count` elements, new ones being the element type's zero.
    void Resize(int64_t count) {
        if (Packed())
            MutableBytes().resize(static_cast<size_t>(count), '\0');
        else
            items.resize(static_cast<size_t>(count), Variant().AsType(elementType));
    }

    // Position of an element: the first index varies fastest.
    size_t Offset(std::initializer_list<int> indices) const {
        const std::span<const Bound> bounds = Bounds();
        // Passing a wrong number of indices is reported as an out-of-bounds error.
        if (indices.size() != bounds.size()) RaiseBoundsError();
        size_t offset = 0;
        size_t stride = 1;
        auto bound = bounds.begin();
        for (int index : indices) {
            if (index < bound->first || index > bound->second) RaiseBoundsError();
            // Example: with bounds {1,3},{0,1}, indices (2,1) give offset (2-1)*1 + (1-0)*3 = 4 of
            // 6 elements.
            offset += static_cast<size_t>(int64_t{index} - bound->first) * stride;
            stride *= static_cast<size_t>(LengthOf(*bound));
            ++bound;
        }
        return offset;
    }
};

Variant Variant::ArrayCreate(std::vector<std::pair<int, int>> bounds, VarType elementType) {
    // Validation comes before any allocation, so bad bounds or an invalid element type raise
    // without building anything.
    const int64_t count = CheckedElementCount(bounds, elementType);
    auto data = std::make_shared<ArrayData>();
    data->elementType = elementType;
    data->SetBounds(std::move(bounds));
    data->Resize(count);
    // The variant's type code carries both the array flag and the element type.
    return Variant(static_cast<VarType>(elementType | varArray), std::move(data));
}

Variant Variant::ArrayOf(std::vector<Variant> items) {
    if (static_cast<int64_t>(items.size()) > kMaxElements) RaiseCreateError();
    auto data = std::make_shared<ArrayData>();
    // An empty vector gives bounds {0, -1}, an empty list.
    data->listBound = {0, static_cast<int>(items.size()) - 1};
    data->items = std::move(items);
    return Variant(static_cast<VarType>(varVariant | varArray), std::move(data));
}

Variant Variant::FromBytes(std::string_view bytes) {
    if (static_cast<int64_t>(bytes.size()) > kMaxElements) RaiseCreateError();
    auto data = std::make_shared<ArrayData>();
    data->elementType = varByte;
    data->listBound = {0, static_cast<int>(bytes.size()) - 1};
    // The bytes are copied into Rare as a packed string, without building one Variant per byte.
    data->MutableBytes() = bytes;
    return Variant(static_cast<VarType>(varByte | varArray), std::move(data));
}

const Variant::ArrayData& Variant::Array() const {
    if (!IsArray()) throw EVariantError("Variant is not an array");
    return *std::get<std::shared_ptr<ArrayData>>(value_);
}

Variant::ArrayData& Variant::MutableArray() {
    Array();  // raises when this is no array
    auto& data = std::get<std::shared_ptr<ArrayData>>(value_);
    // Copy-on-write: shared data is duplicated here so that writes are not seen through other
    // copies. Callers therefore request it only after every step that might still raise.
    if (data.use_count() > 1) data = std::make_shared<ArrayData>(*data);
    return *data;
}

int Variant::DimCount() const {
    return IsArray() ? static_cast<int>(Array().Bounds().size()) : 0;
}

int Variant::LowBound(int dim) const {
    const ArrayData& array = Array();
    const std::span<const ArrayData::Bound> bounds = array.Bounds();
    if (dim < 1 || dim > static_cast<int>(bounds.size())) RaiseBoundsError();
    return bounds[dim - 1].first;
}

int Variant::HighBound(int dim) const {
    const ArrayData& array = Array();
    const std::span<const ArrayData::Bound> bounds = array.Bounds();
    if (dim < 1 || dim > static_cast<int>(bounds.size())) RaiseBoundsError();
    return bounds[dim - 1].second;
}

Variant Variant::GetElement(std::initializer_list<int> indices) const {
    const ArrayData& array = Array();
    const size_t offset = array.Offset(indices);
    // Byte elements come out as new byte variants built from the packed storage.
    if (array.Packed()) return FromByte(static_cast<uint8_t>(array.Bytes()[offset]));
    return array.items[offset];
}

void Variant::PutElement(std::initializer_list<int> indices, Variant value) {
    // Converted before the array is touched, so a failed conversion changes nothing.
    if (const VarType elementType = Array().elementType; elementType != varVariant)
        value = value.AsType(elementType);
    // The copy-on-write step happens only after the conversion has succeeded.
    ArrayData& array = MutableArray();
    const size_t offset = array.Offset(indices);
    // The value was already converted to varByte, so its integer fits in one char.
    if (array.Packed())
        array.MutableBytes()[offset] = static_cast<char>(value.AsInteger());
    else
        array.items[offset] = std::move(value);
}

// Single-index access for one-dimensional arrays; Offset raises for an array with more dimensions.
const Variant& Variant::operator[](int index) const {
    const ArrayData& array = Array();
    if (array.Packed()) RaiseNoReference();
    return array.items[array.Offset({index})];
}

Variant& Variant::ElementRef(std::initializer_list<int> indices) {
    // Checked on the shared data first, so a byte array raises before MutableArray would copy it.
    if (Array().Packed()) RaiseNoReference();
    ArrayData& array = MutableArray();
    return array.items[array.Offset(indices)];
}

void Variant::ArrayRedim(int newHighBound) {
    const std::span<const ArrayData::Bound> bounds = Array().Bounds();
    // Only the last dimension changes; its low bound is kept.
    const std::pair<int, int> resized{bounds.back().first, newHighBound};
    if (LengthOf(resized) < 0) RaiseBoundsError();
    int64_t count = LengthOf(resized);
    // Example: bounds {0,2},{1,4} hold 12 elements. Redimming to high 6 gives 3*6 = 18 elements,
    // and the first 12 keep their positions.
    for (size_t dim = 0; dim + 1 < bounds.size(); ++dim) count *= LengthOf(bounds[dim]);
    if (count > kMaxElements) RaiseCreateError();
    // Everything that can raise is checked before MutableArray, so a rejected redim leaves the
    // array and its copies untouched.
    ArrayData& array = MutableArray();
    array.LastBound() = resized;
    array.Resize(count);
}

std::string Variant::AsBytes() const {
    // Only one-dimensional byte arrays convert; anything else raises a cast error naming the
    // byte-array type.
    if (type_ != (varByte | varArray) || DimCount() != 1)
        RaiseCastError(static_cast<VarType>(varByte | varArray));
    return Array().Bytes();
}

VarType Variant::ArrayElementType() const {
    return Array().elementType;
}

std::span<const std::pair<int, int>> Variant::ArrayBounds() const {
    return Array().Bounds();
}

const std::vector<Variant>& Variant::ArrayItems() const {
    const ArrayData& array = Array();
    if (array.Packed()) RaiseNoReference();
    return array.items;
}

Variant Variant::ArrayFromItems(std::vector<std::pair<int, int>> bounds, VarType elementType,
                                std::vector<Variant> items, std::string bytes) {
    const int64_t count = CheckedElementCount(bounds, elementType);
    auto data = std::make_shared<ArrayData>();
    data->elementType = elementType;
    data->SetBounds(std::move(bounds));
    if (data->Packed()) {
        // Byte arrays take their elements only from bytes, and other arrays only from items. The
        // unused one must be empty, and the used one must match the element count of the bounds.
        if (static_cast<int64_t>(bytes.size()) != count || !items.empty()) RaiseCreateError();
        data->MutableBytes() = std::move(bytes);
    } else {
        if (static_cast<int64_t>(items.size()) != count || !bytes.empty()) RaiseCreateError();
        if (elementType != varVariant)
            for (Variant& item : items) item = item.AsType(elementType);
        data->items = std::move(items);
    }
    return Variant(static_cast<VarType>(elementType | varArray), std::move(data));
}

bool Variant::SameStorage(const Variant& other) const {
    // For arrays this compares the shared_ptr, so it is true only when both variants share one
    // ArrayData.
    return type_ == other.type_ && value_ == other.value_;
}

}  // namespace platform
