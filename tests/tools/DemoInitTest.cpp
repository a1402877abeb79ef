// "qvtool demo-init": the installation it creates is one the client configuration, the server and
// the remote data module accept as it stands.
#include "tools/DemoInit.h"

#include "framework/kernel/DirivoIni.h"
#include "platform/automation/Dispatch.h"
#include "platform/db/ProviderProtocol.h"
#include "server/module/RemoteDataModule.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/ServerConfig.h"
#include "tests/support/TestEnv.h"
#include "tools/QvTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using platform::Variant;

// Each test owns a temporary folder; Init runs demo-init into its demo subfolder and keeps the
// printed output and errors in out_ and err_ for the checks.
class DemoInitTest : public testing::Test {
  protected:
    // Returns InitDemo's status. Each inner vector of languageSources is one candidate source, and
    // its folders are layers, the later ones laid over the earlier ones.
    int Init(bool force = false, std::vector<std::vector<std::string>> languageSources = {}) {
        std::ostringstream out, err;
        const int status = tools::InitDemo({folder_, force, std::move(languageSources)}, out, err);
        out_ = out.str();
        err_ = err.str();
        return status;
    }

    testsupport::TempDir dir_;
    // Members are initialized in declaration order, so dir_ already exists when this name is taken
    // from it.
    std::string folder_ = dir_.file("demo");
    std::string out_, err_;
};

