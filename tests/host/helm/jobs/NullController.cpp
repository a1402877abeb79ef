// A job module whose GetController gives no controller.
extern "C" void* GetController() {
    return nullptr;
}
