#pragma once
// The classification job's data module: the persistent fields of CMSMR in cdsMain, kind "1" for a new
// row, the duplicate-key check of the code and the short name copied into an empty full name.

#include "framework/data/SingleCD.h"

namespace platform {
class TField;
}

namespace jobs {

class TdmPtci08 : public framework::TdmSingle {
    QVR_CLASS(TdmPtci08, framework::TdmSingle)

  public:
    explicit TdmPtci08(platform::TComponent* owner);

    /// The inherited defaults, then MR001 := "1".
    void InitNewRecord() override;

    // ---- published handlers
    /// MR001 + MR002 must not exist yet in CMSMR (kind "E": the user is told and the change aborts).
    virtual void cdsMainMR002Validate(platform::TField* sender);
    /// A new row's empty full name takes the short name.
    virtual void cdsMainMR003Validate(platform::TField* sender);
};

}  // namespace jobs
