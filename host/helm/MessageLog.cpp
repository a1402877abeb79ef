/*
 * Wraps a Manager dispatch in a proxy that forwards every call and property access unchanged.
 * After a call or property read named GetMessage with at least two arguments, the proxy records
 * the kind, the code and the answer in the shared MessageLog. RecordingManager is the only builder
 * of the proxy. The log is shared so that the shell can read it while jobs hold the proxy.
 */
#include "host/helm/MessageLog.h"

#include "platform/core/AnsiString.h"

namespace helm {
namespace {

class RecordingDispatch : public platform::Dispatch {
  public:
    RecordingDispatch(platform::DispatchPtr inner, std::shared_ptr<MessageLog> log)
        : inner_(std::move(inner)), log_(std::move(log)) {}

    std::string ClassName() const override { return inner_->ClassName(); }

    platform::Variant Invoke(std::string_view name, std::span<platform::Variant> args) override {
        // The inner call runs first; if it throws, nothing is noted and the exception passes on.
        platform::Variant answer = inner_->Invoke(name, args);
        Note(name, args, answer);
        return answer;
    }
    // A late-bound caller may read a method as a property, its arguments serving as the index.
    platform::Variant GetProperty(std::string_view name, std::span<platform::Variant> index) override {
        platform::Variant answer = inner_->GetProperty(name, index);
        Note(name, index, answer);
        return answer;
    }
    void PutProperty(std::string_view name, const platform::Variant& value,
                     std::span<platform::Variant> index) override {
        // Writes are forwarded without being noted.
        inner_->PutProperty(name, value, index);
    }

  private:
    void Note(std::string_view name, std::span<platform::Variant> args, const platform::Variant& answer) {
        // Only GetMessage, matched by SameText, with both kind and code is noted; every other
        // member passes through unrecorded.
        if (!platform::SameText(name, "GetMessage") || args.size() < 2) return;
        try {
            // If ToStr throws, the record is skipped and the caller still gets the answer.
            log_->Record({args[0].ToStr(), args[1].ToStr(), answer.ToStr()});
        } catch (const std::exception&) {
            // Arguments that are no text name no message worth noting.
        }
    }

    platform::DispatchPtr inner_;
    std::shared_ptr<MessageLog> log_;
};

}  // namespace

platform::DispatchPtr RecordingManager(platform::DispatchPtr manager, std::shared_ptr<MessageLog> log) {
    return std::make_shared<RecordingDispatch>(std::move(manager), std::move(log));
}

}  // namespace helm
