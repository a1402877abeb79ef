/*
 * Builds the nested dataset column as an ftDataSet field that publishes no properties of its own
 * and whose ConvertValue always raises EDatabaseError.
 */
#include "platform/db/DataSetField.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TDataSetField, p) {}

TDataSetField::TDataSetField(TComponent* owner) : TField(owner, ftDataSet) {}

Variant TDataSetField::ConvertValue(const Variant&) const {
    throw EDatabaseError("Field '" + DisplayName() + "' cannot be modified");
}

}  // namespace platform
