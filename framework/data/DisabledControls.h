#pragma once
// DisableControls now, EnableControls when the scope ends, also on error: the controls bound to a
// dataset stay still while the framework walks its rows, and refresh once afterwards.

#include "platform/db/DataSet.h"

namespace framework {

class DisabledControls {
  public:
    explicit DisabledControls(platform::TDataSet& dataSet) : dataSet_(dataSet) { dataSet_.DisableControls(); }
    ~DisabledControls() { dataSet_.EnableControls(); }
    DisabledControls(const DisabledControls&) = delete;
    DisabledControls& operator=(const DisabledControls&) = delete;

  private:
    platform::TDataSet& dataSet_;
};

}  // namespace framework
