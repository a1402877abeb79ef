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

class DemoInitTest : public testing::Test {
  protected:
    int Init(bool force = false, std::vector<std::string> languageSources = {}) {
        std::ostringstream out, err;
        const int status = tools::InitDemo({folder_, force, std::move(languageSources)}, out, err);
        out_ = out.str();
        err_ = err.str();
        return status;
    }

    testsupport::TempDir dir_;
    std::string folder_ = dir_.file("demo");
    std::string out_, err_;
};

TEST_F(DemoInitTest, TheInstallationIsReadyForClientAndServer) {
    ASSERT_EQ(Init(), tools::kOk) << err_;
    const std::string root = std::filesystem::path(folder_).lexically_normal().string() + "/";
    EXPECT_NE(out_.find("export QVR_REGISTRY=" + root + "registry.ini\n"), std::string::npos) << out_;
    EXPECT_EQ(*testsupport::readFile(root + "registry.ini"),
              "[HKEY_LOCAL_MACHINE\\Software\\QVR\\Dirivo]\r\nClientPath=" + root +
                  "client/\r\nServerPath=" + root + "server/\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(root + "client/C_PKG"));
    EXPECT_TRUE(testsupport::readFile(root + "client/Language")->starts_with("[BIG5]"));

    testsupport::ScopedEnv registry("QVR_REGISTRY", root + "registry.ini");
    const framework::TDirivoIniC client;
    EXPECT_EQ(client.ErrorCode, "");
    EXPECT_EQ(client.Servers.GetElement({0, 0}).AsString(), "127.0.0.1");
    EXPECT_EQ(client.WorkDllPaths, std::vector<std::string>{root + "client/C_PKG/"});

    const server::ServerConfig config = server::LoadServerConfig();
    EXPECT_EQ(config.dataFolder, root + "server/Data/");
    auto module = std::make_shared<server::RemoteDataModule>(server::OpenConfiguredBackend(config));
    std::vector<Variant> login = {
        Variant::ArrayOf({"PTCI08", "QV", "ZEDuvo65", "ZEDuvo65", "True", "False"})};
    ASSERT_EQ(platform::OleCall(Variant(module), "Connect", login).AsInteger(), 0);
    std::vector<Variant> args = {u"pvdMain", 40, 0, platform::wire::kWithMetaData | platform::wire::kReset};
    const Variant packet = platform::OleCall(Variant(module), platform::wire::kGetRecords, args);
    EXPECT_EQ(args[2].AsInteger(), 40);
    EXPECT_FALSE(packet[platform::wire::kPacketEndOfData].AsBoolean());
}

TEST_F(DemoInitTest, AFolderInUseIsWrittenOnlyWhenForced) {
    testsupport::writeFile(folder_ + "/notes.txt", "mine");
    EXPECT_EQ(Init(), tools::kFailed);
    EXPECT_NE(err_.find("--force"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/registry.ini"));

    ASSERT_EQ(Init(true), tools::kOk) << err_;
    ASSERT_EQ(Init(true), tools::kOk) << "the demo's databases start afresh: " << err_;
    EXPECT_EQ(*testsupport::readFile(folder_ + "/notes.txt"), "mine");
}

TEST_F(DemoInitTest, LanguageFilesAreCopiedWhenThereAreAny) {
    const std::string source = dir_.file("source/MultiLanguage");
    testsupport::writeFile(source + "/CHS/TfrmBase.Lng", "<TfrmBase/>");
    ASSERT_EQ(Init(false, {dir_.file("missing"), source}), tools::kOk) << err_;
    EXPECT_EQ(*testsupport::readFile(folder_ + "/client/MultiLanguage/CHS/TfrmBase.Lng"), "<TfrmBase/>");
    EXPECT_NE(out_.find("copied from " + source), std::string::npos);
}

TEST_F(DemoInitTest, WithoutLanguageFilesTheStepIsSkipped) {
    ASSERT_EQ(Init(false, {dir_.file("missing")}), tools::kOk) << err_;
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/client/MultiLanguage"));
    EXPECT_NE(out_.find("none found, skipped"), std::string::npos);
}

TEST_F(DemoInitTest, AnotherJobFolderIsTheShellsOnlyOne) {
    std::ostringstream out, err;
    ASSERT_EQ(tools::InitDemo({folder_, false, {}, dir_.file("build/C_PKG")}, out, err), tools::kOk)
        << err.str();
    testsupport::ScopedEnv registry("QVR_REGISTRY", folder_ + "/registry.ini");
    const framework::TDirivoIniC client;
    EXPECT_EQ(client.WorkDllPaths, std::vector<std::string>{dir_.file("build/C_PKG/")});
}

TEST(DemoInitArguments, AFolderForceAndAJobFolderAtMost) {
    const auto options =
        tools::ParseDemoInitArguments({"demo-init", "--force", "/tmp/x", "--jobs", "/tmp/jobs"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->folder, "/tmp/x");
    EXPECT_TRUE(options->force);
    EXPECT_EQ(options->jobFolder, "/tmp/jobs");
    EXPECT_EQ(options->languageSources.size(), 2u);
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
