// The template workbook: what a user fills to import new codes.
#include "framework/data/Brokers.h"
#include "framework/data/ControlHelpers.h"
#include "framework/data/PropertyAccess.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "framework/import/ImportTexts_p.h"
#include "framework/import/SpreadsheetImport.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/CodePage.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/spreadsheet/TemplateBook.h"
#include "platform/vcl/Strings.h"

#include <algorithm>

namespace framework {

using platform::Variant;

bool SpreadsheetImport::WriteTemplate(const std::string& path) {
    TdmSingle& module = Module();
    const std::string uiCodePage = form_.UICodePage();
    auto utf8 = [&](const std::string& screen) { return platform::WideToUtf8(ScreenTextToWide(screen, uiCodePage)); };
    std::vector<platform::spreadsheet::TemplateColumn> columns;
    // Each mappable field that exists in the main dataset and is visible gets one column, in the
    // order MappableFields gives.
    for (const std::string& name : MappableFields()) {
        const platform::TField* field = module.cdsMain->FindField(name);
        if (!field || !field->Visible()) continue;
        platform::spreadsheet::TemplateColumn column;
        column.heading = utf8(field->DisplayLabel());
        // Only a string field with a positive size counts as text. Every other field gets the
        // number comment.
        const bool text = field->DataType() == platform::ftString && field->Size() > 0;
        column.comment = utf8(import_texts::Screen(
            form_,
            text ? GetLangMessage(dtClient, "TfrmImport", "sTextComment", platform::DesignText("%s：文字，最多 %d 字节（汉字占 2 字节）"))
                 : GetLangMessage(dtClient, "TfrmImport", "sNumberComment", platform::DesignText("%s：数字")),
            {Variant(name), Variant(static_cast<int32_t>(field->Size()))}));
        // Text fields are as wide as their size, others are 12, and all are kept within 10 to 40.
        // A size of 6 gives 10, a size of 60 gives 40.
        column.width = std::clamp(text ? field->Size() : 12, 10, 40);
        // The drop-down takes the Items of the field's custom grid control, when that control has
        // a string list.
        if (const platform::TComponent* list = GridCustomControl(*module.cdsMain, form_, name))
            if (const auto* items = dynamic_cast<const platform::TStrings*>(GetObjectProperty(list, "Items")))
                for (int i = 0; i < items->Count(); ++i) {
                    const std::string item = (*items)[i];
                    // Only the part before a tab is kept, so "A\tActive" offers "A".
                    column.choices.push_back(utf8(item.substr(0, item.find('\t'))));
                }
        columns.push_back(std::move(column));
    }
    // With no broker the sheet name is left empty.
    const std::string sheet = form_.Broker ? form_.Broker->ProgramID : std::string();
    return platform::spreadsheet::WriteTemplateBook(path, sheet, columns);
}

}  // namespace framework
