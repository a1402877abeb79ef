// Which column fills which field: headings match a field by its name, by its label in any of the
// interface languages (the language files of the data module's classes), or by the company's label
// in the layout document; what the user mapped by hand is kept for him and the program.
#include "framework/data/Brokers.h"
#include "framework/data/PropertyAccess.h"
#include "framework/data/SingleCD.h"
#include "framework/data/XmlDocuments.h"
#include "framework/forms/SingleCF.h"
#include "framework/import/ImportTexts_p.h"
#include "framework/import/ImportTarget_p.h"
#include "framework/import/SpreadsheetImport.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/LanguageFolder.h"
#include "framework/language/MTDoc.h"
#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/CodeText.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/xml/XmlDocument.h"

#include <filesystem>

namespace framework {

using platform::TField;
using platform::Variant;

namespace {

// The language folders searched for label files, all siblings of the current language's folder.
constexpr const char* kLanguages[] = {"CHS", "CHT", "ENG"};

}  // namespace

// Normalises with NormalizedCode, then lower-cases ASCII A–Z only, so "Cust No" and "CUST NO"
// compare equal while other letters stay as normalised.
std::u16string FoldedText(std::u16string_view text) {
    std::u16string folded = platform::NormalizedCode(text);
    for (char16_t& c : folded)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return folded;
}

// Loads the .Lng file of the class and of each of its ancestors for every listed language,
// language by language and leaf first; missing files and files that fail to load are skipped, and
// an empty language folder yields none.
std::vector<platform::XmlDocument> LanguageDocuments(const platform::ClassInfo& leaf) {
    std::vector<platform::XmlDocument> documents;
    std::string folder = GetLanguageFolder(dtClient);
    if (folder.empty()) return documents;
    // ".../MultiLanguage/CHS/": the folders of the other languages are its siblings.
    folder.pop_back();
    // ".../MultiLanguage/CHS/" loses its trailing slash, then everything after its last '/',
    // leaving ".../MultiLanguage/".
    folder = folder.substr(0, folder.find_last_of('/') + 1);
    for (const char* language : kLanguages)
        for (const platform::ClassInfo* type = &leaf; type; type = type->Parent()) {
            const std::string file = folder + language + "/" + type->Name() + ".Lng";
            if (!std::filesystem::exists(file)) continue;
            platform::XmlDocument document = platform::XmlDocument::Create();
            if (document.Load(file)) documents.push_back(std::move(document));
        }
    return documents;
}

std::vector<std::string> SpreadsheetImport::MappableFields() const {
    std::vector<std::string> names;
    const platform::TClientDataSet* main = Module().cdsMain;
    // Fields keep the dataset's order, which becomes the order of the combo items.
    for (int i = 0; i < main->FieldCount(); ++i) {
        const TField* field = main->Fields(i);
        // Audit columns belong to the server; calculated columns to the window.
        if (field->FieldKind() != platform::fkData || TdmRadical::IsAuditField(field->FieldName())) continue;
        names.push_back(field->FieldName());
    }
    return names;
}

std::string SpreadsheetImport::FieldCaption(const std::string& fieldName) const {
    const TField* field = Module().cdsMain->FindField(fieldName);
    if (!field) return fieldName;
    // A label equal to the name shows only once, otherwise both show: label "Customer" on CustNo
    // gives "Customer (CustNo)". An unknown name is returned as it is.
    return field->DisplayLabel() == fieldName ? fieldName : field->DisplayLabel() + " (" + fieldName + ")";
}

void SpreadsheetImport::MapByHeadings() {
    const TdmSingle& module = Module();
    // Headings and display labels are converted with the screen code page, layout labels with GB,
    // and language-file labels with AnsiToWide.
    const unsigned screen = ScreenCodePage(form_.UICodePage());
    const std::vector<platform::XmlDocument> languages = LanguageDocuments(module.ClassType());
    // Every name a field goes by, folded, with the field it names.
    std::vector<std::pair<std::u16string, std::string>> names;
    for (const std::string& name : MappableFields()) {
        const TField* field = module.cdsMain->FindField(name);
        names.emplace_back(FoldedText(platform::AnsiToWide(name)), name);
        names.emplace_back(FoldedText(CodePageToWide(field->DisplayLabel(), screen)), name);
        for (const platform::XmlDocument& document : languages)
            if (const platform::XmlNode label = document.SelectSingleNode("//" + field->Name() + "/@DisplayLabel"))
                names.emplace_back(FoldedText(platform::AnsiToWide(label.Text())), name);
        if (form_.LayoutDoc) {
            const std::string label = form_.LayoutDoc->GetFieldSetting("gdHead", name, "DisplayLabel");
            if (!label.empty()) names.emplace_back(FoldedText(CodePageToWide(label, platform::kCodePageGb)), name);
            // A control bound to the field through DataField can carry its own layout label, which
            // counts as one more name.
            for (int i = 0; i < form_.ComponentCount(); ++i) {
                const platform::TComponent* control = form_.Components(i);
                if (!platform::SameText(platform::Trim(GetStringProperty(control, "DataField")), name)) continue;
                const std::string own = form_.LayoutDoc->GetComponentSetting(control->Name(), "DisplayLabel");
                if (!own.empty()) names.emplace_back(FoldedText(CodePageToWide(own, platform::kCodePageGb)), name);
            }
        }
    }
    // Every earlier mapping, hand-made ones included, is dropped, and each column is mapped anew.
    for (ImportColumn& column : columns_) {
        column.field.clear();
        column.byHand = false;
        const std::u16string heading = FoldedText(CodePageToWide(column.heading, screen));
        // A column without a heading stays unmapped.
        if (heading.empty()) continue;
        for (const auto& [label, name] : names) {
            if (label != heading) continue;
            // A field takes one column: the first that names it.
            bool taken = false;
            for (const ImportColumn& other : columns_) taken |= platform::SameText(other.field, name);
            if (!taken) column.field = name;
            // The search stops at the first entry with this label, so when that field is taken the
            // column stays unmapped rather than trying another field with the same label.
            break;
        }
    }
}

void SpreadsheetImport::MapColumn(size_t column, const std::string& fieldName) {
    // A column index past the end is ignored.
    if (column >= columns_.size()) return;
    // An empty field only skips this column; a named field is first taken, case-insensitively,
    // from any column that held it.
    if (!fieldName.empty())
        for (ImportColumn& other : columns_)
            if (platform::SameText(other.field, fieldName)) other.field.clear();
    columns_[column].field = fieldName;
    // byHand marks the column for SaveMapping; MapByHeadings clears the mark.
    columns_[column].byHand = true;
}

// The hand-made mapping is a per-user setting of the program: "heading<TAB>field" lines (an empty
// field skips the column).
bool SpreadsheetImport::SaveMapping() {
    TBrokers* broker = form_.Broker;
    if (!broker) return false;
    std::string lines;
    for (const ImportColumn& column : columns_)
        if (column.byHand && !column.heading.empty())
            lines += form_.ScreenToDesign(column.heading) + "\t" + column.field + "\n";
    try {
        const Variant answer = broker->CallService(
            "SetUserDefine",
            Variant::ArrayOf({broker->CompanyID, broker->UserID, broker->ProgramID, std::string("ImportMapping/Columns"), lines}));
        // An empty or null answer, or an empty string, counts as saved; any other text, or an
        // exception, counts as failed.
        return answer.IsEmptyOrNull() || answer.ToStr().empty();
    } catch (const std::exception&) {
        return false;
    }
}

void SpreadsheetImport::LoadSavedMapping() {
    TBrokers* broker = form_.Broker;
    if (!broker) return;
    std::string lines;
    try {
        const Variant answer = broker->CallService(
            "GetUserDefine", Variant::ArrayOf({broker->CompanyID, broker->UserID, broker->ProgramID, std::string("ImportMapping")}));
        // A non-string answer leaves the mapping made from the headings.
        if (!answer.IsString()) return;
        const platform::XmlDocument document = LoadXmlDocument(answer.ToStr());
        const platform::XmlNode root = document.DocumentElement();
        if (!root) return;
        const platform::XmlNode columns = root.SelectSingleNode("Columns");
        if (!columns) return;
        lines = columns.Text();
    } catch (const std::exception&) {
        return;
    }
    const std::vector<std::string> fields = MappableFields();
    for (std::string_view line : platform::SplitLines(lines)) {
        const size_t tab = line.find('\t');
        // Lines without a tab are skipped.
        if (tab == std::string_view::npos) continue;
        const std::string heading = form_.DesignToScreen(std::string(line.substr(0, tab)));
        const std::string field = platform::Trim(line.substr(tab + 1));
        // A field the table no longer offers is skipped; an empty field maps the column by hand to
        // "not imported".
        if (!field.empty() && std::none_of(fields.begin(), fields.end(),
                                           [&](const std::string& name) { return platform::SameText(name, field); }))
            continue;
        for (size_t i = 0; i < columns_.size(); ++i)
            if (columns_[i].heading == heading) MapColumn(i, field);
    }
}

std::string SpreadsheetImport::MappingProblem() const {
    // KeyFields is a comma-separated list, and each key is trimmed before it is matched.
    std::string keys = Module().KeyFields();
    while (!keys.empty()) {
        const std::string key = platform::Trim(PopToken(keys, ","));
        bool mapped = false;
        for (const ImportColumn& column : columns_) mapped |= platform::SameText(column.field, key);
        // The first unmapped key gives the message with its caption: for "CompanyID,CustNo" with
        // only CompanyID mapped, it names CustNo. With no keys, or every key mapped, the answer is
        // empty.
        if (!mapped)
            return import_texts::Screen(
                form_,
                GetLangMessage(dtClient, "TfrmImport", "sNoKeyColumn",
                               platform::DesignText("键值栏位 %s 没有对应的列，请指定。")),
                {Variant(FieldCaption(key))});
    }
    return {};
}

}  // namespace framework
