#pragma once
// A nested dataset column: each record of the master holds a table of detail rows, which the
// client dataset bound to this field (its DataSetField) shows for the master's active record.

#include "platform/db/Field.h"

namespace platform {

class TDataSetField : public TField {
    QVR_CLASS(TDataSetField, TField)

  public:
    explicit TDataSetField(TComponent* owner);

    /// The dataset that shows this column's rows; nullptr when none is bound.
    TDataSet* NestedDataSet() const { return nestedDataSet_; }
    /// Called by the nested dataset when it binds to (or leaves) this field.
    void SetNestedDataSet(TDataSet* dataSet) { nestedDataSet_ = dataSet; }

    /// The column holds rows, not a value: EDatabaseError "Field '<label>' cannot be modified".
    Variant ConvertValue(const Variant& value) const override;

  protected:
    std::string NullText() const override { return "(DataSet)"; }

  private:
    TDataSet* nestedDataSet_ = nullptr;
};

}  // namespace platform
