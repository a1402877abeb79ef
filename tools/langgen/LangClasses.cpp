/*
 * Lists the form and data-module classes that get language files, each paired with a function that
 * makes a fresh instance with no owner, and decides which component texts the forms set for
 * themselves while starting. Entry pairs a class's StaticClass with Design, which creates the
 * class with a null owner. Two classes that leave an operation open are completed by local
 * subclasses, and their entries keep the completed class's ClassInfo, so their packages carry that
 * class's name. The list is built once, on the first call, in a function-local static.
 */
#include "tools/langgen/LangClasses.h"

#include "framework/data/BaseCD.h"
#include "framework/data/RadicalCD.h"
#include "framework/data/SingleCD.h"
#include "framework/display/OptionsCF.h"
#include "framework/forms/BaseCF.h"
#include "framework/forms/QVForm.h"
#include "framework/forms/RadicalCF.h"
#include "framework/forms/ShowStatusCF.h"
#include "framework/forms/SingleCF.h"
#include "framework/history/HistoryCF.h"
#include "framework/import/ImportDialog.h"
#include "framework/query/DocuConditionCF.h"
#include "framework/query/QvQBE.h"
#include "jobs/partner-classification/Ptci08CD.h"
#include "jobs/partner-classification/Ptci08CF.h"

#include <cctype>
#include <string_view>

namespace tools::langgen {
namespace {

// The classes that leave an operation to their descendants, completed without a component or a text
// of their own, so that an instance shows exactly what the class designs. Their class stays the
// class they complete.
class TfrmBaseDesign final : public framework::TfrmBase {
  public:
    using TfrmBase::TfrmBase;
    // The completing operation only returns false and adds no component or text, so an instance
    // shows exactly the texts TfrmBase designs.
    bool DoSave() override { return false; }
};

class TdmRadicalDesign final : public framework::TdmRadical {
  public:
    using TdmRadical::TdmRadical;
    bool IsLocalServer() override { return false; }
};

template <class C>
platform::TComponent* Design() {
    // The instance has no owner, so the caller frees it; LangPackages does this through
    // FreeComponent.
    return platform::Create<C>(nullptr);
}

template <class C>
LanguageClass Entry() {
    return {&C::StaticClass(), &Design<C>};
}

}  // namespace

// Matches only the Caption path of an element whose prefix is followed by exactly two digits:
// "edUDF07"/"Caption" is true, while "edUDF7", "edUDF070" and "edUDF07"/"Hint" are false.
bool IsSetWhileStarting(const std::string& element, const std::string& path) {
    // edUDF01 ... edUDF62 and cboUDF01 ..., labelled by the single-table form's user-defined fields.
    for (const std::string_view prefix : {"edUDF", "cboUDF"}) {
        if (!element.starts_with(prefix) || path != "Caption") continue;
        const std::string_view number = std::string_view(element).substr(prefix.size());
        if (number.size() == 2 && std::isdigit(static_cast<unsigned char>(number[0])) &&
            std::isdigit(static_cast<unsigned char>(number[1])))
            return true;
    }
    return false;
}

const std::vector<LanguageClass>& LanguageClasses() {
    // CollectPackages compares each class with its parent's instance only if the parent was made
    // earlier in this list, so a class must come after the listed classes it derives from.
    static const std::vector<LanguageClass> classes = {
        Entry<framework::TQVForm>(),
        Entry<framework::TfrmRadical>(),
        {&framework::TfrmBase::StaticClass(), &Design<TfrmBaseDesign>},
        Entry<framework::TfrmSingle>(),
        Entry<framework::TfrmShowStatus>(),
        Entry<framework::TfrmOptions>(),
        Entry<framework::TfrmImport>(),
        Entry<framework::TfrmHistory>(),
        Entry<framework::TQBEForm>(),
        Entry<framework::TfrmDocuCondition>(),
        Entry<jobs::TfrmPtci08>(),
        {&framework::TdmRadical::StaticClass(), &Design<TdmRadicalDesign>},
        Entry<framework::TdmBase>(),
        Entry<framework::TdmSingle>(),
        Entry<jobs::TdmPtci08>(),
    };
    return classes;
}

}  // namespace tools::langgen
