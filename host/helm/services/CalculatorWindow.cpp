/*
 * Builds the calculator dialog on the picker base: an edit holding the expression and a label
 * below it. The label shows the value or a fault in the shell's language and is refreshed on every
 * change to the edit. Value and ShowValue each evaluate the current text afresh. CalculateInWindow
 * shows the form modally and asks for the value only after OK.
 */
#include "host/helm/services/CalculatorWindow.h"

#include "host/helm/services/Calculator.h"
#include "host/helm/services/OwnedObject.h"
#include "host/helm/services/ShellLanguage.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/PropertyBuilder.h"

namespace helm {

using namespace platform;

namespace {

// Only the kind of fault is shown, in the shell's language, never the English message of the
// ECalcError. Malformed and any unlisted fault give the "not complete" text.
std::string FaultText(const ShellLanguage& language, CalcFault fault) {
    switch (fault) {
        case CalcFault::NotArithmetic:
            return language.Text("只能计算数字与 + - * / ^ % ( ) 组成的算式",
                                 "Only numbers with + - * / ^ % and parentheses can be calculated");
        case CalcFault::DivisionByZero:
            return language.Text("除数不能为零", "Division by zero");
        case CalcFault::OutOfRange:
            return language.Text("计算结果超出范围", "The result is out of range");
        case CalcFault::Malformed:
            break;
    }
    return language.Text("算式不完整", "The expression is not complete");
}

}  // namespace

QVR_PUBLISHED(TfrmCalculator, p) {}

TfrmCalculator::TfrmCalculator(TComponent* owner, const ShellLanguage& language,
                               const std::string& expression)
    : TfrmPicker(owner, language, language.Text("计算器", "Calculator")), language_(language) {
    SetName("frmCalculator");
    SetBounds(0, 0, 420, 150);
    edExpression = platform::MakeControl<TEdit>(this, this, "edExpression");
    edExpression->SetBounds(12, 12, 388, 24);
    edExpression->SetText(expression);
    lblValue = platform::MakeControl<TLabel>(this, this, "lblValue");
    lblValue->SetBounds(12, 48, 388, 20);
    // The handler is attached after the label exists, since ShowValue writes to it. The explicit
    // call that follows fills the label for the starting text.
    edExpression->OnChange = [this](TObject*) { ShowValue(); };
    SetActiveControl(edExpression);
    ShowValue();
}

// A text without a value gives nullopt instead of an exception.
std::optional<std::string> TfrmCalculator::Value() const {
    try {
        return CalcValueText(EvaluateArithmetic(edExpression->Text()));
    } catch (const ECalcError&) {
        return std::nullopt;
    }
}

void TfrmCalculator::ShowValue() {
    try {
        lblValue->SetCaption("= " + CalcValueText(EvaluateArithmetic(edExpression->Text())));
    } catch (const ECalcError& error) {
        lblValue->SetCaption(FaultText(language_, error.Fault()));
    }
}

std::optional<std::string> CalculateInWindow(const ShellLanguage& language, const std::string& expression) {
    auto form = CreateOwned<TfrmCalculator>(nullptr, language, expression);
    // Any modal result other than mrOk, Cancel included, gives nullopt. Value is read while the
    // owned form is still alive.
    if (form->ShowModal() != mrOk) return std::nullopt;
    return form->Value();
}

}  // namespace helm
