/*
 * Decodes the result of AS_ApplyUpdates into an ApplyResult. Each error element becomes a
 * RefusedRow that holds its delta path, an EReconcileError and the server's current values. Wide
 * texts are converted to ANSI in the client's code page.
 */
#include "platform/db/ReconcileError.h"

#include "platform/db/ProviderProtocol.h"
#include "platform/db/WireText.h"

namespace platform {
namespace {

[[noreturn]] void RaiseInvalid(const std::string& reason) {
    throw EDatabaseError("Invalid apply result: " + reason);
}

const Variant& CheckedElement(const Variant& array, int index) {
    // Needs a one-dimensional array with more than `index` elements. For bounds 0..3, index 4
    // gives 3 - 0 < 4 and raises.
    if (!array.IsArray() || array.DimCount() != 1 || array.HighBound() - array.LowBound() < index)
        RaiseInvalid("missing element " + std::to_string(index));
    return array[array.LowBound() + index];
}

std::string Text(const Variant& value) {
    // Wide texts are converted through WireToAnsi; other types, such as a Null context, go through
    // ToStr.
    if (value.Type() == varOleStr) return WireToAnsi(value.AsWideString());
    return value.ToStr();
}

RefusedRow DecodeRefusedRow(const Variant& item) {
    const Variant& pathValue = CheckedElement(item, wire::kErrorPath);
    std::vector<int> path;
    // A bare integer is taken as a one-element path [entry].
    if (pathValue.IsArray())
        for (int i = pathValue.LowBound(); i <= pathValue.HighBound(); ++i)
            path.push_back(pathValue[i].AsInteger());
    else
        path.push_back(pathValue.AsInteger());
    return RefusedRow{
        std::move(path),
        EReconcileError(Text(CheckedElement(item, wire::kErrorMessage)), Text(CheckedElement(item, wire::kErrorContext)),
                        CheckedElement(item, wire::kErrorCode).AsInteger(),
                        CheckedElement(item, wire::kErrorPreviousCode).AsInteger()),
        CheckedElement(item, wire::kErrorCurrentValues)};
}

}  // namespace

ApplyResult DecodeApplyResult(const Variant& result) {
    ApplyResult decoded;
    const Variant& errors = CheckedElement(result, wire::kResultErrors);
    // The committed flag is read before the errors are checked, so a result without it raises even
    // when it has no errors.
    decoded.committed = CheckedElement(result, wire::kResultCommitted).AsBoolean();
    // Empty or Null errors mean the provider refused no rows.
    if (errors.IsEmptyOrNull()) return decoded;
    if (!errors.IsArray()) RaiseInvalid("the errors are not an array");
    for (int i = errors.LowBound(); i <= errors.HighBound(); ++i)
        decoded.refused.push_back(DecodeRefusedRow(errors[i]));
    return decoded;
}

}  // namespace platform
