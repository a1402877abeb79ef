#pragma once
// A form with one control of every family the view draws beyond the maintenance form's: a data grid
// over a client dataset that fetches its records in packets, a list view, a tree view, a gauge, a
// bitmap button, a speed button, tool buttons with images and an edit. Its handlers write what happened
// to `log`.

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemoryProvider.h"
#include "platform/db/SocketConnection.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/TreeView.h"
#include "platform/vcl/wwDBGrid.h"

#include <memory>
#include <string>
#include <vector>

namespace gallery {

using namespace platform;

/// A 16 by 16 glyph: a square of `color` on an olive background, its transparent colour.
void DrawGlyph(TBitmap& bitmap, TColor color);

class TGalleryForm : public TForm {
    QVR_CLASS(TGalleryForm, TForm)

  public:
    /// The provider holds `records` classification rows, which cdsMain fetches `packet` at a time.
    explicit TGalleryForm(TComponent* owner, int records = 12, int packet = 5);

    std::shared_ptr<MemoryProvider> provider;
    TSocketConnection* conMain;
    TClientDataSet* cdsMain;
    TDataSource* dsMain;
    TImageList* ilTools;
    TToolBar* ToolBar1;
    TToolButton* btnAdd;   ///< image 0
    TToolButton* btnFind;  ///< image 1
    TwwDBGrid* gdHead;     ///< MR002 and MR003, striped, title buttons
    TListView* lvKinds;    ///< report style, columns "代码" and "名称", three items
    TTreeView* tvKinds;    ///< "全部" with two children
    TGauge* ggProgress;
    TBitBtn* btnOK;          ///< bkOK with a glyph
    TSpeedButton* sbLocate;  ///< a glyph, group 1
    TEdit* edCode;

    std::vector<std::string> log;
};

}  // namespace gallery
