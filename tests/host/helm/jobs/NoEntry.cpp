// A loadable library that is no job module: it exports no GetController.
extern "C" int HelmTestNotAJob() {
    return 1;
}
