// The root form's life around the start (show, paint, resize, close), its data module, and the
// helpers its descendants share.
#include "framework/data/FieldText.h"
#include "framework/data/PropertyAccess.h"
#include "framework/data/RadicalCD.h"
#include "framework/forms/RadicalCF.h"
#include "platform/core/AnsiString.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/SocketConnection.h"
#include "platform/vcl/ClassInfo.h"
#include "platform/vcl/Properties.h"
#include "platform/vcl/ToolBar.h"

namespace framework {

using platform::Variant;

const platform::ClassInfo& TfrmRadical::DataModuleClass() const {
    return TdmRadical::StaticClass();
}

// Calling it again once DataModule is set does nothing. If the component built from
// DataModuleClass is not a TdmRadical, it is deleted and EInvalidOperation names the class, so
// DataModule stays null.
void TfrmRadical::CreateDataModule() {
    if (DataModule) return;
    platform::TComponent* created = DataModuleClass().CreateComponent(this);
    DataModule = dynamic_cast<TdmRadical*>(created);
    if (!DataModule) {
        delete created;
        throw platform::EInvalidOperation(DataModuleClass().Name() + " is not a data module");
    }
}

// The base form's show runs first. A minimized window is then restored before AfterShow, so the
// hook always sees a window in normal state.
void TfrmRadical::FormShow(platform::TObject* sender) {
    TQVForm::FormShow(sender);
    if (WindowState() == platform::wsMinimized) SetWindowState(platform::wsNormal);
    AfterShow();
}

// Only a connected connection is closed. A null MIDAS or scLookUpData is skipped, and with no data
// module the close does nothing. The close action is left as the caller set it.
void TfrmRadical::FormClose(platform::TObject*, platform::TCloseAction&) {
    if (!DataModule) return;
    for (platform::TSocketConnection* connection : {DataModule->MIDAS, DataModule->scLookUpData})
        if (connection && connection->Connected()) connection->Close();
}

// With CloseOnPaint set, the first paint closes the form, so it closes only after it has been
// shown.
void TfrmRadical::FormPaint(platform::TObject*) {
    if (CloseOnPaint) Close();
}

void TfrmRadical::FormResize(platform::TObject*) {
    RepaintParentWindow();
}

// A ParentWindow of 0, or a handle that FindControl does not resolve, leaves nothing to update.
void TfrmRadical::RepaintParentWindow() {
    if (ParentWindow == 0) return;
    if (platform::TWinControl* window = platform::FindControl(ParentWindow)) window->Update();
}

// A component is rebound only when its DataSource property holds a different object whose name
// matches `source`'s, ignoring case. For example, a grid bound to another "dsMain" is moved to
// `source`. Components already bound to `source` are left alone.
void TfrmRadical::RebindDataSources(platform::TDataSource* source) {
    if (!source) return;
    for (int i = 0; i < ComponentCount(); ++i) {
        platform::TComponent* component = Components(i);
        const auto* current = dynamic_cast<const platform::TComponent*>(GetObjectProperty(component, "DataSource"));
        if (current && current != source && platform::SameText(current->Name(), source->Name()))
            platform::SetObjectProp(component, "DataSource", source);
    }
}

// Visible buttons are packed from 0 in button order, and hidden ones keep their position. For
// example, widths 23, hidden, 30 give lefts 0 and 23.
void TfrmRadical::ArrangeToolButtons(platform::TToolBar* toolBar) {
    if (!toolBar) return;
    int32_t left = 0;
    for (int i = 0; i < toolBar->ButtonCount(); ++i) {
        platform::TToolButton* button = toolBar->Buttons(i);
        if (!button->Visible()) continue;
        button->SetLeft(left);
        left += button->Width();
    }
}

// The broker is asked for a phrase from the field's current text. An empty answer leaves the field
// untouched.
void TfrmRadical::PickPhrase(platform::TField* field) {
    if (!field) return;
    const std::string phrase = Broker->GetPhrase(field->Text());
    if (!phrase.empty()) SetFieldText(field, phrase, true);
}

// The job's `result` is discarded; only RunJob's return code reaches the caller.
int32_t TfrmRadical::RunOtherJob(const std::string& programCode, const std::string& condition) {
    Variant result;
    return Broker->RunJob(programCode, Variant(condition), true, result, Variant::ArrayOf({0, 0, Variant()}));
}

void TfrmRadical::ProgramNameOf(const std::string& programCode, std::string& name) {
    name = Broker->GetProgramName(programCode);
}

}  // namespace framework
