/*
 * Runs the UI model against a WebBackend over a MemoryChannel. Each test scripts the browser's
 * side by queuing messages before the model waits for input, then inspects what was sent. The
 * tests cover message dialogs across a reconnect, modal forms, flushing before idle messages, and
 * file downloads limited to existing files and allowed folders. They also cover uploads, which are
 * accepted only for an edit that names files and only for an importable extension.
 */
#include "platform/web/WebBackend.h"

#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Charsets.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageDialogs.h"
#include "tests/platform/web/MemoryChannel.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace platform;
using namespace platform::literals;
using platform::web::JsonValue;
using platform::web::WebBackend;

namespace {

// Each test runs the model with a web backend over a channel in memory; the headless backend comes
// back afterwards.
class WebBackendTest : public ::testing::Test {
  protected:
    // The Application owns the backend while the test keeps a plain pointer to it. In the
    // destructor, the backend returned by SetBackend is destroyed within the body, before channel,
    // which it refers to, goes away.
    WebBackendTest() {
        auto owned = std::make_unique<WebBackend>(channel);
        backend = owned.get();
        previous = Application().SetBackend(std::move(owned));
    }
    ~WebBackendTest() override { Application().SetBackend(std::move(previous)); }

    MemoryChannel channel;
    WebBackend* backend;
    std::unique_ptr<UiBackend> previous;
};

}  // namespace

TEST_F(WebBackendTest, AMessageDialogWaitsForTheBrowsersAnswerAndShowsAgainAfterAReconnect) {
    // The browser reloads while the dialog shows, then presses No; input meanwhile reaches nobody.
    channel.Queue(R"({"t":"hello"})");
    channel.Queue(R"({"t":"key","k":13,"s":0})");
    channel.Queue(R"({"t":"dlg","b":1})");
    MessageDialog dialog("保存吗?"_gb, mtConfirmation, TMsgDlgButtons{mbYes, mbNo, mbCancel});
    // A GB2312 charset makes the backend caption the buttons in Chinese, as checked below.
    dialog.Font().SetCharset(GB2312_CHARSET);
    EXPECT_EQ(ShowMessageDialog(dialog), mrNo);
    const auto shown = channel.SentOfType("dlg");
    // Showing the dialog twice still yields only one dlgend, checked below.
    ASSERT_EQ(shown.size(), 2u) << "shown, and shown again to the reloaded page";
    EXPECT_EQ(shown[0]["text"].Str(), "保存吗?");
    EXPECT_EQ(shown[0]["type"].Str(), "confirmation");
    // Each button is sent as an array, with the caption as element 1.
    const JsonValue::Array& buttons = shown[0]["buttons"].Items();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].Items()[1].Str(), "是(&Y)") << "a GB dialog's buttons are captioned in Chinese";
    EXPECT_EQ(shown[0]["def"].Int(), mbYes);
    EXPECT_EQ(shown[0]["esc"].Int(), mbCancel);
    EXPECT_EQ(channel.SentOfType("dlgend").size(), 1u);
}

TEST_F(WebBackendTest, AnAnswerTheDialogDoesNotHaveIsNoAnswer) {
    // The first answer is not among the dialog's buttons and is passed over. The second ends the
    // dialog with mrOk.
    channel.Queue(R"({"t":"dlg","b":0})");
    channel.Queue(R"({"t":"dlg","b":2})");
    EXPECT_EQ(MessageDlg("x", mtInformation, TMsgDlgButtons{mbOK}), mrOk);
}

TEST_F(WebBackendTest, AModalFormRunsOnTheBrowsersInputUntilItCloses) {
    auto* form = new TForm(nullptr);
    form->SetName("frmAsk");
    auto* ok = new TButton(form);
    ok->SetName("btnOK");
    ok->SetParent(form);
    ok->SetModalResult(mrOk);
    // The click is queued only once the form shows, when the backend's view has assigned the
    // button an id. The button's ModalResult of mrOk then ends ShowModal.
    form->OnShow = [this, ok](TObject*) {
        // The page clicks the button it was sent.
        channel.Queue(R"({"t":"mouse","e":"click","id":)" + std::to_string(backend->View().IdOf(*ok)) +
                      R"(,"x":2,"y":2})");
    };
    EXPECT_EQ(form->ShowModal(), mrOk);
    const auto updates = channel.SentOfType("u");
    ASSERT_FALSE(updates.empty());
    bool modal = false;
    // It is enough that some node of the first update carries "modal".
    for (const JsonValue& node : updates.front()["n"].Items()) modal = modal || node["modal"].Bool();
    EXPECT_TRUE(modal) << "the page knows the form is modal";
    Free(form);
}

