// The driver's expectations. Dialogs and notifications are matched in the order they came: an
// expectation passes when one of those not yet matched fits, and it uses up everything up to it.
#include "host/helm/script/ComponentFinder.h"
#include "host/helm/script/PropertyPath.h"
#include "host/helm/script/ScriptDriver.h"
#include "host/helm/script/ScriptError.h"
#include "host/helm/script/TextCodec.h"
#include "host/helm/script/Transcript.h"
#include "platform/core/CodePage.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/ProviderProtocol.h"

#include <algorithm>

namespace helm::script {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + EscapeForOutput(text) + "\"";
}

// Any state other than these four is reported only as "another state".
std::string_view StateName(platform::TDataSetState state) {
    switch (state) {
        case platform::dsBrowse:
            return "Browse";
        case platform::dsEdit:
            return "Edit";
        case platform::dsInsert:
            return "Insert";
        case platform::dsInactive:
            return "Inactive";
        default:
            return "another state";
    }
}

// Maps the script's state enum to the platform's. A value outside the three enumerators falls
// through to Browse.
platform::TDataSetState StateOf(DataSetState state) {
    switch (state) {
        case DataSetState::Browse:
            return platform::dsBrowse;
        case DataSetState::Edit:
            return platform::dsEdit;
        case DataSetState::Insert:
            return platform::dsInsert;
    }
    return platform::dsBrowse;
}

/// Removes the entries up to and including the first that fits; false when none does.
template <class T, class Fits>
bool UseUpTo(std::deque<T>& entries, Fits fits) {
    // Given entries [A, B, C] where only B fits, A and B are erased and C stays, so no later
    // expectation can match A. On no match the queue is left unchanged.
    const auto found = std::find_if(entries.begin(), entries.end(), fits);
    if (found == entries.end()) return false;
    entries.erase(entries.begin(), found + 1);
    return true;
}

}  // namespace

// Describes the dialogs not yet matched, in arrival order, for failure output. An entry with an
// empty kind is a plain dialog named by its type; any other entry is a message with kind and code.
std::string ScriptDriver::PendingDialogs() const {
    if (dialogs_.empty()) return "no dialog";
    std::string text;
    for (const SeenDialog& dialog : dialogs_) {
        if (!text.empty()) text += "; ";
        text += dialog.kind.empty() ? "dialog " + std::string(DialogTypeName(dialog.type))
                                    : "message " + dialog.kind + " " + dialog.code;
        text += " " + Quoted(dialog.text);
    }
    return text;
}

void ScriptDriver::Do(const ExpectMessage& expect) {
    // The expected kind is a single character, widened to a string to compare with
    // SeenDialog::kind.
    const std::string kind(1, expect.kind);
    const std::string pending = PendingDialogs();
    // The expectation's text is optional: without it, any text of a message with the right kind
    // and code fits.
    if (!UseUpTo(dialogs_, [&](const SeenDialog& seen) {
            return seen.kind == kind && seen.code == expect.code &&
                   (!expect.text || seen.text == *expect.text);
        }))
        Fail("message " + kind + " " + expect.code + (expect.text ? " " + Quoted(*expect.text) : ""),
             pending);
}

void ScriptDriver::Do(const ExpectDialog& expect) {
    const std::string pending = PendingDialogs();
    // A dialog fits only on an equal type and an exactly equal text.
    if (!UseUpTo(dialogs_, [&](const SeenDialog& seen) {
            return seen.type == expect.type && seen.text == expect.text;
        }))
        Fail("dialog " + std::string(DialogTypeName(expect.type)) + " " + Quoted(expect.text), pending);
}

std::string ScriptDriver::PropertyText(const std::string& fullPath) {
    std::string_view path;
    // FindPrefix splits the path into a component and the property path below it, e.g.
    // "frmX.edCode.Font.Name" into edCode and "Font.Name".
    platform::TComponent* component = ComponentFinder(JobForm()).FindPrefix(fullPath, path);
    // A missing component or property is a ScriptError at line_, not a failed expectation.
    if (!component) throw ScriptError(line_, "no component for \"" + fullPath + "\" on the form");
    const auto ansi = ReadPropertyPath(component, path);
    if (!ansi) throw ScriptError(line_, component->Name() + " has no readable property " + std::string(path));
    // The property is read as ANSI text and converted to UTF-8 for that component, so it compares
    // with the script's text.
    return ComponentTextToUtf8(component, *ansi);
}

void ScriptDriver::Do(const ExpectProp& expect) {
    const std::string value = PropertyText(expect.path);
    if (value != expect.value) Fail(expect.path + " " + Quoted(expect.value), Quoted(value));
}

void ScriptDriver::Do(const Print& print) {
    // Prints the value without comparing it to anything.
    out_ << "print " << print.path << " " << Quoted(PropertyText(print.path)) << std::endl;
}

platform::TDataSet& ScriptDriver::DataSet(const std::string& name) {
    // An empty name picks the default dataset: the form's cdsMain, else its first dataset.
    platform::TDataSet* dataSet = ComponentFinder(JobForm()).FindDataSet(name);
    if (!dataSet)
        throw ScriptError(line_, name.empty() ? std::string("the form has no dataset")
                                              : "no dataset \"" + name + "\" on the form");
    return *dataSet;
}

void ScriptDriver::Do(const ExpectField& expect) {
    platform::TDataSet& dataSet = DataSet(expect.dataSet);
    platform::TField* field = dataSet.FindField(expect.field);
    if (!field) throw ScriptError(line_, dataSet.Name() + " has no field " + expect.field);
    // A stored value is GB, as every data text of the client; a display text is decoded with the
    // process code page.
    const std::string text = expect.stored ? ToUtf8(field->AsString(), platform::wire::kClientTextCodePage)
                                           : ToUtf8(field->DisplayText(), platform::AnsiCodePage());
    if (text != expect.text)
        Fail(expect.dataSet + "." + expect.field + " " + Quoted(expect.text), Quoted(text));
}

void ScriptDriver::Do(const ExpectState& expect) {
    const platform::TDataSet& dataSet = DataSet(expect.dataSet);
    const platform::TDataSetState wanted = StateOf(expect.state);
    // Both the wanted and the actual state are shown by name, so an unlisted state appears as
    // "another state".
    if (dataSet.State() != wanted)
        Fail(dataSet.Name() + " in " + std::string(StateName(wanted)),
             std::string(StateName(dataSet.State())));
}

void ScriptDriver::Do(const ExpectRecords& expect) {
    const platform::TDataSet& dataSet = DataSet(expect.dataSet);
    if (dataSet.RecordCount() != expect.count)
        Fail(std::to_string(expect.count) + " records in " + dataSet.Name(),
             std::to_string(dataSet.RecordCount()));
}

void ScriptDriver::Do(const ExpectNotify& expect) {
    std::string pending;
    // The pending list is built before UseUpTo so the failure shows every notification that was
    // waiting.
    for (int32_t code : notifications_) pending += (pending.empty() ? "" : " ") + NotifyCode(code);
    if (!UseUpTo(notifications_, [&](int32_t code) { return code == expect.code; }))
        Fail("notify " + NotifyCode(expect.code), pending.empty() ? "no notification" : pending);
}

void ScriptDriver::Do(const ExpectResult& expect) {
    // lastResult_ stays empty until a job has ended, so this fails rather than comparing against a
    // default.
    if (!lastResult_)
        Fail("result " + std::to_string(expect.code), "no job that ended");
    else if (*lastResult_ != expect.code)
        Fail("result " + std::to_string(expect.code), std::to_string(*lastResult_));
}

}  // namespace helm::script
