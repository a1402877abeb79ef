/*
 * Builds the test job form entirely in code and wires up its controls. Five buttons send coded
 * messages through the form's Broker and write the answer to lblAnswer; btnReturn stores a result
 * and closes the form; btnRunJob starts a job through the broker. AfterInitialize and AfterShow
 * fill the status labels once the broker data and the run settings exist. btnReturn and FormClose
 * share returned_: the click sets it before closing, so FormClose keeps kReturnedCode and only
 * other closes get kClosedCode, and FormClose always asks for the form to be freed.
 */
#include "tests/module/testjob/TestJobForm.h"

#include "platform/core/DesignText.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/PropertyBuilder.h"

#include <string>

namespace testjob {

using namespace platform::literals;
using platform::TObject;
using platform::Variant;

QVR_PUBLISHED(TfrmTestJob, p) {}

TfrmTestJob::TfrmTestJob(platform::TComponent* owner) : TfrmRadical(owner) {
    SetName("frmTestJob");
    SetCaption("测试作业"_gb);
    SetBounds(0, 0, 360, 300);
    // This stamp is what the controller's GetVersion hands back.
    VersionStamp = "880729-0.00.01";

    // Codes of the demo message catalogue; "000032" carries a composed text for any kind.
    btnError = AddButton("btnError", "错误(&E)", 8);
    btnError->OnClick = [this](TObject*) { ShowCoded("E", "000008"); };
    btnWarning = AddButton("btnWarning", "警告(&W)", 40);
    btnWarning->OnClick = [this](TObject*) { ShowCoded("W", "000001"); };
    btnQuestion = AddButton("btnQuestion", "询问(&Q)", 72);
    btnQuestion->OnClick = [this](TObject*) { ShowCoded("Q", "000032", {Variant("确定要继续吗?"_gb)}); };
    btnContinue = AddButton("btnContinue", "继续(&T)", 104);
    btnContinue->OnClick = [this](TObject*) { ShowCoded("T", "000007"); };
    btnInfo = AddButton("btnInfo", "信息(&I)", 136);
    btnInfo->OnClick = [this](TObject*) { ShowCoded("I", "000032", {Variant("测试作业已启动"_gb)}); };
    btnReturn = AddButton("btnReturn", "返回(&R)", 168);
    btnReturn->OnClick = [this](TObject*) {
        // returned_ must be set before Close, because Close runs FormClose, which would otherwise
        // overwrite ReturnCode with kClosedCode.
        returned_ = true;
        ReturnCode = kReturnedCode;
        ReturnValue = Variant(edNote->Text());
        Close();
    };

    // Top 40 and left 120 put this button beside btnWarning and under edNote.
    btnRunJob = AddButton("btnRunJob", "作业(&J)", 40);
    btnRunJob->SetLeft(120);
    btnRunJob->OnClick = [this](TObject*) {
        Variant result;
        const int32_t code =
            Broker->RunJob("PTCI08", Variant(edNote->Text()), true, result, Variant::ArrayOf({0, 0, Variant()}));
        lblAnswer->SetCaption("Job=" + std::to_string(code) + " Value=" + result.ToStr());
    };

    // The handlers above reach edNote and the labels only when clicked, so these controls can be
    // created after the handlers are set.
    edNote = new platform::TEdit(this);
    edNote->SetName("edNote");
    edNote->SetParent(this);
    edNote->SetBounds(120, 8, 220, 21);
    edNote->SetText("");

    lblStatus = new platform::TLabel(this);
    lblStatus->SetName("lblStatus");
    lblStatus->SetParent(this);
    lblStatus->SetBounds(8, 208, 340, 16);
    lblStatus->SetCaption("");
    lblAnswer = new platform::TLabel(this);
    lblAnswer->SetName("lblAnswer");
    lblAnswer->SetParent(this);
    lblAnswer->SetBounds(8, 232, 340, 16);
    lblAnswer->SetCaption("");
    lblRun = new platform::TLabel(this);
    lblRun->SetName("lblRun");
    lblRun->SetParent(this);
    lblRun->SetBounds(8, 256, 340, 16);
    lblRun->SetCaption("");
}

platform::TButton* TfrmTestJob::AddButton(const char* name, const char* caption, int32_t top) {
    auto* button = new platform::TButton(this);
    button->SetName(name);
    button->SetParent(this);
    button->SetBounds(8, top, 100, 25);
    button->SetCaption(platform::DesignText(caption));
    return button;
}

void TfrmTestJob::ShowCoded(std::string_view kind, std::string_view code, std::vector<Variant> args) {
    const int16_t answer = Broker->ShowMsg(kind, code, args);
    lblAnswer->SetCaption("Answer=" + std::to_string(answer));
}

void TfrmTestJob::AfterInitialize() {
    // Runs once the broker holds the start data, so the caption carries the user, company and
    // program name.
    lblStatus->SetCaption(Broker->UserID + "/" + Broker->CompanyID + "/" + Broker->ProgramName());
}

void TfrmTestJob::AfterShow() {
    lblRun->SetCaption("RunMode=" + std::to_string(RunMode) + " RunFlags=" + std::to_string(RunFlags) +
                       " Where=" + InitialWhere);
}

void TfrmTestJob::FormClose(TObject* sender, platform::TCloseAction& action) {
    // The base handler runs first and caFree is set after it, so the form is freed whatever the
    // base chose; the tests see it released only when messages are next processed.
    TfrmRadical::FormClose(sender, action);
    if (!returned_) ReturnCode = kClosedCode;
    action = platform::caFree;
}

}  // namespace testjob