TEST_F(WebBackendTest, IdleWorkComesAfterTheBrowserWasSentWhatChanged) {
    auto* form = new TForm(nullptr);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetCaption("before");
    form->Show();
    backend->Flush();
    // Clearing here means the close handler sees only what was sent after this flush.
    channel.ClearSent();

    // Changed just after a flush: the browser would hear of it only some time later.
    button->SetCaption("after");
    std::string sentAtClose;
    form->OnClose = [&](TObject*, TCloseAction&) {
        for (const platform::web::Frame& frame : channel.Sent()) sentAtClose += frame.payload;
    };
    // If the backend dispatched the idle message before flushing, sentAtClose would lack "after".
    ASSERT_TRUE(Application().PostIdleMessage(form->Handle(), WM_CLOSE, 0, 0));
    Application().ProcessMessages();
    EXPECT_NE(sentAtClose.find("after"), std::string::npos) << "sent before the idle message came";
    Free(form);
}

TEST_F(WebBackendTest, AFileTheProgramOpensIsSentForDownloadAndNothingElseIs) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qvr-web-export.xlsx";
    // The length is explicit so that the NUL inside the four bytes is written.
    std::ofstream(file, std::ios::binary) << std::string("PK\0\x01", 4);
    EXPECT_TRUE(backend->ShellOpen(WideToAnsi(Utf8ToWide(file.string())), "open"));
    ASSERT_EQ(channel.Sent().size(), 1u);
    EXPECT_EQ(channel.Sent()[0].kind, 'F');
    // The payload is the base name, a NUL, then the content: 19 name bytes, 1 separator and 4
    // content bytes make 24.
    EXPECT_EQ(channel.Sent()[0].payload, std::string("qvr-web-export.xlsx\0PK\0\x01", 24));
    std::filesystem::remove(file);
    EXPECT_FALSE(backend->ShellOpen("/nonexistent/file.pdf", "open"));
    // Neither a missing file nor a directory sends anything, so the count stays at the one frame
    // above.
    EXPECT_FALSE(backend->ShellOpen("/etc", "open")) << "a folder is no download";
    EXPECT_EQ(channel.Sent().size(), 1u);
}

TEST_F(WebBackendTest, WithDownloadFoldersSetNothingOutsideThemIsSent) {
    // A path from data (a document's file) must not hand the server's files to the browser.
    testsupport::TempDir root;
    std::filesystem::create_directory(root.file("c_data"));
    std::ofstream(root.file("c_data/export.xlsx")) << "PK";
    std::ofstream(root.file("DirivoC.ini")) << "[x]";
    std::filesystem::create_symlink(root.file("DirivoC.ini"), root.file("c_data/link.xlsx"));
    // Once folders are set, a path counts only if it resolves inside one. The cases below cover an
    // escape through "..", a link pointing out of a folder, and an absolute system path.
    backend->SetDownloadFolders({root.file("c_data"), root.file("Help")});
    const struct {
        std::string path;
        bool sent;
    } cases[] = {
        {root.file("c_data/export.xlsx"), true},
        {root.file("DirivoC.ini"), false},
        {root.file("c_data/../DirivoC.ini"), false},
        {root.file("c_data/link.xlsx"), false},
        {"/etc/passwd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        channel.ClearSent();
        EXPECT_EQ(backend->ShellOpen(c.path, "open"), c.sent);
        EXPECT_EQ(channel.Sent().size(), c.sent ? 1u : 0u);
    }
}

// An upload frame is a JSON head naming the target edit and the extension, then a NUL, then the
// content. Only the valid case is stored, so it becomes upload-1, and the content saved is the
// four bytes after the NUL.
TEST_F(WebBackendTest, AnUploadIsStoredUnderANameOfOursAndNamedInTheEditThatNamesFiles) {
    testsupport::TempDir uploads;
    backend->SetUploadFolder(uploads.path());
    auto* form = new TForm(nullptr);
    auto* file = new TEdit(form);
    file->SetParent(form);
    file->SetNamesFile(true);
    auto* other = new TEdit(form);
    other->SetParent(form);
    form->Show();
    const auto frame = [&](TControl& edit, const std::string& extension) {
        return R"({"id":)" + std::to_string(backend->View().IdOf(edit)) + R"(,"ext":")" + extension + "\"}" +
               std::string("\0PK\x03\x04", 5);
    };
    const struct {
        const char* what;
        std::string payload;
        bool stored;
    } cases[] = {
        {"an edit that names no file", frame(*other, ".xlsx"), false},
        {"a kind the import does not read", frame(*file, ".sh"), false},
        {"a kind with a path in it", frame(*file, "/../../x.csv"), false},
        {"no head", std::string("PK\x03\x04"), false},
        {"a workbook for the file edit", frame(*file, ".xlsx"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        file->SetText("");
        other->SetText("");
        // Texts are cleared first, so any text afterwards must come from this upload.
        backend->Upload(c.payload);
        EXPECT_EQ(other->Text(), "");
        if (!c.stored) {
            EXPECT_EQ(file->Text(), "");
            continue;
        }
        EXPECT_EQ(file->Text(), uploads.path() + "/upload-1.xlsx");
        EXPECT_TRUE(file->Modified());
        std::ifstream stored(file->Text(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), std::string("PK\x03\x04", 4));
    }
    // Refused uploads leave no file behind, so the folder holds only the one accepted upload.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(uploads.path()), {}), 1) << "nothing else was stored";
    Free(form);
}
