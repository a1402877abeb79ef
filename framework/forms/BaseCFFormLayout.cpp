// The company's layout of the maintenance window: read from the server once, applied to the form
// after it is shown (a step it cannot take is skipped with an alert log entry), its required
// components merged into the required fields, its default texts given to every new record.
#include "framework/data/BaseCD.h"
#include "framework/data/Brokers.h"
#include "framework/data/FieldText.h"
#include "framework/forms/BaseCF.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/MTDoc.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"

namespace framework {
namespace {

/// The server speaks Unicode; the layout text is read as GB, like every text of the design.
constexpr unsigned kLayoutCodePage = 936;

}  // namespace

void TfrmBase::LoadFormLayout() {
    if (!LayoutDoc) {
        std::string text;
        if (const TdmBase* module = BaseModule(); module && module->AppServer.IsDispatch()) {
            const platform::Variant answer =
                platform::OleCall(module->AppServer, "GetFormat",
                                  {VarCodePageToWide(platform::Variant(Broker->CompanyID), kLayoutCodePage),
                                   VarCodePageToWide(platform::Variant(Broker->ProgramID), kLayoutCodePage)});
            if (!answer.IsEmptyOrNull()) text = VarWideToCodePage(answer, kLayoutCodePage).ToStr();
        }
        // A layout that cannot be read customises nothing: the window stays as designed.
        try {
            LayoutDoc = text.empty() ? std::make_unique<TMT_Doc>() : std::make_unique<TMT_Doc>(text);
        } catch (const ELayoutDocError& failure) {
            WriteAlertLog(Broker->ProgramID, "BaseCF-layout:" + failure.Message());
            LayoutDoc = std::make_unique<TMT_Doc>();
        }
        LayoutDoc->Converter = QvConverter;
    }
    // Step by step: a setting the window cannot take is skipped, and the window still opens.
    LayoutDoc->ApplyToForm(*this, [this](const LayoutProblem& problem) { LogSkippedLayoutStep(problem); });
    const std::string required = LayoutDoc->GetIdList("Components/*[Required='-1']");
    if (!required.empty()) MergeRequiredFields("cdsMain:" + required);
}

void TfrmBase::LogSkippedLayoutStep(const LayoutProblem& problem) const {
    WriteAlertLog(Broker->ProgramID, "BaseCF-layout " + problem.where + " skipped: " + problem.why);
}

void TfrmBase::ApplyLayoutDefaults() {
    if (!LayoutDoc) return;
    LayoutDoc->ApplyDefaultTexts(*this, [this](platform::TField& field, const std::string& text) {
        // A default the field cannot take leaves it empty for the user, as without a layout.
        try {
            SetFieldText(&field, text, true);
        } catch (const platform::Exception& failure) {
            WriteAlertLog(Broker->ProgramID,
                          "BaseCF-layout default " + field.FieldName() + ":" + failure.Message());
        }
    });
}

}  // namespace framework
