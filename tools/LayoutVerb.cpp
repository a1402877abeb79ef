#include "tools/LayoutVerb.h"

#include "framework/kernel/LibStrs.h"
#include "framework/language/MTDoc.h"
#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"
#include "platform/xml/XmlDocument.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"
#include "tools/QvTool.h"

#include <cctype>
#include <functional>
#include <optional>

namespace tools {
namespace {

constexpr const char* kUsage =
    "usage: qvtool layout show COMPANY PROGRAM\n"
    "       qvtool layout check FILE\n"
    "       qvtool layout store COMPANY PROGRAM FILE\n"
    "       qvtool layout remove COMPANY PROGRAM\n";

// The width of FORM_LAYOUTS.PROGRAM_ID.
constexpr size_t kProgramLength = 10;

bool IsProgramCode(const std::string& text) {
    if (text.empty() || text.size() > kProgramLength) return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// What a layout file holds, as UTF-8 text once it reads as the window reads it; nullopt with the
// reason told on `err`.
std::optional<std::string> ReadLayoutFile(const std::string& file, std::ostream& err, std::ostream* summary) {
    const std::optional<std::string> bytes = platform::ReadWholeFile(file);
    if (!bytes) {
        err << "qvtool: cannot read " << file << "\n";
        return std::nullopt;
    }
    std::optional<std::string> text = platform::XmlFileTextAsUtf8(*bytes);
    if (!text) {
        err << "qvtool: " << file << " is neither UTF-8 nor declared GB2312, GBK or BIG5\n";
        return std::nullopt;
    }
    // The window receives the text as GB: check it the same way.
    try {
        const framework::TMT_Doc layout(
            framework::WideToCodePage(platform::Utf8ToWide(*text), platform::kCodePageGb));
        if (summary) {
            size_t components = 0;
            for (const platform::XmlNode& entry : layout.Components().ChildNodes())
                components += entry.Type() == platform::XmlNodeType::Element;
            size_t sections = 0;
            for (const platform::XmlNode& section : layout.Root().ChildNodes())
                sections +=
                    section.Type() == platform::XmlNodeType::Element && section != layout.Components();
            *summary << file << ": a layout of " << components << " component(s) and " << sections
                     << " grid section(s)\n";
        }
    } catch (const framework::ELayoutDocError& failure) {
        err << "qvtool: " << file << ": " << platform::AnsiToUtf8(failure.Message()) << "\n";
        return std::nullopt;
    }
    return text;
}

// The company's identifier as stored, in any letter case as at the login; nullopt when unknown.
std::optional<platform::Variant> FindCompany(server::Database& system, const std::string& company) {
    return server::QueryValue(system, "SELECT COMPANY_ID FROM COMPANIES WHERE UPPER(COMPANY_ID) = UPPER(?)",
                              {server::WideTextOf(company)});
}

int WithCompany(
    const std::string& companyName, const std::string& program, std::ostream& err,
    const std::function<int(server::Database&, const platform::Variant&, const platform::Variant&)>& work) {
    if (!IsProgramCode(program)) {
        err << "qvtool: a program code is 1 to 10 letters or digits, not \"" << program << "\"\n" << kUsage;
        return kBadArguments;
    }
    try {
        const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
        const auto system = backend->OpenSystem();
        const std::optional<platform::Variant> company = FindCompany(*system, companyName);
        if (!company) {
            err << "qvtool: the installation has no company \"" << companyName << "\"\n";
            return kFailed;
        }
        return work(*system, *company, server::WideTextOf(platform::AnsiUpperCase(program)));
    } catch (const platform::Exception& failure) {
        err << "qvtool: " << failure.Message() << "\n";
    }
    return kFailed;
}

}  // namespace

int RunLayout(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto usage = [&err](const std::string& problem) {
        err << "qvtool: " << problem << "\n" << kUsage;
        return kBadArguments;
    };
    const std::string action = args.size() > 1 ? args[1] : "";
    if (action == "check") {
        if (args.size() != 3) return usage("layout check takes one file");
        return ReadLayoutFile(args[2], err, &out) ? kOk : kFailed;
    }
    if (action == "show") {
        if (args.size() != 4) return usage("layout show takes a company and a program");
        return WithCompany(
            args[2], args[3], err, [&](server::Database& system, const auto& company, const auto& program) {
                const auto document = server::QueryValue(
                    system, "SELECT DOCUMENT FROM FORM_LAYOUTS WHERE COMPANY_ID = ? AND PROGRAM_ID = ?",
                    {company, program});
                if (!document || document->IsNull()) {
                    err << "qvtool: company " << server::Utf8Of(company) << " has no layout for " << args[3]
                        << "\n";
                    return kFailed;
                }
                out << server::Utf8Of(*document) << "\n";
                return kOk;
            });
    }
    if (action == "store") {
        if (args.size() != 5) return usage("layout store takes a company, a program and a file");
        const std::optional<std::string> text = ReadLayoutFile(args[4], err, nullptr);
        if (!text) return kFailed;
        return WithCompany(
            args[2], args[3], err, [&](server::Database& system, const auto& company, const auto& program) {
                server::TransactionGuard transaction(system);
                server::ExecuteWrite(system,
                                     "DELETE FROM FORM_LAYOUTS WHERE COMPANY_ID = ? AND PROGRAM_ID = ?",
                                     {company, program});
                server::ExecuteWrite(
                    system, "INSERT INTO FORM_LAYOUTS (COMPANY_ID, PROGRAM_ID, DOCUMENT) VALUES (?, ?, ?)",
                    {company, program, server::WideTextOf(*text)});
                transaction.Commit();
                out << "stored the layout of " << server::Utf8Of(program) << " for company "
                    << server::Utf8Of(company) << "\n";
                return kOk;
            });
    }
    if (action == "remove") {
        if (args.size() != 4) return usage("layout remove takes a company and a program");
        return WithCompany(
            args[2], args[3], err, [&](server::Database& system, const auto& company, const auto& program) {
                server::TransactionGuard transaction(system);
                const auto removed = server::ExecuteWrite(
                    system, "DELETE FROM FORM_LAYOUTS WHERE COMPANY_ID = ? AND PROGRAM_ID = ?",
                    {company, program});
                transaction.Commit();
                out << (removed ? "removed the layout of " : "there was no layout of ")
                    << server::Utf8Of(program) << " for company " << server::Utf8Of(company) << "\n";
                return kOk;
            });
    }
    return usage("layout takes show, check, store or remove");
}

}  // namespace tools
