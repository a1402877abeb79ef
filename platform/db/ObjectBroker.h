#pragma once
// Object brokers pick a server for a connection among several. The framework clears its
// connections' broker before connecting, so the brokers only need to exist as components.

#include "platform/vcl/Component.h"

namespace platform {

class TCustomObjectBroker : public TComponent {
    QVR_CLASS(TCustomObjectBroker, TComponent)

  public:
    explicit TCustomObjectBroker(TComponent* owner) : TComponent(owner) {}
};

class TSimpleObjectBroker : public TCustomObjectBroker {
    QVR_CLASS(TSimpleObjectBroker, TCustomObjectBroker)

  public:
    explicit TSimpleObjectBroker(TComponent* owner) : TCustomObjectBroker(owner) {}
};

}  // namespace platform
