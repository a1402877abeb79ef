/*
 * Builds the launcher form in code. Beside the list box it keeps a parallel vector of program
 * codes, so a selected line maps to its code by index. OpenSelected asks the shell for a job of
 * that code, passing the form's handle, and keeps the job only when it shows modelessly. ReapJobs
 * later drops the finished jobs, and the destructor clears the rest before freeing the form.
 * OnClose only sets closed_, which the caller reads through Closed().
 */
#include "host/helm/MainWindow.h"

#include "host/helm/Shell.h"
#include "host/helm/services/ShellLanguage.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Strings.h"

#include <algorithm>

namespace helm {

MainWindow::MainWindow(Shell& shell, const ShellLanguage& language) : shell_(shell) {
    // The form has no owner, so the destructor frees it explicitly.
    form_ = platform::Create<platform::TForm>(nullptr);
    form_->SetName("frmHelm");
    form_->Font()->SetCharset(language.Charset());
    const ShellLogin& login = shell.CurrentLogin();
    // The title is built from the login, for example "Work Center - U1 / C1".
    form_->SetCaption(language.Text("作业中心", "Work Center") + " - " + login.userId + " / " +
                      login.companyId);
    form_->SetBounds(100, 100, 320, 400);
    // The handler leaves the close action untouched and only records that the window closed.
    form_->OnClose = platform::TCloseEvent(
        this, "frmHelmClose", [this](platform::TObject*, platform::TCloseAction&) { closed_ = true; });

    auto* buttons = platform::Create<platform::TPanel>(form_);
    buttons->SetName("pnlButtons");
    buttons->SetParent(form_);
    buttons->SetCaption("");
    buttons->SetHeight(36);
    // The button panel takes the bottom 36 pixels; the list, aligned to the client, fills what
    // remains.
    buttons->SetAlign(platform::alBottom);
    auto* open = platform::Create<platform::TButton>(buttons);
    open->SetName("btnOpen");
    open->SetParent(buttons);
    open->SetCaption(language.Text("打开(&O)", "&Open"));
    open->SetBounds(8, 6, 90, 25);
    // Enter in the list opens the program as the button does.
    open->SetDefault(true);
    open->OnClick =
        platform::TNotifyEvent(this, "btnOpenClick", [this](platform::TObject*) { OpenSelected(); });

    programs_ = platform::Create<platform::TListBox>(form_);
    programs_->SetName("lbPrograms");
    programs_->SetParent(form_);
    programs_->SetAlign(platform::alClient);
    // By their names in the interface language; the codes stay beside them for opening.
    for (const ShellProgram& program : shell.Programs()) {
        // Chooses the name by code page: 936 takes the simplified name, 950 the traditional one,
        // and any other the English one.
        const platform::Variant& name = language.InterfaceCodePage() == 936   ? program.simplifiedName
                                        : language.InterfaceCodePage() == 950 ? program.traditionalName
                                                                              : program.englishName;
        programs_->Items()->Add(language.Show(name));
        // Codes are pushed in the same order as the lines, so line i opens codes_[i].
        codes_.push_back(program.code);
    }
    // The first line is selected so that Enter or Open works at once; an empty list stays
    // unselected.
    if (programs_->Items()->Count() > 0) programs_->SetItemIndex(0);
    programs_->OnDblClick =
        platform::TNotifyEvent(this, "lbProgramsDblClick", [this](platform::TObject*) { OpenSelected(); });
}

MainWindow::~MainWindow() {
    // The jobs go first, before the form whose handle they were opened with.
    jobs_.clear();
    platform::Free(form_);
}

void MainWindow::Show() {
    form_->Show();
}

void MainWindow::OpenSelected() {
    const int32_t index = programs_->ItemIndex();
    // An index of -1 means nothing is selected.
    if (index < 0) return;
    int32_t code = 0;
    if (static_cast<size_t>(index) >= codes_.size()) return;
    std::unique_ptr<Job> job = shell_.OpenJob(codes_[static_cast<size_t>(index)], code, form_->Handle());
    // A job that does not show modelessly is not kept; its unique_ptr destroys it at the end of
    // this scope.
    if (job && job->ShowModeless()) jobs_.push_back(std::move(job));
}

void MainWindow::ReapJobs() {
    // Only finished jobs are removed; running ones keep their place.
    std::erase_if(jobs_, [](const std::unique_ptr<Job>& job) { return job->Finished(); });
}

}  // namespace helm
