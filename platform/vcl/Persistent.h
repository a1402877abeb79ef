#pragma once
// Objects that can copy their content from one another: Delphi's TPersistent.

#include "platform/vcl/Object.h"

namespace platform {

class TPersistent : public TObject {
    QVR_CLASS(TPersistent, TObject)

  public:
    /// Copies `source`'s content into this object. Classes that know their sources override it and
    /// pass unknown ones to the base; by default the source is asked (AssignTo), and in the end
    /// EConvertError "Cannot assign a <source class> to a <this class>" is raised.
    virtual void Assign(const TPersistent& source);

  protected:
    /// Lets a source class copy itself into destinations that do not know it.
    virtual void AssignTo(TPersistent& destination) const;
};

}  // namespace platform
