#pragma once
// A shown form with a grid over six rows and a locate component searching it.
//
//   row  CODE  NAME        QTY (shown as "#n")  HIDE
//   1    R01   Alpha       10
//   2    R02   beta        20
//   3    R03   Gamma ray   30
//   4    R04   alphabet    40
//   5    R05   直销 (GB)   50
//   6    R06   Delta       60
//
// The labels are "Code", "Name", "Amount" and "Hidden"; HIDE is not visible.

#include "framework/query/QvSearch.h"
#include "platform/vcl/Form.h"
#include "tests/platform/vcl/Headless.h"

#include <string>

namespace platform {
class TClientDataSet;
class TDataSource;
class TwwDBGrid;
}  // namespace platform

namespace framework::testing {

class SearchTest : public HeadlessTest {
  protected:
    SearchTest();
    ~SearchTest() override;

    /// One search of NAME (or `field`) with the default rules.
    bool Find(const std::string& text, TSearchDirection direction = sdForward, bool fromBeginning = false,
              const std::string& field = "NAME");
    std::string Code() const;

    platform::TForm form{nullptr};
    platform::TClientDataSet* cds;
    platform::TDataSource* ds;
    platform::TwwDBGrid* grid;
    TqvSearchDialog* search;
};

}  // namespace framework::testing
