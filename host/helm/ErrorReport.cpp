#include "host/helm/ErrorReport.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/MessageDialogs.h"

#include <iostream>

namespace helm {

void ReportError(std::string_view context, std::string_view text) {
    std::cerr << "helm: " << context << ": " << platform::AnsiToUtf8(text) << std::endl;
    try {
        platform::MessageDlg(std::string(text), platform::mtError, {platform::mbOK});
    } catch (const std::exception& error) {
        // A backend that cannot show the dialog must not turn the report into a second failure.
        std::cerr << "helm: the error dialog could not be shown: " << error.what() << std::endl;
    }
}

}  // namespace helm
