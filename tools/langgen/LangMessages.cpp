/*
 * Gathers the messages that language files carry. CollectMessages takes the literal lookups found
 * by FindCallSitesInTree, then the registered messages for lookups that compute their package, key
 * or default. AddOnce keeps one message per package and key and reports conflicting defaults. Each
 * opaque lookup is then reported unless its file has registered messages or only forwards.
 * RegisteredMessages and ForwardingFiles are built once, in function-local statics.
 */
#include "tools/langgen/LangMessages.h"

#include "framework/history/HistoryTexts.h"
#include "framework/query/QBEConditions.h"
#include "framework/query/QvQBE.h"
#include "platform/core/CodePage.h"

#include <algorithm>

namespace tools::langgen {

namespace {

// A design text of the sources (GB) as the generator reads texts.
std::string Utf8OfSourceText(const std::string& gb) {
    // Text that fails to convert from GB becomes an empty string.
    return platform::WideToUtf8(platform::MultiByteToWide(platform::kCodePageGb, gb).value_or(u""));
}

}  // namespace

const std::vector<RegisteredMessage>& RegisteredMessages() {
    // The root data module labels the audit columns from a table of column, key and default; the
    // query dialog's operator table and message lines are defaults the query code shares.
    static const std::vector<RegisteredMessage> messages = [] {
        std::vector<RegisteredMessage> registered = {
            {"framework/query/QvQBE.cpp", "TQBEForm", "C_Operators",
             Utf8OfSourceText(framework::DefaultOperatorTable())},
            {"framework/query/QvQBE.cpp", "TQBEForm", "moMsgLngLines",
             Utf8OfSourceText(framework::DefaultQbeMessages())},
            {"framework/data/RadicalCD.cpp", "TdmRadical", "sCompany", "公司编号"},
            {"framework/data/RadicalCD.cpp", "TdmRadical", "sCreator", "录入者"},
            {"framework/data/RadicalCD.cpp", "TdmRadical", "sGroup", "组编号"},
            {"framework/data/RadicalCD.cpp", "TdmRadical", "sCreateDate", "录入日期"},
            {"framework/data/RadicalCD.cpp", "TdmRadical", "sModifier", "更改者"},
            {"framework/data/RadicalCD.cpp", "TdmRadical", "sModiDate", "更改日期"},
            {"framework/data/RadicalCD.cpp", "TdmRadical", "sFlag", "标识"},
        };
        // The history window looks its texts up from one table by key.
        for (const framework::THistoryTextEntry& text : framework::HistoryTexts())
            registered.push_back(
                {"framework/history/HistoryTexts.cpp", "TfrmHistory", text.key, text.designText});
        return registered;
    }();
    return messages;
}

const std::vector<std::string>& ForwardingFiles() {
    static const std::vector<std::string> files = {"framework/forms/QVForm.cpp"};
    return files;
}

namespace {

void AddOnce(std::vector<LangMessage>& messages, LangMessage message, std::vector<std::string>& problems) {
    // The first occurrence wins, and a repeat with the same text is skipped silently. For example,
    // TfrmX.sHint found with "a" and then "b" keeps "a" and reports both.
    const auto same = std::find_if(messages.begin(), messages.end(), [&](const LangMessage& known) {
        return known.package == message.package && known.key == message.key;
    });
    if (same == messages.end()) {
        messages.push_back(std::move(message));
    } else if (same->text != message.text) {
        problems.push_back("message " + message.package + "." + message.key + " has two defaults: \"" +
                           same->text + "\" and \"" + message.text + "\"");
    }
}

}  // namespace

std::vector<LangMessage> CollectMessages(const std::string& sourceDir, std::vector<std::string>& problems) {
    const CallSites sites = FindCallSitesInTree(sourceDir);
    std::vector<LangMessage> messages;
    // Source lookups come first, so a registered message that repeats a literal one only adds a
    // conflict report.
    for (const LangMessage& message : sites.messages) AddOnce(messages, message, problems);
    for (const RegisteredMessage& message : RegisteredMessages())
        AddOnce(messages, {message.package, message.key, message.text}, problems);
    for (const OpaqueCallSite& site : sites.opaque) {
        // The check is per file: any registered message naming the file covers every opaque lookup
        // in that file.
        const bool registered =
            std::any_of(RegisteredMessages().begin(), RegisteredMessages().end(),
                        [&](const RegisteredMessage& message) { return site.file == message.file; });
        const bool forwards = std::find(ForwardingFiles().begin(), ForwardingFiles().end(), site.file) !=
                              ForwardingFiles().end();
        if (!registered && !forwards)
            problems.push_back(site.file + ":" + std::to_string(site.line) +
                               ": a message lookup without literal package, key and default; register its "
                               "messages in tools/langgen/LangMessages.cpp");
    }
    return messages;
}

}  // namespace tools::langgen
