/*
 * Keeps one process-wide sink in a function-local static that starts as LogAndShow;
 * SetUserMessageSink swaps it and ShowUserMessage calls whichever sink is in force.
 */
#include "framework/language/UserMessage.h"

#include <utility>

#include "framework/kernel/LibStrs.h"
#include "platform/vcl/MessageDialogs.h"

namespace framework {
namespace {

void LogAndShow(const std::string& message) {
    WriteAlertLog("language", message);
    platform::ShowMessage(message);
}

UserMessageSink& Sink() {
    static UserMessageSink sink = LogAndShow;
    return sink;
}

}  // namespace

UserMessageSink SetUserMessageSink(UserMessageSink sink) {
    // An empty sink is replaced with the default, so ShowUserMessage never calls an empty
    // function.
    if (!sink) sink = LogAndShow;
    return std::exchange(Sink(), std::move(sink));
}

void ShowUserMessage(const std::string& message) {
    Sink()(message);
}

}  // namespace framework
