/*
 * Resolves the names a script uses to components of the forms in the platform Screen list. Find
 * does the lookup, FindPrefix feeds it shorter and shorter leading parts of a dotted path, and
 * FindDataSet supplies a default dataset when no name is given. The only stored state is the job
 * form; TopForm is static and rereads Screen on every call. Owned components are searched depth
 * first, with an owner's direct children tried before deeper ones.
 */
#include "host/helm/script/ComponentFinder.h"

#include "platform/core/AnsiString.h"
#include "platform/db/DataSet.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Screen.h"

namespace helm::script {
namespace {

// Depth first in component order: each component is tested before the components it owns, so a
// form's own dataset comes before one inside a later data module; nullptr when the tree holds
// none.
platform::TDataSet* FirstDataSet(const platform::TComponent& owner) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        platform::TComponent* component = owner.Components(i);
        if (auto* dataSet = dynamic_cast<platform::TDataSet*>(component)) return dataSet;
        if (auto* inner = FirstDataSet(*component)) return inner;
    }
    return nullptr;
}

// The first form in Screen order whose name SameText matches; nullptr when no open form matches.
platform::TCustomForm* FormNamed(std::string_view name) {
    for (int i = 0; i < platform::Screen().FormCount(); ++i) {
        platform::TCustomForm* form = platform::Screen().Forms(i);
        if (platform::SameText(form->Name(), name)) return form;
    }
    return nullptr;
}

}  // namespace

// A direct hit through FindComponent wins over any deeper one: if owner holds "edX" and an owned
// module also holds "edX", the owner's own component is returned. Only after that does the search
// recurse into each owned component in order.
platform::TComponent* FindOwnedComponent(const platform::TComponent& owner, std::string_view name) {
    if (platform::TComponent* direct = owner.FindComponent(name)) return direct;
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (platform::TComponent* inner = FindOwnedComponent(*owner.Components(i), name)) return inner;
    return nullptr;
}

platform::TCustomForm* ComponentFinder::TopForm() {
    if (platform::TCustomForm* active = platform::Screen().ActiveForm()) return active;
    // Walks the Screen list from its end, so the last visible entry wins when no form is active.
    for (int i = platform::Screen().FormCount() - 1; i >= 0; --i)
        if (platform::Screen().Forms(i)->Visible()) return platform::Screen().Forms(i);
    return nullptr;
}

platform::TComponent* ComponentFinder::Find(std::string_view name) const {
    // An empty name finds nothing rather than matching an unnamed component.
    if (name.empty()) return nullptr;
    // Only the first dot splits: "frmA.edB.C" asks frmA for a component literally named "edB.C".
    if (const size_t dot = name.find('.'); dot != std::string_view::npos) {
        const platform::TCustomForm* form = FormNamed(name.substr(0, dot));
        return form ? FindOwnedComponent(*form, name.substr(dot + 1)) : nullptr;
    }
    // The top form is tried before the job form. When they are the same form, it is simply
    // searched twice. A bare name that equals a form's own name returns that form.
    for (const platform::TCustomForm* form : {TopForm(), jobForm_}) {
        if (!form) continue;
        if (platform::SameText(form->Name(), name)) return const_cast<platform::TCustomForm*>(form);
        if (platform::TComponent* found = FindOwnedComponent(*form, name)) return found;
    }
    return nullptr;
}

platform::TComponent* ComponentFinder::FindPrefix(std::string_view path, std::string_view& rest) const {
    // Longest first, so "frmX.edCode" wins over a component named frmX.
    for (size_t end = path.rfind('.'); end != std::string_view::npos && end > 0;
         end = end == 0 ? std::string_view::npos : path.rfind('.', end - 1)) {
        // For "frmX.edCode.Font.Name" the first try is "frmX.edCode.Font", which asks frmX for a
        // component named "edCode.Font". The next try is "frmX.edCode", which is found, leaving
        // "Font.Name". A path without a dot is never looked up whole.
        if (platform::TComponent* found = Find(path.substr(0, end))) {
            rest = path.substr(end + 1);
            return found;
        }
    }
    return nullptr;
}

platform::TDataSet* ComponentFinder::FindDataSet(std::string_view name) const {
    // A named component that is not a dataset gives nullptr, as an unknown name does.
    if (!name.empty()) return dynamic_cast<platform::TDataSet*>(Find(name));
    // Here the job form is preferred over the top form, the reverse of the order Find uses.
    platform::TCustomForm* form = jobForm_ ? jobForm_ : TopForm();
    if (!form) return nullptr;
    if (auto* main = dynamic_cast<platform::TDataSet*>(FindOwnedComponent(*form, "cdsMain"))) return main;
    return FirstDataSet(*form);
}

}  // namespace helm::script