TEST_F(DemoInitTest, TheInstallationIsReadyForClientAndServer) {
    ASSERT_EQ(Init(), tools::kOk) << err_;
    // lexically_normal folds away "." and ".." parts so the expected strings compare equal to the
    // normalized paths demo-init is expected to print and write.
    const std::string root = std::filesystem::path(folder_).lexically_normal().string() + "/";
    EXPECT_NE(out_.find("export QVR_REGISTRY=" + root + "registry.ini\n"), std::string::npos) << out_;
    // The registry file must hold exactly the installation key, with CRLF line ends and both
    // folders ending in a slash.
    EXPECT_EQ(*testsupport::readFile(root + "registry.ini"),
              "[HKEY_LOCAL_MACHINE\\Software\\QVR\\Dirivo]\r\nClientPath=" + root +
                  "client/\r\nServerPath=" + root + "server/\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(root + "client/C_PKG"));
    EXPECT_TRUE(testsupport::readFile(root + "client/Language")->starts_with("[BIG5]"));

    // Pointing QVR_REGISTRY at the new file lets the client configuration and the server config
    // below read this installation; the override ends with the test.
    testsupport::ScopedEnv registry("QVR_REGISTRY", root + "registry.ini");
    const framework::TDirivoIniC client;
    EXPECT_EQ(client.ErrorCode, "");
    EXPECT_EQ(client.Servers.GetElement({0, 0}).AsString(), "127.0.0.1");
    EXPECT_EQ(client.WorkDllPaths, std::vector<std::string>{root + "client/C_PKG/"});

    const server::ServerConfig config = server::LoadServerConfig();
    EXPECT_EQ(config.dataFolder, root + "server/Data/");
    // The module is driven through the same OleCall dispatch a client uses; Connect must return 0
    // for the demo's PTCI08 login to company ZEDuvo65.
    auto module = std::make_shared<server::RemoteDataModule>(server::OpenConfiguredBackend(config));
    std::vector<Variant> login = {
        Variant::ArrayOf({"PTCI08", "QV", "ZEDuvo65", "ZEDuvo65", "True", "False"})};
    ASSERT_EQ(platform::OleCall(Variant(module), "Connect", login).AsInteger(), 0);
    // GetRecords takes the provider name, 40 records asked for, a count slot the call writes back,
    // and flags for metadata and a reset. args[2] coming back as 40 with end of data false shows
    // the demo data fills a full page with more to come.
    std::vector<Variant> args = {u"pvdMain", 40, 0, platform::wire::kWithMetaData | platform::wire::kReset};
    const Variant packet = platform::OleCall(Variant(module), platform::wire::kGetRecords, args);
    EXPECT_EQ(args[2].AsInteger(), 40);
    EXPECT_FALSE(packet[platform::wire::kPacketEndOfData].AsBoolean());
}

TEST_F(DemoInitTest, AFolderInUseIsWrittenOnlyWhenForced) {
    // One foreign file makes the folder in use: without force, demo-init refuses, mentions --force
    // and writes no registry.
    testsupport::writeFile(folder_ + "/notes.txt", "mine");
    EXPECT_EQ(Init(), tools::kFailed);
    EXPECT_NE(err_.find("--force"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/registry.ini"));

    ASSERT_EQ(Init(true), tools::kOk) << err_;
    // A second forced run over a finished installation must also succeed, and neither run touches
    // notes.txt, which demo-init did not create.
    ASSERT_EQ(Init(true), tools::kOk) << "the demo's databases start afresh: " << err_;
    EXPECT_EQ(*testsupport::readFile(folder_ + "/notes.txt"), "mine");
}

TEST_F(DemoInitTest, LanguageFilesAreCopiedWhenThereAreAny) {
    const std::string source = dir_.file("source/MultiLanguage");
    testsupport::writeFile(source + "/CHS/TfrmBase.Lng", "<TfrmBase/>");
    // The first source is a missing folder, so the copy must fall through to the second, and the
    // output names the source actually used.
    ASSERT_EQ(Init(false, {{dir_.file("missing")}, {source}}), tools::kOk) << err_;
    EXPECT_EQ(*testsupport::readFile(folder_ + "/client/MultiLanguage/CHS/TfrmBase.Lng"), "<TfrmBase/>");
    EXPECT_NE(out_.find("copied from " + source), std::string::npos);
}

// The earlier revision's installation: the current files with its own laid over them.
TEST_F(DemoInitTest, TheFilesOfALayerReplaceThoseBelowIt) {
    const std::string current = dir_.file("source/MultiLanguage");
    const std::string earlier = dir_.file("source/MultiLanguage-rev7");
    testsupport::writeFile(current + "/CHS/TfrmBase.Lng", "<TfrmBase/>");
    testsupport::writeFile(current + "/CHS/TfrmOptions.Lng", "<TfrmOptions current=\"\"/>");
    testsupport::writeFile(earlier + "/CHS/TfrmOptions.Lng", "<TfrmOptions earlier=\"\"/>");
    // One source with two layers: TfrmBase.Lng exists only in the current layer and is kept, while
    // the earlier layer's TfrmOptions.Lng replaces the current one.
    ASSERT_EQ(Init(false, {{current, earlier}}), tools::kOk) << err_;
    const std::string installed = folder_ + "/client/MultiLanguage/CHS/";
    EXPECT_EQ(*testsupport::readFile(installed + "TfrmBase.Lng"), "<TfrmBase/>");
    EXPECT_EQ(*testsupport::readFile(installed + "TfrmOptions.Lng"), "<TfrmOptions earlier=\"\"/>");
}

TEST_F(DemoInitTest, WithoutLanguageFilesTheStepIsSkipped) {
    // When no source is found, the MultiLanguage folder is not created at all and the output says
    // the step was skipped.
    ASSERT_EQ(Init(false, {{dir_.file("missing")}}), tools::kOk) << err_;
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/client/MultiLanguage"));
    EXPECT_NE(out_.find("none found, skipped"), std::string::npos);
}

TEST_F(DemoInitTest, AnotherJobFolderIsTheShellsOnlyOne) {
    std::ostringstream out, err;
    // The fourth option is a job folder; the client configuration then lists only that folder,
    // with a slash added, and not the installation's own client/C_PKG.
    ASSERT_EQ(tools::InitDemo({folder_, false, {}, dir_.file("build/C_PKG")}, out, err), tools::kOk)
        << err.str();
    testsupport::ScopedEnv registry("QVR_REGISTRY", folder_ + "/registry.ini");
    const framework::TDirivoIniC client;
    EXPECT_EQ(client.WorkDllPaths, std::vector<std::string>{dir_.file("build/C_PKG/")});
}

// Without --jobs the installation gets the modules of the first source that has any in its own job
// folder, so that the job opens there as it stands.
TEST_F(DemoInitTest, TheBuiltModulesAreCopiedIntoTheJobFolder) {
    const std::string empty = dir_.file("empty/");
    std::filesystem::create_directories(empty);
    const std::string build = dir_.file("build/C_PKG");
    testsupport::writeFile(build + "/PTCI08C.so", "module");
    testsupport::writeFile(build + "/Rudirodezi.so", "library");
    testsupport::writeFile(build + "/notes.txt", "no module");
    testsupport::writeFile(dir_.file("later/C_PKG/PTCI08C.so"), "another build");
    // Module sources are tried in order: the missing and the empty folder are passed over, build
    // is the first with modules, and later/C_PKG is never reached, so PTCI08C.so holds "module".
    // Only .so files are copied, so notes.txt stays behind.
    tools::DemoInitOptions options{
        folder_, false, {}, "", {dir_.file("missing"), empty, build, dir_.file("later/C_PKG")}};
    std::ostringstream out, err;
    ASSERT_EQ(tools::InitDemo(options, out, err), tools::kOk) << err.str();
    EXPECT_EQ(*testsupport::readFile(folder_ + "/client/C_PKG/PTCI08C.so"), "module");
    EXPECT_EQ(*testsupport::readFile(folder_ + "/client/C_PKG/Rudirodezi.so"), "library");
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/client/C_PKG/notes.txt"));
    EXPECT_NE(out.str().find("(copied from " + build + ")"), std::string::npos) << out.str();

    // Made again, the installation takes the modules as they are now.
    testsupport::writeFile(build + "/PTCI08C.so", "rebuilt");
    // force lets the second run overwrite the installation, and the copy takes the rebuilt file
    // instead of keeping the old one.
    ASSERT_EQ(tools::InitDemo({folder_, true, {}, "", {build}}, out, err), tools::kOk) << err.str();
    EXPECT_EQ(*testsupport::readFile(folder_ + "/client/C_PKG/PTCI08C.so"), "rebuilt");

    // A job folder of its own takes nothing.
    std::ostringstream elsewhere;
    // With a job folder given, nothing is copied into client/C_PKG even though build has modules.
    ASSERT_EQ(tools::InitDemo({dir_.file("other"), false, {}, build, {build}}, elsewhere, err), tools::kOk);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.file("other/client/C_PKG")));
}

TEST_F(DemoInitTest, WithoutModulesTheOutputSaysWhatToDo) {
    ASSERT_EQ(Init(), tools::kOk) << err_;
    // With no module sources given, the output tells how to get the missing module.
    EXPECT_NE(out_.find("none found: build the job PTCI08C"), std::string::npos) << out_;
}

TEST(DemoInitArguments, AFolderForceAndAJobFolderAtMost) {
    const auto options =
        tools::ParseDemoInitArguments({"demo-init", "--force", "/tmp/x", "--jobs", "/tmp/jobs"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->folder, "/tmp/x");
    EXPECT_TRUE(options->force);
    EXPECT_EQ(options->jobFolder, "/tmp/jobs");
    // Parsing also fills in two default language sources and two module sources; the second module
    // source is the folder of the built PTCI08C file.
    EXPECT_EQ(options->languageSources.size(), 2u);
    // Modules come from beside the program, then from this build's job folder.
    ASSERT_EQ(options->moduleSources.size(), 2u);
    EXPECT_EQ(std::filesystem::path(options->moduleSources[1]),
              std::filesystem::path(QVR_PTCI08C_FILE).parent_path());
    // The cases are refused in turn: no folder, no folder after --force, two folders, an unknown
    // option, --jobs without a value, and --jobs given twice.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"demo-init"},
                                               {"demo-init", "--force"},
                                               {"demo-init", "a", "b"},
                                               {"demo-init", "--fast", "a"},
                                               {"demo-init", "a", "--jobs"},
                                               {"demo-init", "a", "--jobs", "j", "--jobs", "k"}})
        EXPECT_FALSE(tools::ParseDemoInitArguments(args)) << testing::PrintToString(args);
}

}  // namespace
