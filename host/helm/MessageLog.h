#pragma once
// The coded messages a job asked the Manager for (GetMessage kind, code), so that whoever watches the
// dialogs can tell which coded message a dialog shows. The Manager a job sees is a thin proxy of the
// shell's Manager that notes every GetMessage on the way through.

#include "platform/automation/Dispatch.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace helm {

struct AskedMessage {
    std::string kind;
    std::string code;
    /// The catalogue text as the Manager answered it (ANSI).
    std::string text;
};

class MessageLog {
  public:
    void Record(AskedMessage message) { asked_.push_back(std::move(message)); }
    /// The messages asked since the last Clear, oldest first.
    const std::vector<AskedMessage>& Asked() const { return asked_; }
    void Clear() { asked_.clear(); }

  private:
    std::vector<AskedMessage> asked_;
};

/// `manager` as a job sees it: every member forwarded, GetMessage noted in `log`.
platform::DispatchPtr RecordingManager(platform::DispatchPtr manager, std::shared_ptr<MessageLog> log);

}  // namespace helm
