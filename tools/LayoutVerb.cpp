/*
 * Implements the layout verb: a company's stored form-layout document per program in the system
 * database's FORM_LAYOUTS table. RunLayout picks the action. Check and store go through
 * ReadLayoutFile, which decodes the file to UTF-8, parses it as GB text the way the window does,
 * matches its ProgID to the program, and has CheckAgainstWindow apply it to a form made from
 * ProgramFormClass. Show, store and remove go through WithCompany, which resolves the company and
 * hands its stored identifier and the upper-cased program to the action's lambda. Store reads and
 * checks the file before any database is opened.
 */
#include "tools/LayoutVerb.h"

#include "framework/kernel/LibStrs.h"
#include "framework/language/MTDoc.h"
#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"
#include "platform/vcl/ClassInfo.h"
#include "platform/vcl/Component.h"
#include "platform/xml/XmlDocument.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"
#include "tools/LayoutForms.h"
#include "tools/QvTool.h"

#include <cctype>
#include <functional>
#include <optional>
#include <vector>

namespace tools {
namespace {

constexpr const char* kUsage =
    "usage: qvtool layout show COMPANY PROGRAM\n"
    "       qvtool layout check FILE [PROGRAM]\n"
    "       qvtool layout store COMPANY PROGRAM FILE\n"
    "       qvtool layout remove COMPANY PROGRAM\n";

// The width of FORM_LAYOUTS.PROGRAM_ID.
constexpr size_t kProgramLength = 10;

// Accepts 1 to 10 ASCII letters or digits, e.g. "PTCI08"; an empty text, "PT-08" and an
// 11-character code are refused.
bool IsProgramCode(const std::string& text) {
    if (text.empty() || text.size() > kProgramLength) return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// GB bytes (the layout's design texts, the window's names) for the terminal.
std::string Shown(std::string_view gb) {
    // Goes GB bytes to wide text to UTF-8 so that Chinese design texts and window names print
    // readably on a UTF-8 terminal.
    return platform::WideToUtf8(framework::CodePageToWide(gb, platform::kCodePageGb));
}

// Everything the window would skip of `layout` on a fresh instance of the window of `program`; told
// on `err`. False when there is something, or no window to check against.
bool CheckAgainstWindow(framework::TMT_Doc& layout, const std::string& file, const std::string& program,
                        std::ostream& err) {
    const platform::ClassInfo* formClass = ProgramFormClass(program);
    // A program this build has no form class for cannot be checked, so its layout is refused
    // rather than accepted unchecked.
    if (!formClass) {
        err << "qvtool: " << file << ": this qvtool has no window of program \"" << program
            << "\" to check the layout against\n";
        return false;
    }
    const platform::FreeingPtr<platform::TComponent> form(formClass->CreateComponent(nullptr));
    // Each problem names a setting the fresh form would skip; the layout passes only when the list
    // is empty.
    const std::vector<framework::LayoutProblem> problems = layout.CheckOn(*form);
    for (const framework::LayoutProblem& problem : problems)
        err << "qvtool: " << file << ": " << Shown(problem.where) << ": " << Shown(problem.why) << "\n";
    if (!problems.empty())
        err << "qvtool: " << file << ": the window of " << program << " would skip " << problems.size()
            << " setting(s); the layout is refused\n";
    return problems.empty();
}

// What a layout file holds, as UTF-8 text once it reads as the window reads it and every setting
// applies to the window of `program` (empty: the document's ProgID); nullopt with the reasons told
// on `err`.
std::optional<std::string> ReadLayoutFile(const std::string& file, std::string program, std::ostream& err,
                                          std::ostream* summary) {
    const std::optional<std::string> bytes = platform::ReadWholeFile(file);
    if (!bytes) {
        err << "qvtool: cannot read " << file << "\n";
        return std::nullopt;
    }
    // Gives nullopt unless the bytes are UTF-8 or declare GB2312, GBK or BIG5, so the later GB
    // re-encoding always starts from UTF-8.
    std::optional<std::string> text = platform::XmlFileTextAsUtf8(*bytes);
    if (!text) {
        err << "qvtool: " << file << " is neither UTF-8 nor declared GB2312, GBK or BIG5\n";
        return std::nullopt;
    }
    // The window receives the text as GB: check it the same way.
    try {
        framework::TMT_Doc layout(
            framework::WideToCodePage(platform::Utf8ToWide(*text), platform::kCodePageGb));
        // A document without a ProgID attribute yields an empty text here, and then only the
        // program named on the command line can identify it.
        const std::string documentProgram = layout.Root().GetAttribute("ProgID").value_or("");
        if (program.empty()) program = documentProgram;
        if (program.empty()) {
            err << "qvtool: " << file << " names no program (ProgID): name it after the file\n" << kUsage;
            return std::nullopt;
        }
        // The comparison ignores letter case, so ProgID "ptci08" matches the program "PTCI08".
        if (!documentProgram.empty() && !platform::SameText(documentProgram, program)) {
            err << "qvtool: " << file << " is the layout of " << Shown(documentProgram) << ", not of "
                << program << "\n";
            return std::nullopt;
        }
        if (!CheckAgainstWindow(layout, file, platform::AnsiUpperCase(program), err)) return std::nullopt;
        if (summary) {
            // Only element children are counted: components are the Components node's elements,
            // and sections are the root's other elements.
            size_t components = 0;
            for (const platform::XmlNode& entry : layout.Components().ChildNodes())
                components += entry.Type() == platform::XmlNodeType::Element;
            size_t sections = 0;
            for (const platform::XmlNode& section : layout.Root().ChildNodes())
                sections +=
                    section.Type() == platform::XmlNodeType::Element && section != layout.Components();
            *summary << file << ": a layout of " << components << " component(s) and " << sections
                     << " grid section(s) that the window of " << platform::AnsiUpperCase(program)
                     << " takes\n";
        }
    } catch (const framework::ELayoutDocError& failure) {
        // Parse and layout errors from TMT_Doc carry ANSI messages, which are converted for the
        // terminal; any other exception propagates to the caller.
        err << "qvtool: " << file << ": " << platform::AnsiToUtf8(failure.Message()) << "\n";
        return std::nullopt;
    }
    // The UTF-8 text is what store saves, not the GB bytes that were checked.
    return text;
}

// The company's identifier as stored, in any letter case as at the login; nullopt when unknown.
std::optional<platform::Variant> FindCompany(server::Database& system, const std::string& company) {
    // UPPER on both sides lets "demo" find a company stored as "DEMO"; the value returned keeps
    // the stored spelling for the later keys.
    return server::QueryValue(system, "SELECT COMPANY_ID FROM COMPANIES WHERE UPPER(COMPANY_ID) = UPPER(?)",
                              {server::WideTextOf(company)});
}

int WithCompany(
    const std::string& companyName, const std::string& program, std::ostream& err,
    const std::function<int(server::Database&, const platform::Variant&, const platform::Variant&)>& work) {
    // Validated here again because show and remove reach WithCompany without any earlier check of
    // the program code.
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
        // The program key is upper-cased, so rows are stored and looked up under one spelling
        // whatever case the administrator types.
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
    // With the verb alone, the action is empty and falls through to the final usage message.
    const std::string action = args.size() > 1 ? args[1] : "";
    if (action == "check") {
        if (args.size() != 3 && args.size() != 4) return usage("layout check takes a file and a program");
        // Without a program, ReadLayoutFile takes the one named by the document's ProgID.
        const std::string program = args.size() == 4 ? args[3] : "";
        if (!program.empty() && !IsProgramCode(program))
            return usage("a program code is 1 to 10 letters or digits, not \"" + program + "\"");
        // Passing `out` as the summary makes check print the component and section counts when the
        // layout is accepted.
        return ReadLayoutFile(args[2], program, err, &out) ? kOk : kFailed;
    }
    if (action == "show") {
        if (args.size() != 4) return usage("layout show takes a company and a program");
        return WithCompany(
            args[2], args[3], err, [&](server::Database& system, const auto& company, const auto& program) {
                const auto document = server::QueryValue(
                    system, "SELECT DOCUMENT FROM FORM_LAYOUTS WHERE COMPANY_ID = ? AND PROGRAM_ID = ?",
                    {company, program});
                // Nullopt means no row for the pair; a row whose DOCUMENT is NULL is treated the
                // same.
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
        if (!IsProgramCode(args[3]))
            return usage("a program code is 1 to 10 letters or digits, not \"" + args[3] + "\"");
        // A file that fails any check stops here, before the configuration is loaded or the
        // database is touched.
        const std::optional<std::string> text = ReadLayoutFile(args[4], args[3], err, nullptr);
        if (!text) return kFailed;
        return WithCompany(
            args[2], args[3], err, [&](server::Database& system, const auto& company, const auto& program) {
                server::TransactionGuard transaction(system);
                // Deleting and then inserting replaces any earlier layout. Commit follows both
                // writes, so an exception from either skips Commit and is reported by WithCompany.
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
                // The truth of ExecuteWrite's result chooses the message; both cases end with
                // status 0.
                out << (removed ? "removed the layout of " : "there was no layout of ")
                    << server::Utf8Of(program) << " for company " << server::Utf8Of(company) << "\n";
                return kOk;
            });
    }
    return usage("layout takes show, check, store or remove");
}

}  // namespace tools
