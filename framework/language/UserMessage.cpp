#include "framework/language/UserMessage.h"

#include <iostream>
#include <utility>

#include "framework/kernel/LibStrs.h"

namespace framework {
namespace {

void LogAndPrint(const std::string& message) {
    WriteAlertLog("language", message);
    std::cerr << message << '\n';
}

UserMessageSink& Sink() {
    static UserMessageSink sink = LogAndPrint;
    return sink;
}

}  // namespace

UserMessageSink SetUserMessageSink(UserMessageSink sink) {
    if (!sink) sink = LogAndPrint;
    return std::exchange(Sink(), std::move(sink));
}

void ShowUserMessage(const std::string& message) {
    Sink()(message);
}

}  // namespace framework
