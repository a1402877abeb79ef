#include "tools/LanguageVerbs.h"

#include <cerrno>
#include <cstring>

#include "framework/language/CodeTables.h"
#include "framework/language/UserMessage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"
#include "tools/LanguageTable.h"
#include "tools/QvTool.h"

namespace tools {
namespace {

// A text file to convert may be larger than any configuration file, but it is still read whole.
constexpr size_t kMaxConvertedBytes = size_t{512} * 1024 * 1024;

int WriteOrReport(const std::string& fileName, const std::string& bytes, std::ostream& err) {
    if (platform::WriteFileAtomically(fileName, bytes)) return kOk;
    err << "qvtool: cannot write " << fileName << ": " << std::strerror(errno) << "\n";
    return kFailed;
}

/// Messages meant for the user's dialog go to the command's error stream while it runs.
class UserMessagesTo {
  public:
    explicit UserMessagesTo(std::ostream& err)
        : previous_(framework::SetUserMessageSink(
              [&err](const std::string& m) { err << "qvtool: " << m << "\n"; })) {}
    ~UserMessagesTo() { framework::SetUserMessageSink(std::move(previous_)); }
    UserMessagesTo(const UserMessagesTo&) = delete;
    UserMessagesTo& operator=(const UserMessagesTo&) = delete;

  private:
    framework::UserMessageSink previous_;
};

}  // namespace

int WriteLanguageTable(const std::string& fileName, std::ostream& out, std::ostream& err) {
    const int status = WriteOrReport(fileName, GenerateLanguageTable(), err);
    if (status == kOk)
        out << fileName << ": " << framework::kBig5TableSize << " BIG5 and " << framework::kGBTableSize
            << " GB entries\n";
    return status;
}

int ConvertTextFile(TextDirection direction, const std::string& inputFile, const std::string& outputFile,
                    std::ostream& err) {
    const auto text = platform::ReadWholeFile(inputFile, kMaxConvertedBytes);
    if (!text) {
        err << "qvtool: cannot read " << inputFile << ": " << std::strerror(errno) << "\n";
        return kFailed;
    }
    const UserMessagesTo messages(err);
    try {
        // Without a table most of the text would go through the code pages alone and come out with
        // '?' for what they lack: no file is written then.
        if (!framework::LoadCodeTables()) {
            err << "qvtool: no \"Language\" code table in the installation (QVR_REGISTRY) or beside qvtool;"
                   " make one with \"qvtool lang-table --out FILE\"\n";
            return kFailed;
        }
        return WriteOrReport(outputFile,
                             direction == TextDirection::GBToBig5 ? framework::GBToBig5Text(*text)
                                                                  : framework::Big5ToGBText(*text),
                             err);
    } catch (const platform::Exception& e) {
        err << "qvtool: " << e.Message() << "\n";
        return kFailed;
    }
}

}  // namespace tools
